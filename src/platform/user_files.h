// Files that lie beside the program and that the player can replace: the
// levels, the music, demos. Whatever stands under such a name — a folder, a
// link to /dev/zero, a pipe, a file far too large — is refused with a
// reason, never read without end and never thrown out of the reader.
#pragma once

#include <cstddef>
#include <string>

// "" when path names a regular file (after links) that can be opened; else
// why not, as a player can read it: "is a folder", "is not a regular file",
// or the system's reason ("No such file or directory").
std::string WhyNotARegularFile(const std::string& path);

// Reads a whole regular file of at most limit bytes. False, with the reason
// in error, for anything else; bytes is then empty.
bool ReadUserFile(const std::string& path, std::size_t limit, std::string& bytes, std::string& error);

#include <fstream>
#include <initializer_list>

// A file written for the player — a demo, a trace. A write that fails (a
// full disk, /dev/full) does not stop play: the first failure is kept with
// the system's reason, and the program tells it after the game.
class OutputFile {
 public:
  // Opens path, emptying it; false with the reason in Error() if it cannot.
  // A pipe that nothing reads is refused at once instead of waited for.
  bool Open(const std::string& path);
  std::ostream& Stream() { return out_; }
  bool IsOpen() const { return out_.is_open(); }
  // Call after writing: notes the first failure. False once one happened.
  bool Check();
  bool Flush();
  // "" while every write went through; else what could not be written and why.
  const std::string& Error() const { return error_; }

 private:
  std::ofstream out_;
  std::string path_, error_;
};

// After the game: tells on stderr, after "program: ", every write error
// that is not "" (a demo or trace written only in part). True if there was one.
bool TellWriteErrors(const char* program, std::initializer_list<std::string> errors);

// Files that lie beside the program and that the player can replace: the
// levels, the music, demos. Whatever stands under such a name — a folder, a
// link to /dev/zero, a pipe, a file far too large — is refused with a
// reason, never read without end and never thrown out of the reader.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/game_stops.h"

// A problem with a file the player can replace, as every reader reports it:
// "path:line: what", or "path: what" when it is about the whole file (line 0).
struct FileProblem {
  std::string Path;
  int Line = 0;
  std::string What;
  std::string Text() const;
};

// A reader's refusal of a whole file, thrown; what() is the problem's text.
// It stops the run with the status given (see platform/game_stops.h).
struct FileProblemError : GameStops {
  explicit FileProblemError(FileProblem problem, int status = CannotGoOn, Shown shown = Told);
  FileProblem Problem;
};

// Why a file could not be read or written: the program decides by Fault (a
// settings file that is not there is no problem, a picture's name that is
// taken is passed over), the player reads What.
enum class FileFault {
  None,
  NoName,      // an empty path
  Missing,     // no file of that name (ENOENT)
  Folder,      // a folder stands under the name
  NotRegular,  // a device, a pipe, a socket
  TooLarge,    // over the reader's limit
  Taken,       // a file has the name already, and is not to be replaced
  System,      // any other reason the system gives
};
struct FileError {
  FileFault Fault = FileFault::None;
  std::string What;  // "" when nothing is wrong
  explicit operator bool() const { return Fault != FileFault::None; }
};

// Nothing when path names a regular file (after links) that can be opened;
// else why not, as a player can read it: "is a folder", "is not a regular
// file", or the system's reason ("No such file or directory").
FileError WhyNotARegularFile(const std::string& path);

// Reads a whole regular file of at most limit bytes. False, with the reason
// in error, for anything else; bytes is then empty.
bool ReadUserFile(const std::string& path, std::size_t limit, std::string& bytes, FileError& error);

// One write of a file for the player — the settings, a screenshot — that
// never leaves it half-written. The bytes go to a temporary file beside it
// (NAME.part-PID-N, made anew: never one another program writes too), which
// then takes the name in one rename. A link keeps being a link: the file it
// leads to is written. An existing file keeps its mode and owner; a new one
// gets 0666 less the umask, as any file the player makes. With Keep, an
// existing file is never replaced: the write fails with "File exists"
// (FileFault::Taken), even when another program takes the name meanwhile.
// False on any failure, with "path: the system's reason" in error (the path
// as the caller gave it); then no temporary file is left behind.
enum class Existing { Replace, Keep };
bool WriteUserFile(const std::string& path, std::string_view bytes, FileError& error,
                   Existing existing = Existing::Replace);

// Whether the file at path (after links) is there and its own mode keeps
// this user from writing it: a file the player made read-only. The system
// lets root write anything, so for root only a mode with no write bit at
// all counts. False when there is no file.
bool IsWriteProtected(const std::string& path);

// The file a path leads to through its links (the path itself when it is no
// link; the last link's target when that is missing).
std::string LinkTarget(const std::string& path);

// Removes the temporary files that a write into folder left when it was
// killed before its rename: only names of the patterns this program and its
// earlier versions wrote (NAME.part-PID-N, NAME.new-PID, NAME.png.part-PID,
// NAME.png.part), for names starting with prefix ("" for any), and only
// those whose program no longer runs, or, for a name without a program id,
// that nothing has written to for an hour. Returns how many were removed.
int RemoveStaleTemporaries(const std::string& folder, std::string_view prefix = "");

// Holds a lock for a read-modify-write of the file at path, so that two
// programs changing it at once lose neither change. It locks the folder the
// file lies in (after links), since the file itself is replaced by each
// write; it waits for the other program, or with Try does not wait and is
// Busy. Without it (a folder that cannot be opened) the write goes on
// unlocked, and the write itself reports why.
enum class LockWait { Wait, Try };
class UserFileLock {
 public:
  explicit UserFileLock(const std::string& path, LockWait wait = LockWait::Wait);
  ~UserFileLock();
  UserFileLock(const UserFileLock&) = delete;
  UserFileLock& operator=(const UserFileLock&) = delete;
  // Another program holds the lock, and this one was told not to wait: nothing may be written.
  bool Busy() const { return busy_; }

 private:
  int fd_ = -1;
  bool busy_ = false;
};

#include <initializer_list>

// A file written for the player while the game runs — a demo, a trace. It
// never costs the player a file: one that stands under the name already is
// written anew under a temporary name beside it (NAME.part-PID-N) and takes
// its place only once the game has really started (Place), so a run that
// cannot start leaves it as it was. A name that is free is taken at once;
// a pipe, a terminal, /dev/null or /dev/stdout is written directly. A write
// that fails (a full disk, /dev/full, a pipe whose reader has gone) does
// not stop play: the first failure is kept with the system's reason, the
// rest of the file is left out, and the program tells it after the game.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // Writes what is kept back; a file never put in place is removed.
  ~OutputFile();
  // False with the reason in Error() if path cannot be written. A pipe that
  // nothing reads is refused at once instead of waited for.
  bool Open(const std::string& path);
  // Puts the file in place of the one the player had: writing goes on
  // into it, so a game killed later still leaves what it wrote.
  bool Place();
  // Bytes are kept back until Flush, or until a good many have gathered.
  void Write(std::string_view bytes);
  bool Flush();  // false once a write has failed
  bool IsOpen() const { return fd_ >= 0; }
  // "" while every write went through; else what could not be written and why.
  const std::string& Error() const { return error_; }

 private:
  void Failed(int number);
  int fd_ = -1;
  std::string path_, target_, temporary_, pending_, error_;
};

// Whether two files named on the command line are one: the same file
// through another path, a link or a hard link (the same device and inode
// when it exists, the same place once links are followed when not). A
// character device (/dev/null, a terminal) is never one here: it takes
// anything written to it without mixing a file up.
bool SameFile(const std::string& a, const std::string& b);

// After the game: tells every write error that is not "" (a demo or trace
// written only in part). True if there was one.
bool TellWriteErrors(std::initializer_list<std::string> errors);

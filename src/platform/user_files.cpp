#include "platform/user_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

std::string WhyNotARegularFile(const std::string& path) {
  struct stat info {};
  if (path.empty()) return "has no name";
  if (stat(path.c_str(), &info) != 0) return std::strerror(errno);
  if (S_ISDIR(info.st_mode)) return "is a folder";
  if (!S_ISREG(info.st_mode)) return "is not a regular file";
  return "";
}

bool ReadUserFile(const std::string& path, std::size_t limit, std::string& bytes, std::string& error) {
  bytes.clear();
  error = WhyNotARegularFile(path);
  if (!error.empty()) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::strerror(errno);
    return false;
  }
  // Read in pieces until the end, so the limit holds even when the file
  // grows while it is read.
  char piece[1 << 16];
  while (in.read(piece, sizeof piece) || in.gcount() > 0) {
    bytes.append(piece, static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > limit) break;
  }
  if (in.bad()) {
    error = std::string("cannot be read (") + std::strerror(errno) + ")";
  } else if (bytes.size() > limit) {
    error = "is larger than " + std::to_string(limit) + " bytes";
  }
  if (!error.empty()) bytes.clear();
  return error.empty();
}

bool OutputFile::Open(const std::string& path) {
  path_ = path;
  // A pipe that nothing reads would hold the program in open() for good:
  // a look without waiting first refuses it, before any window opens.
  const int probe = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CREAT | O_CLOEXEC, 0666);
  if (probe < 0 && errno == ENXIO) {
    error_ = "cannot write " + path + " (it is a pipe that nothing reads)";
    return false;
  }
  if (probe >= 0) close(probe);
  errno = 0;
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) error_ = "cannot write " + path + " (" + (errno ? std::strerror(errno) : "cannot be opened") + ")";
  return error_.empty();
}

bool OutputFile::Check() {
  // The failed write has just set errno: the reason is taken at once.
  if (!out_ && error_.empty())
    error_ = path_ + " could not be written fully (" + (errno ? std::strerror(errno) : "write error") + ")";
  return error_.empty();
}

bool OutputFile::Flush() {
  out_.flush();
  return Check();
}

bool TellWriteErrors(const char* program, std::initializer_list<std::string> errors) {
  bool any = false;
  for (const std::string& error : errors)
    if (!error.empty()) {
      std::cerr << program << ": " << error << '\n';
      any = true;
    }
  return any;
}

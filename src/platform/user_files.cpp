#include "platform/user_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "formats/text.h"
#include "platform/tell.h"

std::string FileProblem::Text() const {
  return ShownPath(Path) + ":" + (Line > 0 ? std::to_string(Line) + ":" : "") + " " + What;
}

FileProblemError::FileProblemError(FileProblem problem, int status, Shown shown)
    : GameStops(status, problem.Text(), shown), Problem(std::move(problem)) {}

namespace {

// The fault of a system's error number, with its words.
FileError SystemError(int number) {
  const FileFault fault = number == ENOENT ? FileFault::Missing
                          : number == EEXIST ? FileFault::Taken
                          : number == EISDIR ? FileFault::Folder
                                             : FileFault::System;
  return {fault, std::strerror(number)};
}

}  // namespace

FileError WhyNotARegularFile(const std::string& path) {
  struct stat info {};
  if (path.empty()) return {FileFault::NoName, "has no name"};
  if (stat(path.c_str(), &info) != 0) return SystemError(errno);
  if (S_ISDIR(info.st_mode)) return {FileFault::Folder, "is a folder"};
  if (!S_ISREG(info.st_mode)) return {FileFault::NotRegular, "is not a regular file"};
  return {};
}

bool ReadUserFile(const std::string& path, std::size_t limit, std::string& bytes, FileError& error) {
  bytes.clear();
  error = WhyNotARegularFile(path);
  if (error) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = SystemError(errno);
    return false;
  }
  // Read in pieces until the end, so the limit holds even when the file
  // grows while it is read. Each piece goes straight onto the string's end,
  // not through a buffer on the stack as large as a whole small stack (the
  // web edition's, where emscripten is not told otherwise).
  constexpr std::size_t Piece = 1 << 16;
  while (bytes.size() <= limit) {
    const std::size_t had = bytes.size();
    bytes.resize(had + Piece);
    in.read(bytes.data() + had, Piece);
    bytes.resize(had + static_cast<std::size_t>(in.gcount()));
    if (!in) break;
  }
  if (in.bad()) {
    error = {FileFault::System, std::string("cannot be read (") + std::strerror(errno) + ")"};
  } else if (bytes.size() > limit) {
    error = {FileFault::TooLarge, "is larger than " + std::to_string(limit) + " bytes"};
  }
  if (error) bytes.clear();
  return !error;
}

namespace {

// What a temporary file's name adds to the name it stands for: ".part-PID-N".
constexpr std::string_view TemporaryMark = ".part-";

std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

// Puts the finished temporary file in place unless a file has the name
// already (EEXIST then); 0 or the system's error.
int PlaceWithoutReplacing(const std::string& temporary, const std::string& target) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // A file system without that rename: a second name made only if free.
  if (link(temporary.c_str(), target.c_str()) != 0) return errno;
  unlink(temporary.c_str());
  return 0;
}

// Writes all of bytes to fd; 0 or the system's error.
int WriteAll(int fd, std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno != EINTR) return errno;
    if (n > 0) at += static_cast<std::size_t>(n);
  }
  return 0;
}

// The names of the temporary files that this program and its earlier
// versions wrote beside a file: NAME, then the mark, then (for most) the
// writing program's id and perhaps a count.
struct TemporaryPattern {
  std::string_view Mark;
  bool Id;     // the program's id follows the mark
  bool Count;  // and then "-N"
};
constexpr TemporaryPattern TemporaryPatterns[] = {
    {TemporaryMark, true, true},  // today's: NAME.part-PID-N
    {".new-", true, false},       // the settings written by an earlier version: settings.conf.new-PID
    {".png.part-", true, false},  // a picture written by an earlier version: NAME.png.part-PID
    {".png.part", false, false},  // and by the first: NAME.png.part, one name for every program
};

// A temporary file that names no program is stale once nothing has written
// to it for this long: writing a picture or the settings takes a moment.
constexpr auto UnwrittenFor = std::chrono::hours(1);

bool AllDigits(std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos; }

// Whether a name is a temporary file of one of the patterns, and the id of
// the program that wrote it (0 when the pattern has none).
bool IsTemporary(std::string_view name, long& owner) {
  for (const TemporaryPattern& p : TemporaryPatterns) {
    const std::size_t mark = name.rfind(p.Mark);
    if (mark == std::string_view::npos || mark == 0) continue;
    std::string_view rest = name.substr(mark + p.Mark.size());
    owner = 0;
    if (!p.Id) {
      if (rest.empty()) return true;
      continue;
    }
    const std::size_t dash = rest.find('-');
    if (p.Count != (dash != std::string_view::npos)) continue;
    if (p.Count && !AllDigits(rest.substr(dash + 1))) continue;
    const std::string_view id = rest.substr(0, dash);
    if (!AllDigits(id) || id.size() > 9) continue;  // no program id is longer
    owner = std::stol(std::string(id));
    if (owner > 0) return true;
  }
  return false;
}

// Whether a temporary file is left over: its program no longer runs (EPERM:
// it runs, as another user), or, without one named, nothing writes to it.
bool IsStale(const std::filesystem::directory_entry& entry, long owner) {
  if (owner > 0) return owner != getpid() && kill(static_cast<pid_t>(owner), 0) != 0 && errno == ESRCH;
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(entry.path(), ec);
  return !ec && std::filesystem::file_time_type::clock::now() - written > UnwrittenFor;
}

// A new temporary file beside target (NAME.part-PID-N: a name no other
// write uses), with the mode and owner of the file it stands for, if any
// (the owner first: a change of owner clears the set-id bits the mode may
// give back). Its descriptor, or -1 with errno set; EEXIST when every
// temporary name is taken.
int OpenTemporary(const std::string& target, const struct stat* old, std::string& temporary) {
  static std::atomic<unsigned> count{0};
  for (int tries = 0; tries < 100; ++tries) {
    temporary = target + std::string(TemporaryMark) + std::to_string(getpid()) + "-" + std::to_string(count++);
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd >= 0 && old &&
        ((fchown(fd, old->st_uid, old->st_gid) != 0 && errno != EPERM) || fchmod(fd, old->st_mode & 07777) != 0)) {
      const int why = errno;
      close(fd);
      unlink(temporary.c_str());
      errno = why;
      return -1;
    }
    return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

bool IsWriteProtected(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (geteuid() == 0) return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

std::string LinkTarget(const std::string& path) {
  std::string at = path;
  // As many links as the system itself follows before it gives up.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return at;
    std::string to(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096), '\0');
    const ssize_t n = readlink(at.c_str(), to.data(), to.size());
    if (n <= 0) return at;
    to.resize(static_cast<std::size_t>(n));
    at = to.front() == '/' ? to : (std::filesystem::path(at).parent_path() / to).string();
  }
  return at;
}

bool WriteUserFile(const std::string& path, std::string_view bytes, FileError& error, Existing existing) {
  const auto fail = [&](FileError why) {
    error = {why.Fault, (path.empty() ? std::string("a file with no name") : ShownPath(path)) + ": " + why.What};
    return false;
  };
  error = {};
  if (path.empty()) return fail({FileFault::NoName, "has no name"});
  const std::string target = LinkTarget(path);
  struct stat old {};
  const bool exists = stat(target.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) return fail({FileFault::Folder, "is a folder"});
  if (exists && !S_ISREG(old.st_mode)) return fail({FileFault::NotRegular, "is not a regular file"});
  if (exists && existing == Existing::Keep) return fail(SystemError(EEXIST));

  std::string temporary;
  const int fd = OpenTemporary(target, exists ? &old : nullptr, temporary);
  // Every temporary name taken (the folder's, not the file's): no fault of the name asked for.
  if (fd < 0 && errno == EEXIST) return fail({FileFault::System, std::strerror(EEXIST)});
  if (fd < 0) return fail(SystemError(errno));

  int why = WriteAll(fd, bytes);
  if (!why && fsync(fd) != 0) why = errno;
  if (close(fd) != 0 && !why) why = errno;
  if (!why) {
    if (existing == Existing::Keep) {
      why = PlaceWithoutReplacing(temporary, target);
    } else if (std::rename(temporary.c_str(), target.c_str()) != 0) {
      why = errno;
    }
  }
  if (why) {
    unlink(temporary.c_str());
    return fail(SystemError(why));
  }
  return true;
}

int RemoveStaleTemporaries(const std::string& folder, std::string_view prefix) {
  std::error_code ec;
  int removed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    long owner = 0;
    if (name.compare(0, prefix.size(), prefix) != 0 || !IsTemporary(name, owner) || !IsStale(entry, owner)) continue;
    struct stat info {};
    if (lstat(entry.path().c_str(), &info) == 0 && S_ISREG(info.st_mode) && unlink(entry.path().c_str()) == 0)
      ++removed;
  }
  return removed;
}

UserFileLock::UserFileLock(const std::string& path, LockWait wait) {
  fd_ = open(FolderOf(LinkTarget(path)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int how = wait == LockWait::Try ? LOCK_EX | LOCK_NB : LOCK_EX;
  while (fd_ >= 0 && flock(fd_, how) != 0) {
    if (errno == EINTR) continue;
    busy_ = errno == EWOULDBLOCK;
    break;
  }
}

UserFileLock::~UserFileLock() {
  if (fd_ >= 0) close(fd_);  // which lets the lock go
}

namespace {

// Names under /dev and /proc are the system's: /dev/stdout leads to
// whatever the program's output is (a file the shell has just made, a
// pipe), and is written there, never replaced.
bool IsSystemName(const std::string& path) { return path.rfind("/dev/", 0) == 0 || path.rfind("/proc/", 0) == 0; }

// A file's place once its links are followed, for comparing names of files not there yet.
std::filesystem::path Resolved(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(LinkTarget(path), ec);
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(full, ec);
  return ec ? full.lexically_normal() : resolved;
}

}  // namespace

OutputFile::~OutputFile() {
  if (fd_ < 0) return;
  if (temporary_.empty())
    Flush();
  else
    unlink(temporary_.c_str());  // the run ended before the game started
  close(fd_);
}

bool OutputFile::Open(const std::string& path) {
  path_ = path;
  const auto refuse = [&](const std::string& why) {
    error_ = "cannot write " + ShownPath(path) + " (" + why + ")";
    return false;
  };
  struct stat old {};
  const bool exists = stat(path.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) return refuse(std::strerror(EISDIR));
  if ((exists && !S_ISREG(old.st_mode)) || IsSystemName(path)) {
    // A pipe that nothing reads would hold the program in open() for good:
    // opened without waiting, it is refused before any window opens. It is
    // opened once only: a second open would come after a close that can
    // end the reader, and then wait for good.
    fd_ = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) return refuse(errno == ENXIO ? "it is a pipe that nothing reads" : std::strerror(errno));
    // The writes wait for a slow reader, as writes to a file do.
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    return true;
  }
  // A name that is free is taken at once: nothing the player had is lost.
  target_ = LinkTarget(path);
  fd_ = open(target_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd_ < 0 && errno == EEXIST) {
    // What an earlier run killed before its game started left beside it goes first.
    RemoveStaleTemporaries(FolderOf(target_), std::filesystem::path(target_).filename().string());
    fd_ = OpenTemporary(target_, &old, temporary_);
  }
  if (fd_ < 0) return refuse(std::strerror(errno));
  return true;
}

bool OutputFile::Place() {
  if (fd_ >= 0 && !temporary_.empty()) {
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
      Failed(errno);
      unlink(temporary_.c_str());
      close(fd_);
      fd_ = -1;
    }
    temporary_.clear();
  }
  return error_.empty();
}

void OutputFile::Failed(int number) {
  if (error_.empty()) error_ = ShownPath(path_) + " could not be written fully (" + std::strerror(number) + ")";
  pending_.clear();
}

void OutputFile::Write(std::string_view bytes) {
  if (fd_ < 0 || !error_.empty()) return;
  pending_ += bytes;
  if (pending_.size() >= (1 << 16)) Flush();
}

bool OutputFile::Flush() {
  if (fd_ >= 0 && error_.empty() && !pending_.empty()) {
    if (const int why = WriteAll(fd_, pending_)) Failed(why);
    pending_.clear();
  }
  return error_.empty();
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat one {}, other {};
  const bool oneIs = stat(a.c_str(), &one) == 0, otherIs = stat(b.c_str(), &other) == 0;
  if (oneIs && otherIs) return one.st_dev == other.st_dev && one.st_ino == other.st_ino && !S_ISCHR(one.st_mode);
  return !oneIs && !otherIs && Resolved(a) == Resolved(b);
}

bool TellWriteErrors(std::initializer_list<std::string> errors) {
  bool any = false;
  for (const std::string& error : errors)
    if (!error.empty()) {
      Tell(error);
      any = true;
    }
  return any;
}

// The files the player can replace: what stands under their names is read
// only when it is a regular file of a sane size, and a write that fails is
// told with its reason.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "file_faults.h"
#include "platform/user_files.h"

namespace fs = std::filesystem;

namespace {

class UserFiles : public testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/zorblix-user-files-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string Read(const std::string& name) {
    std::stringstream s;
    s << std::ifstream((dir_ / name).string(), std::ios::binary).rdbuf();
    return s.str();
  }
  // Every name in the folder, sorted: no temporary file may be left.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_;
};

TEST_F(UserFiles, AWriteThroughALinkKeepsTheLinkAndTheModes) {
  fs::create_directory(dir_ / "dotfiles");
  const std::string real = Write("dotfiles/game.conf", "old");
  chmod(real.c_str(), 0600);
  fs::create_symlink("dotfiles/game.conf", dir_ / "game.conf");
  FileError error;
  ASSERT_TRUE(WriteUserFile((dir_ / "game.conf").string(), "new", error)) << error.What;
  EXPECT_TRUE(fs::is_symlink(dir_ / "game.conf"));
  EXPECT_EQ(Read("dotfiles/game.conf"), "new");
  struct stat info {};
  ASSERT_EQ(stat(real.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"dotfiles", "game.conf"}));
  EXPECT_EQ(fs::directory_iterator(dir_ / "dotfiles")->path().filename(), "game.conf");

  // A new file gets what the umask leaves of 0666.
  const mode_t oldMask = umask(027);
  const bool written = WriteUserFile((dir_ / "new.conf").string(), "x", error);
  umask(oldMask);
  ASSERT_TRUE(written) << error.What;
  ASSERT_EQ(stat((dir_ / "new.conf").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(UserFiles, KeepNeverReplacesAFile) {
  const std::string taken = Write("shot.png", "first");
  FileError error;
  EXPECT_FALSE(WriteUserFile(taken, "second", error, Existing::Keep));
  EXPECT_EQ(error.Fault, FileFault::Taken);
  EXPECT_EQ(error.What, taken + ": File exists");
  EXPECT_EQ(Read("shot.png"), "first");
  EXPECT_TRUE(WriteUserFile((dir_ / "shot-2.png").string(), "second", error, Existing::Keep)) << error.What;
  EXPECT_FALSE(error);
  EXPECT_EQ(Read("shot-2.png"), "second");
  EXPECT_EQ(Names(), (std::vector<std::string>{"shot-2.png", "shot.png"}));
}

// A file the player made read-only, by its own mode and after links; root,
// whom the system lets write anything, sees it so too.
TEST_F(UserFiles, AFileWithoutWriteBitsIsWriteProtected) {
  fs::create_directory(dir_ / "folder");
  struct Case {
    const char* Name;
    mode_t Mode;  // of the file written under the name, or 0 for none
    bool Protected;
  } cases[] = {
      {"read-only", 0444, true}, {"owner-read", 0400, true}, {"none", 0000, true},
      {"writable", 0644, false}, {"owner-write", 0200, false}, {"missing", 0, false}, {"folder", 0, false},
  };
  for (const Case& c : cases) {
    std::string path = (dir_ / c.Name).string();
    if (c.Mode != 0 || c.Protected) {
      Write(c.Name, "x");
      chmod(path.c_str(), c.Mode);
    }
    EXPECT_EQ(IsWriteProtected(path), c.Protected) << c.Name;
    const fs::path link = dir_ / (std::string(c.Name) + "-link");
    fs::create_symlink(c.Name, link);
    EXPECT_EQ(IsWriteProtected(link.string()), c.Protected) << c.Name << " through a link";
  }
}

// The lock that does not wait: Busy while another holds the folder's lock
// (flock's locks are per open folder, so one in this same program counts).
TEST_F(UserFiles, ALockThatDoesNotWaitIsBusyWhileAnotherHoldsIt) {
  const std::string path = Write("game.conf", "x");
  {
    const UserFileLock first(path, LockWait::Try);
    EXPECT_FALSE(first.Busy());
    const UserFileLock second(path, LockWait::Try);
    EXPECT_TRUE(second.Busy());
  }
  const UserFileLock again(path, LockWait::Try);
  EXPECT_FALSE(again.Busy());
}

TEST_F(UserFiles, AFailedWriteLeavesNothingAndSaysWhy) {
  const std::string plain = Write("plain", "x");
  const std::string folder = (dir_ / "folder").string();
  fs::create_directory(folder);
  struct Case {
    std::string Path, Error;
    FileFault Fault;
  } cases[] = {
      {plain + "/game.conf", plain + "/game.conf: Not a directory", FileFault::System},  // no permission bit stops root
      {folder, folder + ": is a folder", FileFault::Folder},
      {(dir_ / "missing" / "game.conf").string(), (dir_ / "missing" / "game.conf").string() + ": No such file or directory",
       FileFault::Missing},
      {"", "a file with no name: has no name", FileFault::NoName},
  };
  for (const Case& c : cases) {
    FileError error;
    EXPECT_FALSE(WriteUserFile(c.Path, "new", error)) << c.Path;
    EXPECT_EQ(error.What, c.Error);
    EXPECT_EQ(error.Fault, c.Fault) << c.Path;
  }
  // A write that fails half-way, once the temporary file exists: a file
  // size limit stands in for a full disk.
  FileError error;
  {
    const FileSizeLimit fullDisk(10);
    EXPECT_FALSE(WriteUserFile(plain, std::string(100, 'y'), error));
  }
  EXPECT_EQ(error.What, plain + ": File too large");
  EXPECT_EQ(error.Fault, FileFault::System);
  EXPECT_EQ(Read("plain"), "x");
  EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "plain"}));
}

TEST_F(UserFiles, OnlyStaleTemporariesOfOursAreRemoved) {
  const std::string ended = std::to_string(EndedProgram());
  const std::string running = std::to_string(getppid());
  Write("game.conf", "kept");
  Write("game.conf.part-" + ended + "-0", "left by a kill");
  Write("game.conf.part-" + running + "-1", "being written");
  Write("other.conf.part-" + ended + "-0", "another file's");
  Write("game.conf.part-" + ended, "not our pattern");
  Write("game.conf.part-x-1", "not our pattern");
  fs::create_directory(dir_ / ("game.conf.part-" + ended + "-2"));  // a folder is never ours
  EXPECT_EQ(RemoveStaleTemporaries(dir_.string(), "game.conf"), 1);
  std::vector<std::string> left = {"game.conf",          "game.conf.part-" + ended,         "game.conf.part-" + ended + "-2",
                                   "game.conf.part-x-1", "game.conf.part-" + running + "-1", "other.conf.part-" + ended + "-0"};
  std::sort(left.begin(), left.end());
  EXPECT_EQ(Names(), left);
  EXPECT_EQ(RemoveStaleTemporaries(dir_.string()), 1);  // any name
  EXPECT_FALSE(fs::exists(dir_ / ("other.conf.part-" + ended + "-0")));
}

TEST_F(UserFiles, TemporariesLeftByEarlierVersionsAreRemovedWhenStale) {
  // Earlier versions wrote the settings through settings.conf.new-PID and a
  // picture through NAME.png.part-PID, the first of them through NAME.png.part
  // alone, which only its age tells to be left over.
  const std::string ended = std::to_string(EndedProgram());
  const std::string running = std::to_string(getppid());
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
  struct Case {
    std::string Name;
    bool Old;      // unwritten for two hours
    bool Removed;
  };
  const Case cases[] = {
      {"settings.conf.new-" + ended, false, true},
      {"settings.conf.new-" + running, true, false},  // its program may still be writing it
      {"settings.conf.new-", true, false},
      {"settings.conf.new-" + ended + "x", true, false},
      {"shot.png.part-" + ended, false, true},
      {"shot.png.part-" + running, false, false},
      {"shot.png.part", true, true},
      {"shot.png.part", false, false},  // being written now, by whichever program
      {"shot.png.partial", true, false},
      {"shot.jpg.part", true, false},
      {"settings.conf.part-" + ended + "-3", false, true},
  };
  for (const Case& c : cases) {
    const std::string path = Write(c.Name, "left");
    if (c.Old) fs::last_write_time(path, longAgo);
    EXPECT_EQ(RemoveStaleTemporaries(dir_.string()), c.Removed ? 1 : 0) << c.Name << (c.Old ? ", old" : ", new");
    EXPECT_EQ(fs::exists(path), !c.Removed) << c.Name;
    fs::remove(path);
  }
}

TEST_F(UserFiles, ReadsOnlyRegularFilesWithinTheLimit) {
  fs::create_directory(dir_ / "folder");
  fs::create_symlink("/dev/zero", dir_ / "zero");
  fs::create_symlink(dir_ / "ten", dir_ / "link-to-ten");
  struct Case {
    std::string Path;
    FileFault Fault;
    const char* Why;  // "" when it is read
    std::string Bytes;
  };
  const Case cases[] = {
      {Write("ten", "0123456789"), FileFault::None, "", "0123456789"},
      {(dir_ / "link-to-ten").string(), FileFault::None, "", "0123456789"},
      {Write("empty", ""), FileFault::None, "", ""},
      {Write("eleven", "0123456789A"), FileFault::TooLarge, "is larger than 10 bytes", ""},
      {(dir_ / "folder").string(), FileFault::Folder, "is a folder", ""},
      {(dir_ / "zero").string(), FileFault::NotRegular, "is not a regular file", ""},
      {(dir_ / "missing").string(), FileFault::Missing, "No such file or directory", ""},
      {(dir_ / "ten" / "under-a-file").string(), FileFault::System, "Not a directory", ""},
      {"", FileFault::NoName, "has no name", ""},
  };
  for (const Case& c : cases) {
    std::string bytes = "left over";
    FileError why;
    EXPECT_EQ(ReadUserFile(c.Path, 10, bytes, why), c.Fault == FileFault::None) << c.Path;
    EXPECT_EQ(why.Fault, c.Fault) << c.Path;
    EXPECT_EQ(why.What, c.Why) << c.Path;
    EXPECT_EQ(bytes, c.Bytes) << c.Path;
  }
}

TEST_F(UserFiles, AFullDiskIsToldWithItsReasonAfterTheWrites) {
  OutputFile full;
  ASSERT_TRUE(full.Open("/dev/full")) << full.Error();
  full.Write("a line\n");
  EXPECT_FALSE(full.Flush());
  full.Write("more\n");
  full.Flush();
  EXPECT_EQ(full.Error(), "/dev/full could not be written fully (No space left on device)");

  OutputFile good;
  ASSERT_TRUE(good.Open((dir_ / "good.txt").string()));
  good.Write("a line\n");
  EXPECT_TRUE(good.Flush());
  EXPECT_EQ(good.Error(), "");

  OutputFile folder;
  EXPECT_FALSE(folder.Open(dir_.string()));
  EXPECT_NE(folder.Error().find("cannot write " + dir_.string()), std::string::npos) << folder.Error();
}

// A demo or trace written over one the player has: the old file stays
// whole, under its name, until the game has started (Place); a run that
// ends before leaves it and nothing else. A free name is taken at once.
TEST_F(UserFiles, AnOutputFileReplacesTheOldOneOnlyOncePlaced) {
  const std::string keep = Write("keep.demo", "mine\n");
  chmod(keep.c_str(), 0640);
  {
    OutputFile cut;
    ASSERT_TRUE(cut.Open(keep)) << cut.Error();
    cut.Write("a run that never starts\n");
    EXPECT_TRUE(cut.Flush());
    EXPECT_EQ(Read("keep.demo"), "mine\n");
  }
  EXPECT_EQ(Read("keep.demo"), "mine\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"keep.demo"}));

  fs::create_symlink("keep.demo", dir_ / "link.demo");
  OutputFile played;
  ASSERT_TRUE(played.Open((dir_ / "link.demo").string())) << played.Error();
  played.Write("new\n");
  played.Flush();
  EXPECT_EQ(Read("keep.demo"), "mine\n");
  EXPECT_TRUE(played.Place());
  // Written on through the same descriptor: a game killed now leaves all of it.
  played.Write("more\n");
  EXPECT_TRUE(played.Flush());
  EXPECT_EQ(Read("keep.demo"), "new\nmore\n");
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.demo"));
  struct stat info {};
  ASSERT_EQ(stat(keep.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"keep.demo", "link.demo"}));

  OutputFile fresh;
  ASSERT_TRUE(fresh.Open((dir_ / "fresh.jsonl").string())) << fresh.Error();
  fresh.Write("{}\n");
  fresh.Flush();
  EXPECT_EQ(Read("fresh.jsonl"), "{}\n");
}

// Two names on the command line that are one file, however named.
TEST_F(UserFiles, SameFileSeesThroughPathsAndLinks) {
  const std::string demo = Write("play.demo", "x");
  const std::string other = Write("other.demo", "x");
  fs::create_symlink("play.demo", dir_ / "soft.demo");
  fs::create_hard_link(demo, dir_ / "hard.demo");
  fs::create_symlink("new.jsonl", dir_ / "dangling.jsonl");
  fs::create_directory(dir_ / "sub");
  const std::string d = dir_.string();
  const struct {
    std::string A, B;
    bool Same;
  } cases[] = {
      {demo, demo, true},
      {demo, d + "/sub/../play.demo", true},
      {demo, d + "/soft.demo", true},
      {demo, d + "/hard.demo", true},
      {d + "/new.jsonl", d + "/sub/../new.jsonl", true},  // neither there yet
      {d + "/new.jsonl", d + "/dangling.jsonl", true},
      {demo, other, false},
      {d + "/new.jsonl", d + "/new.demo", false},
      {demo, d + "/new.jsonl", false},
      {"/dev/null", "/dev/null", false},  // takes both without mixing anything up
  };
  for (const auto& c : cases) EXPECT_EQ(SameFile(c.A, c.B), c.Same) << c.A << " and " << c.B;
}

// A pipe is opened for writing once: a second open would come after a
// close, which ends a reader that reads until the end, and then wait for
// good for another. Its writes wait for a slow reader instead of failing.
TEST_F(UserFiles, APipeIsOpenedOnceAndWrittenWhole) {
  const std::string pipe = (dir_ / "pipe").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const int watch = inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, pipe.c_str(), IN_OPEN | IN_CLOSE_WRITE), 0);
  const std::string bytes(1 << 20, 'x');  // far more than the pipe holds
  std::size_t got = 0;
  std::thread slow;
  {
    OutputFile out;
    ASSERT_TRUE(out.Open(pipe)) << out.Error();
    int opens = 0, closes = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t n; (n = read(watch, events, sizeof events)) > 0;)
      for (char* at = events; at < events + n; at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(at)->len) {
        opens += (reinterpret_cast<inotify_event*>(at)->mask & IN_OPEN) != 0;
        closes += (reinterpret_cast<inotify_event*>(at)->mask & IN_CLOSE_WRITE) != 0;
      }
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(closes, 0) << "the reader was left at the end of the pipe";
    fcntl(reader, F_SETFL, 0);
    slow = std::thread([&] {
      // Not a byte is read before the pipe is full: the writer has to wait for the reader.
      const int size = fcntl(reader, F_GETPIPE_SZ);
      for (int queued = 0; ioctl(reader, FIONREAD, &queued) == 0 && queued < size;) std::this_thread::yield();
      char piece[4096];
      for (ssize_t n; got < bytes.size() && (n = read(reader, piece, sizeof piece)) > 0;) got += static_cast<std::size_t>(n);
    });
    out.Write(bytes);
    EXPECT_TRUE(out.Flush()) << out.Error();
  }
  slow.join();  // the reader sees the end once the file is closed
  EXPECT_EQ(got, bytes.size());
  close(watch);
  close(reader);
}

}  // namespace

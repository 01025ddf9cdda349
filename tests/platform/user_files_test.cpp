// The files the player can replace: what stands under their names is read
// only when it is a regular file of a sane size, and a write that fails is
// told with its reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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
  fs::path dir_;
};

TEST_F(UserFiles, ReadsOnlyRegularFilesWithinTheLimit) {
  fs::create_directory(dir_ / "folder");
  fs::create_symlink("/dev/zero", dir_ / "zero");
  fs::create_symlink(dir_ / "ten", dir_ / "link-to-ten");
  struct Case {
    std::string Path;
    const char* Why;  // "" when it is read
    std::string Bytes;
  };
  const Case cases[] = {
      {Write("ten", "0123456789"), "", "0123456789"},
      {(dir_ / "link-to-ten").string(), "", "0123456789"},
      {Write("empty", ""), "", ""},
      {Write("eleven", "0123456789A"), "is larger than 10 bytes", ""},
      {(dir_ / "folder").string(), "is a folder", ""},
      {(dir_ / "zero").string(), "is not a regular file", ""},
      {(dir_ / "missing").string(), "No such file or directory", ""},
      {"", "has no name", ""},
  };
  for (const Case& c : cases) {
    std::string bytes = "left over", why;
    EXPECT_EQ(ReadUserFile(c.Path, 10, bytes, why), std::string(c.Why).empty()) << c.Path;
    EXPECT_EQ(why, c.Why) << c.Path;
    EXPECT_EQ(bytes, c.Bytes) << c.Path;
  }
}

TEST_F(UserFiles, AFullDiskIsToldWithItsReasonAfterTheWrites) {
  OutputFile full;
  ASSERT_TRUE(full.Open("/dev/full")) << full.Error();
  full.Stream() << "a line\n";
  EXPECT_FALSE(full.Flush());
  full.Stream() << "more\n";
  full.Check();
  EXPECT_EQ(full.Error(), "/dev/full could not be written fully (No space left on device)");

  OutputFile good;
  ASSERT_TRUE(good.Open((dir_ / "good.txt").string()));
  good.Stream() << "a line\n";
  EXPECT_TRUE(good.Flush());
  EXPECT_EQ(good.Error(), "");

  OutputFile folder;
  EXPECT_FALSE(folder.Open(dir_.string()));
  EXPECT_NE(folder.Error().find("cannot write " + dir_.string()), std::string::npos) << folder.Error();
}

}  // namespace

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "formats/png.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// A file in this test program's own folder.
fs::path Temp(const std::string& name) {
  static const TempFolder folder("png-test");
  return folder.path / name;
}

TEST(Png, WrittenPictureReadsBackPixelForPixel) {
  // An opaque picture, and one whose pixels carry their opacity (the icons).
  const Image pictures[] = {
      {3, 2, {0x000000, 0xffffff, 0x123456, 0xff0000, 0x00ff00, 0x0000ff}, false},
      {2, 2, {0x00000000, 0xffffcc00, 0x80123456, 0xff0000ff}, true},
  };
  for (const Image& image : pictures) {
    std::string error;
    const fs::path path = Temp("round.png");
    ASSERT_TRUE(WritePng(path.string(), image, error)) << error;
    EXPECT_FALSE(fs::exists(path.string() + ".part"));
    Image read;
    ASSERT_TRUE(ReadPng(path.string(), read, error)) << error;
    EXPECT_EQ(read.Width, image.Width);
    EXPECT_EQ(read.Height, image.Height);
    EXPECT_EQ(read.Alpha, image.Alpha);
    EXPECT_EQ(read.Pixels, image.Pixels);
    fs::remove(path);
  }
}

TEST(Png, BrokenFilesAreRefusedWithTheReasonAndLeaveThePictureAlone) {
  Image image{2, 2, {1, 2, 3, 4}};
  std::string error;
  const fs::path good = Temp("good.png");
  ASSERT_TRUE(WritePng(good.string(), image, error));
  std::ifstream in(good, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // file contents, words the error must hold
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "not a PNG"},
      {"GIF89a......", "not a PNG"},
      {bytes.substr(0, 30), "bad.png"},                   // cut off in the header
      {bytes.substr(0, bytes.size() - 20), "bad.png"},    // cut off in the pixels
  };
  for (const auto& [text, words] : cases) {
    const fs::path bad = Temp("bad.png");
    std::ofstream(bad, std::ios::binary) << text;
    Image read{7, 7, {}};
    error.clear();
    EXPECT_FALSE(ReadPng(bad.string(), read, error));
    EXPECT_NE(error.find(words), std::string::npos) << error;
    EXPECT_EQ(read.Width, 7);  // untouched
  }
  EXPECT_FALSE(ReadPng(Temp("none.png").string(), image, error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
  fs::remove(good);
}

TEST(Png, UnwritablePlaceOrWrongSizeFailsAndLeavesNothing) {
  std::string error;
  EXPECT_FALSE(WritePng((Temp("no-such-folder") / "x.png").string(), {1, 1, {0}}, error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  const fs::path path = Temp("size.png");
  EXPECT_FALSE(WritePng(path.string(), {2, 2, {0, 0, 0}}, error));
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(fs::exists(path.string() + ".part"));
}

}  // namespace

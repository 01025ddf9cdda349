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
  // Either packing: a screenshot reads back the same as a golden frame.
  for (const PngPacking packing : {PngPacking::Smallest, PngPacking::Enlarged}) {
    for (const Image& image : pictures) {
      std::string error, bytes;
      const fs::path path = Temp("round.png");
      ASSERT_TRUE(EncodePng(image, bytes, error, packing)) << error;
      std::ofstream(path, std::ios::binary) << bytes;
      Image read;
      ASSERT_TRUE(ReadPng(path.string(), read, error)) << error;
      EXPECT_EQ(read.Width, image.Width);
      EXPECT_EQ(read.Height, image.Height);
      EXPECT_EQ(read.Alpha, image.Alpha);
      EXPECT_EQ(read.Pixels, image.Pixels);
      fs::remove(path);
    }
  }
}

TEST(Png, BrokenFilesAreRefusedWithTheReasonAndLeaveThePictureAlone) {
  Image image{2, 2, {1, 2, 3, 4}};
  std::string error, bytes;
  ASSERT_TRUE(EncodePng(image, bytes, error)) << error;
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
}

TEST(Png, APictureWhoseSizeDoesNotMatchItsPixelsIsNotEncoded) {
  // width, height, pixels
  const Image wrong[] = {{2, 2, {0, 0, 0}}, {0, 1, {}}, {1, -1, {0}}, {3, 1, {0, 0, 0, 0}}};
  for (const Image& image : wrong) {
    std::string error, bytes = "left over";
    EXPECT_FALSE(EncodePng(image, bytes, error)) << image.Width << " x " << image.Height;
    EXPECT_EQ(error, "the picture's size does not match its pixels");
    EXPECT_EQ(bytes, "");
  }
}

}  // namespace

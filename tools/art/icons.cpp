#include "icons.hpp"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace art {

namespace {

// The spare-life icon of the status line: the hero facing right, mouth half open.
constexpr int kIconList = 1, kIconItem = 45;

struct Rgba {
  int w = 0, h = 0;
  std::vector<std::uint8_t> bytes;  // r, g, b, a, row by row from the top
};

// The picture enlarged by the largest whole factor that fits a size x size
// square, centred; its transparent colour and the margin are see-through.
Rgba Icon(const Picture& sprite, Rgb key, int size) {
  const int factor = std::min(size / sprite.w, size / sprite.h);
  const int left = (size - sprite.w * factor) / 2, top = (size - sprite.h * factor) / 2;
  Rgba icon{size, size, std::vector<std::uint8_t>(std::size_t(size) * size * 4, 0)};
  for (int y = 0; y < sprite.h * factor; ++y)
    for (int x = 0; x < sprite.w * factor; ++x) {
      const Rgb c = sprite.At(x / factor, y / factor);
      if (c == key) continue;
      std::uint8_t* px = &icon.bytes[(std::size_t(top + y) * size + std::size_t(left + x)) * 4];
      px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = 255;
    }
  return icon;
}

// An 8-bit RGBA PNG with nothing in it that changes from run to run.
bool WritePng(const std::string& path, const Rgba& picture, std::string& error) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot create " + path;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info;
  if (ok && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(picture.w), png_uint_32(picture.h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < picture.h; ++y) png_write_row(png, &picture.bytes[std::size_t(y) * picture.w * 4]);
    png_write_end(png, nullptr);
  } else {
    ok = false;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    error = "cannot write " + path;
    std::remove(path.c_str());
  }
  return ok;
}

}  // namespace

bool WriteIcons(const std::string& dir, const Studio& studio, std::string& error) {
  const Item* hero = nullptr;
  for (const Item& item : Catalogue())
    if (item.list == kIconList && item.number == kIconItem) hero = &item;
  if (!hero || !hero->key) {
    error = "the hero's picture is not in the catalogue";
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = "cannot create " + dir + ": " + ec.message();
    return false;
  }
  const Picture sprite = hero->make(studio);
  for (int size : kIconSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size) + ".png";
    if (!WritePng((std::filesystem::path(dir) / name).string(), Icon(sprite, *hero->key, size), error)) return false;
  }
  return true;
}

}  // namespace art

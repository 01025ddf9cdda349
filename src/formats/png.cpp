// PNG through libpng. libpng reports errors by a long jump out of its
// calls; everything that must be cleaned up is made before the jump point.
#include "formats/png.h"

#include <png.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>

namespace {

// libpng's message goes into the error text instead of the terminal.
extern "C" void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  if (error) *error = message;
  png_longjmp(png, 1);
}
extern "C" void OnPngWarning(png_structp, png_const_charp) {}

bool WriteFile(std::FILE* file, const PngImage& image, std::vector<png_byte>& row, std::string& error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width), static_cast<png_uint_32>(image.Height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.Height; ++y) {
    for (int x = 0; x < image.Width; ++x) {
      const std::uint32_t p = image.Pixels[static_cast<std::size_t>(y) * image.Width + x];
      row[3 * x] = static_cast<png_byte>(p >> 16);
      row[3 * x + 1] = static_cast<png_byte>(p >> 8);
      row[3 * x + 2] = static_cast<png_byte>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const std::string& path, const PngImage& image, std::string& error) {
  if (image.Width <= 0 || image.Height <= 0 ||
      image.Pixels.size() != static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height)) {
    error = "the picture has no pixels or the wrong number of them";
    return false;
  }
  const std::string temp = path + ".new-" + std::to_string(getpid());
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) {
    error = "cannot write " + temp;
    return false;
  }
  std::vector<png_byte> row(static_cast<std::size_t>(image.Width) * 3);
  bool ok = WriteFile(file, image, row, error);
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    error = "cannot write " + temp;
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = "cannot make " + path;
  }
  if (!ok) std::remove(temp.c_str());
  return ok;
}

namespace {

bool ReadFile(std::FILE* file, PngImage& image, std::vector<png_byte>& rows, std::string& error) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = "out of memory";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_set_user_limits(png, 16384, 16384);
  png_read_info(png, info);
  const int type = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  if (depth != 8 || (type != PNG_COLOR_TYPE_RGB && type != PNG_COLOR_TYPE_RGB_ALPHA)) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = "not an 8-bit RGB or RGBA picture";
    return false;
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const int w = static_cast<int>(png_get_image_width(png, info));
  const int h = static_cast<int>(png_get_image_height(png, info));
  const int channels = type == PNG_COLOR_TYPE_RGB ? 3 : 4;
  rows.assign(static_cast<std::size_t>(w) * h * channels, 0);
  std::vector<png_bytep> pointers(static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) pointers[y] = rows.data() + static_cast<std::size_t>(y) * w * channels;
  png_read_image(png, pointers.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  image.Width = w;
  image.Height = h;
  image.Pixels.resize(static_cast<std::size_t>(w) * h);
  for (std::size_t i = 0; i < image.Pixels.size(); ++i) {
    const png_byte* p = rows.data() + i * channels;
    image.Pixels[i] = (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
  }
  return true;
}

}  // namespace

bool ReadPng(const std::string& path, PngImage& image, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = "cannot open " + path;
    return false;
  }
  png_byte signature[8] = {};
  if (std::fread(signature, 1, 8, file) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
    std::fclose(file);
    error = path + " is not a PNG file";
    return false;
  }
  std::rewind(file);
  std::vector<png_byte> rows;
  PngImage read;
  const bool ok = ReadFile(file, read, rows, error);
  std::fclose(file);
  if (ok) image = std::move(read);
  else error = path + ": " + error;
  return ok;
}

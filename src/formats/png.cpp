#include "formats/png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>

namespace {

// libpng reports errors through a callback that must not return: the
// message is kept and the call unwinds with longjmp to the setjmp of the
// routine that called libpng.
void OnError(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  if (error) *error = message;
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Adds what libpng writes to the string the write is set up with.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

}  // namespace

bool EncodePng(const Image& image, std::string& bytes, std::string& error, PngPacking packing) {
  bytes.clear();
  error.clear();
  if (image.Width <= 0 || image.Height <= 0 ||
      image.Pixels.size() != static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height)) {
    error = "the picture's size does not match its pixels";
    return false;
  }
  const std::size_t channels = image.Alpha ? 4 : 3;
  std::vector<png_byte> samples;
  samples.reserve(image.Pixels.size() * channels);
  for (const std::uint32_t p : image.Pixels) {
    samples.push_back(static_cast<png_byte>(p >> 16));
    samples.push_back(static_cast<png_byte>(p >> 8));
    samples.push_back(static_cast<png_byte>(p));
    if (image.Alpha) samples.push_back(static_cast<png_byte>(p >> 24));
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(image.Height));
  for (int y = 0; y < image.Height; ++y) rows[y] = samples.data() + static_cast<std::size_t>(y) * image.Width * channels;

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
  if (!png) return error = "out of memory", false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    if (error.empty()) error = "out of memory";
    png_destroy_write_struct(&png, &info);
    bytes.clear();
    return false;
  }
  png_set_write_fn(png, &bytes, AppendBytes, NoFlush);
  if (packing == PngPacking::Enlarged) {
    png_set_compression_level(png, 6);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  } else {
    png_set_compression_level(png, 9);
  }
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width), static_cast<png_uint_32>(image.Height), 8,
               image.Alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

namespace {

// The bytes libpng reads from, and how far it has come.
struct Reading {
  std::span<const std::uint8_t> Bytes;
  std::size_t At = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* r = static_cast<Reading*>(png_get_io_ptr(png));
  if (count > r->Bytes.size() - r->At) png_error(png, "the file is cut short");
  std::memcpy(out, r->Bytes.data() + r->At, count);
  r->At += count;
}

}  // namespace

bool ReadPngBytes(std::span<const std::uint8_t> bytes, const std::string& name, Image& image, std::string& error) {
  error.clear();
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    error = name + ": not a PNG file";
    return false;
  }
  Reading reading{bytes, 8};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
  if (!png) return error = "out of memory", false;
  png_infop info = png_create_info_struct(png);
  // Declared before setjmp so that a longjmp leaves them in a known state.
  std::vector<png_byte> pixels;
  std::vector<png_bytep> rows;
  Image read;
  if (!info || setjmp(png_jmpbuf(png))) {
    error = name + ": " + (error.empty() ? std::string("out of memory") : error);
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &reading, ReadFromMemory);
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  const int depth = png_get_bit_depth(png, info), type = png_get_color_type(png, info);
  const int interlace = png_get_interlace_type(png, info);
  if (depth != 8 || (type != PNG_COLOR_TYPE_RGB && type != PNG_COLOR_TYPE_RGBA) || interlace != PNG_INTERLACE_NONE ||
      width == 0 || height == 0 || width > 16384 || height > 16384) {
    error = name + ": not an 8-bit RGB or RGBA picture without interlacing";
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  const std::size_t channels = type == PNG_COLOR_TYPE_RGBA ? 4 : 3;
  pixels.resize(static_cast<std::size_t>(width) * height * channels);
  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels.data() + static_cast<std::size_t>(y) * width * channels;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);

  read.Width = static_cast<int>(width);
  read.Height = static_cast<int>(height);
  read.Alpha = channels == 4;
  read.Pixels.resize(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < read.Pixels.size(); ++i) {
    const png_byte* p = pixels.data() + i * channels;
    const std::uint32_t opacity = read.Alpha ? std::uint32_t(p[3]) << 24 : 0;
    read.Pixels[i] = opacity | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
  }
  image = std::move(read);
  return true;
}

bool ReadPng(const std::string& path, Image& image, std::string& error) {
  error.clear();
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
  if (std::ferror(f.get())) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  return ReadPngBytes(bytes, path, image, error);
}

#include "bmp.hpp"

#include <fstream>

namespace art {

namespace {
void Put16(std::vector<unsigned char>& b, unsigned v) {
  b.push_back(v & 0xff);
  b.push_back((v >> 8) & 0xff);
}
void Put32(std::vector<unsigned char>& b, unsigned v) {
  Put16(b, v & 0xffff);
  Put16(b, v >> 16);
}
}  // namespace

std::vector<unsigned char> EncodeBmp(const Picture& p) {
  const unsigned row = (unsigned(p.w) * 3 + 3) & ~3u;
  const unsigned data = row * unsigned(p.h);
  std::vector<unsigned char> b;
  b.reserve(54 + data);
  b.push_back('B');
  b.push_back('M');
  Put32(b, 54 + data);  // file size
  Put32(b, 0);          // reserved
  Put32(b, 54);         // offset of the pixels
  Put32(b, 40);         // info header size
  Put32(b, unsigned(p.w));
  Put32(b, unsigned(p.h));  // positive: bottom-up
  Put16(b, 1);              // planes
  Put16(b, 24);             // bits per pixel
  Put32(b, 0);              // BI_RGB
  Put32(b, data);
  Put32(b, 0);  // x pixels per metre
  Put32(b, 0);  // y pixels per metre
  Put32(b, 0);  // colours used
  Put32(b, 0);  // important colours
  for (int y = p.h - 1; y >= 0; --y) {
    for (int x = 0; x < p.w; ++x) {
      Rgb c = p.At(x, y);
      b.push_back(c.b);
      b.push_back(c.g);
      b.push_back(c.r);
    }
    for (unsigned pad = unsigned(p.w) * 3; pad < row; ++pad) b.push_back(0);
  }
  return b;
}

bool WriteBmp(const std::string& path, const Picture& p, std::string& error) {
  std::vector<unsigned char> bytes = EncodeBmp(p);
  std::ofstream f(path, std::ios::binary);
  if (!f) {
    error = "cannot create " + path;
    return false;
  }
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!f) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace art

#include "platform/bmp.h"

#include <stdexcept>

Image SurfaceImage(const Surface& surface) {
  Image image;
  image.Width = Surface::Width;
  image.Height = Surface::Height;
  image.Pixels.assign(surface.Data(), surface.Data() + Surface::Width * Surface::Height);
  return image;
}

std::vector<std::uint8_t> EncodeBmp(const Surface& surface) { return EncodeBmp(SurfaceImage(surface)); }

void SaveBmp(const Surface& surface, const std::string& path) {
  std::string error;
  if (!WriteBmp(path, SurfaceImage(surface), error)) throw std::runtime_error(error);
}

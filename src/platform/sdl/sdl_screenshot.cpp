// PrintScreen: the picture as the player sees it, without the port's signs,
// saved as PNG in the pictures folder. The 320 x 200 surface is enlarged
// sharply to 1280 x 960 (the 4:3 shape), or 1280 x 800 with square pixels.
#include <ctime>
#include <filesystem>

#include "formats/png.h"
#include "platform/sdl/sdl_scale.h"
#include "platform/sdl/sdl_screenshot.h"

std::string PicturesFolder() {
  if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); pictures && *pictures == '/') return pictures;
  if (const char* home = std::getenv("HOME"); home && *home) return (std::filesystem::path(home) / "Pictures").string();
  return {};
}

std::string SaveScreenshot(const Surface& surface, bool aspect, const std::string& folder, std::string& error) {
  if (folder.empty()) {
    error = "no pictures folder (neither XDG_PICTURES_DIR nor HOME is set)";
    return {};
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot make " + folder + ": " + ec.message();
    return {};
  }
  PngImage image;
  image.Width = 1280;
  image.Height = aspect ? 960 : 800;
  image.Pixels.resize(static_cast<std::size_t>(image.Width) * image.Height);
  SharpScaler scaler;
  scaler.Resize(image.Width, image.Height);
  scaler.Scale(surface.Data(), image.Pixels.data(), image.Width * 4);

  // Named by the date and time; a second one in the same second gets a number.
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
  std::string path;
  for (int n = 1; n < 100; ++n) {
    path = (std::filesystem::path(folder) / ("zorblix-" + std::string(stamp) + (n > 1 ? "-" + std::to_string(n) : "") + ".png")).string();
    if (!std::filesystem::exists(path, ec)) break;
  }
  if (!WritePng(path, image, error)) return {};
  return path;
}

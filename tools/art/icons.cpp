#include "icons.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "formats/png.h"
#include "platform/user_files.h"

namespace art {

namespace {

// The spare-life icon of the status line: the hero facing right, mouth half open.
constexpr int IconList = 1, IconItem = 45;

// Below this size the sprite enlarged by a whole factor would leave a third
// of the square empty; the hero is painted at the icon's own size instead.
constexpr int EnlargedFrom = 48;

// The picture enlarged by the largest whole factor that fits a size x size
// square, centred; its transparent colour and the margin are see-through.
Image Icon(const Picture& sprite, Rgb key, int size) {
  const int factor = std::max(1, std::min(size / sprite.w, size / sprite.h));
  const int left = (size - sprite.w * factor) / 2, top = (size - sprite.h * factor) / 2;
  Image icon{size, size, std::vector<std::uint32_t>(std::size_t(size) * size, 0), true};
  for (int y = 0; y < sprite.h * factor; ++y)
    for (int x = 0; x < sprite.w * factor; ++x) {
      const Rgb c = sprite.At(x / factor, y / factor);
      if (c == key) continue;
      icon.Pixels[std::size_t(top + y) * size + std::size_t(left + x)] =
          0xff000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
    }
  return icon;
}

}  // namespace

bool WriteIcons(const std::string& dir, const Studio& studio, std::string& error) {
  const Item* hero = nullptr;
  for (const Item& item : Catalogue())
    if (item.list == IconList && item.number == IconItem) hero = &item;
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
  for (int size : IconSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size) + ".png";
    const Image icon = size < EnlargedFrom ? Icon(HeroIcon(size), *hero->key, size) : Icon(sprite, *hero->key, size);
    std::string bytes;
    if (!EncodePng(icon, bytes, error)) return false;
    if (FileError why; !WriteUserFile((std::filesystem::path(dir) / name).string(), bytes, why)) return error = why.What, false;
  }
  return true;
}

}  // namespace art

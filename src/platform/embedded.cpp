#include "platform/embedded.h"

std::optional<std::span<const std::uint8_t>> FindEmbedded(std::string_view name) {
  for (const EmbeddedFile& f : EmbeddedFiles())
    if (f.Name == name) return f.Bytes;
  return std::nullopt;
}

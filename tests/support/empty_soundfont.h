// A SoundFont whole in its chunks whose tables are records of zeros: the
// synthesiser finds nothing in it to play. The C++ tests build it (and its
// broken kin) here; the shell tests have it written by empty_soundfont.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Four letters, then a chunk's size if one is given.
inline void AppendChunkHead(std::vector<std::uint8_t>& bytes, const std::string& id, std::optional<std::uint32_t> size = {}) {
  bytes.insert(bytes.end(), id.begin(), id.end());
  if (size)
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(*size >> shift));
}

// Two records of each table (phdrBytes for the presets' headers); without
// presets, the file lacks its third LIST.
inline std::vector<std::uint8_t> EmptySoundFont(std::uint32_t phdrBytes = 76, bool presets = true) {
  const std::pair<std::string, std::uint32_t> tables[] = {{"phdr", phdrBytes}, {"pbag", 8},  {"pmod", 20},
                                                          {"pgen", 8},         {"inst", 44}, {"ibag", 8},
                                                          {"imod", 20},        {"igen", 8},  {"shdr", 92}};
  std::vector<std::uint8_t> body;
  AppendChunkHead(body, "sfbk");
  AppendChunkHead(body, "LIST", 16);
  AppendChunkHead(body, "INFO");
  AppendChunkHead(body, "ifil", 4);
  body.insert(body.end(), {2, 0, 1, 0});
  AppendChunkHead(body, "LIST", 4 + 8 + 92);
  AppendChunkHead(body, "sdta");
  AppendChunkHead(body, "smpl", 92);
  body.resize(body.size() + 92);
  if (presets) {
    std::vector<std::uint8_t> pdta;
    for (const auto& [id, size] : tables) {
      AppendChunkHead(pdta, id, size);
      pdta.resize(pdta.size() + size + (size & 1));
    }
    AppendChunkHead(body, "LIST", static_cast<std::uint32_t>(4 + pdta.size()));
    AppendChunkHead(body, "pdta");
    body.insert(body.end(), pdta.begin(), pdta.end());
  }
  std::vector<std::uint8_t> file;
  AppendChunkHead(file, "RIFF", static_cast<std::uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

// The settings reader and its write-back on any bytes at all. The first two
// bytes pick a setting and its new value, the rest is the file. The reader
// never crashes; every message names the file and a line it has, and shows
// no byte a terminal would take for a command. The file with one setting
// written back reads as before but for that setting, which reads back as
// written, and every other line of it is as it was; its own line keeps its end.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shell/settings.h"

namespace {

const std::string Path = "settings.conf";

// An editor's byte order mark stands before the first line, and is no part of it.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

std::vector<std::string_view> Lines(std::string_view text) {
  if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// A problem with the file and a line of it, said with nothing unprintable.
bool NamesFileAndLine(const FileProblem& problem, std::size_t lines) {
  if (problem.Path != Path || problem.Line < 1 || static_cast<std::size_t>(problem.Line) > lines) return false;
  for (const char c : problem.Text())
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

[[noreturn]] void Found(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s:\n%s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
  const SettingsRead before = ParseSettings(text, Path);
  const std::vector<std::string_view> old = Lines(text);
  for (const FileProblem& problem : before.Problems)
    if (!NamesFileAndLine(problem, old.size()))
      Found("a message without the file and a line of it", problem.Text());

  // The settings the game writes back: every one but the key bindings.
  std::vector<const SettingRow*> written;
  for (const SettingRow& row : SettingRows)
    if (!std::holds_alternative<StateKeys>(row.Field)) written.push_back(&row);
  const SettingRow& key = *written[data[0] % written.size()];
  Settings values = before.Values;
  if (auto* flag = std::get_if<bool Settings::*>(&key.Field)) values.*(*flag) = data[1] % 2;
  if (auto* number = std::get_if<int Settings::*>(&key.Field)) values.*(*number) = key.Min + data[1] % (key.Max - key.Min + 1);
  // A size of none, or one within the range of each side.
  if (auto* size = std::get_if<PixelSize Settings::*>(&key.Field))
    values.*(*size) = data[1] == 0 ? PixelSize{} : PixelSize{key.Min + data[1] * 7, key.Max - data[1] * 3};
  // A word setting gets its default, a value it always takes (a SoundFont of
  // none, the game's own language).
  if (auto* words = std::get_if<std::string Settings::*>(&key.Field)) values.*(*words) = Settings{}.*(*words);

  const std::string after = RewriteSetting(text, key, values);
  const SettingsRead back = ParseSettings(after, Path);
  if (!(back.Values == values)) Found("the file written back reads otherwise than written", after);
  if (text.starts_with(ByteOrderMark) != std::string_view(after).starts_with(ByteOrderMark))
    Found("the byte order mark lost or added", after);
  const std::vector<std::string_view> now = Lines(after);
  if (now.size() != old.size() && now.size() != old.size() + 1) Found("lines lost or added", after);
  // At most the setting's own line differs, or it is added at the end.
  const std::string line = std::string(key.Name) + " = ";
  std::size_t changed = now.size() - old.size();
  if (changed == 1 && now.back().compare(0, line.size(), line) != 0) Found("another line added", after);
  for (std::size_t i = 0; i < old.size(); ++i)
    if (old[i] != now[i] && (++changed > 1 || now[i].compare(0, line.size(), line) != 0 ||
                             (old[i].ends_with('\r') != now[i].ends_with('\r'))))
      Found("another line changed, or the line's end", after);
  return 0;
}

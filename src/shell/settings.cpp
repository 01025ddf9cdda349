#include "shell/settings.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "core/catalogue.h"
#include "core/numbers.h"
#include "platform/key_names.h"

namespace {
constexpr std::string_view BindingComment =
    "more keys for this input state, by name: A to Z, 0 to 9, F1 to F12, Up, Down, Left, Right, Space, Enter, "
    "Tab, Backspace, Insert, Delete, Home, End, PageUp, PageDown, Keypad0 to Keypad9";
}  // namespace

// Every setting of the file, in the order a new file lists them: the
// display and the volumes, then more keys for each of the input states.
const std::vector<SettingKey> SettingKeys = [] {
  std::vector<SettingKey> keys = {
    {"fullscreen", "yes: the full screen; no: a window (Alt+Enter switches in the game)", &Settings::FullScreen},
    {"scale", "the window's size: N times 320 x 240 (0: as large as fits)", &Settings::Scale, 0, 16},
    {"aspect", "yes: the 4:3 shape of a 320 x 200 screen; no: square pixels", &Settings::Aspect},
    {"vsync", "yes: wait for the vertical blank from the start (F5 switches it in the game)", &Settings::VSync},
    {"music-volume", "the music's volume, 0 to 100 (- and + in the game)", &Settings::MusicVolume, 0, 100},
    {"effects-volume", "the sound effects' volume, 0 to 100 ([ and ] in the game)", &Settings::EffectsVolume, 0, 100},
    {"loop-music", "yes: each piece of music starts again when it ends; no: it plays once", &Settings::LoopMusic},
    {"soundfont", "the General MIDI SoundFont for the music (empty: the system's own)", &Settings::SoundFont},
    {"language", "the language of the game's words: de (German, the game's own) or en (English)", &Settings::Language},
  };
  static std::vector<std::string> names;  // the settings' names live as long as the program
  names.reserve(KeyMap().size());
  for (const KeyBinding& b : KeyMap()) {
    names.push_back("keys-" + std::string(b.Name));
    keys.push_back({names.back(), BindingComment, BoundKeys{b.State}});
  }
  return keys;
}();

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The names of a list, parted by spaces.
std::vector<std::string_view> Words(std::string_view list) {
  std::vector<std::string_view> words;
  for (std::size_t at = 0; at < list.size();) {
    std::size_t end = list.find(' ', at);
    if (end == std::string_view::npos) end = list.size();
    if (end > at) words.push_back(list.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// A line that sets something: its name and value, trimmed. False for a
// blank line or a comment.
bool SplitLine(std::string_view line, std::string_view& name, std::string_view& value, bool& hasEquals) {
  line = Trim(line);
  if (line.empty() || line.front() == '#') return false;
  const std::size_t eq = line.find('=');
  hasEquals = eq != std::string_view::npos;
  name = Trim(line.substr(0, eq));
  value = hasEquals ? Trim(line.substr(eq + 1)) : std::string_view();
  return true;
}

const SettingKey* FindKey(std::string_view name) {
  for (const SettingKey& k : SettingKeys)
    if (k.Name == name) return &k;
  return nullptr;
}

// Sets the value, or says what a good one looks like.
std::string ReadValue(const SettingKey& key, std::string_view value, Settings& s) {
  if (auto* flag = std::get_if<bool Settings::*>(&key.Field)) {
    if (value == "yes" || value == "no") {
      s.*(*flag) = value == "yes";
      return {};
    }
    return "yes or no";
  }
  if (auto* number = std::get_if<int Settings::*>(&key.Field)) {
    int n = 0;
    if (ParseNumber(value, n) && n >= key.Min && n <= key.Max) {
      s.*(*number) = n;
      return {};
    }
    return "a whole number from " + std::to_string(key.Min) + " to " + std::to_string(key.Max);
  }
  if (auto* bound = std::get_if<BoundKeys>(&key.Field)) {
    for (const std::string_view name : Words(value)) {
      const int code = VirtualKeyByName(name);
      if (code == 0) return "key names (\"" + std::string(name) + "\" is none)";
      if (IsPortKey(code)) return "keys the game may have (" + std::string(name) + " pauses or mutes)";
    }
    s.ExtraKeys[bound->State] = std::string(value);
    return {};
  }
  s.*std::get<std::string Settings::*>(key.Field) = std::string(value);
  return {};
}

std::string ValueText(const SettingKey& key, const Settings& s) {
  if (auto* flag = std::get_if<bool Settings::*>(&key.Field)) return s.*(*flag) ? "yes" : "no";
  if (auto* number = std::get_if<int Settings::*>(&key.Field)) return std::to_string(s.*(*number));
  if (auto* bound = std::get_if<BoundKeys>(&key.Field)) return s.ExtraKeys[bound->State];
  return s.*std::get<std::string Settings::*>(key.Field);
}

std::string NewFile(const Settings& s) {
  std::string text = "# Zorblix settings: one \"name = value\" a line; the command line wins over them.\n";
  for (const SettingKey& k : SettingKeys) text += "\n# " + std::string(k.Comment) + "\n" + std::string(k.Name) + " = " + ValueText(k, s) + "\n";
  return text;
}

}  // namespace

std::string SettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path folder;
  if (config && *config == '/') {
    folder = config;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    folder = std::filesystem::path(home) / ".config";
  } else {
    return {};
  }
  return (folder / "zorblix" / "settings.conf").string();
}

std::vector<int> ExtraKeyCodes(const Settings& s, int state) {
  std::vector<int> codes;
  for (const std::string_view name : Words(s.ExtraKeys[state]))
    if (const int code = VirtualKeyByName(name)) codes.push_back(code);
  return codes;
}

SettingsRead ParseSettings(std::string_view text, const std::string& path) {
  SettingsRead read;
  std::vector<std::pair<std::string_view, int>> seen;  // name, line
  int no = 0;
  for (std::size_t at = 0; at < text.size(); ++no) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    std::string_view name, value;
    bool hasEquals = false;
    if (!SplitLine(line, name, value, hasEquals)) continue;
    const std::string where = path + ":" + std::to_string(no + 1) + ": ";
    const SettingKey* key = FindKey(name);
    if (!hasEquals) {
      read.Problems.push_back(where + "expected \"name = value\"");
    } else if (!key) {
      read.Problems.push_back(where + "unknown setting \"" + std::string(name) + "\"");
    } else if (auto first = std::find_if(seen.begin(), seen.end(), [&](auto& s) { return s.first == name; });
               first != seen.end()) {
      read.Problems.push_back(where + std::string(name) + " is set again: line " + std::to_string(first->second) +
                              " counts");
    } else {
      seen.emplace_back(key->Name, no + 1);
      const std::string want = ReadValue(*key, value, read.Values);
      if (!want.empty())
        read.Problems.push_back(where + std::string(name) + " must be " + want + ", not \"" + std::string(value) +
                                "\": the default is used");
    }
  }
  return read;
}

SettingsRead ReadSettings(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec) && !ec) return {};
  std::string why = ec ? ec.message() : "not a file";
  if (!ec && std::filesystem::is_regular_file(path, ec)) {
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in && !in.bad()) return ParseSettings(text, path);
    why = "no access";
  }
  SettingsRead read;
  read.Problems.push_back(path + ": cannot be read (" + why + "): the defaults are used");
  return read;
}

bool WriteSetting(const std::string& path, std::string_view name, const Settings& values, std::string& error) {
  const SettingKey* key = FindKey(name);
  if (!key) {
    error = "no setting " + std::string(name);
    return false;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string text;
  if (fs::exists(path, ec)) {
    if (!fs::is_regular_file(path, ec)) {
      error = path + " is not a file";
      return false;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in || in.bad()) {
      error = path + " cannot be read";
      return false;
    }
    // The setting's own line takes the new value; every other line stays.
    const std::string line = std::string(key->Name) + " = " + ValueText(*key, values);
    bool replaced = false;
    for (std::size_t at = 0; at < all.size();) {
      std::size_t end = all.find('\n', at);
      const bool last = end == std::string::npos;
      if (last) end = all.size();
      const std::string_view here(all.data() + at, end - at);
      std::string_view n, v;
      bool hasEquals = false;
      if (!replaced && SplitLine(here, n, v, hasEquals) && hasEquals && n == key->Name) {
        text += line;
        replaced = true;
      } else {
        text += here;
      }
      text += '\n';
      at = end + 1;
    }
    if (!replaced) text += line + "\n";
  } else if (ec) {
    error = path + ": " + ec.message();
    return false;
  } else {
    text = NewFile(values);
  }

  const fs::path target(path);
  fs::create_directories(target.parent_path(), ec);
  if (ec) {
    error = "cannot make the folder " + target.parent_path().string() + ": " + ec.message();
    return false;
  }
  const fs::path temp = target.string() + ".new-" + std::to_string(getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
      out.close();
      fs::remove(temp, ec);
      error = "cannot write " + temp.string();
      return false;
    }
  }
  fs::rename(temp, target, ec);
  if (ec) {
    error = "cannot replace " + path + ": " + ec.message();
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

#include "shell/settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>
#include <type_traits>

#include "core/catalogue.h"
#include "core/numbers.h"
#include "core/words.h"
#include "formats/text.h"
#include "platform/key_names.h"
#include "platform/user_files.h"

namespace {
// A mark some editors put at the start of a UTF-8 file; it is no part of the first line.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

constexpr std::string_view BindingComment =
    "more keys for an input state, by name: A to Z, 0 to 9, F1 to F12, Up, Down, Left, Right, Space, Enter, "
    "Tab, Backspace, Insert, Delete, Home, End, PageUp, PageDown, Keypad0 to Keypad9";

// The names of a list, parted by spaces.
std::vector<std::string_view> NamesIn(std::string_view list) {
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

// The rows' own checks, named in ZORBLIX_SETTINGS.

std::string AnyValue(std::string_view) { return {}; }

// A language the game does not have: the words stay German.
std::string KnownLanguage(std::string_view value) {
  if (HasLanguage(value)) return {};
  std::string known;
  for (const std::string& code : Languages()) known += (known.empty() ? "" : " or ") + code;
  return "language must be a language the game has (" + known + "), not \"" + Shown(value) + "\": German is used";
}

// A SoundFont that is not there: the music looks for one as if the line were not there.
std::string UsableSoundFont(std::string_view value) {
  if (value.empty()) return {};
  const FileError why = WhyNotARegularFile(std::string(value));
  if (!why) return {};
  return "soundfont \"" + Shown(value) + "\" cannot be used (" + why.What +
         "): the SoundFont is looked for as if the line were not there";
}

}  // namespace

// Every setting of the file, in the order a new file lists them: those of
// the record, then more keys for each of the key map's input states.
const std::vector<SettingRow> SettingRows = [] {
  std::vector<SettingRow> rows = {
#define ZORBLIX_SETTING_ROW(type, field, init, name, min, max, check, help) {name, help, &Settings::field, min, max, check},
      ZORBLIX_SETTINGS(ZORBLIX_SETTING_ROW)
#undef ZORBLIX_SETTING_ROW
  };
  static std::vector<std::string> names;  // the settings' names live as long as the program
  names.reserve(KeyMap().size());
  for (const KeyBinding& b : KeyMap()) {
    names.push_back("keys-" + std::string(b.Name));
    rows.push_back({names.back(), BindingComment, StateKeys{b.State}, 0, 0, AnyValue});
  }
  return rows;
}();

namespace {

const SettingRow* FindRow(std::string_view name) {
  for (const SettingRow& row : SettingRows)
    if (row.Name == name) return &row;
  return nullptr;
}

// What reading a file has learnt so far, beyond the values: which line
// set each setting, which keys are bound, and what was wrong.
struct Reading {
  std::string Path;
  SettingsRead Read;
  std::vector<std::pair<std::string_view, int>> Seen;  // a setting's name, the line that counts
  std::map<int, std::pair<InputState, int>> BoundKeys;   // a key's code: its state, the line
  std::size_t Unsaid = 0;
  int FirstUnsaid = 0;
  void Say(int line, const std::string& what) {
    if (Read.Problems.size() < MaxSettingsProblems) {
      Read.Problems.push_back({Path, line, what});
    } else if (Unsaid++ == 0) {
      FirstUnsaid = line;
    }
  }
};

// The input state of the key map that has this key, if any.
const KeyBinding* KeyMapHolder(int code) {
  for (const KeyBinding& b : KeyMap())
    if (std::find(b.Keys.begin(), b.Keys.end(), code) != b.Keys.end()) return &b;
  return nullptr;
}

std::string_view StateName(InputState state) {
  for (const KeyBinding& b : KeyMap())
    if (b.State == state) return b.Name;
  return "?";
}

// More keys for a state: each must be a key's name, never a key of the
// port's; a key that already sets another state is said and left out.
std::string ReadKeys(InputState state, std::string_view value, int line, Reading& r) {
  const std::vector<std::string_view> names = NamesIn(value);
  for (const std::string_view name : names) {
    const int code = VirtualKeyByName(name);
    if (code == 0) return "key names (\"" + Shown(name) + "\" is none)";
    if (IsPortKey(code)) return "keys the game may have (" + std::string(name) + " pauses or mutes)";
  }
  std::string kept;
  for (const std::string_view name : names) {
    const int code = VirtualKeyByName(name);
    const KeyBinding* own = KeyMapHolder(code);
    const auto bound = r.BoundKeys.find(code);
    if (own && own->State != state) {
      r.Say(line, std::string(name) + " is the key map's key for " + std::string(own->Name) + ": left out");
    } else if (bound != r.BoundKeys.end() && bound->second.first != state) {
      r.Say(line, std::string(name) + " is bound to " + std::string(StateName(bound->second.first)) + " already (line " +
                      std::to_string(bound->second.second) + "): left out");
    } else {
      r.BoundKeys.emplace(code, std::make_pair(state, line));
      if (!kept.empty()) kept += ' ';
      kept += name;
    }
  }
  r.Read.Values.MoreKeys[state] = kept;
  return {};
}

// A window's size, "960x720", each side within the row's range; "" is none.
bool ReadSize(std::string_view value, const SettingRow& key, PixelSize& size) {
  if (value.empty()) {
    size = {};
    return true;
  }
  const std::size_t x = value.find('x');
  PixelSize read;
  if (x == std::string_view::npos || !ParseNumber(value.substr(0, x), read.W) || !ParseNumber(value.substr(x + 1), read.H))
    return false;
  if (std::min(read.W, read.H) < key.Min || std::max(read.W, read.H) > key.Max) return false;
  size = read;
  return true;
}

// Sets the value, or says what a good one looks like. A value the row's own
// check refuses is said as the check says it, and the default stays.
std::string ReadValue(const SettingRow& key, std::string_view value, int line, Reading& r) {
  Settings& s = r.Read.Values;
  if (const std::string problem = key.Check(value); !problem.empty()) {
    r.Say(line, problem);
    return {};
  }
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
  if (auto* size = std::get_if<PixelSize Settings::*>(&key.Field)) {
    if (ReadSize(value, key, s.*(*size))) return {};
    return "a width and a height as WIDTHxHEIGHT, each from " + std::to_string(key.Min) + " to " +
           std::to_string(key.Max) + ", or nothing";
  }
  if (auto* bound = std::get_if<StateKeys>(&key.Field)) return ReadKeys(bound->State, value, line, r);
  s.*std::get<std::string Settings::*>(key.Field) = std::string(value);
  return {};
}

// Every setting under what it means; settings that mean the same (the
// keys-STATE lines) stand together under it once.
std::string NewFile(const Settings& s) {
  std::string text = "# Zorblix settings: one \"name = value\" a line; the command line wins over them.\n";
  std::string_view said;
  for (const SettingRow& row : SettingRows) {
    if (row.Comment != said) text += "\n# " + std::string(row.Comment) + "\n";
    said = row.Comment;
    text += std::string(row.Name) + " = " + SettingText(row, s) + "\n";
  }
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

std::string SettingText(const SettingRow& row, const Settings& s) {
  if (auto* flag = std::get_if<bool Settings::*>(&row.Field)) return s.*(*flag) ? "yes" : "no";
  if (auto* number = std::get_if<int Settings::*>(&row.Field)) return std::to_string(s.*(*number));
  if (auto* size = std::get_if<PixelSize Settings::*>(&row.Field)) {
    const PixelSize& kept = s.*(*size);
    return kept == PixelSize{} ? "" : std::to_string(kept.W) + "x" + std::to_string(kept.H);
  }
  if (auto* bound = std::get_if<StateKeys>(&row.Field)) {
    const auto keys = s.MoreKeys.find(bound->State);
    return keys == s.MoreKeys.end() ? "" : keys->second;
  }
  return s.*std::get<std::string Settings::*>(row.Field);
}

void CopySetting(const SettingRow& row, const Settings& from, Settings& to) {
  if (auto* bound = std::get_if<StateKeys>(&row.Field)) {
    to.MoreKeys[bound->State] = SettingText(row, from);
    return;
  }
  std::visit([&](auto field) {
    if constexpr (!std::is_same_v<decltype(field), StateKeys>) to.*field = from.*field;
  }, row.Field);
}

std::vector<int> ExtraKeyCodes(const Settings& s, InputState state) {
  std::vector<int> codes;
  const auto keys = s.MoreKeys.find(state);
  if (keys == s.MoreKeys.end()) return codes;
  for (const std::string_view name : NamesIn(keys->second))
    if (const int code = VirtualKeyByName(name)) codes.push_back(code);
  return codes;
}

SettingsRead ParseSettings(std::string_view text, const std::string& path) {
  Reading r;
  r.Path = path;
  int no = 0;
  if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++no;
    std::string_view name, value;
    bool hasEquals = false;
    if (!SplitLine(line, name, value, hasEquals)) continue;
    const SettingRow* key = FindRow(name);
    if (!hasEquals) {
      r.Say(no, "expected \"name = value\"");
    } else if (!key) {
      r.Say(no, "unknown setting \"" + Shown(name) + "\"");
    } else if (auto first = std::find_if(r.Seen.begin(), r.Seen.end(), [&](auto& s) { return s.first == name; });
               first != r.Seen.end()) {
      r.Say(no, std::string(name) + " is set again: line " + std::to_string(first->second) + " counts");
    } else {
      r.Seen.emplace_back(key->Name, no);
      const std::string want = ReadValue(*key, value, no, r);
      if (!want.empty())
        r.Say(no, std::string(name) + " must be " + want + ", not \"" + Shown(value) + "\": the default is used");
    }
  }
  if (r.Unsaid > 0)
    r.Read.Problems.push_back({path, r.FirstUnsaid, std::to_string(r.Unsaid) + " more problems from here on are left unsaid"});
  return r.Read;
}

namespace {

// The file's text; false with what is wrong when it cannot be read or is
// too large. A file that is not there is empty, and missing says so.
bool ReadSettingsText(const std::string& path, std::string& text, FileProblem& problem, bool& missing) {
  FileError why;
  const bool read = ReadUserFile(path, MaxSettingsBytes, text, why);
  missing = why.Fault == FileFault::Missing;
  if (read || missing) return true;
  // "is larger than ..." and "cannot be read (...)" say it already.
  const bool said = why.Fault == FileFault::TooLarge || why.What.starts_with("cannot be read");
  problem = {path, 0, said ? why.What : "cannot be read (" + why.What + ")"};
  return false;
}

}  // namespace

SettingsRead ReadSettings(const std::string& path) {
  // A write killed before its rename left its temporary file: it goes now.
  const std::filesystem::path target = LinkTarget(path);
  RemoveStaleTemporaries(target.parent_path().empty() ? "." : target.parent_path().string(), target.filename().string());
  std::string text;
  FileProblem problem;
  bool missing = false;
  if (ReadSettingsText(path, text, problem, missing)) return ParseSettings(text, path);
  problem.What += ": the defaults are used";
  SettingsRead read;
  read.Problems.push_back(problem);
  return read;
}

std::string RewriteSetting(std::string_view all, const SettingRow& key, const Settings& values) {
  // The file's own line end: a file written on Windows keeps its CR LF.
  const std::size_t firstEnd = all.find('\n');
  const bool crlf = firstEnd != std::string_view::npos && firstEnd > 0 && all[firstEnd - 1] == '\r';
  const std::string line = std::string(key.Name) + " = " + SettingText(key, values);
  std::string text;
  // The editor's mark stays where it was, before the first line, which may be the one rewritten.
  if (all.starts_with(ByteOrderMark)) {
    text = ByteOrderMark;
    all.remove_prefix(ByteOrderMark.size());
  }
  bool replaced = false;
  for (std::size_t at = 0; at < all.size();) {
    std::size_t end = all.find('\n', at);
    if (end == std::string_view::npos) end = all.size();
    const std::string_view here = all.substr(at, end - at);
    std::string_view n, v;
    bool hasEquals = false;
    // Only the line that counts takes the new value; every other line stays.
    if (!replaced && SplitLine(here, n, v, hasEquals) && hasEquals && n == key.Name) {
      text += line;
      if (!here.empty() && here.back() == '\r') text += '\r';
      replaced = true;
    } else {
      text += here;
    }
    text += '\n';
    at = end + 1;
  }
  if (!replaced) text += line + (crlf ? "\r\n" : "\n");
  return text;
}

bool MakeSettingsFolder(const std::string& path, std::string& error) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (ec) error = "cannot make the folder " + folder.string() + ": " + ec.message();
  return !ec;
}

bool WriteSettingsLocked(const std::string& path, const std::vector<const SettingRow*>& rows, const Settings& values,
                         std::string& error) {
  std::string text;
  bool missing = false;
  if (FileProblem problem; !ReadSettingsText(path, text, problem, missing)) {
    error = problem.Text();
    return false;
  }
  // A read-only settings file is the player's way of freezing them.
  if (!missing && IsWriteProtected(path)) {
    error = path + ": is read-only";
    return false;
  }
  // A new file lists every setting with what it means.
  std::string written = missing ? NewFile(values) : text;
  if (!missing)
    for (const SettingRow* row : rows) written = RewriteSetting(written, *row, values);
  // A file the reader refuses would cost the player every setting at the next start.
  if (written.size() > MaxSettingsBytes) {
    error = path + ": would be larger than " + std::to_string(MaxSettingsBytes) + " bytes";
    return false;
  }
  FileError why;
  if (WriteUserFile(path, written, why)) return true;
  error = why.What;
  return false;
}

bool WriteSetting(const std::string& path, const SettingRow& row, const Settings& values, std::string& error) {
  if (!MakeSettingsFolder(path, error)) return false;
  // Another program changing the file meanwhile waits, so neither change is lost.
  const UserFileLock lock(path);
  return WriteSettingsLocked(path, {&row}, values, error);
}

std::vector<const SettingRow*> TakeChangedSettings(const Settings& before, const Settings& now, Settings& kept) {
  std::vector<const SettingRow*> changed;
  for (const SettingRow& row : SettingRows) {
    if (SettingText(row, now) == SettingText(row, before)) continue;
    CopySetting(row, now, kept);
    changed.push_back(&row);
  }
  return changed;
}

bool KeepChangedSettings(const std::string& path, const Settings& before, const Settings& now, Settings& kept,
                         std::string& error) {
  error.clear();
  const std::vector<const SettingRow*> changed = TakeChangedSettings(before, now, kept);
  if (changed.empty() || !MakeSettingsFolder(path, error)) return error.empty();
  const UserFileLock lock(path);
  return WriteSettingsLocked(path, changed, kept, error);
}

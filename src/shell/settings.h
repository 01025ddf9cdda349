// The player's settings, kept between runs in a small text file in the
// XDG config folder ($XDG_CONFIG_HOME/zorblix/settings.conf, by default
// ~/.config/zorblix/settings.conf):
//
//   # Zorblix settings
//   fullscreen = no
//   scale = 3
//   music-volume = 70
//
// One "name = value" a line, "#" begins a comment. A line that cannot be
// read is reported with the file and line, and its setting keeps its
// default; the game starts all the same. The command line wins over the
// file for its run. A setting changed in the game (Alt+Enter, the volume
// keys, M, F5, the window dragged to another size) is written back to its
// own line, leaving every other line as it
// was, through a temporary file and a rename, so the file is never
// half-written; a file the player made read-only is left alone. A byte
// order mark an editor put before the first line is passed over, and kept.
// The settings themselves, one row each, are listed in
// platform/settings_record.h.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/settings_record.h"
#include "platform/user_files.h"

// The keys-STATE settings: more keys for one input state of the key map.
struct StateKeys {
  InputState State;
};

// One setting of the file: its name, what it means, and where its value
// goes; the rows come from ZORBLIX_SETTINGS and the key map.
struct SettingRow {
  std::string_view Name;
  std::string_view Comment;
  std::variant<bool Settings::*, int Settings::*, PixelSize Settings::*, std::string Settings::*, StateKeys> Field;
  int Min = 0, Max = 0;  // of a number, or of each side of a size
  // The row's own test of a value beyond its type: "" when it may be used,
  // else the whole problem, said at its line; the setting keeps its default.
  std::string (*Check)(std::string_view value) = nullptr;
};
extern const std::vector<SettingRow> SettingRows;

// The row of a field: the game names a setting by its field, which the
// compiler checks, never by a string.
template <class T>
const SettingRow& RowOf(T Settings::*field) {
  for (const SettingRow& row : SettingRows)
    if (const auto* f = std::get_if<T Settings::*>(&row.Field); f && *f == field) return row;
  return SettingRows.front();  // never: every field has its row
}

// The setting's value as the file writes it.
std::string SettingText(const SettingRow& row, const Settings& s);
// The setting's value copied from one record into another.
void CopySetting(const SettingRow& row, const Settings& from, Settings& to);

// The extra keys of a state as Windows virtual-key codes (names checked when read).
std::vector<int> ExtraKeyCodes(const Settings& s, InputState state);

// The settings file's path, or "" when neither XDG_CONFIG_HOME nor HOME is set.
std::string SettingsPath();

// A settings file larger than this is refused whole (one with every setting and its comment is about 3 KB).
constexpr std::size_t MaxSettingsBytes = 64 * 1024;
// Problems said per file; the rest are counted.
constexpr std::size_t MaxSettingsProblems = 20;

struct SettingsRead {
  Settings Values;
  std::vector<FileProblem> Problems;  // in the order of the lines
};
// A missing file is no problem: every setting has its default. Reading it
// at the start also removes what a write killed half-way left beside it.
SettingsRead ReadSettings(const std::string& path);
SettingsRead ParseSettings(std::string_view text, const std::string& path);

// The file's text with one setting's line (the first that counts) holding
// its value from values, or that line added at the end; every other line
// as it was, the file's line ends kept.
std::string RewriteSetting(std::string_view text, const SettingRow& row, const Settings& values);

// Writes the value of one setting into the file, on the line that sets it
// (or a new line at the end), every other line kept; a new file gets every
// setting with its comment. A link is written through, the file's mode and
// owner kept, and another program writing the file at the same time waits
// for this one. False, with "path: the reason" in error, when the file
// cannot be read or written; then nothing is changed or left behind. A file
// the player made read-only is not written ("path: is read-only"), nor is
// one that would grow past MaxSettingsBytes, which the next start would
// refuse whole.
bool WriteSetting(const std::string& path, const SettingRow& row, const Settings& values, std::string& error);

// The pieces of WriteSetting, for a writer that takes the lock its own way:
// the folder the file lies in, made; and the rows' values written into the
// file in one write, while the caller holds the file's UserFileLock.
bool MakeSettingsFolder(const std::string& path, std::string& error);
bool WriteSettingsLocked(const std::string& path, const std::vector<const SettingRow*>& rows, const Settings& values,
                         std::string& error);

// The settings that differ between before and now, copied from now into
// kept (the file's own values).
std::vector<const SettingRow*> TakeChangedSettings(const Settings& before, const Settings& now, Settings& kept);

// What the game changed between before and now (Alt+Enter, the volume
// keys, M, F5, a dragged window) goes into kept, the file's own values, and each such setting into
// the file, in one write; what only the command line set stays out of it.
// False with the reason the write failed. The game itself keeps its changes
// through a SettingsKeeper (shell/settings_keeper.h), off its own thread.
bool KeepChangedSettings(const std::string& path, const Settings& before, const Settings& now, Settings& kept,
                         std::string& error);

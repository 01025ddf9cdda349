// The settings file: read from a table of good and broken files, and
// written back one setting at a time through a temporary file.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "error_stream.h"
#include "file_faults.h"
#include "scratch_folder.h"
#include "core/catalogue.h"
#include "core/words.h"
#include "shell/settings.h"
#include "shell/settings_keeper.h"

namespace {

namespace fs = std::filesystem;

// A test's own folder, with its files written and read whole.
struct Folder {
  const TempFolder Made{"settings"};
  const fs::path Path = Made.path;
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream((Path / name).string(), std::ios::binary) << text;
    return (Path / name).string();
  }
  std::string Read(const std::string& name) const {
    std::stringstream s;
    s << std::ifstream((Path / name).string(), std::ios::binary).rdbuf();
    return s.str();
  }
  // Every file in the folder: nothing else must be left behind.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Path)) names.push_back(e.path().filename().string());
    return names;
  }
};

TEST(Settings, GoodAndBrokenFiles) {
  struct Case {
    const char* Text;
    int Scale, MusicVolume;
    bool FullScreen;
    const char* Problem;  // a part of the one report, or "" for none
  } cases[] = {
      {"", 0, 100, true, ""},
      {"# only a comment\n\n   \n", 0, 100, true, ""},
      {"fullscreen = no\nscale = 3\nmusic-volume = 40\n", 3, 40, false, ""},
      {"  scale=2  \r\n# windows line ends\r\nfullscreen=no\r\n", 2, 100, false, ""},
      {"\xEF\xBB\xBF" "fullscreen = no\r\nscale = 3\r\n", 3, 100, false, ""},  // an editor's byte order mark
      {"\xEF\xBB\xBF", 0, 100, true, ""},
      {"scale = 3\nwarp = 9\n", 3, 100, true, "f:2: unknown setting \"warp\""},
      {"scale = 17\nmusic-volume = 5\n", 0, 5, true, "f:1: scale must be a whole number from 0 to 16, not \"17\""},
      {"music-volume = loud\n", 0, 100, true, "f:1: music-volume must be a whole number from 0 to 100"},
      {"fullscreen = maybe\n", 0, 100, true, "f:1: fullscreen must be yes or no"},
      {"scale = 2\n\nscale = 4\n", 2, 100, true, "f:3: scale is set again: line 1 counts"},
      {"scale 2\nmusic-volume = 9\n", 0, 9, true, "f:1: expected \"name = value\""},
      {"music-volume =\n", 0, 100, true, "f:1: music-volume must be"},
      {"keys-KeyUp = W  Keypad9 F10\nscale = 1\n", 1, 100, true, ""},
      {"keys-KeyUp = W Warp\n", 0, 100, true, "f:1: keys-KeyUp must be key names (\"Warp\" is none)"},
      {"keys-KeyLeft = F13\n", 0, 100, true, "(\"F13\" is none)"},
      {"keys-KeyLeft = F1x\n", 0, 100, true, "(\"F1x\" is none)"},
      {"keys-KeyEnter = P\n", 0, 100, true, "f:1: keys-KeyEnter must be keys the game may have (P pauses or mutes)"},
      {"language = xx\nscale = 2\n", 2, 100, true, "f:1: language must be a language the game has (de or en), not \"xx\": German is used"},
  };
  for (const Case& c : cases) {
    const SettingsRead r = ParseSettings(c.Text, "f");
    EXPECT_EQ(r.Values.Scale, c.Scale) << c.Text;
    EXPECT_EQ(r.Values.MusicVolume, c.MusicVolume) << c.Text;
    EXPECT_EQ(r.Values.FullScreen, c.FullScreen) << c.Text;
    if (*c.Problem) {
      ASSERT_EQ(r.Problems.size(), 1u) << c.Text;
      EXPECT_NE(r.Problems[0].Text().find(c.Problem), std::string::npos) << r.Problems[0].Text();
    } else {
      EXPECT_TRUE(r.Problems.empty()) << c.Text << r.Problems[0].Text();
    }
  }
}

TEST(Settings, ExtraKeysByName) {
  const SettingsRead r = ParseSettings("keys-KeyUp = W Keypad9 F10 Tab\nkeys-KeyEnter = 5 PageDown\n", "f");
  ASSERT_TRUE(r.Problems.empty()) << r.Problems[0].Text();
  EXPECT_EQ(ExtraKeyCodes(r.Values, KeyUp), (std::vector<int>{0x57, 0x69, 0x79, 0x09}));  // KeyUp
  EXPECT_EQ(ExtraKeyCodes(r.Values, KeyEnter), (std::vector<int>{0x35, 0x22}));              // KeyEnter
  EXPECT_TRUE(ExtraKeyCodes(r.Values, KeyDown).empty());
}

// What the player leaves in the game: the window's size, the mute and the
// wait for the vertical blank.
TEST(Settings, TheWindowsSizeTheMuteAndTheVerticalBlank) {
  const std::string sizes = "window-size must be a width and a height as WIDTHxHEIGHT, each from 100 to 16384, or nothing";
  struct Case {
    const char* Text;
    PixelSize Size;
    bool Mute, VSync;
    std::string Problem;  // the one report, or "" for none
  } cases[] = {
      {"window-size = 960x720\nmute = yes\nvsync = yes\n", {960, 720}, true, true, ""},
      {"window-size =\nmute = no\r\nvsync = no\n", {}, false, false, ""},
      {"window-size = 100x16384\n", {100, 16384}, false, false, ""},
      {"scale = 2\nwindow-size = 960\n", {}, false, false, "f:2: " + sizes + ", not \"960\": the default is used"},
      {"window-size = 99x720\n", {}, false, false, "f:1: " + sizes + ", not \"99x720\": the default is used"},
      {"window-size = 960x16385\n", {}, false, false, "f:1: " + sizes + ", not \"960x16385\": the default is used"},
      {"window-size = 960x720x2\n", {}, false, false, "f:1: " + sizes + ", not \"960x720x2\": the default is used"},
      {"window-size = x720\n", {}, false, false, "f:1: " + sizes + ", not \"x720\": the default is used"},
      {"window-size = -960x720\n", {}, false, false, "f:1: " + sizes + ", not \"-960x720\": the default is used"},
      {"window-size = 960 x 720\n", {}, false, false, "f:1: " + sizes + ", not \"960 x 720\": the default is used"},
      {"mute = yes\nmute = no\n", {}, true, false, "f:2: mute is set again: line 1 counts"},
      {"vsync = yes\nmute = 1\n", {}, false, true, "f:2: mute must be yes or no, not \"1\": the default is used"},
  };
  for (const Case& c : cases) {
    const SettingsRead r = ParseSettings(c.Text, "f");
    EXPECT_EQ(r.Values.WindowSize, c.Size) << c.Text;
    EXPECT_EQ(r.Values.Mute, c.Mute) << c.Text;
    EXPECT_EQ(r.Values.VSync, c.VSync) << c.Text;
    if (!c.Problem.empty()) {
      ASSERT_EQ(r.Problems.size(), 1u) << c.Text;
      EXPECT_EQ(r.Problems[0].Text(), c.Problem);
    } else {
      EXPECT_TRUE(r.Problems.empty()) << c.Text << r.Problems[0].Text();
    }
  }
}

// The game changes them one by one: each goes to its own line, or a line
// at the end, and the rest of the file stays as the player wrote it.
TEST(Settings, TheWindowsSizeTheMuteAndTheVerticalBlankAreWrittenBack) {
  Folder f;
  const std::string path = f.Write("settings.conf", "# mine\nmute = no\nwarp = 9\nwindow-size = 640x480\n");
  Settings kept = ReadSettings(path).Values;
  Settings before = kept;
  Settings now = before;
  now.Mute = true;              // M
  now.VSync = true;             // F5
  now.WindowSize = {960, 720};  // the window dragged
  std::string error;
  ASSERT_TRUE(KeepChangedSettings(path, before, now, kept, error)) << error;
  EXPECT_EQ(f.Read("settings.conf"), "# mine\nmute = yes\nwarp = 9\nwindow-size = 960x720\nvsync = yes\n");
  const SettingsRead back = ReadSettings(path);
  EXPECT_EQ(back.Values.WindowSize, (PixelSize{960, 720}));
  EXPECT_TRUE(back.Values.Mute);
  EXPECT_TRUE(back.Values.VSync);
  // Back to no size: the line says nothing, and reads as none.
  before = now;
  now.WindowSize = {};
  ASSERT_TRUE(KeepChangedSettings(path, before, now, kept, error)) << error;
  EXPECT_EQ(f.Read("settings.conf"), "# mine\nmute = yes\nwarp = 9\nwindow-size = \nvsync = yes\n");
  EXPECT_EQ(ReadSettings(path).Values.WindowSize, PixelSize{});
}

TEST(Settings, AMissingFileGivesTheDefaultsAnUnreadableOneSaysSo) {
  Folder f;
  const SettingsRead missing = ReadSettings((f.Path / "settings.conf").string());
  EXPECT_TRUE(missing.Problems.empty());
  EXPECT_TRUE(missing.Values.FullScreen);
  EXPECT_TRUE(ReadSettings(f.Write("empty.conf", "")).Problems.empty());
  EXPECT_EQ(ReadSettings(f.Write("good.conf", "scale = 5\n")).Values.Scale, 5);

  // A folder where the file should be, and a folder that cannot be read
  // (a link to itself: as root, no permission bits would keep us out).
  fs::create_directories(f.Path / "folder.conf");
  fs::create_symlink("loop", f.Path / "loop");
  for (const std::string& path : {(f.Path / "folder.conf").string(), (f.Path / "loop" / "settings.conf").string()}) {
    const SettingsRead r = ReadSettings(path);
    ASSERT_EQ(r.Problems.size(), 1u) << path;
    EXPECT_NE(r.Problems[0].Text().find(path + ": cannot be read"), std::string::npos) << r.Problems[0].Text();
    EXPECT_EQ(r.Values.Scale, 0);
  }
}

TEST(Settings, PathFollowsXdgConfigHome) {
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  const std::string keep = oldConfig ? oldConfig : "";
  setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(SettingsPath(), "/tmp/cfg/zorblix/settings.conf");
  setenv("XDG_CONFIG_HOME", "", 1);  // empty: the default under HOME
  EXPECT_EQ(SettingsPath(), std::string(std::getenv("HOME")) + "/.config/zorblix/settings.conf");
  if (oldConfig) setenv("XDG_CONFIG_HOME", keep.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
}

TEST(Settings, ANewFileListsEverySettingWithItsComment) {
  Folder f;
  const std::string path = (f.Path / "zorblix" / "settings.conf").string();  // its folder is made too
  Settings s;
  s.MusicVolume = 30;
  std::string error;
  ASSERT_TRUE(WriteSetting(path, RowOf(&Settings::MusicVolume), s, error)) << error;
  const SettingsRead back = ReadSettings(path);
  EXPECT_TRUE(back.Problems.empty());
  EXPECT_EQ(back.Values.MusicVolume, 30);
  EXPECT_TRUE(back.Values.FullScreen);
  const std::string text = f.Read("zorblix/settings.conf");
  for (const SettingRow& k : SettingRows) {
    EXPECT_NE(text.find("# " + std::string(k.Comment)), std::string::npos) << k.Name;
    EXPECT_NE(text.find(std::string(k.Name) + " = "), std::string::npos) << k.Name;
  }
  // The keys-STATE lines share one comment: it stands once, above all of them.
  const std::string keysComment = "# " + std::string(RowOf(&Settings::Language).Comment) + "\nlanguage = de\n\n# " +
                                  std::string(SettingRows.back().Comment) + "\n";
  const std::size_t keys = text.find(keysComment);
  ASSERT_NE(keys, std::string::npos) << text;
  EXPECT_EQ(text.find(std::string(SettingRows.back().Comment)), text.rfind(std::string(SettingRows.back().Comment)));
  std::string lines;
  for (const KeyBinding& b : KeyMap()) lines += "keys-" + std::string(b.Name) + " = \n";
  EXPECT_EQ(text.substr(keys + keysComment.size()), lines);
}

TEST(Settings, WritingOneSettingKeepsEveryOtherLine) {
  Folder f;
  const std::string path = f.Write("settings.conf",
                                   "# mine\nscale = 3\nmusic-volume = 80   \nwarp = 9\nscale = 4\nfullscreen = maybe");
  Settings s;
  s.MusicVolume = 20;
  s.EffectsVolume = 60;
  std::string error;
  ASSERT_TRUE(WriteSetting(path, RowOf(&Settings::MusicVolume), s, error)) << error;
  ASSERT_TRUE(WriteSetting(path, RowOf(&Settings::EffectsVolume), s, error)) << error;
  // The broken lines stay for the player to mend; only the first scale line counts.
  EXPECT_EQ(f.Read("settings.conf"),
            "# mine\nscale = 3\nmusic-volume = 20\nwarp = 9\nscale = 4\nfullscreen = maybe\neffects-volume = 60\n");
  EXPECT_EQ(f.Files(), std::vector<std::string>{"settings.conf"});  // no temporary file left
}

// The run's settings are the file's with the command line's over them:
// only what the game changes goes back into the file.
TEST(Settings, OnlyWhatTheGameChangedIsKept) {
  Folder f;
  const std::string path = f.Write("settings.conf", "scale = 3\nfullscreen = yes\n");
  Settings kept = ReadSettings(path).Values;
  Settings before = kept;
  before.Scale = 5;  // --scale 5
  before.FullScreen = false;
  Settings now = before;
  now.MusicVolume = 90;
  now.FullScreen = true;  // Alt+Enter
  std::string error;
  ASSERT_TRUE(KeepChangedSettings(path, before, now, kept, error)) << error;
  EXPECT_EQ(f.Read("settings.conf"), "scale = 3\nfullscreen = yes\nmusic-volume = 90\n");
  EXPECT_EQ(kept.MusicVolume, 90);
  EXPECT_EQ(kept.Scale, 3);
}

TEST(Settings, AFileThatCannotBeWrittenStaysAsItWas) {
  Folder f;
  const std::string plain = f.Write("plain", "x");
  Settings s;
  std::string error;
  EXPECT_FALSE(WriteSetting(plain + "/zorblix/settings.conf", RowOf(&Settings::Scale), s, error));
  EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
  // A folder stands in the file's place: it is left alone.
  fs::create_directories(f.Path / "taken.conf" / "inside");
  EXPECT_FALSE(WriteSetting((f.Path / "taken.conf").string(), RowOf(&Settings::Scale), s, error));
  EXPECT_EQ(error, (f.Path / "taken.conf").string() + ": cannot be read (is a folder)");
  EXPECT_TRUE(fs::exists(f.Path / "taken.conf" / "inside"));
  std::vector<std::string> files = f.Files();
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"plain", "taken.conf"}));
  EXPECT_EQ(f.Read("plain"), "x");
}

TEST(Settings, WritingASettingRewritesOnlyTheLineThatCounts) {
  Folder f;
  const std::string path = f.Write("settings.conf", "scale = 3\nfullscreen = no\nscale = 4\n");
  Settings s;
  s.Scale = 7;
  std::string error;
  ASSERT_TRUE(WriteSetting(path, RowOf(&Settings::Scale), s, error)) << error;
  EXPECT_EQ(f.Read("settings.conf"), "scale = 7\nfullscreen = no\nscale = 4\n");
}

// An editor's byte order mark stays before the first line, also when that
// line is the one rewritten, and the line is found behind it.
TEST(Settings, RewritingKeepsTheByteOrderMark) {
  const std::string mark = "\xEF\xBB\xBF";
  struct Case {
    std::string Text, Rewritten;
  } cases[] = {
      {mark + "fullscreen = yes\nscale = 3\n", mark + "fullscreen = no\nscale = 3\n"},
      {mark + "fullscreen = yes\r\n", mark + "fullscreen = no\r\n"},
      {mark + "# mine\r\n", mark + "# mine\r\nfullscreen = no\r\n"},
      {mark, mark + "fullscreen = no\n"},
  };
  Settings s;
  s.FullScreen = false;
  for (const Case& c : cases) {
    const std::string rewritten = RewriteSetting(c.Text, RowOf(&Settings::FullScreen), s);
    EXPECT_EQ(rewritten, c.Rewritten) << c.Text;
    const SettingsRead back = ParseSettings(rewritten, "f");
    EXPECT_FALSE(back.Values.FullScreen) << c.Text;
    EXPECT_TRUE(back.Problems.empty()) << back.Problems[0].Text();
  }
}

// A write-back never makes a file the next start would refuse whole: the
// file stays as it was, and every setting in it still counts.
TEST(Settings, AWriteNeverGrowsTheFilePastWhatIsRead) {
  const std::size_t line = std::string("mute = yes\n").size();
  struct Case {
    std::size_t Size;  // of the file before M is written into it, on a line of its own at the end
    bool Written;
  } cases[] = {{MaxSettingsBytes - line, true}, {MaxSettingsBytes - line + 1, false}, {MaxSettingsBytes - 6, false}};
  for (const Case& c : cases) {
    Folder f;
    const std::string start = "scale = 3\n#";
    const std::string text = start + std::string(c.Size - start.size() - 1, '#') + "\n";
    const std::string path = f.Write("settings.conf", text);
    Settings s;
    s.Mute = true;
    std::string error;
    EXPECT_EQ(WriteSetting(path, RowOf(&Settings::Mute), s, error), c.Written) << c.Size;
    const SettingsRead back = ReadSettings(path);
    EXPECT_TRUE(back.Problems.empty()) << back.Problems[0].Text();
    EXPECT_EQ(back.Values.Scale, 3) << c.Size;
    EXPECT_EQ(back.Values.Mute, c.Written) << c.Size;
    if (!c.Written) {
      EXPECT_EQ(error, path + ": would be larger than " + std::to_string(MaxSettingsBytes) + " bytes");
      EXPECT_EQ(f.Read("settings.conf"), text);
    }
  }
}

// A read-only settings file is the player's way of freezing them: it is not
// replaced, also through a link, and keeps its mode.
TEST(Settings, AReadOnlyFileIsNotWritten) {
  struct Case {
    mode_t Mode;
    bool Linked, Written;
  } cases[] = {{0444, false, false}, {0400, false, false}, {0444, true, false}, {0644, false, true}, {0644, true, true}};
  for (const Case& c : cases) {
    Folder f;
    const std::string real = f.Write("real.conf", "scale = 3\n");
    chmod(real.c_str(), c.Mode);
    std::string path = real;
    if (c.Linked) {
      path = (f.Path / "settings.conf").string();
      fs::create_symlink("real.conf", path);
    }
    Settings s;
    s.Mute = true;
    std::string error;
    EXPECT_EQ(WriteSetting(path, RowOf(&Settings::Mute), s, error), c.Written) << c.Mode << " " << c.Linked;
    EXPECT_EQ(f.Read("real.conf"), c.Written ? "scale = 3\nmute = yes\n" : "scale = 3\n") << c.Mode << " " << c.Linked;
    if (!c.Written) {
      EXPECT_EQ(error, path + ": is read-only");
    }
    struct stat info {};
    ASSERT_EQ(stat(real.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.Mode);
  }
}

TEST(Settings, AFileTooLargeGivesOneMessageAndTheDefaults) {
  Folder f;
  const std::string text = "scale = 3\n" + std::string(MaxSettingsBytes, '#');
  const std::string path = f.Write("settings.conf", text);
  const SettingsRead r = ReadSettings(path);
  EXPECT_EQ(r.Values.Scale, 0);
  ASSERT_EQ(r.Problems.size(), 1u);
  EXPECT_EQ(r.Problems[0].Text(), path + ": is larger than " + std::to_string(MaxSettingsBytes) + " bytes: the defaults are used");
  // Nor is it written back: the player's file stays as it was.
  Settings s;
  std::string error;
  EXPECT_FALSE(WriteSetting(path, RowOf(&Settings::Scale), s, error));
  EXPECT_EQ(error, path + ": is larger than " + std::to_string(MaxSettingsBytes) + " bytes");
  EXPECT_EQ(f.Read("settings.conf"), text);
}

TEST(Settings, ASoundFontThatIsNotThereIsSaidAndLeftOut) {
  Folder f;
  const std::string font = f.Write("mine.sf2", "RIFF");
  const SettingsRead missing = ParseSettings("scale = 2\nsoundfont = /usr/share/sounds/sf2/Removed_GM.sf2\n", "f");
  EXPECT_EQ(missing.Values.SoundFont, "");
  EXPECT_EQ(missing.Values.Scale, 2);
  ASSERT_EQ(missing.Problems.size(), 1u);
  EXPECT_EQ(missing.Problems[0].Text(),
            "f:2: soundfont \"/usr/share/sounds/sf2/Removed_GM.sf2\" cannot be used (No such file or directory): "
            "the SoundFont is looked for as if the line were not there");
  EXPECT_EQ(ParseSettings("soundfont = " + font + "\n", "f").Values.SoundFont, font);
  EXPECT_TRUE(ParseSettings("soundfont =\n", "f").Problems.empty());
}

TEST(Settings, BytesFromTheFileAreShownEscapedAndMessagesCapped) {
  // Unprintable bytes (a terminal's escape codes, bytes that are no UTF-8) come out escaped.
  const SettingsRead odd = ParseSettings("warp\x1b[2J = 1\nscale = \xff\xc3\xa9\x9b\n", "f");
  ASSERT_EQ(odd.Problems.size(), 2u);
  EXPECT_EQ(odd.Problems[0].Text(), "f:1: unknown setting \"warp\\x1b[2J\"");
  EXPECT_NE(odd.Problems[1].Text().find("not \"\\xff\xc3\xa9\\x9b\""), std::string::npos) << odd.Problems[1].Text();
  // A long value is cut short.
  const SettingsRead longValue = ParseSettings("scale = " + std::string(100000, '9') + "\n", "f");
  ASSERT_EQ(longValue.Problems.size(), 1u);
  EXPECT_LT(longValue.Problems[0].Text().size(), 200u) << longValue.Problems[0].Text();
  // Many broken lines: the first ones are said, and how many more there are.
  std::string many;
  for (int i = 0; i < 100; ++i) many += "warp = " + std::to_string(i) + "\n";
  const SettingsRead r = ParseSettings(many + "scale = 5\n", "f");
  EXPECT_EQ(r.Values.Scale, 5);
  ASSERT_EQ(r.Problems.size(), MaxSettingsProblems + 1);
  EXPECT_EQ(r.Problems.back().Text(), "f:" + std::to_string(MaxSettingsProblems + 1) + ": " +
                                   std::to_string(100 - MaxSettingsProblems) + " more problems from here on are left unsaid");
}

TEST(Settings, AKeyTakenTwiceIsSaidAndLeftOut) {
  struct Case {
    const char* Text;
    const char* Problem;
    InputState State;
    std::vector<int> Codes;  // of that state
  } cases[] = {
      {"keys-KeyUp = W\nkeys-KeyDown = W Q\n", "f:2: W is bound to KeyUp already (line 1): left out", KeyDown, {'Q'}},
      {"keys-KeyEscape = Down X\n", "f:1: Down is the key map's key for KeyDown: left out", KeyEscape, {'X'}},
      {"keys-KeyUp = W W\n", "", KeyUp, {'W', 'W'}},   // twice for one state harms nothing
      {"keys-KeyUp = Up\n", "", KeyUp, {0x26}},       // nor the key map's own key for it
  };
  for (const Case& c : cases) {
    const SettingsRead r = ParseSettings(c.Text, "f");
    if (*c.Problem) {
      ASSERT_EQ(r.Problems.size(), 1u) << c.Text;
      EXPECT_EQ(r.Problems[0].Text(), c.Problem);
    } else {
      EXPECT_TRUE(r.Problems.empty()) << r.Problems[0].Text();
    }
    EXPECT_EQ(ExtraKeyCodes(r.Values, c.State), c.Codes) << c.Text;
  }
}

TEST(Settings, ALinkedFileIsWrittenThroughWithItsModeAndLineEnds) {
  Folder f;
  fs::create_directories(f.Path / "dotfiles");
  const std::string real = f.Write("dotfiles/settings.conf", "scale = 3\r\nmusic-volume = 80\r\n");
  chmod(real.c_str(), 0600);
  fs::create_symlink("dotfiles/settings.conf", f.Path / "settings.conf");
  Settings s;
  s.MusicVolume = 20;
  s.EffectsVolume = 60;
  std::string error;
  ASSERT_TRUE(WriteSetting((f.Path / "settings.conf").string(), RowOf(&Settings::MusicVolume), s, error)) << error;
  ASSERT_TRUE(WriteSetting((f.Path / "settings.conf").string(), RowOf(&Settings::EffectsVolume), s, error)) << error;
  EXPECT_TRUE(fs::is_symlink(f.Path / "settings.conf"));
  EXPECT_EQ(f.Read("dotfiles/settings.conf"), "scale = 3\r\nmusic-volume = 20\r\neffects-volume = 60\r\n");
  struct stat info {};
  ASSERT_EQ(stat(real.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST(Settings, AFailedWriteSaysWhyWithThePlayersFile) {
  Folder f;
  const std::string path = f.Write("settings.conf", "scale = 3\n");
  Settings s;
  std::string error;
  {
    const FileSizeLimit fullDisk(5);
    EXPECT_FALSE(WriteSetting(path, RowOf(&Settings::MusicVolume), s, error));
  }
  EXPECT_EQ(error, path + ": File too large");
  EXPECT_EQ(f.Files(), std::vector<std::string>{"settings.conf"});
}

TEST(Settings, StaleTemporaryFilesGoAtTheNextStart) {
  Folder f;
  const std::string path = f.Write("settings.conf", "scale = 3\n");
  f.Write("settings.conf.part-" + std::to_string(EndedProgram()) + "-0", "scale = 4\n");
  EXPECT_EQ(ReadSettings(path).Values.Scale, 3);
  EXPECT_EQ(f.Files(), std::vector<std::string>{"settings.conf"});
}

// Two programs changing the file at once, each its own settings, over and
// over: each finds its own last values there every time, and both at the end.
TEST(Settings, TwoProgramsWritingAtOnceLoseNoChange) {
  Folder f;
  const std::string path = f.Write("settings.conf", "# shared\n");
  constexpr int Rounds = 40;
  const SettingRow* const mine[2][2] = {{&RowOf(&Settings::MusicVolume), &RowOf(&Settings::Scale)},
                                        {&RowOf(&Settings::EffectsVolume), &RowOf(&Settings::Aspect)}};
  auto play = [&](int who) {
    for (int round = 1; round <= Rounds; ++round) {
      for (const SettingRow* row : mine[who]) {
        Settings s;
        s.MusicVolume = s.EffectsVolume = round;
        s.Scale = round % 17;
        s.Aspect = round % 2;
        std::string error;
        if (!WriteSetting(path, *row, s, error)) return 2;
      }
      const Settings back = ReadSettings(path).Values;
      const bool kept = who == 0 ? back.MusicVolume == round && back.Scale == round % 17
                                 : back.EffectsVolume == round && back.Aspect == (round % 2 != 0);
      if (!kept) return 1;
    }
    return 0;
  };
  pid_t children[2];
  for (int who = 0; who < 2; ++who)
    if ((children[who] = fork()) == 0) _exit(play(who));
  for (const pid_t child : children) {
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a change was lost: " << status;
  }
  const Settings end = ReadSettings(path).Values;
  EXPECT_EQ(end.MusicVolume, Rounds);
  EXPECT_EQ(end.EffectsVolume, Rounds);
}

// The README's table and example, and the manual page's list, say what the
// table of settings holds.
TEST(Settings, TheDocumentsListEverySetting) {
  auto read = [](const std::string& name) {
    std::stringstream s;
    s << std::ifstream(std::string(ZORBLIX_SOURCE_DIR) + "/" + name).rdbuf();
    return s.str();
  };
  const std::string readme = read("README.md");
  const std::size_t from = readme.find("## Settings\n"), to = readme.find("\n## ", from + 1);
  ASSERT_NE(from, std::string::npos);
  std::istringstream section(readme.substr(from, to - from));
  std::vector<std::string> rows, example;
  for (std::string line; std::getline(section, line);) {
    if (line.rfind("| `", 0) == 0) rows.push_back(line);
    if (line.rfind("    ", 0) == 0) example.push_back(line.substr(4));
  }
  // The table's rows: the name, the values (a text's are the README's own), the default, the comment.
  ASSERT_EQ(rows.size(), SettingRows.size() - KeyMap().size() + 1);
  const std::string man = read("dist/zorblix.6.in");
  const std::size_t manFrom = man.find("The settings are kept in"), manTo = man.find(".BI keys\\- State", manFrom);
  ASSERT_NE(manTo, std::string::npos);
  const std::string manList = man.substr(manFrom, manTo - manFrom);
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    const SettingRow& row = SettingRows[i];
    std::string values = std::holds_alternative<bool Settings::*>(row.Field)  ? "yes, no"
                         : std::holds_alternative<int Settings::*>(row.Field) ? std::to_string(row.Min) + " to " + std::to_string(row.Max)
                                                                              : "";
    const std::string name(row.Name), head = "| `" + name + "` | ";
    if (values.empty() && rows[i].rfind(head, 0) == 0) values = rows[i].substr(head.size(), rows[i].find(" | ", head.size()) - head.size());
    const std::string fallback = SettingText(row, Settings{});
    EXPECT_EQ(rows[i], head + values + " | " + (fallback.empty() ? "*empty*" : fallback) + " | " + std::string(row.Comment) + " |");
    std::string manName = name;
    for (std::size_t at = manName.find('-'); at != std::string::npos; at = manName.find('-', at + 2)) manName.replace(at, 1, "\\-");
    EXPECT_TRUE(manList.find(".BR " + manName + " ,\n") != std::string::npos || manList.find(".B " + manName + "\n") != std::string::npos)
        << name << " is not in the manual page's list";
  }
  EXPECT_EQ(rows.back(), "| `keys-STATE` | key names | *empty* | more keys for an input state of the key map (below) |");
  EXPECT_EQ(Settings{}.Language, GameLanguage);
  std::string exampleText;
  for (const std::string& line : example) exampleText += line + "\n";
  const SettingsRead r = ParseSettings(exampleText, "README.md");
  EXPECT_TRUE(r.Problems.empty()) << r.Problems[0].Text();
}

}  // namespace

namespace {

// The lock another program takes to write the settings: held on the folder
// for as long as this lives, or until Free.
class OtherProgramsLock {
 public:
  explicit OtherProgramsLock(const fs::path& folder) : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY)) {
    EXPECT_EQ(flock(fd_, LOCK_EX), 0);
  }
  ~OtherProgramsLock() { Free(); }
  void Free() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

}  // namespace

// The game notes a change and goes on while another program holds the
// file's lock; once the lock is free the newest values land, those the
// command line gave stay out, and nothing is said.
TEST(SettingsKeeper, ChangesWaitForTheLockWithoutHoldingUpTheGame) {
  Folder f;
  const std::string text = "scale = 3\nmute = no\n";
  const std::string path = f.Write("settings.conf", text);
  const Settings kept = ReadSettings(path).Values;
  Settings now = kept;
  now.Scale = 5;  // --scale 5
  const ErrorStream stream;
  OtherProgramsLock other(f.Path);
  SettingsKeeper keeper(path, kept, now);
  // M three times and the music quieter twice: each call returns while the lock is held.
  for (const bool mute : {true, false, true}) {
    now.Mute = mute;
    keeper.Changed(now);
  }
  for (const int volume : {90, 80}) {
    now.MusicVolume = volume;
    keeper.Changed(now);
  }
  EXPECT_EQ(f.Read("settings.conf"), text);
  other.Free();
  keeper.Finish(std::chrono::minutes(10));
  EXPECT_EQ(f.Read("settings.conf"), "scale = 3\nmute = yes\nmusic-volume = 80\n");
  EXPECT_EQ(stream.Said(), "");
  // A change after the end starts the writer again.
  now.Mute = false;
  keeper.Changed(now);
  keeper.Finish(std::chrono::minutes(10));
  EXPECT_EQ(f.Read("settings.conf"), "scale = 3\nmute = no\nmusic-volume = 80\n");
}

// The program's end waits for another program's lock no longer than it is
// told, and says that the change is not kept.
TEST(SettingsKeeper, TheEndGivesUpOnALockThatIsNotFreed) {
  Folder f;
  const std::string path = f.Write("settings.conf", "mute = no\n");
  const ErrorStream stream;
  const OtherProgramsLock other(f.Path);
  Settings now;
  SettingsKeeper keeper(path, now, now);
  now.Mute = true;
  keeper.Changed(now);
  keeper.Finish(std::chrono::milliseconds(0));
  EXPECT_EQ(f.Read("settings.conf"), "mute = no\n");
  EXPECT_EQ(stream.Said(), "zorblix: the settings are not kept: " + path + ": another program kept it locked\n");
}

// A file the keeper may not write is said once a run, not at every key;
// the file stays as the player left it.
TEST(SettingsKeeper, WhyAChangeIsNotKeptIsSaidOnce) {
  struct Case {
    std::string Text;
    mode_t Mode;
    std::string Why;
  } cases[] = {
      {"scale = 3\n", 0444, ": is read-only"},
      {"scale = 3\n" + std::string(MaxSettingsBytes - 20, '#') + "\n", 0644,
       ": would be larger than " + std::to_string(MaxSettingsBytes) + " bytes"},
  };
  for (const Case& c : cases) {
    Folder f;
    const std::string path = f.Write("settings.conf", c.Text);
    chmod(path.c_str(), c.Mode);
    const ErrorStream stream;
    Settings now;
    SettingsKeeper keeper(path, now, now);
    for (const bool mute : {true, false, true}) {
      now.Mute = mute;
      keeper.Changed(now);
      keeper.Finish(std::chrono::minutes(10));
    }
    EXPECT_EQ(stream.Said(), "zorblix: the settings are not kept: " + path + c.Why + "\n");
    EXPECT_EQ(f.Read("settings.conf"), c.Text);
  }
}

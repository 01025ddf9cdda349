// The settings file: read from a table of good and broken files, and
// written back one setting at a time through a temporary file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/settings.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path Path = fs::temp_directory_path() / ("zorblix-settings-" + std::to_string(getpid()));
  Folder() {
    fs::remove_all(Path);
    fs::create_directories(Path);
  }
  ~Folder() { fs::remove_all(Path); }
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
      {"scale = 3\nwarp = 9\n", 3, 100, true, "f:2: unknown setting \"warp\""},
      {"scale = 17\nmusic-volume = 5\n", 0, 5, true, "f:1: scale must be a whole number from 0 to 16, not \"17\""},
      {"music-volume = loud\n", 0, 100, true, "f:1: music-volume must be a whole number from 0 to 100"},
      {"fullscreen = maybe\n", 0, 100, true, "f:1: fullscreen must be yes or no"},
      {"scale = 2\n\nscale = 4\n", 2, 100, true, "f:3: scale is set again: line 1 counts"},
      {"scale 2\nmusic-volume = 9\n", 0, 9, true, "f:1: expected \"name = value\""},
      {"music-volume =\n", 0, 100, true, "f:1: music-volume must be"},
      {"keys-KeyUp = W  Keypad9 F12\nscale = 1\n", 1, 100, true, ""},
      {"keys-KeyUp = W Warp\n", 0, 100, true, "f:1: keys-KeyUp must be key names (\"Warp\" is none)"},
      {"keys-KeyLeft = F13\n", 0, 100, true, "(\"F13\" is none)"},
      {"keys-KeyLeft = F1x\n", 0, 100, true, "(\"F1x\" is none)"},
      {"keys-KeyEnter = P\n", 0, 100, true, "f:1: keys-KeyEnter must be keys the game may have (P pauses or mutes)"},
  };
  for (const Case& c : cases) {
    const SettingsRead r = ParseSettings(c.Text, "f");
    EXPECT_EQ(r.Values.Scale, c.Scale) << c.Text;
    EXPECT_EQ(r.Values.MusicVolume, c.MusicVolume) << c.Text;
    EXPECT_EQ(r.Values.FullScreen, c.FullScreen) << c.Text;
    if (*c.Problem) {
      ASSERT_EQ(r.Problems.size(), 1u) << c.Text;
      EXPECT_NE(r.Problems[0].find(c.Problem), std::string::npos) << r.Problems[0];
    } else {
      EXPECT_TRUE(r.Problems.empty()) << c.Text << r.Problems[0];
    }
  }
}

TEST(Settings, ExtraKeysByName) {
  const SettingsRead r = ParseSettings("keys-KeyUp = W Keypad9 F12 Space\nkeys-KeyEnter = 5 PageDown\n", "f");
  ASSERT_TRUE(r.Problems.empty()) << r.Problems[0];
  EXPECT_EQ(ExtraKeyCodes(r.Values, 0), (std::vector<int>{0x57, 0x69, 0x7B, 0x20}));  // KeyUp
  EXPECT_EQ(ExtraKeyCodes(r.Values, 5), (std::vector<int>{0x35, 0x22}));              // KeyEnter
  EXPECT_TRUE(ExtraKeyCodes(r.Values, 1).empty());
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
    EXPECT_NE(r.Problems[0].find(path + ": cannot be read"), std::string::npos) << r.Problems[0];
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
  ASSERT_TRUE(WriteSetting(path, "music-volume", s, error)) << error;
  const SettingsRead back = ReadSettings(path);
  EXPECT_TRUE(back.Problems.empty());
  EXPECT_EQ(back.Values.MusicVolume, 30);
  EXPECT_TRUE(back.Values.FullScreen);
  const std::string text = f.Read("zorblix/settings.conf");
  for (const SettingKey& k : SettingKeys) {
    EXPECT_NE(text.find("# " + std::string(k.Comment)), std::string::npos) << k.Name;
    EXPECT_NE(text.find(std::string(k.Name) + " = "), std::string::npos) << k.Name;
  }
}

TEST(Settings, WritingOneSettingKeepsEveryOtherLine) {
  Folder f;
  const std::string path = f.Write("settings.conf",
                                   "# mine\nscale = 3\nmusic-volume = 80   \nwarp = 9\nscale = 4\nfullscreen = maybe");
  Settings s;
  s.MusicVolume = 20;
  s.EffectsVolume = 60;
  std::string error;
  ASSERT_TRUE(WriteSetting(path, "music-volume", s, error)) << error;
  ASSERT_TRUE(WriteSetting(path, "effects-volume", s, error)) << error;
  // The broken lines stay for the player to mend; only the first scale line counts.
  EXPECT_EQ(f.Read("settings.conf"),
            "# mine\nscale = 3\nmusic-volume = 20\nwarp = 9\nscale = 4\nfullscreen = maybe\neffects-volume = 60\n");
  EXPECT_EQ(f.Files(), std::vector<std::string>{"settings.conf"});  // no temporary file left
}

TEST(Settings, AFileThatCannotBeWrittenStaysAsItWas) {
  Folder f;
  const std::string plain = f.Write("plain", "x");
  Settings s;
  std::string error;
  EXPECT_FALSE(WriteSetting(plain + "/zorblix/settings.conf", "scale", s, error));
  EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
  // A folder stands in the file's place: it is left alone.
  fs::create_directories(f.Path / "taken.conf" / "inside");
  EXPECT_FALSE(WriteSetting((f.Path / "taken.conf").string(), "scale", s, error));
  EXPECT_NE(error.find("is not a file"), std::string::npos) << error;
  EXPECT_TRUE(fs::exists(f.Path / "taken.conf" / "inside"));
  std::vector<std::string> files = f.Files();
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"plain", "taken.conf"}));
  EXPECT_EQ(f.Read("plain"), "x");
}

}  // namespace

// A bad file is told one way, whichever reader found it: "zorblix: path:line:
// what" on the terminal, or "zorblix: path: what" when the whole file is at
// fault; and a file that is not there is told apart by its code, whatever
// language the system's words are in.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

#include "core/maze_store.h"
#include "error_stream.h"
#include "maze/maze.h"
#include "platform/tell.h"
#include "scratch_folder.h"
#include "shell/data_folder.h"
#include "shell/run.h"
#include "shell/settings.h"

namespace {

namespace fs = std::filesystem;

std::string WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

// A run that plays the demo in the file given, headless; it is refused
// before anything else is looked at.
void PlayDemoFile(const std::string& path) {
  RunOptions options;
  options.Play = path;
  options.Headless = true;
  RunHooks hooks;
  hooks.FindData = [] { return std::string(); };
  EXPECT_EQ(RunGame(options, hooks), kRefused);
}

TEST(FileProblems, EveryReaderTellsPathLineAndWhat) {
  const TempFolder folder("file-problems");
  const fs::path& dir = folder.path;
  struct Row {
    const char* Reader;
    std::function<void()> Read;  // reads the broken file, as the program does, and tells what is wrong
    std::string Said;
  };
  const std::string demo = (dir / "broken.demo").string(), settings = (dir / "settings.conf").string();
  const Row rows[] = {
      {"a level's line",
       [] {
         MazeStore store;
         std::istringstream in("0\r\n0\r\nx7\r\n");
         try {
           ReadLevel(in, "level3.inc", store, 3);
           ADD_FAILURE() << "the level was read";
         } catch (const LevelError& e) {
           Tell(e.Problem);
         }
       },
       "zorblix: level3.inc:3: \"x7\" is not a cell code\n"},
      {"a demo's line", [&] { PlayDemoFile(WriteFile(demo, "zorblix-demo 1\nseed 1\n5 KeyWarp\nend\n")); },
       "zorblix: " + demo + ":3: unknown input state \"KeyWarp\"\n"},
      {"a whole demo", [&] { PlayDemoFile(dir.string()); },
       "zorblix: " + dir.string() + ": cannot open (is a folder)\n"},
      {"a setting's line",
       [&] {
         WriteFile(settings, "# mine\nscale = 99\n");
         for (const FileProblem& problem : ReadSettings(settings).Problems) Tell(problem);
       },
       "zorblix: " + settings + ":2: scale must be a whole number from 0 to 16, not \"99\": the default is used\n"},
      {"a whole settings file",
       [&] {
         WriteFile(settings, std::string(MaxSettingsBytes + 1, '#'));
         for (const FileProblem& problem : ReadSettings(settings).Problems) Tell(problem);
       },
       "zorblix: " + settings + ": is larger than " + std::to_string(MaxSettingsBytes) +
           " bytes: the defaults are used\n"},
  };
  for (const Row& row : rows) {
    const ErrorStream stream;
    row.Read();
    EXPECT_EQ(stream.Said(), row.Said) << row.Reader;
  }
}

// The system's words in German, as a player's system may give them, for as
// long as it lives: the messages change, the program's judgement must not.
class GermanSystemWords {
 public:
  GermanSystemWords() {
    const char* language = std::getenv("LANGUAGE");
    if (language) oldLanguage_ = language;
    hadLanguage_ = language != nullptr;
    setenv("LANGUAGE", "de", 1);
    std::setlocale(LC_MESSAGES, "C.UTF-8");
  }
  ~GermanSystemWords() {
    std::setlocale(LC_MESSAGES, "C");
    if (hadLanguage_)
      setenv("LANGUAGE", oldLanguage_.c_str(), 1);
    else
      unsetenv("LANGUAGE");
  }
  bool Speaking() const { return std::string(std::strerror(ENOENT)) != "No such file or directory"; }

 private:
  std::string oldLanguage_;
  bool hadLanguage_ = false;
};

TEST(FileProblems, AMissingFileIsToldByItsCodeInAnyLanguage) {
  const GermanSystemWords german;
  if (!german.Speaking()) GTEST_SKIP() << "the system's German words (libc-l10n) are not installed";
  const TempFolder folder("missing-files");
  const std::string settings = (folder.path / "settings.conf").string();

  std::string bytes;
  FileError why;
  EXPECT_FALSE(ReadUserFile(settings, 100, bytes, why));
  EXPECT_EQ(why.Fault, FileFault::Missing);
  EXPECT_EQ(why.What, std::strerror(ENOENT));  // the player's words, in German

  // No settings file is no problem, and the first setting written makes the
  // whole file with every setting and its comment.
  EXPECT_TRUE(ReadSettings(settings).Problems.empty());
  Settings values;
  values.Scale = 3;
  std::string error;
  ASSERT_TRUE(WriteSetting(settings, RowOf(&Settings::Scale), values, error)) << error;
  const SettingsRead read = ReadSettings(settings);
  EXPECT_TRUE(read.Problems.empty());
  EXPECT_EQ(read.Values.Scale, 3);
  std::ifstream in(settings);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(text.find("# " + std::string(RowOf(&Settings::MusicVolume).Comment)), std::string::npos) << text;

  // A data folder without the first level is passed over without a word;
  // one whose first level is a folder is named with the reason.
  fs::create_directories(folder.path / "odd" / "level1.inc");
  const DataSearch search = FindDataFolder({.Option = "", .Current = (folder.path / "empty").string(),
                                            .Program = "", .Installed = (folder.path / "odd").string()});
  EXPECT_EQ(search.Found, "");
  ASSERT_EQ(search.Refused.size(), 1u);
  EXPECT_NE(search.Refused[0].find("level1.inc is a folder"), std::string::npos) << search.Refused[0];
}

}  // namespace

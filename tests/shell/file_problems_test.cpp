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
#include "core/words.h"
#include "error_stream.h"
#include "formats/po.h"
#include "maze/maze.h"
#include "platform/tell.h"
#include "scratch_folder.h"
#include "shell/data_folder.h"
#include "shell/demo.h"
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
  EXPECT_EQ(RunGame(options, hooks), Refused);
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

// True when the message is UTF-8 that a terminal only shows: no control
// byte (an escape sequence's ESC, BEL, a line feed), no C1 control (U+0080
// to U+009F, which some terminals obey too), no byte that is no UTF-8.
bool OnlyShows(const std::string& message) {
  for (std::size_t at = 0; at < message.size();) {
    const unsigned char lead = static_cast<unsigned char>(message[at]);
    if (lead < 0x80) {
      if (lead < 0x20 || lead == 0x7F) return false;
      ++at;
      continue;
    }
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 && lead < 0xF0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || at + length > message.size()) return false;
    for (std::size_t i = 1; i < length; ++i)
      if ((static_cast<unsigned char>(message[at + i]) & 0xC0) != 0x80) return false;
    if (lead == 0xC2 && static_cast<unsigned char>(message[at + 1]) < 0xA0) return false;
    at += length;
  }
  return true;
}

// What a reader says of a file (or a name) made to harm: the message it
// throws or tells.
template <typename Read>
std::string Refusal(Read read) {
  try {
    read();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(FileProblems, WhatAReaderShowsOfItsFileOrNameCannotDriveTheTerminal) {
  const TempFolder folder("hostile");
  const fs::path& dir = folder.path;
  // Bytes a shared file or a name given may hold: the one that must not
  // reach the terminal as it is, and what the message shows in its place.
  struct Fixture {
    const char* What;
    std::string Bytes;
    std::string ShownAs;
  };
  const Fixture fixtures[] = {
      {"a terminal's commands", "\x1b]0;owned\x07\x1b[2J", "\\x1b]0;owned\\x07\\x1b[2J"},
      {"bytes that are no UTF-8", "\xff\xfe\xc3(", "\\xff\\xfe\\xc3("},
      {"a C1 control", "\xc2\x9b" "2J", "\\xc2\\x9b2J"},
      {"a line of 1 MB", std::string(1 << 20, 'A') + "\x1b[2J", "AAAA"},
  };
  // Each reader of a file the player can be given, and each message that
  // names a file or folder given from outside. Short says whether the
  // message quotes text (a line's worth) or names a path (as long as a path
  // can be); Whole, whether it quotes the bytes whole, not just the first.
  struct Reader {
    const char* What;
    std::function<std::string(const std::string& hostile)> Message;
    bool Short, Whole = true;
  };
  const auto inFolder = [&](const std::string& hostile) { return (dir / hostile).string(); };
  const Reader readers[] = {
      {"a level's line",
       [](const std::string& hostile) {
         MazeStore store;
         std::istringstream in("0\r\n" + hostile + "\r\n");
         return Refusal([&] { ReadLevel(in, "level1.inc", store, 1); });
       },
       true},
      {"a demo's input state",
       [](const std::string& hostile) {
         return Refusal([&] { ParseDemo("zorblix-demo 1\nseed 1\n5 KeyUp+" + hostile + "\nend\n", "shared.demo"); });
       },
       true},
      {"a setting's name",
       [](const std::string& hostile) {
         const SettingsRead read = ParseSettings("scale = 2\nwarp" + hostile + " = 1\n", "settings.conf");
         return read.Problems.empty() ? std::string() : read.Problems[0].Text();
       },
       true},
      {"a setting's value",
       [](const std::string& hostile) {
         const SettingsRead read = ParseSettings("scale = " + hostile + "\n", "settings.conf");
         return read.Problems.empty() ? std::string() : read.Problems[0].Text();
       },
       true},
      {"a word catalogue's context given twice",
       [](const std::string& hostile) {
         const std::string entry = "msgctxt \"" + hostile + "\"\nmsgid \"a\"\nmsgstr \"b\"\n\n";
         return Refusal([&] { ParsePo(entry + entry); });
       },
       true},
      {"a word catalogue's escape",
       [](const std::string& hostile) { return Refusal([&] { ParsePo("msgctxt \"x\\" + hostile + "\"\n"); }); }, true, false},
      {"a language asked for", [](const std::string& hostile) { return Refusal([&] { LanguageWords(hostile); }); }, true},
      {"a demo's name", [&](const std::string& hostile) { return Refusal([&] { LoadDemo(inFolder(hostile)); }); }, false},
      {"a data folder's name",
       [&](const std::string& hostile) {
         DataPlaces named, found;
         named.Option = inFolder(hostile);
         found.Current = inFolder(hostile);
         return DataNotFoundMessage(FindDataFolder(named), true) + DataNotFoundMessage(FindDataFolder(found), false);
       },
       false},
      {"a file to write's name",
       [&](const std::string& hostile) {
         OutputFile out;
         out.Open(inFolder(hostile) + "/trace.json");
         return out.Error();
       },
       false},
  };
  for (const Fixture& fixture : fixtures)
    for (const Reader& reader : readers) {
      const std::string message = reader.Message(fixture.Bytes);
      const std::string about = std::string(reader.What) + ", holding " + fixture.What;
      ASSERT_FALSE(message.empty()) << about << ": nothing was refused";
      EXPECT_TRUE(OnlyShows(message)) << about << ": " << testing::PrintToString(message.substr(0, 200));
      if (reader.Whole) {
        EXPECT_NE(message.find(fixture.ShownAs), std::string::npos) << about << ": " << testing::PrintToString(message.substr(0, 200));
      }
      EXPECT_LT(message.size(), reader.Short ? 300u : 4 * 4096u + 300u) << about;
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

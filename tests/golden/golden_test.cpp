// Golden demos and frames: every demo in tests/golden/ is played headless
// and must give what its .hashes file keeps: the ticks and presents, the
// hash of each 1000 ticks of its trace and of each 1000 presents, and the
// final hash; the frames that frames.txt names must equal the pictures in
// tests/golden/frames/ pixel for pixel.
//
// ZORBLIX_GOLDEN=record writes the .hashes files anew, ZORBLIX_GOLDEN=bless
// the pictures (make golden-record, make golden-bless; README.md beside).
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <streambuf>

#include "core/words.h"
#include "formats/png.h"
#include "game_fixture.h"
#include "platform/user_files.h"
#include "shell/demo.h"
#include "shell/shell.h"

namespace {

namespace fs = std::filesystem;

const fs::path GoldenDir = fs::path(ZORBLIX_SOURCE_DIR) / "tests" / "golden";
const fs::path FailureDir = fs::path(ZORBLIX_BINARY_DIR) / "golden-failures";
constexpr long long StretchTicks = 1000;

std::string Mode() {
  const char* mode = std::getenv("ZORBLIX_GOLDEN");
  return mode ? mode : "";
}

std::string Hex(std::uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

// The game-state fields a frame's poll condition may name.
struct Field {
  std::string_view Name;
  int GameState::*Member;
};
constexpr Field Fields[] = {
    {"Level", &GameState::Level},       {"Lives", &GameState::Lives},
    {"Score", &GameState::Score},       {"GameWon", &GameState::GameWon},
    {"Started", &GameState::Started},   {"StepCount", &GameState::StepCount},
    {"SpeedMode", &GameState::SpeedMode}, {"PointsShowTime", &GameState::PointsShowTime},
    {"EatenShowTime", &GameState::EatenShowTime}, {"EatenPoints", &GameState::EatenPoints},
    {"MenuChoice", &GameState::MenuChoice}, {"LevelEndCount", &GameState::LevelEndCount},
};

// A frame to keep: the After-th present after its anchor, which is the
// demo's start, the first poll at which every condition holds, or the
// Occurrence-th time a sound line ("wave 6", "music end.mid") is played.
struct FrameRule {
  std::string Name, Demo;
  std::string Language = "de";  // the game's words and pictures of words
  enum { Start, Poll, Sound } Anchor = Start;
  std::vector<std::pair<int GameState::*, int>> Conditions;
  std::string SoundLine;
  int Occurrence = 1;
  long long After = 0;
};

std::vector<FrameRule> LoadFrameRules() {
  std::ifstream f(GoldenDir / "frames.txt");
  if (!f) throw std::runtime_error("cannot open tests/golden/frames.txt");
  std::vector<FrameRule> rules;
  std::string line;
  for (int no = 1; std::getline(f, line); ++no) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    FrameRule r;
    std::string anchor;
    auto bad = [&](const std::string& why) {
      return std::runtime_error("frames.txt line " + std::to_string(no) + ": " + why);
    };
    if (!(words >> r.Name >> r.Demo >> anchor >> r.After)) throw bad("expected: name demo anchor presents [language]");
    if (words >> r.Language && !HasLanguage(r.Language)) throw bad("unknown language " + r.Language);
    if (anchor == "start") {
      r.Anchor = FrameRule::Start;
    } else if (anchor.starts_with("poll:")) {
      r.Anchor = FrameRule::Poll;
      std::istringstream conditions(anchor.substr(5));
      for (std::string c; std::getline(conditions, c, ',');) {
        const auto eq = c.find('=');
        const Field* field = nullptr;
        for (const Field& fd : Fields)
          if (eq != std::string::npos && fd.Name == c.substr(0, eq)) field = &fd;
        if (!field) throw bad("unknown condition " + c);
        r.Conditions.push_back({field->Member, std::stoi(c.substr(eq + 1))});
      }
    } else if (anchor.starts_with("wave:") || anchor.starts_with("music:")) {
      r.Anchor = FrameRule::Sound;
      const auto colon = anchor.find(':'), hash = anchor.find('#');
      r.SoundLine = anchor.substr(0, colon) + " " + anchor.substr(colon + 1, hash - colon - 1);
      if (hash != std::string::npos) r.Occurrence = std::stoi(anchor.substr(hash + 1));
    } else {
      throw bad("unknown anchor " + anchor);
    }
    // Presents are counted from 1; a frame shown before a poll or a sound
    // is gone by then, so only later ones can be kept.
    if (r.After < 1) throw bad("the presents after the anchor must be 1 or more");
    rules.push_back(r);
  }
  return rules;
}

// FNV-1a over 32-bit words.
struct WordHash {
  static constexpr std::uint64_t Offset = 1469598103934665603ULL;
  std::uint64_t H = Offset;
  void Add(std::uint64_t w) { H = (H ^ w) * 1099511628211ULL; }
};

// The headless backend under a recorder of frames: it keeps a copy of each
// frame a rule asks for, and hashes every present in stretches of 1000 with
// the polls and the virtual time before it and the sounds since the one
// before: so the waits, the key checks and the sounds of every sequence
// are pinned down. Before the first tick's set-up has ended (story,
// opening, the first menu and what is chosen in it) the whole frame is
// hashed too, which pins every line of the story and the credits.
class FrameCatcher : public ForwardingBackend {
 public:
  FrameCatcher(HeadlessBackend& inner, std::vector<FrameRule> rules)
      : ForwardingBackend(inner), headless_(inner), rules_(std::move(rules)) {
    for (const FrameRule& r : rules_) targets_.push_back(r.Anchor == FrameRule::Start ? r.After : -1);
  }
  void Watch(const Game& g) { game_ = &g; }
  // A line for every present, with the polls and ticks so far and the
  // sounds since the present before: to choose frames by.
  void LogTo(const std::string& path) { log_.open(path, std::ios::trunc); }
  std::map<std::string, Image> Frames;
  std::vector<std::uint64_t> Stretches;
  long long Presents() const { return presents_; }
  void Finish() {
    if (presents_ % StretchTicks != 0) Stretches.push_back(hash_.H);
  }

  void Present(const Surface& s, bool vsync) override {
    inner_.Present(s, vsync);
    ++presents_;
    hash_.Add(static_cast<std::uint64_t>(headless_.Polls));
    hash_.Add(static_cast<std::uint64_t>(headless_.VirtualUs));
    if (game_ && game_->Started == 0)
      for (const Pixel* p = s.Data(); p != s.Data() + Surface::Width * Surface::Height; ++p) hash_.Add(*p);
    if (presents_ % StretchTicks == 0) {
      Stretches.push_back(hash_.H);
      hash_ = {};
    }
    if (log_.is_open()) {
      log_ << "present " << presents_ << " poll " << polls_ << " tick " << headless_.Ticks << " level " << (game_ ? game_->Level : 0) << ' ' << sounds_ << '\n';
      sounds_.clear();
    }
    for (std::size_t i = 0; i < rules_.size(); ++i)
      if (targets_[i] == presents_) Frames[rules_[i].Name] = {Surface::Width, Surface::Height, {s.Data(), s.Data() + Surface::Width * Surface::Height}};
  }
  InputStates PollInput(std::span<const KeyBinding> keyMap) override {
    const InputStates states = inner_.PollInput(keyMap);
    ++polls_;
    for (std::size_t i = 0; i < rules_.size(); ++i) {
      if (rules_[i].Anchor != FrameRule::Poll || targets_[i] >= 0 || !game_) continue;
      bool hold = true;
      for (const auto& [member, value] : rules_[i].Conditions) hold = hold && (*game_).*member == value;
      if (hold) targets_[i] = presents_ + rules_[i].After;
    }
    return states;
  }
  void PlayWave(int wave) override {
    inner_.PlayWave(wave);
    Heard("wave " + std::to_string(wave));
  }
  void PlayMusic(const std::string& file) override {
    inner_.PlayMusic(file);
    Heard("music " + file);
  }

 private:
  void Heard(const std::string& line) {
    const int times = ++heard_[line];
    for (char c : line) hash_.Add(static_cast<unsigned char>(c));
    sounds_ += "[" + line + "]";
    for (std::size_t i = 0; i < rules_.size(); ++i)
      if (rules_[i].Anchor == FrameRule::Sound && rules_[i].SoundLine == line && rules_[i].Occurrence == times)
        targets_[i] = presents_ + rules_[i].After;
  }

  HeadlessBackend& headless_;
  std::vector<FrameRule> rules_;
  std::vector<long long> targets_;  // the present to keep, -1 while the anchor has not come
  long long presents_ = 0, polls_ = 0;
  WordHash hash_;
  std::ofstream log_;
  std::string sounds_;
  std::map<std::string, int> heard_;
  const Game* game_ = nullptr;
};

// The trace, hashed (FNV-1a) in stretches of 1000 lines, one line a tick.
class StretchHasher : public std::streambuf {
 public:
  std::vector<std::uint64_t> Stretches;
  void Finish() {
    if (lines_ % StretchTicks != 0) Stretches.push_back(hash_);
  }

 protected:
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) Add(static_cast<char>(c));
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    for (std::streamsize i = 0; i < n; ++i) Add(s[i]);
    return n;
  }

 private:
  void Add(char c) {
    hash_ = (hash_ ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    if (c == '\n' && ++lines_ % StretchTicks == 0) {
      Stretches.push_back(hash_);
      hash_ = Offset;
    }
  }
  static constexpr std::uint64_t Offset = 1469598103934665603ULL;
  std::uint64_t hash_ = Offset;
  long long lines_ = 0;
};

struct Outcome {
  long long Ticks = 0, Presents = 0;
  std::uint64_t Final = 0;
  std::vector<std::uint64_t> Stretches;        // of 1000 ticks of the trace
  std::vector<std::uint64_t> ScreenStretches;  // of 1000 presents
};

struct Replay {
  Outcome Result;
  std::map<std::string, Image> Frames;
  std::set<std::string> Texts;  // every text the canvas wrote
};

// Plays the demo as --timedemo does, in the language given: to its end, or
// to the menu's quit.
Replay Play(const fs::path& demoPath, const std::vector<FrameRule>& rules, const std::string& language) {
  const Demo demo = LoadDemo(demoPath.string());
  HeadlessBackend headless;
  headless.SetTickMs(demo.TickMs);
  headless.SetKeyScript(demo.Runs, true);
  FrameCatcher catcher(headless, rules);
  auto game = std::make_unique<Game>(catcher, language);
  std::set<std::string> texts;
  game->DXDraw1.TextDrawn = [&](std::string_view text) { texts.emplace(text); };
  game->SeedFixed = true;
  game->FixedSeed = demo.Seed;
  catcher.Watch(*game);
  if (const char* log = std::getenv("ZORBLIX_GOLDEN_LOG"))
    catcher.LogTo(log + ("/" + demoPath.stem().string() + (language == GameLanguage ? "" : "." + language) + ".log"));
  StretchHasher hasher;
  std::ostream trace(&hasher);
  try {
    RunTimer1(*game, [&](long long tick) { trace << TraceLine(*game, tick) << '\n'; });
  } catch (const ProgramClosing&) {
  }
  hasher.Finish();
  catcher.Finish();
  return {{headless.Ticks, catcher.Presents(), GameHash(*game), hasher.Stretches, catcher.Stretches},
          std::move(catcher.Frames), std::move(texts)};
}

fs::path HashesPath(const std::string& demo) { return GoldenDir / (fs::path(demo).stem().string() + ".hashes"); }

std::optional<Outcome> LoadOutcome(const std::string& demo) {
  std::ifstream f(HashesPath(demo));
  if (!f) return std::nullopt;
  Outcome o;
  std::string line, word, hex;
  while (std::getline(f, line)) {
    std::istringstream words(line);
    if (!(words >> word) || word[0] == '#') continue;
    if (word == "ticks") words >> o.Ticks;
    if (word == "presents") words >> o.Presents;
    if (word == "screens" && words >> word >> hex) o.ScreenStretches.push_back(std::stoull(hex, nullptr, 16));
    if (word == "final" && words >> hex) o.Final = std::stoull(hex, nullptr, 16);
    if (word == "stretch" && words >> word >> hex) o.Stretches.push_back(std::stoull(hex, nullptr, 16));
  }
  return o;
}

void SaveOutcome(const std::string& demo, const Outcome& o) {
  std::ofstream f(HashesPath(demo), std::ios::trunc);
  f << "# " << demo << ", made by `make golden-record`: the ticks and presents it runs, the hash --timedemo\n"
    << "# prints at its end, a hash of each 1000 ticks of its --trace (the lines of ticks 1-1000, 1001-2000,\n"
    << "# ...) and of each 1000 presents (polls, time and sounds; the screen too before the first tick ends).\n"
    << "ticks " << o.Ticks << "\npresents " << o.Presents << "\nfinal " << Hex(o.Final) << '\n';
  auto stretches = [&](const char* word, const std::vector<std::uint64_t>& hashes, long long total) {
    for (std::size_t i = 0; i < hashes.size(); ++i)
      f << word << ' ' << i * StretchTicks + 1 << '-' << std::min<long long>((i + 1) * StretchTicks, total) << ' '
        << Hex(hashes[i]) << '\n';
  };
  stretches("stretch", o.Stretches, o.Ticks);
  stretches("screens", o.ScreenStretches, o.Presents);
}

// What differs first, in words; empty when nothing does.
std::string FirstDifference(const Outcome& want, const Outcome& got) {
  const std::size_t common = std::min(want.Stretches.size(), got.Stretches.size());
  for (std::size_t i = 0; i < common; ++i)
    if (want.Stretches[i] != got.Stretches[i])
      return "ticks " + std::to_string(i * StretchTicks + 1) + "-" + std::to_string((i + 1) * StretchTicks) +
             " are the first stretch whose trace differs";
  const std::size_t screens = std::min(want.ScreenStretches.size(), got.ScreenStretches.size());
  for (std::size_t i = 0; i < screens; ++i)
    if (want.ScreenStretches[i] != got.ScreenStretches[i])
      return "presents " + std::to_string(i * StretchTicks + 1) + "-" + std::to_string((i + 1) * StretchTicks) +
             " are the first stretch whose waits, polls, sounds or front-end screens differ";
  if (want.Presents != got.Presents)
    return "the demo made " + std::to_string(got.Presents) + " presents instead of " + std::to_string(want.Presents);
  if (want.Ticks != got.Ticks)
    return "the trace agrees as far as both go, but the demo ran " + std::to_string(got.Ticks) + " ticks instead of " +
           std::to_string(want.Ticks);
  if (want.Final != got.Final) return "the trace agrees, but the final state or screen differs: hash " + Hex(got.Final);
  return "";
}

fs::path FramePath(const std::string& name) { return GoldenDir / "frames" / (name + ".png"); }

// A frame saved as PNG, as the game saves a screenshot; false with the reason in error.
bool SavePng(const std::string& path, const Image& image, std::string& error) {
  std::string bytes;
  if (!EncodePng(image, bytes, error)) return false;
  FileError why;
  if (!WriteUserFile(path, bytes, why)) error = why.What;
  return !why;
}

// Compares a frame with its picture; on a difference writes the frame, the
// expected picture and a picture of the differing pixels (red, over the
// expected picture dimmed) and says where they are.
std::string CompareFrame(const std::string& name, const Image& got) {
  const fs::path base = FailureDir / name;
  for (const char* suffix : {".png", ".expected.png", ".diff.png"}) fs::remove(base.string() + suffix);
  Image want;
  std::string error;
  if (!ReadPng(FramePath(name).string(), want, error)) return error + " (make golden-bless makes it)";
  if (want.Width == got.Width && want.Height == got.Height && want.Pixels == got.Pixels) return "";
  Image diff = got;
  int differing = 0;
  if (want.Pixels.size() == got.Pixels.size()) {
    for (std::size_t i = 0; i < got.Pixels.size(); ++i) {
      const bool same = want.Pixels[i] == got.Pixels[i];
      differing += !same;
      diff.Pixels[i] = same ? (want.Pixels[i] >> 2) & 0x3f3f3f : 0xff0000;
    }
  }
  fs::create_directories(FailureDir);
  SavePng(base.string() + ".png", got, error);
  SavePng(base.string() + ".expected.png", want, error);
  SavePng(base.string() + ".diff.png", diff, error);
  return name + ": " + std::to_string(differing) + " pixels differ; see " + base.string() + ".png, " + base.string() +
         ".expected.png and " + base.string() + ".diff.png";
}

std::vector<std::string> DemoNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(GoldenDir))
    if (entry.path().extension() == ".demo") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The frames of the rules compared with their pictures (written first when
// blessing).
void CheckFrames(const std::vector<FrameRule>& rules, const Replay& replay) {
  for (const FrameRule& r : rules) {
    const auto frame = replay.Frames.find(r.Name);
    if (frame == replay.Frames.end()) {
      ADD_FAILURE() << r.Name << ": the demo never came to this frame";
      continue;
    }
    if (Mode() == "bless") {
      std::string error;
      fs::create_directories(FramePath(r.Name).parent_path());
      EXPECT_TRUE(SavePng(FramePath(r.Name).string(), frame->second, error)) << error;
    }
    if (const std::string mismatch = CompareFrame(r.Name, frame->second); !mismatch.empty()) ADD_FAILURE() << mismatch;
  }
}

std::vector<FrameRule> RulesFor(const std::string& demo, const std::string& language) {
  std::vector<FrameRule> rules;
  for (const FrameRule& r : LoadFrameRules())
    if (r.Demo == demo && r.Language == language) rules.push_back(r);
  return rules;
}

// The words of a text: its runs of letters.
std::vector<std::string> WordsOf(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    // Bytes of UTF-8 beyond ASCII belong to letters (ä, ö, ü, ß).
    if (std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80) {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

class GoldenDemo : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenDemo, PlaysAsRecordedAndShowsTheGoldenFrames) {
  const std::string demo = GetParam();
  const Replay replay = Play(GoldenDir / demo, RulesFor(demo, "de"), "de");

  if (Mode() == "record") SaveOutcome(demo, replay.Result);
  const std::optional<Outcome> want = LoadOutcome(demo);
  ASSERT_TRUE(want) << HashesPath(demo) << " is missing; make golden-record makes it";
  if (const std::string difference = FirstDifference(*want, replay.Result); !difference.empty())
    ADD_FAILURE() << demo << ": " << difference << ". See it with: cd data && ../build/release/src/zorblix "
                  << "--timedemo ../tests/golden/" << demo << " --trace ../" << demo << ".jsonl";

  // Recording is about play; the pictures are blessed on their own.
  if (Mode() == "record") return;
  CheckFrames(RulesFor(demo, "de"), replay);
}

// The same demo in English: the same game to the tick (every line of the
// trace, every wait and poll), the English frames, and on the screen only
// words of the English catalogue and numbers, never a German word.
TEST_P(GoldenDemo, PlaysTheSameGameInEnglishWithEnglishWords) {
  const std::string demo = GetParam();
  const Replay german = Play(GoldenDir / demo, {}, "de");
  const Replay english = Play(GoldenDir / demo, RulesFor(demo, "en"), "en");
  EXPECT_EQ(english.Result.Ticks, german.Result.Ticks);
  EXPECT_EQ(english.Result.Presents, german.Result.Presents);
  EXPECT_EQ(english.Result.Stretches, german.Result.Stretches) << "the trace differs in English";
  CheckFrames(RulesFor(demo, "en"), english);

  std::set<std::string_view> englishTexts;
  std::set<std::string> englishWords, germanOnly;
  for (const auto& [key, text] : LanguageWords("en").Texts) {
    englishTexts.insert(text);
    for (const std::string& w : WordsOf(text)) englishWords.insert(w);
  }
  for (const auto& [key, text] : LanguageWords("de").Texts)
    for (const std::string& w : WordsOf(text))
      if (!englishWords.count(w)) germanOnly.insert(w);
  ASSERT_GT(germanOnly.size(), 100u) << "the German catalogue is read";
  for (const std::string& text : english.Texts) {
    const bool number = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    EXPECT_TRUE(number || englishTexts.count(text)) << "\"" << text << "\" is on an English screen but in no catalogue";
    for (const std::string& w : WordsOf(text)) EXPECT_FALSE(germanOnly.count(w)) << "German \"" << w << "\" in \"" << text << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenDemo, ::testing::ValuesIn(DemoNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = fs::path(info.param).stem().string();
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// Every rule names a demo of the set and a picture that is committed, and
// no picture lies there that no rule makes.
TEST(GoldenFrames, RulesAndPicturesMatch) {
  const std::vector<std::string> demos = DemoNames();
  std::set<std::string> named;
  for (const FrameRule& r : LoadFrameRules()) {
    EXPECT_NE(std::find(demos.begin(), demos.end(), r.Demo), demos.end()) << r.Name << ": no demo " << r.Demo;
    EXPECT_TRUE(named.insert(r.Name).second) << r.Name << " is named twice";
  }
  if (Mode() == "bless")
    for (const auto& entry : fs::directory_iterator(GoldenDir / "frames"))
      if (!named.count(entry.path().stem().string())) fs::remove(entry.path());
  for (const auto& entry : fs::directory_iterator(GoldenDir / "frames"))
    EXPECT_TRUE(named.count(entry.path().stem().string())) << entry.path() << " is made by no rule of frames.txt";
}

}  // namespace

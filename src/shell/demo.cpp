/*
 * Turns runs of equal input states into demo text and back, and records or replays them around
 * another backend. The writers and ParseDemo share one grammar, so a change to a line's form needs
 * both sides. While recording, PollInput gathers equal polls in run_, WriteRun writes them when
 * the states change, and Finish writes the rest. GameHash and TraceLine reduce a game to values by
 * which runs can be compared.
 */
#include "shell/demo.h"

#include <charconv>
#include <cstring>
#include <sstream>
#include <type_traits>
#include <utility>

#include "core/catalogue.h"
#include "core/game.h"
#include "core/numbers.h"
#include "formats/text.h"

namespace {

constexpr std::string_view Magic = "zorblix-demo 1";
constexpr std::size_t MaxDemoBytes = 64 << 20;

int StateByName(std::string_view name) {
  for (const KeyBinding& b : KeyMap())
    if (b.Name == name) return b.State;
  return -1;
}

[[noreturn]] void Refuse(const std::string& path, int line, const std::string& why) {
  throw DemoError({path, line, why});
}

}  // namespace

// Names come in key map order. No states gives "-" and not an empty text, because ParseDemo
// refuses a run without a second field.
std::string InputStatesText(const InputStates& states) {
  std::string text;
  for (const KeyBinding& b : KeyMap())
    if (states[b.State]) text += (text.empty() ? "" : "+") + std::string(b.Name);
  return text.empty() ? "-" : text;
}

std::string DemoHeader(std::uint64_t seed, double tickMs) {
  return std::string(Magic) + "\nseed " + std::to_string(seed) + "\ntick-ms " + ShortestText(tickMs) + '\n';
}

std::string RunLine(const KeyRun& run) { return std::to_string(run.Polls) + ' ' + InputStatesText(run.States) + '\n'; }

// The header has to come first: ParseDemo refuses a seed or tick-ms line once a run has been read.
std::string DemoText(const Demo& demo) {
  std::string text = DemoHeader(demo.Seed, demo.TickMs);
  for (const KeyRun& run : demo.Runs) text += RunLine(run);
  return text + "end\n";
}

Demo ParseDemo(std::string_view text, const std::string& path) {
  Demo demo;
  std::vector<std::string_view> lines;
  // A final newline adds no empty line, since at then equals the size; lines.size() is thus the
  // last line's number.
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    at = end + 1;
  }
  if (lines.empty() || lines[0] != Magic) Refuse(path, 1, "not a Zorblix demo (it must begin with \"zorblix-demo 1\")");
  bool seed = false, tick = false, ended = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const int no = static_cast<int>(i + 1);
    std::string_view line = lines[i];
    if (ended) {
      if (!line.empty()) Refuse(path, no, "nothing may follow \"end\"");
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    const std::size_t space = line.find(' ');
    const std::string_view head = line.substr(0, space);
    const std::string_view rest = space == std::string_view::npos ? "" : line.substr(space + 1);
    if (head == "end" && rest.empty()) {
      ended = true;
    } else if (head == "seed") {
      if (seed || !demo.Runs.empty() || !ParseNumber(rest, demo.Seed)) Refuse(path, no, "bad seed line");
      seed = true;
    } else if (head == "tick-ms") {
      if (tick || !demo.Runs.empty() || !ParseTickMs(rest, demo.TickMs)) Refuse(path, no, "bad tick-ms line");
      tick = true;
    } else {
      KeyRun run;
      // Zero polls are refused here; in the recorder that count means no run has begun.
      if (!ParseNumber(head, run.Polls) || run.Polls < 1) Refuse(path, no, "expected a count of polls, \"seed\", \"tick-ms\" or \"end\"");
      if (rest.empty()) Refuse(path, no, "the input states are missing (\"-\" for none)");
      if (rest != "-") {
        // The test is <= so that a trailing plus still yields an empty name to look up. For
        // "KeyLeft+KeyUp", 13 characters, the plus is at 7, the second name starts at 8, and at
        // ends as 14.
        for (std::size_t at = 0; at <= rest.size();) {
          std::size_t plus = rest.find('+', at);
          if (plus == std::string_view::npos) plus = rest.size();
          const int state = StateByName(rest.substr(at, plus - at));
          if (state < 0) Refuse(path, no, "unknown input state \"" + Shown(rest.substr(at, plus - at)) + "\"");
          run.States.set(state);
          at = plus + 1;
        }
      }
      demo.Runs.push_back(run);
    }
  }
  // A missing tick-ms line is accepted, unlike a missing seed, and leaves the default of 15.625 in
  // place.
  if (!seed) Refuse(path, static_cast<int>(lines.size()), "the seed line is missing");
  if (!ended) Refuse(path, static_cast<int>(lines.size()), "the demo is truncated (no \"end\")");
  return demo;
}

Demo LoadDemo(const std::string& path) {
  // Hours of play make a few megabytes; anything far larger, or not a
  // regular file (a folder, /dev/zero), is no demo and is not read.
  std::string text;
  if (FileError why; !ReadUserFile(path, MaxDemoBytes, text, why)) throw DemoError({path, 0, "cannot open (" + why.What + ")"});
  return ParseDemo(text, path);
}

// out must be open already and must outlive this object, whose destructor may still write to it.
RecordingBackend::RecordingBackend(Backend& inner, OutputFile& out, std::uint64_t seed, double tickMs)
    : ForwardingBackend(inner), out_(out) {
  out_.Write(DemoHeader(seed, tickMs));
  out_.Flush();
}

RecordingBackend::~RecordingBackend() { Finish(); }

// Leaves run_ as it is, so a caller that goes on recording must reset the count, as PollInput
// does.
void RecordingBackend::WriteRun() {
  if (run_.Polls == 0) return;
  out_.Write(RunLine(run_));
  out_.Flush();
}

// The flag is set first, so an explicit Finish followed by the destructor's call writes a single
// "end".
void RecordingBackend::Finish() {
  if (finished_) return;
  finished_ = true;
  WriteRun();
  out_.Write("end\n");
  out_.Flush();
}

// The inner poll comes first, so one that throws is not counted. With polls -, -, KeyLeft the
// third writes "2 -" and starts a new run of 1.
InputStates RecordingBackend::PollInput(std::span<const KeyBinding> keyMap) {
  const InputStates states = inner_.PollInput(keyMap);
  if (run_.Polls > 0 && states != run_.States) {
    WriteRun();
    run_.Polls = 0;
  }
  run_.States = states;
  run_.Polls += 1;
  return states;
}

PlaybackBackend::PlaybackBackend(Backend& inner, std::vector<KeyRun> runs) : ForwardingBackend(inner) {
  script_.SetKeyScript(std::move(runs), true);
}

InputStates PlaybackBackend::PollInput(std::span<const KeyBinding> keyMap) {
  // The states are dropped; an exception from here leaves before the script gives up a poll.
  inner_.PollInput(keyMap);  // keeps the window alive and sees it closed
  return script_.PollInput(keyMap);
}

namespace {

// FNV-1a, 64 bits.
struct Hasher {
  std::uint64_t H = 1469598103934665603ULL;
  // H carries over between calls, so the order of the Add calls is part of the result. The product
  // wraps modulo 2^64.
  void Add(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) H = (H ^ p[i]) * 1099511628211ULL;
  }
};

}  // namespace

std::uint64_t GameHash(const Game& g) {
  Hasher h;
  // The state is made of 32-bit integers only, so its bytes are its value.
  static_assert(std::has_unique_object_representations_v<GameState>);
  // Narrows the hash to the GameState part: sizeof state leaves out whatever else Game holds.
  const GameState& state = g;
  h.Add(&state, sizeof state);
  const std::uint64_t rng = g.Generator.State();
  h.Add(&rng, sizeof rng);
  h.Add(g.DXDraw1.Surface.Data(), sizeof(Pixel) * Surface::Width * Surface::Height);
  return h.H;
}

std::string TraceLine(const Game& g, long long tick) {
  std::ostringstream o;
  // Writes its own leading comma, so a call must follow an earlier member of the object.
  auto ghost = [&](const char* name, int x, int y, int dir, int scared) {
    o << ",\"" << name << "\":{\"x\":" << x << ",\"y\":" << y << ",\"dir\":" << dir << ",\"scared\":" << scared << '}';
  };
  o << "{\"tick\":" << tick << ",\"Level\":" << g.Level << ",\"Lives\":" << g.Lives << ",\"Score\":" << g.Score
    << ",\"Hero\":{\"x\":" << g.HeroX << ",\"y\":" << g.HeroY << ",\"dir\":" << g.HeroDir << '}';
  ghost("Blinky", g.BlinkyX, g.BlinkyY, g.BlinkyDir, g.BlinkyScared);
  ghost("Inky", g.InkyX, g.InkyY, g.InkyDir, g.InkyScared);
  ghost("Pinky", g.PinkyX, g.PinkyY, g.PinkyDir, g.PinkyScared);
  ghost("Clyde", g.ClydeX, g.ClydeY, g.ClydeDir, g.ClydeScared);
  o << ",\"SpeedMode\":" << g.SpeedMode << ",\"TickParity\":" << g.TickParity << ",\"FruitClock\":" << g.FruitClock
    << ",\"LevelsCleared\":" << g.LevelsCleared << ",\"BonusLifeArmed\":[";
  // The score thresholds whose extra life is still to come, 10,000 first.
  for (std::size_t i = 0; i < g.BonusLifeArmed.size(); ++i) o << (i ? "," : "") << g.BonusLifeArmed[i];
  o << "]}";
  return o.str();
}

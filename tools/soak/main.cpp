// zorblix-soak: plays Zorblix for a long time with a random player at the
// keys and watches the program. Each seed becomes a demo of random key holds
// of random lengths — arrows, the speed keys, F11 with F9, F5, Esc and Enter
// — which the game replays headless with --timedemo (best built with the
// sanitizers). Every run must end by itself with status 0, print no
// sanitizer report, and keep its heap level as the game goes on; with
// --broken-levels each run plays mazes of random cell codes instead of the
// real levels.
//
// The memory is the game's own figure, taken at its own ticks: run with
// ZORBLIX_HEAP_LOG=FILE, the game writes the bytes it holds on its heap
// every ten ticks (shell/main.cpp). A demo's figures are then the same on a
// quiet machine and a busy one, and so is the verdict. Everything the game
// keeps for good it makes before its first tick ends (in a time demo no
// music or instrument is loaded: the headless backend only notes the
// pieces' names), so from the first figure of a run on its heap must not
// grow at all unless --max-growth or --max-rise allow it. The clock only
// stops a run that has hung.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "shell/demo.h"
#include "core/numbers.h"
#include "platform/tell.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* Usage =
    "Usage: zorblix-soak --game PROGRAM [options]   (run in data/, beside the level files)\n"
    "Plays the game with random keys, seed after seed, until the ticks are played.\n"
    "\n"
    "  --game PROGRAM     the game to soak (the sanitizer build's zorblix)\n"
    "  --ticks N          ticks to play in all (default 20000)\n"
    "  --seeds N          at least this many seeds, each its own run (default 4)\n"
    "  --first-seed N     the first seed (default 1)\n"
    "  --broken-levels    play mazes of random cell codes instead of the level files\n"
    "  --timeout S        a run that takes longer than S seconds has hung (default 600)\n"
    "  --max-growth BYTES a run's heap may hold this many bytes more than at its first figure (default 0)\n"
    "  --max-rise BYTES   and this many more for each tick after it (default 0)\n";

struct Options {
  std::string Game;
  long long Ticks = 20000;
  int Seeds = 4;
  std::uint64_t FirstSeed = 1;
  bool BrokenLevels = false;
  double Timeout = 600;
  long long MaxGrowth = 0;
  long long MaxRise = 0;
};

// Each option with a value: how it is read into the options.
struct ValueOption {
  std::string_view Name;
  bool (*Read)(std::string_view value, Options& o);
};
const ValueOption ValueOptions[] = {
    {"--game", [](std::string_view v, Options& o) { return o.Game = v, !v.empty(); }},
    {"--ticks", [](std::string_view v, Options& o) { return ParseNumber(v, o.Ticks) && o.Ticks > 0; }},
    {"--seeds", [](std::string_view v, Options& o) { return ParseNumber(v, o.Seeds) && o.Seeds > 0; }},
    {"--first-seed", [](std::string_view v, Options& o) { return ParseNumber(v, o.FirstSeed); }},
    {"--timeout", [](std::string_view v, Options& o) { return ParseNumber(v, o.Timeout) && o.Timeout > 0; }},
    {"--max-growth", [](std::string_view v, Options& o) { return ParseNumber(v, o.MaxGrowth) && o.MaxGrowth >= 0; }},
    {"--max-rise", [](std::string_view v, Options& o) { return ParseNumber(v, o.MaxRise) && o.MaxRise >= 0; }},
};

// Returns -1 to go on, or the exit status to end with.
int ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--help") {
      std::cout << Usage;
      return 0;
    }
    bool ok = a == "--broken-levels";
    if (ok) o.BrokenLevels = true;
    for (const ValueOption& option : ValueOptions)
      if (a == option.Name) ok = i + 1 < argc && option.Read(argv[++i], o);
    if (!ok) {
      Tell("unknown option or bad value: " + std::string(a));
      std::cerr << "\n" << Usage;
      return 2;
    }
  }
  if (o.Game.empty()) {
    Tell("--game PROGRAM is needed");
    std::cerr << "\n" << Usage;
    return 2;
  }
  return -1;
}

// What the random player holds, and for how many polls at most. Steering
// takes most of the time; the other keys come now and then, briefly.
struct Hold {
  std::vector<InputState> Keys;
  int Weight;
  long long MaxPolls;
};
const Hold Holds[] = {
    {{KeyLeft}, 20, 400},          {{KeyRight}, 20, 400},     {{KeyUp}, 20, 400},     {{KeyDown}, 20, 400},
    {{KeyLeft, KeyUp}, 4, 100},    {{KeyRight, KeyDown}, 4, 100},
    {{}, 6, 200},                  {{KeyF1}, 2, 5},           {{KeyF2}, 2, 5},        {{KeyF3}, 3, 5},
    {{KeyF3, KeyLeft}, 2, 200},    {{KeyF11, KeyF9}, 2, 3},   {{KeyF9}, 1, 3},        {{KeyF11}, 1, 3},
    {{KeyF5}, 1, 3},               {{KeyEscape}, 1, 3},       {{KeyEnter}, 4, 5},     {{KeySpace, KeyF6, KeyF12}, 1, 10},
};

// A demo of random holds, polls in all: Esc and Enter first, so that most
// of it is play rather than the opening.
Demo RandomDemo(std::uint64_t seed, long long polls) {
  std::mt19937_64 random(seed);
  Demo demo;
  demo.Seed = seed;
  demo.Runs.push_back({2, InputStates().set(KeyEscape)});
  demo.Runs.push_back({1, InputStates().set(KeyEnter)});
  int total = 0;
  for (const Hold& h : Holds) total += h.Weight;
  for (long long left = polls; left > 0;) {
    int pick = static_cast<int>(random() % static_cast<std::uint64_t>(total));
    const Hold* hold = Holds;
    while (pick >= hold->Weight) pick -= hold->Weight, ++hold;
    KeyRun run;
    run.Polls = std::min<long long>(left, 1 + static_cast<long long>(random() % static_cast<std::uint64_t>(hold->MaxPolls)));
    for (InputState key : hold->Keys) run.States.set(key);
    demo.Runs.push_back(run);
    left -= run.Polls;
  }
  return demo;
}

// Sixteen level files of random cell codes: walls drawn and not drawn,
// pellets, items, lone tunnel mouths, codes no level uses.
void WriteRandomLevels(const fs::path& dir, std::uint64_t seed) {
  static const int Codes[] = {0, 0, 1, 2, 2, 2, 2, 10, 13, 17, 22, 29, 70, 79, 81, 89,
                              201, 202, 203, 204, 205, 300, 301, -1, 999, 3, 200};
  std::mt19937_64 random(seed * 7919);
  for (int level = 1; level <= 16; ++level) {
    std::ofstream out(dir / ("level" + std::to_string(level) + ".inc"), std::ios::binary);
    const bool crlf = random() % 2 == 0;
    const bool empty = random() % 8 == 0;  // no pellet: cleared at once
    for (int line = 0; line < 640; ++line) {
      int code = Codes[random() % std::size(Codes)];
      if (empty && (code == 2 || code == 1)) code = 0;
      out << code << (crlf ? "\r\n" : "\n");
    }
  }
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The game's heap at one of its ticks, as it wrote it to the heap log.
struct HeapSample {
  long long Tick;
  long long Bytes;
};

// The lines "tick bytes" of the heap log, ticks rising; a line that is not
// one is the game's fault, said with its line number.
std::vector<HeapSample> ReadHeapLog(const fs::path& path, std::vector<std::string>& faults) {
  std::vector<HeapSample> samples;
  std::ifstream in(path);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::istringstream fields(line);
    HeapSample s{};
    std::string rest;
    if (!(fields >> s.Tick >> s.Bytes) || (fields >> rest) || s.Bytes < 0 ||
        (!samples.empty() && s.Tick <= samples.back().Tick)) {
      faults.push_back(path.filename().string() + ":" + std::to_string(number) + ": not \"tick bytes\" after the last: " +
                       line);
      break;
    }
    samples.push_back(s);
  }
  return samples;
}

struct RunResult {
  long long Ticks = 0;
  double Seconds = 0;
  std::vector<HeapSample> Heap;
  long long Growth = 0;  // the most the heap held above its first figure
  std::vector<std::string> Faults;
};

// The game writes a figure at least this often (every ten ticks).
constexpr long long LogGap = 100;

// The heap from the run's first figure on: it may stand no higher than
// that, but for what --max-growth and --max-rise allow. A leak of a byte a
// tick shows within ten ticks; a log that stops before the run's end is a
// fault too, as a leak could hide after it.
void JudgeHeap(const Options& o, RunResult& r) {
  const long long last = r.Heap.empty() ? 0 : r.Heap.back().Tick;
  if (r.Faults.empty() && r.Ticks - last > LogGap)
    r.Faults.push_back("the heap log (ZORBLIX_HEAP_LOG) stops at tick " + std::to_string(last) + " of the " +
                       std::to_string(r.Ticks) + " played");
  if (r.Heap.empty()) return;
  const HeapSample& first = r.Heap.front();
  bool told = false;
  for (const HeapSample& s : r.Heap) {
    r.Growth = std::max(r.Growth, s.Bytes - first.Bytes);
    const long long allowed = o.MaxGrowth + o.MaxRise * (s.Tick - first.Tick);
    if (s.Bytes - first.Bytes > allowed && !told) {
      told = true;
      r.Faults.push_back("the heap grew from " + std::to_string(first.Bytes) + " bytes at tick " +
                         std::to_string(first.Tick) + " to " + std::to_string(s.Bytes) + " at tick " +
                         std::to_string(s.Tick) + " (more than " + std::to_string(allowed) + "): a leak");
    }
  }
}

// The system libraries' own leaks are left out of LeakSanitizer's report.
// AddressSanitizer keeps its whole quarantine: the heap's figure leaves out
// what it holds back to catch a use after a free.
void SetSanitizerOptions() {
  if (!std::getenv("LSAN_OPTIONS"))
    setenv("LSAN_OPTIONS", ("suppressions=" + std::string(ZORBLIX_LSAN_SUPPRESSIONS)).c_str(), 1);
}

// Runs the game on one demo: its heap log, its status and what it printed.
// The clock only stops a run that has hung; it measures nothing.
RunResult Run(const Options& o, const fs::path& work, const fs::path& demoFile, const fs::path& levels) {
  RunResult r;
  const fs::path out = work / "stdout", err = work / "stderr", heapLog = work / "heap.log";
  fs::remove(heapLog);
  const pid_t pid = fork();
  if (pid == 0) {
    if (!levels.empty() && chdir(levels.c_str()) != 0) _exit(127);
    const int o1 = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int o2 = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (o1 < 0 || o2 < 0) _exit(127);
    dup2(o1, 1);
    dup2(o2, 2);
    setenv("ZORBLIX_HEAP_LOG", heapLog.c_str(), 1);
    execl(o.Game.c_str(), o.Game.c_str(), "--timedemo", demoFile.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid < 0) {
    r.Faults.push_back("cannot start the game");
    return r;
  }
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  bool hung = false;
  while (waitpid(pid, &status, WNOHANG) != pid) {
    r.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (r.Seconds > o.Timeout && !hung) {
      hung = true;
      kill(pid, SIGKILL);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }

  const std::string printed = ReadText(out), said = ReadText(err);
  if (hung) r.Faults.push_back("still running after " + std::to_string(static_cast<int>(o.Timeout)) + " s: hung");
  else if (WIFSIGNALED(status)) r.Faults.push_back("killed by signal " + std::to_string(WTERMSIG(status)));
  else if (WEXITSTATUS(status) != 0) r.Faults.push_back("status " + std::to_string(WEXITSTATUS(status)));
  for (const char* mark : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "UndefinedBehaviorSanitizer"})
    if (said.find(mark) != std::string::npos) r.Faults.push_back(std::string("sanitizer report (") + mark + ")");
  const std::size_t at = printed.find("ticks ");
  if (at != std::string::npos) r.Ticks = std::atoll(printed.c_str() + at + 6);
  else if (r.Faults.empty()) r.Faults.push_back("no tick count printed");
  r.Heap = ReadHeapLog(heapLog, r.Faults);
  JudgeHeap(o, r);
  if (!r.Faults.empty() && !said.empty()) r.Faults.push_back("its stderr:\n" + said.substr(0, 4000));
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  TellAs("zorblix-soak");
  Options o;
  if (int status = ParseOptions(argc, argv, o); status >= 0) return status;
  o.Game = fs::absolute(o.Game).string();

  char name[] = "/tmp/zorblix-soak-XXXXXX";
  if (!mkdtemp(name)) {
    Tell(std::string("mkdtemp: ") + std::strerror(errno));
    return 2;
  }
  const fs::path work = name;
  SetSanitizerOptions();

  // Each seed's demo has polls for about its share of the ticks: a tick of
  // play polls once to four times (the speed), a sequence or the menu many
  // times, and the random player loses his games fast, so that a run polls
  // some fifteen times a tick in all. More seeds follow until the ticks are played.
  const long long share = std::max<long long>(1000, o.Ticks / o.Seeds);
  const long long pollsPerRun = 20 * share;
  long long ticks = 0, peak = 0, growth = 0;
  int runs = 0, failed = 0;
  for (std::uint64_t seed = o.FirstSeed; ticks < o.Ticks || runs < o.Seeds; ++seed) {
    const fs::path demoFile = work / ("seed-" + std::to_string(seed) + ".demo");
    std::ofstream(demoFile, std::ios::binary) << DemoText(RandomDemo(seed, pollsPerRun));
    fs::path levels;
    if (o.BrokenLevels) {
      levels = work / "levels";
      fs::create_directories(levels);
      WriteRandomLevels(levels, seed);
    }
    const RunResult r = Run(o, work, demoFile, levels);
    ++runs;
    ticks += r.Ticks;
    growth = std::max(growth, r.Growth);
    std::printf("seed %llu: %lld ticks in %.1f s", static_cast<unsigned long long>(seed), r.Ticks, r.Seconds);
    if (!r.Heap.empty()) {
      const HeapSample &first = r.Heap.front(), &last = r.Heap.back();
      peak = std::max(peak, first.Bytes + r.Growth);
      std::printf(", heap %lld bytes at tick %lld, %+lld at tick %lld, at most %+lld", first.Bytes, first.Tick,
                  last.Bytes - first.Bytes, last.Tick, r.Growth);
    }
    std::printf("%s\n", r.Faults.empty() ? "" : ": FAILED");
    std::fflush(stdout);
    if (!r.Faults.empty()) {
      ++failed;
      for (const std::string& f : r.Faults) std::printf("  %s\n", f.c_str());
      // The demo that failed is kept to be played again.
      const fs::path kept = fs::path("soak-failed-seed-" + std::to_string(seed) + ".demo");
      std::error_code ec;
      fs::copy_file(demoFile, fs::temp_directory_path() / kept, fs::copy_options::overwrite_existing, ec);
      std::printf("  the demo: %s\n", (fs::temp_directory_path() / kept).c_str());
    }
    // Nothing more can come of more seeds: a game that plays no tick (one
    // that cannot start fails every seed alike).
    if (r.Ticks == 0) break;
  }
  fs::remove_all(work);
  std::printf("soak: %d runs, %lld ticks, heap at most %lld bytes, grown by at most %lld bytes after a run's first "
              "figure (allowed %lld and %lld a tick): %s\n",
              runs, ticks, peak, growth, o.MaxGrowth, o.MaxRise, failed ? "FAILED" : "sound");
  return failed ? 1 : 0;
}

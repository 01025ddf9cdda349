// zorblix-soak: plays Zorblix for a long time with a random player at the
// keys and watches the program from outside. Each seed becomes a demo of
// random key holds of random lengths — arrows, the speed keys, F11 with F9,
// F5, Esc and Enter — which the game replays headless with --timedemo (best
// built with the sanitizers). Every run must end by itself with status 0,
// print no sanitizer report, and keep its resident memory level as the game
// goes on; with --broken-levels each run plays mazes of random cell codes
// instead of the real levels.
//
// Memory is measured against the game's own progress, not the clock: the
// run writes its trace, whose last line tells how many ticks are done, and
// each sample of resident memory is taken with that count. A slow or busy
// machine then changes how many samples there are, never which tick a
// sample belongs to.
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
    "  --max-growth MB    resident memory may grow this much after a run's first quarter of ticks\n"
    "                     (default 8), and by no more than 128 bytes a tick on top of that\n"
    "  --max-rise BYTES   over all runs, memory may rise this much a tick after the first quarters (default 768)\n";

struct Options {
  std::string Game;
  long long Ticks = 20000;
  int Seeds = 4;
  std::uint64_t FirstSeed = 1;
  bool BrokenLevels = false;
  double Timeout = 600;
  long MaxGrowthMb = 8;
  int MaxBytesPerTick = 768;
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
    {"--max-growth", [](std::string_view v, Options& o) { return ParseNumber(v, o.MaxGrowthMb) && o.MaxGrowthMb > 0; }},
    {"--max-rise", [](std::string_view v, Options& o) { return ParseNumber(v, o.MaxBytesPerTick) && o.MaxBytesPerTick > 0; }},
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

long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// The tick of the last whole line of the trace: the ticks the run has done
// so far (0 before its first line).
long long TraceTicks(const fs::path& trace) {
  std::ifstream in(trace, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
  if (size <= 0) return 0;
  const std::streamoff from = std::max<std::streamoff>(0, size - 4096);
  std::string tail(static_cast<std::size_t>(size - from), '\0');
  in.seekg(from);
  in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  const std::size_t lineEnd = tail.rfind('\n');
  if (lineEnd == std::string::npos) return 0;
  const std::size_t at = tail.rfind("{\"tick\":", lineEnd);
  return at == std::string::npos ? 0 : std::atoll(tail.c_str() + at + 8);
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct RunResult {
  long long Ticks = 0;
  double Seconds = 0;
  long PeakKb = 0, QuarterKb = 0, EndKb = 0;
  // How memory went with the ticks after the first quarter: the sums of a
  // straight line's fit, kept to be pooled over all runs (kB against ticks).
  double Sxy = 0, Sxx = 0;
  std::vector<std::string> Faults;
};

// The sanitizers' settings for the game: a small quarantine, so that memory
// freed lately and held back to catch a use after its free is not taken for
// growth (the default holds up to 256 MB, filled at the pace of the
// machine; what the quarantine still holds is enough to catch a use just
// after a free), and the system libraries' own leaks left out of the report.
void SetSanitizerOptions() {
  std::string asan = "quarantine_size_mb=1";
  if (const char* given = std::getenv("ASAN_OPTIONS")) asan += std::string(":") + given;  // the later wins
  setenv("ASAN_OPTIONS", asan.c_str(), 1);
  if (!std::getenv("LSAN_OPTIONS"))
    setenv("LSAN_OPTIONS", ("suppressions=" + std::string(ZORBLIX_LSAN_SUPPRESSIONS)).c_str(), 1);
}

// Runs the game on one demo and watches it: memory every 50 ms with the
// ticks done at that moment, the clock against the timeout, then its status
// and what it printed.
RunResult Run(const Options& o, const fs::path& work, const fs::path& demoFile, const fs::path& levels) {
  RunResult r;
  const fs::path out = work / "stdout", err = work / "stderr", trace = work / "trace.jsonl";
  const pid_t pid = fork();
  if (pid == 0) {
    if (!levels.empty() && chdir(levels.c_str()) != 0) _exit(127);
    const int o1 = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int o2 = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (o1 < 0 || o2 < 0) _exit(127);
    dup2(o1, 1);
    dup2(o2, 2);
    execl(o.Game.c_str(), o.Game.c_str(), "--timedemo", demoFile.c_str(), "--trace", trace.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid < 0) {
    r.Faults.push_back("cannot start the game");
    return r;
  }
  struct Sample {
    long long Tick;
    long Kb;
  };
  std::vector<Sample> samples;
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  bool hung = false;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    const double at = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (done == pid) {
      r.Seconds = at;
      break;
    }
    // The memory first, then the ticks: the memory of a sample is never
    // that of a later tick than the one it is counted at.
    const long kb = ResidentKb(pid);
    const long long tick = TraceTicks(trace);
    if (kb > 0 && tick > 0) samples.push_back({tick, kb});
    if (at > o.Timeout && !hung) {
      hung = true;
      kill(pid, SIGKILL);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const long long traced = TraceTicks(trace);
  fs::remove(trace);
  for (const Sample& s : samples) r.PeakKb = std::max(r.PeakKb, s.Kb);
  if (!samples.empty()) {
    r.EndKb = samples.back().Kb;
    // The first quarter of the ticks sees the program come up and its
    // caches fill; after it the memory should stay level however long the
    // game goes on. A little growth is allowed for, plus far less a tick
    // than a leak of anything the game makes every tick.
    const long long quarter = std::max(traced, samples.back().Tick) / 4;
    const Sample* from = nullptr;
    for (const Sample& s : samples)
      if (s.Tick >= quarter) {
        from = &s;
        break;
      }
    r.QuarterKb = from ? from->Kb : 0;
    const long long later = from ? samples.back().Tick - from->Tick : 0;
    if (from) {
      double n = 0, t = 0, m = 0;
      for (const Sample* s = from; s <= &samples.back(); ++s) n += 1, t += s->Tick, m += s->Kb;
      for (const Sample* s = from; s <= &samples.back(); ++s) {
        r.Sxy += (s->Tick - t / n) * (s->Kb - m / n);
        r.Sxx += (s->Tick - t / n) * (s->Tick - t / n);
      }
    }
    const long allowedKb = o.MaxGrowthMb * 1024 + static_cast<long>(later / 8);
    if (from && r.EndKb - r.QuarterKb > allowedKb)
      r.Faults.push_back("resident memory grew from " + std::to_string(r.QuarterKb / 1024) + " MB at tick " +
                         std::to_string(from->Tick) + " to " + std::to_string(r.EndKb / 1024) + " MB at tick " +
                         std::to_string(samples.back().Tick) + " (more than " + std::to_string(allowedKb / 1024) +
                         " MB)");
  }

  const std::string printed = ReadText(out), said = ReadText(err);
  if (hung) r.Faults.push_back("still running after " + std::to_string(static_cast<int>(o.Timeout)) + " s: hung");
  else if (WIFSIGNALED(status)) r.Faults.push_back("killed by signal " + std::to_string(WTERMSIG(status)));
  else if (WEXITSTATUS(status) != 0) r.Faults.push_back("status " + std::to_string(WEXITSTATUS(status)));
  for (const char* mark : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "UndefinedBehaviorSanitizer"})
    if (said.find(mark) != std::string::npos) r.Faults.push_back(std::string("sanitizer report (") + mark + ")");
  if (!r.Faults.empty() && !said.empty()) r.Faults.push_back("its stderr:\n" + said.substr(0, 4000));
  const std::size_t at = printed.find("ticks ");
  if (at != std::string::npos) r.Ticks = std::atoll(printed.c_str() + at + 6);
  else if (r.Faults.empty()) r.Faults.push_back("no tick count printed");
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
  // some fifteen times a tick in all. A run long in ticks lets a leak show
  // above the memory's ups and downs. More seeds follow until the ticks are played.
  const long long share = std::max<long long>(1000, o.Ticks / o.Seeds);
  const long long pollsPerRun = 20 * share;
  long long ticks = 0;
  long peakKb = 0;
  double sxy = 0, sxx = 0;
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
    peakKb = std::max(peakKb, r.PeakKb);
    sxy += r.Sxy;
    sxx += r.Sxx;
    std::printf("seed %llu: %lld ticks in %.1f s, resident %ld MB after the first quarter of ticks, %+ld kB by the "
                "end, peak %ld MB%s\n",
                static_cast<unsigned long long>(seed), r.Ticks, r.Seconds, r.QuarterKb / 1024, r.EndKb - r.QuarterKb,
                r.PeakKb / 1024, r.Faults.empty() ? "" : ": FAILED");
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
    if (r.Ticks == 0 && r.Faults.empty()) break;  // nothing more can come of more seeds
  }
  fs::remove_all(work);
  // A short run cannot tell a small leak from the memory's ups and downs;
  // the line fitted through the samples of all runs at once (each run
  // about its own level) can: a leak is memory that rises with the ticks.
  const double bytesPerTick = sxx > 0 ? 1024 * sxy / sxx : 0;
  const bool grew = bytesPerTick > o.MaxBytesPerTick;
  std::printf("soak: %d runs, %lld ticks, peak resident memory %ld MB, %+.0f bytes a tick after the first "
              "quarters (at most %d): %s\n",
              runs, ticks, peakKb / 1024, bytesPerTick, o.MaxBytesPerTick, failed || grew ? "FAILED" : "sound");
  if (grew) std::printf("  resident memory rises with the ticks played: a leak\n");
  return failed || grew ? 1 : 0;
}

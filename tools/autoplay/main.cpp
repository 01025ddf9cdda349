// zorblix-autoplay: plays Zorblix on the headless backend with the bot at
// the keys and writes what it held as a demo, for the time-demo benchmark.
// With the playtest options it plays on with lives to spare from any level
// and reports how each level went and anything that looked wrong.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bot.h"
#include "core/game.h"
#include "core/numbers.h"
#include "ghosts/ghosts.h"
#include "hero/hero.h"
#include "maze/maze.h"
#include "platform/headless/headless_backend.h"
#include "platform/tell.h"
#include "platform/user_files.h"
#include "shell/demo.h"
#include "shell/shell.h"

namespace {

constexpr const char* Usage =
    "Usage: zorblix-autoplay [options]   (run in data/, beside the level files)\n"
    "Plays Zorblix headless with a bot at the keys.\n"
    "\n"
    "  --seed N          the game's random seed (default 1)\n"
    "  --minutes M       stop after M minutes of game time, ticks of 15.625 ms (default 4)\n"
    "  --out FILE        write the game as a demo to FILE\n"
    "  --reckless-after M  after M minutes the bot stops looking out for the ghosts\n"
    "  --speed-up        F1 in the first level, F2 in the second, F3 from the third on\n"
    "  --cheat-below N   hold F11 with F9 in play while fewer than N lives are left\n"
    "  --until-victory   stop in the menu after the victory (or after --minutes, if sooner)\n"
    "Playtest (no demo can be written with these):\n"
    "  --lives N         whenever fewer than N lives are left, give him N again\n"
    "  --start-level N   pass the levels before N at once at the start\n"
    "  --report          print each level's time and deaths and every fault seen\n"
    "  --trace FILE      write a line of JSON per tick to FILE, as the game's --trace does\n";

struct Options {
  std::uint64_t Seed = 1;
  double Minutes = 4;
  double RecklessAfter = -1;
  std::string Out, Trace;
  int Lives = 0;
  int StartLevel = 1;
  bool Report = false;
  bool SpeedUp = false;
  int CheatBelow = 0;
  bool UntilVictory = false;
};

// Returns -1 to go on, or the exit status to end with.
int ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    const std::string_view v = i + 1 < argc ? argv[i + 1] : "";
    bool ok = true;
    if (a == "--help") {
      std::cout << Usage;
      return 0;
    } else if (a == "--report") {
      o.Report = true;
    } else if (a == "--speed-up") {
      o.SpeedUp = true;
    } else if (a == "--until-victory") {
      o.UntilVictory = true;
    } else if (a == "--cheat-below") {
      ok = ParseNumber(v, o.CheatBelow) && o.CheatBelow >= 1 && o.CheatBelow <= 99, ++i;
    } else if (a == "--seed") {
      ok = ParseNumber(v, o.Seed), ++i;
    } else if (a == "--minutes") {
      ok = ParseNumber(v, o.Minutes) && o.Minutes > 0 && o.Minutes <= 600, ++i;
    } else if (a == "--reckless-after") {
      ok = ParseNumber(v, o.RecklessAfter) && o.RecklessAfter >= 0, ++i;
    } else if (a == "--out" || a == "--trace") {
      ok = !v.empty(), (a == "--out" ? o.Out : o.Trace) = v, ++i;
    } else if (a == "--lives") {
      ok = ParseNumber(v, o.Lives) && o.Lives >= 1 && o.Lives <= 99, ++i;
    } else if (a == "--start-level") {
      ok = ParseNumber(v, o.StartLevel) && o.StartLevel >= 1 && o.StartLevel <= 16, ++i;
    } else {
      ok = false;
    }
    if (!ok) {
      Tell("unknown option or bad value: " + std::string(a));
      std::cerr << '\n' << Usage;
      return 2;
    }
  }
  if (!o.Out.empty() && (o.Lives > 0 || o.StartLevel > 1)) {
    Tell("a game with --lives or --start-level cannot be played back; no --out with them");
    return 2;
  }
  return -1;
}

// The headless backend with the bot's keys instead of a script. The poll
// after the last tick ends the program, as a demo that runs out does.
// Besides the bot's keys it may press the speed keys as the levels go by
// and the extra-life keys when lives run short.
class BotBackend : public ForwardingBackend {
 public:
  BotBackend(HeadlessBackend& inner, const Options& o) : ForwardingBackend(inner), headless_(inner), o_(o) {}
  void Attach(Bot* bot, const Game* g) { bot_ = bot, g_ = g; }
  long long StopAtTick = 0;
  bool StopNow = false;

  InputStates PollInput(std::span<const KeyBinding> keyMap) override {
    if (o_.UntilVictory && g_) {
      // The victory has been seen once the empty level after the sixteenth
      // is reached (its hero step polls before the victory); the first poll
      // of the menu after it ends the demo.
      if (sawVictory_ && g_->GameWon == 0) StopNow = true;
      sawVictory_ = sawVictory_ || g_->Level > 16;
    }
    if (StopNow || headless_.Ticks >= StopAtTick) throw ProgramClosing{};
    headless_.PollInput(keyMap);  // counts the poll
    InputStates keys = bot_ ? bot_->Keys() : InputStates{};
    if (!g_ || g_->StepCount == 0 || g_->GameWon == 1) return keys;
    if (o_.SpeedUp && g_->Level != speedLevel_) {
      // One press as each level begins: slow, normal, then fast.
      speedLevel_ = g_->Level;
      keys.set(speedLevel_ == 1 ? KeyF1 : speedLevel_ == 2 ? KeyF2 : KeyF3);
    }
    if (g_->Lives < o_.CheatBelow) keys.set(KeyF11).set(KeyF9);
    return keys;
  }

 private:
  HeadlessBackend& headless_;
  const Options& o_;
  Bot* bot_ = nullptr;
  const Game* g_ = nullptr;
  bool sawVictory_ = false;
  int speedLevel_ = 0;
};

// Watches the game between ticks: the levels, the lives, and faults.
struct Watch {
  static constexpr long long StallTicks = 6000;       // no pellet eaten for this long: the hero is stuck
  static constexpr long long GhostStuckTicks = 3000;  // a ghost not moving for this long
  static constexpr const char* GhostNames[] = {"Blinky", "Inky", "Pinky", "Clyde"};
  static constexpr long long GhostStillTicks = 320;   // 5 s: a ghost out of the house standing in a trap
  // The longest a ghost stood still out of the house in one visit of a level.
  struct Stillest {
    long long Ticks = 0;
    int Ghost = 0, X = 0, Y = 0;
  };
  struct LevelVisit {
    int Level;
    long long From, To = -1;
    int Deaths = 0;
    bool Cleared = false;
    Stillest Still;
  };
  std::vector<LevelVisit> Visits;
  std::vector<std::string> Faults;
  int Games = 0, Deaths = 0, MaxLevel = 0, BestScore = 0;
  int LastLives = 0, LastLevel = 0, LastPellets = -1, LastStepCount = 0;
  long long LastEat = 0;
  bool StallSaid = false;
  struct GhostWatch {
    int X = 0, Y = 0;
    long long Since = 0;
    long long StillSince = 0;  // standing still out of the house since, Pinky's waiting aside
    bool Said = false, OutSaid = false, StillSaid = false;
  } ghosts[4];

  void Fault(long long tick, const Game& g, const std::string& what) {
    Faults.push_back("level " + std::to_string(g.Level) + ", tick " + std::to_string(tick) + ": " + what);
  }

  void AfterTick(const Game& g, long long tick) {
    if (g.Started == 0 || g.Level < 1 || g.Level > 16) {
      // Past the sixteenth level: the victory.
      if (g.Level > 16 && !Visits.empty() && Visits.back().To < 0) {
        Visits.back().To = tick;
        Visits.back().Cleared = true;
      }
      LastLevel = g.Level;
      return;
    }
    // A new game begins its hero steps at zero again.
    const bool newGame = LastLevel == 0 || g.StepCount < LastStepCount;
    LastStepCount = g.StepCount;
    if (g.Level != LastLevel || newGame) {
      if (!Visits.empty() && Visits.back().To < 0) {
        Visits.back().To = tick;
        Visits.back().Cleared = g.Level == LastLevel + 1;
      }
      if (newGame) ++Games;
      Visits.push_back({g.Level, tick, -1, 0, false, {}});
      MaxLevel = std::max(MaxLevel, g.Level);
      LastPellets = -1;
      for (GhostWatch& w : ghosts) w = GhostWatch{0, 0, tick, tick};
    } else if (g.Lives < LastLives) {
      ++Deaths;
      Visits.back().Deaths += LastLives - g.Lives;
    }
    LastLevel = g.Level;
    LastLives = g.Lives;
    BestScore = std::max(BestScore, g.Score);

    const int pellets = PelletsLeft(g);
    if (pellets != LastPellets) LastPellets = pellets, LastEat = tick, StallSaid = false;
    if (!StallSaid && tick - LastEat >= StallTicks) {
      StallSaid = true;
      std::string where;
      for (int r = 1; r <= 18 && where.size() < 60; ++r)
        for (int k = 1; k <= 30; ++k)
          if (g.Maze.Read(r, k, g.Level) == 2) where += " (" + std::to_string(r) + "," + std::to_string(k) + ")";
      Fault(tick, g, "no pellet eaten for " + std::to_string(StallTicks) + " ticks; " + std::to_string(pellets) +
                         " left, at row,col" + where + "; hero at " + std::to_string(g.HeroX) + "," +
                         std::to_string(g.HeroY));
    }
    if (g.HeroX < 0 || g.HeroX > 310 || g.HeroY < 0 || g.HeroY > 180)
      Fault(tick, g, "the hero is outside the field at " + std::to_string(g.HeroX) + "," + std::to_string(g.HeroY));

    const int xs[] = {g.BlinkyX, g.InkyX, g.PinkyX, g.ClydeX};
    const int ys[] = {g.BlinkyY, g.InkyY, g.PinkyY, g.ClydeY};
    for (int i = 0; i < 4; ++i) {
      GhostWatch& w = ghosts[i];
      if (xs[i] != w.X || ys[i] != w.Y) w.X = xs[i], w.Y = ys[i], w.Since = tick, w.Said = false;
      WatchStill(g, tick, i);
      if (!w.Said && tick - w.Since >= GhostStuckTicks) {
        w.Said = true;
        Fault(tick, g, std::string(GhostNames[i]) + " has not moved for " + std::to_string(GhostStuckTicks) +
                           " ticks at " + std::to_string(w.X) + "," + std::to_string(w.Y));
      }
      if (!w.OutSaid && (w.X < 0 || w.X > 310 || w.Y < 0 || w.Y > 180)) {
        w.OutSaid = true;
        Fault(tick, g, std::string(GhostNames[i]) + " is outside the field at " + std::to_string(w.X) + "," +
                           std::to_string(w.Y));
      }
    }
  }

  // A ghost standing still is what the mazes must not cause: the ghosts'
  // rules leave a chasing ghost facing the wall of a dead end while the hero
  // lies beyond it. Two kinds of standing still are the game's own and are
  // not counted: in the ghost house and its door (rows 8 and 7 of column 16),
  // and Pinky near the hero, who turns toward him wall or not and waits there.
  void WatchStill(const Game& g, long long tick, int i) {
    GhostWatch& w = ghosts[i];
    const bool inHouse = w.X == 160 && w.Y > 60 && w.Y <= 80;
    const bool pinkyWaits = i == 2 && std::abs(w.X - g.HeroX) < PinkyPounceDistance &&
                            std::abs(w.Y - g.HeroY) < PinkyPounceDistance;
    if (w.Since == tick || inHouse || pinkyWaits) {
      w.StillSince = tick, w.StillSaid = false;
      return;
    }
    const long long still = tick - w.StillSince;
    Stillest& most = Visits.back().Still;
    if (still > most.Ticks) most = {still, i, w.X, w.Y};
    if (!w.StillSaid && still > GhostStillTicks) {
      w.StillSaid = true;
      Fault(tick, g, std::string(GhostNames[i]) + " stands still for more than " + std::to_string(GhostStillTicks) +
                         " ticks at " + std::to_string(w.X) + "," + std::to_string(w.Y));
    }
  }

  void Print(long long ticks) const {
    std::printf("level  from tick  ticks  seconds  deaths  result     ghost still (ticks, who, where)\n");
    for (const LevelVisit& v : Visits) {
      const long long to = v.To < 0 ? ticks : v.To;
      std::printf("%5d  %9lld  %5lld  %7.1f  %6d  %-9s  %5lld %s at %d,%d\n", v.Level, v.From, to - v.From,
                  (to - v.From) * TickMs / 1000, v.Deaths,
                  v.Cleared ? "cleared" : v.To < 0 ? "(playing)" : "game over", v.Still.Ticks,
                  GhostNames[v.Still.Ghost], v.Still.X, v.Still.Y);
    }
    std::printf("faults: %zu\n", Faults.size());
    for (const std::string& f : Faults) std::printf("  %s\n", f.c_str());
  }
};

}  // namespace

int main(int argc, char** argv) {
  TellAs("zorblix-autoplay");
  Options o;
  if (int status = ParseOptions(argc, argv, o); status >= 0) return status;

  HeadlessBackend headless;
  headless.SetTickMs(TickMs);
  BotBackend botBackend(headless, o);
  botBackend.StopAtTick = static_cast<long long>(o.Minutes * 60000.0 / TickMs + 0.5);
  OutputFile out, trace;
  // The playtest starts at once: its files take their names as they open.
  for (auto [file, path] : {std::pair{&out, &o.Out}, std::pair{&trace, &o.Trace}})
    if (!path->empty() && (!file->Open(*path) || !file->Place())) {
      Tell(file->Error());
      return 2;
    }
  std::unique_ptr<RecordingBackend> recorder;
  if (!o.Out.empty()) recorder = std::make_unique<RecordingBackend>(botBackend, out, o.Seed, TickMs);
  Backend& backend = recorder ? static_cast<Backend&>(*recorder) : botBackend;


  auto game = std::make_unique<Game>(backend);
  Game& g = *game;
  g.SeedFixed = true;
  g.FixedSeed = o.Seed;
  Bot bot(g);
  botBackend.Attach(&bot, &g);
  Watch watch;

  // The game timer as the game runs it, with the playtest's help between ticks.
  int status = 0;
  try {
    while (!g.Application.Terminated) {
      g.Platform.WaitForNextTick();
      Timer1Timer(g);
      if (headless.Ticks == 1)
        while (g.Level < o.StartLevel) NextLevel(g);
      if (o.Lives > 0 && g.GameWon == 0 && g.Lives < o.Lives) g.Lives = o.Lives;
      if (o.RecklessAfter >= 0 && headless.Ticks * TickMs >= o.RecklessAfter * 60000.0) {
        bot.Reckless = true;
        o.RecklessAfter = -1;  // once: the next game is played with care again
      }
      watch.AfterTick(g, headless.Ticks);
      if (trace.IsOpen()) {
        trace.Write(TraceLine(g, headless.Ticks) + '\n');
      }
      // After the victory a playtest has seen every level.
      if (o.Lives > 0 && g.GameWon == 1) botBackend.StopNow = true;
    }
  } catch (const ProgramClosing&) {
    // The time is up: the demo ends here, at this poll.
  } catch (const LevelError& e) {
    Tell(e.Problem);
    status = 1;
  }
  if (recorder) recorder->Finish();
  if (trace.IsOpen()) trace.Flush();
  // A demo or trace that could not be written fully is no success.
  if (TellWriteErrors({out.Error(), trace.Error()}) && status == 0)
    status = 1;

  const long long ticks = headless.Ticks;
  std::printf("ticks %lld\ngame seconds %.1f\npolls %lld\ngames %d\nhighest level %d\nlives lost %d\n"
              "best score %d\nscore %d\nhash %016llx\n",
              ticks, ticks * TickMs / 1000, headless.Polls, watch.Games, watch.MaxLevel, watch.Deaths, watch.BestScore, g.Score,
              static_cast<unsigned long long>(GameHash(g)));
  if (o.Report) watch.Print(ticks);
  return status;
}

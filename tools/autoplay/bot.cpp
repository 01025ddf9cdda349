#include "bot.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <queue>
#include <tuple>
#include <vector>

#include "core/directions.h"
#include "core/game.h"
#include "ghosts/ghosts.h"
#include "hero/hero.h"
#include "maze/maze.h"
#include "platform/headless/headless_backend.h"
#include "play_screens/play_screens.h"
#include "shell/shell.h"

namespace {

constexpr int Rows = 22, Columns = 34;  // the cells of the maze store
constexpr int Unreached = 1 << 28;

// The ways the hero can go, with the key that asks for each.
struct Way {
  int Dir, DR, DK;
  InputState Key;
};
constexpr Way Ways[] = {{Up, -1, 0, KeyUp}, {Down, 1, 0, KeyDown}, {Right, 0, 1, KeyRight}, {Left, 0, -1, KeyLeft}};

// What the planner weighs, in pixels (one pixel is one step, one tick at the normal speed).
constexpr int Margin = 14;            // the hero must pass a cell this much before any ghost can reach it
constexpr int BoldMargin = 0;         // the same when he has been kept from the pellets long
constexpr int CloseLead = 60;         // a way passing a cell less than this before a hunter costs more
constexpr int EscapeRoom = 80;        // a target must leave the hero this much room to go on
constexpr int ScaredSafeTicks = 90;   // a frightened ghost with less time left counts as a hunter again
constexpr int ChaseRange = 120;       // frightened ghosts farther away are left alone
constexpr int ThreatRange = 70;       // a hunter this near sends the hero to a near power pellet,
constexpr int PowerPelletRange = 90;  // one as near as this,
constexpr int SavePowerPellets = 60;  // once fewer pellets than this are left
constexpr int EndgamePellets = 25;    // with fewer left, power pellets are targets like pellets
constexpr int BonusRange = 150;       // bonus items this near are worth the detour

// Steps without a pellet eaten before the hero grows bolder.
constexpr int PowerAfterSteps = 150;       // power pellets become targets
constexpr int NoRoomAfterSteps = 300;      // a target need not leave room
constexpr int BoldAfterSteps = 300;        // he passes closer before the hunters
constexpr int DesperateAfterSteps = 1500;  // he looks for a lure

// Trying ahead on a copy of the game, in ticks.
constexpr int Horizon = 100;          // a way, at every choice
constexpr int LureHorizon = 400;      // a lure
constexpr int LureSearchEvery = 200;  // steps between searches for a lure that works

// The ghost house: the ghosts start in its lower cell and leave it upwards.
constexpr int HouseCol = 16, HouseTopRow = 7, HouseBottomRow = 8;

using Grid = std::array<std::array<int, Columns + 2>, Rows + 2>;

int FloorDiv10(int v) { return v >= 0 ? v / 10 : -((9 - v) / 10); }

// Where a sprite can be soonest: on a grid point its own cell; between two
// grid points the cells on either side, with the pixels to each and the
// way there.
struct Seed {
  BotCell At;
  int Cost;
  int Dir;
};

std::vector<Seed> SeedsOf(int x, int y) {
  const int r = FloorDiv10(y), k = FloorDiv10(x);
  const int fx = x - 10 * k, fy = y - 10 * r;
  if (fx == 0 && fy == 0) return {{{r, k}, 0, 0}};
  if (fx != 0) return {{{r, k}, fx, Left}, {{r, k + 1}, 10 - fx, Right}};
  return {{{r, k}, fy, Up}, {{r + 1, k}, 10 - fy, Down}};
}

// The current level's maze as the sprites walk it.
struct Field {
  const Game& G;
  BotCell LandLeft, LandRight;  // where a 300 and a 301 mouth lead; R 0 for none

  explicit Field(const Game& g) : G(g) {
    // A 300 mouth leads beside the first 301 of the last row holding one,
    // a 301 mouth beside the first 300.
    for (int r = 1; r <= 20; ++r) {
      bool seen300 = false, seen301 = false;
      for (int k = 1; k <= 32; ++k) {
        if (!seen301 && Code(r, k) == 301) LandLeft = {r, k - 1}, seen301 = true;
        if (!seen300 && Code(r, k) == 300) LandRight = {r, k + 1}, seen300 = true;
      }
    }
  }
  int Code(int r, int k) const { return G.Maze.Read(r, k, G.Level); }
  static bool InStore(int r, int k) { return r >= 1 && r <= Rows && k >= 1 && k <= Columns; }
  bool Open(int r, int k) const { return InStore(r, k) && IsPassable(Code(r, k)); }
  // The hero keeps out of the ghost house, whose way out the hunters
  // guard; found inside, he leaves it upwards.
  bool HeroMayEnter(int r, int k, int dir) const {
    const bool house = k == HouseCol && r >= HouseTopRow && r <= HouseBottomRow;
    return Open(r, k) && (!house || dir == Up);
  }
  const BotCell* Landing(int r, int k) const {
    if (Code(r, k) == 300 && LandLeft.R != 0) return &LandLeft;
    if (Code(r, k) == 301 && LandRight.R != 0) return &LandRight;
    return nullptr;
  }
};

int Reverse(int dir) {
  constexpr int reverse[] = {0, Down, Up, Left, Right};
  return dir >= 1 && dir <= 4 ? reverse[dir] : 0;
}

bool InGrid(BotCell c) { return c.R >= 0 && c.R <= Rows + 1 && c.K >= 0 && c.K <= Columns + 1; }

// The hero's ways from the seeds: the pixels to every cell and the first way
// taken. With a danger grid the spread only enters cells it reaches Margin
// pixels before any hunter, and a way that passes close before a hunter
// counts as longer, so the hero keeps his distance where he can.
struct Spread {
  Grid Dist, Cost, First;

  Spread(const Field& f, const std::vector<Seed>& seeds, const Grid* danger, int margin = Margin) {
    for (auto& row : Dist) row.fill(Unreached);
    for (auto& row : Cost) row.fill(Unreached);
    for (auto& row : First) row.fill(0);
    using Entry = std::tuple<int, int, int>;  // cost, row, column
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    auto reach = [&](BotCell c, int dist, int cost, int first) {
      if (!InGrid(c)) return;
      int extra = 0;
      if (danger && dist > 0) {
        const int lead = (*danger)[c.R][c.K] - dist;
        if (lead <= margin) return;
        extra = std::max(0, CloseLead - lead);
      }
      cost += extra;
      if (cost >= Cost[c.R][c.K]) return;
      Cost[c.R][c.K] = cost;
      Dist[c.R][c.K] = dist;
      First[c.R][c.K] = first;
      open.push({cost, c.R, c.K});
    };
    for (const Seed& s : seeds) {
      reach(s.At, s.Cost, s.Cost, s.Dir);
      if (Field::InStore(s.At.R, s.At.K))
        if (const BotCell* land = f.Landing(s.At.R, s.At.K)) reach(*land, s.Cost, s.Cost, s.Dir);
    }
    while (!open.empty()) {
      const auto [cost, r, k] = open.top();
      open.pop();
      if (cost != Cost[r][k]) continue;
      // The hero never stands in a tunnel mouth: it puts him at the far end at once.
      if (Dist[r][k] > 0 && f.Landing(r, k)) continue;
      for (const Way& w : Ways) {
        const BotCell n{r + w.DR, k + w.DK};
        if (!f.HeroMayEnter(n.R, n.K, w.Dir)) continue;
        const int first = First[r][k] != 0 ? First[r][k] : w.Dir;
        reach(n, Dist[r][k] + 10, cost + 10, first);
        if (const BotCell* land = f.Landing(n.R, n.K)) reach(*land, Dist[r][k] + 10, cost + 10, first);
      }
    }
  }
};

// How soon a ghost can be in each cell. A ghost that never turns back
// (the wanderers) is spread with its heading: it goes on ahead and turns
// back only in a dead end.
Grid GhostReach(const Field& f, int x, int y, int dir, bool mayTurnBack) {
  using Entry = std::tuple<int, int, int, int>;  // cost, row, column, heading
  std::array<Grid, 5> best;
  for (Grid& gr : best)
    for (auto& row : gr) row.fill(Unreached);
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  auto reach = [&](BotCell c, int cost, int heading) {
    if (!InGrid(c) || cost >= best[heading][c.R][c.K]) return;
    best[heading][c.R][c.K] = cost;
    open.push({cost, c.R, c.K, heading});
  };
  if (mayTurnBack || dir < 1 || dir > 4) dir = 0;
  for (const Seed& s : SeedsOf(x, y))
    if (dir == 0 || s.Dir == 0 || s.Dir == dir) {
      reach(s.At, s.Cost, dir);
      if (Field::InStore(s.At.R, s.At.K))
        if (const BotCell* land = f.Landing(s.At.R, s.At.K)) reach(*land, s.Cost, dir);
    }
  // Off its axis the heading says nothing: either way then.
  if (open.empty())
    for (const Seed& s : SeedsOf(x, y)) reach(s.At, s.Cost, 0);
  while (!open.empty()) {
    const auto [cost, r, k, heading] = open.top();
    open.pop();
    if (cost != best[heading][r][k]) continue;
    bool moved = false;
    for (int pass = 0; pass < 2 && !moved; ++pass)
      for (const Way& w : Ways) {
        // First every way but back; back only from a dead end.
        if (heading != 0 && (pass == 0) == (w.Dir == Reverse(heading))) continue;
        const BotCell n{r + w.DR, k + w.DK};
        if (!f.Open(n.R, n.K)) continue;
        moved = true;
        const int h = heading == 0 ? 0 : w.Dir;
        reach(n, cost + 10, h);
        if (const BotCell* land = f.Landing(n.R, n.K)) reach(*land, cost + 10, h);
      }
  }
  Grid soonest;
  for (int r = 0; r < Rows + 2; ++r)
    for (int k = 0; k < Columns + 2; ++k) {
      soonest[r][k] = Unreached;
      for (const Grid& gr : best) soonest[r][k] = std::min(soonest[r][k], gr[r][k]);
    }
  return soonest;
}

struct GhostView {
  int X, Y, Dir, Scared;
  bool Hunter;  // may turn back at any cell centre to come after the hero
};

// How much the hero dares.
struct Boldness {
  bool WantPower = false;  // power pellets are targets like pellets
  bool NeedRoom = true;    // a target must leave him room to go on
  int Margin = ::Margin;
  bool IgnoreGhosts = false;  // straight to the nearest pellet, whoever is in the way
};

InputStates KeyFor(int dir) {
  InputStates keys;
  for (const Way& w : Ways)
    if (w.Dir == dir) keys.set(w.Key);
  return keys;
}

// The way the hero should go now, by the maze and the ghosts as they stand.
int PlanWay(const Game& g, const Boldness& bold) {
  const Field f(g);
  // Pinky pounces when the hero comes near; Clyde only wanders.
  const bool pinkyNear = std::abs(g.PinkyX - g.HeroX) < 60 && std::abs(g.PinkyY - g.HeroY) < 60;
  const GhostView ghosts[] = {{g.BlinkyX, g.BlinkyY, g.BlinkyDir, g.BlinkyScared, true},
                              {g.InkyX, g.InkyY, g.InkyDir, g.InkyScared, true},
                              {g.PinkyX, g.PinkyY, g.PinkyDir, g.PinkyScared, pinkyNear},
                              {g.ClydeX, g.ClydeY, g.ClydeDir, g.ClydeScared, false}};

  // How soon a ghost that is not frightened (or soon calm again) can be in each cell.
  Grid danger;
  for (auto& row : danger) row.fill(Unreached);
  for (const GhostView& gh : ghosts) {
    if (gh.Scared >= ScaredSafeTicks || bold.IgnoreGhosts) continue;
    const Grid reach = GhostReach(f, gh.X, gh.Y, gh.Dir, gh.Hunter);
    for (int r = 0; r < Rows + 2; ++r)
      for (int k = 0; k < Columns + 2; ++k) danger[r][k] = std::min(danger[r][k], reach[r][k]);
  }

  const bool wantPower = bold.WantPower, needRoom = bold.NeedRoom;
  const int margin = bold.Margin;

  const std::vector<Seed> heroSeeds = SeedsOf(g.HeroX, g.HeroY);
  const Spread safe(f, heroSeeds, &danger, margin);

  // From a target the hero must still be able to get on, ahead of the hunters.
  auto roomAfter = [&](int r, int k) {
    if (!needRoom) return true;
    const Spread after(f, {{{r, k}, safe.Dist[r][k], 0}}, &danger, margin);
    int room = 0;
    for (const auto& row : after.Dist)
      for (int d : row)
        if (d != Unreached) room = std::max(room, d - safe.Dist[r][k]);
    return room >= EscapeRoom;
  };
  // The first way to the cheapest cell that passes a test and leaves room.
  auto wayTo = [&](auto wanted, int range) {
    std::vector<std::tuple<int, int, int>> found;  // cost, row, column
    for (int r = 1; r <= Rows; ++r)
      for (int k = 1; k <= Columns; ++k)
        if (safe.Dist[r][k] <= range && wanted(r, k)) found.push_back({safe.Cost[r][k], r, k});
    std::sort(found.begin(), found.end());
    for (std::size_t i = 0; i < found.size() && i < 8; ++i) {
      const auto [cost, r, k] = found[i];
      if (safe.First[r][k] != 0 && roomAfter(r, k)) return safe.First[r][k];
    }
    return 0;
  };

  // A frightened ghost near enough to catch before it calms down.
  int chaseBest = Unreached, dir = 0;
  for (const GhostView& gh : ghosts) {
    if (gh.Scared < ScaredSafeTicks) continue;
    for (const Seed& s : SeedsOf(gh.X, gh.Y)) {
      if (!Field::InStore(s.At.R, s.At.K)) continue;
      const int d = safe.Dist[s.At.R][s.At.K];
      if (d <= ChaseRange && 2 * d + 40 < gh.Scared && d < chaseBest) {
        chaseBest = d;
        dir = safe.First[s.At.R][s.At.K];
      }
    }
  }
  if (chaseBest != Unreached) return dir != 0 ? dir : g.HeroDir;

  int threat = Unreached;
  for (const Seed& s : heroSeeds)
    if (InGrid(s.At)) threat = std::min(threat, danger[s.At.R][s.At.K]);
  if (threat < ThreatRange && PelletsLeft(g) < SavePowerPellets) {
    dir = wayTo([&](int r, int k) { return f.Code(r, k) == 1; }, PowerPelletRange);
    if (dir != 0) return dir;
  }

  // Pellets in the counted part of the field, and bonus items close by.
  dir = wayTo(
      [&](int r, int k) {
        const int code = f.Code(r, k);
        return (code == 2 && r <= 18 && k <= 30) || (code == 1 && wantPower) || (code >= 201 && code <= 205 && safe.Dist[r][k] <= BonusRange);
      },
      Unreached - 1);
  if (dir != 0) return dir;

  // Nothing to eat safely: to the reachable cell farthest from the hunters.
  int farthest = -1;
  for (int r = 1; r <= Rows; ++r)
    for (int k = 1; k <= Columns; ++k)
      if (safe.Dist[r][k] != Unreached && safe.First[r][k] != 0 && danger[r][k] > farthest) {
        farthest = danger[r][k];
        dir = safe.First[r][k];
      }
  if (dir != 0) return dir;

  // Cut off everywhere: the neighbour the hunters reach last.
  farthest = -1;
  for (const Seed& s : heroSeeds) {
    if (s.Dir != 0) {
      if (InGrid(s.At) && danger[s.At.R][s.At.K] > farthest) {
        farthest = danger[s.At.R][s.At.K];
        dir = s.Dir;
      }
      continue;
    }
    for (const Way& w : Ways) {
      const int r = s.At.R + w.DR, k = s.At.K + w.DK;
      if (f.Open(r, k) && danger[r][k] > farthest) {
        farthest = danger[r][k];
        dir = w.Dir;
      }
    }
  }
  return dir != 0 ? dir : g.HeroDir;
}

// Luring: first to a chosen cell, whoever is in the way, then straight to
// the nearest pellet. A hunter parked in a dead end comes out only when the
// hero stands where its chase points out of it.
int LureWay(const Game& g, BotCell& goal) {
  if (goal.R != 0) {
    const Field f(g);
    const Spread s(f, SeedsOf(g.HeroX, g.HeroY), nullptr);
    if (s.Dist[goal.R][goal.K] == 0 || s.First[goal.R][goal.K] == 0)
      goal = {};
    else
      return s.First[goal.R][goal.K];
  }
  return PlanWay(g, {true, false, Margin, true});
}

// A copy of the game for trying a way ahead: no sound, no sleeping, and the
// keys come from the planner instead of a player.
class RolloutBackend : public HeadlessBackend {
 public:
  std::function<InputStates()> Policy;
  InputStates PollInput(std::span<const KeyBinding>) override { return Policy(); }
  void PlayWave(int) override {}
  void PlayMusic(const std::string&) override {}
  void StopMusic() override {}
  void CloseMusic() override {}
  void Sleep(int) override {}
};

// The rest of a tick after its only step at the normal speed, as the game
// timer's tick ends: the bonus-item clock, the markers' times, the parity.
void TickTail(Game& g) {
  g.FruitClock += 1;
  if (g.EatenShowTime > 0) g.EatenShowTime -= 1;
  if (g.FruitClock == 700) {
    BonusItemDecision(g);
    g.FruitClock = 1;
  }
  g.TickParity = 1 - g.TickParity;
  if (g.PointsShowTime > 0) g.PointsShowTime -= 1;
}

}  // namespace

int PelletsLeft(const Game& g) {
  int n = 0;
  for (int r = 1; r <= 18; ++r)
    for (int k = 1; k <= 30; ++k) n += g.Maze.Read(r, k, g.Level) == 2;
  return n;
}

struct Bot::Lookahead {
  RolloutBackend Backend;
  Game Sim{Backend};
  int Way = 0;
  bool FirstPoll = true;
  Boldness Then;   // how the planner steers after the first poll
  bool Luring = false;
  BotCell Goal;       // where a lure leads, until he is there

  Lookahead() { Backend.Policy = [this] { return Poll(); }; }

  // The tried way at the first poll; after that the planner's at every
  // grid point. A lure is steered by LureWay from its first poll on, as
  // the bot steers it: what the copy does, the game will do.
  InputStates Poll() {
    const bool decide = Sim.HeroX % 10 == 0 && Sim.HeroY % 10 == 0;
    if (Luring && (FirstPoll || decide))
      Way = LureWay(Sim, Goal);
    else if (!FirstPoll && decide)
      Way = PlanWay(Sim, Then);
    FirstPoll = false;
    return KeyFor(Way);
  }

  // Plays the copy from the game as it stands at the poll of a step: that
  // step, the rest of its tick, then whole ticks. Returns the ticks the hero
  // lives through, up to `horizon`.
  int Run(const Game& g, int horizon) {
    static_cast<GameState&>(Sim) = g;
    Sim.Generator = g.Generator;
    // The extra-life keys are left out: a life lost shows as one less.
    Sim.DXInput1.States = g.DXInput1.States;
    Sim.DXInput1.States.reset(KeyF11).reset(KeyF9);
    FirstPoll = true;
    const int level = g.Level;
    // At the faster speeds a later step of the same tick clears the caught
    // flag, so the lives tell too.
    auto caught = [&] { return Sim.HeroCaught || Sim.Lives < g.Lives; };
    HeroStep(Sim);
    if (caught()) return 0;
    InkyStep(Sim);
    ClydeStep(Sim);
    BlinkyStep(Sim);
    PinkyStep(Sim);
    TickTail(Sim);
    if (caught()) return 0;
    for (int t = 1; t <= horizon && Sim.Level == level; ++t) {
      GameTick(Sim);
      if (caught()) return t;
    }
    return horizon;
  }

  // Going `dir` now and then as `then` steers.
  int Survives(const Game& g, int dir, const Boldness& then) {
    Luring = false;
    Then = then;
    Way = dir;
    return Run(g, Horizon);
  }

  // The pellets a lure by `goal` gets him within LureHorizon, or -1 if he is caught.
  int LureEats(const Game& g, BotCell goal) {
    Luring = true;
    Goal = goal;
    const int before = PelletsLeft(g);
    const bool lives = Run(g, LureHorizon) >= LureHorizon;
    const int eaten = Sim.Level != g.Level ? before : before - PelletsLeft(Sim);
    return lives ? eaten : -1;
  }
};

Bot::Bot(const Game& g) : g_(g), ahead_(std::make_unique<Lookahead>()) {}
Bot::~Bot() = default;

InputStates Bot::Keys() {
  InputStates keys;
  if (g_.Started == 0 && g_.BannerFrame != 33) {
    // The story and the opening: Esc skips them. The menu's banner has
    // not turned yet.
    keys.set(KeyEscape);
  } else if (g_.StepCount == 0) {
    // The menu (its first one or after a game over), or the first step of
    // a new game, where Enter does nothing: start the game, with care again.
    keys.set(KeyEnter);
    Reckless = false;
  } else {
    keys = KeyFor(Steer());
  }
  return keys;
}

int Bot::Steer() {
  const int pellets = PelletsLeft(g_);
  if (pellets != lastPellets_ || g_.Level != lastLevel_) {
    stepsSinceEat_ = 0;
    luring_ = false;
    nextLureSearch_ = DesperateAfterSteps;
  }
  lastPellets_ = pellets;
  lastLevel_ = g_.Level;
  stepsSinceEat_ += 1;
  const bool wantPower = stepsSinceEat_ > PowerAfterSteps || pellets < EndgamePellets;
  const bool onGrid = g_.HeroX % 10 == 0 && g_.HeroY % 10 == 0;

  // Kept from the pellets for very long: a lure found by trying many on the
  // copy of the game is played out as tried, until a pellet is eaten.
  if (!Reckless && !luring_ && stepsSinceEat_ >= nextLureSearch_) {
    nextLureSearch_ = stepsSinceEat_ + LureSearchEvery;
    const Field f(g_);
    int most = 0;
    for (int r = 2; r <= 18; r += 2)
      for (int k = 1; k <= 31; k += 3) {
        if (!f.HeroMayEnter(r, k, Down)) continue;
        const int eats = ahead_->LureEats(g_, {r, k});
        if (eats > most) most = eats, goal_ = {r, k}, luring_ = true;
      }
    lureWay_ = 0;
  }
  if (luring_) {
    if (lureWay_ == 0 || onGrid) lureWay_ = LureWay(g_, goal_);
    return lureWay_;
  }

  // First the straight way to the nearest pellet: taken when, tried ahead,
  // it does not get him caught. Between grid points he goes on as decided.
  const Boldness greedy{wantPower, false, Margin, true};
  const int straight = PlanWay(g_, greedy);
  if (Reckless || (!onGrid && straight == g_.HeroDir)) return straight;
  if (ahead_->Survives(g_, straight, greedy) >= Horizon) return straight;

  // Else the careful plan, which grows bolder the longer he is kept from
  // the pellets; if that too gets him caught, the way he lives longest on.
  const Boldness careful{wantPower, stepsSinceEat_ <= NoRoomAfterSteps,
                         stepsSinceEat_ > BoldAfterSteps ? BoldMargin : Margin};
  const Boldness steady{false, false, Margin};
  const int way = PlanWay(g_, careful);
  if (!onGrid && way == g_.HeroDir) return way;
  int best = way, longest = ahead_->Survives(g_, way, steady);
  if (longest >= Horizon) return way;
  const Field f(g_);
  for (const Way& w : Ways) {
    if (w.Dir == way) continue;
    bool possible = false;
    for (const Seed& s : SeedsOf(g_.HeroX, g_.HeroY))
      possible |= onGrid ? f.Open(s.At.R + w.DR, s.At.K + w.DK) : s.Dir == w.Dir;
    if (!possible) continue;
    const int lives = ahead_->Survives(g_, w.Dir, steady);
    if (lives > longest) best = w.Dir, longest = lives;
    if (longest >= Horizon) break;
  }
  return best;
}

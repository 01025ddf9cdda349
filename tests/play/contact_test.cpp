// Ghost contact: caught or eaten, the death animation and the eaten-ghost marker.
#include <cstdlib>
#include <ostream>

#include "ghosts/ghosts.h"
#include "hero/hero.h"
#include "play/play_fixture.h"

namespace {

// The hero at (100, 50); the ghosts wait at home, 20 and more pixels away.
void HeroAt100x50(Game& g) {
  g.HeroX = 100;
  g.HeroY = 50;
}

void Touch(Game& g) {
  MeasureGhostDistances(g);
  CheckGhostContact(g);
}

struct ContactCase {
  int Dx, Dy;  // Blinky's offset from the hero
  bool Caught;
};

std::ostream& operator<<(std::ostream& os, const ContactCase& c) {
  return os << "Blinky at (" << c.Dx << ", " << c.Dy << ") from the hero";
}

class ContactTest : public ::testing::TestWithParam<ContactCase> {};

TEST_P(ContactTest, CloserThan5PixelsOnBothAxesTouches) {
  const ContactCase c = GetParam();
  PlayGame t;
  Game& g = t.g();
  HeroAt100x50(g);
  g.BlinkyX = 100 + c.Dx;
  g.BlinkyY = 50 + c.Dy;

  Touch(g);

  EXPECT_EQ(g.BlinkyDistX, std::abs(c.Dx));
  EXPECT_EQ(g.BlinkyDistY, std::abs(c.Dy));
  EXPECT_EQ(g.Lives, c.Caught ? 3 : 4);
  EXPECT_EQ(g.HeroCaught, c.Caught ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ContactTest,
                         ::testing::Values(ContactCase{4, 4, true}, ContactCase{-4, -4, true},
                                           ContactCase{3, 0, true}, ContactCase{0, 0, true},
                                           ContactCase{5, 0, false}, ContactCase{0, 5, false},
                                           ContactCase{-5, 4, false}, ContactCase{4, -5, false}));

TEST(CheckGhostContact, TwoFrightenedGhostsAreEatenInOneStep) {
  PlayGame t;
  Game& g = t.g();
  HeroAt100x50(g);
  g.Score = 1000;
  g.ClydeX = 103, g.ClydeY = 50, g.ClydeScared = 80;
  g.PinkyX = 100, g.PinkyY = 46, g.PinkyScared = 80;

  Touch(g);

  EXPECT_EQ(g.Score, 1000 + 200 + 400);
  EXPECT_EQ(g.EatenPoints, 400);
  EXPECT_EQ(g.EatenMarkX, 90);
  EXPECT_EQ(g.EatenMarkY, 40);
  EXPECT_EQ(g.EatenShowTime, 200);
  EXPECT_EQ(t.CountSound("wave 5"), 2);
  EXPECT_EQ(g.GhostEatCount, 2);
  EXPECT_EQ((std::vector<int>{g.ClydeX, g.ClydeY, g.ClydeScared, g.PinkyX, g.PinkyY, g.PinkyScared}),
            (std::vector<int>{160, 80, 0, 160, 80, 0}));
  EXPECT_EQ(g.Lives, 4);
}

TEST(CheckGhostContact, ClydeIsEatenThenBlinkyCatchesTheHero) {
  PlayGame t;
  Game& g = t.g();
  HeroAt100x50(g);
  g.ClydeX = 101, g.ClydeY = 51, g.ClydeScared = 40;
  g.BlinkyX = 99, g.BlinkyY = 50;
  g.InkyScared = 40;

  Touch(g);

  EXPECT_EQ(g.Score, 200);
  EXPECT_EQ(g.Lives, 3);
  EXPECT_EQ(t.Backend.Sounds, (std::vector<std::string>{"wave 5", "wave 3"}));
  EXPECT_EQ(g.InkyScared, 0);
}

TEST(CheckGhostContact, BlinkyCatchesBeforeInkyCanBeEaten) {
  PlayGame t;
  Game& g = t.g();
  HeroAt100x50(g);
  g.BlinkyX = 100, g.BlinkyY = 52;
  g.InkyX = 102, g.InkyY = 50, g.InkyScared = 40;
  g.GhostEatCount = 1;

  Touch(g);

  EXPECT_EQ(g.Lives, 3);
  EXPECT_EQ(g.Score, 0);
  EXPECT_EQ(t.CountSound("wave 5"), 0);
  EXPECT_EQ(g.GhostEatCount, 1);
  EXPECT_EQ(g.InkyScared, 0);
  EXPECT_EQ(g.EatenShowTime, 0);
}

TEST(EatGhost, PointsDoubleUpTo1600ThenStartAgain) {
  PlayGame t;
  Game& g = t.g();
  HeroAt100x50(g);
  const int points[] = {200, 400, 800, 1600, 200};
  const int count[] = {1, 2, 3, 0, 1};  // the fourth ghost sets it back
  int score = 0;
  for (int k = 0; k < 5; ++k) {
    g.InkyX = 100, g.InkyY = 50, g.InkyScared = 30;
    Touch(g);
    score += points[k];
    EXPECT_EQ(g.EatenPoints, points[k]) << "ghost " << k + 1;
    EXPECT_EQ(g.Score, score) << "ghost " << k + 1;
    EXPECT_EQ(g.GhostEatCount, count[k]) << "ghost " << k + 1;
  }
}

TEST(EatGhost, DrawsTheMarkerAtTheHeroThenWipesAllFourGhosts) {
  PlayGame t;
  Game& g = t.g();
  HeroAt100x50(g);
  g.DXDraw1.Surface.Fill(Rgb(10, 20, 30));
  g.ClydeX = 102, g.ClydeY = 52, g.ClydeScared = 30;
  g.BlinkyX = 40, g.BlinkyY = 30;
  g.InkyX = 200, g.InkyY = 140;
  g.PinkyX = 250, g.PinkyY = 60;
  g.GhostEatCount = 2;  // this one is worth 800: image 82

  Surface expected = g.DXDraw1.Surface;
  const auto& pics = g.DXImageList1.Items;
  expected.Blit(pics[82], 90, 40);
  for (auto [x, y] : {std::pair{102, 52}, {40, 30}, {200, 140}, {250, 60}}) expected.Blit(pics[103], x - 10, y - 10);

  EatGhost(g, GhostId::Clyde);

  EXPECT_TRUE(SameArea(g.DXDraw1.Surface, expected, 0, 0, 320, 180));  // the status line lies below
  EXPECT_EQ((std::vector<int>{g.ClydeX, g.ClydeY, g.ClydeScared}), (std::vector<int>{160, 80, 0}));
  EXPECT_EQ((std::vector<int>{g.BlinkyX, g.BlinkyY}), (std::vector<int>{40, 30}));
  EXPECT_EQ(t.Backend.Sounds, std::vector<std::string>{"wave 5"});
  EXPECT_EQ(t.Backend.Presents, 0);
}

TEST(DeathAnimation, ShowsFourStagesOf400MsWhereTheHeroStands) {
  PlayGame t;
  Game& g = t.g();
  HeroAt100x50(g);
  std::vector<Surface> frames;
  t.Backend.OnPresent = [&](const Surface& s) { frames.push_back(s); };

  DeathAnimation(g);

  EXPECT_EQ(t.Backend.Events, (std::vector<std::string>{"wave 3", "present", "sleep 400", "present", "sleep 400",
                                                        "present", "sleep 400", "present", "sleep 400"}));
  EXPECT_EQ(g.QuickRedraw, 1);
  ASSERT_EQ(frames.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    Surface expected = frames[k];
    expected.Blit(g.DXImageList1.Items[61 + k], 90, 40);
    EXPECT_TRUE(SameArea(frames[k], expected, 90, 40, 101, 51)) << "stage " << k;
  }
}

TEST(LoseLife, LastLifeStillRunsTheWholeAnimationAndPutsEveryoneHome) {
  PlayGame t;
  Game& g = t.g();
  HeroAt100x50(g);
  g.Lives = 1;
  g.Score = 777;
  g.HeroDir = 1, g.WantedDir = 2;
  g.ClydeX = 103, g.ClydeY = 48;
  g.InkyX = 30, g.InkyY = 30, g.InkyScared = 12;
  g.FruitsShown = 2;
  g.GhostEatCount = 2;
  t.SetCell(3, 3, 2);
  t.SetCell(4, 4, 0);

  Touch(g);

  EXPECT_EQ(g.Lives, 0);
  EXPECT_EQ(g.HeroCaught, 1);
  EXPECT_EQ(t.Backend.Sleeps, (std::vector<int>{400, 400, 400, 400}));
  EXPECT_EQ(t.CountSound("wave 3"), 1);
  EXPECT_EQ((std::vector<int>{g.HeroX, g.HeroY, g.HeroDir, g.WantedDir}), (std::vector<int>{160, 100, 4, 4}));
  for (int x : {g.ClydeX, g.BlinkyX, g.InkyX, g.PinkyX}) EXPECT_EQ(x, 160);
  for (int y : {g.ClydeY, g.BlinkyY, g.InkyY, g.PinkyY}) EXPECT_EQ(y, 80);
  for (int s : {g.ClydeScared, g.BlinkyScared, g.InkyScared, g.PinkyScared}) EXPECT_EQ(s, 0);
  // The level goes on as it was.
  EXPECT_EQ(g.Score, 777);
  EXPECT_EQ(g.FruitsShown, 2);
  EXPECT_EQ(g.GhostEatCount, 2);
  EXPECT_EQ(t.Cell(3, 3), 2);
}

}  // namespace

// The opening: after the story, the four ghosts carry the pieces of the
// maker's logo onto the screen and leave; the title music starts; the hero
// runs across the logo twice and eats it; "presents" and the author's line
// appear in turn; the title lettering sharpens out of a coarse mosaic.
// Esc skips to the end at every check.
#include <array>

#include "core/game.h"
#include "front_end/front_end.h"
#include "hero/hero.h"
#include "maze/maze.h"

namespace {

constexpr int EraseBlock = 90;  // loschbig.bmp: 100 x 100 black

// One animated step: a loop variable from First to Last (by one), and for
// each value an erase block at (BlockX, BlockY), a logo piece at the same
// place (none for -1), and a ghost at (GhostX, GhostY); positions are offset
// by the loop variable along the moving axis.
struct CarryStep {
  bool Horizontal;  // the loop variable is x (else y)
  int First, Last;
  int Fixed;        // the other coordinate of the block and piece
  int Piece;        // logo piece image, -1 for none
  int Ghost;        // ghost image
  int GhostDX, GhostDY;  // ghost offset from the block's corner
};

// The ghosts bring the pieces in from the sides along y 100 and leave
// upwards or downwards; each block wipes the previous frame of its own
// piece and ghost and never reaches the pieces already in place.
constexpr std::array<CarryStep, 8> CarrySteps = {{
    {true, 0, 120, 100, 89, 67, 19, 5},    // Clyde brings piece 1 from the left
    {false, 100, 220, 139, -1, 59, 1, 5},  // and leaves downwards
    {true, 340, 136, 100, 87, 70, 19, 5},  // Blinky brings piece 2 from the right
    {false, 100, -20, 153, -1, 71, 1, 5},  // and leaves upwards
    {true, 340, 151, 100, 88, 77, 10, 5},  // Inky brings piece 3
    {false, 100, 220, 159, -1, 74, 1, 5},  // and leaves downwards
    {true, 340, 157, 100, 86, 81, 12, 5},  // Pinky brings piece 4
    {false, 100, 201, 167, -1, 78, 1, 5},  // and leaves downwards
}};

// Polls the keyboard: true when Esc ends the opening.
bool EscPressed(Game& g) {
  g.DXInput1.PollKeys();
  return g.DXInput1.IsSet(KeyEscape);
}

bool Carry(Game& g, const CarryStep& s) {
  const int dir = s.Last >= s.First ? 1 : -1;
  for (int v = s.First;; v += dir) {
    if (EscPressed(g)) return false;
    const int x = s.Horizontal ? v : s.Fixed, y = s.Horizontal ? s.Fixed : v;
    g.DXDraw1.DrawImage(g.DXImageList1, EraseBlock, x, y);
    if (s.Piece >= 0) g.DXDraw1.DrawImage(g.DXImageList1, s.Piece, x, y);
    g.DXDraw1.DrawImage(g.DXImageList1, s.Ghost, x + s.GhostDX, y + s.GhostDY);
    g.DXDraw1.Present();
    g.Sleep(5);
    if (v == s.Last) return true;
  }
}

// The hero runs along a row and eats a lane through the logo: EraseHero
// leaves black where he has just been.
bool HeroRun(Game& g, int from, int to, int y, int dir) {
  const int step = to >= from ? 1 : -1;
  for (int x = from;; x += step) {
    if (EscPressed(g)) return false;
    g.HeroX = x;
    g.HeroY = y;
    g.HeroDir = dir;
    DrawHero(g);
    g.DXDraw1.Present();
    g.Sleep(1);
    EraseHero(g);
    if (x == to) return true;
  }
}

void ShowAndWait(Game& g, int image, int x, int y, int ms) {
  g.DXDraw1.DrawImage(g.DXImageList1, image, x, y);
  g.DXDraw1.Present();
  g.Sleep(ms);
}

// Three blocks over the lettering's area: columns 20..317, rows 50..149.
void EraseTitle(Game& g) {
  for (int x : {20, 119, 218}) g.DXDraw1.DrawImage(g.DXImageList1, EraseBlock, x, 50);
}

// The title lettering from coarse to sharp: image, pause after it.
struct TitleStage {
  int Image;
  int PauseMs;
};
constexpr std::array<TitleStage, 4> TitleStages = {{{96, 300}, {95, 300}, {94, 150}, {93, 6500}}};

// Everything after the story; returns early when Esc is seen.
void Animate(Game& g) {
  for (const CarryStep& s : CarrySteps)
    if (!Carry(g, s)) return;

  g.MediaPlayer1.PlayMusic("2.mid");
  g.Sleep(1500);
  if (!HeroRun(g, -20, 340, 120, 3) || !HeroRun(g, 340, -50, 110, 4)) return;

  ShowAndWait(g, EraseBlock, 120, 99, 1100);
  g.DXDraw1.DrawImage(g.DXImageList1, 91, 90, 99);  // presents
  g.DXDraw1.Present();
  if (EscPressed(g)) return;
  g.Sleep(3500);
  g.DXDraw1.DrawImage(g.DXImageList1, EraseBlock, 90, 99);
  g.DXDraw1.Present();
  g.DXDraw1.DrawImage(g.DXImageList1, 92, 0, 99);  // the author's line
  g.DXDraw1.Present();
  if (EscPressed(g)) return;
  g.Sleep(2500);
  for (int x : {0, 99, 198}) g.DXDraw1.DrawImage(g.DXImageList1, EraseBlock, x, 99);

  for (std::size_t i = 0; i < TitleStages.size(); ++i) {
    if (i > 0) EraseTitle(g);
    g.DXDraw1.DrawImage(g.DXImageList1, TitleStages[i].Image, 20, 50);
    g.DXDraw1.Present();
    if (EscPressed(g)) return;
    g.Sleep(TitleStages[i].PauseMs);
  }
}

}  // namespace

void OpeningSequence(Game& g) {
  StorySequence(g);
  g.Sleep(1000);
  g.MediaPlayer1.CloseMusic();
  Animate(g);
  // The end, also the target of every Esc check: a black screen.
  EraseTitle(g);
  ClearScreen(g);
  g.DXDraw1.Present();
}

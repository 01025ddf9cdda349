// The title menu: the turning banner and the box of four entries.
#include <array>

#include "core/game.h"
#include "front_end/front_end.h"

namespace {

// One frame of the banner's turn: the strip of the banner list and where
// its left edge goes (y is always 40). Frames 1..16 run down this table,
// frames 17..32 back up it: the banner narrows to a line, shows its
// mirrored back widening and narrowing, and opens out to the front again.
struct BannerStrip {
  int Item;
  int X;  // (320 - width) / 2
};

constexpr std::array<BannerStrip, 16> BannerStrips = {{
    {0, 0},    {1, 10},  {2, 35},  {3, 60},  {4, 85},  {5, 110}, {6, 135}, {7, 157},
    {8, 157},  {9, 135}, {10, 110}, {11, 85}, {12, 60}, {13, 35}, {14, 10}, {15, 0},
}};

constexpr int BannerEraser = 16;  // alosch.bmp: black over the whole band
constexpr int MenuBoxes = 97;     // + MenuChoice: menuselect1.bmp .. menuselect4.bmp
constexpr int MenuX = 74, MenuY = 115;

enum MenuEntry { NewGame = 1, Story = 2, Credits = 3, Quit = 4 };

void DrawMenuBox(Game& g) {
  g.DXDraw1.DrawImage(g.DXImageList1, MenuBoxes + g.MenuChoice, MenuX, MenuY);
  g.DXDraw1.Present();
}

// Polls until Up, Down or Enter is seen; all three are tested in every poll,
// so Up with Down cancels out and Enter with a move takes the entry moved to.
void WaitForMenuKey(Game& g) {
  g.MenuConfirmed = 0;
  for (;;) {
    g.DXInput1.PollKeys();
    bool seen = false;
    if (g.DXInput1.IsSet(KeyUp)) g.MenuChoice -= 1, seen = true;
    if (g.DXInput1.IsSet(KeyDown)) g.MenuChoice += 1, seen = true;
    if (g.DXInput1.IsSet(KeyEnter)) g.MenuConfirmed = 1, seen = true;
    if (seen) return;
    // Nothing held: let the machine rest until a key may have changed.
    g.Platform.WaitForInput();
  }
}

}  // namespace

void BannerTurn(Game& g) {
  for (g.BannerFrame = 1; g.BannerFrame != 33; ++g.BannerFrame) {
    const int row = g.BannerFrame <= 16 ? g.BannerFrame - 1 : 32 - g.BannerFrame;
    g.DXDraw1.DrawImage(g.DXImageList3, BannerEraser, 0, 40);
    g.DXDraw1.DrawImage(g.DXImageList3, BannerStrips[row].Item, BannerStrips[row].X, 40);
    g.DXDraw1.Present();
    g.Sleep(40);
  }
}

void TitleMenu(Game& g) {
  for (;;) {
    BannerTurn(g);
    g.MenuConfirmed = 0;
    g.MenuChoice = NewGame;
    DrawMenuBox(g);
    while (g.MenuConfirmed == 0) {
      WaitForMenuKey(g);
      // The menu wraps round at both ends.
      if (g.MenuChoice <= 0) g.MenuChoice = Quit;
      if (g.MenuChoice >= 5) g.MenuChoice = NewGame;
      DrawMenuBox(g);
      // Holding Up or Down moves one entry every 200 ms.
      if (g.MenuConfirmed == 0) g.Sleep(200);
    }
    BannerTurn(g);
    switch (g.MenuChoice) {
      case NewGame:
        return;
      case Story:
        StorySequence(g);
        break;
      case Credits:
        CreditsSequence(g);
        break;
      case Quit:
        // The program ends when the tick that ran the menu has finished.
        g.QuitRequested = 1;
        g.Application.Terminate();
        return;
    }
    g.MenuConfirmed = 0;
  }
}

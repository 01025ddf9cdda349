// The status line under the maze: spare lives, the score on its black oval,
// and the maker's logo at the right.
#include <string>

#include "core/game.h"
#include "play_screens/play_screens.h"

namespace {

constexpr int Losch = 49;       // opaque black 11 x 11: clears a life slot
constexpr int LifeIcon = 45;    // fig2.bmp, the hero facing right
constexpr int Logo = 58;        // veltrano.bmp, 44 x 24, its lower part off the screen
constexpr int LifeSlots = 8;    // the slots cleared every time
constexpr int SlotLeft = 140, SlotStep = 12, SlotTop = 189;  // pixels

}  // namespace

// The life in play is not shown: with four lives three icons stand in the
// slots. Only eight slots are cleared, so from the ninth spare life on the
// icons lie beyond them and stay on screen when a life is lost later, until
// the maze is drawn in full again; from the eleventh they show through the
// logo's black.
void DrawStatusLine(Game& g) {
  if (g.GameWon == 1) return;  // after the final victory the line rests
  DXDraw& d = g.DXDraw1;
  for (int i = 0; i < LifeSlots; ++i) d.DrawImage(g.DXImageList1, Losch, SlotLeft + SlotStep * i, SlotTop);
  // Icons past the right edge of the screen would draw nothing.
  for (int i = 0; i <= g.Lives - 2 && SlotLeft + SlotStep * i < Surface::Width; ++i)
    d.DrawImage(g.DXImageList1, LifeIcon, SlotLeft + SlotStep * i, SlotTop);

  // The black oval wipes the old score.
  d.SetBrushStyle(BrushStyle::Solid);
  d.SetBrushColor(clBlack);
  d.FillEllipse(20, 186, 130, 200);
  d.SetFontSize(8);
  d.SetFontColor(clWhite);
  d.SetBrushStyle(BrushStyle::Clear);
  d.DrawText(40, 187, std::to_string(g.Score));
  d.ReleaseCanvas();

  d.DrawImage(g.DXImageList1, Logo, 260, 180);
}

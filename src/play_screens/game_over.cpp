// Game over: Blinky runs across the screen pulling the words GAME OVER into
// the middle, and the final score stands in red for four seconds.
#include <string>

#include "core/game.h"
#include "play_screens/play_screens.h"

namespace {

constexpr int BlinkyLeftImage = 70;  // blinky-l.bmp
constexpr int GameOverImage = 104;   // gameover.bmp, 50 x 20
constexpr int WordsStopX = 135;      // where the words come to rest, centred
constexpr int FrameMs = 5;

}  // namespace

void GameOverScreen(Game& g) {
  DXDraw& d = g.DXDraw1;
  d.SetBrushStyle(BrushStyle::Clear);
  // Not presented: the last frame of play stays on the screen meanwhile.
  d.FillBlack();
  g.MediaPlayer1.PlayMusic("gameover.mid");
  g.Sleep(2000);

  // Blinky comes in from beyond the right edge and leaves past the left one;
  // the words ride 15 pixels right of him until they reach the middle.
  for (int n = 350; n >= -100; --n) {
    d.FillBlack();
    d.DrawImage(g.DXImageList1, BlinkyLeftImage, n, 100);
    d.DrawImage(g.DXImageList1, GameOverImage, n > WordsStopX ? n + 15 : WordsStopX, 90);
    d.Present();
    g.Sleep(FrameMs);
  }

  // No font size is set: the text takes the size the canvas was left with.
  d.SetFontColor(clRed);
  d.DrawText(180, 120, std::to_string(g.Score));
  d.DrawText(140, 120, g.Text("game-over.score"));
  d.ReleaseCanvas();
  d.Present();
  g.Sleep(4000);
}

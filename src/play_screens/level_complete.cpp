// The end of a level: "Level complete" scrolls in while the score rises,
// and after the sixteenth level the castle falls and the player is praised.
#include <string>
#include <string_view>

#include "core/game.h"
#include "play_screens/play_screens.h"

namespace {

constexpr int LevelDoneWave = 6;      // levelfertig.wav
constexpr int LevelCompleteFrames = 181;
constexpr int LevelCompleteFrameMs = 2;
constexpr int LevelCompleteHoldMs = 2000;  // the last frame standing
constexpr int VictoryLevel = 17;      // the empty level after the sixteenth

// The castle's fall, in items of DXImageList2 drawn at (1, 1), each followed by a pause.
struct CastleFrame {
  int Item;
  int PauseMs;
};
constexpr int Castle = 0, CastleGrey = 3, CastleDestroyed = 4;
constexpr CastleFrame CastleFlicker[] = {
    {Castle, 3000}, {CastleGrey, 500}, {Castle, 2000}, {CastleGrey, 500}, {Castle, 1000},
    {CastleGrey, 500}, {Castle, 500},  {CastleGrey, 200}, {Castle, 200},
};
constexpr int FastFlickers = 10;  // grey and back, 50 ms each
constexpr int FastFlickerMs = 50;
constexpr CastleFrame CastleFall = {CastleDestroyed, 7000};

// The lines of praise on the text strip at the bottom, each followed by a
// pause; the words are the catalogue's.
struct PraiseLine {
  std::string_view Key;
  int PauseMs;
  bool WithScore;  // the score follows the text at x 50
};
constexpr PraiseLine PraiseLines[] = {
    {"victory.1", 4000, false}, {"victory.2", 4000, true},  {"victory.3", 3000, false},
    {"victory.4", 3000, false}, {"victory.5", 3000, false}, {"victory.6", 3000, false},
    {"victory.7", 3000, false}, {"victory.8", 3000, false}, {"victory.9", 3000, false},
    {"victory.10", 16000, false},
};

void ShowCastle(Game& g, CastleFrame frame) {
  g.DXDraw1.DrawImage(g.DXImageList2, frame.Item, 1, 1);
  g.DXDraw1.Present();
  g.Sleep(frame.PauseMs);
}

}  // namespace

void LevelCompleteScreen(Game& g) {
  // After the victory the empty levels that follow in the same tick pass
  // without a screen.
  if (g.GameWon == 1) return;
  g.MediaPlayer1.StopMusic();
  g.DXWaveList1.PlayWave(LevelDoneWave);

  // Every second level completed in this run gives a life; the count goes on
  // from one game to the next.
  g.LevelEndCount += 1;
  if (g.LevelEndCount % 2 == 0) g.Lives += 1;

  DXDraw& d = g.DXDraw1;
  d.FillBlack();
  d.ReleaseCanvas();
  d.Present();
  // The words come in from the right, two pixels a frame, while the score
  // rises from below the screen, one pixel a frame. No font size is set:
  // the text takes the size the canvas was left with.
  const std::string score = std::to_string(g.Score);
  const std::string_view title = g.Text("level-complete.title"), label = g.Text("level-complete.score");
  for (int i = 0; i < LevelCompleteFrames; ++i) {
    d.FillBlack();
    d.SetFontColor(clWhite);
    d.SetBrushStyle(BrushStyle::Clear);
    d.DrawText(398 - 2 * i, 50, title);
    d.SetFontColor(clRed);
    d.DrawText(120, 252 - i, score);
    d.DrawText(80, 252 - i, label);
    d.ReleaseCanvas();
    d.Present();
    g.Sleep(LevelCompleteFrameMs);
  }
  g.Sleep(LevelCompleteHoldMs);

  if (g.Level == VictoryLevel) {
    g.GameWon = 1;
    VictoryScreen(g);
    g.Lives = 0;
  }
}

void VictoryScreen(Game& g) {
  DXDraw& d = g.DXDraw1;
  d.FillBlack();
  d.Present();
  g.MediaPlayer1.PlayMusic("end.mid");

  // The castle flickers, ever faster, and falls. Its pictures are 320 x 170,
  // so row 0 and column 0 stay black and the strip below is left for the text.
  for (CastleFrame frame : CastleFlicker) ShowCastle(g, frame);
  for (int i = 0; i < FastFlickers; ++i) {
    ShowCastle(g, {CastleGrey, FastFlickerMs});
    ShowCastle(g, {Castle, FastFlickerMs});
  }
  ShowCastle(g, CastleFall);

  // No font colour or size is set: the lines come out in the red and the
  // size the level-complete screen left, on the black of the brush.
  for (const PraiseLine& line : PraiseLines) {
    d.SetBrushStyle(BrushStyle::Solid);
    d.SetBrushColor(clBlack);
    d.FillRect(0, 172, 320, 200);
    d.Present();
    d.DrawText(10, 180, g.Text(line.Key));
    // The final score, as the level-complete and game-over screens show it.
    if (line.WithScore) d.DrawText(50, 180, std::to_string(g.Score));
    d.ReleaseCanvas();
    d.Present();
    g.Sleep(line.PauseMs);
  }
  g.Lives = 0;
}

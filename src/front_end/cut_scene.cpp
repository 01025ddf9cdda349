// Between levels 4 and 5: the castle without its prisoner, the alarm, and
// the ghosts talking about Mumpel. Nothing skips it.
#include <array>

#include "core/game.h"
#include "front_end/front_end.h"
#include "front_end/text_line.h"

namespace {

// Blue: Inky. Red: Blinky. The first line has no pause: it flashes for one
// present and the second follows at once.
constexpr std::array<SceneLine, 5> AlarmLines = {{
    {false, clBlue, "cut-scene.1", 0},
    {true, clBlue, "cut-scene.2", 3000},
    {true, clRed, "cut-scene.3", 3000},
    {true, clRed, "cut-scene.4", 3000},
    {true, clRed, "cut-scene.5", 3000},
}};

}  // namespace

void AlarmCutScene(Game& g) {
  g.DXDraw1.FillBlack();
  g.DXWaveList1.PlayWave(7);
  g.DXDraw1.Present();
  g.DXDraw1.DrawImage(g.DXImageList2, 5, 50, 20);
  g.DXDraw1.Present();
  g.Sleep(3000);
  g.DXDraw1.SetBrushStyle(BrushStyle::Clear);
  for (const SceneLine& line : AlarmLines) {
    if (line.BoxFirst) ClearTextLine(g);
    ShowTextLine(g, line.Colour, g.Text(line.Key));
    if (line.WaitMs > 0) g.Sleep(line.WaitMs);
  }
}

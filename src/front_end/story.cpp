// The story: a dark forest at the castle wall, the castle where the four
// ghosts hold Mumpel captive, and a god who gives him the rules of the game
// as advice. Esc ends it at once.
#include <array>
#include <span>

#include "core/game.h"
#include "front_end/front_end.h"
#include "front_end/text_line.h"

namespace {

// White: the narrator and captions. Red: Blinky. Blue: Inky. Yellow: Mumpel.
// Grey: the god's advice. The words are the catalogue's (assets/languages/).
constexpr std::array<SceneLine, 3> ForestLines = {{
    {false, clWhite, "story.forest.1", 2500},
    {true, clWhite, "story.forest.2", 2500},
    {true, clWhite, "story.forest.3", 6000},
}};

constexpr std::array<SceneLine, 21> CastleLines = {{
    {false, clWhite, "story.castle.1", 2500},
    {true, clWhite, "story.castle.2", 2500},
    {true, clRed, "story.castle.3", 1000},
    {true, clBlue, "story.castle.4", 1000},
    {true, clWhite, "story.castle.5", 1000},
    {true, clWhite, "story.castle.6", 2500},
    {true, clRed, "story.castle.7", 2500},
    {true, clBlue, "story.castle.8", 2500},
    {true, clRed, "story.castle.9", 2500},
    {true, clRed, "story.castle.10", 2500},
    {true, clYellow, "story.castle.11", 2500},
    {true, clRed, "story.castle.12", 1700},
    {true, clRed, "story.castle.13", 1000},
    {true, clRed, "story.castle.14", 1000},
    {true, clRed, "story.castle.15", 2500},
    {true, clBlue, "story.castle.16", 2500},
    {true, clRed, "story.castle.17", 2500},
    {true, clRed, "story.castle.18", 2500},
    {true, clBlue, "story.castle.19", 2500},
    {true, clRed, "story.castle.20", 2500},
    {true, clYellow, "story.castle.21", 4000},
}};

constexpr std::array<SceneLine, 14> GodLines = {{
    {true, clWhite, "story.god.1", 2500},
    {true, clWhite, "story.god.2", 2500},
    {true, clYellow, "story.god.3", 2500},
    {true, clGray, "story.god.4", 2500},
    {true, clGray, "story.god.5", 2500},
    {true, clGray, "story.god.6", 2500},
    {true, clGray, "story.god.7", 2500},
    {true, clGray, "story.god.8", 2500},
    {true, clGray, "story.god.9", 2500},
    {true, clGray, "story.god.10", 2500},
    {true, clGray, "story.god.11", 3200},
    {true, clYellow, "story.god.12", 2500},
    {true, clYellow, "story.god.13", 1000},
    {true, clYellow, "story.god.14", 3300},
}};

// A wait is counted in polls of the keyboard with the shortest pause between
// them, so Esc is seen within one poll. False when Esc ends the story.
bool Wait(Game& g, int polls) {
  for (int i = 0; i < polls; ++i) {
    g.DXInput1.PollKeys();
    if (g.DXInput1.IsSet(KeyEscape)) return false;
    g.Sleep(1);
  }
  return true;
}

bool TellLines(Game& g, std::span<const SceneLine> lines) {
  for (const SceneLine& line : lines) {
    if (line.BoxFirst) ClearTextLine(g);
    ShowTextLine(g, line.Colour, g.Text(line.Key));
    // Esc as the last poll saw it, once more before the wait.
    if (g.DXInput1.IsSet(KeyEscape) || !Wait(g, line.WaitMs)) return false;
  }
  return true;
}

void ShowBackdrop(Game& g, int item, int x, int y) {
  g.DXDraw1.FillBlack();
  g.DXDraw1.Present();
  g.DXDraw1.DrawImage(g.DXImageList2, item, x, y);
}

// Returns early when Esc ends the story.
void TellStory(Game& g) {
  // Scene 1: the forest slides in from the right and comes to rest at (1, 1).
  g.DXDraw1.FillBlack();
  g.DXDraw1.Present();
  g.MediaPlayer1.PlayMusic("1.mid");
  for (int x = 340; x >= 1; --x) {
    g.DXDraw1.DrawImage(g.DXImageList2, 0, x, 1);
    g.DXDraw1.Present();
    g.DXInput1.PollKeys();
    if (g.DXInput1.IsSet(KeyEscape)) return;
    g.Sleep(15);
  }
  g.DXDraw1.Present();
  if (!Wait(g, 2500)) return;
  // The first line stands on the picture with a clear brush; the box steps
  // after it leave the brush solid black.
  g.DXDraw1.SetFontColor(clWhite);
  g.DXDraw1.SetBrushStyle(BrushStyle::Clear);
  if (!TellLines(g, ForestLines)) return;

  // Scene 2: the castle interior.
  ShowBackdrop(g, 1, 50, 20);
  g.DXDraw1.Present();
  if (!Wait(g, 2500) || !TellLines(g, CastleLines)) return;

  // Scene 3: the god, with the text strip blackened under him.
  ShowBackdrop(g, 2, 110, 50);
  g.DXDraw1.FillRect(0, 172, 320, 200);
  g.DXDraw1.Present();
  if (!Wait(g, 2500)) return;
  TellLines(g, GodLines);
}

}  // namespace

void StorySequence(Game& g) {
  TellStory(g);
  // The end, also after Esc: a black screen, and the music plays on.
  g.DXDraw1.FillBlack();
  g.DXDraw1.Present();
}

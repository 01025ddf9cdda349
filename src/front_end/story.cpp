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
// Grey: the god's advice.
constexpr std::array<SceneLine, 3> ForestLines = {{
    {false, clWhite, "Ein wirklich sehr unheimlicher Wald...", 2500},
    {true, clWhite, "und natürlich alles was dazugehört,", 2500},
    {true, clWhite, "Datum kennt keiner, 23:45 Uhr", 6000},
}};

constexpr std::array<SceneLine, 21> CastleLines = {{
    {false, clWhite, "Schloss Geisterhof", 2500},
    {true, clWhite, "Hier wird Mumpel von den 4 bösen Geistern gefangengehalten.", 2500},
    {true, clRed, "Blinky", 1000},
    {true, clBlue, "Inky", 1000},
    {true, clWhite, "und zwei weitere, die wegen Problemen mit dem Finanzamt,", 1000},
    {true, clWhite, "hier nicht genannt werden wollen.", 2500},
    {true, clRed, "Hahaha du wirst hier nicht mehr rauskommen! Nie wieder!", 2500},
    {true, clBlue, "Aber was ist wenn er denn Hinterausgang nimmt?", 2500},
    {true, clRed, "Sei still du Trottel!", 2500},
    {true, clRed, "So etwas gibt es hier natürlich nicht!", 2500},
    {true, clYellow, "Ich werde hier rauskommen, gleich was ihr unternehmen werdet!", 2500},
    {true, clRed, "Hier gibt es keine Fallen.. ", 1700},
    {true, clRed, ".. keine Sperren .. ", 1000},
    {true, clRed, ".. und keine Sicherungen .. ", 1000},
    {true, clRed, "nur 4 unbesiegbare Geisterwächter. HAHAHAHAH!!", 2500},
    {true, clBlue, "Wer sind diese Wächter? ", 2500},
    {true, clRed, "Na wir du Idiot! ", 2500},
    {true, clRed, "Nichteinmal Cheats werden ihm helfen!", 2500},
    {true, clBlue, "Aber was ist, wenn er den Cheat mit den F.-T..", 2500},
    {true, clRed, "..PSSST!!.. ", 2500},
    {true, clYellow, "Und doch werde ich entfliehen! ", 4000},
}};

constexpr std::array<SceneLine, 14> GodLines = {{
    {true, clWhite, "Gott", 2500},
    {true, clWhite, "staatlich anerkannter Berater", 2500},
    {true, clYellow, "Kannst du mir helfen?", 2500},
    {true, clGray, "Sammle alle weißen Pucks ein und lasse keines übrig,", 2500},
    {true, clGray, "so wird es dich weiterbringen.", 2500},
    {true, clGray, "Meide die Geister und meide sie nicht,", 2500},
    {true, clGray, "falls es dir die Kraft der blauen Pucks erlaubt.", 2500},
    {true, clGray, "Strebe nach Punkten, die dir auf den Weg gelegt werden", 2500},
    {true, clGray, "und vor allem nach solchen die dir", 2500},
    {true, clGray, "für tapferes Auffressen der Geister gegeben werden.", 2500},
    {true, clGray, "Sie werden dir helfen dein Ziel zu erreichen!", 3200},
    {true, clYellow, "Danke o Herr!", 2500},
    {true, clYellow, "Ähem .. ", 1000},
    {true, clYellow, ".. den Rechnungsbetrag werde ich nächste Woche begleichen.", 3300},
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
    ShowTextLine(g, line.Colour, line.Text);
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

// The credits: a block of lines with the maker's logo, scrolling up the black
// screen one pixel every 40 ms to "credits.mid". Esc ends them.
#include <array>
#include <string_view>

#include "core/game.h"
#include "front_end/front_end.h"

namespace {

// The block, by its offset below the first line (pixels), all at x 90 in
// white after the yellow title; the words are the catalogue's. The
// continuation of the thanks is indented by blanks so that it stands under
// the name.
struct CreditLine {
  int Offset;
  std::string_view Key;
};

constexpr std::array<CreditLine, 8> CreditLines = {{
    {15, "credits.1"},  {30, "credits.2"},  {55, "credits.3"},  {70, "credits.4"},
    {95, "credits.5"},  {120, "credits.6"}, {135, "credits.7"}, {160, "credits.8"},
}};

constexpr int LogoOffset = 185;  // the logo at x 90, its top 5 pixels above the last line
constexpr std::string_view LastLine = "credits.date";  // at x 140, offset 190

}  // namespace

void CreditsSequence(Game& g) {
  DXDraw& d = g.DXDraw1;
  d.FillBlack();
  d.Present();
  g.MediaPlayer1.PlayMusic("credits.mid");
  // The words are looked up once; the scroll draws them 441 times.
  const std::string_view title = g.Text("credits.title"), last = g.Text(LastLine);
  std::array<std::string_view, CreditLines.size()> lines;
  for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = g.Text(CreditLines[i].Key);
  // n is where the first line stands: from below the screen to above it.
  for (int n = 240; n >= -200; --n) {
    g.DXInput1.PollKeys();
    if (g.DXInput1.IsSet(KeyEscape)) return;
    d.SetFontColor(clWhite);
    d.SetBrushStyle(BrushStyle::Clear);
    d.SetFontColor(clYellow);
    d.DrawText(90, n, title);
    d.SetFontColor(clWhite);
    for (std::size_t i = 0; i < lines.size(); ++i) d.DrawText(90, n + CreditLines[i].Offset, lines[i]);
    d.DrawText(140, n + 190, last);
    d.ReleaseCanvas();
    d.DrawImage(g.DXImageList1, 58, 90, n + LogoOffset);
    d.Present();
    g.Sleep(40);
    d.FillBlack();
  }
}

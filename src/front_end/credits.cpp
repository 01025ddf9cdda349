// The credits: a block of lines with the maker's logo, scrolling up the black
// screen one pixel every 40 ms to "credits.mid". Esc ends them.
#include <array>
#include <string_view>

#include "core/game.h"
#include "front_end/front_end.h"

namespace {

// The block, by its offset below the first line (pixels), all at x 90 in
// white after the yellow title. The continuation of the thanks is indented
// by 20 blanks so that it stands under the name.
struct CreditLine {
  int Offset;
  std::string_view Text;
};

constexpr std::array<CreditLine, 8> CreditLines = {{
    {15, "Ein Geister-Labyrinthspiel für DirectX"},
    {30, "Programmierung: Jonas Veltrano"},
    {55, "Titelmelodie: Public Domain"},
    {70, "sonstige Musik: Public domain"},
    {95, "Qualitätssicherung: Lea Brinkhoff"},
    {120, "Vielen Dank an Tobias Quendt"},
    {135, "                    für seine DirectX-Komponenten"},
    {160, "Dieses Spiel ist Freeware!"},
}};

constexpr int LogoOffset = 185;  // the logo at x 90, its top 5 pixels above the last line
constexpr std::string_view LastLine = "2000/01/02 - www.veltrano.example ";  // at x 140, offset 190

}  // namespace

void CreditsSequence(Game& g) {
  DXDraw& d = g.DXDraw1;
  d.FillBlack();
  d.Present();
  g.MediaPlayer1.PlayMusic("credits.mid");
  // n is where the first line stands: from below the screen to above it.
  for (int n = 240; n >= -200; --n) {
    g.DXInput1.PollKeys();
    if (g.DXInput1.IsSet(KeyEscape)) return;
    d.SetFontColor(clWhite);
    d.SetBrushStyle(BrushStyle::Clear);
    d.SetFontColor(clYellow);
    d.DrawText(90, n, "Zorblix");
    d.SetFontColor(clWhite);
    for (const CreditLine& line : CreditLines) d.DrawText(90, n + line.Offset, line.Text);
    d.DrawText(140, n + 190, LastLine);
    d.ReleaseCanvas();
    d.DrawImage(g.DXImageList1, 58, 90, n + LogoOffset);
    d.Present();
    g.Sleep(40);
    d.FillBlack();
  }
}

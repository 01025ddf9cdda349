// The canvas fonts: the committed faces cover every text the game writes and
// fit where the game writes it, and the BDF reader and the text drawing hold
// up against damaged files, bad UTF-8 and the edges of the surface.
#include "platform/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/embedded.h"

namespace {

enum Where { TextLine, Elsewhere };  // TextLine: drawn at (10, 180) on the bottom strip
struct GameText {
  const char* Text;
  Where Place;
};

// Every fixed text the game writes with the canvas font: level complete,
// victory, story, credits and the alarm scene, as the game quotes them,
// trailing blanks included; and the menu entries as the menu box reads.
const GameText GameTexts[] = {
    {"Level abgeschlossen", Elsewhere},
    {"Punkte:", Elsewhere},
    {"Du hast es geschafft!", TextLine},
    {"Punkte: ", TextLine},
    {"R E S P E K T !!", TextLine},
    {"Mumpel ist entkommen und Schloss Geisterhof vernichtet", TextLine},
    {"An deine Taten werden sich Menschen, ...", TextLine},
    {"... solange es sie geben wird, erinnern!", TextLine},
    {"Du bist ein H E L D", TextLine},
    {"Deine Dienste werden auch in Zukunft benötigt.", TextLine},
    {"Starte in ein neues Abenteuer!", TextLine},
    {"Ein wirklich sehr unheimlicher Wald...", TextLine},
    {"und natürlich alles was dazugehört,", TextLine},
    {"Datum kennt keiner, 23:45 Uhr", TextLine},
    {"Schloss Geisterhof", TextLine},
    {"Hier wird Mumpel von den 4 bösen Geistern gefangengehalten.", TextLine},
    {"Blinky", TextLine},
    {"Inky", TextLine},
    {"und zwei weitere, die wegen Problemen mit dem Finanzamt,", TextLine},
    {"hier nicht genannt werden wollen.", TextLine},
    {"Hahaha du wirst hier nicht mehr rauskommen! Nie wieder!", TextLine},
    {"Aber was ist wenn er denn Hinterausgang nimmt?", TextLine},
    {"Sei still du Trottel!", TextLine},
    {"So etwas gibt es hier natürlich nicht!", TextLine},
    {"Ich werde hier rauskommen, gleich was ihr unternehmen werdet!", TextLine},
    {"Hier gibt es keine Fallen.. ", TextLine},
    {".. keine Sperren .. ", TextLine},
    {".. und keine Sicherungen .. ", TextLine},
    {"nur 4 unbesiegbare Geisterwächter. HAHAHAHAH!!", TextLine},
    {"Wer sind diese Wächter? ", TextLine},
    {"Na wir du Idiot! ", TextLine},
    {"Nichteinmal Cheats werden ihm helfen!", TextLine},
    {"Aber was ist, wenn er den Cheat mit den F.-T..", TextLine},
    {"..PSSST!!.. ", TextLine},
    {"Und doch werde ich entfliehen! ", TextLine},
    {"Gott", TextLine},
    {"staatlich anerkannter Berater", TextLine},
    {"Kannst du mir helfen?", TextLine},
    {"Sammle alle weißen Pucks ein und lasse keines übrig,", TextLine},
    {"so wird es dich weiterbringen.", TextLine},
    {"Meide die Geister und meide sie nicht,", TextLine},
    {"falls es dir die Kraft der blauen Pucks erlaubt.", TextLine},
    {"Strebe nach Punkten, die dir auf den Weg gelegt werden", TextLine},
    {"und vor allem nach solchen die dir", TextLine},
    {"für tapferes Auffressen der Geister gegeben werden.", TextLine},
    {"Sie werden dir helfen dein Ziel zu erreichen!", TextLine},
    {"Danke o Herr!", TextLine},
    {"Ähem .. ", TextLine},
    {".. den Rechnungsbetrag werde ich nächste Woche begleichen.", TextLine},
    {"Zorblix", Elsewhere},
    {"Titelmelodie: Public Domain", Elsewhere},
    {"sonstige Musik: Public domain", Elsewhere},
    {"Dieses Spiel ist Freeware!", Elsewhere},
    {"Alarm! Alarm! ", TextLine},
    {"Mumpel hat bereits viele Kerker überwunden! ", TextLine},
    {"Bleib ruhig! ", TextLine},
    {"Er hat keine Ahnung vom dem was ihn noch erwartet ", TextLine},
    {"Mumpel gehört uns!", TextLine},
    {"neues spiel", Elsewhere},
    {"anleitung", Elsewhere},
    {"über Zorblix", Elsewhere},
    {"beenden", Elsewhere},
};

std::vector<char32_t> CodePoints(std::string_view utf8) {
  // Enough of a decoder for the well-formed texts of the table above.
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out.push_back(c);
    i += length;
  }
  return out;
}

std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

constexpr Pixel Ground = Rgb(1, 2, 3);  // a background no text colour has

// The surface after drawing the text once on the plain ground.
Surface Drawn(const BitmapFont& font, int x, int y, std::string_view text, Pixel colour = clWhite) {
  Surface s;
  s.Fill(Ground);
  font.Draw(s, x, y, text, colour);
  return s;
}

// The inked pixels of a drawing, as (x, y) pairs.
std::set<std::pair<int, int>> Ink(const Surface& s) {
  std::set<std::pair<int, int>> ink;
  for (int y = 0; y < Surface::Height; ++y)
    for (int x = 0; x < Surface::Width; ++x)
      if (s.At(x, y) != Ground) ink.insert({x, y});
  return ink;
}

std::string EmbeddedText(std::string_view name) {
  const auto bytes = FindEmbedded(name);
  if (!bytes) throw std::runtime_error("not embedded: " + std::string(name));
  return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

TEST(CanvasFont, SizesPickTheirFaces) {
  const BitmapFont& canvas = CanvasFont(8);
  const BitmapFont& tiny = CanvasFont(-2);
  EXPECT_EQ(canvas.LineHeight(), 11);
  EXPECT_LE(tiny.LineHeight(), 11);
  EXPECT_NE(&canvas, &tiny);
  // Any size but -2 is drawn with the 8-point face.
  EXPECT_EQ(&CanvasFont(12), &canvas);
  EXPECT_EQ(&CanvasFont(0), &canvas);
  // The embedded files are the committed ones and parse on their own too.
  EXPECT_NO_THROW(BitmapFont::FromBdf(EmbeddedText("fonts/canvas8.bdf")));
  EXPECT_NO_THROW(BitmapFont::FromBdf(EmbeddedText("fonts/tiny.bdf")));
}

TEST(CanvasFont, EveryCharacterOfTheGameHasItsOwnGlyph) {
  const BitmapFont& font = CanvasFont(8);
  std::set<char32_t> wanted;
  for (const GameText& t : GameTexts)
    for (char32_t c : CodePoints(t.Text)) wanted.insert(c);
  for (char32_t c = 32; c <= 126; ++c) wanted.insert(c);  // the address and the score need the rest of ASCII
  for (char32_t c : {U'ä', U'ö', U'ü', U'Ä', U'Ö', U'Ü', U'ß'}) wanted.insert(c);

  // A character without a glyph of its own comes out as the default box.
  const auto box = Ink(Drawn(font, 20, 20, "\uFFFD"));
  ASSERT_FALSE(box.empty());
  for (char32_t c : wanted) {
    const std::string text = Utf8(c);
    const auto ink = Ink(Drawn(font, 20, 20, text));
    EXPECT_NE(ink, box) << "U+" << std::hex << static_cast<unsigned>(c) << " has no glyph";
    if (c != U' ') {
      EXPECT_FALSE(ink.empty()) << "U+" << std::hex << static_cast<unsigned>(c) << " draws nothing";
    }
    EXPECT_GT(font.TextWidth(text), 0);
  }
}

TEST(CanvasFont, EveryLineOfTheTextStripStaysOnTheScreen) {
  const BitmapFont& font = CanvasFont(8);
  int widest = 0;
  for (const GameText& t : GameTexts) {
    if (t.Place != TextLine) continue;
    const int width = font.TextWidth(t.Text);
    EXPECT_LE(width, 310) << t.Text;
    widest = std::max(widest, width);
    // The drawn pixels agree: nothing lands right of x 319 or outside the strip.
    for (const auto& [x, y] : Ink(Drawn(font, 10, 180, t.Text))) {
      EXPECT_LT(x, 10 + width);
      EXPECT_GE(y, 172);
    }
  }
  EXPECT_LE(font.TextWidth("Ich werde hier rauskommen, gleich was ihr unternehmen werdet!"), 310);
  EXPECT_GT(widest, 200);  // the table really holds the long lines
}

TEST(CanvasFont, LowerCaseIsNarrow) {
  const BitmapFont& font = CanvasFont(8);
  const std::string letters = "abcdefghijklmnopqrstuvwxyz";
  EXPECT_LT(font.TextWidth(letters), 5 * 26);
}

TEST(CanvasFont, ScoreStaysInsideTheBlackOval) {
  // The status line writes the score at (40, 187) on the oval (20, 186)-(130, 200).
  const BitmapFont& font = CanvasFont(8);
  const double cx = 75.0, cy = 193.0, rx = 55.0, ry = 7.0;
  for (char digit = '0'; digit <= '9'; ++digit) {
    const std::string score(7, digit);
    for (const auto& [x, y] : Ink(Drawn(font, 40, 187, score))) {
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      EXPECT_LE(dx * dx + dy * dy, 1.0) << score << " at (" << x << ", " << y << ")";
    }
  }
}

TEST(TinyFont, BonusPointsFitTheirBox) {
  // The points text stands at (145, 90) in the box x 145-174, y 90-100.
  const BitmapFont& tiny = CanvasFont(-2);
  EXPECT_LE(tiny.TextWidth("2000"), 30);
  EXPECT_LE(tiny.LineHeight(), 11);
  for (const char* points : {"100", "300", "500", "1000", "2000"}) {
    const auto ink = Ink(Drawn(tiny, 145, 90, points));
    EXPECT_FALSE(ink.empty()) << points;
    for (const auto& [x, y] : ink) {
      EXPECT_TRUE(x >= 145 && x <= 174 && y >= 90 && y <= 100) << points << " at (" << x << ", " << y << ")";
    }
  }
}

TEST(TinyFont, DigitsAreTellApart) {
  const BitmapFont& tiny = CanvasFont(-2);
  std::vector<std::set<std::pair<int, int>>> digits;
  for (char d = '0'; d <= '9'; ++d) digits.push_back(Ink(Drawn(tiny, 0, 0, std::string(1, d))));
  for (std::size_t a = 0; a < digits.size(); ++a) {
    EXPECT_FALSE(digits[a].empty()) << a;
    for (std::size_t b = a + 1; b < digits.size(); ++b) EXPECT_NE(digits[a], digits[b]) << a << " and " << b;
  }
}

TEST(CanvasFont, DrawsOnlyGlyphPixelsInItsColourInsideTheCells) {
  const BitmapFont& font = CanvasFont(8);
  const std::string text = "Mumpel gehört uns! Äg|";
  const int x = 30, y = 40;
  const Surface s = Drawn(font, x, y, text, clYellow);
  const auto ink = Ink(s);
  ASSERT_GT(ink.size(), 50u);
  for (const auto& [px, py] : ink) {
    EXPECT_EQ(s.At(px, py), clYellow);
    EXPECT_TRUE(px >= x && px < x + font.TextWidth(text) && py >= y && py < y + font.LineHeight())
        << "(" << px << ", " << py << ")";
  }
  // Drawing twice changes nothing more: only glyph pixels are set.
  Surface twice = s;
  font.Draw(twice, x, y, text, clYellow);
  EXPECT_EQ(Ink(twice), ink);
}

TEST(CanvasFont, TextIsClippedAtEveryEdge) {
  const BitmapFont& font = CanvasFont(8);
  const std::string text = "Wächter HAHAHAH!! gjpq";
  const Surface whole = Drawn(font, 100, 100, text);
  struct Case {
    int X, Y;
  };
  for (const Case c : {Case{-5, -4}, Case{300, 195}, Case{-40, 193}, Case{310, -6}, Case{-100000, 100},
                       Case{100, 100000}, Case{2000000000, -2000000000}}) {
    const Surface clipped = Drawn(font, c.X, c.Y, text);
    for (int y = 0; y < Surface::Height; ++y)
      for (int x = 0; x < Surface::Width; ++x) {
        // The same pixel of the text, as the whole drawing at (100, 100) has it.
        const long wx = 100L + x - c.X, wy = 100L + y - c.Y;
        const bool inside = wx >= 0 && wy >= 0 && wx < Surface::Width && wy < Surface::Height;
        const Pixel expected = inside ? whole.At(static_cast<int>(wx), static_cast<int>(wy)) : Ground;
        ASSERT_EQ(clipped.At(x, y), expected) << "text at (" << c.X << ", " << c.Y << "), pixel (" << x << ", " << y << ")";
      }
  }
}

TEST(CanvasFont, BadUtf8DrawsTheDefaultGlyph) {
  const BitmapFont& font = CanvasFont(8);
  const int box = font.TextWidth("\uFFFD");
  const int a = font.TextWidth("a");
  struct Case {
    std::string Text;
    int Width;
  };
  const Case cases[] = {
      {"\xC3", box},                          // a lead byte at the end
      {"a\xC3" "a", a + box + a},             // a lead byte without its continuation
      {"\x80", box},                          // a stray continuation byte
      {"\xC0\xAF", box + box},                // an overlong slash
      {"\xE2\x82", box},                      // a cut-off three-byte character
      {"\xED\xA0\x80", box + box + box},      // an encoded surrogate
      {"\xF4\x90\x80\x80", 4 * box},          // beyond U+10FFFF
      {"\xFF\xFE", box + box},                // bytes UTF-8 never has
      {"\xF0\x9F\x98\x80", box},              // a good character the font lacks
      {"\xC3\xA4", font.TextWidth("ä")},      // and a good one it has
      {std::string("a\0a", 3), a + box + a},  // a NUL is a character like any other
  };
  for (const Case& c : cases) {
    EXPECT_EQ(font.TextWidth(c.Text), c.Width) << testing::PrintToString(c.Text);
    Surface s;
    font.Draw(s, 318, 198, c.Text, clWhite);  // near the corner: decoding and clipping together
  }
  EXPECT_EQ(font.TextWidth(""), 0);
}

// A font small enough to know every pixel of: 'A' a 3 x 2 box set 1 right
// of the pen and 1 above the baseline, 'B' with no DEFAULT_CHAR, ascent and
// descent from the bounding box, and an unencoded glyph that nothing reaches.
const char* const SmallFont =
    "STARTFONT 2.1\r\n"
    "COMMENT a test font\r\n"
    "FONTBOUNDINGBOX 4 6 0 -2\r\n"
    "CHARS 3\r\n"
    "STARTCHAR A\r\n"
    "ENCODING 65\r\n"
    "DWIDTH 5 0\r\n"
    "BBX 3 2 1 1\r\n"
    "BITMAP\r\n"
    "A0\r\n"
    "40\r\n"
    "ENDCHAR\r\n"
    "STARTCHAR B\r\n"
    "ENCODING 66\r\n"
    "DWIDTH 2 0\r\n"
    "BBX 1 1 0 -2\r\n"
    "BITMAP\r\n"
    "80\r\n"
    "ENDCHAR\r\n"
    "STARTCHAR spare\r\n"
    "ENCODING -1\r\n"
    "DWIDTH 9 0\r\n"
    "BBX 1 1 0 0\r\n"
    "BITMAP\r\n"
    "80\r\n"
    "ENDCHAR\r\n"
    "ENDFONT\r\n";

TEST(BitmapFont, PlacesGlyphsByTheirBoxes) {
  const BitmapFont font = BitmapFont::FromBdf(SmallFont);
  EXPECT_EQ(font.LineHeight(), 6);  // ascent 4, descent 2
  EXPECT_EQ(font.TextWidth("AB"), 7);
  EXPECT_EQ(font.TextWidth("AxB"), 7);  // no default glyph: unknown characters take no room
  const auto ink = Ink(Drawn(font, 10, 20, "AxB"));
  // Cell top at y 20, baseline under row 23. 'A': rows 21-22, x 11-13.
  // 'B' at pen 15: its one pixel 2 rows below the baseline, row 25.
  const std::set<std::pair<int, int>> expected = {{11, 21}, {13, 21}, {12, 22}, {15, 25}};
  EXPECT_EQ(ink, expected);
}

TEST(BitmapFont, DamagedFilesGiveAnErrorNamingTheLine) {
  const std::string good = EmbeddedText("fonts/canvas8.bdf");
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const auto at = text.find(from);
    if (at == std::string::npos) throw std::logic_error("fixture text not found: " + from);
    return text.replace(at, from.size(), to);
  };
  // The number of the line on which the text first has `what`.
  const auto lineOf = [&](const std::string& what) {
    return 1 + static_cast<int>(std::count(good.begin(), good.begin() + good.find(what), '\n'));
  };
  struct Case {
    const char* What;
    std::string Text;
    std::optional<int> Line;  // the line the message must name, when one is certain
  };
  const Case cases[] = {
      {"empty", "", std::nullopt},
      {"not a font", "hello\n", 1},
      {"cut in the middle", good.substr(0, good.size() / 2), std::nullopt},
      {"cut before ENDFONT", good.substr(0, good.rfind("ENDFONT")), std::nullopt},
      {"cut inside a bitmap", good.substr(0, good.find("BITMAP\n", good.find("U+0041")) + 10), std::nullopt},
      {"bitmap row not hex", replaced("BITMAP\n80\n", "BITMAP\nZ0\n"), lineOf("BITMAP\n80\n") + 1},
      {"bitmap row too short", replaced("BBX 5 8 0 0\nBITMAP\n20\n", "BBX 5 8 0 0\nBITMAP\n2\n"), std::nullopt},
      {"bitmap row missing", replaced("BITMAP\n80\n", "BITMAP\n\n"), std::nullopt},
      {"too many bitmap rows", replaced("BITMAP\n80\n", "BITMAP\n80\n80\n80\n80\n80\n80\n80\n80\n80\n"),
       std::nullopt},
      {"no ENCODING", replaced("ENCODING 65\n", ""), lineOf("STARTCHAR U+0041")},
      {"no DWIDTH", replaced("DWIDTH 3 0\n", ""), std::nullopt},
      {"no BBX", replaced("BBX 0 0 0 0\n", ""), std::nullopt},
      {"huge BBX", replaced("BBX 0 0 0 0\n", "BBX 100000 100000 0 0\n"), std::nullopt},
      {"negative BBX", replaced("BBX 0 0 0 0\n", "BBX -1 3 0 0\n"), std::nullopt},
      {"word for a number", replaced("DWIDTH 3 0\n", "DWIDTH three 0\n"), std::nullopt},
      {"encoding out of range", replaced("ENCODING 65\n", "ENCODING 99999999\n"), std::nullopt},
      {"glyph count wrong", replaced("CHARS 103\n", "CHARS 104\n"), std::nullopt},
      {"two glyphs for one code", replaced("ENCODING 66\n", "ENCODING 65\n"), std::nullopt},
      {"ENDCHAR missing", replaced("ENDCHAR\nSTARTCHAR U+0021", "STARTCHAR U+0021"), std::nullopt},
      {"bad ascent", replaced("FONT_ASCENT 9\n", "FONT_ASCENT 9x\n"), lineOf("FONT_ASCENT")},
  };
  for (const Case& c : cases) {
    try {
      BitmapFont::FromBdf(c.Text);
      ADD_FAILURE() << c.What << ": no error";
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("line "), std::string::npos) << c.What << ": " << message;
      if (c.Line) {
        EXPECT_NE(message.find("line " + std::to_string(*c.Line) + ":"), std::string::npos) << message;
      }
    }
  }
}

}  // namespace

#include "formats/bdf.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>

namespace {

// Bounds that no sane bitmap font of this game comes near; they keep a
// damaged file from asking for huge glyphs.
constexpr int MaxGlyphSide = 64;
constexpr int MaxAdvance = 128;
constexpr long MaxCodePoint = 0x10FFFF;
constexpr char32_t Replacement = 0xFFFD;

[[noreturn]] void Fail(int line, const std::string& what) {
  throw std::runtime_error("font line " + std::to_string(line) + ": " + what);
}

// The BDF text, line by line. A line ends at LF; a CR before it is dropped.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  bool Next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(pos_, end - pos_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos_ = end + 1;
    ++number_;
    return true;
  }
  // The next line that says something: blank lines and comments are skipped.
  bool NextMeaningful(std::string_view& line) {
    while (Next(line)) {
      const std::size_t start = line.find_first_not_of(" \t");
      if (start == std::string_view::npos) continue;
      line.remove_prefix(start);
      if (line.substr(0, 7) == "COMMENT" && (line.size() == 7 || line[7] == ' ' || line[7] == '\t')) continue;
      return true;
    }
    return false;
  }
  int Number() const { return number_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  int number_ = 0;
};

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

long Number(std::string_view word, int line) {
  long value = 0;
  const auto [end, err] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (err != std::errc() || end != word.data() + word.size())
    Fail(line, "\"" + std::string(word) + "\" is not a number");
  return value;
}

// The keyword's numbers: exactly `count` of them, each within [lo, hi].
std::vector<int> Numbers(const std::vector<std::string_view>& words, std::size_t count, long lo, long hi,
                         int line) {
  const std::string keyword(words[0]);
  if (words.size() != count + 1)
    Fail(line, keyword + " needs " + std::to_string(count) + " numbers");
  std::vector<int> values;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const long v = Number(words[i], line);
    if (v < lo || v > hi) Fail(line, keyword + " value " + std::to_string(v) + " is out of range");
    values.push_back(static_cast<int>(v));
  }
  return values;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// What a glyph block has said so far.
struct GlyphDraft {
  std::string name;
  bool hasEncoding = false, hasAdvance = false, hasBox = false;
  long code = -1;
  int advance = 0;
  int width = 0, height = 0, left = 0, bottom = 0;
};

}  // namespace

BdfFont ParseBdf(std::string_view bdfText) {
  BdfFont font;
  LineReader reader(bdfText);
  std::string_view line;

  if (!reader.NextMeaningful(line) || Words(line).at(0) != "STARTFONT")
    Fail(std::max(reader.Number(), 1), "a BDF font starts with STARTFONT");

  // The header, up to CHARS.
  bool hasAscent = false, hasDescent = false, hasBox = false;
  int boxHeight = 0, boxBottom = 0;
  long defaultCode = -1;
  long charCount = -1;
  while (charCount < 0) {
    if (!reader.NextMeaningful(line)) Fail(reader.Number() + 1, "the file ends before CHARS");
    const auto words = Words(line);
    const int n = reader.Number();
    if (words[0] == "FONTBOUNDINGBOX") {
      const auto v = Numbers(words, 4, -MaxGlyphSide, MaxGlyphSide, n);
      if (v[0] < 0 || v[1] < 0) Fail(n, "FONTBOUNDINGBOX has a negative size");
      hasBox = true;
      boxHeight = v[1];
      boxBottom = v[3];
    } else if (words[0] == "STARTPROPERTIES") {
      while (true) {
        if (!reader.NextMeaningful(line)) Fail(reader.Number() + 1, "the file ends inside the properties");
        const auto prop = Words(line);
        const int m = reader.Number();
        if (prop[0] == "ENDPROPERTIES") break;
        if (prop[0] == "FONT_ASCENT") {
          font.Ascent = Numbers(prop, 1, 0, MaxGlyphSide, m)[0];
          hasAscent = true;
        } else if (prop[0] == "FONT_DESCENT") {
          font.Descent = Numbers(prop, 1, 0, MaxGlyphSide, m)[0];
          hasDescent = true;
        } else if (prop[0] == "DEFAULT_CHAR") {
          defaultCode = Numbers(prop, 1, 0, MaxCodePoint, m)[0];
        }
      }
    } else if (words[0] == "CHARS") {
      charCount = Numbers(words, 1, 0, 0x110000, n)[0];
    } else if (words[0] == "STARTCHAR" || words[0] == "ENDFONT") {
      Fail(n, std::string(words[0]) + " before CHARS");
    }
  }
  if (!hasAscent || !hasDescent) {
    if (!hasBox) Fail(reader.Number(), "no FONT_ASCENT/FONT_DESCENT and no FONTBOUNDINGBOX");
    if (!hasAscent) font.Ascent = std::max(0, boxHeight + boxBottom);
    if (!hasDescent) font.Descent = std::max(0, -boxBottom);
  }

  // The glyphs, up to ENDFONT.
  long glyphCount = 0;
  while (true) {
    if (!reader.NextMeaningful(line)) Fail(reader.Number() + 1, "the file ends before ENDFONT");
    const auto words = Words(line);
    const int start = reader.Number();
    if (words[0] == "ENDFONT") break;
    if (words[0] != "STARTCHAR") Fail(start, "expected STARTCHAR or ENDFONT, found " + std::string(words[0]));
    ++glyphCount;

    GlyphDraft draft;
    draft.name = words.size() > 1 ? std::string(words[1]) : "(unnamed)";
    BdfGlyph glyph;
    while (true) {
      if (!reader.NextMeaningful(line)) Fail(reader.Number() + 1, "the file ends inside glyph " + draft.name);
      const auto key = Words(line);
      const int n = reader.Number();
      if (key[0] == "ENCODING") {
        // "ENCODING -1 code" names a glyph outside the standard encoding.
        if (key.size() < 2 || key.size() > 3) Fail(n, "ENCODING needs one or two numbers");
        draft.code = Number(key[1], n);
        if (draft.code == -1 && key.size() == 3) draft.code = Number(key[2], n);
        if (draft.code < -1 || draft.code > MaxCodePoint) Fail(n, "ENCODING is out of range");
        draft.hasEncoding = true;
      } else if (key[0] == "DWIDTH") {
        draft.advance = Numbers(key, 2, -MaxAdvance, MaxAdvance, n)[0];
        draft.hasAdvance = true;
      } else if (key[0] == "BBX") {
        const auto v = Numbers(key, 4, -MaxGlyphSide, MaxGlyphSide, n);
        if (v[0] < 0 || v[1] < 0) Fail(n, "BBX has a negative size");
        draft.width = v[0];
        draft.height = v[1];
        draft.left = v[2];
        draft.bottom = v[3];
        draft.hasBox = true;
      } else if (key[0] == "BITMAP") {
        if (!draft.hasBox) Fail(n, "glyph " + draft.name + " has BITMAP before BBX");
        const std::size_t digits = static_cast<std::size_t>((draft.width + 7) / 8) * 2;
        glyph.Ink.assign(static_cast<std::size_t>(draft.width) * draft.height, false);
        for (int row = 0; row < draft.height; ++row) {
          if (!reader.Next(line)) Fail(reader.Number() + 1, "the file ends inside the bitmap of " + draft.name);
          const auto cells = Words(line);
          if (cells.size() != 1 || cells[0].size() < digits)
            Fail(reader.Number(), "bitmap row of " + draft.name + " needs " + std::to_string(digits) + " hex digits");
          for (char c : cells[0])
            if (HexDigit(c) < 0) Fail(reader.Number(), "bitmap row of " + draft.name + " is not hexadecimal");
          for (int col = 0; col < draft.width; ++col) {
            const int nibble = HexDigit(cells[0][static_cast<std::size_t>(col / 4)]);
            if (nibble & (8 >> (col % 4))) glyph.Ink[static_cast<std::size_t>(row) * draft.width + col] = true;
          }
        }
        if (!reader.NextMeaningful(line) || Words(line)[0] != "ENDCHAR")
          Fail(reader.Number(), "glyph " + draft.name + " has more bitmap rows than its BBX or lacks ENDCHAR");
        break;
      } else if (key[0] == "ENDCHAR") {
        Fail(n, "glyph " + draft.name + " has no BITMAP");
      } else if (key[0] == "STARTCHAR" || key[0] == "ENDFONT") {
        Fail(n, "glyph " + draft.name + " lacks ENDCHAR");
      }
    }
    if (!draft.hasEncoding) Fail(start, "glyph " + draft.name + " has no ENCODING");
    if (!draft.hasAdvance) Fail(start, "glyph " + draft.name + " has no DWIDTH");
    if (draft.code < 0) continue;  // unencoded: nothing can ask for it

    glyph.Code = static_cast<char32_t>(draft.code);
    glyph.Advance = draft.advance;
    glyph.Width = draft.width;
    glyph.Height = draft.height;
    glyph.Left = draft.left;
    glyph.Top = font.Ascent - (draft.bottom + draft.height);
    const auto at = std::lower_bound(font.Glyphs.begin(), font.Glyphs.end(), glyph.Code,
                                     [](const BdfGlyph& g, char32_t c) { return g.Code < c; });
    if (at != font.Glyphs.end() && at->Code == glyph.Code)
      Fail(start, "a second glyph for code " + std::to_string(draft.code));
    font.Glyphs.insert(at, std::move(glyph));
  }
  if (glyphCount != charCount)
    Fail(reader.Number(), "CHARS says " + std::to_string(charCount) + " glyphs, the file has " +
                              std::to_string(glyphCount));

  if (defaultCode >= 0) {
    const auto at = std::lower_bound(font.Glyphs.begin(), font.Glyphs.end(), static_cast<char32_t>(defaultCode),
                                     [](const BdfGlyph& g, char32_t c) { return g.Code < c; });
    if (at != font.Glyphs.end() && at->Code == static_cast<char32_t>(defaultCode))
      font.DefaultGlyph = static_cast<int>(at - font.Glyphs.begin());
  }
  return font;
}

const BdfGlyph* BdfFont::Find(char32_t code) const {
  const auto at = std::lower_bound(Glyphs.begin(), Glyphs.end(), code,
                                   [](const BdfGlyph& g, char32_t c) { return g.Code < c; });
  return at != Glyphs.end() && at->Code == code ? &*at : nullptr;
}

char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  int length = 0;
  char32_t code = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    ++pos;
    return Replacement;
  }
  std::size_t i = pos + 1;
  for (int k = 1; k < length; ++k, ++i) {
    const unsigned char lo = k == 1 ? low : 0x80, hi = k == 1 ? high : 0xBF;
    if (i >= text.size() || byte(i) < lo || byte(i) > hi) {
      pos = i;
      return Replacement;
    }
    code = (code << 6) | (byte(i) & 0x3F);
  }
  pos = i;
  return code;
}

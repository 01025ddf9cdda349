// The catalogues of words (assets/languages/*.po): every language has a text
// for every German one, made from the German text as it stands now, and no
// line is wider on the screen, in the game's font, than its German line.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/words.h"
#include "formats/po.h"
#include "platform/embedded.h"
#include "platform/font.h"

namespace {

PoCatalogue Catalogue(const std::string& code) {
  const auto bytes = FindEmbedded("languages/" + code + ".po");
  if (!bytes) throw std::runtime_error("no catalogue " + code);
  return ParsePo({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
}

// A catalogue's entries by where their texts stand, as the game keeps them.
std::map<std::string, const PoEntry*> ByContext(const PoCatalogue& po) {
  std::map<std::string, const PoEntry*> entries;
  for (const PoEntry& e : po.Entries) entries.emplace(e.Context, &e);
  return entries;
}

// Texts that stand in pictures: the art generator fits them to their
// pictures (and refuses one that does not fit); every other is written on
// the screen in the canvas font.
bool InAPicture(const std::string& key) { return key.starts_with("menu.") || key == "opening.author"; }

TEST(Words, TheProgramCarriesGermanFirstAndEnglish) {
  const std::vector<std::string> codes = Languages();
  ASSERT_GE(codes.size(), 2u);
  EXPECT_EQ(codes.front(), "de");
  EXPECT_TRUE(HasLanguage("en"));
  EXPECT_FALSE(HasLanguage("xx"));
  EXPECT_FALSE(HasLanguage(""));
  EXPECT_THROW(LanguageWords("xx"), std::runtime_error);
}

TEST(Words, EveryLanguageTranslatesEveryGermanTextAsItStandsNow) {
  const PoCatalogue german = Catalogue("de");
  const auto germanTexts = ByContext(german);
  ASSERT_GT(german.Entries.size(), 60u);
  for (const PoEntry& e : german.Entries) EXPECT_EQ(e.Id, e.Text) << "de.po line " << e.Line << ": German is the original";
  for (const std::string& code : Languages()) {
    SCOPED_TRACE(code + ".po");
    const PoCatalogue po = Catalogue(code);
    const auto texts = ByContext(po);
    // The header's own line for the language, as translators' tools write it.
    EXPECT_NE(("\n" + po.Header).find("\nLanguage: " + code + "\n"), std::string::npos) << po.Header;
    for (const PoEntry& de : german.Entries) {
      const auto found = texts.find(de.Context);
      if (found == texts.end()) {
        ADD_FAILURE() << de.Context << " has no text";
        continue;
      }
      const PoEntry* e = found->second;
      // A translation made from an older German text is out of date.
      EXPECT_EQ(e->Id, de.Text) << de.Context << " (line " << e->Line << ") translates another German text";
      EXPECT_FALSE(e->Text.empty()) << de.Context;
    }
    for (const PoEntry& e : po.Entries) EXPECT_TRUE(germanTexts.contains(e.Context)) << e.Context << " stands nowhere in the game";
  }
}

TEST(Words, NoLineIsWiderOnTheScreenThanItsGermanLine) {
  const BitmapFont& font = CanvasFont(8);
  const PoCatalogue german = Catalogue("de");
  const auto germanTexts = ByContext(german);
  for (const std::string& code : Languages())
    for (const PoEntry& e : Catalogue(code).Entries) {
      const auto found = germanTexts.find(e.Context);
      if (found == germanTexts.end() || InAPicture(e.Context)) continue;
      const PoEntry* de = found->second;
      EXPECT_LE(font.TextWidth(e.Text), font.TextWidth(de->Text))
          << code << " " << e.Context << ": \"" << e.Text << "\" is wider than \"" << de->Text << "\"";
    }
}

TEST(Words, TheGameReadsItsTextsFromTheCatalogue) {
  const Words& de = LanguageWords("de");
  const Words& en = LanguageWords("en");
  // Trailing blanks and umlauts stay as they are.
  EXPECT_EQ(de.Text("story.castle.12"), "Hier gibt es keine Fallen.. ");
  EXPECT_EQ(de.Text("story.god.13"), "Ähem .. ");
  EXPECT_EQ(en.Text("menu.credits"), "about Zorblix");
  // A text a language lacks is the German one; one no language has, its key.
  Words partial{"xx", {{"menu.quit", "adieu"}}};
  EXPECT_EQ(partial.Text("menu.quit"), "adieu");
  EXPECT_EQ(partial.Text("menu.story"), "anleitung");
  EXPECT_EQ(partial.Text("no.such.text"), "no.such.text");
}

}  // namespace

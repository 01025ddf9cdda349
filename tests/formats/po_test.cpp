// The reader of the catalogues of words: what it takes, and what it refuses
// with the line at fault.
#include <gtest/gtest.h>

#include "formats/po.h"

namespace {

TEST(Po, ReadsEntriesWithTheirHeaderEscapesAndContinuedStrings) {
  const PoCatalogue po = ParsePo(
      "# a comment\n"
      "msgid \"\"\n"
      "msgstr \"\"\n"
      "\"Language: en\\n\"\n"
      "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\n"
      "#. where it stands\n"
      "msgctxt \"menu.quit\"\n"
      "msgid \"beenden\"\n"
      "msgstr \"quit\"\n"
      "msgctxt \"story.1\"\r\n"
      "msgid \"Ähem .. \"\n"
      "msgstr \"Ahem \"\n"
      "   \"\\\"so\\\" \\\\ .. \"\n");
  EXPECT_EQ(po.Header, "Language: en\nContent-Type: text/plain; charset=UTF-8\n");
  ASSERT_EQ(po.Entries.size(), 2u);
  EXPECT_EQ(po.Entries[0].Context, "menu.quit");
  EXPECT_EQ(po.Entries[0].Id, "beenden");
  EXPECT_EQ(po.Entries[0].Text, "quit");
  EXPECT_EQ(po.Entries[0].Line, 8);
  EXPECT_EQ(po.Entries[1].Id, "Ähem .. ");
  EXPECT_EQ(po.Entries[1].Text, "Ahem \"so\" \\ .. ");  // the trailing blank kept
  EXPECT_EQ(po.Entries[1].Context, "story.1");
  EXPECT_EQ(po.Entries[1].Line, 11);
}

TEST(Po, RefusesWhatItCannotReadExactlyWithTheLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"msgctxt \"a\"\nmsgid \"x\"\nmsgstr \"y\"\nmsgctxt \"a\"\nmsgid \"x\"\nmsgstr \"z\"\n", "line 4: msgctxt \"a\" is given twice"},
      {"msgctxt \"a\"\nmsgid \"x\"\n\nmsgctxt \"b\"\n", "line 1: an entry needs both msgid and msgstr"},
      {"msgctxt \"a\"\nmsgid \"x\"\nmsgid \"y\"\n", "line 3: msgid is given twice in one entry"},
      {"msgctxt \"a\"\nmsgstr \"y\"\n", "line 2: msgstr must follow msgid"},
      {"msgctxt \"a\"\nmsgid \"x\"\n", "line 1: an entry needs both msgid and msgstr"},
      {"msgid \"x\"\nmsgstr \"y\"\n", "line 1: an entry needs msgctxt"},
      {"msgctxt \"a\"\nmsgid \"x\nmsgstr \"y\"\n", "line 2: a string in double quotes"},
      {"msgctxt \"a\"\nmsgid \"x\"y\"\n", "line 2: a double quote inside a string"},
      {"msgctxt \"a\"\nmsgid \"x\\q\"\n", "line 2: unknown escape \\q"},
      {"msgctxt \"a\"\nmsgid \"x\\\"\n", "line 2: the string ends in a lone backslash"},
      {"\"stray\"\n", "line 1: a string that belongs to no msgctxt"},
      {"msgstrx \"y\"\n", "line 1: msgctxt, msgid, msgstr, a string or a comment was expected"},
      {"msgctxt \"a\"\nmsgid \"x\"\nmsgstr \"y\"\nmsgid \"\"\nmsgstr \"Language: de\"\n", "line 4: the header must come first"},
  };
  for (const auto& c : cases) {
    try {
      ParsePo(c.text);
      ADD_FAILURE() << "taken: " << c.text;
    } catch (const PoError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what() << "\nwanted: " << c.error;
    }
  }
}

}  // namespace

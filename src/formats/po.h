// Catalogues of the game's words, one file per language, in the .po format
// that translators know: a comment, then for each text where it stands
// (msgctxt), the German original (msgid) and the text shown (msgstr).
//
//   #. the menu box, line 4
//   msgctxt "menu.quit"
//   msgid "beenden"
//   msgstr "quit"
//
// Strings are in double quotes with the escapes \" \\ \n \t, and a string
// may go on in further quoted lines. The entry with an empty msgid is the
// header ("Language: en\n" ...).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct PoEntry {
  std::string Context;  // msgctxt: where the text stands
  std::string Id;       // msgid: the German text
  std::string Text;     // msgstr: the text shown
  int Line = 0;         // of its msgctxt (or msgid), from 1
};

struct PoCatalogue {
  std::vector<PoEntry> Entries;  // in file order, the header left out
  std::string Header;            // the header's msgstr
};

// Thrown with "line N: what is wrong"; whoever read the file names it
// with the line ("en.po:N: what is wrong").
struct PoError : std::runtime_error {
  PoError(int line, const std::string& why) : std::runtime_error("line " + std::to_string(line) + ": " + why), Line(line), Why(why) {}
  int Line;
  std::string Why;
};

// Reads a catalogue; refuses anything it cannot read exactly, an entry
// without msgctxt or msgstr, and a context given twice.
PoCatalogue ParsePo(std::string_view text);

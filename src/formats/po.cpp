#include "formats/po.h"

#include <set>

#include "formats/text.h"

namespace {

[[noreturn]] void Fail(int line, const std::string& why) { throw PoError(line, why); }

// A quoted string, the whole of s, with its escapes undone.
std::string Unquote(std::string_view s, int line) {
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') Fail(line, "a string in double quotes was expected");
  std::string out;
  for (std::size_t i = 1; i + 1 < s.size(); ++i) {
    char c = s[i];
    if (c == '"') Fail(line, "a double quote inside a string must be written \\\"");
    if (c == '\\') {
      if (i + 2 >= s.size()) Fail(line, "the string ends in a lone backslash");
      switch (s[++i]) {
        case '"': c = '"'; break;
        case '\\': c = '\\'; break;
        case 'n': c = '\n'; break;
        case 't': c = '\t'; break;
        default: Fail(line, "unknown escape \\" + Shown(s.substr(i, 1)));
      }
    }
    out += c;
  }
  return out;
}

}  // namespace

PoCatalogue ParsePo(std::string_view text) {
  PoCatalogue po;
  // The entry being read, and which of its strings a quoted line goes on.
  struct Open {
    bool Has[3] = {false, false, false};  // msgctxt, msgid, msgstr
    std::string Part[3];
    int Line = 0;
  } entry;
  int last = -1;  // the keyword a continuation line adds to
  std::set<std::string, std::less<>> contexts;
  auto close = [&] {
    if (!entry.Has[0] && !entry.Has[1] && !entry.Has[2]) return;
    if (!entry.Has[1] || !entry.Has[2]) Fail(entry.Line, "an entry needs both msgid and msgstr");
    if (!entry.Has[0]) {
      if (!entry.Part[1].empty()) Fail(entry.Line, "an entry needs msgctxt to say where its text stands");
      if (!po.Header.empty() || !po.Entries.empty()) Fail(entry.Line, "the header must come first, and once");
      po.Header = entry.Part[2];
    } else {
      if (!contexts.insert(entry.Part[0]).second) Fail(entry.Line, "msgctxt \"" + Shown(entry.Part[0]) + "\" is given twice");
      po.Entries.push_back({entry.Part[0], entry.Part[1], entry.Part[2], entry.Line});
    }
    entry = Open{};
    last = -1;
  };
  static constexpr std::string_view Keywords[3] = {"msgctxt", "msgid", "msgstr"};
  int no = 0;
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(at, end - at));
    at = end + 1;
    ++no;
    if (line.empty() || line.front() == '#') {
      // A blank line or a comment ends the entry before it.
      if (entry.Has[2]) close();
      continue;
    }
    if (line.front() == '"') {
      if (last < 0) Fail(no, "a string that belongs to no msgctxt, msgid or msgstr");
      entry.Part[last] += Unquote(line, no);
      continue;
    }
    int k = 0;
    while (k < 3 && !(line.substr(0, Keywords[k].size()) == Keywords[k] && line.size() > Keywords[k].size() &&
                      (line[Keywords[k].size()] == ' ' || line[Keywords[k].size()] == '\t')))
      ++k;
    if (k == 3) Fail(no, "msgctxt, msgid, msgstr, a string or a comment was expected");
    // A new msgctxt or msgid after a msgstr starts the next entry.
    if (entry.Has[2] && k < 2) close();
    // A msgctxt can only start an entry: the one before lacks its msgstr.
    if (k == 0 && (entry.Has[0] || entry.Has[1])) Fail(entry.Line, "an entry needs both msgid and msgstr");
    if (entry.Has[k]) Fail(no, std::string(Keywords[k]) + " is given twice in one entry");
    if (k == 2 && !entry.Has[1]) Fail(no, "msgstr must follow msgid");
    if (!entry.Has[0] && !entry.Has[1]) entry.Line = no;
    entry.Has[k] = true;
    entry.Part[k] = Unquote(Trim(line.substr(Keywords[k].size())), no);
    last = k;
  }
  close();
  return po;
}

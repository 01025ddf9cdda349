// The words the player reads, in the language chosen: one catalogue a
// language, assets/languages/CODE.po, embedded in the program. German is the
// game's own language and the default; another language is a file beside it
// (and its pictures with words, pictures/CODE/), no change to the game.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

constexpr std::string_view GameLanguage = "de";

struct Words {
  std::string Code;  // "de", "en"
  std::map<std::string, std::string, std::less<>> Texts;  // by where they stand (msgctxt)

  // The text that stands at key; the German one where this language has
  // none, the key itself where no language has it.
  std::string_view Text(std::string_view key) const;
};

// The codes of the languages the program carries, the game's own first.
std::vector<std::string> Languages();
bool HasLanguage(std::string_view code);
// The words of a language the program carries, read once; throws
// std::runtime_error for one it does not carry or cannot read.
const Words& LanguageWords(std::string_view code);

// The three image lists of the game: every item with its number, name,
// size, transparent colour and the maker that paints it.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "families.h"

namespace art {

// What the makers may need from outside: the game's canvas font, and the
// words of the language being painted (assets/languages/CODE.po).
struct Studio {
  BdfFont canvas;
  std::string language = "de";
  std::map<std::string, std::string> words;

  // The words that stand at key; throws std::runtime_error when the
  // language has none there.
  const std::string& Word(const std::string& key) const;
};

struct Item {
  int list = 1;  // 1, 2 or 3
  int number = 0;
  std::string name;
  int w = 0, h = 0;
  std::optional<Rgb> key;  // transparent colour; none for opaque items
  std::function<Picture(const Studio&)> make;
  bool words = false;  // carries words: painted again in every language
};

// Every item that has a picture, list by list, in item order. Items 48 and
// 56 of the first list are empty and have none.
const std::vector<Item>& Catalogue();

// listL/NNN.bmp relative to the pictures folder, and for a picture with
// words in another language than the game's own CODE/listL/NNN.bmp.
std::string ItemPath(const Item& item, const std::string& language = "de");

}  // namespace art

// The three image lists of the game: every item with its number, name,
// size, transparent colour and the maker that paints it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "families.hpp"

namespace art {

// What the makers may need from outside: the game's canvas font.
struct Studio {
  BdfFont canvas;
};

struct Item {
  int list = 1;  // 1, 2 or 3
  int number = 0;
  std::string name;
  int w = 0, h = 0;
  std::optional<Rgb> key;  // transparent colour; none for opaque items
  std::function<Picture(const Studio&)> make;
};

// Every item that has a picture, list by list, in item order. Items 48 and
// 56 of the first list are empty and have none.
const std::vector<Item>& Catalogue();

// assets/pictures/listL/NNN.bmp, relative to the pictures folder.
std::string ItemPath(const Item& item);

}  // namespace art

/*
 * Builds the table of pictures, in three numbered lists, and says where each one's file lies. An
 * entry holds its list, number, name, size, transparent colour if it has one, and a function that
 * paints the picture when it is called with a Studio. Filling the table therefore paints nothing.
 * The three Add functions append their lists in turn to one vector, which Catalogue builds once
 * and then shares. ItemPath turns an entry's list and number into a relative path, and
 * Studio::Word supplies text in the chosen language.
 */
#include "catalogue.h"

#include <cstdio>
#include <stdexcept>

namespace art {

namespace {

using Make = std::function<Picture(const Studio&)>;

// Adapts a painter without arguments to the common signature by ignoring the Studio. The function
// pointer is captured by value, so the result outlives this call.
Make Plain(Picture (*f)()) {
  return [f](const Studio&) { return f(); };
}

// The numbers 48 and 56 are left out, so an entry's place in the vector is not its number: number
// 49 sits at index 48, and number 57 at index 55.
void AddFirstList(std::vector<Item>& items) {
  auto add = [&](int n, std::string name, int w, int h, std::optional<Rgb> key, Make make) {
    items.push_back({1, n, std::move(name), w, h, key, std::move(make)});
  };
  // The cell code serves twice, as the file name here and as the argument of the wall painter
  // below; it differs from the number, so number 2 is "10.bmp".
  auto tile = [&](int n, int code, Make make) { add(n, std::to_string(code) + ".bmp", 10, 10, White, std::move(make)); };
  // These helpers capture their arguments by value because the painter runs long after this
  // function and its loop counters are gone.
  auto wall = [](int code) { return Make([code](const Studio&) { return WallPiece(code); }); };
  auto sprite = [&](int n, const char* name, Make make) { add(n, name, 11, 11, White, std::move(make)); };
  auto hero = [](Facing f, Mouth m) { return Make([f, m](const Studio&) { return Hero(f, m); }); };
  auto ghost = [](GhostName g, Facing f) { return Make([g, f](const Studio&) { return Ghost(g, f); }); };
  auto dying = [](int frame) { return Make([frame](const Studio&) { return HeroDying(frame); }); };
  auto points = [](int value) { return Make([value](const Studio&) { return PointsMarker(value); }); };
  auto piece = [](int k) { return Make([k](const Studio&) { return MakersLogoPiece(k); }); };
  auto title = [](int stage) { return Make([stage](const Studio&) { return TitleLettering(stage); }); };
  auto menu = [](int entry) { return Make([entry](const Studio& s) { return MenuBox(entry, s); }); };

  // The maze tiles, named after the cell codes they show.
  tile(0, 0, Plain(EmptyCell));
  tile(1, 1, Plain(PowerPellet));
  for (int k = 0; k < 10; ++k) tile(2 + k, 10 + k, wall(10 + k));
  tile(12, 2, Plain(Pellet));
  for (int k = 0; k < 10; ++k) tile(13 + k, 20 + k, wall(20 + k));
  for (int k = 0; k < 10; ++k) tile(23 + k, 70 + k, wall(70 + k));
  // One fewer than the runs above: codes 81 to 89 take numbers 33 to 41, and 42 is the apple's.
  for (int k = 0; k < 9; ++k) tile(33 + k, 81 + k, wall(81 + k));

  add(42, "apfel.bmp", 10, 10, White, Plain(Apple));
  add(43, "erdbeere.bmp", 10, 10, White, Plain(Strawberry));
  sprite(44, "fig1.bmp", hero(Facing::Right, Mouth::Shut));
  sprite(45, "fig2.bmp", hero(Facing::Right, Mouth::Half));
  sprite(46, "fig3.bmp", hero(Facing::Right, Mouth::Wide));
  add(47, "kirsche.bmp", 10, 10, White, Plain(Cherry));
  add(49, "losch.bmp", 11, 11, std::nullopt, Plain(EraseSquare));
  sprite(50, "fig2-3.bmp", hero(Facing::Up, Mouth::Half));
  sprite(51, "fig2-2.bmp", hero(Facing::Left, Mouth::Half));
  sprite(52, "fig2-1.bmp", hero(Facing::Down, Mouth::Half));
  sprite(53, "fig3-1.bmp", hero(Facing::Down, Mouth::Wide));
  sprite(54, "fig3-2.bmp", hero(Facing::Left, Mouth::Wide));
  sprite(55, "fig3-3.bmp", hero(Facing::Up, Mouth::Wide));
  add(57, "hamburger.bmp", 10, 10, White, Plain(Hamburger));
  add(58, "veltrano.bmp", 44, 24, Black, Plain(MakersLogo));
  sprite(59, "clyde-u.bmp", ghost(GhostName::Clyde, Facing::Down));
  for (int k = 1; k <= 5; ++k) {
    char name[24];
    // The name is copied into a std::string on the way into the entry, so the buffer may be reused
    // on each pass.
    std::snprintf(name, sizeof name, "mumpeltot%d.bmp", k);
    sprite(59 + k, name, dying(k));
  }
  sprite(65, "ghosts.bmp", [](const Studio&) { return FrightenedGhost(false); });
  sprite(66, "ghosts2.bmp", [](const Studio&) { return FrightenedGhost(true); });
  sprite(67, "clyde-r.bmp", ghost(GhostName::Clyde, Facing::Right));
  sprite(68, "clyde-o.bmp", ghost(GhostName::Clyde, Facing::Up));
  sprite(69, "clyde-l.bmp", ghost(GhostName::Clyde, Facing::Left));
  sprite(70, "blinky-l.bmp", ghost(GhostName::Blinky, Facing::Left));
  sprite(71, "blinky-o.bmp", ghost(GhostName::Blinky, Facing::Up));
  sprite(72, "blinky-r.bmp", ghost(GhostName::Blinky, Facing::Right));
  sprite(73, "blinky-u.bmp", ghost(GhostName::Blinky, Facing::Down));
  sprite(74, "inky-u.bmp", ghost(GhostName::Inky, Facing::Down));
  sprite(75, "inky-o.bmp", ghost(GhostName::Inky, Facing::Up));
  sprite(76, "inky-r.bmp", ghost(GhostName::Inky, Facing::Right));
  sprite(77, "inky-l.bmp", ghost(GhostName::Inky, Facing::Left));
  sprite(78, "pinky-u.bmp", ghost(GhostName::Pinky, Facing::Down));
  sprite(79, "pinky-o.bmp", ghost(GhostName::Pinky, Facing::Up));
  sprite(80, "pinky-r.bmp", ghost(GhostName::Pinky, Facing::Right));
  sprite(81, "pinky-l.bmp", ghost(GhostName::Pinky, Facing::Left));
  add(82, "800points.bmp", 10, 10, White, points(800));
  add(83, "200points.bmp", 10, 10, White, points(200));
  add(84, "400points.bmp", 10, 10, White, points(400));
  add(85, "1600points.bmp", 10, 10, White, points(1600));
  add(86, "veltranologo4.bmp", 7, 24, Black, piece(4));
  add(87, "veltranologo2.bmp", 15, 24, Black, piece(2));
  add(88, "veltranologo3.bmp", 6, 24, Black, piece(3));
  add(89, "veltranologo1.bmp", 16, 24, Black, piece(1));
  add(90, "loschbig.bmp", 100, 100, Gray, Plain(EraseBlock));
  add(91, "presents.bmp", 98, 15, White, Plain(PresentsWord));
  add(92, "veltranoname.bmp", 290, 15, White, AuthorLine);
  // Marks the entry just appended, so it must directly follow its add. In this list the flag is
  // set on just those entries whose painter uses the Studio.
  items.back().words = true;
  add(93, "zorblixschrift1.bmp", 256, 51, White, title(1));
  add(94, "zorblixschrift2.bmp", 256, 51, White, title(2));
  add(95, "zorblixschrift3.bmp", 256, 51, White, title(3));
  add(96, "zorblixschrift4.bmp", 256, 51, White, title(4));
  add(97, "menu.bmp", 320, 60, Teal, Plain(Banner));
  for (int k = 1; k <= 4; ++k) {
    char name[24];
    std::snprintf(name, sizeof name, "menuselect%d.bmp", k);
    add(97 + k, name, 172, 85, Teal, menu(k));
    items.back().words = true;
  }
  add(102, "zusatzleben.bmp", 10, 10, White, Plain(ExtraLife));
  sprite(103, "loschghost.bmp", Plain(GhostEraser));
  add(104, "gameover.bmp", 50, 20, Black, Plain(GameOverWords));
}

void AddSecondList(std::vector<Item>& items) {
  // The backdrops are drawn opaque; fuchsia is their unused transparent colour.
  auto add = [&](int n, const char* name, int w, int h, Picture (*f)()) {
    items.push_back({2, n, name, w, h, std::nullopt, Plain(f)});
  };
  add(0, "schloss geisterhof", 320, 170, CastleForest);
  // CastleInterior takes an argument and so does not fit the plain function pointer that add
  // expects.
  items.push_back({2, 1, "schlossinnen", 250, 150, std::nullopt, [](const Studio&) { return CastleInterior(true); }});
  add(2, "gott", 100, 100, God);
  add(3, "schloss geisterhof grau", 320, 170, CastleForestGrey);
  add(4, "schloss geisterhof zerstört", 320, 170, CastleForestDestroyed);
  items.push_back({2, 5, "schlossinnen-2", 250, 150, std::nullopt, [](const Studio&) { return CastleInterior(false); }});
}

void AddThirdList(std::vector<Item>& items) {
  // Indexed by the strip number, so it needs one width for each k from 0 to 16; the strips narrow
  // to 5 at 7 and 8 and widen again.
  static const int widths[17] = {320, 300, 250, 200, 150, 100, 50, 5, 5, 50, 100, 150, 200, 250, 300, 320, 320};
  for (int k = 0; k <= 16; ++k) {
    char name[16];
    // Three name patterns: 9 gives "9.bmp", 10 gives "a10.bmp", and the two ends have fixed names.
    if (k == 0) std::snprintf(name, sizeof name, "0.BMP");
    else if (k == 16) std::snprintf(name, sizeof name, "alosch.bmp");
    else std::snprintf(name, sizeof name, k <= 9 ? "%d.bmp" : "a%d.bmp", k);
    items.push_back({3, k, name, widths[k], 60, Teal, [k](const Studio&) { return BannerStrip(k); }});
  }
}

}  // namespace

// The table is built on the first call and lives until the program ends, so references to its
// entries stay valid.
const std::vector<Item>& Catalogue() {
  static const std::vector<Item> items = [] {
    std::vector<Item> all;
    AddFirstList(all);
    AddSecondList(all);
    AddThirdList(all);
    return all;
  }();
  return items;
}

// List 2, number 5 gives "list2/005.bmp" for "de" and "en/list2/005.bmp" for "en". The entry's
// name plays no part, so list and number together must be unique or two pictures would share a
// path.
std::string ItemPath(const Item& item, const std::string& language) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "list%d/%03d.bmp", item.list, item.number);
  return language == "de" ? buf : language + "/" + buf;
}

// A missing key throws instead of yielding empty text. The result refers into the Studio's own
// words, so it must not outlive them.
const std::string& Studio::Word(const std::string& key) const {
  const auto it = words.find(key);
  if (it == words.end()) throw std::runtime_error("the language " + language + " has no words for " + key);
  return it->second;
}

}  // namespace art

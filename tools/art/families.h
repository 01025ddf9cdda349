// Every family of pictures the generator paints, one maker per picture.
#pragma once

#include <string>

#include "font.h"
#include "picture.h"

namespace art {

// walls.cpp — maze tiles, 10x10 on white.
Picture EmptyCell();
Picture PowerPellet();
Picture Pellet();
Picture WallPiece(int code);

// sprites.cpp — hero, ghosts, bonus items, markers, erasers.
enum class Facing { Right, Left, Down, Up };
enum class Mouth { Shut, Half, Wide };
Picture Hero(Facing facing, Mouth mouth);
Picture HeroDying(int frame);  // 1..5
Picture BigHero(int size, Facing facing, Mouth mouth);  // for the painted scenes
Picture HeroIcon(int size);  // the desktop's 16 and 32 pixel icons
enum class GhostName { Blinky, Inky, Pinky, Clyde };
Picture Ghost(GhostName who, Facing looking);
Picture GhostInColour(Rgb body, Facing looking);
Picture BigGhost(GhostName who, Facing looking, int scale);  // for the painted scenes
Picture FrightenedGhost(bool light);
Picture GhostEraser();
Picture EraseSquare();  // losch.bmp
Picture Cherry();
Picture Strawberry();
Picture Apple();
Picture Hamburger();
Picture ExtraLife();
Picture PointsMarker(int points);
Picture GameOverWords();

// screens.cpp — maker's logo, opening words, title lettering, banner, menu.
Picture MakersLogo();
Picture MakersLogoPiece(int piece);  // 1..4
Picture EraseBlock();                // loschbig.bmp
Picture PresentsWord();
struct Studio;
Picture AuthorLine(const Studio& studio);
Picture TitleLettering(int stage);  // 1 sharp .. 4 coarsest mosaic
int MosaicBlock(int stage);         // block size of a mosaic stage
Picture Banner();
Picture BannerStrip(int item);  // 0..16 of the third list
Picture MenuBox(int highlighted, const Studio& studio);

// castle_forest.cpp and dungeon_and_god.cpp — the painted scenes of the
// second list.
Picture CastleForest();
Picture CastleForestGrey();
Picture CastleForestDestroyed();
Picture CastleInterior(bool heroHeld);
Picture God();

}  // namespace art

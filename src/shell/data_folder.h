// Where the level files and the music lie. The game reads them from the
// current directory, as it always did; the program's entry finds the folder
// that holds them and makes it the current directory before the game starts.
#pragma once

#include <string>
#include <vector>

// The places looked at, in this order. An empty one is not looked at.
struct DataPlaces {
  std::string Option;     // --data DIR: the only place looked at when given
  std::string Current;    // the current directory
  std::string Program;    // the folder that holds the program itself
  std::string Installed;  // the data folder chosen when the program was built
};

struct DataSearch {
  std::string Found;               // the folder that holds the files, or "" when none does
  std::vector<std::string> Tried;  // every folder looked at, in order
  // Each level1.inc that is there but is no file the game can read (a
  // folder, a device, a pipe), with what is wrong with it.
  std::vector<std::string> Refused;
};

// The folders looked at: the option alone when given; else the current
// directory, then beside the program its data/ (the build tree's, or an
// unpacked copy's) and ../share/games/zorblix (an installed tree moved
// elsewhere), then the folder chosen at build time.
std::vector<std::string> DataFolders(const DataPlaces& places);
// The first of them that holds level1.inc.
DataSearch FindDataFolder(const DataPlaces& places);
// The places as this program sees them: --data, the current directory,
// the program's own folder and the build's choice.
DataPlaces ThisProgramsDataPlaces(const std::string& option);
// "no level files (level1.inc) in any of: A, B, C" and what to do about it;
// a level1.inc that stands there but is not a file says what is wrong with it.
std::string DataNotFoundMessage(const DataSearch& search, bool named);

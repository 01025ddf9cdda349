// zorblix-levelc: turns the readable level maps into the game's level files.
//
//   zorblix-levelc MAP.txt OUT.inc            one map into one level file
//   zorblix-levelc --all MAPDIR OUTDIR        every MAPDIR/*.txt into OUTDIR/*.inc
//   zorblix-levelc --preview MAP.txt OUT.bmp  a picture of the level, three times enlarged
//   zorblix-levelc --codes MAP.txt            the chosen codes and a few figures
//
// A map is 20 lines of 32 characters, one per cell (rows 1-20, columns 1-32):
//   '#' wall, its piece chosen from its neighbours    'x' wall that is not drawn (-1)
//   '.' pellet (2)    'o' power pellet (1)    ' ' empty (0)
//   '<' tunnel mouth 300 at the left end of a row    '>' tunnel mouth 301 at its right end
// More in level_map.h and tools/levels/README.md.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#include "level_map.h"
#include "level_preview.h"
#include "platform/tell.h"

namespace {

int Usage() {
  std::cerr << "usage: zorblix-levelc MAP.txt OUT.inc\n"
               "       zorblix-levelc --all MAPDIR OUTDIR\n"
               "       zorblix-levelc --preview MAP.txt OUT.bmp\n"
               "       zorblix-levelc --codes MAP.txt\n";
  return 2;
}

void PrintFigures(const std::string& name, const levelc::LevelCodes& codes) {
  levelc::MapFigures f = levelc::MeasureMap(codes);
  std::cout << name << ": " << f.pellets << " pellets, " << f.powerPellets << " power pellets, "
            << f.junctions << " junctions";
  if (f.tunnelRow) std::cout << ", tunnel in row " << f.tunnelRow;
  std::cout << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  TellAs("zorblix-levelc");
  try {
    std::string first = argc > 1 ? argv[1] : "";
    if (first == "--all" && argc == 4) {
      for (const std::string& name : levelc::CompileFolder(argv[2], argv[3]))
        std::cout << "wrote " << name << "\n";
      return 0;
    }
    if (first == "--preview" && argc == 4) {
      levelc::LevelMap map = levelc::ReadMap(argv[2]);
      levelc::WritePreview(levelc::CompileMap(map), 3, argv[3]);
      return 0;
    }
    if (first == "--codes" && argc == 3) {
      levelc::LevelMap map = levelc::ReadMap(argv[2]);
      levelc::LevelCodes codes = levelc::CompileMap(map);
      std::cout << levelc::CodeDump(codes);
      PrintFigures(map.name, codes);
      return 0;
    }
    if (argc == 3 && first.rfind("--", 0) != 0) {
      std::string text = levelc::LevelFileText(levelc::CompileMap(levelc::ReadMap(argv[1])));
      std::ofstream out(argv[2], std::ios::binary);
      out << text;
      if (!out.flush()) throw levelc::MapError(std::string(argv[2]) + ": cannot be written");
      return 0;
    }
    return Usage();
  } catch (const std::exception& e) {
    Tell(e.what());
    return 1;
  }
}

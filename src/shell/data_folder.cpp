// Finding the folder of level files and music, wherever the program is
// started from.
#include "shell/data_folder.h"

#include <filesystem>
#include <system_error>

#ifndef ZORBLIX_INSTALLED_DATA
#define ZORBLIX_INSTALLED_DATA "/usr/local/share/games/zorblix"
#endif

namespace fs = std::filesystem;

namespace {

// The file every data folder has: the first level.
constexpr const char* Marker = "level1.inc";

// Beside the program: a folder data/ (the build tree links the project's
// data/ there), then the data folder of an installed tree, wherever that
// tree was moved to.
constexpr const char* BesideProgram[] = {"data", "../share/games/zorblix"};

bool HoldsData(const std::string& folder) {
  std::error_code ec;
  return fs::is_regular_file(fs::path(folder) / Marker, ec);
}

}  // namespace

std::vector<std::string> DataFolders(const DataPlaces& places) {
  if (!places.Option.empty()) return {places.Option};
  std::vector<std::string> folders;
  if (!places.Current.empty()) folders.push_back(places.Current);
  if (!places.Program.empty())
    for (const char* beside : BesideProgram) folders.push_back((fs::path(places.Program) / beside).lexically_normal().string());
  if (!places.Installed.empty()) folders.push_back(places.Installed);
  return folders;
}

DataSearch FindDataFolder(const DataPlaces& places) {
  DataSearch search;
  for (const std::string& folder : DataFolders(places)) {
    search.Tried.push_back(folder);
    if (HoldsData(folder)) {
      search.Found = folder;
      break;
    }
  }
  return search;
}

DataPlaces ThisProgramsDataPlaces(const std::string& option) {
  DataPlaces places;
  places.Option = option;
  std::error_code ec;
  places.Current = fs::current_path(ec).string();
  // The program's own file, through the kernel: argv[0] may be anything.
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) places.Program = program.parent_path().string();
  places.Installed = ZORBLIX_INSTALLED_DATA;
  return places;
}

std::string DataNotFoundMessage(const DataSearch& search, bool named) {
  std::string message = std::string("no level files (") + Marker + ") in ";
  message += named ? "the folder given with --data: " : "any of the places looked at: ";
  for (std::size_t i = 0; i < search.Tried.size(); ++i) message += (i ? ", " : "") + search.Tried[i];
  if (!named) message += "; give the folder with --data DIR";
  return message;
}

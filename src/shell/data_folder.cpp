// Finding the folder of level files and music, wherever the program is
// started from.
#include "shell/data_folder.h"

#include <filesystem>
#include <system_error>

#include "formats/text.h"
#include "platform/user_files.h"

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

// Nothing when the folder holds the first level as a file; else why not. A
// file that is simply missing is the usual case and says nothing more.
FileError WhyNoData(const std::string& folder) {
  const std::string marker = (fs::path(folder) / Marker).string();
  FileError why = WhyNotARegularFile(marker);
  if (!why || why.Fault == FileFault::Missing) return why;
  why.What = ShownPath(marker) + (why.What.starts_with("is ") ? " " + why.What : " cannot be read (" + why.What + ")");
  return why;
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
    const FileError why = WhyNoData(folder);
    if (!why) {
      search.Found = folder;
      break;
    }
    if (why.Fault != FileFault::Missing) search.Refused.push_back(why.What);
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
  // The folder given is the only one looked at: what is wrong with its file is the whole story.
  if (named && !search.Refused.empty()) return "the first level file " + search.Refused.front();
  std::string message = std::string("no level files (") + Marker + ") in ";
  message += named ? "the folder given with --data: " : "any of the places looked at: ";
  for (std::size_t i = 0; i < search.Tried.size(); ++i) message += (i ? ", " : "") + ShownPath(search.Tried[i]);
  for (const std::string& refused : search.Refused) message += "; " + refused;
  if (!named) message += "; give the folder with --data DIR";
  return message;
}

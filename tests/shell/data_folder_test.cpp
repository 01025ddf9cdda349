// Finding the level files and music wherever the program is started from.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/data_folder.h"

namespace {

namespace fs = std::filesystem;

// A tree of folders in which some hold level1.inc:
//   here/                  the current directory
//   prefix/games/          the program's folder
//   prefix/games/data/     beside the program (the build tree's)
//   prefix/share/games/zorblix/   an installed tree
//   built/                 the folder chosen at build time
//   mine/                  given with --data
class DataFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("zorblix-data-test-" + std::to_string(getpid()));
    fs::remove_all(root_);
    for (const char* f : {"here", "prefix/games/data", "prefix/share/games/zorblix", "built", "mine"})
      fs::create_directories(root_ / f);
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string Folder(const std::string& name) const { return (root_ / name).string(); }
  void Stock(const std::string& name) const { std::ofstream(root_ / name / "level1.inc") << "0\r\n"; }

  DataPlaces Places(const std::string& option = "") const {
    return {option, Folder("here"), Folder("prefix/games"), Folder("built")};
  }

  fs::path root_;
};

TEST_F(DataFolderTest, TheFirstPlaceThatHoldsTheFirstLevelWins) {
  // folders stocked, the one found
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"here", "prefix/games/data", "prefix/share/games/zorblix", "built"}, "here"},
      {{"prefix/games/data", "prefix/share/games/zorblix", "built"}, "prefix/games/data"},
      {{"prefix/share/games/zorblix", "built"}, "prefix/share/games/zorblix"},
      {{"built"}, "built"},
  };
  for (const auto& [stocked, found] : cases) {
    TearDown();
    SetUp();
    for (const std::string& f : stocked) Stock(f);
    EXPECT_EQ(FindDataFolder(Places()).Found, Folder(found)) << found;
  }
}

TEST_F(DataFolderTest, NoneHoldsTheFilesAndEveryPlaceIsNamed) {
  // The music alone does not make a data folder.
  std::ofstream(root_ / "here" / "level1.mid") << "MThd";
  fs::create_directories(root_ / "built" / "level1.inc");  // a folder of that name is no level file
  const DataSearch search = FindDataFolder(Places());
  EXPECT_EQ(search.Found, "");
  const std::vector<std::string> tried = {Folder("here"), Folder("prefix/games/data"),
                                          Folder("prefix/share/games/zorblix"), Folder("built")};
  EXPECT_EQ(search.Tried, tried);
  const std::string message = DataNotFoundMessage(search, false);
  for (const std::string& folder : tried) EXPECT_NE(message.find(folder), std::string::npos) << message;
  EXPECT_NE(message.find("--data"), std::string::npos) << message;
  EXPECT_NE(message.find(Folder("built") + "/level1.inc is a folder"), std::string::npos) << message;
}

TEST_F(DataFolderTest, AFolderGivenWithTheOptionIsTheOnlyPlaceLookedAt) {
  Stock("here");
  Stock("built");
  DataSearch search = FindDataFolder(Places(Folder("mine")));
  EXPECT_EQ(search.Found, "");
  EXPECT_EQ(search.Tried, std::vector<std::string>{Folder("mine")});
  EXPECT_NE(DataNotFoundMessage(search, true).find(Folder("mine")), std::string::npos);
  Stock("mine");
  EXPECT_EQ(FindDataFolder(Places(Folder("mine"))).Found, Folder("mine"));
}

// A level1.inc that is there but no file is named with what is wrong with
// it, never reported as missing.
TEST_F(DataFolderTest, ALevelFileThatIsNoFileIsNamedWithWhatIsWrong) {
  const fs::path marker = root_ / "mine" / "level1.inc";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"device", "is not a regular file"},
      {"pipe", "is not a regular file"},
      {"folder", "is a folder"},
  };
  for (const auto& [kind, why] : cases) {
    fs::remove_all(marker);
    if (kind == "device") fs::create_symlink("/dev/null", marker);
    if (kind == "pipe") ASSERT_EQ(mkfifo(marker.c_str(), 0600), 0);
    if (kind == "folder") fs::create_directory(marker);
    const DataSearch search = FindDataFolder(Places(Folder("mine")));
    EXPECT_EQ(search.Found, "") << kind;
    const std::string message = DataNotFoundMessage(search, true);
    EXPECT_EQ(message, "the first level file " + marker.string() + " " + why) << kind;
  }
}

TEST_F(DataFolderTest, ThisProgramLooksBesideItselfAndAtItsInstalledFolder) {
  const DataPlaces places = ThisProgramsDataPlaces("");
  EXPECT_EQ(places.Current, fs::current_path().string());
  EXPECT_EQ(fs::path(places.Program), fs::read_symlink("/proc/self/exe").parent_path());
  EXPECT_TRUE(fs::path(places.Installed).is_absolute()) << places.Installed;
  EXPECT_EQ(fs::path(places.Installed).filename(), "zorblix") << places.Installed;
}

}  // namespace

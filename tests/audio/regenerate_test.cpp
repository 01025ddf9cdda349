// Running the two generators again gives the committed files byte for
// byte, and they refuse a folder that is not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "midi_reader.h"
#include "temp_folder.h"

namespace audio_test {
namespace {

namespace fs = std::filesystem;

std::set<std::string> FilesEndingIn(const fs::path& folder, const std::string& ending) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            names.insert(name);
    }
    return names;
}

void ExpectSameFiles(const fs::path& made, const fs::path& committed, const std::string& ending, size_t count) {
    const std::set<std::string> names = FilesEndingIn(made, ending);
    EXPECT_EQ(names.size(), count);
    EXPECT_EQ(names, FilesEndingIn(committed, ending));
    for (const std::string& name : names) {
        EXPECT_TRUE(ReadFile((made / name).string()) == ReadFile((committed / name).string()))
            << name << " differs from the committed file; run the generator and commit";
    }
}

TEST(Regenerate, SoundToolRemakesTheCommittedWaves) {
    TempFolder folder("waves");
    ASSERT_EQ(RunCommand(std::string(ZORBLIX_SOUND_TOOL) + " --out " + Quoted(folder.path)), 0);
    ExpectSameFiles(folder.path, fs::path(ZORBLIX_SOURCE_DIR) / "assets" / "waves", ".wav", 8);
}

TEST(Regenerate, MusicToolRemakesTheCommittedPieces) {
    TempFolder folder("music");
    ASSERT_EQ(RunCommand(std::string(ZORBLIX_MUSIC_TOOL) + " --out " + Quoted(folder.path)), 0);
    ExpectSameFiles(folder.path, fs::path(ZORBLIX_SOURCE_DIR) / "data", ".mid", 21);
}

TEST(Regenerate, ToolsRefuseAMissingFolderOrBadArguments) {
    TempFolder folder("refuse");
    const std::string missing = Quoted(folder.path / "not-there");
    for (const std::string tool : {ZORBLIX_SOUND_TOOL, ZORBLIX_MUSIC_TOOL}) {
        EXPECT_NE(RunCommand(tool + " --out " + missing + " 2>/dev/null"), 0) << tool;
        EXPECT_NE(RunCommand(tool + " 2>/dev/null"), 0) << tool;
        EXPECT_FALSE(fs::exists(folder.path / "not-there"));
    }
}

}  // namespace
}  // namespace audio_test

// Files written by the editor are files the game and the level checker
// accept: the shipped pack comes back byte for byte, and a level drawn with
// the editor's tools passes the level rules.
#include <gtest/gtest.h>

#if __has_include("level_rules.h")

#include <unistd.h>
#include <memory>
#include <sstream>

#include "editor/editor_local.h"
#include "level_rules.h"
#include "support/harness.h"

namespace {

int centreOf(int index) { return index * CELL_SIZE + CELL_SIZE / 2; }

std::vector<uint8_t> fileBytes(const std::string& name) {
    uint8_t* block = nullptr;
    int32_t length = loadFile(name.c_str(), block);
    std::vector<uint8_t> bytes;
    if (length >= 0) {
        bytes.assign(block, block + length);
        delete[] block;
    }
    return bytes;
}

class EditorFiles : public ::testing::Test {
protected:
    std::string oldDir;
    std::string dir;
    std::unique_ptr<LevelPack> pack = std::make_unique<LevelPack>();
    LevelEditor editor;
    EditorStroke stroke;

    void SetUp() override {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        oldDir = cwd;
        dir = makeTempDir();
        ASSERT_EQ(chdir(dir.c_str()), 0);
        // The levels file the editor saves over: an empty pack.
        const uint8_t noLevels[2] = {0, 0};
        ASSERT_EQ(saveFile("levels.dat", noLevels, 2), 1);
    }
    void TearDown() override { ASSERT_EQ(chdir(oldDir.c_str()), 0); }

    // A stroke of the current tool through the centres of the cells given.
    void strokeThrough(const std::vector<std::pair<int, int>>& cells) {
        stroke.buttonHeld = true;
        stroke.paintValue = STROKE_NONE;
        for (auto [column, row] : cells) {
            followEditorPointer(editor, *pack, stroke, centreOf(column), centreOf(row));
        }
        releaseEditorButton(editor, *pack, stroke);
    }
    void click(int column, int row) { strokeThrough({{column, row}}); }
};

TEST_F(EditorFiles, TheShippedPackSavedUnchangedIsTheSameFile) {
    const std::string shipped = std::string(NAVRO_GAMEDATA_DIR) + "levels.dat";
    std::vector<uint8_t> original = fileBytes(shipped);
    ASSERT_FALSE(original.empty());
    ASSERT_EQ(saveFile("levels.dat", original.data(), static_cast<int32_t>(original.size())), 1);
    ASSERT_TRUE(loadLevels(*pack));
    ASSERT_GT(pack->levelCount, 0);
    editor.editedLevel = 0;
    ASSERT_TRUE(saveEditedPack(editor, *pack));
    EXPECT_EQ(fileBytes("levels.dat"), original);
    std::ostringstream out, err;
    EXPECT_EQ(packtools::checkLevelsFile(dir + "levels.dat", out, err), 0) << out.str() << err.str();
}

TEST_F(EditorFiles, ALevelDrawnWithTheToolsPassesTheLevelChecker) {
    // A loop cut in two by a chord, three wagons, the start on the left side
    // heading up: drawn on an empty pack, which gains its first level.
    std::vector<std::pair<int, int>> loop;
    for (int c = 2; c <= 14; ++c) loop.push_back({c, 2});
    for (int r = 3; r <= 12; ++r) loop.push_back({14, r});
    for (int c = 13; c >= 2; --c) loop.push_back({c, 12});
    for (int r = 11; r >= 3; --r) loop.push_back({2, r});
    std::vector<std::pair<int, int>> chord;
    for (int r = 3; r <= 11; ++r) chord.push_back({8, r});

    editor.tool = TOOL_RAIL;
    strokeThrough(loop);
    strokeThrough(chord);
    editor.tool = TOOL_WAGON;
    click(8, 6);
    click(14, 7);
    click(8, 8);
    editor.tool = TOOL_START_UP;
    click(2, 9);
    runEditorCommand(editor, *pack, SDLK_p);
    click(4, 4);  // a decoration
    ASSERT_EQ(pack->levelCount, 1);

    ASSERT_TRUE(saveEditedPack(editor, *pack));
    std::ostringstream out, err;
    EXPECT_EQ(packtools::checkLevelsFile(dir + "levels.dat", out, err), 0) << out.str() << err.str();
    auto back = std::make_unique<LevelPack>();
    ASSERT_TRUE(loadLevels(*back));
    ASSERT_EQ(back->levelCount, 1);
    EXPECT_EQ(back->levels[0].decorationCount, 1);
    EXPECT_EQ(back->levels[0].startDirection, DIR_UP);
}

}  // namespace

#endif

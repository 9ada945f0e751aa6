// The editor screen driven like a player would: scripted mouse, keys and
// handheld buttons through the game's own event loop.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstring>
#include <memory>

#include "data/data.h"
#include "editor/editor_local.h"
#include "game/game.h"
#include "support/harness.h"

namespace {

// The harness speaks in video pixels; the pointer multiplies them by 2.5.
// These video positions land in the cells and columns named.
constexpr int VIDEO_CELL_0 = 8;   // 20 logical: centre of column or row 0
constexpr int VIDEO_CELL_1 = 24;  // 60 logical: column or row 1
constexpr int VIDEO_CELL_2 = 40;  // 100 logical: column or row 2
// 271 * 2.5 = 677.5 is cut to 677, and 677 / 40 = 16. One video pixel further, 272 * 2.5 = 680
// gives column 17, which is off the board.
constexpr int VIDEO_X_677 = 271;  // last board column
constexpr int VIDEO_X_680 = 272;  // first panel column

// Cells lie row by row, 17 to a row, so column 1 of row 1 is index 18.
int cellOf(int column, int row) { return row * BOARD_COLUMNS + column; }

// A test queues timed events in the script, calls run() once and then compares the pack in memory
// with the one in levels.dat. The editor works on the globals levelPack, levelEditor, pointer and
// preferences. SetUp renews the first two; a test that depends on the others sets them itself or
// checks what the run left in them.
class EditorLoop : public ::testing::Test {
protected:
    std::string oldDir;
    std::unique_ptr<ScriptedPlatform> script;

    void SetUp() override {
        installTestSpriteBank();
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        oldDir = cwd;
        // Must come before writeFile: levels.dat is a relative name, so from here on each load and
        // save stays in the temporary directory.
        ASSERT_EQ(chdir(makeTempDir().c_str()), 0);
        levelPack = *std::make_unique<LevelPack>();
        levelPack.levelCount = 2;
        // The two levels have their rail in different cells, so a check can tell which level was
        // edited or saved.
        levelPack.levels[0].cells[cellOf(5, 5)] = CELL_RAIL;
        levelPack.levels[1].cells[cellOf(6, 6)] = CELL_RAIL;
        // Memory and file start out equal, so a later difference between them shows whether the
        // editor saved.
        writeFile(levelPack);
        levelEditor = LevelEditor{};
        script = std::make_unique<ScriptedPlatform>(1000);
        script->workPerFrame = 16;
        // The latest event in these tests comes at 2000, well before this time.
        script->deadline = 4000;
    }
    void TearDown() override {
        script.reset();
        // The working directory belongs to the whole process. Without this step the next test
        // would start in this one's temporary directory.
        ASSERT_EQ(chdir(oldDir.c_str()), 0);
    }

    void writeFile(const LevelPack& p) {
        std::vector<uint8_t> bytes = serializeLevels(p);
        ASSERT_EQ(saveFile("levels.dat", bytes.data(), static_cast<int32_t>(bytes.size())), 1);
    }
    // Loads into a pack of its own, so the edited one in memory stays as the run left it. EXPECT
    // is used because ASSERT can't leave a function that returns a value.
    std::unique_ptr<LevelPack> fileContent() {
        auto p = std::make_unique<LevelPack>();
        EXPECT_TRUE(loadLevels(*p));
        return p;
    }
    GameState run() { return runLevelEditor(levelEditor, 0); }
    Level& level(int i) { return levelPack.levels[i]; }
};

TEST_F(EditorLoop, EscapeReturnsToTheMainMenuWithoutSaving) {
    // A press on an empty cell lays rail, which gives the test an unsaved change.
    script->mouseDown(1000, VIDEO_CELL_0, VIDEO_CELL_0);
    script->mouseUp(1050, VIDEO_CELL_0, VIDEO_CELL_0);
    script->keyDown(1100, SDLK_ESCAPE, 27);
    EXPECT_EQ(run(), STATE_MAIN_MENU);
    EXPECT_EQ(level(0).cells[cellOf(0, 0)], CELL_RAIL);  // kept in memory
    EXPECT_EQ(fileContent()->levels[0].cells[cellOf(0, 0)], CELL_EMPTY);
}

TEST_F(EditorLoop, ClosingTheWindowReturnsQuit) {
    script->quitAt(1100);
    EXPECT_EQ(run(), STATE_QUIT);
}

TEST_F(EditorLoop, EveryVisitStartsAtTheFirstLevelWithTheRailToolAndNoZones) {
    levelEditor.tool = TOOL_LIFE;
    levelEditor.editedLevel = 1;
    levelEditor.decorationFrame = 6;
    // Sets zones beforehand, so the nullptr at the end proves that the editor cleared them.
    pointer.zones = hotZones;
    script->keyDown(1000, SDLK_ESCAPE);
    run();
    EXPECT_EQ(levelEditor.tool, TOOL_RAIL);
    EXPECT_EQ(levelEditor.editedLevel, 0);
    // The chosen decoration frame is the one setting here that survives a new visit.
    EXPECT_EQ(levelEditor.decorationFrame, 6);
    EXPECT_EQ(pointer.zones, nullptr);
}

TEST_F(EditorLoop, AMouseStrokeLaysRailAlongThePointer) {
    script->mouseDown(1000, VIDEO_CELL_0, VIDEO_CELL_0);
    // Each move goes one column further, so the pointer visits every cell that is checked for
    // rail.
    script->mouseMove(1040, VIDEO_CELL_1, VIDEO_CELL_0);
    script->mouseMove(1080, VIDEO_CELL_2, VIDEO_CELL_0);
    script->mouseUp(1120, VIDEO_CELL_2, VIDEO_CELL_0);
    script->mouseMove(1160, VIDEO_CELL_2, VIDEO_CELL_2);  // button up: nothing
    script->keyDown(1200, SDLK_ESCAPE);
    run();
    EXPECT_EQ(level(0).cells[cellOf(0, 0)], CELL_RAIL);
    EXPECT_EQ(level(0).cells[cellOf(1, 0)], CELL_RAIL);
    EXPECT_EQ(level(0).cells[cellOf(2, 0)], CELL_RAIL);
    EXPECT_EQ(level(0).cells[cellOf(2, 2)], CELL_EMPTY);
}

TEST_F(EditorLoop, ADecorationDroppedOnThePanelIsDeletedOneLeftAtTheEdgeStays) {
    levelEditor.decorationFrame = 2;
    // The key steps the frame on from 2 to 3 as it selects the tool.
    script->keyDown(1000, SDLK_p);  // decoration tool, frame 3
    script->mouseDown(1040, 100, 100);
    script->mouseMove(1080, VIDEO_X_677, 100);
    script->mouseUp(1120, VIDEO_X_677, 100);
    // This press lands at (500,75), about 249 pixels from the decoration left at (677,250). That
    // is beyond the 80 pixel reach, so it places a second one, which the drop at 680 then deletes.
    script->mouseDown(1160, 200, 30);
    script->mouseMove(1200, VIDEO_X_680, 30);
    script->mouseUp(1240, VIDEO_X_680, 30);
    script->keyDown(1300, SDLK_ESCAPE);
    run();
    ASSERT_EQ(level(0).decorationCount, 1);
    Decoration kept = level(0).decorations[0];
    EXPECT_EQ(kept.frame, 3);
    EXPECT_EQ(kept.x, 677);
    EXPECT_EQ(kept.y, 250);
}

TEST_F(EditorLoop, F1ShowsTheHelpPageAndTheNextKeyOrClickOnlyClosesIt) {
    script->keyDown(1000, SDLK_F1);
    script->keyDown(1040, SDLK_z);  // closes the page; the tool stays
    script->keyDown(1080, SDLK_F1);
    script->mouseDown(1120, VIDEO_CELL_0, VIDEO_CELL_0);  // closes it; no rail
    script->mouseUp(1160, VIDEO_CELL_0, VIDEO_CELL_0);
    script->keyDown(1200, SDLK_F1);
    script->keyDown(1300, SDLK_ESCAPE);  // closes it; the editor stays
    // Had Escape left the editor, run() would have returned the main menu state. Getting
    // STATE_QUIT shows that the editor was still running at 1400.
    script->quitAt(1400);
    EXPECT_EQ(run(), STATE_QUIT);
    EXPECT_EQ(levelEditor.tool, TOOL_RAIL);
    EXPECT_EQ(level(0).cells[cellOf(0, 0)], CELL_EMPTY);
    EXPECT_FALSE(levelEditor.helpPage);
}

TEST_F(EditorLoop, ThePadsHelpButtonShowsTheHelpPage) {
    SDL_Event press;
    // SDL_Event is a union, so it is zeroed first to give the fields not set below a defined
    // value.
    std::memset(&press, 0, sizeof press);
    press.type = SDL_JOYBUTTONDOWN;
    press.jbutton.button = 10;
    press.jbutton.state = SDL_PRESSED;
    script->at(1000, press);
    script->quitAt(1100);
    EXPECT_EQ(run(), STATE_QUIT);
    // Nothing closes the page before the window does, so the flag is still set after the run.
    EXPECT_TRUE(levelEditor.helpPage);
}

TEST_F(EditorLoop, ChangingTheToolDuringAStrokeStartsItAfresh) {
    level(0).cells[cellOf(0, 0)] = CELL_RAIL;
    script->mouseDown(1000, VIDEO_CELL_0, VIDEO_CELL_0);  // erasing stroke
    // The button is still held, so the new tool begins its own stroke: it places a decoration
    // under the pointer at (20,20), and the next move drags that one to (100,100). The cell erased
    // before the change stays erased.
    script->keyDown(1040, SDLK_p);
    script->mouseMove(1080, VIDEO_CELL_2, VIDEO_CELL_2);
    script->mouseUp(1120, VIDEO_CELL_2, VIDEO_CELL_2);
    script->keyDown(1200, SDLK_ESCAPE);
    run();
    EXPECT_EQ(level(0).cells[cellOf(0, 0)], CELL_EMPTY);
    EXPECT_EQ(level(0).cells[cellOf(2, 2)], CELL_EMPTY);
    ASSERT_EQ(level(0).decorationCount, 1);  // placed, then dragged along
    EXPECT_EQ(level(0).decorations[0].x, 100);
    EXPECT_EQ(level(0).decorations[0].y, 100);
}

TEST_F(EditorLoop, HandheldButtonsPageThroughTheLevels) {
    SDL_Event press;
    std::memset(&press, 0, sizeof press);
    press.type = SDL_JOYBUTTONDOWN;
    // Paging up goes to the higher index, here from level 0 to level 1, the last of the two.
    press.jbutton.button = 4;  // page up
    press.jbutton.state = SDL_PRESSED;
    script->at(1000, press);
    script->keyDown(1100, SDLK_ESCAPE);
    run();
    EXPECT_EQ(levelEditor.editedLevel, 1);
}

TEST_F(EditorLoop, ADollarTypedWithShiftSavesThePackAndTestPlaysTheEditedLevel) {
    // Starts from the other level, so the 1 checked below must come from the test play.
    preferences.currentLevel = 0;
    script->keyDown(1000, SDLK_PAGEUP);
    script->mouseDown(1040, VIDEO_CELL_0, VIDEO_CELL_0);
    script->mouseUp(1080, VIDEO_CELL_0, VIDEO_CELL_0);
    // The key is 4 and only the character is a dollar, as on a keyboard where it needs Shift. The
    // editor has to go by the character; the next test sends the dollar key itself.
    script->keyDown(1120, SDLK_4, '$');
    script->quitAt(1200);  // the window is closed during the test play
    EXPECT_EQ(run(), STATE_QUIT);
    EXPECT_EQ(preferences.currentLevel, 1);
    std::unique_ptr<LevelPack> saved = fileContent();
    ASSERT_EQ(saved->levelCount, 2);
    // The file holds the new rail beside the old one, and level 0 is unchanged: the whole pack is
    // saved, not just the edited level.
    EXPECT_EQ(saved->levels[1].cells[cellOf(0, 0)], CELL_RAIL);
    EXPECT_EQ(saved->levels[1].cells[cellOf(6, 6)], CELL_RAIL);
    EXPECT_EQ(saved->levels[0].cells[cellOf(5, 5)], CELL_RAIL);
}

TEST_F(EditorLoop, TheEditorResumesAfterTheTestPlayWithoutZones) {
    script->keyDown(1000, SDLK_PAGEUP);
    script->keyDown(1040, SDLK_DOLLAR, '$');
    // In the test play: the in-game menu, up to its last item (end the game).
    script->keyDown(1200, SDLK_ESCAPE);
    script->keyDown(1400, SDLK_UP);
    script->keyDown(1500, SDLK_RETURN, 13);
    // Back in the editor.
    script->keyDown(1800, SDLK_PAGEDOWN);
    // Page down has gone from level 1 back to 0, so the editor had kept its level through the test
    // play. The click then shows that painting works again.
    script->mouseDown(1850, VIDEO_CELL_1, VIDEO_CELL_1);
    script->mouseUp(1900, VIDEO_CELL_1, VIDEO_CELL_1);
    script->keyDown(2000, SDLK_ESCAPE);
    EXPECT_EQ(run(), STATE_MAIN_MENU);
    EXPECT_EQ(preferences.currentLevel, 1);
    EXPECT_EQ(levelEditor.editedLevel, 0);
    EXPECT_EQ(pointer.zones, nullptr);
    EXPECT_EQ(level(0).cells[cellOf(1, 1)], CELL_RAIL);
}

}  // namespace

// The state machine: which numbers run a screen, which end the game, and
// the music switches around the play loop.
#include <gtest/gtest.h>

#include <unistd.h>

#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "app/app.h"
#include "audio/audio.h"
#include "data/data.h"
#include "gfx/gfx.h"
#include "support/harness.h"

namespace {

std::vector<int32_t> musics;
void listenMusic(int32_t mode) { musics.push_back(mode); }

// A closed loop of rails around the middle of the board, with the train
// on its top row heading right.
void installLoopLevel() {
    levelPack.levelCount = 1;
    Level& level = levelPack.levels[0];
    for (uint8_t& cell : level.cells) cell = CELL_EMPTY;
    for (int column = 3; column <= 13; ++column) {
        level.cells[5 * BOARD_COLUMNS + column] = CELL_RAIL;
        level.cells[9 * BOARD_COLUMNS + column] = CELL_RAIL;
    }
    for (int row = 5; row <= 9; ++row) {
        level.cells[row * BOARD_COLUMNS + 3] = CELL_RAIL;
        level.cells[row * BOARD_COLUMNS + 13] = CELL_RAIL;
    }
    level.cells[5 * BOARD_COLUMNS + 10] = CELL_WAGON;
    level.startColumn = 6;
    level.startRow = 5;
    level.startDirection = DIR_RIGHT;
    level.decorationCount = 0;
}

class StateMachine : public ::testing::Test {
protected:
    void SetUp() override {
        installTestSpriteBank();
        installLoopLevel();
        dir = makeTempDir();
        ASSERT_EQ(chdir(dir.c_str()), 0);
        musics.clear();
        soundManager.musicListener = listenMusic;
    }
    void TearDown() override { soundManager.musicListener = nullptr; }
    std::string dir;
};

class EndingStates : public StateMachine, public ::testing::WithParamInterface<int32_t> {};

TEST_P(EndingStates, RunNoScreen) {
    GameState state = static_cast<GameState>(GetParam());
    ScriptedPlatform script(1000);
    script.keyPress(1100, SDLK_RETURN);
    script.quitAt(1200);
    EXPECT_EQ(runScreen(state), STATE_QUIT);
    runStateMachine(state);
    // No screen ran: nothing took an event, waited, or switched music.
    EXPECT_EQ(script.pending(), 3u);
    EXPECT_EQ(script.delays, 0);
    EXPECT_EQ(script.now, 1000u);
    EXPECT_TRUE(musics.empty());
}

INSTANTIATE_TEST_SUITE_P(Values, EndingStates, ::testing::Values(1, -3, 11, STATE_QUIT, -1, 1000));

TEST_F(StateMachine, PlayRunsBetweenTheGameMusicAndTheMenuMusic) {
    ScriptedPlatform script(1000);
    script.quitAt(1000);
    script.deadline = 5000;
    GameState next = runScreen(STATE_PLAY);
    EXPECT_TRUE(next == STATE_QUIT || next == STATE_NEW_SCORE) << next;
    EXPECT_EQ(musics, (std::vector<int32_t>{MUSIC_GAME_FIRST, MUSIC_MENU}));
}

TEST_F(StateMachine, ClosingTheWindowInTheMainMenuEndsTheLoop) {
    ScriptedPlatform script(1000);
    script.quitAt(1050);
    script.deadline = 5000;
    runStateMachine(STATE_MAIN_MENU);
    // The main menu took the close request and nothing ran after it.
    EXPECT_EQ(script.pending(), 0u);
    EXPECT_LT(script.now, 5000u);
    EXPECT_TRUE(musics.empty());
}

TEST_F(StateMachine, ScreensFollowEachOtherUntilOneAsksToQuit) {
    // Main menu: down to the best scores and select them; the score table
    // goes back to the main menu on Escape, where the window is closed.
    ScriptedPlatform script(1000);
    script.keyPress(1100, SDLK_DOWN);
    script.keyPress(1200, SDLK_RETURN);
    script.keyPress(1400, SDLK_ESCAPE);
    script.quitAt(1600);
    script.deadline = 5000;
    runStateMachine(STATE_MAIN_MENU);
    EXPECT_EQ(script.pending(), 0u);
    EXPECT_LT(script.now, 5000u);
}

TEST_F(StateMachine, ShutDownWritesThePreferencesAndExitsWithZero) {
    // In a child: the orderly shutdown ends the process.
    EXPECT_EXIT(shutDown(), ::testing::ExitedWithCode(0), "");
    struct stat s;
    EXPECT_EQ(stat((dir + "navro.pref.gz").c_str(), &s), 0);
    EXPECT_EQ(SpriteBank != nullptr, true);  // only the child released it
}

}  // namespace

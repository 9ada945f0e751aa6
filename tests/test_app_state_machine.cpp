// The state machine: which numbers run a screen, which end the game, and
// the music switches around the play loop.
#include <gtest/gtest.h>

#include <unistd.h>

#include <sys/stat.h>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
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

struct Stroke {
    SDLKey key;
    Uint16 unicode;
};

// A player's way through the screens from the main menu, ending with the
// Escape that the main menu takes to end the game, and what it leaves.
struct PlayerPath {
    const char* name;
    std::vector<Stroke> strokes;
    std::function<void(const std::string& dir)> check;
};
void PrintTo(const PlayerPath& c, std::ostream* os) { *os << c.name; }

class PlayerPaths : public StateMachine, public ::testing::WithParamInterface<PlayerPath> {};

TEST_P(PlayerPaths, EndBackOnTheMainMenu) {
    preferences.maxLevel = 0;
    preferences.difficulty = 0;
    preferences.score = 0;
    preferences.effectsVolume = 128.0f;
    preferences.musicVolume = 128.0f;
    std::memset(preferences.scores, 0, sizeof preferences.scores);
    ScriptedPlatform script(1000);
    script.workPerFrame = 16;
    Uint32 at = 1100;
    for (const Stroke& stroke : GetParam().strokes) {
        script.keyPress(at, stroke.key, stroke.unicode);
        at += 150;
    }
    script.deadline = at + 5000;
    runStateMachine(STATE_MAIN_MENU);
    // Only the release of the last Escape is left: the game ended on it.
    EXPECT_EQ(script.pending(), 1u);
    EXPECT_LT(script.now, at);
    GetParam().check(dir);
}

const Stroke RETURN = {SDLK_RETURN, 13}, ESCAPE = {SDLK_ESCAPE, 27}, UP = {SDLK_UP, 0}, DOWN = {SDLK_DOWN, 0},
             LEFT = {SDLK_LEFT, 0};

INSTANTIATE_TEST_SUITE_P(
    Ways, PlayerPaths,
    ::testing::Values(
        // Play (no level reached, so the difficulty follows), medium, start
        // the train, pause and go on, the in-game menu's resume, then its
        // end of the game: a score of 0 enters no table.
        PlayerPath{"PlayPauseAndEndFromTheInGameMenu",
                   {RETURN,
                    RETURN,
                    RETURN,
                    {SDLK_p, 'p'},
                    {SDLK_SPACE, ' '},
                    ESCAPE,
                    RETURN,
                    ESCAPE,
                    DOWN,
                    DOWN,
                    RETURN,
                    ESCAPE},
                   [](const std::string&) {
                       EXPECT_EQ(preferences.difficulty, 1);
                       EXPECT_EQ(preferences.scores[0].points, 0);
                       EXPECT_EQ(musics, (std::vector<int32_t>{MUSIC_GAME_FIRST, MUSIC_MENU}));
                   }},
        // The hidden code, typed newest letter last, opens the editor;
        // Escape leaves it without writing the levels.
        PlayerPath{"HiddenCodeIntoTheEditorAndOut",
                   {{SDLK_p, 'p'}, {SDLK_r, 'r'}, {SDLK_o, 'o'}, {SDLK_v, 'v'}, ESCAPE, ESCAPE},
                   [](const std::string& dir) {
                       struct stat s;
                       EXPECT_NE(stat((dir + "levels.dat.gz").c_str(), &s), 0);
                       EXPECT_NE(stat((dir + "levels.dat").c_str(), &s), 0);
                       EXPECT_TRUE(musics.empty());
                   }},
        // The options, the effects one step down and the music two.
        PlayerPath{"VolumesOnTheOptionsScreen",
                   {DOWN, DOWN, RETURN, UP, UP, UP, UP, LEFT, DOWN, LEFT, LEFT, ESCAPE, ESCAPE},
                   [](const std::string&) {
                       EXPECT_FLOAT_EQ(preferences.effectsVolume, 115.2f);
                       EXPECT_FLOAT_EQ(preferences.musicVolume, 102.4f);
                   }}),
    [](const ::testing::TestParamInfo<PlayerPath>& param) { return std::string(param.param.name); });

TEST_F(StateMachine, ShutDownWritesThePreferencesAndExitsWithZero) {
    // In a child: the orderly shutdown ends the process.
    EXPECT_EXIT(shutDown(), ::testing::ExitedWithCode(0), "");
    struct stat s;
    EXPECT_EQ(stat((dir + "navro.pref.gz").c_str(), &s), 0);
    EXPECT_EQ(SpriteBank != nullptr, true);  // only the child released it
}

}  // namespace

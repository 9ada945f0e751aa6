// The play loop with a scripted clock and scripted keys: the pause, the
// held keys, the end phase, lives, levels, the final bonus and the
// numbered screenshots.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "gfx/gfx.h"
#include "support/harness.h"
#include "test_game_support.h"

using namespace gametest;

namespace {
// The loop drains its events every 16 ms from here: at 1000, 1016, ...,
// 1112, 1128, ...; a key held 20 ms counts as held for one frame.
constexpr Uint32 START = 1000;

// Row 7 rail from column 1 to 15, the train at column 3 heading right.
const std::initializer_list<const char*> CORRIDOR = {"", "", "", "", "", "", "", ".###############"};
// The same corridor ending at column 5: a dead end as soon as the front
// leaves the cell ahead of the start, 0.34 s after the start.
const std::initializer_list<const char*> SHORT_CORRIDOR = {"", "", "", "", "", "", "", ".#####"};

class PlayLoop : public ::testing::Test {
protected:
    GameSession game;
    void SetUp() override {
        installTestSpriteBank();
        freshSession(game);
        preferences.lives = 0;
        preferences.score = 99;
        levelPack.levelCount = 0;
    }
    bool fileExists(const std::string& name) {
        struct stat st;
        return stat(name.c_str(), &st) == 0;
    }
    static std::string readText(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void writeText(const std::string& name, const std::string& text) {
        std::ofstream(name, std::ios::binary) << text;
    }
};
}  // namespace

TEST_F(PlayLoop, ANewGameStartsPausedAndAClickDoesNotStartIt) {
    putLevel(0, 3, 7, DIR_RIGHT, CORRIDOR);
    ScriptedPlatform script(START);
    script.mouseDown(1100, 100, 100);
    script.mouseUp(1120, 100, 100);
    script.quitAt(1500);
    EXPECT_EQ(runPlayLoop(game), STATE_QUIT);
    EXPECT_EQ(game.paused, 1);
    EXPECT_EQ(game.playTime, 0);
    EXPECT_EQ(game.train.headDistance, 79.6f);
    EXPECT_EQ(preferences.lives, 3);
    EXPECT_EQ(preferences.score, 0);
    EXPECT_EQ(game.showHelp, 1);
}

TEST_F(PlayLoop, TheFirstKeyStartsTheTrain) {
    putLevel(0, 3, 7, DIR_RIGHT, CORRIDOR);
    ScriptedPlatform script(START);
    script.keyPress(1100, SDLK_RETURN);
    script.quitAt(1500);
    EXPECT_EQ(runPlayLoop(game), STATE_QUIT);
    EXPECT_EQ(game.paused, 0);
    EXPECT_GT(game.playTime, 350);
    EXPECT_LT(game.playTime, 420);
    EXPECT_NEAR(game.train.headDistance, 79.6f + 0.12f * static_cast<float>(game.playTime), 1e-3);
}

TEST_F(PlayLoop, AnArrowResumesWithoutSteeringInThatFrame) {
    putLevel(0, 3, 7, DIR_RIGHT, CORRIDOR);
    ScriptedPlatform script(START);
    script.keyPress(1100, SDLK_UP, 0, 20);  // held for one frame only
    script.quitAt(1300);
    runPlayLoop(game);
    EXPECT_EQ(game.paused, 0);
    EXPECT_EQ(turnOrderOf(game), (std::vector<int>{DIR_RIGHT, DIR_UP, DIR_DOWN, DIR_LEFT}));
    EXPECT_EQ(arrowKeysHeld, 0u);
}

TEST_F(PlayLoop, AHeldArrowSteersAtEveryFrame) {
    putLevel(0, 3, 7, DIR_RIGHT, CORRIDOR);
    ScriptedPlatform script(START);
    script.keyPress(1100, SDLK_RETURN, 0, 20);
    script.keyDown(1200, SDLK_DOWN);
    script.quitAt(1300);
    runPlayLoop(game);
    EXPECT_EQ(game.heldKey, SDLK_DOWN);
    EXPECT_EQ(arrowKeysHeld, 2u);
    EXPECT_EQ(turnOrderOf(game), (std::vector<int>{DIR_DOWN, DIR_RIGHT, DIR_LEFT, DIR_UP}));
}

TEST_F(PlayLoop, HeldPauseAndHelpKeysActOncePerPress) {
    // However many frames P and H are held, each press pauses once and
    // switches the help arrow once (frames drain at 1224, 1240, 1256, ...).
    for (Uint32 holdMs : {20u, 40u, 50u, 70u}) {
        SCOPED_TRACE(holdMs);
        freshSession(game);
        putLevel(0, 3, 7, DIR_RIGHT, CORRIDOR);
        ScriptedPlatform script(START);
        script.keyPress(1100, SDLK_RETURN, 0, 20);
        script.keyPress(1210, SDLK_h, 0, holdMs);
        script.keyPress(1410, SDLK_p, 0, holdMs);
        script.quitAt(1600);
        runPlayLoop(game);
        EXPECT_EQ(game.paused, 1);
        EXPECT_EQ(game.showHelp, 0);
    }
}

TEST_F(PlayLoop, APausedGameResumesOnlyOnANewPress) {
    putLevel(0, 3, 7, DIR_RIGHT, CORRIDOR);
    ScriptedPlatform script(START);
    script.keyPress(1100, SDLK_RETURN, 0, 20);
    script.keyPress(1210, SDLK_p, 0, 200);  // still held long after pausing
    script.keyPress(1500, SDLK_p, 0, 20);   // a second press resumes
    script.quitAt(1700);
    runPlayLoop(game);
    EXPECT_EQ(game.paused, 0);
    // Running from 1112 to about 1224, then again from about 1512.
    EXPECT_GT(game.playTime, 250);
    EXPECT_LT(game.playTime, 340);
}

struct ResumeCase {
    SDLKey key;
    bool resumes;
};
void PrintTo(const ResumeCase& c, std::ostream* os) { *os << "key " << c.key; }

class AfterPause : public PlayLoop, public ::testing::WithParamInterface<ResumeCase> {};

// A game paused with P stands still until a key that resumes it: space,
// Return, the letters and arrows do, the screenshot key and the keys below
// space do not.
TEST_P(AfterPause, OnlyTheResumingKeysSetTheTrainGoingAgain) {
    putLevel(0, 3, 7, DIR_RIGHT, CORRIDOR);
    ScriptedPlatform script(START);
    script.keyPress(1100, SDLK_RETURN, 0, 20);
    script.keyPress(1210, SDLK_p, 0, 20);
    script.keyPress(1400, GetParam().key, 0, 20);
    script.quitAt(1700);
    runPlayLoop(game);
    EXPECT_EQ(game.paused, GetParam().resumes ? 0 : 1);
    // Running from 1112 to 1224, and from 1416 on when resumed.
    if (GetParam().resumes) {
        EXPECT_GT(game.playTime, 350);
        EXPECT_LT(game.playTime, 420);
    } else {
        EXPECT_GT(game.playTime, 100);
        EXPECT_LT(game.playTime, 130);
    }
    EXPECT_NEAR(game.train.headDistance, 79.6f + 0.12f * static_cast<float>(game.playTime), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Keys, AfterPause,
                         ::testing::Values(ResumeCase{SDLK_SPACE, true}, ResumeCase{SDLK_RETURN, true},
                                           ResumeCase{SDLK_a, true}, ResumeCase{SDLK_UP, true},
                                           ResumeCase{SDLK_F12, false}, ResumeCase{SDLK_TAB, false}));

TEST_F(PlayLoop, ReleasingAnotherKeyWhileAnArrowIsHeldKeepsThatKeyHeld) {
    putLevel(0, 3, 7, DIR_RIGHT, CORRIDOR);
    ScriptedPlatform script(START);
    script.keyPress(1100, SDLK_RETURN, 0, 20);
    script.keyDown(1200, SDLK_LEFT);
    script.keyDown(1250, SDLK_a);
    script.keyUp(1280, SDLK_a);
    script.quitAt(1400);
    runPlayLoop(game);
    EXPECT_EQ(game.heldKey, SDLK_a);
    EXPECT_EQ(arrowKeysHeld, 4u);
}

TEST_F(PlayLoop, LosingTheFocusPausesAndRegainingItKeepsThePause) {
    putLevel(0, 3, 7, DIR_RIGHT, CORRIDOR);
    ScriptedPlatform script(START);
    script.keyPress(1100, SDLK_RETURN);
    script.focus(1300, false);
    script.focus(1400, true);
    script.quitAt(1600);
    runPlayLoop(game);
    EXPECT_EQ(game.paused, 1);
    EXPECT_GT(game.playTime, 150);
    EXPECT_LT(game.playTime, 220);
}

TEST_F(PlayLoop, F12SavesOneNumberedScreenshotPerPressAndNeverReplacesAFile) {
    std::string dir = makeTempDir();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    putLevel(0, 3, 7, DIR_RIGHT, CORRIDOR);
    game.screenshotCounter = 0;
    {
        ScriptedPlatform script(START);
        script.keyPress(1100, SDLK_F12, 0, 20);  // while paused: stays paused
        script.keyPress(1200, SDLK_F12, 0, 20);
        script.quitAt(1400);
        runPlayLoop(game);
    }
    EXPECT_EQ(game.paused, 1);
    EXPECT_TRUE(fileExists(dir + "screenshot0.bmp"));
    EXPECT_TRUE(fileExists(dir + "screenshot1.bmp"));
    EXPECT_FALSE(fileExists(dir + "screenshot2.bmp"));
    SDL_Surface* shot = SDL_LoadBMP((dir + "screenshot0.bmp").c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 800);
    EXPECT_EQ(shot->h, 600);
    SDL_FreeSurface(shot);

    // The next numbers are taken: a picture of the player's, and a link
    // someone planted towards another of the player's files.
    const std::string own = "the player's own picture";
    writeText(dir + "screenshot2.bmp", own);
    writeText(dir + "target", own);
    ASSERT_EQ(symlink((dir + "target").c_str(), (dir + "screenshot3.bmp").c_str()), 0);
    {
        ScriptedPlatform script(START);
        script.keyPress(1100, SDLK_F12, 0, 50);  // held over three frames: one picture
        script.quitAt(1400);
        runPlayLoop(game);
    }
    EXPECT_TRUE(fileExists(dir + "screenshot4.bmp"));
    EXPECT_FALSE(fileExists(dir + "screenshot5.bmp"));
    EXPECT_EQ(game.screenshotCounter, 5);
    EXPECT_EQ(readText(dir + "screenshot2.bmp"), own);
    EXPECT_EQ(readText(dir + "target"), own);

    // A later run counts from 0 again and takes the first free number.
    freshSession(game);
    {
        ScriptedPlatform script(START);
        script.keyPress(1100, SDLK_F12, 0, 20);
        script.quitAt(1400);
        runPlayLoop(game);
    }
    EXPECT_TRUE(fileExists(dir + "screenshot5.bmp"));
    EXPECT_FALSE(fileExists(dir + "screenshot6.bmp"));
    EXPECT_EQ(readText(dir + "screenshot0.bmp").size(), readText(dir + "screenshot5.bmp").size());
}

TEST_F(PlayLoop, ACrashWithLivesLeftRestartsTheLevelThreeSecondsLater) {
    putLevel(0, 3, 7, DIR_RIGHT, SHORT_CORRIDOR);
    levelPack.levels[0].cells[cellAt(4, 7)] = CELL_SPEED;
    {
        // The train is wrecked at about 1460; the end phase still runs at
        // 3500.
        ScriptedPlatform script(START);
        script.keyPress(1100, SDLK_RETURN);
        script.quitAt(3500);
        runPlayLoop(game);
        EXPECT_EQ(preferences.lives, 2);
        EXPECT_NE(game.train.endTime, -1);
        EXPECT_EQ(game.board[cellAt(4, 7)], CELL_RAIL);
        EXPECT_EQ(game.train.headDistance, 120.0f);
    }
    freshSession(game);
    {
        ScriptedPlatform script(START);
        script.keyPress(1100, SDLK_RETURN);
        script.keyPress(3000, SDLK_RETURN);  // during the end phase: no effect
        script.quitAt(5500);
        runPlayLoop(game);
    }
    EXPECT_EQ(preferences.lives, 2);
    EXPECT_EQ(preferences.score, 30);
    EXPECT_EQ(game.train.endTime, -1);
    EXPECT_EQ(game.paused, 1);
    EXPECT_EQ(game.playTime, 0);
    EXPECT_EQ(game.heldKey, 0);
    EXPECT_EQ(game.train.headDistance, 79.6f);
    EXPECT_EQ(game.board[cellAt(4, 7)], CELL_SPEED);
    EXPECT_EQ(preferences.currentLevel, 0);
}

TEST_F(PlayLoop, TheGameIsOverWhenACrashLeavesNoLife) {
    putLevel(0, 3, 7, DIR_RIGHT, SHORT_CORRIDOR);
    static std::vector<int32_t> musics;
    musics.clear();
    soundManager.musicMode = MUSIC_GAME_FIRST;
    soundManager.musicListener = [](int32_t mode) { musics.push_back(mode); };
    ScriptedPlatform script(START);
    script.deadline = 60000;
    for (Uint32 t = 1100; t < 17000; t += 4000) {
        script.keyPress(t, SDLK_SPACE);
    }
    EXPECT_EQ(runPlayLoop(game), STATE_NEW_SCORE);
    EXPECT_EQ(preferences.lives, -1);
    // The fourth crash at about 13460, and the end phase after it.
    EXPECT_GT(script.now, 16400u);
    EXPECT_LT(script.now, 16600u);
    // Every attempt after the first switches between the two game tunes.
    EXPECT_EQ(musics, (std::vector<int32_t>{2, 1, 2}));
    soundManager.musicListener = nullptr;
}

TEST_F(PlayLoop, CompletingALevelRaisesTheHighestLevelAndStartsTheNextPaused) {
    for (int i = 0; i < 10; ++i) {
        putLevel(i, 3, 7, DIR_RIGHT, CORRIDOR);
    }
    levelPack.levels[2].cells[cellAt(4, 7)] = CELL_WAGON;
    preferences.currentLevel = 2;
    preferences.maxLevel = 2;
    ScriptedPlatform script(START);
    script.keyPress(1100, SDLK_RETURN);
    script.quitAt(5000);
    EXPECT_EQ(runPlayLoop(game), STATE_QUIT);
    EXPECT_EQ(preferences.maxLevel, 3);
    EXPECT_EQ(preferences.currentLevel, 3);
    EXPECT_EQ(preferences.score, 5);
    EXPECT_EQ(preferences.lives, 3);
    EXPECT_EQ(game.paused, 1);
    EXPECT_EQ(game.train.elementCount, 2);
    EXPECT_EQ(game.train.levelWon, 0);
}

TEST_F(PlayLoop, ALevelOutsideThePackStartsFromTheFirst) {
    putLevel(0, 3, 7, DIR_RIGHT, CORRIDOR);
    putLevel(1, 3, 7, DIR_RIGHT, CORRIDOR);
    preferences.currentLevel = 7;
    ScriptedPlatform script(START);
    script.quitAt(1100);
    runPlayLoop(game);
    EXPECT_EQ(preferences.currentLevel, 0);
}

// A fork: straight on at the T of column 6 is closed; up runs into a dead
// end, down to the level's only wagon.
TEST_F(PlayLoop, TheLastLevelDoneAddsOneHundredPerLifeLeft) {
    putLevel(0, 3, 7, DIR_RIGHT, CORRIDOR);
    putLevel(1, 3, 7, DIR_RIGHT,
             {"", "", "", "", "", "", "......#", "..#####", "......#", "......W", "......#"});
    preferences.currentLevel = 1;
    ScriptedPlatform script(START);
    script.keyPress(1100, SDLK_RETURN);         // first attempt: up, and a crash
    script.keyPress(6000, SDLK_DOWN, 0, 3000);  // second attempt: held down
    EXPECT_EQ(runPlayLoop(game), STATE_NEW_SCORE);
    EXPECT_EQ(preferences.lives, 2);
    EXPECT_EQ(preferences.score, 5 + 200);
    EXPECT_EQ(game.train.levelWon, 1);
    EXPECT_EQ(game.train.elementCount, 3);
}

// Two squares one above the other; the train starts on the bottom row
// heading right. Left alone it runs round the outer ring for ever; holding
// the right arrow takes the middle bar at the left junction.
TEST_F(PlayLoop, ASmallLevelPlayedFromStartToFinish) {
    putLevel(0, 4, 11, DIR_RIGHT,
             {"", "", "", "..#####W#####", "..#.........#", "..#.........#", "..#.........#", "..#####W#####",
              "..#.........#", "..#.........#", "..#.........#", "..###########"});
    listenToEffects();
    ScriptedPlatform script(START);
    script.deadline = 60000;
    script.keyPress(1100, SDLK_RETURN);
    script.keyPress(1300, SDLK_RIGHT, 0, 20000);
    EXPECT_EQ(runPlayLoop(game), STATE_NEW_SCORE);
    EXPECT_EQ(preferences.score, 2 * 5 + 3 * 100);
    EXPECT_EQ(preferences.lives, 3);
    EXPECT_EQ(game.train.elementCount, 4);
    EXPECT_GE(game.train.elementKinds[2], 2);
    EXPECT_LE(game.train.elementKinds[3], 5);
    EXPECT_NE(game.train.elementKinds[2], game.train.elementKinds[3]);
    EXPECT_EQ(effectsHeard(), (std::vector<SoundId>{SND_WAGON, SND_WAGON, SND_END}));
    EXPECT_EQ(game.board[cellAt(7, 3)], CELL_RAIL);
    EXPECT_EQ(game.board[cellAt(7, 7)], CELL_RAIL);
    // The front stopped in the middle bar's wagon cell.
    EXPECT_EQ(game.train.path[game.train.headIndex].cell, cellAt(7, 7));
}

TEST_F(PlayLoop, LeftAloneTheTrainNeverTakesTheMiddleBar) {
    putLevel(0, 4, 11, DIR_RIGHT,
             {"", "", "", "..#####W#####", "..#.........#", "..#.........#", "..#.........#", "..#####W#####",
              "..#.........#", "..#.........#", "..#.........#", "..###########"});
    ScriptedPlatform script(START);
    script.keyPress(1100, SDLK_RETURN);
    script.quitAt(40000);
    EXPECT_EQ(runPlayLoop(game), STATE_QUIT);
    EXPECT_EQ(preferences.score, 5);
    EXPECT_EQ(preferences.lives, 3);
    EXPECT_EQ(game.board[cellAt(7, 7)], CELL_WAGON);
}

// ---------------------------------------------------------------------------
// The in-game menu over the frozen game.

TEST_F(PlayLoop, EscapeThenResumeRedrawsTheBoardAndWaitsForAKey) {
    putLevel(0, 3, 7, DIR_RIGHT, CORRIDOR);
    float frozenAt = 0.0f;
    {
        ScriptedPlatform script(START);
        script.keyPress(1100, SDLK_RETURN);
        script.keyPress(1300, SDLK_ESCAPE);
        script.keyPress(1500, SDLK_RETURN);  // item 0: resume
        script.quitAt(1800);
        EXPECT_EQ(runPlayLoop(game), STATE_QUIT);
        frozenAt = game.train.headDistance;
    }
    EXPECT_EQ(game.paused, 1);
    EXPECT_GT(frozenAt, 79.6f);
    // Inside the menu's panel, the board is back on the screen.
    EXPECT_EQ(pixelRGB(LogicalScreen, 160, 140), onScreen(testSpriteColour(SPRITE_GAME_BACKDROP, 0)));

    freshSession(game);
    ScriptedPlatform script(START);
    script.keyPress(1100, SDLK_RETURN);
    script.keyPress(1300, SDLK_ESCAPE);
    script.keyPress(1500, SDLK_RETURN);
    script.keyPress(1700, SDLK_a);  // any key goes on
    script.quitAt(2000);
    runPlayLoop(game);
    EXPECT_EQ(game.paused, 0);
    EXPECT_GT(game.train.headDistance, frozenAt + 30.0f);
}

TEST_F(PlayLoop, TheMenusEndTheGameItemEndsThePlayLoopAtOnce) {
    putLevel(0, 3, 7, DIR_RIGHT, CORRIDOR);
    levelPack.levels[0].cells[cellAt(4, 7)] = CELL_SPEED;
    levelPack.levels[0].cells[cellAt(9, 7)] = CELL_WAGON;
    ScriptedPlatform script(START);
    script.keyPress(1100, SDLK_RETURN);
    script.keyPress(1600, SDLK_ESCAPE);
    script.keyPress(1800, SDLK_DOWN);
    script.keyPress(1900, SDLK_DOWN);
    script.keyPress(2000, SDLK_RETURN);  // item 2: end the game
    script.quitAt(5000);
    EXPECT_EQ(runPlayLoop(game), STATE_NEW_SCORE);
    EXPECT_EQ(preferences.score, 30);
    EXPECT_LT(script.now, 2100u);
}

TEST_F(PlayLoop, ClosingTheWindowInTheMenuQuits) {
    putLevel(0, 3, 7, DIR_RIGHT, CORRIDOR);
    ScriptedPlatform script(START);
    script.keyPress(1300, SDLK_ESCAPE);
    script.quitAt(1500);
    EXPECT_EQ(runPlayLoop(game), STATE_QUIT);
}

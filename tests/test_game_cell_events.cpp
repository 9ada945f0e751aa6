// The rules of each cell: items, score, lives, the completed level, new
// wagons and the crash into the train's own cars.
#include <cstdlib>

#include "test_game_support.h"

using namespace gametest;

namespace {
// Row 7 is rail from column 1 to 15; the train starts at column 3 heading
// right, so the cell ahead (column 4) acts first, its middle at 100.
class CellEvents : public ::testing::Test {
protected:
    GameSession game;
    void SetUp() override {
        freshSession(game);
        levelPack.levelCount = 0;
        putLevel(0, 3, 7, DIR_RIGHT, {"", "", "", "", "", "", "", ".###############"});
    }
    // The item is put on the board after the set-up, so an extra life is
    // there whatever the roll.
    void startWith(int column, uint8_t code) {
        levelPack.levels[0].cells[cellAt(column, 7)] = code;
        setUpLevel(game, 0);
        game.board[cellAt(column, 7)] = code;
    }
    // Runs the event test for the newest cell as the front goes from
    // `from` over `step` pixels.
    void passFrom(float from, float step, int32_t playTime = 500) {
        game.train.headDistance = from;
        checkCellEvents(game, step, playTime);
    }
};
}  // namespace

TEST_F(CellEvents, EachItemHasItsSoundScoreAndEffect) {
    const struct {
        uint8_t code;
        SoundId sound;
        int score;
        int lives;
        int elements;
    } cases[] = {
        {CELL_WAGON, SND_WAGON, 5, 3, 3},   {CELL_STRETCH, SND_ETIRE, 20, 3, 2},
        {CELL_SHRINK, SND_REDUIT, 0, 3, 2}, {CELL_SPEED, SND_SPEED, 30, 3, 2},
        {CELL_LIFE, SND_LIVE, 0, 4, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        levelPack.levels[0].cells[cellAt(12, 7)] = CELL_WAGON;  // the level goes on
        preferences.score = 0;
        preferences.lives = 3;
        startWith(4, c.code);
        listenToEffects();
        passFrom(95.0f, 10.0f, 700);
        EXPECT_EQ(effectsHeard(), std::vector<SoundId>{c.sound});
        EXPECT_EQ(game.board[cellAt(4, 7)], CELL_RAIL);
        EXPECT_EQ(preferences.score, c.score);
        EXPECT_EQ(preferences.lives, c.lives);
        EXPECT_EQ(game.train.elementCount, c.elements);
        EXPECT_EQ(game.train.stretchUntil, c.code == CELL_STRETCH ? 10700 : 0);
        EXPECT_EQ(game.train.shrinkUntil, c.code == CELL_SHRINK ? 10700 : 0);
        EXPECT_EQ(game.train.speedUntil, c.code == CELL_SPEED ? 10700 : 0);
        EXPECT_EQ(game.train.levelWon, 0);
        EXPECT_EQ(game.train.endTime, -1);
    }
}

TEST_F(CellEvents, ItemsOnTheStartCellAndBehindItAreNotCollected) {
    levelPack.levels[0].cells[cellAt(2, 7)] = CELL_SPEED;
    startWith(3, CELL_LIFE);
    moveTrain(game, 1000, 1000);
    EXPECT_EQ(game.board[cellAt(2, 7)], CELL_SPEED);
    EXPECT_EQ(game.board[cellAt(3, 7)], CELL_LIFE);
    EXPECT_EQ(preferences.lives, 3);
    EXPECT_TRUE(effectsHeard().empty());
}

TEST_F(CellEvents, AStraightCellActs20PixelsInAndACurve15Point708) {
    startWith(4, CELL_SPEED);
    passFrom(90.0f, 9.99f);
    EXPECT_EQ(game.board[cellAt(4, 7)], CELL_SPEED);
    passFrom(100.5f, 5.0f);  // already past the middle
    EXPECT_EQ(game.board[cellAt(4, 7)], CELL_SPEED);
    passFrom(90.0f, 10.0f);  // reaching the middle exactly counts
    EXPECT_EQ(game.board[cellAt(4, 7)], CELL_RAIL);

    // A curve from the left side down in column 5, entered at 120.
    game.board[cellAt(5, 7)] = CELL_LIFE;
    game.train.appendPathCell(DIR_DOWN);
    passFrom(120.0f, 15.7f);
    EXPECT_EQ(game.board[cellAt(5, 7)], CELL_LIFE);
    passFrom(120.0f, 15.71f);
    EXPECT_EQ(game.board[cellAt(5, 7)], CELL_RAIL);
}

TEST_F(CellEvents, AStretchEndsARunningShrinkAndAShrinkARunningStretch) {
    startWith(4, CELL_STRETCH);
    game.train.shrinkUntil = 5000;
    passFrom(95.0f, 10.0f, 700);
    EXPECT_EQ(game.train.shrinkUntil, 699);
    EXPECT_EQ(game.train.stretchUntil, 0);
    EXPECT_EQ(preferences.score, 20);

    startWith(4, CELL_SHRINK);
    game.train.stretchUntil = 5000;
    passFrom(95.0f, 10.0f, 700);
    EXPECT_EQ(game.train.stretchUntil, 699);
    EXPECT_EQ(game.train.shrinkUntil, 0);
}

TEST_F(CellEvents, ASecondSpeedItemRunsTheBonusTenSecondsFromItself) {
    startWith(4, CELL_SPEED);
    passFrom(95.0f, 10.0f, 1000);
    EXPECT_EQ(game.train.speedUntil, 11000);
    game.board[cellAt(4, 7)] = CELL_SPEED;
    passFrom(95.0f, 10.0f, 5000);
    EXPECT_EQ(game.train.speedUntil, 15000);
}

TEST_F(CellEvents, TheLastWagonCompletesTheLevel) {
    startWith(4, CELL_WAGON);
    frameClock.current = 20000;
    // The locomotive touching its tender would crash, but the completed
    // level comes first and the crash test is skipped.
    placeBody(game.train.bodies[0], 100, 300, 80, 300);
    placeBody(game.train.bodies[1], 100, 300, 80, 300);
    passFrom(95.0f, 10.0f);
    EXPECT_EQ(game.train.levelWon, 1);
    EXPECT_EQ(game.train.endTime, 23000);
    EXPECT_EQ(effectsHeard(), (std::vector<SoundId>{SND_WAGON, SND_END}));
    EXPECT_EQ(preferences.lives, 3);
}

TEST_F(CellEvents, ALevelWithoutWagonsIsNeverCompleted) {
    startWith(4, CELL_SPEED);
    passFrom(95.0f, 10.0f);
    EXPECT_EQ(game.train.levelWon, 0);
    EXPECT_EQ(game.train.endTime, -1);
}

TEST_F(CellEvents, NewWagonsNeverRepeatTheKindBeforeThem) {
    startWith(4, CELL_RAIL);
    // follows[before][kind]: a wagon of `kind` was seen after one of `before`.
    bool follows[6][6] = {};
    bool afterTender[6] = {};
    for (unsigned seed = 1; seed < 200; ++seed) {
        std::srand(seed);
        for (int before = 2; before <= 5; ++before) {
            game.train.elementCount = 3;
            game.train.elementKinds[2] = before;
            addWagon(game.train);
            const int kind = game.train.elementKinds[3];
            ASSERT_GE(kind, 2) << seed;
            ASSERT_LE(kind, 5) << seed;
            EXPECT_NE(kind, before) << seed;
            follows[before][kind] = true;
            EXPECT_EQ(game.train.elementCount, 4);
            EXPECT_EQ(game.train.bodies[3].frontX, -10);
            EXPECT_EQ(game.train.bodies[3].rearY, -10);
        }
        game.train.elementCount = 2;
        addWagon(game.train);
        const int kind = game.train.elementKinds[2];
        ASSERT_GE(kind, 2) << seed;
        ASSERT_LE(kind, 5) << seed;
        afterTender[kind] = true;
    }
    // Over many seeds every other kind comes after each kind, and every kind
    // after the tender.
    for (int before = 2; before <= 5; ++before) {
        EXPECT_TRUE(afterTender[before]) << before;
        for (int kind = 2; kind <= 5; ++kind) {
            EXPECT_EQ(follows[before][kind], kind != before) << before << " " << kind;
        }
    }
    EXPECT_EQ(game.train.bodies[2].appear, 0.0f);
}

TEST_F(CellEvents, AFullTrainTakesNoMoreWagonsButTheItemStillCounts) {
    levelPack.levels[0].cells[cellAt(12, 7)] = CELL_WAGON;
    startWith(4, CELL_WAGON);
    game.train.elementCount = 256;
    game.train.elementKinds[255] = 3;
    passFrom(95.0f, 10.0f);
    EXPECT_EQ(game.train.elementCount, 256);
    EXPECT_EQ(game.board[cellAt(4, 7)], CELL_RAIL);
    EXPECT_EQ(preferences.score, 5);
}

TEST_F(CellEvents, ThirtyTwoPixelsFromAFrontAxleIsNoCrashFromARearAxleACrash) {
    startWith(4, CELL_RAIL);
    frameClock.current = 4000;
    game.train.elementCount = 3;
    game.train.elementKinds[2] = 2;
    placeBody(game.train.bodies[0], 300, 300, 318, 300);
    placeBody(game.train.bodies[1], 400, 400, 430, 400);
    placeBody(game.train.bodies[2], 332, 300, 360, 300);
    passFrom(95.0f, 10.0f);
    EXPECT_EQ(game.train.endTime, -1);
    EXPECT_EQ(preferences.lives, 3);

    placeBody(game.train.bodies[2], 200, 200, 300, 332);
    passFrom(95.0f, 10.0f);
    EXPECT_EQ(game.train.endTime, 7000);
    EXPECT_EQ(preferences.lives, 2);
    EXPECT_EQ(effectsHeard(), std::vector<SoundId>{SND_CRASH});

    // During the end phase nothing more is found.
    passFrom(95.0f, 10.0f);
    EXPECT_EQ(preferences.lives, 2);
}

TEST_F(CellEvents, TheTenderIsPartOfTheCrashTestAndTheLastLifeGoesBelowZero) {
    startWith(4, CELL_RAIL);
    preferences.lives = 0;
    placeBody(game.train.bodies[0], 300, 300, 318, 300);
    placeBody(game.train.bodies[1], 320, 310, 350, 310);
    passFrom(95.0f, 10.0f);
    EXPECT_EQ(preferences.lives, -1);
    EXPECT_NE(game.train.endTime, -1);
}

TEST_F(CellEvents, TheCrashTestRunsOnlyWhenTheFrontPassesAMiddle) {
    startWith(4, CELL_RAIL);
    placeBody(game.train.bodies[0], 300, 300, 318, 300);
    placeBody(game.train.bodies[1], 300, 300, 318, 300);
    passFrom(80.0f, 10.0f);
    EXPECT_EQ(preferences.lives, 3);
    passFrom(95.0f, 10.0f);
    EXPECT_EQ(preferences.lives, 2);
}

TEST_F(CellEvents, AnUndrawnTrainCannotHitItself) {
    // Right after a set-up every body point is still off the board.
    startWith(4, CELL_RAIL);
    passFrom(95.0f, 10.0f);
    EXPECT_EQ(preferences.lives, 3);
    EXPECT_EQ(game.train.endTime, -1);
}

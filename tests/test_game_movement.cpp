// Movement: the front tip along the rails, cells entered in one step, the
// gap and speed rates, and the dead end.
#include "test_game_support.h"

using namespace gametest;

namespace {
// Row 7 is rail from column 1 to 15; a train starts at column 3 heading
// right, so its newest cell (column 4) ends at 120.
class Movement : public ::testing::Test {
protected:
    GameSession game;
    void SetUp() override {
        freshSession(game);
        levelPack.levelCount = 0;
        putLevel(0, 3, 7, DIR_RIGHT, {"", "", "", "", "", "", "", ".###############"});
    }
    void start() { setUpLevel(game, 0); }
    // Moves in steps of `stepMs` until `totalMs` of play have passed.
    void run(int totalMs, int stepMs = 1) {
        for (int t = 0; t < totalMs; t += stepMs) {
            game.playTime += stepMs;
            moveTrain(game, stepMs, game.playTime);
        }
    }
};

// A loop of rails around rows 2 to 6 and columns 2 to 12, for long runs.
class LongRun : public Movement {
protected:
    void SetUp() override {
        Movement::SetUp();
        putLevel(
            0, 4, 2, DIR_RIGHT,
            {"", "", "..###########", "..#.........#", "..#.........#", "..#.........#", "..###########"});
    }
};
}  // namespace

TEST_F(Movement, AFrameMovesTheFrontBySpeedTimesTime) {
    start();
    moveTrain(game, 16, 16);
    EXPECT_EQ(game.train.headDistance, 79.6f + static_cast<float>(120.0 * 0.001 * 16.0));
    EXPECT_NEAR(game.train.headDistance - 79.6f, 1.92f, 1e-4);
    EXPECT_EQ(game.train.lastStepMs, 16.0f);
    preferences.difficulty = 0;
    start();
    moveTrain(game, 25, 25);
    EXPECT_NEAR(game.train.headDistance - 79.6f, 2.0f, 1e-4);
}

TEST_F(Movement, NoCellIsEnteredUntilTheFrontPassesTheEndOfTheNewest) {
    start();
    preferences.speed = 1000.0;
    preferences.baseSpeed = 1000.0;
    game.train.headDistance = 100.0f;
    moveTrain(game, 20, 20);  // exactly onto the edge at 120
    EXPECT_EQ(game.train.headDistance, 120.0f);
    EXPECT_EQ(game.train.headIndex, 2);
    moveTrain(game, 1, 21);
    EXPECT_EQ(game.train.headIndex, 3);
    EXPECT_EQ(game.train.path[3].cell, cellAt(5, 7));
    EXPECT_EQ(game.train.path[3].exitSide, DIR_RIGHT);
    EXPECT_EQ(game.train.headDistance, 121.0f);
}

TEST_F(Movement, OneLongFrameCrossesSeveralCellsAndActsInEach) {
    Level& level = levelPack.levels[0];
    level.cells[cellAt(4, 7)] = CELL_WAGON;
    level.cells[cellAt(5, 7)] = CELL_WAGON;
    level.cells[cellAt(6, 7)] = CELL_WAGON;
    level.cells[cellAt(12, 7)] = CELL_WAGON;
    start();
    moveTrain(game, 1000, 1000);
    EXPECT_FLOAT_EQ(game.train.headDistance, 199.6f);
    ASSERT_EQ(game.train.headIndex, 4);
    EXPECT_EQ(game.train.path[3].cell, cellAt(5, 7));
    EXPECT_EQ(game.train.path[4].cell, cellAt(6, 7));
    EXPECT_EQ(game.train.path[4].endDistance, 200.0f);
    EXPECT_EQ(preferences.score, 15);
    EXPECT_EQ(game.train.elementCount, 5);
    EXPECT_EQ(effectsHeard(), (std::vector<SoundId>{SND_WAGON, SND_WAGON, SND_WAGON}));
    EXPECT_EQ(game.train.levelWon, 0);
    EXPECT_EQ(game.board[cellAt(12, 7)], CELL_WAGON);
}

TEST_F(Movement, GapRatesFollowTheNumberOfElements) {
    const struct {
        int wagons;
        bool shrink;
        int msToTarget;
    } cases[] = {
        {0, true, 94},    // 13 -> 4 with 2 elements at 120
        {0, false, 292},  // 13 -> 27
        {9, true, 938},   // 13 -> 4 with 11 elements
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.msToTarget);
        start();
        for (int i = 0; i < c.wagons; ++i) {
            addWagon(game.train);
        }
        if (c.shrink) {
            game.train.shrinkUntil = 100000;
        } else {
            game.train.stretchUntil = 100000;
        }
        float target = c.shrink ? 4.0f : 27.0f;
        run(c.msToTarget - 1);
        EXPECT_NE(preferences.wagonGap, target);
        run(1);
        EXPECT_EQ(preferences.wagonGap, target);
        run(500);
        EXPECT_EQ(preferences.wagonGap, target);
    }
}

TEST_F(Movement, TheGapReturnsToNormalWhenTheEffectIsOver) {
    start();
    preferences.wagonGap = 27.0f;
    run(300);
    EXPECT_EQ(preferences.wagonGap, 13.0f);
    run(300);
    EXPECT_EQ(preferences.wagonGap, 13.0f);
    preferences.wagonGap = 4.0f;
    run(200);
    EXPECT_EQ(preferences.wagonGap, 13.0f);
}

TEST_F(Movement, AShrinkRunningWhileTheGapIsWideClosesAtTwiceTheRate) {
    start();
    preferences.wagonGap = 20.0f;
    game.train.shrinkUntil = 100000;
    moveTrain(game, 1, 1);
    EXPECT_FLOAT_EQ(preferences.wagonGap, 20.0f - 2.0f * 0.096f);
}

namespace {
// The gap a train of two elements at 120 pixels per second closes in 1 ms
// towards one target.
constexpr float SINGLE_CLOSING = 0.096f;

class StretchThenShrink : public Movement {
protected:
    // A stretch in column 5 (its middle at 140) and a shrink in column 7
    // (its middle at 220).
    const int stretchCell = cellAt(5, 7);
    const int shrinkCell = cellAt(7, 7);
    void SetUp() override {
        Movement::SetUp();
        levelPack.levels[0].cells[stretchCell] = CELL_STRETCH;
        levelPack.levels[0].cells[shrinkCell] = CELL_SHRINK;
        start();
    }
    void runUntilCollected(int cell) {
        for (int ms = 0; ms < 5000 && game.board[cell] != CELL_RAIL; ++ms) {
            run(1);
        }
        ASSERT_EQ(game.board[cell], CELL_RAIL);
    }
    // The gap lost in the next millisecond.
    float closingOverOneMs() {
        float before = preferences.wagonGap;
        run(1);
        return before - preferences.wagonGap;
    }
};
}  // namespace

TEST_F(StretchThenShrink, AShrinkThatCancelsARunningStretchClosesAtTheSingleRate) {
    runUntilCollected(stretchCell);
    runUntilCollected(shrinkCell);
    ASSERT_GT(preferences.wagonGap, 13.0f);
    EXPECT_LT(game.train.stretchUntil, game.playTime);  // the stretch is over
    EXPECT_LT(game.train.shrinkUntil, game.playTime);   // and no shrink begins
    EXPECT_NEAR(closingOverOneMs(), SINGLE_CLOSING, 1e-4);
    run(500);
    EXPECT_EQ(preferences.wagonGap, 13.0f);
}

TEST_F(StretchThenShrink, AShrinkTakenAfterAStretchEndedClosesAtTwiceTheRate) {
    runUntilCollected(stretchCell);
    // Run on, fully stretched, to 4 pixels before the shrink's middle; then
    // the stretch's time is up there and the gap starts closing.
    while (game.train.headDistance < 216.0f) {
        run(1);
    }
    ASSERT_EQ(preferences.wagonGap, 27.0f);
    game.playTime = game.train.stretchUntil;
    runUntilCollected(shrinkCell);
    ASSERT_GT(preferences.wagonGap, 13.0f);
    EXPECT_GT(game.train.shrinkUntil, game.playTime);  // the shrink runs
    EXPECT_NEAR(closingOverOneMs(), 2.0f * SINGLE_CLOSING, 1e-4);
    run(500);
    EXPECT_EQ(preferences.wagonGap, 4.0f);
}

TEST_F(LongRun, TheSpeedBonusRisesToTwiceTheBaseAndFallsBack) {
    start();
    game.train.speedUntil = 6000;
    run(4790);
    EXPECT_LT(preferences.speed, 240.0);
    EXPECT_GT(preferences.speed, 239.0);
    run(20);
    EXPECT_EQ(preferences.speed, 240.0);
    run(1189);  // the bonus runs until play time 6000
    EXPECT_EQ(preferences.speed, 240.0);
    run(4790);
    EXPECT_GT(preferences.speed, 120.0);
    EXPECT_LT(preferences.speed, 121.0);
    run(20);
    EXPECT_EQ(preferences.speed, 120.0);
    EXPECT_EQ(game.train.endTime, -1);  // round and round the loop, no crash
}

TEST_F(Movement, ADeadEndWrecksTheTrainOnItsEdge) {
    putLevel(0, 3, 7, DIR_RIGHT, {"", "", "", "", "", "", "", "..#####"});
    start();
    frameClock.current = 5000;
    moveTrain(game, 1000, 1000);
    // Column 6 has no way out: the front stops at the end of column 5.
    EXPECT_EQ(game.train.path[game.train.headIndex].cell, cellAt(5, 7));
    EXPECT_EQ(game.train.headDistance, 160.0f);
    EXPECT_EQ(game.train.endTime, 8000);
    EXPECT_EQ(preferences.lives, 2);
    EXPECT_EQ(effectsHeard(), (std::vector<SoundId>{SND_CRASH}));
    for (int i = 0; i <= game.train.headIndex; ++i) {
        EXPECT_LE(game.train.path[i].exitSide, DIR_DOWN);
    }
    // Still standing there, no second crash.
    moveTrain(game, 100, 1100);
    EXPECT_EQ(preferences.lives, 2);
    EXPECT_EQ(game.train.headDistance, 160.0f);
}

TEST_F(Movement, AStartFacingTheBoardsEdgeIsADeadEndToo) {
    putLevel(0, 8, 13, DIR_DOWN,
             {"", "", "", "", "", "", "", "", "", "", "", "", "", "........#", "........#"});
    start();
    moveTrain(game, 1000, 1000);
    EXPECT_EQ(game.train.headDistance, 120.0f);
    EXPECT_EQ(preferences.lives, 2);
    EXPECT_EQ(game.train.junctionCell, -1);
}

TEST_F(Movement, AStartFacingTheEdgeIsWreckedOnTheEdgeNotOnTheOtherSide) {
    // Column 16 heading right: the cell ahead would be column 0 of the next
    // row, whose wagon must stay where it is.
    putLevel(0, 16, 7, DIR_RIGHT, {"", "", "", "", "", "", "", "..............###", "W####"});
    start();
    moveTrain(game, 16, 16);
    EXPECT_EQ(game.train.junctionCell, -1);
    moveTrain(game, 1000, 1016);
    EXPECT_EQ(game.train.headDistance, 80.0f);
    EXPECT_EQ(preferences.lives, 2);
    EXPECT_EQ(game.board[cellAt(0, 8)], CELL_WAGON);
    EXPECT_EQ(preferences.score, 0);

    // Row 0 heading up: the cell ahead lies above the board.
    putLevel(0, 5, 0, DIR_UP, {".....#", ".....#", ".....#"});
    preferences.lives = 3;
    start();
    moveTrain(game, 1000, 1000);
    EXPECT_EQ(game.train.headDistance, 80.0f);
    EXPECT_EQ(preferences.lives, 2);
}

// Each effect runs while the play time is before its deadline: a frame that
// lands on the deadline itself already plays as if the effect were over.
TEST_F(Movement, AnEffectIsOverOnAFrameThatLandsOnItsDeadline) {
    constexpr int32_t DEADLINE = 5000;
    enum Effect { STRETCH, SHRINK, SPEED };
    const struct {
        const char* name;
        Effect effect;
        double startValue;  // between the normal value and the effect's
        bool risesWhileOn;
    } cases[] = {
        {"stretch", STRETCH, 20.0, true},
        {"shrink", SHRINK, 8.0, false},
        {"speed", SPEED, 150.0, true},
    };
    for (const auto& c : cases) {
        for (const int32_t playTime : {DEADLINE - 1, DEADLINE}) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << playTime);
            start();
            int32_t* until = c.effect == STRETCH  ? &game.train.stretchUntil
                             : c.effect == SHRINK ? &game.train.shrinkUntil
                                                  : &game.train.speedUntil;
            *until = DEADLINE;
            if (c.effect == SPEED) {
                preferences.speed = c.startValue;
            } else {
                preferences.wagonGap = static_cast<float>(c.startValue);
            }
            moveTrain(game, 1, playTime);
            const double after = c.effect == SPEED ? preferences.speed : double{preferences.wagonGap};
            const bool effectOn = playTime < DEADLINE;
            if (effectOn == c.risesWhileOn) {
                EXPECT_GT(after, c.startValue);
            } else {
                EXPECT_LT(after, c.startValue);
            }
        }
    }
}

// The game's records: a fresh train, its path history, and the set-up of a
// level attempt with the difficulty applied.
#include <cstdlib>

#include "test_game_support.h"

using namespace gametest;

// Cell numbers run row by row, 17 to a row: cell 127 is 7 * 17 + 8, column 8 of row 7. The start
// cell is the middle one of three path cells, so path[1] holds it and headIndex is 2.
TEST(GameSession, ProgramStartHasATrainOnCell127HeadingRight) {
    preferences.wagonGap = 0.0f;
    GameSession game;
    // Filling the object first gives the zeros checked below their meaning: a field the
    // construction skipped would still hold the 0x5A pattern.
    std::memset(&game, 0x5A, sizeof game);
    constructGameSession(game);
    EXPECT_EQ(game.train.headIndex, 2);
    EXPECT_EQ(game.train.path[1].cell, 127);
    EXPECT_EQ(game.train.path[1].exitSide, DIR_RIGHT);
    EXPECT_EQ(turnOrderOf(game), (std::vector<int>{DIR_UP, DIR_DOWN, DIR_LEFT, DIR_RIGHT}));
    EXPECT_EQ(game.screenshotCounter, 0);
    EXPECT_EQ(game.page, 0);
    EXPECT_EQ(game.paused, 0);
    EXPECT_EQ(game.playTime, 0);
    EXPECT_EQ(game.heldKey, 0);
    EXPECT_EQ(game.showHelp, 0);
    EXPECT_EQ(game.board[0], CELL_EMPTY);
    // Constructing a session also resets the wagon gap in the shared preferences, here from 0 to
    // 13, so it has an effect outside the object it is given.
    EXPECT_FLOAT_EQ(preferences.wagonGap, 13.0f);
}

TEST(GameSession, TheGlobalSessionIsConstructedBeforeTheProgramRuns) {
    EXPECT_EQ(gameSession.train.elementCount, 2);
    EXPECT_EQ(gameSession.turnOrder[0], DIR_UP);
    EXPECT_EQ(gameSession.turnOrder[3], DIR_RIGHT);
    EXPECT_GE(gameSession.train.headIndex, 2);
}

struct FreshPathCase {
    int direction;
    int startCell;
    int cells[3];
};

// The three cells are the one behind the start, the start itself and the one ahead. Heading up
// from 127 that gives 127 + 17 = 144, then 127, then 127 - 17 = 110.
TEST(GameSession, AFreshTrainHasThreePathCellsForEachStartDirection) {
    const FreshPathCase cases[] = {
        {DIR_LEFT, 127, {128, 127, 126}},
        {DIR_RIGHT, 127, {126, 127, 128}},
        {DIR_UP, 127, {144, 127, 110}},
        {DIR_DOWN, 127, {110, 127, 144}},
    };
    for (const FreshPathCase& c : cases) {
        SCOPED_TRACE(c.direction);
        Train train;
        train.reset(c.startCell, c.direction);
        ASSERT_EQ(train.headIndex, 2);
        // endDistance is a running total along the path, not a length per cell: three straight
        // cells of 40 give 40, 80 and 120.
        const float ends[3] = {40.0f, 80.0f, 120.0f};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(train.path[i].cell, c.cells[i]);
            EXPECT_EQ(train.path[i].endDistance, ends[i]);
            EXPECT_EQ(train.path[i].exitSide, c.direction);
            EXPECT_EQ(train.path[i].entrySide, oppositeOf(c.direction));
        }
        // The front starts 0.4 short of the end of the start cell at 80, so a small first step
        // carries it into the cell ahead.
        EXPECT_EQ(train.headDistance, 79.6f);
    }
}

TEST(GameSession, AResetClearsEffectsAndKeepsOnlyLocomotiveAndTender) {
    Train train;
    // The fill leaves stale nonzero bytes throughout, so the zeros and -1s below must come from
    // reset.
    std::memset(&train, 0x33, sizeof train);
    preferences.wagonGap = 27.0f;
    train.reset(60, DIR_UP);
    EXPECT_EQ(train.shrinkUntil, 0);
    EXPECT_EQ(train.stretchUntil, 0);
    EXPECT_EQ(train.speedUntil, 0);
    EXPECT_EQ(train.endTime, -1);
    EXPECT_EQ(train.levelWon, 0);
    // No junction is -1 because 0 is a real cell, the top left corner.
    EXPECT_EQ(train.junctionCell, -1);
    EXPECT_EQ(train.lastStepMs, 0.0f);
    EXPECT_EQ(train.elementCount, 2);
    EXPECT_EQ(train.elementKinds[0], 0);
    EXPECT_EQ(train.elementKinds[1], 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(train.bodies[i].frontX, -10);
        EXPECT_EQ(train.bodies[i].rearY, -10);
        EXPECT_EQ(train.bodies[i].appear, 50.0f);
    }
    EXPECT_EQ(train.bodies[2].appear, 0.0f);
    EXPECT_EQ(train.bodies[255].appear, 0.0f);
    // The gap belongs to the preference record, which the game's start and
    // the level set-up reset; the train's own reset leaves it alone.
    EXPECT_FLOAT_EQ(preferences.wagonGap, 27.0f);
}

TEST(GameSession, PathCellsAddStraightAndCurvedLengths) {
    Train train;
    train.reset(127, DIR_RIGHT);     // newest: cell 128, heading right
    train.appendPathCell(DIR_DOWN);  // 129, a curve from the left side down
    EXPECT_EQ(train.path[3].cell, 129);
    EXPECT_EQ(train.path[3].entrySide, DIR_LEFT);
    EXPECT_EQ(train.path[3].exitSide, DIR_DOWN);
    // A curve is a quarter circle of radius 20, half a cell: 20 * pi / 2 is 31.416, against 40 for
    // a straight cell.
    EXPECT_EQ(train.path[3].endDistance, static_cast<float>(120.0 + 31.416));
    train.appendPathCell(DIR_DOWN);  // 146, straight down
    EXPECT_EQ(train.path[4].cell, 146);
    EXPECT_EQ(train.path[4].entrySide, DIR_UP);
    // The running total is rounded to float at each cell and widened again for the next addition.
    // The expected value repeats those roundings because EXPECT_EQ allows no tolerance.
    EXPECT_EQ(train.path[4].endDistance,
              static_cast<float>(static_cast<double>(static_cast<float>(120.0 + 31.416)) + 40.0));
    EXPECT_EQ(train.headIndex, 4);
}

TEST(GameSession, AFullPathRingDropsItsOldestFiftyCells) {
    Train train;
    train.reset(0, DIR_RIGHT);
    // Cell numbers are plain arithmetic here, so straight on will do.
    while (train.headIndex < 255) {
        train.appendPathCell(DIR_RIGHT);
    }
    PathCell before[256];
    std::memcpy(before, train.path, sizeof before);
    train.appendPathCell(DIR_RIGHT);
    // Entries 50 to 255 move down to 0 to 205, and the new cell goes to 206.
    EXPECT_EQ(train.headIndex, 206);
    for (int i = 0; i <= 205; ++i) {
        EXPECT_EQ(train.path[i].cell, before[i + 50].cell);
        // The distances move unchanged and are not counted again from 0, so a headDistance on the
        // same scale still fits the path.
        EXPECT_EQ(train.path[i].endDistance, before[i + 50].endDistance);
    }
    EXPECT_EQ(train.path[206].cell, before[255].cell + 1);
    EXPECT_EQ(train.path[206].endDistance,
              static_cast<float>(static_cast<double>(before[255].endDistance) + 40.0));
}

TEST(GameSession, MoveToFrontAndBackKeepTheOthersInOrder) {
    int32_t order[4] = {DIR_UP, DIR_DOWN, DIR_LEFT, DIR_RIGHT};
    moveToFront(order, DIR_LEFT);
    EXPECT_EQ(std::vector<int>(order, order + 4), (std::vector<int>{DIR_LEFT, DIR_UP, DIR_DOWN, DIR_RIGHT}));
    moveToFront(order, DIR_LEFT);
    EXPECT_EQ(std::vector<int>(order, order + 4), (std::vector<int>{DIR_LEFT, DIR_UP, DIR_DOWN, DIR_RIGHT}));
    moveToBack(order, DIR_LEFT);
    EXPECT_EQ(std::vector<int>(order, order + 4), (std::vector<int>{DIR_UP, DIR_DOWN, DIR_RIGHT, DIR_LEFT}));
    moveToBack(order, DIR_UP);
    EXPECT_EQ(std::vector<int>(order, order + 4), (std::vector<int>{DIR_DOWN, DIR_RIGHT, DIR_LEFT, DIR_UP}));
}

TEST(GameSession, DirectionsHaveTheirStepsAndOpposites) {
    EXPECT_EQ(cellStep(DIR_LEFT), -1);
    EXPECT_EQ(cellStep(DIR_RIGHT), 1);
    EXPECT_EQ(cellStep(DIR_UP), -17);
    EXPECT_EQ(cellStep(DIR_DOWN), 17);
    EXPECT_EQ(oppositeOf(DIR_LEFT), DIR_RIGHT);
    EXPECT_EQ(oppositeOf(DIR_RIGHT), DIR_LEFT);
    EXPECT_EQ(oppositeOf(DIR_UP), DIR_DOWN);
    EXPECT_EQ(oppositeOf(DIR_DOWN), DIR_UP);
}

// ---------------------------------------------------------------------------

class LevelSetUp : public ::testing::Test {
protected:
    GameSession game;
    void SetUp() override {
        freshSession(game);
        // levelPack outlives a test, so its count is cleared before level 0 is put in.
        levelPack.levelCount = 0;
        putLevel(0, 8, 7, DIR_LEFT,
                 {"L................", "#", "#", "#", "#", "#", "#", "#...#####W#", "", "", "", "", "", "",
                  "...............L"});
    }
};

TEST_F(LevelSetUp, CopiesTheBoardAndStartsTheTrainOnTheLevelsStart) {
    preferences.currentLevel = 5;
    setUpLevel(game, 0);
    EXPECT_EQ(preferences.currentLevel, 0);
    EXPECT_EQ(game.board[cellAt(9, 7)], CELL_WAGON);
    EXPECT_EQ(game.board[cellAt(0, 3)], CELL_RAIL);
    EXPECT_EQ(game.train.path[0].cell, 128);
    EXPECT_EQ(game.train.path[1].cell, 127);
    EXPECT_EQ(game.train.path[2].cell, 126);
    EXPECT_EQ(game.train.headDistance, 79.6f);
    EXPECT_EQ(turnOrderOf(game), (std::vector<int>{DIR_LEFT, DIR_UP, DIR_DOWN, DIR_RIGHT}));
}

// setUpLevel adjusts the order it finds and does not go back to a default. Right, down, left, up
// becomes up, right, down, left when up moves to the front, then up, right, left, down when its
// opposite moves to the back.
TEST_F(LevelSetUp, TurnOrderIsAdjustedAgainAtEveryAttempt) {
    game.turnOrder[0] = DIR_RIGHT;
    game.turnOrder[1] = DIR_DOWN;
    game.turnOrder[2] = DIR_LEFT;
    game.turnOrder[3] = DIR_UP;
    levelPack.levels[0].startDirection = DIR_UP;
    setUpLevel(game, 0);
    EXPECT_EQ(turnOrderOf(game), (std::vector<int>{DIR_UP, DIR_RIGHT, DIR_LEFT, DIR_DOWN}));
}

TEST_F(LevelSetUp, LeavesPauseTimeKeysLivesAndScoreAlone) {
    game.paused = 1;
    game.playTime = 777;
    game.heldKey = SDLK_a;
    preferences.lives = 2;
    preferences.score = 45;
    arrowKeysHeld = 5;
    setUpLevel(game, 0);
    EXPECT_EQ(game.paused, 1);
    EXPECT_EQ(game.playTime, 777);
    EXPECT_EQ(game.heldKey, SDLK_a);
    EXPECT_EQ(preferences.lives, 2);
    EXPECT_EQ(preferences.score, 45);
    // The held arrows are the exception: their record is cleared, so a key held through the set-up
    // no longer counts.
    EXPECT_EQ(arrowKeysHeld, 0u);
}

// Difficulties outside 0 to 2 get the middle speed, 120. Base and current speed are written alike
// and the gap goes back to 13, which ends speed and gap effects left from the attempt before.
TEST_F(LevelSetUp, DifficultySetsTheSpeed) {
    const struct {
        int difficulty;
        double speed;
    } cases[] = {{0, 80.0}, {1, 120.0}, {2, 180.0}, {5, 120.0}, {-1, 120.0}};
    for (const auto& c : cases) {
        preferences.difficulty = c.difficulty;
        preferences.speed = 999.0;
        preferences.wagonGap = 20.0f;
        setUpLevel(game, 0);
        EXPECT_EQ(preferences.baseSpeed, c.speed) << c.difficulty;
        EXPECT_EQ(preferences.speed, c.speed) << c.difficulty;
        EXPECT_EQ(preferences.wagonGap, 13.0f);
    }
}

// One draw decides for both lives, with a chance of 1 in 5, 9 or 15. A difficulty of 5 gets the
// odds of difficulty 2 here, although its speed is that of difficulty 1.
TEST_F(LevelSetUp, ExtraLivesArePresentAllTogetherOrNotAtAll) {
    const struct {
        int difficulty;
        int odds;
    } cases[] = {{0, 5}, {1, 9}, {2, 15}, {5, 15}};
    for (const auto& c : cases) {
        preferences.difficulty = c.difficulty;
        int present = 0;
        const int attempts = 3000;
        for (int seed = 1; seed <= attempts; ++seed) {
            std::srand(seed);
            bool expected = std::rand() % c.odds == 0;
            // Seeding again makes the set-up's draw the same one just taken for `expected`.
            // Another rand call ahead of it in setUpLevel would break this match.
            std::srand(seed);
            setUpLevel(game, 0);
            bool first = game.board[cellAt(0, 0)] == CELL_LIFE;
            bool second = game.board[cellAt(15, 14)] == CELL_LIFE;
            ASSERT_EQ(first, second);
            ASSERT_EQ(first, expected);
            if (!first) {
                ASSERT_EQ(game.board[cellAt(0, 0)], CELL_RAIL);
            }
            present += first ? 1 : 0;
        }
        // About one attempt in `odds`.
        EXPECT_NEAR(static_cast<double>(present) / attempts, 1.0 / c.odds, 0.4 / c.odds) << c.difficulty;
    }
}

TEST_F(LevelSetUp, ItemsCollectedBeforeAreBackAfterANewAttempt) {
    setUpLevel(game, 0);
    // Collecting an item changes the session's board, not the level pack, from which the next
    // set-up fills the board again.
    game.board[cellAt(9, 7)] = CELL_RAIL;
    setUpLevel(game, 0);
    EXPECT_EQ(game.board[cellAt(9, 7)], CELL_WAGON);
}

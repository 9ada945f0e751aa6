// Steering: open exits, the arrows and the click, the junction look-ahead
// and the arrow that shows the chosen exit.
#include "test_game_support.h"

using namespace gametest;

class Steering : public ::testing::Test {
protected:
    GameSession game;
    void SetUp() override { freshSession(game); }
    void setOrder(int a, int b, int c, int d) {
        game.turnOrder[0] = a;
        game.turnOrder[1] = b;
        game.turnOrder[2] = c;
        game.turnOrder[3] = d;
    }
};

// isExitOpen takes the side the train came in by, then the exit asked for. The neighbour's
// contents decide, not the cell's own: cellAt(0, 1) is empty and still has an open exit down.
TEST_F(Steering, AnExitIsOpenTowardsAnyRailOrItemButNeverBackOrOffTheBoard) {
    // The life in row 2 matters for the check at the row's end: column 16 of row 1 is cell 33, and
    // 33 + 1 = 34 is the cell of that life. Looking at the neighbour's contents alone would call
    // the exit open.
    setBoard(game, {"#W#..............", ".#..............#", "L................"});
    const int32_t* b = game.board;
    EXPECT_TRUE(isExitOpen(b, cellAt(0, 0), DIR_DOWN, DIR_RIGHT));    // a wagon counts as rail
    EXPECT_FALSE(isExitOpen(b, cellAt(0, 0), DIR_RIGHT, DIR_RIGHT));  // never back
    EXPECT_FALSE(isExitOpen(b, cellAt(0, 0), DIR_RIGHT, DIR_UP));     // off the top
    EXPECT_FALSE(isExitOpen(b, cellAt(0, 0), DIR_RIGHT, DIR_LEFT));   // off the left edge
    EXPECT_TRUE(isExitOpen(b, cellAt(1, 0), DIR_LEFT, DIR_DOWN));
    EXPECT_FALSE(isExitOpen(b, cellAt(1, 1), DIR_UP, DIR_LEFT));  // empty neighbour
    // Column 16 does not continue into column 0 of the next row.
    EXPECT_FALSE(isExitOpen(b, cellAt(16, 1), DIR_LEFT, DIR_RIGHT));
    EXPECT_TRUE(isExitOpen(b, cellAt(0, 1), DIR_RIGHT, DIR_DOWN));  // an extra life counts too
    // 238 + 17 = 255 is one past the last cell, 254, so the edge has to be checked before the
    // board is read.
    EXPECT_FALSE(isExitOpen(b, cellAt(0, 14), DIR_UP, DIR_DOWN));   // off the bottom
}

TEST_F(Steering, FirstOpenExitFollowsTheTurnOrder) {
    setBoard(game, {"", "", "...#", "..###", "...#"});
    int cross = cellAt(3, 3);
    setOrder(DIR_UP, DIR_DOWN, DIR_LEFT, DIR_RIGHT);
    EXPECT_EQ(firstOpenExit(game.turnOrder, game.board, cross, DIR_LEFT), DIR_UP);
    EXPECT_EQ(firstOpenExit(game.turnOrder, game.board, cross, DIR_UP), DIR_DOWN);
    setBoard(game, {"", "", "", "..##"});
    EXPECT_EQ(firstOpenExit(game.turnOrder, game.board, cross, DIR_LEFT), -1);  // a dead end
}

TEST_F(Steering, AnArrowPutsItsDirectionFirstAndItsOppositeLast) {
    setOrder(DIR_UP, DIR_DOWN, DIR_LEFT, DIR_RIGHT);
    steerWithArrow(game, DIR_RIGHT);
    EXPECT_EQ(turnOrderOf(game), (std::vector<int>{DIR_RIGHT, DIR_UP, DIR_DOWN, DIR_LEFT}));
    // Down moves to the front, giving down, right, up, left; then up moves to the back, giving
    // down, right, left, up.
    steerWithArrow(game, DIR_DOWN);
    EXPECT_EQ(turnOrderOf(game), (std::vector<int>{DIR_DOWN, DIR_RIGHT, DIR_LEFT, DIR_UP}));
}

TEST_F(Steering, TheArrowAndTheClickOfTheWorkedExample) {
    // A junction entered through its left side: right and down open, up closed.
    setBoard(game, {"", "", "", "", "", "....###", ".....#"});
    game.train.junctionCell = cellAt(5, 5);
    game.train.junctionEntrySide = DIR_LEFT;
    setOrder(DIR_LEFT, DIR_UP, DIR_DOWN, DIR_RIGHT);
    EXPECT_EQ(junctionArrowFrame(game), 2);
    // A click picks another open exit and reorders as the arrow for it would: right first, its
    // opposite left last. The closed exit up and the way back are passed over.
    cycleJunctionExit(game);
    EXPECT_EQ(turnOrderOf(game), (std::vector<int>{DIR_RIGHT, DIR_UP, DIR_DOWN, DIR_LEFT}));
    EXPECT_EQ(junctionArrowFrame(game), 1);
    cycleJunctionExit(game);  // after right: down
    EXPECT_EQ(turnOrderOf(game), (std::vector<int>{DIR_DOWN, DIR_RIGHT, DIR_LEFT, DIR_UP}));
    EXPECT_EQ(junctionArrowFrame(game), 2);
}

TEST_F(Steering, AClickChangesNothingBeforeTheFirstJunctionIsKnownOrAtADeadEnd) {
    setBoard(game, {"", "", "", "", "", "....##"});
    setOrder(DIR_UP, DIR_DOWN, DIR_LEFT, DIR_RIGHT);
    game.train.junctionCell = -1;
    cycleJunctionExit(game);
    EXPECT_EQ(turnOrderOf(game), (std::vector<int>{DIR_UP, DIR_DOWN, DIR_LEFT, DIR_RIGHT}));
    game.train.junctionCell = cellAt(5, 5);
    game.train.junctionEntrySide = DIR_LEFT;
    cycleJunctionExit(game);
    EXPECT_EQ(turnOrderOf(game), (std::vector<int>{DIR_UP, DIR_DOWN, DIR_LEFT, DIR_RIGHT}));
    // Frame 0 is also the arrow from left to up, so by itself it does not show that there is no
    // open exit.
    EXPECT_EQ(junctionArrowFrame(game), 0);
}

// Each entry side has three frames, the sides in the order left, up, right, down, and within them
// the exits go clockwise. From below to the right is 3 * 3 + 2 = 11.
TEST_F(Steering, TheArrowFramesGoClockwiseFromTheEntrySide) {
    setBoard(game, {"", "", "...#", "..###", "...#"});
    game.train.junctionCell = cellAt(3, 3);
    const struct {
        int entry;
        int exit;
        int frame;
    } cases[] = {
        {DIR_LEFT, DIR_UP, 0},  {DIR_LEFT, DIR_RIGHT, 1}, {DIR_LEFT, DIR_DOWN, 2},  {DIR_UP, DIR_RIGHT, 3},
        {DIR_UP, DIR_DOWN, 4},  {DIR_UP, DIR_LEFT, 5},    {DIR_RIGHT, DIR_DOWN, 6}, {DIR_RIGHT, DIR_LEFT, 7},
        {DIR_RIGHT, DIR_UP, 8}, {DIR_DOWN, DIR_LEFT, 9},  {DIR_DOWN, DIR_UP, 10},   {DIR_DOWN, DIR_RIGHT, 11},
    };
    for (const auto& c : cases) {
        game.train.junctionEntrySide = c.entry;
        setOrder(DIR_UP, DIR_DOWN, DIR_LEFT, DIR_RIGHT);
        steerWithArrow(game, c.exit);
        EXPECT_EQ(junctionArrowFrame(game), c.frame) << c.entry << " -> " << c.exit;
    }
}

// A corridor heading right into a T whose exits are up and down; the down
// branch runs straight to a second junction.
class LookAhead : public Steering {
protected:
    void SetUp() override {
        // The fresh session has to come first, because setUpLevel adjusts the turn order it finds
        // and the orders expected below build on up, down, left, right.
        Steering::SetUp();
        levelPack.levelCount = 0;
        putLevel(0, 4, 7, DIR_RIGHT,
                 {"", "", "", "", "", "", ".........#", "..########", ".........#", ".........#",
                  ".........#", "........###"});
        setUpLevel(game, 0);
    }
    const int tJunction = cellAt(9, 7);
    const int nextJunction = cellAt(9, 11);
};

TEST_F(LookAhead, TheFirstStepFindsTheTAndItsExitIsTheFirstOfUpAndDown) {
    EXPECT_EQ(game.train.junctionCell, -1);
    // The set-up leaves the junction unknown; the first move runs the look-ahead, which finds the
    // T five columns beyond the start cell.
    moveTrain(game, 16, 16);
    EXPECT_EQ(game.train.junctionCell, tJunction);
    EXPECT_EQ(game.train.junctionEntrySide, DIR_LEFT);
    EXPECT_EQ(turnOrderOf(game), (std::vector<int>{DIR_RIGHT, DIR_UP, DIR_DOWN, DIR_LEFT}));
    EXPECT_EQ(junctionArrowFrame(game), 0);  // straight on is closed: up
    steerWithArrow(game, DIR_DOWN);
    EXPECT_EQ(junctionArrowFrame(game), 2);
    // An arrow for a direction closed there changes nothing visible: the
    // exit stays the next open entry, down.
    steerWithArrow(game, DIR_RIGHT);
    EXPECT_EQ(turnOrderOf(game), (std::vector<int>{DIR_RIGHT, DIR_DOWN, DIR_UP, DIR_LEFT}));
    EXPECT_EQ(junctionArrowFrame(game), 2);
}

// Left is the side the train comes in by, so its exit is down. Down then moves to the front, but
// up is not sent to the back as an arrow press would do: left, down, up, right becomes down, left,
// up, right.
TEST_F(LookAhead, EnteringTheJunctionMakesStraightOnFirstForTheNextOne) {
    moveTrain(game, 16, 16);
    setOrder(DIR_LEFT, DIR_DOWN, DIR_UP, DIR_RIGHT);
    moveTrain(game, 1400, 1416);
    ASSERT_EQ(game.train.path[game.train.headIndex].cell, tJunction);
    EXPECT_EQ(game.train.path[game.train.headIndex].exitSide, DIR_DOWN);
    EXPECT_EQ(game.train.junctionCell, nextJunction);
    EXPECT_EQ(game.train.junctionEntrySide, DIR_UP);
    EXPECT_EQ(turnOrderOf(game), (std::vector<int>{DIR_DOWN, DIR_LEFT, DIR_UP, DIR_RIGHT}));
}

TEST_F(LookAhead, AHeldArrowKeepsItsDirectionFirst) {
    moveTrain(game, 16, 16);
    setOrder(DIR_LEFT, DIR_DOWN, DIR_UP, DIR_RIGHT);
    // The order set is the same as in the test before, so the held arrow makes the difference: the
    // next junction is still found, but down is not brought to the front.
    arrowKeysHeld = 4;
    moveTrain(game, 1400, 1416);
    ASSERT_EQ(game.train.path[game.train.headIndex].cell, tJunction);
    EXPECT_EQ(game.train.junctionCell, nextJunction);
    EXPECT_EQ(turnOrderOf(game), (std::vector<int>{DIR_LEFT, DIR_DOWN, DIR_UP, DIR_RIGHT}));
}

TEST_F(LookAhead, TheJunctionIsNotSearchedAgainBeforeItIsReached) {
    moveTrain(game, 16, 16);
    // This is cell 0, a valid cell number and not the train's newest cell, so lookAhead has to
    // leave it alone. A new search would put the T back in its place.
    game.train.junctionCell = cellAt(0, 0);  // pretend one was found elsewhere
    lookAhead(game.train, game.board, game.turnOrder);
    EXPECT_EQ(game.train.junctionCell, cellAt(0, 0));
}

// Each of the ring's eight cells has just one way on, so the walk needs a stop of its own or it
// would go round for ever. Finding nothing leaves junctionCell at the -1 that reset gave it.
TEST_F(Steering, AClosedLoopWithoutJunctionEndsTheWalkAndChangesNothing) {
    setBoard(game, {"", "", "..###", "..#.#", "..###"});
    game.train.reset(cellAt(2, 2), DIR_RIGHT);
    setOrder(DIR_UP, DIR_DOWN, DIR_LEFT, DIR_RIGHT);
    lookAhead(game.train, game.board, game.turnOrder);
    EXPECT_EQ(game.train.junctionCell, -1);
    EXPECT_EQ(turnOrderOf(game), (std::vector<int>{DIR_UP, DIR_DOWN, DIR_LEFT, DIR_RIGHT}));
}

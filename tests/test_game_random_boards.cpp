// Random boards, starts and steering: whatever a level holds, the train's
// records stay within their bounds and every exit is a real direction.
#include <algorithm>
#include <cstdlib>

#include "gfx/gfx.h"
#include "support/harness.h"
#include "test_game_support.h"

using namespace gametest;

namespace {
constexpr int BOARDS = 25;
constexpr int FRAMES = 800;

// Mostly rail, many items, a few holes: junctions, dead ends and loops.
void randomLevel(Level& level, unsigned& seed) {
    for (int i = 0; i < CELL_COUNT; ++i) {
        int r = rand_r(&seed) % 100;
        // Of the 100 values of r, 15 leave a hole, 45 lay rail and 40 place an item. Those 40
        // split evenly over five codes: r = 63 gives CELL_WAGON + 3.
        level.cells[i] = static_cast<uint8_t>(r < 15 ? CELL_EMPTY : r < 60 ? CELL_RAIL : CELL_WAGON + r % 5);
    }
    // The start is drawn apart from the cells, so the train may begin on a hole or face a closed
    // side.
    level.startColumn = rand_r(&seed) % BOARD_COLUMNS;
    level.startRow = rand_r(&seed) % BOARD_ROWS;
    level.startDirection = rand_r(&seed) % 4;
    level.decorationCount = 0;
}

// Checked after each move, wrecked train or not. A failing ASSERT leaves only this helper, so the
// caller has to ask HasFatalFailure() before it goes on.
void expectSoundRecords(const GameSession& game) {
    const Train& t = game.train;
    ASSERT_GE(t.headIndex, 2);
    ASSERT_LT(t.headIndex, PATH_CAPACITY);
    // Entry 0 has no predecessor to compare with, so the loop starts at 1. End distances must grow
    // strictly, or a distance along the path would no longer belong to a single entry.
    for (int i = 1; i <= t.headIndex; ++i) {
        ASSERT_LE(t.path[i].exitSide, DIR_DOWN);
        ASSERT_LE(t.path[i].entrySide, DIR_DOWN);
        ASSERT_NE(t.path[i].exitSide, t.path[i].entrySide);
        ASSERT_GT(t.path[i].endDistance, t.path[i - 1].endDistance);
    }
    ASSERT_GE(t.elementCount, 2);
    ASSERT_LE(t.elementCount, MAX_TRAIN_ELEMENTS);
    ASSERT_TRUE(t.junctionCell == -1 || (t.junctionCell >= 0 && t.junctionCell < CELL_COUNT));
    // Sorting drops the priorities and keeps the content: steering may reorder the four directions
    // but must not lose or double one.
    std::vector<int> order = turnOrderOf(game);
    std::sort(order.begin(), order.end());
    ASSERT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}
}  // namespace

TEST(RandomBoards, TheTrainsRecordsStayWithinTheirBounds) {
    installTestSpriteBank();
    // rand_r keeps its whole state in this variable, so a failure comes back at the same board and
    // frame on the next run.
    unsigned seed = 20261221;
    GameSession game;
    for (int board = 0; board < BOARDS; ++board) {
        SCOPED_TRACE(board);
        freshSession(game);
        soundManager.effectListener = nullptr;
        levelPack.levelCount = 1;
        randomLevel(levelPack.levels[0], seed);
        setUpLevel(game, 0);
        game.showHelp = 1;
        for (int frame = 0; frame < FRAMES; ++frame) {
            int action = rand_r(&seed) % 40;
            if (action < 4) {
                steerWithArrow(game, action);
            } else if (action == 4) {
                cycleJunctionExit(game);
            }
            arrowKeysHeld = action < 4 ? 1u : 0u;
            frameClock.previous = frameClock.current;
            frameClock.current += 16;
            // At the normal 0.12 pixels per millisecond, 400 ms make 48 pixels, more than a
            // 40-pixel cell, against 1.92 for a usual frame.
            int elapsed = action == 5 ? 400 : 16;  // now and then a long frame
            game.playTime += elapsed;
            if (game.train.endTime != -1) {
                // After a crash or a completed board, another start.
                randomLevel(levelPack.levels[0], seed);
                setUpLevel(game, 0);
            }
            moveTrain(game, elapsed, game.playTime);
            DrawList& list = drawLists[game.page];
            list.restore(SPRITE_GAME_CANVAS);
            placeAndDrawTrain(game.train, list);
            if (game.train.junctionCell != -1) {
                junctionArrowFrame(game);
            }
            game.page = 1 - game.page;
            expectSoundRecords(game);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

TEST(RandomBoards, ALongRunRoundALoopKeepsTheTrainOnTheRails) {
    // Round the board's outer ring for 100 seconds at the hard speed: the
    // path history is compacted again and again, and the train is drawn
    // where it runs.
    installTestSpriteBank();
    GameSession game;
    freshSession(game);
    levelPack.levelCount = 1;
    Level& level = putLevel(0, 5, 0, DIR_RIGHT, {});
    for (int c = 0; c < BOARD_COLUMNS; ++c) {
        level.cells[cellAt(c, 0)] = CELL_RAIL;
        level.cells[cellAt(c, BOARD_ROWS - 1)] = CELL_RAIL;
    }
    for (int r = 0; r < BOARD_ROWS; ++r) {
        level.cells[cellAt(0, r)] = CELL_RAIL;
        level.cells[cellAt(BOARD_COLUMNS - 1, r)] = CELL_RAIL;
    }
    // Set after the loops above, which would turn the two ring wagons back into plain rail.
    level.cells[cellAt(8, 0)] = CELL_WAGON;
    level.cells[cellAt(8, 14)] = CELL_WAGON;
    level.cells[cellAt(8, 7)] = CELL_WAGON;  // off the ring: the level never ends
    preferences.difficulty = 2;
    setUpLevel(game, 0);
    int compactions = 0;
    for (int frame = 0; frame < 100000 / 16; ++frame) {
        int before = game.train.headIndex;
        frameClock.previous = frameClock.current;
        frameClock.current += 16;
        game.playTime += 16;
        moveTrain(game, 16, game.playTime);
        renderGame(game);
        game.page = 1 - game.page;
        // The head index drops only when older entries are discarded, since the level is not set
        // up again inside this loop.
        compactions += game.train.headIndex < before ? 1 : 0;
        ASSERT_EQ(game.train.endTime, -1) << frame;
        const ElementBody& loco = game.train.bodies[0];
        // The locomotive's front runs 11 pixels behind the head distance. Looking the point up
        // afresh shows that distances and path stay in step across a compaction.
        ScreenPoint front = positionAt(game.train, game.train.headDistance - 11.0f);
        ASSERT_EQ(loco.frontX, front.x);
        ASSERT_EQ(loco.frontY, front.y);
        // On the ring: within the outer cells' rails.
        bool onRing = loco.frontX <= 40 || loco.frontX >= 640 || loco.frontY <= 40 || loco.frontY >= 560;
        ASSERT_TRUE(onRing) << loco.frontX << "," << loco.frontY;
        for (int i = 0; i < game.train.elementCount; ++i) {
            // -10 marks a body with no place on the kept path; a compaction that threw away
            // entries still under the last wagon would show up here.
            ASSERT_NE(game.train.bodies[i].frontX, -10) << "element " << i << " frame " << frame;
        }
    }
    // Two elements at the start plus the two wagons on the ring.
    EXPECT_EQ(game.train.elementCount, 4);
    EXPECT_GE(compactions, 3);
}

// The shipped level pack: built from its sources, sound by every rule of
// the checker, decorated beside the rails, and winnable by a careful
// player at every difficulty's speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>

#include "level_play.h"
#include "level_rules.h"
#include "level_source.h"
#include "support/shipped_pack.h"

using namespace packtools;

namespace {

const std::string SHIPPED = std::string(NAVRO_GAMEDATA_DIR) + "levels.dat";
const std::string PACK_LIST = std::string(NAVRO_SOURCE_DIR) + "assets/levels/pack.list";

// Each comparison adds 0 or 1, so the result is the number of cells holding exactly this code.
int countCells(const Level& level, uint8_t code) {
    int count = 0;
    for (uint8_t cell : level.cells) {
        count += cell == code;
    }
    return count;
}

}  // namespace

TEST(ShippedPack, PassesTheChecker) {
    std::ostringstream out, err;
    // The checker's own lines go into the failure message, so a failing pack names its levels and
    // faults.
    EXPECT_EQ(checkLevelsFile(SHIPPED + ".gz", out, err), 0) << out.str() << err.str();
    EXPECT_EQ(err.str(), "");
}

// A level source edited without rebuilding the shipped file fails here. Both packs are compared as
// serialised bytes, so differences in compression alone do not count.
TEST(ShippedPack, IsExactlyWhatTheSourcesCompileTo) {
    auto fromSources = std::make_unique<LevelPack>();
    SourceError error;
    ASSERT_TRUE(compilePackSources(PACK_LIST, *fromSources, error)) << error.text();
    auto shipped = loadShippedPack();
    EXPECT_EQ(serializeLevels(*shipped), serializeLevels(*fromSources));
}

TEST(ShippedPack, EveryLevelIsDecoratedBesideTheRails) {
    auto pack = loadShippedPack();
    for (int i = 0; i < pack->levelCount; ++i) {
        const Level& level = pack->levels[i];
        EXPECT_GE(level.decorationCount, 1) << "level " << i + 1;
        EXPECT_LE(level.decorationCount, MAX_DECORATIONS) << "level " << i + 1;
        for (int k = 0; k < level.decorationCount; ++k) {
            const Decoration& d = level.decorations[k];
            // Fatal, because the position is turned into an index into cells below; an out of
            // range one must not get that far.
            ASSERT_TRUE(d.x >= 0 && d.x < BOARD_COLUMNS * CELL_SIZE && d.y >= 0 &&
                        d.y < BOARD_ROWS * CELL_SIZE)
                << "level " << i + 1;
            EXPECT_LT(d.frame, DECORATION_FRAMES) << "level " << i + 1;
            // Positions are in pixels, and the division gives the cell that holds the point. Only
            // that cell has to be empty.
            int column = d.x / CELL_SIZE;
            int row = d.y / CELL_SIZE;
            EXPECT_EQ(level.cells[row * BOARD_COLUMNS + column], CELL_EMPTY)
                << "level " << i + 1 << " decoration " << k;
            // Looks at the 3 by 3 block around the decoration, so a diagonal neighbour is enough.
            // Anything other than an empty cell counts, wagons and items included.
            bool besideRail = false;
            for (int dr = -1; dr <= 1; ++dr) {
                for (int dc = -1; dc <= 1; ++dc) {
                    int r = row + dr;
                    int c = column + dc;
                    // The bounds are tested before the cell is read. Without the column test,
                    // column 17 of one row would be read as column 0 of the next.
                    besideRail |= r >= 0 && r < BOARD_ROWS && c >= 0 && c < BOARD_COLUMNS &&
                                  level.cells[r * BOARD_COLUMNS + c] != CELL_EMPTY;
                }
            }
            EXPECT_TRUE(besideRail) << "level " << i + 1 << " decoration " << k;
        }
    }
}

TEST(ShippedPack, EveryLevelCanBeWonAtEverySpeed) {
    auto pack = loadShippedPack();
    for (int i = 0; i < pack->levelCount; ++i) {
        for (const Difficulty& difficulty : DIFFICULTIES) {
            const double speed = difficulty.speed;
            // Apart from the speed the search keeps its default options, unlike the careless
            // players further down.
            PlayOptions options;
            options.baseSpeed = speed;
            PlayResult result = findWinningRun(pack->levels[i], options);
            EXPECT_TRUE(result.won) << "level " << i + 1 << " at " << speed << " px/s, "
                                    << result.junctionsTried << " junctions tried";
            // A win has to account for each wagon on the board, so a run that stops short cannot
            // pass as won.
            EXPECT_EQ(result.wagons, countCells(pack->levels[i], CELL_WAGON));
        }
    }
}

namespace {

// Cells where the rails branch: three or four rail neighbours.
int countJunctions(const Level& level) {
    int count = 0;
    for (int cell = 0; cell < CELL_COUNT; ++cell) {
        int neighbours = 0;
        for (int d = 0; d < SIDE_COUNT; ++d) {
            int next = neighbourCell(cell, d);
            // neighbourCell gives a negative number beyond the board's edge, which must be ruled
            // out before cells is indexed.
            neighbours += next >= 0 && level.cells[next] != CELL_EMPTY;
        }
        // A straight or a bend has two neighbours and leaves no choice; a cell with rail above,
        // below and to the right has three and counts.
        count += level.cells[cell] != CELL_EMPTY && neighbours > 2;
    }
    return count;
}

// Of `runs` careless players (random exits, no second try), how many win.
int carelessWins(const Level& level, int runs) {
    int wins = 0;
    // Fixed seeds from 1 to runs give the same players each time, so the limits below are not a
    // matter of luck.
    for (int seed = 1; seed <= runs; ++seed) {
        PlayOptions options;
        options.randomSeed = static_cast<unsigned>(seed);
        // With backtracking off, a wrong exit is final and the run counts as lost.
        options.backtrack = false;
        wins += findWinningRun(level, options).won;
    }
    return wins;
}

constexpr int MIN_LEVELS = 30;
constexpr int FIRST_LEVELS = 3;
constexpr int LAST_LEVELS = 5;
constexpr int CARELESS_RUNS = 50;

}  // namespace

TEST(ShippedPack, HasALearningCurve) {
    auto pack = loadShippedPack();
    // Fatal, because the loops below index from count - LAST_LEVELS, which would be negative for a
    // pack of fewer than five levels.
    ASSERT_GE(pack->levelCount, MIN_LEVELS);
    const int count = pack->levelCount;
    // The first levels teach steering with few wagons and junctions, no item.
    for (int i = 0; i < FIRST_LEVELS; ++i) {
        const Level& level = pack->levels[i];
        EXPECT_LE(countCells(level, CELL_WAGON), 5) << "level " << i + 1;
        EXPECT_LE(countJunctions(level), 5) << "level " << i + 1;
        for (uint8_t item : {CELL_STRETCH, CELL_SHRINK, CELL_SPEED, CELL_LIFE}) {
            EXPECT_EQ(countCells(level, item), 0) << "level " << i + 1;
        }
    }
    // Each item is introduced in the first half of the pack, after the
    // steering levels, and used again later.
    for (uint8_t item : {CELL_STRETCH, CELL_SHRINK, CELL_SPEED, CELL_LIFE}) {
        // Stays -1 for an item that appears nowhere, which then fails the first check below.
        int first = -1;
        int uses = 0;
        for (int i = 0; i < count; ++i) {
            if (countCells(pack->levels[i], item) > 0) {
                first = first < 0 ? i : first;
                // Counts levels that contain the item, not cells: three of it in one level are one
                // use.
                ++uses;
            }
        }
        // Indices start at 0, so 3 or more means the fourth level or later. With 30 levels the
        // first use must also come before index 15. The cast makes the message show the code as a
        // number, since a uint8_t would print as a character.
        EXPECT_GE(first, FIRST_LEVELS) << int(item);
        EXPECT_LT(first, count / 2) << int(item);
        EXPECT_GE(uses, 3) << int(item);
    }
    // The last levels carry the longest trains of the pack.
    int earlyMost = 0;
    // Leaves out the last five levels. Those need 30 wagons each, but only the very last must
    // exceed this maximum.
    for (int i = 0; i < count - LAST_LEVELS; ++i) {
        earlyMost = std::max(earlyMost, countCells(pack->levels[i], CELL_WAGON));
    }
    for (int i = count - LAST_LEVELS; i < count; ++i) {
        EXPECT_GE(countCells(pack->levels[i], CELL_WAGON), 30) << "level " << i + 1;
    }
    EXPECT_GT(countCells(pack->levels[count - 1], CELL_WAGON), earlyMost);
    // A player who steers at random wins the first levels, hardly ever the
    // last ones: those need a plan.
    for (int i = 0; i < FIRST_LEVELS; ++i) {
        // Random steering has to win all 50 runs here, so no choice of exits in these levels may
        // lead to a loss.
        EXPECT_EQ(carelessWins(pack->levels[i], CARELESS_RUNS), CARELESS_RUNS) << "level " << i + 1;
    }
    for (int i = count - LAST_LEVELS; i < count; ++i) {
        // The limit is 50 / 10 = 5 wins for each level, at the default speed of PlayOptions.
        EXPECT_LE(carelessWins(pack->levels[i], CARELESS_RUNS), CARELESS_RUNS / 10) << "level " << i + 1;
    }
}

// The shipped level pack: built from its sources, sound by every rule of
// the checker, decorated beside the rails, and winnable by a careful
// player at every difficulty's speed.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "level_play.h"
#include "level_rules.h"
#include "level_source.h"

using namespace packtools;

namespace {

const std::string SHIPPED = std::string(NAVRO_GAMEDATA_DIR) + "levels.dat";
const std::string PACK_LIST = std::string(NAVRO_SOURCE_DIR) + "assets/levels/pack.list";
// The base speeds of the three difficulties, pixels per second.
constexpr double DIFFICULTY_SPEEDS[] = {80.0, 120.0, 180.0};

std::unique_ptr<LevelPack> loadShipped() {
    auto pack = std::make_unique<LevelPack>();
    uint8_t* block = nullptr;
    int32_t length = loadFile(SHIPPED.c_str(), block);
    EXPECT_GT(length, 0);
    if (length > 0) {
        EXPECT_TRUE(parseLevels(block, length, *pack, SHIPPED.c_str()));
        delete[] block;
    }
    return pack;
}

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
    EXPECT_EQ(checkLevelsFile(SHIPPED + ".gz", out, err), 0) << out.str() << err.str();
    EXPECT_EQ(err.str(), "");
}

TEST(ShippedPack, IsExactlyWhatTheSourcesCompileTo) {
    auto fromSources = std::make_unique<LevelPack>();
    SourceError error;
    ASSERT_TRUE(compilePackSources(PACK_LIST, *fromSources, error)) << error.text();
    auto shipped = loadShipped();
    EXPECT_EQ(serializeLevels(*shipped), serializeLevels(*fromSources));
}

TEST(ShippedPack, EveryLevelIsDecoratedBesideTheRails) {
    auto pack = loadShipped();
    for (int i = 0; i < pack->levelCount; ++i) {
        const Level& level = pack->levels[i];
        EXPECT_GE(level.decorationCount, 1) << "level " << i + 1;
        EXPECT_LE(level.decorationCount, MAX_DECORATIONS) << "level " << i + 1;
        for (int k = 0; k < level.decorationCount; ++k) {
            const Decoration& d = level.decorations[k];
            ASSERT_TRUE(d.x >= 0 && d.x < BOARD_COLUMNS * CELL_SIZE && d.y >= 0 &&
                        d.y < BOARD_ROWS * CELL_SIZE)
                << "level " << i + 1;
            EXPECT_LT(d.frame, DECORATION_FRAMES) << "level " << i + 1;
            int cell = d.y / CELL_SIZE * BOARD_COLUMNS + d.x / CELL_SIZE;
            EXPECT_EQ(level.cells[cell], CELL_EMPTY) << "level " << i + 1 << " decoration " << k;
        }
    }
}

TEST(ShippedPack, EveryLevelCanBeWonAtEverySpeed) {
    auto pack = loadShipped();
    for (int i = 0; i < pack->levelCount; ++i) {
        for (double speed : DIFFICULTY_SPEEDS) {
            PlayOptions options;
            options.baseSpeed = speed;
            PlayResult result = findWinningRun(pack->levels[i], options);
            EXPECT_TRUE(result.won) << "level " << i + 1 << " at " << speed << " px/s, "
                                    << result.junctionsTried << " junctions tried";
            EXPECT_EQ(result.wagons, countCells(pack->levels[i], CELL_WAGON));
        }
    }
}

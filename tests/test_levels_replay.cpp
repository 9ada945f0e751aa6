// The winning runs the search player finds for the shipped levels, played
// again in the game itself: the same exits at the same junctions collect
// every wagon without a crash. This holds the search's model of the train
// to the real movement, body and crash test.
#include <gtest/gtest.h>

#include <memory>

#include "game/game.h"
#include "gfx/gfx.h"
#include "level_play.h"
#include "level_rules.h"
#include "support/harness.h"
#include "support/shipped_pack.h"

using namespace packtools;

namespace {

constexpr int FRAME_MS = 16;
constexpr int START_LIVES = 3;
// Frames after which a replay is called off: far more than any winning run.
constexpr int MAX_FRAMES = 200000;

struct Replay {
    bool won = false;
    bool crashed = false;
    size_t junctions = 0;   // junctions passed
    size_t mismatches = 0;  // junctions left by another exit than planned
};

Replay replay(const Level& level, int difficulty, const std::vector<int>& exits) {
    Replay result;
    levelPack.levels[0] = level;
    levelPack.levelCount = 1;
    preferences.difficulty = difficulty;
    preferences.lives = START_LIVES;
    preferences.score = 0;
    auto game = std::make_unique<GameSession>();
    constructGameSession(*game);
    arrowKeysHeld = 0;
    frameClock.current = frameClock.previous = 1000;
    setUpLevel(*game, 0);
    game->playTime = 0;
    Train& train = game->train;
    float lastEnd = train.path[train.headIndex].endDistance;
    for (int frame = 0; frame < MAX_FRAMES && train.endTime == -1; ++frame) {
        if (result.junctions < exits.size()) {
            steerWithArrow(*game, exits[result.junctions]);
        }
        frameClock.previous = frameClock.current;
        frameClock.current += FRAME_MS;
        game->playTime += FRAME_MS;
        moveTrain(*game, FRAME_MS, game->playTime);
        int first = train.headIndex;
        while (first > 0 && train.path[first - 1].endDistance > lastEnd) {
            --first;
        }
        for (int k = first; k <= train.headIndex; ++k) {
            const PathCell& entered = train.path[k];
            if (entered.endDistance > lastEnd &&
                openExitCount(level.cells, entered.cell, entered.entrySide) > 1) {
                if (result.junctions >= exits.size() || entered.exitSide != exits[result.junctions]) {
                    ++result.mismatches;
                }
                ++result.junctions;
            }
        }
        lastEnd = train.path[train.headIndex].endDistance;
        renderGame(*game);
        game->page = 1 - game->page;
    }
    result.won = train.levelWon != 0;
    result.crashed = preferences.lives < START_LIVES;
    return result;
}

}  // namespace

TEST(LevelReplay, EveryWinningRunWinsInTheGame) {
    initHeadlessVideo();
    auto pack = loadShippedPack();
    for (int i = 0; i < pack->levelCount; ++i) {
        for (int difficulty = 0; difficulty < DIFFICULTY_COUNT; ++difficulty) {
            PlayOptions options;
            options.baseSpeed = DIFFICULTIES[difficulty].speed;
            PlayResult run = findWinningRun(pack->levels[i], options);
            ASSERT_TRUE(run.won) << "level " << i + 1;
            Replay played = replay(pack->levels[i], difficulty, run.exits);
            EXPECT_TRUE(played.won) << "level " << i + 1 << " difficulty " << difficulty;
            EXPECT_FALSE(played.crashed) << "level " << i + 1 << " difficulty " << difficulty;
            EXPECT_EQ(played.mismatches, 0u) << "level " << i + 1 << " difficulty " << difficulty;
            EXPECT_EQ(played.junctions, run.exits.size()) << "level " << i + 1;
        }
    }
}

TEST(LevelReplay, ALevelTheSearchCannotWinCrashesInTheGameToo) {
    // Two small loops joined by a corridor of wagons, the train starting in
    // the middle of it: the wagons behind the start can only be fetched
    // by coming back through the corridor, where the train's body is.
    initHeadlessVideo();
    Level level{};
    const char* rows[] = {".................", ".###.........###.", ".#.W##WWWWWWWW.#.", ".###.........#W#."};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < BOARD_COLUMNS; ++column) {
            char c = rows[row][column];
            level.cells[row * BOARD_COLUMNS + column] = c == 'W'   ? CELL_WAGON
                                                        : c == '#' ? CELL_RAIL
                                                                   : CELL_EMPTY;
        }
    }
    level.startColumn = 5;
    level.startRow = 2;
    level.startDirection = DIR_RIGHT;
    ASSERT_EQ(findLevelFaults(level), std::vector<std::string>{});
    PlayOptions options;
    options.baseSpeed = DIFFICULTIES[DIFFICULTY_MEDIUM].speed;
    PlayResult run = findWinningRun(level, options);
    EXPECT_FALSE(run.won);
    EXPECT_GT(run.junctionsTried, 0);
    for (int exit : {DIR_UP, DIR_DOWN}) {
        Replay played = replay(level, 1, std::vector<int>(64, exit));
        EXPECT_TRUE(played.crashed) << exit;
        EXPECT_FALSE(played.won) << exit;
    }
}

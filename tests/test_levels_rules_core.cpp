// The level checker's search player runs the game's own rules: a change to
// any one of them that moves the train or decides a crash changes what it
// finds on the shipped levels. (The end phase only times what follows a
// crash or the last wagon, where the player stops.)
#include <gtest/gtest.h>

#include <memory>

#include "level_play.h"
#include "support/shipped_pack.h"

using namespace packtools;

namespace {

// Besides the careful player, careless ones (random exits, no second
// try), whose runs end in crashes the rules decide.
constexpr unsigned PLAYER_SEEDS[] = {0, 1, 2};

// Every run of the players on every shipped level at every speed.
std::vector<PlayResult> playAll(const LevelPack& pack, void (*change)(TrainRules&)) {
    std::vector<PlayResult> runs;
    for (int i = 0; i < pack.levelCount; ++i) {
        for (const Difficulty& difficulty : DIFFICULTIES) {
            const double speed = difficulty.speed;
            for (unsigned seed : PLAYER_SEEDS) {
                PlayOptions options;
                options.baseSpeed = speed;
                options.randomSeed = seed;
                options.backtrack = seed == 0;
                if (change) {
                    change(options.rules);
                }
                runs.push_back(findWinningRun(pack.levels[i], options));
            }
        }
    }
    return runs;
}

bool sameRun(const PlayResult& a, const PlayResult& b) {
    return a.won == b.won && a.cellsTravelled == b.cellsTravelled && a.junctionsTried == b.junctionsTried &&
           a.exits == b.exits && a.playTimeMs == b.playTimeMs;
}

struct RuleChange {
    const char* name;
    void (*change)(TrainRules&);
};

const RuleChange RULE_CHANGES[] = {
    {"normal gap", [](TrainRules& r) { r.normalGap = 15.0f; }},
    {"shrunk gap", [](TrainRules& r) { r.shrunkGap = 8.0f; }},
    {"stretched gap", [](TrainRules& r) { r.stretchedGap = 20.0f; }},
    {"gap rate", [](TrainRules& r) { r.gapRate = 0.4; }},
    {"speed change", [](TrainRules& r) { r.speedChangePerMs = 0.0125; }},
    {"speed cap", [](TrainRules& r) { r.speedCapFactor = 1.5; }},
    {"effect duration", [](TrainRules& r) { r.effectDurationMs = 7000; }},
    // Beyond the 40 pixels between two parallel rails.
    {"crash distance", [](TrainRules& r) { r.crashDistance = 41.0f; }},
    {"element length", [](TrainRules& r) { r.elementLength = 44; }},
    {"tender length", [](TrainRules& r) { r.tenderLength = 30; }},
    {"axle inset", [](TrainRules& r) { r.axleInset = 20; }},
};

}  // namespace

TEST(LevelRulesCore, EveryRuleOfTheGameChangesWhatTheSearchPlayerFinds) {
    auto pack = loadShippedPack();
    ASSERT_GT(pack->levelCount, 0);
    const std::vector<PlayResult> game = playAll(*pack, nullptr);
    for (const RuleChange& c : RULE_CHANGES) {
        const std::vector<PlayResult> changed = playAll(*pack, c.change);
        int differ = 0;
        for (size_t k = 0; k < game.size(); ++k) {
            differ += !sameRun(changed[k], game[k]);
        }
        EXPECT_GT(differ, 0) << c.name;
    }
}

// The search behind findWinningRun. A run is simulated in 16 ms ticks; when
// the front of the locomotive is about to enter a cell with more than one
// open exit, the run stops and the search tries each exit in turn, nearest
// remaining wagon first. Runs that come back to a junction with the same
// train on the same rails and the same items left are not tried twice.
#include "level_play.h"

#include <deque>
#include <memory>
#include <unordered_set>

#include "level_train.h"

namespace packtools {

namespace {

// A small linear congruential generator for the careless player.
constexpr uint64_t RANDOM_MULTIPLIER = 6364136223846793005ull;
constexpr uint64_t RANDOM_INCREMENT = 1442695040888963407ull;
constexpr int RANDOM_SHIFT = 33;
// The multiplier of the 64-bit FNV hash that keys the situations already
// tried: 64 bits on every machine, so a 32-bit one prunes the same runs.
constexpr uint64_t HASH_PRIME = 1099511628211ull;

// The cell after the junction the state waits at.
RailState waitingState(const SimState& s) { return s.junction; }

// Cells from `from` to the nearest remaining wagon, following the exits.
int wagonDistance(const SimState& s, RailState from) {
    std::vector<int> seen(CELL_COUNT * SIDE_COUNT, -1);
    std::deque<RailState> queue{from};
    seen[from.cell * SIDE_COUNT + from.entrySide] = 0;
    while (!queue.empty()) {
        RailState state = queue.front();
        queue.pop_front();
        int distance = seen[state.cell * SIDE_COUNT + state.entrySide];
        if (s.board[state.cell] == CELL_WAGON) {
            return distance;
        }
        for (int d = 0; d < SIDE_COUNT; ++d) {
            if (isExitOpen(s.board, state.cell, state.entrySide, d)) {
                RailState next{state.cell + directionStep(d), oppositeSide(d)};
                int& mark = seen[next.cell * SIDE_COUNT + next.entrySide];
                if (mark < 0) {
                    mark = distance + 1;
                    queue.push_back(next);
                }
            }
        }
    }
    return CELL_COUNT * SIDE_COUNT;
}

// What makes two waiting runs alike: the items left, the rails under the
// train (and a little more), the running effects and the exit to try.
uint64_t situationKey(const SimState& s, const TrainRules& rules, int exit) {
    uint64_t key = static_cast<uint64_t>(exit);
    auto mix = [&key](uint64_t value) { key = (key ^ value) * HASH_PRIME; };
    for (int cell = 0; cell < CELL_COUNT; ++cell) {
        mix(s.board[cell]);
    }
    const Train& t = s.train;
    double trainLength = (t.elementCount - 1) * static_cast<double>(rules.stretchedGap) + 2 * CELL_SIZE;
    for (int32_t i = 0; i < t.elementCount; ++i) {
        trainLength += elementLength(rules, t.elementKinds[i]);
    }
    for (int32_t k = t.headIndex; k >= 0 && t.path[k].endDistance > t.headDistance - trainLength; --k) {
        mix(static_cast<uint64_t>(t.path[k].cell * SIDE_COUNT + t.path[k].entrySide));
    }
    mix(s.playTime < t.shrinkUntil);
    mix(s.playTime < t.stretchUntil);
    mix(s.playTime < t.speedUntil);
    mix(static_cast<uint64_t>(s.motion.gap));
    return key;
}

struct Frame {
    std::unique_ptr<SimState> state;
    std::vector<int> exits;  // still to try, best last
};

}  // namespace

PlayResult findWinningRun(const Level& level, const PlayOptions& options) {
    PlayResult result;
    auto first = std::make_unique<SimState>(startState(level, options));
    for (uint8_t code : level.cells) {
        result.wagons += code == CELL_WAGON;
    }
    if (result.wagons == 0) {
        return result;
    }
    std::unordered_set<uint64_t> tried;
    std::vector<Frame> stack;
    uint64_t random = options.randomSeed;
    auto explore = [&](std::unique_ptr<SimState> state) {
        Outcome outcome = run(*state, options);
        if (outcome == OUTCOME_WON) {
            result.won = true;
            result.cellsTravelled = state->cellsTravelled;
            result.junctionsTaken = state->junctionsTaken;
            result.playTimeMs = state->playTime;
            result.exits = state->exits;
            return;
        }
        if (outcome == OUTCOME_LOST) {
            return;
        }
        RailState junction = waitingState(*state);
        std::vector<std::pair<int, int>> ranked;
        for (int d = 0; d < SIDE_COUNT; ++d) {
            if (isExitOpen(state->board, junction.cell, junction.entrySide, d) &&
                (!options.backtrack || tried.insert(situationKey(*state, options.rules, d)).second)) {
                RailState after{junction.cell + directionStep(d), oppositeSide(d)};
                ranked.push_back({wagonDistance(*state, after), d});
            }
        }
        std::vector<int> exits;
        if (options.randomSeed != 0) {
            for (auto& entry : ranked) {
                random = random * RANDOM_MULTIPLIER + RANDOM_INCREMENT;
                entry.first = static_cast<int>(random >> RANDOM_SHIFT);
            }
        }
        for (size_t i = 0; i < ranked.size(); ++i) {
            size_t best = i;
            for (size_t k = i + 1; k < ranked.size(); ++k) {
                if (ranked[k].first < ranked[best].first) {
                    best = k;
                }
            }
            std::swap(ranked[i], ranked[best]);
        }
        for (size_t i = ranked.size(); i > 0; --i) {
            exits.push_back(ranked[i - 1].second);
        }
        stack.push_back({std::move(state), exits});
    };
    explore(std::move(first));
    while (!result.won && !stack.empty() && result.junctionsTried < options.maxJunctions) {
        Frame& top = stack.back();
        if (top.exits.empty()) {
            stack.pop_back();
            continue;
        }
        int exit = top.exits.back();
        top.exits.pop_back();
        if (!options.backtrack) {
            top.exits.clear();
        }
        auto next = std::make_unique<SimState>(*top.state);
        next->plannedExit = exit;
        ++next->junctionsTaken;
        next->exits.push_back(exit);
        ++result.junctionsTried;
        explore(std::move(next));
    }
    return result;
}

}  // namespace packtools

// The search player's ticks: the game's rules move the train one frame at
// a time, and the bodies are placed as the game draws them, before every
// tick whose front passes the middle of a cell and tests a crash.
#include "level_train.h"

#include <optional>

namespace packtools {

namespace {

constexpr double MS_TO_SECONDS = 0.001;
// The frame clock of the first tick; the end phase counts in it.
constexpr int32_t FIRST_TICK = 1000;
// Room left for the float sums of a step when a tick is foreseen.
constexpr float STEP_MARGIN = 1.0f;

class SearchDriver : public TrainDriver {
public:
    explicit SearchDriver(SimState& state) : s(state) {}
    bool decisionNeeded = false;
    bool crashed = false;
    bool won = false;

    int32_t chooseExit(const Train&, const int32_t board[CELL_COUNT], int32_t cell,
                       int32_t entrySide) override {
        int open = 0;
        int32_t first = -1;
        for (int32_t d = 0; d < SIDE_COUNT; ++d) {
            if (isExitOpen(board, cell, entrySide, d)) {
                ++open;
                first = first < 0 ? d : first;
            }
        }
        if (open > 1) {
            if (s.plannedExit >= 0) {
                int32_t exit = s.plannedExit;
                s.plannedExit = -1;
                return exit;
            }
            decisionNeeded = true;
            s.junction = {cell, entrySide};
        }
        return first;
    }

    void enteredCell(Train&, const int32_t*) override { ++s.cellsTravelled; }

    void happened(const RuleEvent& event) override {
        crashed = crashed || event.kind == EVENT_CRASH;
        won = won || event.kind == EVENT_WON;
    }

    // The kinds of the wagons change nothing of the rules.
    int32_t roll() override { return 0; }

private:
    SimState& s;
};

float nextStep(const SimState& s) {
    return static_cast<float>(s.motion.speed * MS_TO_SECONDS *
                              static_cast<double>(static_cast<float>(PLAY_FRAME_MS)));
}

// The next tick enters a cell, and maybe a junction.
bool mayEnterCell(const SimState& s) {
    const Train& t = s.train;
    return t.headDistance + nextStep(s) + STEP_MARGIN >= t.path[t.headIndex].endDistance;
}

// The next tick passes the middle of the newest cell and tests a crash
// against the bodies as placed last.
bool mayPassMiddle(const SimState& s) {
    const Train& t = s.train;
    float mid = (t.path[t.headIndex - 1].endDistance + t.path[t.headIndex].endDistance) * 0.5f;
    return mid >= t.headDistance && mid <= t.headDistance + nextStep(s) + STEP_MARGIN;
}

}  // namespace

Outcome run(SimState& s, const PlayOptions& options) {
    for (;;) {
        if (s.cellsTravelled > options.maxCells) {
            return OUTCOME_LOST;
        }
        // A tick that may reach a junction without a planned exit is kept
        // undone until the search has chosen one.
        std::optional<SimState> before;
        if (s.plannedExit < 0 && mayEnterCell(s)) {
            before.emplace(s);
        }
        SearchDriver driver(s);
        s.playTime += PLAY_FRAME_MS;
        s.now += PLAY_FRAME_MS;
        RulesRun rules{options.rules, s.board, s.motion, s.playTime, s.now, driver};
        advanceTrain(s.train, rules, PLAY_FRAME_MS);
        if (driver.decisionNeeded && before) {
            RailState junction = s.junction;
            s = std::move(*before);
            s.junction = junction;
            return OUTCOME_JUNCTION;
        }
        if (driver.crashed) {
            return OUTCOME_LOST;
        }
        if (driver.won) {
            return OUTCOME_WON;
        }
        if (mayPassMiddle(s)) {
            placeBodies(s.train, options.rules, s.motion.gap);
        }
    }
}

SimState startState(const Level& level, const PlayOptions& options) {
    SimState s{};
    // The checker plays every level without its extra lives.
    setUpAttempt(level, false, s.board, s.train);
    s.motion = freshMotion(options.rules, options.baseSpeed);
    s.playTime = 0;
    s.now = FIRST_TICK;
    s.plannedExit = -1;
    s.junction = {-1, -1};
    return s;
}

}  // namespace packtools

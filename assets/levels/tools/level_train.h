// The search player's train: the game's own train, run by the game's rules
// in ticks of a frame, with the board, the items left and the exits chosen
// so far. Shared by the two halves of the search player only.
#pragma once

#include <vector>

#include "data/data.h"
#include "game/rules/rules.h"
#include "level_play.h"
#include "level_rules.h"

namespace packtools {

// A whole simulated attempt: the board with the items left, the train and
// its running effects, and the junction it waits at.
struct SimState {
    int32_t board[CELL_COUNT];
    Train train;
    TrainMotion motion;
    int32_t playTime;
    int32_t now;
    int plannedExit;     // the exit to take at the next junction, -1 none
    RailState junction;  // the junction the state waits to enter
    int cellsTravelled;
    int junctionsTaken;
    std::vector<int> exits;  // the exits chosen so far
};

// Why a run stopped.
enum Outcome { OUTCOME_JUNCTION, OUTCOME_WON, OUTCOME_LOST };

// A fresh train on the level's start, as a level attempt begins; extra
// lives are left out.
SimState startState(const Level& level, const PlayOptions& options);
// Runs ticks until the front is about to enter a junction without a
// planned exit (the state then waits before that tick, with `junction`
// set), the last wagon, or a crash.
Outcome run(SimState& s, const PlayOptions& options);

}  // namespace packtools

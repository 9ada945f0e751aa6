// The search player's model of the train: its path, its cars, the item
// effects and the crash test, moved in ticks of a frame. Shared by the two
// halves of the search player only.
#pragma once

#include <memory>
#include <vector>

#include "data/data.h"
#include "level_play.h"
#include "level_rules.h"

namespace packtools {

constexpr int RING = 256;  // kept path cells, as many as the game keeps
constexpr double ENGINE_LENGTH = 40.0;
constexpr double TENDER_LENGTH = 36.0;
constexpr double WAGON_LENGTH = 40.0;
constexpr double STRETCHED_GAP = 27.0;
constexpr int ENGINE_AND_TENDER = 2;

// One cell the simulated train has entered, with the path distance at
// which it leaves it.
struct SimCell {
    int cell;
    double end;
    int entry;
    int exit;
};

// A whole simulated attempt: the board with the items left, the path, the
// train and its running effects.
struct SimState {
    uint8_t board[CELL_COUNT];
    SimCell path[RING];
    long newest;          // absolute index of the newest path cell
    long eventsDone;      // absolute index of the last cell whose middle was passed
    double head;
    double gap;
    double speed;
    double time;
    double shrinkUntil;
    double stretchUntil;
    double speedUntil;
    double pendingStep;   // distance left in the tick stopped at a junction
    int elements;
    int wagonsLeft;
    int cellsTravelled;
    int junctionsTaken;
    std::vector<int> exits;  // the exits chosen so far
};

// Why a run stopped.
enum Outcome { OUTCOME_JUNCTION, OUTCOME_WON, OUTCOME_LOST };

// The path cell of absolute index `index` (the ring keeps the newest RING).
const SimCell& pathAt(const SimState& s, long index);
// Appends the cell after the newest one, left towards `exit`.
void appendCell(SimState& s, int exit);
// A fresh train on the level's start, as a level attempt begins; extra
// lives are left out.
std::unique_ptr<SimState> startState(const Level& level, const PlayOptions& options);
// Runs ticks until the front is about to enter a junction (the state then
// waits there with the rest of its tick), the last wagon, or a crash.
Outcome run(SimState& s, const PlayOptions& options);

}  // namespace packtools

// A player that never makes a mistake: searches the exits to take at each
// junction so that the train collects every wagon without the locomotive
// running into its own cars. Its train is the game's, moved by the game's
// rules frame by frame, and it proves that a level can be won; it says
// nothing about how hard it is.
#pragma once

#include <string>
#include <vector>

#include "data/data.h"
#include "game/rules/rules.h"

// The level tools live apart from the game's own names.
namespace packtools {

struct PlayOptions {
    double baseSpeed = 120.0;    // pixels per second, as the difficulty sets it
    int maxCells = 4000;         // cells a run may travel before it gives up
    long maxJunctions = 200000;  // junction decisions the search may try
    // A careless player instead of a careful one: with a non-zero seed
    // the exits are tried in a random order, and without backtracking the
    // first crash ends the search.
    unsigned randomSeed = 0;
    bool backtrack = true;
    // The rules the train is moved by: the game's own.
    TrainRules rules = GAME_RULES;
};

struct PlayResult {
    bool won = false;
    int cellsTravelled = 0;   // length of the winning run, in cells
    int junctionsTaken = 0;   // decisions along the winning run
    long junctionsTried = 0;  // decisions the search tried in all
    int wagons = 0;           // wagons of the level
    int playTimeMs = 0;       // play time of the winning run
    std::vector<int> exits;   // the exit taken at each junction of the winning run
};

// Searches a winning run of `level` (extra lives left out, as when the roll
// removes them). Deterministic: the same level gives the same result.
PlayResult findWinningRun(const Level& level, const PlayOptions& options);

}  // namespace packtools

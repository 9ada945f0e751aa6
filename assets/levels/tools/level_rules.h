// The rules every playable level keeps, checked on the records the game
// loads, and the rail graph they are checked on. The graph follows the
// train's own exit rule: from a cell entered through one side it may leave
// towards any other side whose neighbour on the board is a rail cell.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "data/data.h"
#include "game/rules/rules.h"

// The level tools live apart from the game's own names.
namespace packtools {

// The train holds the locomotive, the tender and at most this many wagons.
constexpr int MAX_WAGONS = MAX_TRAIN_ELEMENTS - FRESH_TRAIN_ELEMENTS;
// The look-ahead must find the next junction within the game's own limit.
using ::LOOK_AHEAD_LIMIT;
constexpr int SIDE_COUNT = 4;

// A position of the train on the rails: the cell its front is in and the
// side it came in through.
struct RailState {
    int cell;
    int entrySide;
};

// The board's cells and directions are the game's own.
using ::cellColumn;
using ::cellRow;
using ::neighbourCell;
inline int directionStep(int direction) { return cellStep(direction); }
inline int oppositeSide(int direction) { return oppositeOf(direction); }
// True for every non-zero code, items included, as the train sees rails.
inline bool isRailCode(uint8_t code) { return trainRunsOnto(code); }

// The train standing in `cell`, entered through `entrySide`, may leave
// towards `direction`: the game's own exit rule on a level's cells.
inline bool exitOpen(const uint8_t cells[CELL_COUNT], int cell, int entrySide, int direction) {
    return isExitOpen(cells, cell, entrySide, direction);
}
// How many exits are open there.
int openExitCount(const uint8_t cells[CELL_COUNT], int cell, int entrySide);

// The first cell whose exit the player's steering decides: two cells ahead
// of the start, entered from behind. Valid only for a level whose start
// passes checkStart.
RailState firstFreeState(const Level& level);
// Every state the train can reach from firstFreeState without reversing, as
// a table indexed by cell * 4 + entry side. The start cell and the cell
// ahead, which the train crosses before it steers, are not part of it.
std::vector<bool> reachableStates(const Level& level);
// The cells whose items the train can collect: the cell ahead of the start
// and every cell of a reachable state (the start cell only if it is one).
std::vector<bool> collectableCells(const Level& level);

// Every fault of one level, in a fixed order, each a short French phrase
// naming the cells concerned; empty when the level is sound.
std::vector<std::string> findLevelFaults(const Level& level);

// Prints one line "niveau N : fault ; fault" per level at fault (N counted
// from 1) and returns how many levels are at fault. A pack without any
// level, or with more than 256, is itself a fault, printed as one line.
// With `play`, a level that keeps every rule but for which the search
// player finds no winning run at one of the difficulties' speeds is at
// fault too.
int reportPackFaults(const LevelPack& pack, std::ostream& out, bool play = false);

// The whole checker command: reads the levels file at `path` (a levels file,
// with or without its ".gz", or a folder holding "levels.dat.gz") with the
// game's loader, prints the faults on `out` and read errors on `err`.
// Returns the exit status: 0 sound, 1 faults found, 2 unreadable.
int checkLevelsFile(const std::string& path, std::ostream& out, std::ostream& err, bool play = false);

}  // namespace packtools

// The rules of a playable level. The graph is the train's view of the
// board: states (cell, entry side) joined by the exits the train may take.
#include "level_rules.h"

#include "level_play.h"

#include <deque>

namespace packtools {

namespace {

// One neighbour to come in from and another to leave by: with fewer, the rail is a dead end or
// stands alone.
constexpr int MIN_RAIL_NEIGHBOURS = 2;
// Cells named in one fault before the rest are only counted.
constexpr size_t LISTED_CELLS = 4;
constexpr int STATE_COUNT = CELL_COUNT * SIDE_COUNT;

// Numbers the states without gaps: cell 10 entered by side 1 is 10 * SIDE_COUNT + 1. checkLoops
// and collectableCells undo this with / and %, so the three must change together.
int stateIndex(const RailState& state) { return state.cell * SIDE_COUNT + state.entrySide; }

std::string cellName(int cell) {
    return "colonne " + std::to_string(cellColumn(cell)) + " ligne " + std::to_string(cellRow(cell));
}

// "what en colonne c ligne r, colonne c ligne r et 3 autres".
std::string cellsFault(const std::string& what, const std::vector<int>& cells) {
    std::string text = what + " en ";
    // With six cells the first four are named and the text ends in "et 2 autres". Callers pass
    // only lists that are not empty, or the text would stop after "en".
    for (size_t i = 0; i < cells.size() && i < LISTED_CELLS; ++i) {
        text += (i > 0 ? ", " : "") + cellName(cells[i]);
    }
    if (cells.size() > LISTED_CELLS) {
        text += " et " + std::to_string(cells.size() - LISTED_CELLS) + " autres";
    }
    return text;
}

bool startOnBoard(const Level& level) {
    return level.startColumn >= 0 && level.startColumn < BOARD_COLUMNS && level.startRow >= 0 &&
           level.startRow < BOARD_ROWS && level.startDirection >= 0 && level.startDirection < SIDE_COUNT;
}

// Row by row from the top left cell. The result is an index into the cells only once startOnBoard
// has accepted the level.
int startCell(const Level& level) { return level.startRow * BOARD_COLUMNS + level.startColumn; }

// The start lies on the board and the locomotive, the tender and the first
// two cells the train runs into are rails in one straight line.
bool checkStart(const Level& level, std::vector<std::string>& faults) {
    // Nothing below can be tested without a start on the board, since the cell index and both
    // neighbours are worked out from it.
    if (!startOnBoard(level)) {
        faults.push_back("d\xE9part hors du plateau (colonne " + std::to_string(level.startColumn) +
                         " ligne " + std::to_string(level.startRow) + " direction " +
                         std::to_string(level.startDirection) + ")");
        return false;
    }
    bool sound = true;
    int start = startCell(level);
    int d = level.startDirection;
    int behind = neighbourCell(start, oppositeSide(d));
    if (behind < 0) {
        faults.push_back("le tender sort du plateau derri\xE8re le d\xE9part en " + cellName(start));
        sound = false;
    } else if (!isRailCode(level.cells[behind])) {
        faults.push_back("pas de rail derri\xE8re le d\xE9part pour le tender en " + cellName(behind));
        sound = false;
    } else if (level.cells[behind] != CELL_RAIL) {
        // The tender stands there from the first frame: an item would be
        // drawn over it and never be run over.
        faults.push_back("objet sous le tender derri\xE8re le d\xE9part en " + cellName(behind));
        sound = false;
    }
    // A start that is no rail at all is left to the loop below, so that it is not reported twice.
    if (isRailCode(level.cells[start]) && level.cells[start] != CELL_RAIL) {
        // The locomotive stands on it and never enters it.
        faults.push_back("objet sous la locomotive au d\xE9part en " + cellName(start));
        sound = false;
    }
    const char* names[] = {"au d\xE9part", "devant le d\xE9part", "deux cellules devant le d\xE9part"};
    int cell = start;
    // Walks the start, the cell ahead and the one after it, naming the place in each fault. The
    // first break ends the walk, as the cells beyond it can't be judged. The step taken after the
    // third cell is not looked at, so the track may turn there.
    for (const char* name : names) {
        if (cell < 0) {
            faults.push_back(std::string("la voie sort du plateau ") + name);
            return false;
        }
        if (!isRailCode(level.cells[cell])) {
            faults.push_back(std::string("pas de rail ") + name + " en " + cellName(cell));
            return false;
        }
        cell = neighbourCell(cell, d);
    }
    // True promises that the start and the two cells ahead are rails on the board; firstFreeState
    // and the searches that begin from it depend on this.
    return sound;
}

void checkCells(const Level& level, std::vector<std::string>& faults) {
    std::vector<int> unknown, isolated, deadEnds;
    for (int cell = 0; cell < CELL_COUNT; ++cell) {
        uint8_t code = level.cells[cell];
        if (code >= CELL_CODE_COUNT) {
            unknown.push_back(cell);
        }
        if (!isRailCode(code)) {
            continue;
        }
        // Counts the rails touching the cell, whatever the train's direction: none makes it
        // isolated, one a dead end. The two lists are kept apart, so a cell appears in only one of
        // them.
        int neighbours = 0;
        for (int d = 0; d < SIDE_COUNT; ++d) {
            int next = neighbourCell(cell, d);
            neighbours += next >= 0 && isRailCode(level.cells[next]);
        }
        if (neighbours == 0) {
            isolated.push_back(cell);
        } else if (neighbours < MIN_RAIL_NEIGHBOURS) {
            deadEnds.push_back(cell);
        }
    }
    if (!unknown.empty()) {
        faults.push_back(cellsFault("code de cellule inconnu", unknown));
    }
    if (!isolated.empty()) {
        faults.push_back(cellsFault("rail isol\xE9", isolated));
    }
    if (!deadEnds.empty()) {
        faults.push_back(cellsFault("cul-de-sac", deadEnds));
    }
}

// The only successor of a state with exactly one open exit.
RailState onlySuccessor(const uint8_t cells[CELL_COUNT], const RailState& state) {
    for (int d = 0; d < SIDE_COUNT; ++d) {
        if (exitOpen(cells, state.cell, state.entrySide, d)) {
            return {state.cell + cellStep(d), oppositeOf(d)};
        }
    }
    // Not reached from checkLoops, which asks only after openExitCount has returned 1.
    return state;
}

// From every reachable state the look-ahead must meet a junction (or a dead
// end) within its limit; a ring of single-exit cells would never end it.
void checkLoops(const Level& level, const std::vector<bool>& reachable, std::vector<std::string>& faults) {
    // States known to run into an endless stretch. Later walks skip them or stop on meeting one,
    // so a track leading into a stretch already marked adds no new fault.
    std::vector<bool> reported(STATE_COUNT, false);
    std::vector<int> loopCells;
    for (int index = 0; index < STATE_COUNT; ++index) {
        if (!reachable[index] || reported[index]) {
            continue;
        }
        RailState state{index / SIDE_COUNT, index % SIDE_COUNT};
        std::vector<int> walked;
        bool knownLoop = false;
        // Follows the forced exits until a junction, a dead end or the limit. Were the limit 3, a
        // fourth single-exit state would bring the walk to 4 entries, end it and make it endless.
        // A winding track longer than the limit is therefore reported too, ring or not.
        while (static_cast<int>(walked.size()) <= LOOK_AHEAD_LIMIT &&
               openExitCount(level.cells, state.cell, state.entrySide) == 1) {
            if (reported[stateIndex(state)]) {
                knownLoop = true;
                break;
            }
            walked.push_back(stateIndex(state));
            state = onlySuccessor(level.cells, state);
        }
        bool endless = static_cast<int>(walked.size()) > LOOK_AHEAD_LIMIT;
        if (endless && !knownLoop) {
            // Names the cell the walk began at, which may lie on the way into the ring and not on
            // the ring itself.
            loopCells.push_back(index / SIDE_COUNT);
        }
        if (endless || knownLoop) {
            for (int seen : walked) {
                reported[seen] = true;
            }
        }
    }
    if (!loopCells.empty()) {
        faults.push_back(cellsFault("boucle sans aiguillage", loopCells));
    }
}

void checkWagons(const Level& level, bool startSound, std::vector<std::string>& faults) {
    std::vector<int> wagons;
    for (int cell = 0; cell < CELL_COUNT; ++cell) {
        if (level.cells[cell] == CELL_WAGON) {
            wagons.push_back(cell);
        }
    }
    if (wagons.empty()) {
        faults.push_back("aucun wagon");
    } else if (static_cast<int>(wagons.size()) > MAX_WAGONS) {
        faults.push_back("trop de wagons (" + std::to_string(wagons.size()) + ", au plus " +
                         std::to_string(MAX_WAGONS) + ")");
    }
    // Reachability is worked out from the start cell, so with a faulty start only the number of
    // wagons is judged.
    if (!startSound) {
        return;
    }
    std::vector<bool> collectable = collectableCells(level);
    std::vector<int> unreachable;
    for (int cell : wagons) {
        if (!collectable[cell]) {
            unreachable.push_back(cell);
        }
    }
    if (!unreachable.empty()) {
        faults.push_back(cellsFault("wagon inaccessible", unreachable));
    }
}

}  // namespace

// 0 means a dead end for a train entering by this side, 1 a forced move and more a junction. The
// same cell can give different counts for different entry sides.
int openExitCount(const uint8_t cells[CELL_COUNT], int cell, int entrySide) {
    int count = 0;
    for (int d = 0; d < SIDE_COUNT; ++d) {
        count += exitOpen(cells, cell, entrySide, d);
    }
    return count;
}

// The state two cells ahead of the start, entered from the side facing the start: where a step is
// +1, a start in column 5 gives column 7. Needs a start that checkStart has accepted.
RailState firstFreeState(const Level& level) {
    int d = level.startDirection;
    return {startCell(level) + 2 * cellStep(d), oppositeOf(d)};
}

// Breadth-first search over states, not cells, because the side the train enters by decides its
// exits. A state is marked when queued, so it is queued once and the search ends even on rings. An
// open exit is taken to lead to a cell on the board: the step is not tested again here.
std::vector<bool> reachableStates(const Level& level) {
    std::vector<bool> seen(STATE_COUNT, false);
    std::deque<RailState> queue{firstFreeState(level)};
    seen[stateIndex(queue.front())] = true;
    while (!queue.empty()) {
        RailState state = queue.front();
        queue.pop_front();
        for (int d = 0; d < SIDE_COUNT; ++d) {
            if (!exitOpen(level.cells, state.cell, state.entrySide, d)) {
                continue;
            }
            RailState next{state.cell + cellStep(d), oppositeOf(d)};
            if (!seen[stateIndex(next)]) {
                seen[stateIndex(next)] = true;
                queue.push_back(next);
            }
        }
    }
    return seen;
}

std::vector<bool> collectableCells(const Level& level) {
    std::vector<bool> cells(CELL_COUNT, false);
    std::vector<bool> states = reachableStates(level);
    for (int index = 0; index < STATE_COUNT; ++index) {
        if (states[index]) {
            cells[index / SIDE_COUNT] = true;
        }
    }
    // The search begins one cell further on, so the cell the train crosses first has to be added
    // by hand, or a wagon there could be called unreachable.
    cells[startCell(level) + cellStep(level.startDirection)] = true;
    return cells;
}

// checkStart goes first because its verdict decides whether the track may be followed from the
// start. checkCells needs no start and runs regardless, so one pass gathers as many faults as it
// can. An empty list means the level keeps the rules.
std::vector<std::string> findLevelFaults(const Level& level) {
    std::vector<std::string> faults;
    bool startSound = checkStart(level, faults);
    checkCells(level, faults);
    if (startSound) {
        checkLoops(level, reachableStates(level), faults);
    }
    checkWagons(level, startSound, faults);
    if (level.decorationCount < 0 || level.decorationCount > MAX_DECORATIONS) {
        faults.push_back(
            "trop de d\xE9"
            "corations (" +
            std::to_string(level.decorationCount) + ", au plus " + std::to_string(MAX_DECORATIONS) + ")");
    }
    return faults;
}

// The search player's verdict, at each difficulty's speed.
static void checkPlay(const Level& level, std::vector<std::string>& faults) {
    // One failing speed is enough: the search stops there and adds a single fault. Failure means
    // no win was found within the limits of PlayOptions on cells and junctions, which is weaker
    // than proof that none exists.
    for (const Difficulty& difficulty : DIFFICULTIES) {
        const double speed = difficulty.speed;
        PlayOptions options;
        options.baseSpeed = speed;
        if (!findWinningRun(level, options).won) {
            faults.push_back(
                "aucune partie gagnante trouv\xE9"
                "e sans collision (vitesse " +
                std::to_string(static_cast<int>(speed)) + ")");
            return;
        }
    }
}

// Returns how many levels are at fault, or 1 when the pack's own level count is out of range; 0
// means no fault was found.
int reportPackFaults(const LevelPack& pack, std::ostream& out, bool play) {
    if (pack.levelCount <= 0) {
        out << "aucun niveau\n";
        return 1;
    }
    if (pack.levelCount > MAX_LEVELS) {
        out << "trop de niveaux (" << pack.levelCount << ", au plus " << MAX_LEVELS << ")\n";
        return 1;
    }
    int atFault = 0;
    for (int i = 0; i < pack.levelCount && i < MAX_LEVELS; ++i) {
        std::vector<std::string> faults = findLevelFaults(pack.levels[i]);
        // The search runs only on a level with no other fault, as it needs a valid start and
        // wagons that can be reached.
        if (play && faults.empty()) {
            checkPlay(pack.levels[i], faults);
        }
        if (faults.empty()) {
            continue;
        }
        ++atFault;
        out << "niveau " << i + 1 << " :";
        // All faults of a level share one line, joined by " ;", as in "niveau 3 : aucun wagon ;
        // cul-de-sac en ...".
        for (size_t k = 0; k < faults.size(); ++k) {
            out << (k > 0 ? " ;" : "") << ' ' << faults[k];
        }
        out << '\n';
    }
    return atFault;
}

}  // namespace packtools

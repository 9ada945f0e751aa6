// The board's cells and directions, the exits a cell leaves open, and the
// train's path: its fresh start and every cell added after the newest.
#include <cstring>

#include "game/rules/rules.h"

namespace {
// Both tables are indexed by direction code in the order left, right, up, down, so renumbering the
// codes means reordering both.
constexpr int32_t CELL_STEPS[4] = {-1, +1, -BOARD_COLUMNS, +BOARD_COLUMNS};
constexpr int32_t OPPOSITES[4] = {DIR_RIGHT, DIR_LEFT, DIR_DOWN, DIR_UP};
}  // namespace

int32_t cellStep(int32_t direction) { return isDirection(direction) ? CELL_STEPS[direction] : 0; }

int32_t oppositeOf(int32_t direction) { return isDirection(direction) ? OPPOSITES[direction] : direction; }

int32_t neighbourCell(int32_t cell, int32_t d) {
    if (!isBoardCell(cell) || !isDirection(d)) {
        return -1;
    }
    int32_t row = cellRow(cell);
    int32_t column = cellColumn(cell);
    // Plain index arithmetic would wrap here: left from cell 17 (row 1, column 0) would give 16,
    // the far end of row 0.
    if ((d == DIR_UP && row == 0) || (d == DIR_DOWN && row == BOARD_ROWS - 1) ||
        (d == DIR_LEFT && column == 0) || (d == DIR_RIGHT && column == BOARD_COLUMNS - 1)) {
        return -1;
    }
    return cell + CELL_STEPS[d];
}

int32_t firstOpenExit(const int32_t turnOrder[4], const int32_t board[CELL_COUNT], int32_t cell,
                      int32_t entrySide) {
    // The order of turnOrder is the preference; isExitOpen refuses the entry side, so a cell whose
    // only way out is back yields -1.
    for (int k = 0; k < 4; ++k) {
        if (isExitOpen(board, cell, entrySide, turnOrder[k])) {
            return turnOrder[k];
        }
    }
    return -1;
}

void Train::appendPathCell(int32_t exit) {
    // At index 255, entries 50 to 255 move down to 0 to 205 and the new cell lands at 206.
    // Distances are not rebased, so headDistance stays valid, but a path index kept from before
    // does not.
    if (headIndex == PATH_CAPACITY - 1) {
        std::memmove(&path[0], &path[PATH_DROP_ON_COMPACT],
                     sizeof(PathCell) * (PATH_CAPACITY - PATH_DROP_ON_COMPACT));
        headIndex -= PATH_DROP_ON_COMPACT;
    }
    const PathCell last = path[headIndex];
    PathCell& next = path[++headIndex];
    // No edge check here: next to the board's edge this can be off the board or wrapped, which
    // newestCellIsAdjacent detects.
    next.cell = last.cell + cellStep(last.exitSide);
    next.entrySide = static_cast<uint8_t>(oppositeOf(last.exitSide));
    next.exitSide = static_cast<uint8_t>(exit);
    // wayLength reads both sides, so they must be set first.
    next.endDistance = static_cast<float>(static_cast<double>(last.endDistance) + wayLength(next));
}

void Train::reset(int32_t startCell, int32_t d) {
    shrinkUntil = 0;
    stretchUntil = 0;
    speedUntil = 0;
    // With -1, endPhaseRunning is false for any tick from 0 on.
    endTime = -1;
    levelWon = 0;
    junctionCell = -1;
    headIndex = 0;
    for (ElementBody& body : bodies) {
        body = {UNPLACED, UNPLACED, UNPLACED, UNPLACED, 0.0f};
    }
    // The cell behind the start, only ever used for drawing positions.
    path[0].cell = startCell - cellStep(d);
    path[0].entrySide = static_cast<uint8_t>(oppositeOf(d));
    path[0].exitSide = static_cast<uint8_t>(d);
    path[0].endDistance = FIRST_PATH_END_DISTANCE;
    headDistance = FRESH_HEAD_DISTANCE;
    // The start cell ends at 80 and the cell ahead at 120, so the newest entry's middle, 100,
    // still lies before the front tip at 79.6.
    appendPathCell(d);
    appendPathCell(d);
    lastStepMs = 0.0f;
    elementCount = FRESH_TRAIN_ELEMENTS;
    elementKinds[0] = KIND_LOCOMOTIVE;
    elementKinds[1] = KIND_TENDER;
    bodies[0].appear = APPEAR_DONE;
    bodies[1].appear = APPEAR_DONE;
}

// Shared inside the game subsystem: the measures of the rails and the train,
// the timings of the items, and small helpers on cells and path records.
#pragma once

#include <cstdint>

#include "game/game.h"

// Lengths of the way through one cell, edge midpoint to edge midpoint.
constexpr double STRAIGHT_WAY_LENGTH = 40.0;
constexpr double CURVED_WAY_LENGTH = 31.416;  // a quarter circle of radius 20
constexpr int32_t HALF_CELL = CELL_SIZE / 2;

// A fresh train: the cell behind the start ends at 40, and the front tip
// stands 0.4 pixels before the far edge of the start cell.
constexpr float FIRST_PATH_END_DISTANCE = 40.0f;
constexpr float FRESH_HEAD_DISTANCE = 79.6f;
constexpr int32_t FRESH_TRAIN_ELEMENTS = 2;
constexpr int32_t KIND_LOCOMOTIVE = 0;
constexpr int32_t KIND_TENDER = 1;
constexpr float APPEAR_DONE = 50.0f;
// Coordinate of a body point never placed: off the board.
constexpr int32_t UNPLACED = -10;

// When the path ring is full the oldest 50 cells are dropped at once.
constexpr int32_t PATH_DROP_ON_COMPACT = 50;

// The gaps between train elements, in pixels of path.
constexpr float NORMAL_GAP = 13.0f;
constexpr float SHRUNK_GAP = 4.0f;
constexpr float STRETCHED_GAP = 27.0f;

// Item effects and the end phase.
constexpr int32_t EFFECT_DURATION_MS = 10000;
constexpr int32_t END_PHASE_MS = 3000;

// Board cell of the train at program start: row 7, column 8.
constexpr int32_t INITIAL_START_CELL = 7 * BOARD_COLUMNS + 8;

inline int32_t cellColumn(int32_t cell) { return cell % BOARD_COLUMNS; }
inline int32_t cellRow(int32_t cell) { return cell / BOARD_COLUMNS; }
inline int32_t cellCentreX(int32_t cell) { return cellColumn(cell) * CELL_SIZE + HALF_CELL; }
inline int32_t cellCentreY(int32_t cell) { return cellRow(cell) * CELL_SIZE + HALF_CELL; }
inline bool isBoardCell(int32_t cell) { return cell >= 0 && cell < CELL_COUNT; }
inline bool isDirection(int32_t d) { return d >= DIR_LEFT && d <= DIR_DOWN; }

// The neighbour of a board cell in direction d, or -1 when it lies off the
// board (no wrap across the edges).
int32_t neighbourCell(int32_t cell, int32_t d);

// Only a train reset can put a newest cell that is not really next to the
// one before it: the cell ahead of a start that faces the board's edge.
inline bool newestCellIsAdjacent(const Train& train) {
    const PathCell& before = train.path[train.headIndex - 1];
    return neighbourCell(before.cell, before.exitSide) == train.path[train.headIndex].cell;
}

inline bool isStraightWay(const PathCell& p) { return p.exitSide == oppositeOf(p.entrySide); }
inline double wayLength(const PathCell& p) {
    return isStraightWay(p) ? STRAIGHT_WAY_LENGTH : CURVED_WAY_LENGTH;
}

inline bool isPlaced(const ElementBody& b) {
    return !(b.frontX == UNPLACED && b.frontY == UNPLACED && b.rearX == UNPLACED && b.rearY == UNPLACED);
}

// The locomotive has run into a dead end or into its own cars: crash sound,
// a life less and the end phase, unless an end phase already runs.
void crashTrain(Train& train);

// The heading of an element in degrees (0 up, 90 left, 180 down, 270
// right), from its rear axle point towards its front one.
float headingDegrees(ScreenPoint front, ScreenPoint rear);
// The picture frame of an element sprite for a heading and a midpoint.
int32_t elementFrame(float theta, int32_t mx, int32_t my);

// Steering: the arrows and the click that rank the directions, and the
// look-ahead that finds the next junction.
#include "game/game_local.h"

namespace {
// The clockwise turn of a click: left -> up -> right -> down -> left.
constexpr int32_t CLOCKWISE_NEXT[4] = {DIR_UP, DIR_DOWN, DIR_RIGHT, DIR_LEFT};
// Position of each side going clockwise from the left side.
constexpr int32_t CLOCKWISE_POSITION[4] = {0, 2, 1, 3};
constexpr int32_t ARROW_FRAMES_PER_SIDE = 3;
}  // namespace

void steerWithArrow(GameSession& game, int32_t d) {
    moveToFront(game.turnOrder, d);
    moveToBack(game.turnOrder, oppositeOf(d));
}

void cycleJunctionExit(GameSession& game) {
    const Train& train = game.train;
    if (train.junctionCell < 0) {
        return;
    }
    int32_t d = game.turnOrder[0];
    if (!isDirection(d)) {
        return;
    }
    // Four turns bring d back to where it began: a dead end changes nothing.
    for (int turn = 0; turn < 4; ++turn) {
        d = CLOCKWISE_NEXT[d];
        if (isExitOpen(game.board, train.junctionCell, train.junctionEntrySide, d)) {
            steerWithArrow(game, d);
            return;
        }
    }
}

void lookAhead(Train& train, const int32_t board[CELL_COUNT], int32_t turnOrder[4]) {
    const PathCell& last = train.path[train.headIndex];
    if (train.junctionCell != -1 && train.junctionCell != last.cell) {
        return;
    }
    if (!newestCellIsAdjacent(train)) {
        train.junctionCell = -1;
        return;
    }
    int32_t cell = last.cell;
    int32_t s = last.exitSide;
    int32_t side = -1;
    bool ended = false;
    for (int32_t walked = 0; walked < LOOK_AHEAD_LIMIT && !ended; ++walked) {
        cell = neighbourCell(cell, s);
        if (cell < 0) {
            // Only the cell ahead of a fresh train's start may lead off the
            // board: there is no junction ahead to show.
            train.junctionCell = -1;
            return;
        }
        side = oppositeOf(s);
        int32_t open = 0;
        int32_t onlyExit = -1;
        for (int32_t d = DIR_LEFT; d <= DIR_DOWN; ++d) {
            if (isExitOpen(board, cell, side, d)) {
                ++open;
                onlyExit = d;
            }
        }
        if (open == 1) {
            s = onlyExit;
        } else {
            ended = true;
        }
    }
    if (!ended) {
        return;
    }
    train.junctionCell = cell;
    train.junctionEntrySide = side;
    if (turnOrder[0] != s && arrowKeysHeld == 0) {
        moveToFront(turnOrder, s);
    }
}

int32_t junctionArrowFrame(const GameSession& game) {
    int32_t side = game.train.junctionEntrySide;
    int32_t exit = firstOpenExit(game.turnOrder, game.board, game.train.junctionCell, side);
    if (exit < 0 || !isDirection(side)) {
        return 0;
    }
    int32_t from = CLOCKWISE_POSITION[side];
    int32_t steps = (CLOCKWISE_POSITION[exit] - from + 4) % 4;
    return ARROW_FRAMES_PER_SIDE * from + steps - 1;
}

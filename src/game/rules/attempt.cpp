// The start of an attempt: the one set-up the game and the level checker
// share, so that the checker's runs begin where the player's do.
#include "game/rules/rules.h"

int32_t setUpAttempt(const Level& level, bool extraLivesStay, int32_t board[CELL_COUNT], Train& train) {
    for (int32_t cell = 0; cell < CELL_COUNT; ++cell) {
        const uint8_t code = level.cells[cell];
        board[cell] = code == CELL_LIFE && !extraLivesStay ? int32_t{CELL_RAIL} : int32_t{code};
    }
    const int32_t direction = isDirection(level.startDirection) ? level.startDirection : DIR_LEFT;
    train.reset(level.startRow * BOARD_COLUMNS + level.startColumn, direction);
    return direction;
}

TrainMotion freshMotion(const TrainRules& rules, double baseSpeed) {
    return {rules.normalGap, baseSpeed, baseSpeed};
}

// Shared inside the game subsystem: the game's rules under their short
// names and the train's place at program start.
#pragma once

#include <cstdint>

#include "game/game.h"

// The game's rule for the gap under the name the game uses.
constexpr float NORMAL_GAP = GAME_RULES.normalGap;

// Board cell of the train at program start: where a blank level starts.
constexpr int32_t INITIAL_START_CELL = BLANK_START_ROW * BOARD_COLUMNS + BLANK_START_COLUMN;

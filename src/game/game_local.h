// Shared inside the game subsystem: the game's rules under their short
// names and the train's place at program start.
#pragma once

#include <cstdint>

#include "game/game.h"

// The game's rules under the names the game uses.
constexpr float NORMAL_GAP = GAME_RULES.normalGap;
constexpr float SHRUNK_GAP = GAME_RULES.shrunkGap;
constexpr float STRETCHED_GAP = GAME_RULES.stretchedGap;
constexpr int32_t EFFECT_DURATION_MS = GAME_RULES.effectDurationMs;
constexpr int32_t END_PHASE_MS = GAME_RULES.endPhaseMs;

// Board cell of the train at program start: row 7, column 8.
constexpr int32_t INITIAL_START_CELL = 7 * BOARD_COLUMNS + 8;

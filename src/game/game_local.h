// Shared inside the game subsystem: the game's rules under their short
// names and the train's place at program start.
#pragma once

#include <cstdint>

#include "game/game.h"

// The game's rule for the gap under the name the game uses.
constexpr float NORMAL_GAP = GAME_RULES.normalGap;

// Board cell of the train at program start: where a blank level starts.
constexpr int32_t INITIAL_START_CELL = BLANK_START_ROW * BOARD_COLUMNS + BLANK_START_COLUMN;

// How an element stands, measured from its middle: its heading in degrees,
// the two ends its couplings join, and its picture frame, or FRAME_BY_PLACE
// for a heading along an axis, whose frame follows the element's place.
struct ElementPose {
    float theta;
    ScreenPoint frontEnd;
    ScreenPoint rearEnd;
    int32_t frame;
};
constexpr int32_t FRAME_BY_PLACE = -1;

// Called for every element drawn: its pose, exactly what headingDegrees,
// headingRadians, elementEnd, elementRearEnd and elementFrame give for
// those axle points.
// Those depend only on the rear axle's offset from the front one and on the
// half length, so each such pose is worked out once and then remembered:
// without a floating-point unit (the handheld's processor) the sines,
// cosines and arc tangents are the dearest part of a frame.
ElementPose elementPose(ScreenPoint front, ScreenPoint rear, int32_t half);

// Screens composed from the written pictures the way the game composes
// them, for review: the game board with a train on a loop, the menus, the
// options, language, score and editor screens.
#pragma once

#include <string>
#include <vector>

#include "sprite_record.h"

namespace pictures {

// Pictures by SpriteId, as the game's bank holds them (36-38 stay empty).
struct ReviewBank {
    std::vector<PictureSprite> sprites;
};

// Writes "<name>.png" (800 x 600) and "<name>-320.png" (the handheld's
// 320 x 240 nearest-pixel picture, doubled for viewing) into `dir` for each
// screen. False when a file cannot be written.
bool writeReviewScreens(const ReviewBank& bank, const std::string& dir);

}  // namespace pictures

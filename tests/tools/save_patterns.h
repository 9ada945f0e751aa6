// Two contents of the preference record and of the level pack that differ
// everywhere and in length, so that a file holding anything but one of them
// whole (a mix, a cut, an empty file) cannot pass for either.
#pragma once

#include <cstdio>
#include <cstring>
#include <vector>

#include "data/data.h"

namespace savepatterns {

constexpr int VARIANTS = 2;
// Large enough that compressing one save takes a while, so that kills land
// inside the write and not only between saves.
constexpr int LEVEL_COUNTS[VARIANTS] = {200, 140};

inline void fillPreferences(Preferences& p, int variant) {
    std::memset(&p, 0, sizeof p);
    p.difficulty = 1;
    p.currentLevel = 3 + variant;
    p.lives = 3;
    p.score = 100000 + 11111 * variant;
    p.baseSpeed = 120.0;
    p.speed = 120.0;
    p.wagonGap = 13.0f;
    p.maxLevel = 5 + variant;
    p.fullScreen = variant;
    p.language = variant;
    p.languageCount = 5;
    p.effectsVolume = variant == 0 ? 128.0f : 32.0f;
    p.musicVolume = variant == 0 ? 64.0f : 96.0f;
    for (int row = 0; row < SCORE_ROWS; ++row) {
        p.scores[row].points = (SCORE_ROWS - row) * (1000 + 7 * variant);
        std::snprintf(p.scores[row].name, SCORE_NAME_SIZE, "%s joueur %d",
                      variant == 0 ? "Ancien" : "Nouveau", row);
    }
}

inline void fillLevels(LevelPack& pack, int variant) {
    pack.levelCount = LEVEL_COUNTS[variant];
    for (int i = 0; i < pack.levelCount; ++i) {
        Level& level = pack.levels[i];
        for (int c = 0; c < CELL_COUNT; ++c) {
            level.cells[c] = static_cast<uint8_t>((c * (3 + variant) + i * 5 + c / 17) % (CELL_LIFE + 1));
        }
        level.startColumn = (i + variant) % BOARD_COLUMNS;
        level.startRow = (i * 3 + variant) % BOARD_ROWS;
        level.startDirection = (i + variant) % 4;
        level.decorationCount = (i * 7 + variant) % (MAX_DECORATIONS + 1);
        for (int d = 0; d < level.decorationCount; ++d) {
            level.decorations[d] = {(d + variant) % 12, (d * 37 + i) % 680,
                                    (d * 53 + i * 11 + variant) % 600};
        }
    }
}

// The bytes the levels file holds for a pack: two packs are the same for the
// game exactly when these are.
inline std::vector<uint8_t> levelFileBytes(const LevelPack& pack) { return serializeLevels(pack); }

}  // namespace savepatterns

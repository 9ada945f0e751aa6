// The level editor's operations on the pack: blank, delete and insert a
// level.
#include "data/data.h"

static bool isInPack(const LevelPack& pack, int32_t index) { return index >= 0 && index < pack.levelCount; }

// Copies what a level really holds: its cells, the four numbers and only
// the decorations in use.
static void copyLevel(const Level& from, Level& to) {
    for (int32_t c = 0; c < CELL_COUNT; ++c) {
        to.cells[c] = from.cells[c];
    }
    to.startColumn = from.startColumn;
    to.startRow = from.startRow;
    to.startDirection = from.startDirection;
    to.decorationCount = from.decorationCount;
    int32_t used = from.decorationCount;
    if (used > MAX_DECORATIONS) {
        used = MAX_DECORATIONS;
    }
    for (int32_t d = 0; d < used; ++d) {
        to.decorations[d] = from.decorations[d];
    }
}

void clearLevel(LevelPack& pack, int32_t index) {
    if (index < 0 || index >= MAX_LEVELS) {
        return;
    }
    Level& level = pack.levels[index];
    for (uint8_t& cell : level.cells) {
        cell = CELL_EMPTY;
    }
    level.startColumn = BLANK_START_COLUMN;
    level.startRow = BLANK_START_ROW;
    level.decorationCount = 0;
}

void deleteLevel(LevelPack& pack, int32_t index) {
    if (!isInPack(pack, index)) {
        return;
    }
    for (int32_t j = index; j <= pack.levelCount - 2; ++j) {
        copyLevel(pack.levels[j + 1], pack.levels[j]);
    }
    pack.levelCount -= 1;
}

// A full pack is left as it is: there is no slot for the level pushed out.
void insertLevel(LevelPack& pack, int32_t index) {
    if (!isInPack(pack, index) || pack.levelCount >= MAX_LEVELS) {
        return;
    }
    for (int32_t j = pack.levelCount; j > index; --j) {
        copyLevel(pack.levels[j - 1], pack.levels[j]);
    }
    clearLevel(pack, index);
    pack.levelCount += 1;
}

bool isLevelEmpty(const Level& level) {
    for (uint8_t cell : level.cells) {
        if (cell != CELL_EMPTY) {
            return false;
        }
    }
    return true;
}

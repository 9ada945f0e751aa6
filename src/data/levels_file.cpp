// The level pack in memory and the levels file "levels.dat": a level count,
// then each level's cells, start cell, start direction and decorations,
// every number 16-bit big-endian.
#include "data/data.h"
#include "data/data_local.h"

#include <cstdio>
#include <new>
#include <string>

// Turns the levels file into a pack in memory and back. Loading finds the file on the search path,
// inflates it whole, checks it in one pass and fills the pack in a second; the stored level
// progress is then fitted to the new level count. Saving builds all the bytes first and only then
// looks for the file to write. The reading and writing sides share the byte sizes below, so a
// change to the layout must be made in both.
LevelPack levelPack;

static const char* const LEVELS_FILE = "levels.dat";

constexpr int32_t COUNT_BYTES = 2;
constexpr int32_t FIELD_BYTES = 2;
// Cells, then start column, start row, start direction, decoration count.
constexpr int32_t LEVEL_FIXED_BYTES = CELL_COUNT + 4 * FIELD_BYTES;
constexpr int32_t DECORATION_BYTES = 3 * FIELD_BYTES;
constexpr int32_t LAST_DIRECTION = DIR_DOWN;
// loadLevels passes this limit to loadFile, so a limit below the longest valid file would refuse a
// full pack.
static_assert(LEVELS_FILE_LIMIT ==
                  COUNT_BYTES + MAX_LEVELS * (LEVEL_FIXED_BYTES + MAX_DECORATIONS * DECORATION_BYTES),
              "the limit is the longest file the format allows");

LevelPack::LevelPack() : levelCount(0), levels() {
    for (int32_t i = 0; i < MAX_LEVELS; ++i) {
        // Set here because clearLevel leaves the start direction alone; clearLevel also checks the
        // index against MAX_LEVELS, so it works while levelCount is still 0.
        levels[i].startDirection = DIR_LEFT;
        clearLevel(*this, i);
    }
}

// Reads one level at `position` into `level` when it is not null; answers
// whether the bytes there form a level within the game's limits, and moves
// `position` past it.
static bool readLevel(const uint8_t* data, int32_t length, int32_t& position, Level* level) {
    // Covers the cells and the four numbers at once, so the reads down to the decoration count
    // need no check of their own.
    if (length - position < LEVEL_FIXED_BYTES) {
        return false;
    }
    const uint8_t* cells = data + position;
    for (int32_t c = 0; c < CELL_COUNT; ++c) {
        if (cells[c] >= CELL_CODE_COUNT) {
            return false;
        }
    }
    int32_t p = position + CELL_COUNT;
    const int32_t column = readBigEndian16(data, p);
    const int32_t row = readBigEndian16(data, p + FIELD_BYTES);
    const int32_t direction = readBigEndian16(data, p + 2 * FIELD_BYTES);
    const int32_t decorationCount = readBigEndian16(data, p + 3 * FIELD_BYTES);
    p += 4 * FIELD_BYTES;
    // Dividing the bytes left counts whole decorations only: with 17 bytes left and 6 per
    // decoration, 2 fit, so a count of 3 is refused.
    if (column >= BOARD_COLUMNS || row >= BOARD_ROWS || direction > LAST_DIRECTION ||
        decorationCount > MAX_DECORATIONS || (length - p) / DECORATION_BYTES < decorationCount) {
        return false;
    }
    if (level != nullptr) {
        for (int32_t c = 0; c < CELL_COUNT; ++c) {
            level->cells[c] = cells[c];
        }
        level->startColumn = column;
        level->startRow = row;
        level->startDirection = direction;
        level->decorationCount = decorationCount;
        for (int32_t d = 0; d < decorationCount; ++d) {
            const int32_t at = p + d * DECORATION_BYTES;
            level->decorations[d] = {readBigEndian16(data, at), readBigEndian16(data, at + FIELD_BYTES),
                                     readBigEndian16(data, at + 2 * FIELD_BYTES)};
        }
    }
    // Reached only for a valid level; on refusal the caller's position stays where it was.
    position = p + decorationCount * DECORATION_BYTES;
    return true;
}

// The whole file is checked before the pack is touched, so a refused file
// leaves the pack as it was. Bytes after the last level are refused too:
// they mean the count or a level is damaged.
bool parseLevels(const uint8_t* data, int32_t length, LevelPack& pack, const char* fileName) {
    if (data == nullptr || length < COUNT_BYTES) {
        reportDamagedFile(fileName, "en-t\xEAte");
        return false;
    }
    // A count of 0 is accepted if the file ends there, and gives an empty pack.
    const int32_t count = readBigEndian16(data, 0);
    if (count > MAX_LEVELS) {
        reportDamagedFile(fileName, "nombre de niveaux");
        return false;
    }
    int32_t position = COUNT_BYTES;
    for (int32_t i = 0; i < count; ++i) {
        if (!readLevel(data, length, position, nullptr)) {
            // Levels are numbered from 1 in the message.
            reportDamagedFile(fileName, "niveau " + std::to_string(i + 1));
            return false;
        }
    }
    if (position != length) {
        reportDamagedFile(fileName,
                          "donn\xE9"
                          "es apr\xE8s le dernier niveau");
        return false;
    }
    position = COUNT_BYTES;
    for (int32_t i = 0; i < count; ++i) {
        // The answer can be ignored, as the same bytes passed the first pass. Slots from count
        // onwards keep their former content.
        readLevel(data, length, position, &pack.levels[i]);
    }
    pack.levelCount = count;
    return true;
}

// High byte first: 300 becomes 1, then 44. The value must lie within 0 to 65535 to be read back
// the same.
static void appendField(std::vector<uint8_t>& out, int32_t value) {
    out.push_back(static_cast<uint8_t>(value / 256));
    out.push_back(static_cast<uint8_t>(value % 256));
}

static int32_t clampCount(int32_t count, int32_t limit) {
    return count < 0 ? 0 : (count > limit ? limit : count);
}

std::vector<uint8_t> serializeLevels(const LevelPack& pack) {
    const int32_t count = clampCount(pack.levelCount, MAX_LEVELS);
    std::vector<uint8_t> out;
    // Room for the worst case, so the appends below never reallocate.
    out.reserve(COUNT_BYTES + count * (LEVEL_FIXED_BYTES + MAX_DECORATIONS * DECORATION_BYTES));
    appendField(out, count);
    for (int32_t i = 0; i < count; ++i) {
        const Level& level = pack.levels[i];
        out.insert(out.end(), level.cells, level.cells + CELL_COUNT);
        // The clamped count is both written and used for the loop, so the file always holds as
        // many decorations as it announces.
        const int32_t decorationCount = clampCount(level.decorationCount, MAX_DECORATIONS);
        appendField(out, level.startColumn);
        appendField(out, level.startRow);
        appendField(out, level.startDirection);
        appendField(out, decorationCount);
        for (int32_t d = 0; d < decorationCount; ++d) {
            appendField(out, level.decorations[d].frame);
            appendField(out, level.decorations[d].x);
            appendField(out, level.decorations[d].y);
        }
    }
    return out;
}

bool loadLevels(LevelPack& pack) {
    // findDataFile ends the program when the file is nowhere to be found, so a path always comes
    // back.
    std::string path = findDataFile(LEVELS_FILE);
    removeStaleTemporaries(path.c_str());
    uint8_t* buffer = nullptr;
    int32_t length = loadFile(path.c_str(), buffer, LEVELS_FILE_LIMIT);
    // On failure loadFile has freed its own block and left buffer null, so there is nothing to
    // delete.
    if (length < 0) {
        return false;
    }
    bool parsed = parseLevels(buffer, length, pack, path.c_str());
    // The pack holds copies, so the block can go whether or not parsing succeeded.
    delete[] buffer;
    if (parsed) {
        // A current level outside the new pack goes back to 0: level 12 does so with a pack of 10.
        // This acts on the global preferences as they stand at this moment.
        clampLevelProgress(pack.levelCount);
    }
    return parsed;
}

bool saveLevels(LevelPack& pack) {
    std::vector<uint8_t> bytes;
    try {
        // Done before any file is touched, so running out of memory here leaves the saved levels
        // as they were.
        bytes = serializeLevels(pack);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "ERREUR: Memoire insuffisante!\n");
        return false;
    }
    std::string path = findDataFile(LEVELS_FILE);
    return saveFile(path.c_str(), bytes.data(), static_cast<int32_t>(bytes.size())) == 1;
}

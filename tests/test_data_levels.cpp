// The level pack, its editing operations and the levels file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "data/data.h"
#include "support/gz_files.h"
#include "support/harness.h"

namespace {

// Checks the level pack in memory, its byte format and the file that holds it. Most tests fill
// levels with distinct valid values, turn them into bytes with serializeLevels, parse those back
// from a block of the exact size and compare the used fields. The refusal tests change or shorten
// good bytes, then expect one message and an untouched target pack. The file tests move to a new
// directory and clear the global baseDirectory first, since no fixture does it for them. The
// editing tests compare with a copy of the pack taken before the change.
std::unique_ptr<LevelPack> newPack() { return std::make_unique<LevelPack>(); }

// Fills level `index` with a recognisable content and `decorations` ornaments.
void fillLevel(LevelPack& pack, int index, int decorations) {
    Level& level = pack.levels[index];
    for (int c = 0; c < CELL_COUNT; ++c) {
        // The shift by index makes the cells of neighbouring levels differ, and the remainder
        // keeps each one a valid cell code, which parsing insists on.
        level.cells[c] = static_cast<uint8_t>((c + index) % CELL_CODE_COUNT);
    }
    // The remainders keep the start inside the board and the direction in 0 to 3, so a filled
    // level passes the parser's checks.
    level.startColumn = index % BOARD_COLUMNS;
    level.startRow = (index * 3) % BOARD_ROWS;
    level.startDirection = index % 4;
    level.decorationCount = decorations;
    for (int d = 0; d < decorations; ++d) {
        // Values are frame, x and y. They grow past one byte: decoration 3 of level 2 gets {5,
        // 302, 157}, so a lost high byte shows after a round trip.
        level.decorations[d] = {d + index, 100 * d + index, 50 * d + 7};
    }
}

// Compares field by field rather than whole levels, because decoration slots from decorationCount
// on are not stored and may differ.
void expectSameLevel(const Level& a, const Level& b) {
    EXPECT_EQ(std::memcmp(a.cells, b.cells, CELL_COUNT), 0);
    EXPECT_EQ(a.startColumn, b.startColumn);
    EXPECT_EQ(a.startRow, b.startRow);
    EXPECT_EQ(a.startDirection, b.startDirection);
    // Has to stop the helper on a mismatch: the loop below takes its bound from the first level
    // alone.
    ASSERT_EQ(a.decorationCount, b.decorationCount);
    for (int d = 0; d < a.decorationCount; ++d) {
        EXPECT_EQ(a.decorations[d].frame, b.decorations[d].frame);
        EXPECT_EQ(a.decorations[d].x, b.decorations[d].x);
        EXPECT_EQ(a.decorations[d].y, b.decorations[d].y);
    }
}

// The start direction is left out on purpose, since clearing and inserting keep the one that was
// there.
void expectBlank(const Level& level) {
    EXPECT_TRUE(isLevelEmpty(level));
    EXPECT_EQ(level.startColumn, BLANK_START_COLUMN);
    EXPECT_EQ(level.startRow, BLANK_START_ROW);
    EXPECT_EQ(level.decorationCount, 0);
}

// Parses from a block of exactly `length` bytes, so that a read past it is
// caught by the memory checkers.
bool parseExact(const std::vector<uint8_t>& bytes, size_t length, LevelPack& pack) {
    // Length 0 still gets a real block of one byte, while the parser is told that it has none.
    std::unique_ptr<uint8_t[]> block(new uint8_t[length == 0 ? 1 : length]);
    std::memcpy(block.get(), bytes.data(), length);
    return parseLevels(block.get(), static_cast<int32_t>(length), pack, "levels.dat");
}

// The accented letter is one Latin-1 byte, as in the program's own messages, and not UTF-8.
std::string damaged(const std::string& detail) {
    return "ERREUR: Fichier 'levels.dat' endommag\xE9 (" + detail + ")\n";
}

}  // namespace

TEST(LevelPack, StartsEmptyWithBlankSlots) {
    auto pack = newPack();
    EXPECT_EQ(pack->levelCount, 0);
    // Goes through all slots of the array, not only the used ones, of which there are none yet.
    for (const Level& level : pack->levels) {
        expectBlank(level);
        EXPECT_EQ(level.startDirection, DIR_LEFT);
    }
}

// The file starts with a two-byte level count, high byte first. A level is then 255 cell bytes and
// four two-byte numbers: 255 + 8 = 263.
TEST(LevelsFile, ALevelWithoutDecorationsTakes263Bytes) {
    auto pack = newPack();
    pack->levelCount = 1;
    pack->levels[0].cells[0] = CELL_RAIL;
    pack->levels[0].cells[254] = CELL_LIFE;
    pack->levels[0].startDirection = DIR_DOWN;
    std::vector<uint8_t> bytes = serializeLevels(*pack);
    ASSERT_EQ(bytes.size(), 2u + 263u);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 1);
    EXPECT_EQ(bytes[2], CELL_RAIL);
    EXPECT_EQ(bytes[2 + 254], CELL_LIFE);
    // The numbers start at 2 + 255 = 257: start column 8, start row 7, direction 3 and decoration
    // count 0. The first two are the blank slot's start position.
    const std::vector<uint8_t> tail(bytes.begin() + 257, bytes.end());
    EXPECT_EQ(tail, (std::vector<uint8_t>{0x00, 0x08, 0x00, 0x07, 0x00, 0x03, 0x00, 0x00}));
}

// Each decoration adds three two-byte numbers, so 2 + 263 + 2 * 6 = 277. The value 300 is stored
// as 0x01, 0x2C, the high byte first.
TEST(LevelsFile, OneLevelWithTwoDecorationsIs277Bytes) {
    auto pack = newPack();
    pack->levelCount = 1;
    pack->levels[0].decorationCount = 2;
    pack->levels[0].decorations[0] = {3, 300, 45};
    pack->levels[0].decorations[1] = {11, 679, 599};
    std::vector<uint8_t> bytes = serializeLevels(*pack);
    ASSERT_EQ(bytes.size(), 277u);
    const std::vector<uint8_t> decorations(bytes.begin() + 265, bytes.end());
    EXPECT_EQ(decorations, (std::vector<uint8_t>{0x00, 0x03, 0x01, 0x2C, 0x00, 0x2D,  //
                                                 0x00, 0x0B, 0x02, 0xA7, 0x02, 0x57}));
}

TEST(LevelsFile, AnEmptyPackIsTwoZeroBytesAndLoads) {
    auto pack = newPack();
    EXPECT_EQ(serializeLevels(*pack), (std::vector<uint8_t>{0, 0}));
    auto loaded = newPack();
    // A count other than zero beforehand shows that a successful parse really sets it to 0.
    loaded->levelCount = 3;
    EXPECT_TRUE(parseExact({0, 0}, 2, *loaded));
    EXPECT_EQ(loaded->levelCount, 0);
}

TEST(LevelsFile, ParseGivesBackEveryUsedField) {
    auto pack = newPack();
    pack->levelCount = 4;
    // Counts of 0, 1, MAX_DECORATIONS and 3 give levels of different sizes, so each level is found
    // only if the one before was read to its exact end.
    for (int i = 0; i < 4; ++i) fillLevel(*pack, i, i == 2 ? MAX_DECORATIONS : i);
    std::vector<uint8_t> bytes = serializeLevels(*pack);
    auto loaded = newPack();
    ASSERT_TRUE(parseExact(bytes, bytes.size(), *loaded));
    ASSERT_EQ(loaded->levelCount, 4);
    for (int i = 0; i < 4; ++i) expectSameLevel(loaded->levels[i], pack->levels[i]);
}

TEST(LevelsFile, SaveAndLoadRoundTripThroughTheFile) {
    ASSERT_EQ(chdir(makeTempDir().c_str()), 0);
    baseDirectory[0] = '\0';
    // An empty pack lies on disk first, so the three levels loaded below can only come from the
    // save.
    writeGz("levels.dat.gz", {0, 0});
    auto pack = newPack();
    pack->levelCount = 3;
    for (int i = 0; i < 3; ++i) fillLevel(*pack, i, 2 * i);
    ASSERT_TRUE(saveLevels(*pack));
    auto loaded = newPack();
    ASSERT_TRUE(loadLevels(*loaded));
    ASSERT_EQ(loaded->levelCount, 3);
    for (int i = 0; i < 3; ++i) expectSameLevel(loaded->levels[i], pack->levels[i]);
}

// With five levels the valid current levels are 0 to 4. Any other value becomes 0, as 5 does, the
// first one outside. The maximum is kept even when it lies beyond the pack, such as 9, and only a
// negative one is raised to 0.
TEST(LevelsFile, LoadingKeepsTheStoredProgressAndBringsTheCurrentLevelInside) {
    ASSERT_EQ(chdir(makeTempDir().c_str()), 0);
    baseDirectory[0] = '\0';
    auto pack = newPack();
    pack->levelCount = 5;
    writeGz("levels.dat.gz", serializeLevels(*pack));
    struct Case {
        int32_t maxLevel, currentLevel, wantMax, wantCurrent;
    };
    for (const Case& c : {Case{9, 7, 9, 0}, Case{3, 4, 3, 4}, Case{-2, -1, 0, 0}, Case{4, 5, 4, 0}}) {
        // loadLevels adjusts the global preferences in place, so both fields are set anew for each
        // case.
        preferences.maxLevel = c.maxLevel;
        preferences.currentLevel = c.currentLevel;
        auto loaded = newPack();
        ASSERT_TRUE(loadLevels(*loaded));
        EXPECT_EQ(preferences.maxLevel, c.wantMax);
        EXPECT_EQ(preferences.currentLevel, c.wantCurrent);
    }
    // In an empty pack no index is valid: the current level falls to 0, while the stored maximum
    // stays at 3.
    writeGz("levels.dat.gz", {0, 0});
    preferences.maxLevel = 3;
    preferences.currentLevel = 2;
    auto empty = newPack();
    ASSERT_TRUE(loadLevels(*empty));
    EXPECT_EQ(preferences.maxLevel, 3);
    EXPECT_EQ(preferences.currentLevel, 0);
}

TEST(LevelsFile, ADamagedFileOnDiskIsRefusedWithItsPath) {
    ASSERT_EQ(chdir(makeTempDir().c_str()), 0);
    baseDirectory[0] = '\0';
    // This is a sound gzip file with an empty content, so it unpacks without an error and fails
    // only for want of the two count bytes.
    writeGz("levels.dat.gz", {});
    auto pack = newPack();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadLevels(*pack));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERREUR: Fichier './levels.dat' endommag\xE9 (en-t\xEAte)\n");
}

TEST(LevelsFile, SavingWithoutAWritablePlaceFails) {
    ASSERT_EQ(chdir(makeTempDir().c_str()), 0);
    ASSERT_EQ(mkdir("levels.dat.gz", 0755), 0);  // found, but cannot be replaced by a file
    baseDirectory[0] = '\0';
    auto pack = newPack();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(saveLevels(*pack));
    std::string captured = testing::internal::GetCapturedStderr();
    // The message names rename, so the new content had been written out before the failure: only
    // the last step, taking the place of the old name, was refused.
    EXPECT_EQ(captured.rfind("ERREUR d'ecriture du fichier './levels.dat.gz'\nrename: ", 0), 0u) << captured;
}

TEST(LevelsFile, EveryTruncationIsRefusedAndLeavesThePackAlone) {
    auto pack = newPack();
    pack->levelCount = 2;
    fillLevel(*pack, 0, 1);
    fillLevel(*pack, 1, 2);
    const std::vector<uint8_t> bytes = serializeLevels(*pack);
    // Level 1 has one decoration and ends at 271; level 2 has two and ends at 271 + 263 + 12 =
    // 546.
    const size_t firstLevelEnd = 2 + 263 + 6;
    ASSERT_EQ(bytes.size(), firstLevelEnd + 263 + 12);
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        auto target = newPack();
        // The target holds 9 levels and 3 decorations where the file has 2 and 1, so a parser that
        // wrote into the pack before it had checked everything would be caught.
        target->levelCount = 9;
        fillLevel(*target, 0, 3);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(parseExact(bytes, length, *target));
        // Levels are counted from 1 in the messages. Lengths 0 and 1 lack the header, 2 to 270 end
        // within level 1, and 271 to 545 within level 2; at 271 level 1 is whole and level 2 has
        // no byte at all.
        std::string want =
            length < 2 ? damaged("en-t\xEAte") : damaged(length < firstLevelEnd ? "niveau 1" : "niveau 2");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), want);
        EXPECT_EQ(target->levelCount, 9);
        EXPECT_EQ(target->levels[0].decorationCount, 3);
        EXPECT_EQ(target->levels[0].cells[1], 1);
    }
}

TEST(LevelsFile, ValuesOutsideTheGamesLimitsAreRefused) {
    auto pack = newPack();
    pack->levelCount = 2;
    fillLevel(*pack, 0, 0);
    fillLevel(*pack, 1, 1);
    const std::vector<uint8_t> good = serializeLevels(*pack);
    const size_t second = 2 + 263;       // where level 2 starts
    // The four two-byte numbers follow the 255 cells: column at fields, row at + 2, direction at +
    // 4 and decoration count at + 6.
    const size_t fields = second + 255;  // its start column
    struct Case {
        const char* what;
        size_t offset;
        std::vector<uint8_t> bytes;  // written over the good file at offset
        std::string detail;
    };
    // The decoration count decides where a level ends. Counting 2 where 1 is stored runs out of
    // bytes inside level 2, while counting 0 leaves six bytes over, reported as data after the
    // last level. Strings are split after \xE9 because a hex escape takes in every hex digit that
    // follows, and the next letter is an e.
    const Case cases[] = {
        {"257 levels", 0, {0x01, 0x01}, "nombre de niveaux"},
        {"65535 levels", 0, {0xFF, 0xFF}, "nombre de niveaux"},
        {"3 levels in a 2-level file", 0, {0x00, 0x03}, "niveau 3"},
        {"1 level in a 2-level file",
         0,
         {0x00, 0x01},
         "donn\xE9"
         "es apr\xE8s le dernier niveau"},
        {"the first value that is no cell code", second + 40, {CELL_CODE_COUNT}, "niveau 2"},
        {"cell code 255", 2, {255}, "niveau 1"},
        {"start column 17", fields, {0x00, 0x11}, "niveau 2"},
        {"start row 15", fields + 2, {0x00, 0x0F}, "niveau 2"},
        {"direction 4", fields + 4, {0x00, 0x04}, "niveau 2"},
        {"33 decorations", fields + 6, {0x00, 0x21}, "niveau 2"},
        {"2 decorations stored as 1", fields + 6, {0x00, 0x02}, "niveau 2"},
        {"no decoration stored as 1",
         fields + 6,
         {0x00, 0x00},
         "donn\xE9"
         "es apr\xE8s le dernier niveau"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = good;
        // Overwrites in place, so the length stays that of the good file and only the changed
        // value can be the cause of the refusal.
        std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + static_cast<long>(c.offset));
        auto target = newPack();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(parseExact(bad, bad.size(), *target));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), damaged(c.detail));
        EXPECT_EQ(target->levelCount, 0);
    }
    std::vector<uint8_t> longer = good;
    // A single byte too many is enough, even a zero: the levels have to fill the content exactly.
    longer.push_back(0);
    auto target = newPack();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(parseExact(longer, longer.size(), *target));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), damaged("donn\xE9"
                                                              "es apr\xE8s le dernier niveau"));
}

TEST(LevelsFile, TheLargestPackStillFits) {
    auto pack = newPack();
    pack->levelCount = MAX_LEVELS;
    for (int i = 0; i < MAX_LEVELS; ++i) fillLevel(*pack, i, MAX_DECORATIONS);
    std::vector<uint8_t> bytes = serializeLevels(*pack);
    EXPECT_EQ(bytes.size(), 2u + MAX_LEVELS * (263u + 6u * MAX_DECORATIONS));
    auto loaded = newPack();
    ASSERT_TRUE(parseExact(bytes, bytes.size(), *loaded));
    // Comparing the last level is a check on all of them: it comes out right only when every level
    // before it was stepped over by its exact size.
    expectSameLevel(loaded->levels[255], pack->levels[255]);
}

TEST(LevelEditing, ClearKeepsTheStartDirection) {
    auto pack = newPack();
    pack->levelCount = 1;
    fillLevel(*pack, 0, 4);
    // Not the direction a new slot starts with, so a clear that reset the whole level would show.
    pack->levels[0].startDirection = DIR_DOWN;
    clearLevel(*pack, 0);
    expectBlank(pack->levels[0]);
    EXPECT_EQ(pack->levels[0].startDirection, DIR_DOWN);
    EXPECT_EQ(pack->levelCount, 1);
}

TEST(LevelEditing, DeleteMovesTheLaterLevelsDownWithTheirDecorations) {
    auto pack = newPack();
    pack->levelCount = 3;
    // The decoration counts 1, 2 and 3 differ, so cells moved without their decorations would not
    // match.
    for (int i = 0; i < 3; ++i) fillLevel(*pack, i, i + 1);
    auto original = std::make_unique<LevelPack>(*pack);
    deleteLevel(*pack, 0);
    ASSERT_EQ(pack->levelCount, 2);
    expectSameLevel(pack->levels[0], original->levels[1]);
    expectSameLevel(pack->levels[1], original->levels[2]);
    // The slot above the new last level keeps the last level's content.
    expectSameLevel(pack->levels[2], original->levels[2]);

    deleteLevel(*pack, 1);  // the last one
    EXPECT_EQ(pack->levelCount, 1);
    // Deleting the last level moves nothing down: the count drops and the slot keeps its old
    // content.
    expectSameLevel(pack->levels[1], original->levels[2]);
}

TEST(LevelEditing, IndexesOutsideThePackChangeNothing) {
    auto pack = newPack();
    pack->levelCount = 2;
    fillLevel(*pack, 0, 1);
    fillLevel(*pack, 1, 2);
    auto original = std::make_unique<LevelPack>(*pack);
    // Index 2 equals the level count, so it is already outside: an insert cannot append after the
    // last level. Index 255 lies well beyond the used levels, and -1 lies below them.
    for (int32_t index : {2, 3, 255, -1}) {
        deleteLevel(*pack, index);
        insertLevel(*pack, index);
    }
    EXPECT_EQ(pack->levelCount, 2);
    // Compares the whole pack, unused slots included, so a change beyond the level count would
    // show too.
    EXPECT_EQ(std::memcmp(pack.get(), original.get(), sizeof(LevelPack)), 0);
}

TEST(LevelEditing, InsertAtZeroOfThreeLevels) {
    auto pack = newPack();
    pack->levelCount = 3;
    for (int i = 0; i < 3; ++i) fillLevel(*pack, i, i + 2);
    pack->levels[0].startDirection = DIR_UP;
    auto original = std::make_unique<LevelPack>(*pack);
    insertLevel(*pack, 0);
    ASSERT_EQ(pack->levelCount, 4);
    expectBlank(pack->levels[0]);
    // The blank level keeps the start direction of the level that stood there.
    EXPECT_EQ(pack->levels[0].startDirection, DIR_UP);
    // Each level moves up by one slot with its decorations, whose counts 2, 3 and 4 tell the
    // levels apart.
    for (int i = 0; i < 3; ++i) expectSameLevel(pack->levels[i + 1], original->levels[i]);
}

TEST(LevelEditing, AFullPackRefusesAnInsert) {
    auto pack = newPack();
    pack->levelCount = MAX_LEVELS;
    for (int i = 0; i < MAX_LEVELS; ++i) fillLevel(*pack, i, 1);
    auto original = std::make_unique<LevelPack>(*pack);
    // Index 10 is a valid place, so the full pack is the sole reason for the refusal. The
    // comparison below shows that no level was pushed out at the end.
    insertLevel(*pack, 10);
    EXPECT_EQ(pack->levelCount, MAX_LEVELS);
    EXPECT_EQ(std::memcmp(pack.get(), original.get(), sizeof(LevelPack)), 0);
}

TEST(LevelEditing, EmptyMeansNoCellHoldsARail) {
    auto pack = newPack();
    EXPECT_TRUE(isLevelEmpty(pack->levels[0]));
    // Decorations do not count: a level with ornaments and no rail is still empty.
    pack->levels[0].decorationCount = 3;
    EXPECT_TRUE(isLevelEmpty(pack->levels[0]));
    // A speed cell counts as well as a plain rail, and it stands in the very last cell, so the
    // search has to cover the whole board.
    pack->levels[0].cells[CELL_COUNT - 1] = CELL_SPEED;
    EXPECT_FALSE(isLevelEmpty(pack->levels[0]));
}

// The levels file: any bytes either load into a pack within its limits or
// are refused; a loaded pack written back and read again is the same pack.
#include <cstring>
#include <memory>
#include <vector>

#include "data/data.h"
#include "fuzz_support.h"

static bool sameLevel(const Level& a, const Level& b) {
    if (std::memcmp(a.cells, b.cells, sizeof a.cells) != 0 || a.startColumn != b.startColumn ||
        a.startRow != b.startRow || a.startDirection != b.startDirection ||
        a.decorationCount != b.decorationCount) {
        return false;
    }
    // The counts are equal by now, so one length serves both arrays. Slots past the count are left
    // out: the packs are reused, so those may hold leftovers of an earlier input.
    return std::memcmp(a.decorations, b.decorations, sizeof(Decoration) * a.decorationCount) == 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    // Both packs outlive the call, so each input is parsed over what the last one left.
    static std::unique_ptr<LevelPack> pack(new LevelPack);
    static std::unique_ptr<LevelPack> again(new LevelPack);
    LoaderRun run;
    // The cap, 134217727, keeps the cast to int32_t from overflowing; a longer input is read only
    // up to there.
    const int32_t length = size > 0x7FFFFFF ? 0x7FFFFFF : static_cast<int32_t>(size);
    const bool loaded = parseLevels(data, length, *pack, "levels.dat");
    countInput(loaded);
    if (!loaded) {
        return 0;
    }
    FUZZ_CHECK(pack->levelCount >= 0 && pack->levelCount <= MAX_LEVELS);
    for (int32_t i = 0; i < pack->levelCount; ++i) {
        const Level& level = pack->levels[i];
        // sameLevel later multiplies this count into a memcmp length, where a negative one would
        // become huge.
        FUZZ_CHECK(level.decorationCount >= 0 && level.decorationCount <= MAX_DECORATIONS);
        for (int c = 0; c < CELL_COUNT; ++c) {
            FUZZ_CHECK(level.cells[c] < CELL_CODE_COUNT);
        }
    }
    std::vector<uint8_t> bytes = serializeLevels(*pack);
    // Unlike the fuzzed bytes, the writer's own output may not be refused.
    FUZZ_CHECK(parseLevels(bytes.data(), static_cast<int32_t>(bytes.size()), *again, "levels.dat"));
    FUZZ_CHECK(again->levelCount == pack->levelCount);
    for (int32_t i = 0; i < pack->levelCount; ++i) {
        FUZZ_CHECK(sameLevel(pack->levels[i], again->levels[i]));
    }
    return 0;
}

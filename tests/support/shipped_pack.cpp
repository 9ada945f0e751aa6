/*
 * Loads the built level pack with loadFile and parseLevels; failures are recorded through EXPECT,
 * so the caller still gets a pack and not null.
 */
#include "support/shipped_pack.h"

#include <gtest/gtest.h>

#include <string>

std::unique_ptr<LevelPack> loadShippedPack() {
    auto pack = std::make_unique<LevelPack>();
    const std::string name = std::string(NAVRO_GAMEDATA_DIR) + "levels.dat";
    uint8_t* block = nullptr;
    const int32_t length = loadFile(name.c_str(), block);
    EXPECT_GT(length, 0);
    if (length > 0) {
        EXPECT_TRUE(parseLevels(block, length, *pack, name.c_str()));
        delete[] block;
    }
    return pack;
}

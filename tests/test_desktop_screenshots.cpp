// The screenshots the build takes with the game itself for the software
// centres: the game's whole 800 x 600 picture, one different screen each.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const char* const SCREENSHOTS[] = {"main-menu", "playing", "best-scores", "options"};
constexpr size_t IHDR_WIDTH = 16;  // after the signature, the chunk length and "IHDR"
constexpr uint32_t SHOT_WIDTH = 800, SHOT_HEIGHT = 600;

std::vector<uint8_t> readShot(const std::string& name) {
    std::ifstream in(std::string(NAVRO_BINARY_DIR) + "screenshots/" + name + ".png", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t bigEndian32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

}  // namespace

TEST(DesktopScreenshots, EveryScreenAtTheGamesOwnSize) {
    std::vector<std::vector<uint8_t>> shots;
    for (const char* name : SCREENSHOTS) {
        const std::vector<uint8_t> png = readShot(name);
        ASSERT_GT(png.size(), IHDR_WIDTH + 8) << name;
        EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG") << name;
        EXPECT_EQ(bigEndian32(png, IHDR_WIDTH), SHOT_WIDTH) << name;
        EXPECT_EQ(bigEndian32(png, IHDR_WIDTH + 4), SHOT_HEIGHT) << name;
        // A real screen compresses far less than a blank one (about 2 kB).
        EXPECT_GT(png.size(), 20000u) << name;
        for (const auto& earlier : shots) EXPECT_NE(earlier, png) << name << " repeats an earlier screen";
        shots.push_back(png);
    }
}

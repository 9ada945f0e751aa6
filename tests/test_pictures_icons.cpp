// The desktop icons the build draws for the menus and launchers: one PNG
// per size, square, with an alpha channel for the tile's rounded corners,
// and one SVG for every other size.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int ICON_SIZES[] = {16, 32, 48, 64, 128, 256};
constexpr uint8_t PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t IHDR_WIDTH = 16;  // after the signature, the chunk length and "IHDR"
constexpr size_t IHDR_DEPTH = 24;
constexpr uint8_t COLOUR_RGBA = 6;

uint32_t bigEndian32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

}  // namespace

TEST(DesktopIcons, OneSquareRgbaPictureForEverySize) {
    for (int size : ICON_SIZES) {
        const std::string path =
            std::string(NAVRO_BINARY_DIR) + "icons/navro-" + std::to_string(size) + ".png";
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
        ASSERT_GT(bytes.size(), IHDR_DEPTH + 2) << path;
        EXPECT_TRUE(std::equal(std::begin(PNG_SIGNATURE), std::end(PNG_SIGNATURE), bytes.begin())) << path;
        EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR") << path;
        EXPECT_EQ(bigEndian32(bytes, IHDR_WIDTH), static_cast<uint32_t>(size)) << path;
        EXPECT_EQ(bigEndian32(bytes, IHDR_WIDTH + 4), static_cast<uint32_t>(size)) << path;
        // cppcheck-suppress containerOutOfBounds ; the ASSERT_GT above returns first
        EXPECT_EQ(bytes[IHDR_DEPTH], 8) << path;
        // cppcheck-suppress containerOutOfBounds ; as above
        EXPECT_EQ(bytes[IHDR_DEPTH + 1], COLOUR_RGBA) << path;
    }
}

TEST(DesktopIcons, ScalableIconIsASquareDrawing) {
    const std::string path = std::string(NAVRO_BINARY_DIR) + "icons/navro.svg";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text.rfind("<?xml", 0), 0u);
    EXPECT_NE(text.find("<svg"), std::string::npos);
    EXPECT_NE(text.find("width=\"256pt\" height=\"256pt\""), std::string::npos) << text.substr(0, 300);
    // The tile, the rail, the steam and the engine: many filled shapes.
    size_t paths = 0;
    for (size_t at = text.find("<path"); at != std::string::npos; at = text.find("<path", at + 1)) ++paths;
    EXPECT_GT(paths, 20u);
}

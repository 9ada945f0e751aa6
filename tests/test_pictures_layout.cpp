// Pictures against their neighbours on screen: the points of a score row
// beside the dots of an empty name.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "../assets/pictures/picture_files.h"

using namespace pictures;

namespace {

// The score table's row: names from pen x = 140, points right-aligned to
// end at x = 740; the text pen of the game (glyph width + 2, a space 28,
// measured as 30).
constexpr int NAME_PEN_X = 140;
constexpr int POINTS_RIGHT_X = 740;
constexpr int NAME_AREA_RIGHT_X = 600;
constexpr int MEASURED_EXTENT_LIMIT = 620;
constexpr int GLYPH_GAP = 2;
constexpr int SPACE_ADVANCE = 28;
constexpr int SPACE_WIDTH = 30;
constexpr const char* EMPTY_NAME = ". . . . . . . . . . . . . .";
constexpr int FONT_SPRITE = 15;
constexpr int DOT_GLYPH = 36;
constexpr int FIRST_DIGIT_GLYPH = 26;

const std::vector<PictureSprite>& sprites() {
    static std::vector<PictureSprite> s;
    if (s.empty()) {
        std::string error;
        EXPECT_TRUE(readRecordFile(std::string(NAVRO_GAMEDATA_DIR) + SPRITE_FILE, SPRITE_FILE_RECORDS, s, error))
            << error;
    }
    return s;
}

int glyphOf(char c) {
    const char* p = c != 0 ? std::strchr(UPPER_CHARSET, c) : nullptr;
    return p ? static_cast<int>(p - UPPER_CHARSET) : -1;
}

int glyphWidth(int glyph) { return sprites()[FONT_SPRITE].frames.at(static_cast<size_t>(glyph)).width; }

// The game's measure of a text, from the glyph frames.
int textWidth(const std::string& text) {
    int total = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const int g = glyphOf(text[i]);
        if (g < 0) {
            if (text[i] == ' ') total += SPACE_WIDTH;
            continue;
        }
        total += glyphWidth(g);
        if (i + 1 < text.size()) total += GLYPH_GAP;
    }
    return total;
}

// One past the last column the game's pen covers when drawing from x.
int drawnRight(const std::string& text, int x) {
    int pen = x, right = x;
    for (char c : text) {
        const int g = glyphOf(c);
        if (g < 0) {
            if (c == ' ') pen += SPACE_ADVANCE;
            continue;
        }
        right = pen + glyphWidth(g);
        pen = right + GLYPH_GAP;
    }
    return right;
}

}  // namespace

TEST(ScoreRowPictures, TheDotIsANarrowGlyph) {
    ASSERT_EQ(sprites().size(), static_cast<size_t>(SPRITE_FILE_RECORDS));
    EXPECT_LE(glyphWidth(DOT_GLYPH), 6);
    EXPECT_GE(opaqueBox(sprites()[FONT_SPRITE].frames[DOT_GLYPH], 128).width(), 2) << "the dot still shows";
    // The other punctuation stays narrower than the widest letter.
    for (const char* c = ".-!?*+<>()&;"; *c; ++c) {
        EXPECT_LT(glyphWidth(glyphOf(*c)), glyphWidth(glyphOf('W'))) << *c;
    }
}

TEST(ScoreRowPictures, EmptyNameEndsInsideTheNameArea) {
    ASSERT_EQ(sprites().size(), static_cast<size_t>(SPRITE_FILE_RECORDS));
    EXPECT_LT(NAME_PEN_X + textWidth(EMPTY_NAME), MEASURED_EXTENT_LIMIT);
    EXPECT_LT(drawnRight(EMPTY_NAME, NAME_PEN_X), NAME_AREA_RIGHT_X);
}

TEST(ScoreRowPictures, SixWidestDigitsStayClearOfTheEmptyName) {
    ASSERT_EQ(sprites().size(), static_cast<size_t>(SPRITE_FILE_RECORDS));
    char widest = '0';
    for (char d = '0'; d <= '9'; ++d) {
        if (glyphWidth(FIRST_DIGIT_GLYPH + (d - '0')) > glyphWidth(FIRST_DIGIT_GLYPH + (widest - '0'))) widest = d;
    }
    for (const std::string& points : {std::string(6, widest), std::string("999999"), std::string("100000")}) {
        const int left = POINTS_RIGHT_X - textWidth(points);
        EXPECT_EQ(drawnRight(points, left), POINTS_RIGHT_X) << points;
        EXPECT_LT(drawnRight(EMPTY_NAME, NAME_PEN_X), left) << points;
    }
}

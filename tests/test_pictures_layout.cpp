// Pictures against their neighbours on screen: the points of a score row
// beside the dots of an empty name, and the options screen's selection
// arrows beside the volume buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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
// The gap follows each glyph, so six digits 20 wide take 6 x 20 + 5 x 2 = 130 pixels.
constexpr int GLYPH_GAP = 2;
constexpr int SPACE_ADVANCE = 28;
constexpr int SPACE_WIDTH = 30;
constexpr const char* EMPTY_NAME = ". . . . . . . . . . . . . .";
constexpr int FONT_SPRITE = SPRITE_FONT;
constexpr int DOT_GLYPH = 36;
constexpr int FIRST_DIGIT_GLYPH = 26;

// Reads the sprite file on first use and keeps it for the later tests of this file. A function
// that returns a value can't use ASSERT, so a failed read is only recorded here; the tests check
// the record count themselves before they index.
const std::vector<PictureSprite>& sprites() {
    static std::vector<PictureSprite> s;
    if (s.empty()) {
        std::string error;
        EXPECT_TRUE(
            readRecordFile(std::string(NAVRO_GAMEDATA_DIR) + SPRITE_FILE, SPRITE_FILE_RECORDS, s, error))
            << error;
    }
    return s;
}

int glyphOf(char c) {
    // strchr also finds the terminating zero of the charset, so a zero character is turned away
    // first instead of getting an index past the last glyph.
    const char* p = c != 0 ? std::strchr(UPPER_CHARSET, c) : nullptr;
    return p ? static_cast<int>(p - UPPER_CHARSET) : -1;
}

// A glyph of -1 becomes a huge size_t, and at() then throws instead of reading outside the frames.
int glyphWidth(int glyph) { return sprites()[FONT_SPRITE].frames.at(static_cast<size_t>(glyph)).width; }

// The game's measure of a text, from the glyph frames.
int textWidth(const std::string& text) {
    // Measuring and drawing differ by 2 pixels for each space. With a dot 6 wide, ". ." measures 6
    // + 2 + 30 + 6 = 44, while drawnRight from x = 0 gives 6 + 2 + 28 + 6 = 42.
    int total = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const int g = glyphOf(text[i]);
        if (g < 0) {
            // Characters without a glyph, other than the space, add nothing, here as in
            // drawnRight.
            if (text[i] == ' ') total += SPACE_WIDTH;
            continue;
        }
        total += glyphWidth(g);
        // The gap is left out after the text's last character, so a text without spaces measures
        // exactly what it covers.
        if (i + 1 < text.size()) total += GLYPH_GAP;
    }
    return total;
}

// One past the last column the game's pen covers when drawing from x.
int drawnRight(const std::string& text, int x) {
    // The pen runs ahead by gaps and spaces, while right moves only when a glyph is drawn.
    // Trailing spaces therefore don't count, and an empty text gives back x.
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
    // The measured and the drawn extent are checked apart, because the measure counts 30 for a
    // space where the pen moves 28.
    EXPECT_LT(NAME_PEN_X + textWidth(EMPTY_NAME), MEASURED_EXTENT_LIMIT);
    EXPECT_LT(drawnRight(EMPTY_NAME, NAME_PEN_X), NAME_AREA_RIGHT_X);
}

TEST(ScoreRowPictures, SixWidestDigitsStayClearOfTheEmptyName) {
    ASSERT_EQ(sprites().size(), static_cast<size_t>(SPRITE_FILE_RECORDS));
    char widest = '0';
    for (char d = '0'; d <= '9'; ++d) {
        // Relies on the ten digits lying in order from FIRST_DIGIT_GLYPH. On equal widths the
        // earlier digit stays.
        if (glyphWidth(FIRST_DIGIT_GLYPH + (d - '0')) > glyphWidth(FIRST_DIGIT_GLYPH + (widest - '0')))
            widest = d;
    }
    for (const std::string& points : {std::string(6, widest), std::string("999999"), std::string("100000")}) {
        const int left = POINTS_RIGHT_X - textWidth(points);
        // Ties the two helpers together: right alignment uses the measure, and the pen must then
        // end exactly at 740. Six digits 20 wide start at 610.
        EXPECT_EQ(drawnRight(points, left), POINTS_RIGHT_X) << points;
        // drawnRight is one past the last column, so a strict comparison leaves at least one empty
        // column between the dots and the points.
        EXPECT_LT(drawnRight(EMPTY_NAME, NAME_PEN_X), left) << points;
    }
}

namespace {

constexpr int ICON_MUSIC = SPRITE_ICON_MUSIC;
constexpr int ICON_EFFECTS = SPRITE_ICON_EFFECTS;
constexpr int ARROW_RIGHT = SPRITE_ARROW_RIGHT;
constexpr int BUTTONS = 23;
constexpr int BUTTON_UP_LIT = 4;
constexpr int OPTIONS_PANEL = SPRITE_OPTIONS_PANEL;
constexpr int PANEL_FRAME_W = 18;  // the wooden frame around the options panel
constexpr int VISIBLE_ALPHA = 32;

struct Rect {
    int x1, y1, x2, y2;  // corners included, like the game's hot zones
};

// Since corners are included, rectangles that share a single column or row intersect: x2 = 230
// meets x1 = 230, x2 = 229 does not.
bool intersect(const Rect& a, const Rect& b) {
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

// The row's zone: frame 0 of its icon centred on the zone's point, halves
// truncated.
Rect rowZone(int icon, int cx, int cy) {
    const PictureFrame& f = sprites()[static_cast<size_t>(icon)].frames.at(0);
    // With both corners included, an icon 75 wide gives cx - 37 to cx + 37, which is 75 columns,
    // but one 76 wide gives cx - 38 to cx + 38, which is 77.
    return {cx - f.width / 2, cy - f.height / 2, cx + f.width / 2, cy + f.height / 2};
}

// Screen pixels where both frames, drawn by their hot spots, show.
int sharedPixels(const PictureFrame& a, int ax, int ay, const PictureFrame& b, int bx, int by) {
    int shared = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (alphaAt(a, x, y) < VISIBLE_ALPHA) continue;
            // Takes pixel (x, y) of a to the screen and from there into b. With ax = 100, a.hotX =
            // 10 and x = 5 the screen column is 95; with bx = 90 and b.hotX = 20, b starts at 70,
            // so u = 25.
            const int u = ax - a.hotX + x - (bx - b.hotX), v = ay - a.hotY + y - (by - b.hotY);
            if (u >= 0 && v >= 0 && u < b.width && v < b.height && alphaAt(b, u, v) >= VISIBLE_ALPHA)
                ++shared;
        }
    }
    return shared;
}

struct OptionsRow {
    const char* name;
    int icon, zoneX, y;
};

const OptionsRow OPTIONS_ROWS[] = {
    {"effects", ICON_EFFECTS, OPTIONS_EFFECTS_ZONE_X, OPTIONS_EFFECTS_Y},
    {"music", ICON_MUSIC, OPTIONS_MUSIC_ZONE_X, OPTIONS_MUSIC_Y},
};

const Rect VOLUME_ZONES[] = {
    {230, 70, 475, 145}, {476, 70, 720, 145}, {230, 155, 475, 245}, {476, 155, 720, 245}};

}  // namespace

TEST(OptionsRowIcons, TheIconStandsAtTheHotSpotOfEveryFrame) {
    ASSERT_EQ(sprites().size(), static_cast<size_t>(SPRITE_FILE_RECORDS));
    for (const OptionsRow& row : OPTIONS_ROWS) {
        for (const PictureFrame& f : sprites()[static_cast<size_t>(row.icon)].frames) {
            // rowZone looks at frame 0 alone, so the other frames must have its height.
            EXPECT_EQ(f.height, sprites()[static_cast<size_t>(row.icon)].frames[0].height) << row.name;
            const PixelBox ink = opaqueBox(f, VISIBLE_ALPHA);
            EXPECT_LE(ink.width(), 70) << row.name << ": the icon itself keeps its size";
            // Both sides are doubled to avoid halves: ink in columns 10 to 49 gives 60, which
            // matches a hot spot of 30. The allowed 2 is thus one pixel off centre.
            EXPECT_LE(std::abs(ink.x0 + ink.x1 + 1 - 2 * f.hotX), 2) << row.name;
        }
    }
}

TEST(OptionsRowIcons, RowZonesStayOffTheVolumeButtonsZones) {
    ASSERT_EQ(sprites().size(), static_cast<size_t>(SPRITE_FILE_RECORDS));
    for (const OptionsRow& row : OPTIONS_ROWS) {
        const Rect zone = rowZone(row.icon, row.zoneX, row.y);
        for (const Rect& volume : VOLUME_ZONES) EXPECT_FALSE(intersect(zone, volume)) << row.name;
    }
}

TEST(OptionsRowIcons, EffectsArrowsStandClearOfTheButtonInsideThePanel) {
    ASSERT_EQ(sprites().size(), static_cast<size_t>(SPRITE_FILE_RECORDS));
    const Rect zone = rowZone(ICON_EFFECTS, OPTIONS_EFFECTS_ZONE_X, OPTIONS_EFFECTS_Y);
    const int cy = (zone.y1 + zone.y2) / 2;
    // The two arrows move in opposite directions: a zone starting one pixel further left puts the
    // right arrow one pixel further right and the left arrow one further left.
    const int rightX = OPTIONS_ARROW_MIRROR_X - zone.x1;
    const int leftX = zone.x1 - SELECTION_ARROW_OFFSET;
    const PictureFrame& button = sprites()[BUTTONS].frames.at(BUTTON_UP_LIT);
    const PictureFrame& panel = sprites()[OPTIONS_PANEL].frames.at(0);
    // The panel's hot spot is put at the middle of the screen, so its left edge is there less
    // hotX. insideLeft is the first column within the frame, insideRight the first one past the
    // inside.
    const int insideLeft = SCREEN_W / 2 - panel.hotX + PANEL_FRAME_W;
    const int insideRight = SCREEN_W / 2 - panel.hotX + panel.width - PANEL_FRAME_W;
    EXPECT_GE(rightX, 740);
    for (size_t k = 0; k < sprites()[ARROW_RIGHT].frames.size(); ++k) {
        const PictureFrame& arrow = sprites()[ARROW_RIGHT].frames[k];
        EXPECT_EQ(sharedPixels(arrow, rightX, cy, button, OPTIONS_VOLUME_UP_X, OPTIONS_EFFECTS_Y), 0)
            << "frame " << k;
        const PixelBox right = opaqueBox(arrow, VISIBLE_ALPHA);
        EXPECT_LT(rightX - arrow.hotX + right.x1, insideRight) << "frame " << k;
        // The left arrow is the record just before the right one. at() fails the test if it has
        // fewer frames.
        const PictureFrame& leftArrow = sprites()[ARROW_RIGHT - 1].frames.at(k);
        const PixelBox left = opaqueBox(leftArrow, VISIBLE_ALPHA);
        EXPECT_GE(leftX - leftArrow.hotX + left.x0, insideLeft) << "frame " << k;
    }
}

TEST(OptionsRowIcons, MusicArrowStandsAsFarRightAsItsZoneAllows) {
    ASSERT_EQ(sprites().size(), static_cast<size_t>(SPRITE_FILE_RECORDS));
    const Rect zone = rowZone(ICON_MUSIC, OPTIONS_MUSIC_ZONE_X, OPTIONS_MUSIC_Y);
    // One pixel more on each side would reach the volume-down zone.
    EXPECT_EQ(zone.x2 + 1, OPTIONS_VOLUME_ZONES_LEFT);
    const int rightX = OPTIONS_ARROW_MIRROR_X - zone.x1;
    const PictureFrame& button = sprites()[BUTTONS].frames.at(BUTTON_UP_LIT);
    const PixelBox buttonInk = opaqueBox(button, VISIBLE_ALPHA);
    // The arrow's middle is beyond the button: at most its tip meets the rim.
    EXPECT_GE(rightX, OPTIONS_VOLUME_UP_X - button.hotX + buttonInk.x1 + 1);
}

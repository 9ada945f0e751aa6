// The written picture files: the counts and names of "language.dat", the
// frame count, depth, size and hot spot of every sprite the game uses, and
// the memory they take once decoded.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "../assets/pictures/picture_files.h"

using namespace pictures;

namespace {

std::string dataPath(const std::string& name) { return std::string(NAVRO_GAMEDATA_DIR) + name; }

struct PictureFiles {
    LanguageFile languages;
    std::vector<PictureSprite> sprites;
    std::vector<std::vector<PictureSprite>> words;
};

const PictureFiles& files() {
    static PictureFiles f;
    static bool loaded = false;
    if (!loaded) {
        std::string error;
        EXPECT_TRUE(readLanguageFile(dataPath(LANGUAGE_FILE), f.languages, error)) << error;
        EXPECT_TRUE(readRecordFile(dataPath(SPRITE_FILE), SPRITE_FILE_RECORDS, f.sprites, error)) << error;
        for (const std::string& name : f.languages.names) {
            f.words.emplace_back();
            EXPECT_TRUE(readRecordFile(dataPath(name + COMPRESSED_SUFFIX), LANGUAGE_FILE_RECORDS,
                                       f.words.back(), error))
                << error;
        }
        loaded = true;
    }
    return f;
}

uint64_t bytesOf(const PictureSprite& s) {
    uint64_t total = 0;
    for (const PictureFrame& f : s.frames) total += framePixelBytes(f);
    return total;
}

}  // namespace

TEST(PictureFiles, LanguageFileCountsAndNames) {
    const LanguageFile& l = files().languages;
    EXPECT_EQ(l.spriteRecords, SPRITE_FILE_RECORDS);
    EXPECT_EQ(l.languageRecords, LANGUAGE_FILE_RECORDS);
    const char* expected[] = {"Francais", "English", "Deutsch", "Espanol", "Italiano"};
    ASSERT_GE(l.names.size(), 5u);
    ASSERT_LE(l.names.size(), 31u);
    for (size_t k = 0; k < 5; ++k) EXPECT_EQ(l.names[k], expected[k]);
    for (const std::string& name : l.names) {
        EXPECT_LE(name.size(), 15u);
        for (char c : name) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << name;
    }
    ASSERT_EQ(l.namePictures.size(), l.names.size());
    for (const PictureSprite& s : l.namePictures) EXPECT_EQ(s.frames.size(), 1u);
}

TEST(PictureFiles, EveryLanguageFileHoldsAWordPictureForEveryWordOfTheTable) {
    const PictureFiles& f = files();
    ASSERT_EQ(f.words.size(), f.languages.names.size());
    for (size_t k = 0; k < f.words.size(); ++k) {
        ASSERT_EQ(f.words[k].size(), static_cast<size_t>(LANGUAGE_FILE_RECORDS)) << f.languages.names[k];
        for (const PictureSprite& s : f.words[k]) {
            ASSERT_EQ(s.frames.size(), 1u) << f.languages.names[k];
            EXPECT_EQ(s.frames[0].bytesPerPixel, 4);
            EXPECT_EQ(s.frames[0].hotX, s.frames[0].width / 2);
            EXPECT_EQ(s.frames[0].hotY, s.frames[0].height / 2);
        }
    }
}

TEST(PictureFiles, FrameCountOfEverySprite) {
    const std::vector<PictureSprite>& s = files().sprites;
    ASSERT_EQ(s.size(), static_cast<size_t>(SPRITE_FILE_RECORDS));
    for (int id = 0; id < SPRITE_FILE_RECORDS; ++id) {
        EXPECT_EQ(static_cast<int>(s[static_cast<size_t>(id)].frames.size()), SPRITE_FRAME_COUNTS[id])
            << "SpriteId " << id;
    }
    // What the game draws of each: the frames it asks for must exist.
    const struct {
        int id;
        int frames;
    } expected[] = {
        {SPRITE_LOCOMOTIVE, 320},    {SPRITE_TENDER, 320},
        {SPRITE_WAGON_FIRST, 320},   {SPRITE_WAGON_SECOND, 320},
        {SPRITE_WAGON_THIRD, 320},   {SPRITE_WAGON_LAST, 320},
        {SPRITE_ITEM_WAGON, 50},     {SPRITE_ITEM_STRETCH, 50},
        {SPRITE_ITEM_SHRINK, 50},    {SPRITE_ITEM_SPEED, 50},
        {SPRITE_ITEM_LIFE, 50},      {SPRITE_APPEAR, 50},
        {SPRITE_LIFE_ICON, 1},       {SPRITE_RAIL, 11},
        {SPRITE_JUNCTION_ARROW, 12}, {SPRITE_FONT, 50},
        {SPRITE_DIGITS, 10},         {SPRITE_TITLE, 1},
        {SPRITE_MENU_FOOTER, 1},     {SPRITE_POINTER, 20},
        {SPRITE_ARROW_LEFT, 20},     {SPRITE_ARROW_RIGHT, 20},
        {SPRITE_ARROW_BUTTONS, 6},   {SPRITE_ICON_LANGUAGE, 50},
        {SPRITE_ICON_MUSIC, 25},     {SPRITE_ICON_EFFECTS, 25},
        {SPRITE_FULLSCREEN_LEFT, 1}, {SPRITE_FULLSCREEN_RIGHT, 1},
        {SPRITE_OPTIONS_PICTURE, 1}, {SPRITE_OPTIONS_PANEL, 1},
        {SPRITE_MENU_PANEL, 1},      {SPRITE_SIGNS, SIGN_FRAME_COUNT},
        {SPRITE_SPARE_B, 1},         {SPRITE_MENU_BACKDROP, 1},
        {SPRITE_GAME_BACKDROP, 1},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(static_cast<int>(s[static_cast<size_t>(e.id)].frames.size()), e.frames)
            << "SpriteId " << e.id;
    }
    EXPECT_GE(s[SPRITE_DECORATION].frames.size(), 12u) << "at least a dozen decorations";
}

TEST(PictureFiles, DepthsSizesAndHotSpots) {
    const std::vector<PictureSprite>& s = files().sprites;
    ASSERT_EQ(s.size(), static_cast<size_t>(SPRITE_FILE_RECORDS));
    for (int id : {SPRITE_MENU_BACKDROP, SPRITE_GAME_BACKDROP}) {
        const PictureFrame& f = s[static_cast<size_t>(id)].frames[0];
        EXPECT_EQ(f.bytesPerPixel, 3) << "backdrops are opaque";
        EXPECT_EQ(f.width, 800);
        EXPECT_EQ(f.height, 600);
        EXPECT_EQ(f.hotX, 400);
        EXPECT_EQ(f.hotY, 300);
    }
    // The options panel is opaque too: it is only drawn over the menu
    // backdrop, whose pixels fill its rounded corners.
    EXPECT_EQ(s[SPRITE_OPTIONS_PANEL].frames[0].bytesPerPixel, 3);
    for (int id = 0; id < SPRITE_MENU_BACKDROP; ++id) {
        for (const PictureFrame& f : s[static_cast<size_t>(id)].frames) {
            if (id != SPRITE_OPTIONS_PANEL) {
                EXPECT_EQ(f.bytesPerPixel, 4) << "SpriteId " << id;
            }
            if (id == SPRITE_POINTER) {
                EXPECT_EQ(f.hotX, 5);
                EXPECT_EQ(f.hotY, 10);
            } else if (id == SPRITE_MENU_FOOTER) {
                // The menus' footer is drawn at (400, 587) and overhangs its
                // point upwards, steam above the chimney: its lower edge, the
                // bank under the rail, meets the screen's.
                constexpr int FOOTER_POINT_Y = 587;
                EXPECT_EQ(f.hotX, f.width / 2);
                EXPECT_EQ(f.height - f.hotY, 600 - FOOTER_POINT_Y);
                EXPECT_GT(f.hotY, f.height / 2);
            } else {
                EXPECT_EQ(f.hotX, f.width / 2) << "SpriteId " << id;
                EXPECT_EQ(f.hotY, f.height / 2) << "SpriteId " << id;
            }
        }
    }
    for (const PictureFrame& f : s[SPRITE_RAIL].frames) {
        EXPECT_EQ(f.width, 40);
        EXPECT_EQ(f.height, 40);
    }
    for (const PictureFrame& f : s[SPRITE_JUNCTION_ARROW].frames) {
        EXPECT_EQ(f.width, 40);
        EXPECT_EQ(f.height, 40);
    }
    EXPECT_LE(s[SPRITE_LIFE_ICON].frames[0].width, 40);
    EXPECT_LE(s[SPRITE_LIFE_ICON].frames[0].height, 40);
    for (size_t g = 0; g < s[SPRITE_FONT].frames.size(); ++g) {
        const PictureFrame& f = s[SPRITE_FONT].frames[g];
        EXPECT_EQ(f.height, 36) << "one line height for every glyph";
        // The full stop is the one glyph narrower than a thin letter.
        if (g != 36) {
            EXPECT_GE(f.width, 12) << "glyph " << g;
        }
        EXPECT_LE(f.width, 40) << "glyph " << g;
    }
    // The digits: one height, readable on the handheld's display (30 / 2.5
    // = 12 of its pixels), six of them and their gaps inside the panel's
    // 108-pixel score well.
    for (const PictureFrame& f : s[SPRITE_DIGITS].frames) {
        EXPECT_GE(f.width, 8);
        EXPECT_LE(f.width, 17);
        EXPECT_EQ(f.height, 30);
    }
    // One width for every digit but the one, which is narrower: no gap
    // around it.
    for (size_t d = 2; d < s[SPRITE_DIGITS].frames.size(); ++d) {
        EXPECT_EQ(s[SPRITE_DIGITS].frames[d].width, s[SPRITE_DIGITS].frames[0].width) << "digit " << d;
    }
    EXPECT_LT(s[SPRITE_DIGITS].frames[1].width, s[SPRITE_DIGITS].frames[0].width);
    // Every digit's ink comes within 3 pixels of both sides of its frame,
    // so two digits stand at most 7 pixels apart, ink to ink.
    for (size_t d = 0; d < s[SPRITE_DIGITS].frames.size(); ++d) {
        const PictureFrame& f = s[SPRITE_DIGITS].frames[d];
        int left = f.width, right = -1;
        for (int y = 0; y < f.height; ++y) {
            for (int x = 0; x < f.width; ++x) {
                if (f.pixels[static_cast<size_t>((y * f.width + x) * 4 + 3)] > 64) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        EXPECT_LE(left, 3) << "digit " << d;
        EXPECT_GE(right, f.width - 4) << "digit " << d;
    }
    for (int id = SPRITE_ITEM_WAGON; id <= SPRITE_APPEAR; ++id) {
        for (const PictureFrame& f : s[static_cast<size_t>(id)].frames) {
            EXPECT_LE(f.width, 40) << "SpriteId " << id;
            EXPECT_LE(f.height, 40) << "SpriteId " << id;
        }
    }
    // The pointer's tip is an opaque pixel of every frame.
    for (const PictureFrame& f : s[SPRITE_POINTER].frames) EXPECT_GT(alphaAt(f, f.hotX, f.hotY), 128);
    // Panels fit the screen where they are drawn.
    EXPECT_LE(s[SPRITE_OPTIONS_PANEL].frames[0].width, 800);
    EXPECT_LE(s[SPRITE_OPTIONS_PANEL].frames[0].height, 600);
    EXPECT_LE(s[SPRITE_MENU_PANEL].frames[0].width, 560);
    EXPECT_LE(s[SPRITE_MENU_PANEL].frames[0].height, 420);
}

TEST(PictureFiles, LoadingAnimationCoversTheSameDiscInEveryFrame) {
    const PictureSprite& anim = files().languages.loading;
    ASSERT_GE(anim.frames.size(), 2u);
    const PictureFrame& first = anim.frames[0];
    for (const PictureFrame& f : anim.frames) {
        ASSERT_EQ(f.width, first.width);
        ASSERT_EQ(f.height, first.height);
        EXPECT_EQ(f.hotX, f.width / 2);
        EXPECT_EQ(f.hotY, f.height / 2);
        // Drawn over one another without erasing, so no frame may let the
        // one before show through.
        for (int y = 0; y < f.height; ++y) {
            for (int x = 0; x < f.width; ++x) {
                ASSERT_EQ(alphaAt(f, x, y), alphaAt(first, x, y)) << x << "," << y;
            }
        }
    }
}

TEST(PictureFiles, DecodedPicturesFitTheHandheldBudget) {
    const PictureFiles& f = files();
    uint64_t total = 0;
    for (const PictureSprite& s : f.sprites) total += bytesOf(s);
    for (const PictureSprite& s : f.languages.namePictures) total += bytesOf(s);
    total += bytesOf(f.languages.loading);
    uint64_t largestLanguage = 0;
    for (const auto& words : f.words) {
        uint64_t size = 0;
        for (const PictureSprite& s : words) size += bytesOf(s);
        largestLanguage = std::max(largestLanguage, size);
    }
    total += largestLanguage;
    total += 2ull * 800 * 600 * 3;  // the two canvases the game makes at load time
    EXPECT_LE(total, 24ull * 1024 * 1024);
}

TEST(PictureFiles, OptionsPanelCornersMatchTheBackdropBehindThem) {
    const std::vector<PictureSprite>& s = files().sprites;
    ASSERT_EQ(s.size(), static_cast<size_t>(SPRITE_FILE_RECORDS));
    const PictureFrame& panel = s[SPRITE_OPTIONS_PANEL].frames[0];
    const PictureFrame& backdrop = s[SPRITE_MENU_BACKDROP].frames[0];
    const int left = 400 - panel.hotX, top = 300 - panel.hotY;
    for (int y : {0, 1, panel.height - 1}) {
        for (int x : {0, 1, panel.width - 1}) {
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(pixelAt(panel, x, y)[k], pixelAt(backdrop, left + x, top + y)[k]) << x << "," << y;
            }
        }
    }
}

TEST(PictureFiles, OpaqueFramesHaveRowsTheGameCanCopyInOneBlock) {
    // The game copies a frame's pixels in one block; SDL pads 3-byte rows to
    // a multiple of 4 bytes, so opaque frames keep widths that need none.
    for (const PictureSprite& s : files().sprites) {
        for (const PictureFrame& f : s.frames) {
            if (f.bytesPerPixel == 3) {
                EXPECT_EQ(f.width % 4, 0) << f.width;
            }
        }
    }
}

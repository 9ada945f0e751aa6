// Every word picture of every language fits the place the game draws it:
// menu items with their selection arrows inside the menu panel, the panel
// labels inside the side panel, the prompt over the board and under the
// score table, the back label on the options screen, the language names in
// their columns.

#include <gtest/gtest.h>

#include "../assets/pictures/picture_files.h"

using namespace pictures;

namespace {

std::string dataPath(const std::string& name) { return std::string(NAVRO_GAMEDATA_DIR) + name; }

}  // namespace

TEST(LabelPictures, EveryLabelFitsItsPlaceInEveryLanguage) {
    LanguageFile languages;
    std::string error;
    ASSERT_TRUE(readLanguageFile(dataPath(LANGUAGE_FILE), languages, error)) << error;
    ASSERT_FALSE(languages.names.empty());
    for (const std::string& name : languages.names) {
        std::vector<PictureSprite> words;
        ASSERT_TRUE(readRecordFile(dataPath(name + COMPRESSED_SUFFIX), LANGUAGE_FILE_RECORDS, words, error))
            << error;
        for (const LabelPlace& place : LABEL_PLACES) {
            const PictureFrame& f =
                words[static_cast<size_t>(place.spriteId - FIRST_WORD_SPRITE)].frames.at(0);
            // A negative x places the left edge; otherwise the hot spot.
            const int left = place.x < 0 ? -place.x : place.x - f.hotX;
            const int top = place.y - f.hotY;
            EXPECT_GE(left, place.x1)
                << name << " SpriteId " << place.spriteId << " at " << place.x << "," << place.y;
            EXPECT_LE(left + f.width, place.x2)
                << name << " SpriteId " << place.spriteId << " at " << place.x << "," << place.y;
            EXPECT_GE(top, place.y1) << name << " SpriteId " << place.spriteId << " at " << place.x << ","
                                     << place.y;
            EXPECT_LE(top + f.height, place.y2)
                << name << " SpriteId " << place.spriteId << " at " << place.x << "," << place.y;
        }
    }
}

TEST(LabelPictures, EveryPlaceOfTheGameIsChecked) {
    // Each word picture that the game draws has at least one place.
    for (int id = FIRST_WORD_SPRITE; id < FIRST_WORD_SPRITE + LANGUAGE_FILE_RECORDS; ++id) {
        bool found = false;
        for (const LabelPlace& place : LABEL_PLACES) found = found || place.spriteId == id;
        EXPECT_TRUE(found) << "SpriteId " << id;
    }
}

TEST(LabelPictures, LanguageNamesFitTheirColumnsWithTheirArrows) {
    LanguageFile languages;
    std::string error;
    ASSERT_TRUE(readLanguageFile(dataPath(LANGUAGE_FILE), languages, error)) << error;
    const int n = static_cast<int>(languages.names.size());
    const int rows = (n + 2) / 3, spacing = 600 / (rows + 1);
    for (int k = 0; k < n; ++k) {
        const PictureFrame& f = languages.namePictures[static_cast<size_t>(k)].frames.at(0);
        EXPECT_LE(f.width, LANGUAGE_NAME_MAX_W) << languages.names[static_cast<size_t>(k)];
        EXPECT_LT(f.height, spacing) << languages.names[static_cast<size_t>(k)];
        // The arrows stand 5 pixels outside the picture, centred on its edge
        // there, and stay inside the picture's column of 266 pixels.
        const int x = (k / rows) * 266 + 133;
        const int arrowLeft = x - f.hotX - 5 - 18, arrowRight = x - f.hotX + f.width + 5 + 18;
        EXPECT_GE(arrowLeft, x - 133) << languages.names[static_cast<size_t>(k)];
        EXPECT_LE(arrowRight, x + 133) << languages.names[static_cast<size_t>(k)];
    }
}

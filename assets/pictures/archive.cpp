#include "archive.h"

#include "picture_table.h"

namespace pictures {

std::vector<PictureSprite> makeSpriteFileSprites() {
    std::vector<PictureSprite> s;
    for (int kind = SPRITE_LOCOMOTIVE; kind <= SPRITE_WAGON_LAST; ++kind) s.push_back(makeTrainElement(kind));
    for (int id = SPRITE_ITEM_WAGON; id <= SPRITE_ITEM_LIFE; ++id) s.push_back(makeItem(id));
    s.push_back(makeAppearance());
    s.push_back(makeLifeIcon());
    s.push_back(makeRailPieces());
    s.push_back(makeJunctionArrows());
    s.push_back(makeFont());
    s.push_back(makeDigits());
    s.push_back(makeTitle());
    s.push_back(makeFooter());
    s.push_back(makeDecorations());
    s.push_back(makePointer());
    s.push_back(makeSelectionArrow(true));
    s.push_back(makeSelectionArrow(false));
    s.push_back(makeArrowButtons());
    s.push_back(makeGlobe());
    s.push_back(makeMusicIcon());
    s.push_back(makeEffectsIcon());
    s.push_back(makeScreenModePicture(true));
    s.push_back(makeScreenModePicture(false));
    s.push_back(makeOptionsPicture());
    const PictureSprite menuBackdrop = makeMenuBackdrop();
    s.push_back(makeOptionsPanel(menuBackdrop.frames[0]));
    s.push_back(makeMenuPanel());
    s.push_back(makeSigns());
    s.push_back(makeSpare(1));
    s.push_back(menuBackdrop);
    s.push_back(makeGameBackdrop());
    return s;
}

bool recordsOf(const std::vector<PictureSprite>& sprites, std::vector<uint8_t>& out) {
    for (const PictureSprite& sprite : sprites) {
        if (!appendRecord(out, sprite)) return false;
    }
    return true;
}

bool languageFileOf(const std::vector<Language>& languages, std::vector<uint8_t>& out) {
    appendU16(out, SPRITE_FILE_RECORDS);
    appendU16(out, LANGUAGE_FILE_RECORDS);
    appendU16(out, static_cast<int>(languages.size()));
    for (const Language& language : languages) {
        out.insert(out.end(), language.name.begin(), language.name.end());
        out.push_back(0);
    }
    for (const Language& language : languages) {
        if (!appendRecord(out, makeLanguagePicture(language))) return false;
    }
    return appendRecord(out, makeLoadingAnimation());
}

std::vector<PictureSprite> makeWordSprites(const Language& language) {
    std::vector<PictureSprite> s;
    for (int k = 0; k < LANGUAGE_FILE_RECORDS; ++k) {
        s.push_back(makeWordPicture(FIRST_WORD_SPRITE + k, language.words[static_cast<size_t>(k)]));
    }
    return s;
}

uint64_t decodedBytes(const PictureSprite& sprite) {
    uint64_t total = 0;
    for (const PictureFrame& f : sprite.frames) total += framePixelBytes(f);
    return total;
}

}  // namespace pictures

/*
 * Gathers the pictures drawn by the separate makers into the lists and byte streams of the picture
 * files. The sprite file starts from the PICTURE_KINDS table, whose order and source field decide
 * which pictures are made and where they stand; a switch links each id to its maker. Sprites are
 * then turned into records appended to a byte buffer. The language file has its own layout, with
 * counts and names ahead of its records, while a language's words become a plain list of sprites.
 */
#include "archive.h"

#include "picture_table.h"

namespace pictures {

namespace {

// The maker of each picture of "sprites.dat"; a picture of another file
// gives none, and so does one without its case here, which the generator
// then refuses, naming it (its frames are not the table's).
PictureSprite makeSpriteFilePicture(SpriteId id, const PictureSprite& menuBackdrop) {
    // A new picture of the sprite file needs both its entry in PICTURE_KINDS and a case here.
    switch (id) {
    case SPRITE_LOCOMOTIVE:
    case SPRITE_TENDER:
    case SPRITE_WAGON_FIRST:
    case SPRITE_WAGON_SECOND:
    case SPRITE_WAGON_THIRD:
    case SPRITE_WAGON_LAST:
        return makeTrainElement(id);
    case SPRITE_ITEM_WAGON:
    case SPRITE_ITEM_STRETCH:
    case SPRITE_ITEM_SHRINK:
    case SPRITE_ITEM_SPEED:
    case SPRITE_ITEM_LIFE:
        return makeItem(id);
    case SPRITE_APPEAR:
        return makeAppearance();
    case SPRITE_LIFE_ICON:
        return makeLifeIcon();
    case SPRITE_RAIL:
        return makeRailPieces();
    case SPRITE_JUNCTION_ARROW:
        return makeJunctionArrows();
    case SPRITE_FONT:
        return makeFont();
    case SPRITE_DIGITS:
        return makeDigits();
    case SPRITE_TITLE:
        return makeTitle();
    case SPRITE_MENU_FOOTER:
        return makeFooter();
    case SPRITE_DECORATION:
        return makeDecorations();
    case SPRITE_POINTER:
        return makePointer();
    case SPRITE_ARROW_LEFT:
        return makeSelectionArrow(true);
    case SPRITE_ARROW_RIGHT:
        return makeSelectionArrow(false);
    case SPRITE_ARROW_BUTTONS:
        return makeArrowButtons();
    case SPRITE_ICON_LANGUAGE:
        return makeGlobe();
    case SPRITE_ICON_MUSIC:
        return makeMusicIcon();
    case SPRITE_ICON_EFFECTS:
        return makeEffectsIcon();
    case SPRITE_FULLSCREEN_LEFT:
        return makeScreenModePicture(true);
    case SPRITE_FULLSCREEN_RIGHT:
        return makeScreenModePicture(false);
    case SPRITE_OPTIONS_PICTURE:
        return makeOptionsPicture();
    case SPRITE_OPTIONS_PANEL:
        // Uses the first frame of the backdrop, so the backdrop must be made before the loop and
        // hold at least one frame.
        return makeOptionsPanel(menuBackdrop.frames[0]);
    case SPRITE_MENU_PANEL:
        return makeMenuPanel();
    case SPRITE_SIGNS:
        return makeSigns();
    case SPRITE_SPARE_B:
        return makeSpare(1);
    case SPRITE_MENU_BACKDROP:
        return menuBackdrop;
    case SPRITE_GAME_BACKDROP:
        return makeGameBackdrop();
    default:
        break;
    }
    // An empty sprite keeps its place in the list, so the pictures after it do not shift.
    return {};
}

}  // namespace

std::vector<PictureSprite> makeSpriteFileSprites() {
    // The options panel shows the menu backdrop through it.
    const PictureSprite menuBackdrop = makeMenuBackdrop();
    std::vector<PictureSprite> s;
    // The table's order becomes the order of the records, which carries over to the file.
    for (const PictureKind& kind : PICTURE_KINDS) {
        if (kind.source == IN_SPRITE_FILE) s.push_back(makeSpriteFilePicture(kind.id, menuBackdrop));
    }
    return s;
}

// Appends to `out` without clearing it. On false, the records before the refused sprite are still
// in the buffer, so the caller must not use it as a file.
bool recordsOf(const std::vector<PictureSprite>& sprites, std::vector<uint8_t>& out) {
    for (const PictureSprite& sprite : sprites) {
        if (!appendRecord(out, sprite)) return false;
    }
    return true;
}

// With two languages the order is: three counts, two names, two pictures, the loading animation.
// On false, `out` holds a partial file.
bool languageFileOf(const std::vector<Language>& languages, std::vector<uint8_t>& out) {
    appendU16(out, SPRITE_FILE_RECORDS);
    appendU16(out, LANGUAGE_FILE_RECORDS);
    appendU16(out, static_cast<int>(languages.size()));
    for (const Language& language : languages) {
        out.insert(out.end(), language.name.begin(), language.name.end());
        // The zero byte ends the name, as no length is written; a name must therefore hold no zero
        // byte itself.
        out.push_back(0);
    }
    for (const Language& language : languages) {
        if (!appendRecord(out, makeLanguagePicture(language))) return false;
    }
    return appendRecord(out, makeLoadingAnimation());
}

// Word k belongs to the sprite FIRST_WORD_SPRITE + k, so `language.words` must hold at least
// LANGUAGE_FILE_RECORDS entries in that same order.
std::vector<PictureSprite> makeWordSprites(const Language& language) {
    std::vector<PictureSprite> s;
    for (int k = 0; k < LANGUAGE_FILE_RECORDS; ++k) {
        s.push_back(makeWordPicture(FIRST_WORD_SPRITE + k, language.words[static_cast<size_t>(k)]));
    }
    return s;
}

uint64_t decodedBytes(const PictureSprite& sprite) {
    // Summed in 64 bits; a sprite without frames counts 0.
    uint64_t total = 0;
    for (const PictureFrame& f : sprite.frames) total += framePixelBytes(f);
    return total;
}

}  // namespace pictures

// The generator's picture makers, one per SpriteId (or family of them).
// Each returns the finished sprite, frames in the order the game reads them.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"
#include "sprite_record.h"

namespace pictures {

// Train elements, by SpriteId: the locomotive, the tender, the four wagons.
PictureSprite makeTrainElement(int kind);
// Draws element `kind` heading up, centred on the origin, wheels at `phase`
// radians of their turn.
void drawTrainElement(cairo_t* cr, int kind, double phase);

// The items (by SpriteId), a new wagon's appearance, the life icon.
PictureSprite makeItem(int spriteId);
PictureSprite makeAppearance();
PictureSprite makeLifeIcon();
void drawHeart(cairo_t* cr, double cx, double cy, double size, const Rgb& fill);

// Rail pieces and the junction arrows.
PictureSprite makeRailPieces();
PictureSprite makeJunctionArrows();
// Draws the rails joining the given sides (bits: 8 up, 4 down, 2 left,
// 1 right) into a 40 x 40 cell whose top-left corner is at the origin.
void drawRailCell(cairo_t* cr, int sides);

// Font, digits, title.
PictureSprite makeFont();
PictureSprite makeDigits();
PictureSprite makeTitle();

// The train from the side, facing right, its rail at y = base: 41 long and
// 32 tall at scale 1 (the wagon 30 long and 29 tall).
void drawSideLocomotive(cairo_t* cr, double x, double base, double scale);
void drawSideWagon(cairo_t* cr, double x, double base, double scale, const Rgb& colour);

// Menu pieces: the footer, the pointer to the menu panel, the spare.
PictureSprite makeFooter();
PictureSprite makePointer();
PictureSprite makeSelectionArrow(bool left);
PictureSprite makeArrowButtons();
PictureSprite makeGlobe();
PictureSprite makeMusicIcon();
PictureSprite makeEffectsIcon();
PictureSprite makeScreenModePicture(bool fullScreen);
PictureSprite makeOptionsPicture();
PictureSprite makeOptionsPanel(const PictureFrame& menuBackdrop);
PictureSprite makeMenuPanel();
PictureSprite makeSpare(int which);
// The signs, SPRITE_SIGNS: one frame per SignFrame (gfx/layout.h).
PictureSprite makeSigns();
// A framed signboard: wooden frame with rivets round a dark green board.
void signBoard(cairo_t* cr, double x, double y, double w, double h, double border);

// Scenery: decorations, menu backdrop, game backdrop.
PictureSprite makeDecorations();
PictureSprite makeMenuBackdrop();
PictureSprite makeGameBackdrop();

// The loading animation, SPRITE_LOADING.
PictureSprite makeLoadingAnimation();

// ---------------------------------------------------------------------------
// Languages and their words.

struct Language {
    std::string name;                // the file name: short plain ASCII
    std::string displayName;         // the proper spelling, UTF-8
    std::string flag;                // "fr", "gb", "de", "es", "it" or empty
    std::vector<std::string> words;  // the word pictures, in SpriteId order
};

// Reads the word table; false with a message on stderr when it is malformed.
bool readLanguages(const std::string& path, std::vector<Language>& languages);

// The word picture `spriteId` (one of the word file's) showing `text`.
PictureSprite makeWordPicture(int spriteId, const std::string& text);
// The language screen's picture of a language: its flag and its name.
PictureSprite makeLanguagePicture(const Language& language);

}  // namespace pictures

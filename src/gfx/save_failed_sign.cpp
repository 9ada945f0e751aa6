// The sign that tells the player a save failed: a diskette crossed out in
// red. It carries no word, so it reads the same in every language, and it
// is drawn from filled rectangles, needing no picture from the data files.
#include "gfx/gfx.h"
#include "platform/platform.h"

#include <algorithm>

namespace {

struct Colour {
    Uint8 r, g, b;
};
constexpr Colour OUTLINE = {16, 16, 24};
constexpr Colour DISK_BODY = {44, 78, 170};
constexpr Colour SHUTTER = {196, 200, 210};
constexpr Colour SHUTTER_SLOT = {44, 78, 170};
constexpr Colour LABEL = {245, 245, 240};
constexpr Colour LABEL_LINES = {150, 160, 190};
constexpr Colour CROSS_EDGE = {255, 255, 255};
constexpr Colour CROSS = {215, 24, 24};

// Proportions of the sign, in parts of its size.
constexpr int OUTLINE_PARTS = 28;        // outline: size / 28
constexpr int SHUTTER_WIDTH_PARTS = 2;   // shutter: half the width
constexpr int SHUTTER_HEIGHT_PARTS = 3;  // and a third of the height
constexpr int LABEL_INSET_PARTS = 7;     // label: inset by size / 7
constexpr int LABEL_HEIGHT_PARTS = 5;    // two fifths of the height
constexpr int CROSS_PARTS = 9;           // cross strokes: size / 9 wide
constexpr int CROSS_EDGE_PARTS = 28;     // their white edge: size / 28

void fill(SDL_Surface* target, int x, int y, int w, int h, Colour c) {
    if (w <= 0 || h <= 0) {
        return;
    }
    SDL_Rect rect = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                     static_cast<Uint16>(h)};
    SDL_FillRect(target, &rect, SDL_MapRGB(target->format, c.r, c.g, c.b));
}

// A square brush of width `thickness` dragged from one corner of the box to
// the opposite one, one pixel step at a time.
void stroke(SDL_Surface* target, int x, int y, int size, bool falling, int thickness, Colour c) {
    for (int step = 0; step <= size - thickness; ++step) {
        const int row = falling ? y + step : y + size - thickness - step;
        fill(target, x + step, row, thickness, thickness, c);
    }
}

void drawDiskette(SDL_Surface* target, int x, int y, int size) {
    const int edge = std::max(1, size / OUTLINE_PARTS);
    fill(target, x, y, size, size, OUTLINE);
    fill(target, x + edge, y + edge, size - 2 * edge, size - 2 * edge, DISK_BODY);
    // The metal shutter at the top, with its slot.
    const int shutterW = size / SHUTTER_WIDTH_PARTS;
    const int shutterH = size / SHUTTER_HEIGHT_PARTS;
    const int shutterX = x + (size - shutterW) / 2;
    fill(target, shutterX - edge, y + edge, shutterW + 2 * edge, shutterH + edge, OUTLINE);
    fill(target, shutterX, y + edge, shutterW, shutterH, SHUTTER);
    fill(target, shutterX + shutterW / 2, y + edge + shutterH / 5, shutterW / 4, shutterH * 3 / 5,
         SHUTTER_SLOT);
    // The paper label at the bottom, with its ruled lines.
    const int inset = size / LABEL_INSET_PARTS;
    const int labelH = size * 2 / LABEL_HEIGHT_PARTS;
    const int labelY = y + size - edge - labelH;
    fill(target, x + inset, labelY, size - 2 * inset, labelH, LABEL);
    for (int line = 1; line <= 3; ++line) {
        fill(target, x + inset + edge * 2, labelY + line * labelH / 4, size - 2 * inset - edge * 4, edge,
             LABEL_LINES);
    }
}

}  // namespace

void drawSaveFailedSign(SDL_Surface* target, int32_t cx, int32_t cy, int32_t size) {
    if (target == nullptr || size <= 0) {
        return;
    }
    const bool onPicture = target == LogicalScreen;
    if (onPicture) {
        completeLogicalScreen();
    }
    const int x = cx - size / 2;
    const int y = cy - size / 2;
    drawDiskette(target, x, y, size);
    const int thickness = std::max(2, size / CROSS_PARTS);
    const int edge = std::max(1, size / CROSS_EDGE_PARTS);
    for (bool falling : {true, false}) {
        stroke(target, x - edge, y - edge, size + 2 * edge, falling, thickness + 2 * edge, CROSS_EDGE);
    }
    for (bool falling : {true, false}) {
        stroke(target, x, y, size, falling, thickness, CROSS);
    }
    if (onPicture) {
        // The cross's white edge reaches past the diskette on every side.
        const int reach = edge + 1;
        logicalScreenDrawnDirectly(SDL_Rect{static_cast<Sint16>(x - reach), static_cast<Sint16>(y - reach),
                                            static_cast<Uint16>(size + 2 * reach),
                                            static_cast<Uint16>(size + 2 * reach)});
    }
}

// What the three files of the picture journal share: the operations kept,
// the grid of cells, and the one SampledPicture of the game.
// picture_journal.cpp takes the operations and hands out the whole
// picture, picture_journal_cells.cpp decides which of them still show, and
// picture_journal_show.cpp puts the sampled picture on the display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/gfx_local.h"

namespace journal {

enum OpKind : int32_t { OP_FRAME, OP_COPY, OP_LINE };

struct PictureOp {
    int32_t kind = OP_FRAME;
    const Sprite* sprite = nullptr;  // OP_FRAME
    SDL_Surface* source = nullptr;   // the surface read: the frame, or the copy's source
    int32_t frame = 0;
    // OP_FRAME: the drawing point; OP_COPY: the source rectangle and the
    // destination's corner; OP_LINE: its two ends.
    int32_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    bool fromDrawList = false;
    bool visible = false;
    ClippedBlit clip = {};  // what it covers on the picture (a line: its box)
};

inline bool sameOp(const PictureOp& x, const PictureOp& y) {
    return x.kind == y.kind && x.sprite == y.sprite && x.source == y.source && x.frame == y.frame &&
           x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.e == y.e && x.f == y.f;
}

inline bool contains(const ClippedBlit& outer, const ClippedBlit& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

struct Entry {
    PictureOp op;
    int32_t next;  // the earlier entry kept on the very same rectangle, or -1
    bool live;
    bool drawn;  // changes the picture from what the base's cells hold
};

// Cells of 16 x 16 picture pixels.
constexpr int CELL_SHIFT = 4;
constexpr int GRID_COLUMNS = (LOGICAL_WIDTH + (1 << CELL_SHIFT) - 1) >> CELL_SHIFT;
constexpr int GRID_ROWS = (LOGICAL_HEIGHT + (1 << CELL_SHIFT) - 1) >> CELL_SHIFT;
constexpr int CELL_COUNT = GRID_COLUMNS * GRID_ROWS;

// The entries drawn on each exact rectangle, for the restores that put back
// what a draw list drew.
constexpr uint32_t RECT_TABLE_SIZE = 1u << 13;
struct RectSlot {
    uint64_t key;
    int32_t head;
    uint32_t generation;
};

// Past this many kept operations the journal is drawn whole and starts
// again (a screen that only ever adds to its picture).
constexpr size_t JOURNAL_LIMIT = 8192;
constexpr size_t SWEEP_MARGIN = 256;
// A frame is compared with the one before only up to this many operations.
constexpr size_t COMPARED_OPERATIONS = 64;

struct SampledPicture {
    bool wanted = true;
    bool active = false;
    SDL_Surface* logical = nullptr;
    SDL_Surface* video = nullptr;
    uint32_t mode = 0;
    const DisplaySamples* samples = nullptr;
    SDL_Surface* display = nullptr;  // the 320 x 240 picture
    // What the display surface shows.
    bool shownValid = false;
    SDL_Surface* shownOn = nullptr;
    uint32_t shownMode = 0;
    // This frame's operations, not drawn yet, and the frame before's.
    std::vector<PictureOp> pending;
    std::vector<PictureOp> previous;
    std::vector<PictureOp> executed;
    bool frameComparable = false;
    bool previousComparable = false;

    std::vector<Entry> journal;
    size_t keptAfterSweep = 0;
    size_t liveEntries = 0;
    Uint16 drawnCount[CELL_COUNT] = {};
    // The cells a kept restore may stand on: set when one is kept, made
    // exact again by each sweep. A restore that goes leaves its mark, which
    // only makes a later copy there wait in the journal.
    uint8_t restoreMark[CELL_COUNT] = {};
    // The surface each cell of the base holds at the same place, or null;
    // `uniformTag`, when not null, is the one every cell holds.
    const SDL_Surface* tag[CELL_COUNT] = {};
    const SDL_Surface* uniformTag = nullptr;
    RectSlot rects[RECT_TABLE_SIZE] = {};
    uint32_t generation = 1;
};
// The game's sampled picture, made on first use; null until then.
extern SampledPicture* picture;
SampledPicture& state();

// Calls `visit` with each cell index the rectangle touches, until it gives
// false; false then.
template <typename Visit>
bool eachCell(const ClippedBlit& r, Visit visit) {
    const int x0 = r.left >> CELL_SHIFT, x1 = (r.right - 1) >> CELL_SHIFT;
    const int y0 = r.top >> CELL_SHIFT, y1 = (r.bottom - 1) >> CELL_SHIFT;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (!visit(y * GRID_COLUMNS + x)) {
                return false;
            }
        }
    }
    return true;
}

// picture_journal_cells.cpp: the operation drawn whole onto LogicalScreen;
// the journal's side of an operation the display has just got; a journal
// emptied, its cells' counts with it.
void drawWhole(const PictureOp& op);
void record(SampledPicture& s, const PictureOp& op);
void clearJournal(SampledPicture& s);

// picture_journal.cpp: this frame's operations drawn onto the display and
// recorded; the journal drawn whole onto LogicalScreen, which then is the
// picture.
void executePending(SampledPicture& s);
void flushJournal(SampledPicture& s);

// picture_journal_show.cpp: the sampled picture given up (its journal
// drawn whole first), and taken up again or kept for the video surface and
// mode of the moment (false when the display is not the handheld's); the
// journal drawn whole, for whatever needs the picture whole.
void deactivate(SampledPicture& s);
bool refreshActivation();
void completeSampled();

}  // namespace journal

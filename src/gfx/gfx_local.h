// Helpers shared by the graphics files.
#pragma once

#include <algorithm>
#include <cmath>

#include "gfx/gfx.h"
#include "gfx/line_points.h"
#include "platform/platform.h"

// An SDL rectangle from wide integers, saturated to what SDL_Rect can hold
// so that far-off coordinates are clipped by SDL instead of wrapping round
// onto the screen.
SDL_Rect makeRect(int32_t x, int32_t y, int32_t w, int32_t h);
// Called whenever the sprite bank is made or destroyed: the draw lists
// forget the copies they made of the old canvases, which must not stand for
// new canvases that happen to get the same memory.
void forgetCanvasCopies();
// Draws an alpha frame by its runs at `destination` (its top-left corner)
// on `target`, clipped as SDL_UpperBlit clips; false, having drawn nothing,
// when the runs do not apply (no runs, a target in another layout, or an
// SDL whose blend differs), and the caller then blits with SDL.
bool blitByRuns(FrameRuns* runs, SDL_Surface* frame, SDL_Rect destination, SDL_Surface* target);
// Frees what buildFrameRuns made; null is ignored.
void freeFrameRuns(FrameRuns* runs);
// Converts a whole 24-bit canvas in the pictures' layout into `copy`, of
// its size in 565, with the pixels SDL_BlitSurface would give; false,
// having done nothing, for any other layout or an SDL that converts
// otherwise (the caller then blits).
bool convertCanvas(SDL_Surface* canvas, SDL_Surface* copy);
// Whether the game's own ways of drawing are on (see enableRunBlits).
bool runBlitsEnabled();

// ---------------------------------------------------------------------------
// Drawing through the display's samples (sampled_draw.cpp, picture_journal.cpp).

// A blit clipped as SDL_UpperBlit clips it onto LogicalScreen: picture
// rectangle [left, right) x [top, bottom) takes the source pixels from
// (sourceX, sourceY) on.
struct ClippedBlit {
    int32_t sourceX, sourceY;
    int32_t left, top, right, bottom;
};
// False when nothing of the blit lands on the picture; the source is
// `width` x `height` in the second form.
bool clipOntoPicture(const SDL_Surface* source, SDL_Rect from, int32_t toX, int32_t toY, ClippedBlit& out);
bool clipOntoPicture(int32_t width, int32_t height, SDL_Rect from, int32_t toX, int32_t toY,
                     ClippedBlit& out);
// The display pixels a clipped blit covers: columns [firstColumn,
// endColumn) and rows [firstRow, endRow), and the frame column each of them
// reads.
struct SampleWindow {
    int32_t firstColumn, endColumn, firstRow, endRow;
    const DisplaySamples* samples;
    const ClippedBlit* blit;
};
// SDL keeps the top five bits of alpha when it blends onto 565.
constexpr int ALPHA_TO_FIVE_BITS = 27;
constexpr unsigned FIVE_BIT_OPAQUE = 31;
// The smallest ARGB values whose five-bit alpha is above 0, and is 31.
constexpr Uint32 FIRST_VISIBLE = 1u << ALPHA_TO_FIVE_BITS;
constexpr Uint32 FIRST_OPAQUE = FIVE_BIT_OPAQUE << ALPHA_TO_FIVE_BITS;

inline Uint16 opaque565(Uint32 s) {
    return static_cast<Uint16>((s >> 8 & 0xF800) + (s >> 5 & 0x7E0) + (s >> 3 & 0x1F));
}

// Source and screen pixel spread as G0R0B (6, 5, 5 bits with gaps) and all
// three channels blended in one multiplication, as SDL does.
inline Uint16 blend565(Uint32 s, Uint16 screen) {
    const unsigned alpha = s >> ALPHA_TO_FIVE_BITS;
    s = ((s & 0xFC00) << 11) + (s >> 8 & 0xF800) + (s >> 3 & 0x1F);
    Uint32 d = screen;
    d = (d | d << 16) & 0x07E0F81F;
    d += (s - d) * alpha >> 5;
    d &= 0x07E0F81F;
    return static_cast<Uint16>(d | d >> 16);
}

// Where an alpha frame's sampled spans lie (sampled_runs.cpp): one per
// phase of the shrink's period it has been drawn at, in a store that is
// emptied whole when full (`generation` then no longer matches).
struct SampledPhases {
    uint32_t generation = 0;
    uint32_t table = 0;
};
// The pixels of frame row `y` at `count` frame columns, given in rising
// order, as the sampled drawing reads them, one word a pixel: 0 for a
// clear pixel, the ARGB word of a translucent one, OPAQUE_SAMPLE with the
// 565 colour in its low half for an opaque one. `frame` is what the reader
// was given with it (the frame's surface, or its runs alone).
using FrameRowReader = void (*)(const void* frame, int y, const Uint16* columns, size_t count, Uint32* words);
constexpr Uint32 OPAQUE_SAMPLE = 0xFF000000;
// Draws an alpha frame of `width` x `height` that lies whole on the picture
// onto the 16-bit display from its sampled spans, made at the first such
// draw; false, having drawn nothing, when the frame is clipped or its
// place's samples are not those of its phase.
bool blitPresampled(SampledPhases& phases, int width, int height, FrameRowReader read, const void* frame,
                    const SampleWindow& window, SDL_Surface* display);
// Blends the sampled pixels of an alpha frame by its runs' arithmetic onto
// the 16-bit display; false, having drawn nothing, where blitByRuns would
// refuse the frame.
bool blendSampledByRuns(FrameRuns* runs, SDL_Surface* frame, const SampleWindow& window,
                        SDL_Surface* display);
// Writes onto the display what the blit writes on the picture's sampled
// pixels, with the same arithmetic (the game's own, or SDL's on a gathered
// copy of the sampled source pixels).
void sampleBlit(SDL_Surface* source, FrameRuns* runs, const ClippedBlit& blit, SDL_Surface* display,
                const DisplaySamples& samples);
// The sampled pixels of a coupling line, white, on the display.
void sampleLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, SDL_Surface* display,
                const DisplaySamples& samples);
// The sampled pixels of the picture's `area` (left, top, right, bottom)
// onto the display.
void sampleArea(SDL_Surface* picture, const ClippedBlit& area, SDL_Surface* display,
                const DisplaySamples& samples);
// Every sampled pixel of the picture onto the display.
void sampleWholePicture(SDL_Surface* picture, SDL_Surface* display, const DisplaySamples& samples);
// Called when a surface that restores copy from changes or goes: its
// sampled copy is made again at its next use (null: every one).
void forgetSampledSource(const SDL_Surface* source);
// The points a coupling line sets, in order; `visit` gets each inside the
// picture and the line's box.
template <typename Visit>
void forEachLinePoint(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int32_t height,
                      Visit visit);

// True while LogicalScreen's drawing goes through the display's samples:
// the primitives then hand their work to the picture's journal.
bool drawingThroughSamples();
// The primitives' work on LogicalScreen, handed to the journal; called only
// while drawingThroughSamples() holds.
void journalFrame(const Sprite& sprite, int32_t frame, int32_t x, int32_t y);
void journalCopy(SDL_Surface* source, SDL_Rect from, int32_t toX, int32_t toY, bool fromDrawList);
void journalLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Called before a surface that the journal may read changes or goes (a
// canvas drawn on; null for any): what still reads it is drawn first, and
// nothing of the base counts as that surface's pixels.
void pictureSourceChanges(const SDL_Surface* source);
// The same for every frame of a sprite that is released.
void pictureSpriteGoes(const Sprite& sprite);
// True while the handheld's picture still needs the sprite's frames.
bool pictureReadsSprite(const Sprite& sprite);
// Called by a draw list's reset before it refreshes the canvas copy: when
// `cover` hides the whole picture, everything drawn before is forgotten;
// otherwise the whole picture is drawn first.
void pictureAboutToBeCovered(SDL_Rect cover);
// What restoreFrameArea and restoreRect put back: the rectangle a frame
// (which the sprite has) covers when drawn by its hot spot at (x, y), and
// the box of a line's two ends.
SDL_Rect frameArea(const Sprite& sprite, int32_t x, int32_t y, int32_t frame);
SDL_Rect lineBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Copies `area` of `source` back to the same place of LogicalScreen, or
// hands the copy to the journal when `sampled` (drawingThroughSamples(),
// asked once by a caller that puts back many), told whether a draw list
// puts back what it drew itself (the very rectangle of an earlier frame
// or line). Both surfaces exist.
void putBack(SDL_Surface* source, SDL_Rect area, bool fromDrawList, bool sampled);
// The whole-picture primitives, which the journal replays.
int drawFrameWhole(const Sprite& sprite, int32_t x, int32_t y, int32_t frame, SDL_Surface* target);
void drawLineWhole(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// forEachLinePoint with its coordinates summed as `Sum` sums them.
template <typename Sum, typename Step, typename Visit>
void walkLinePoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int32_t height,
                    int32_t steps, Step stepX, Step stepY, Visit visit) {
    Sum px(x1, stepX);
    Sum py(y1, stepY);
    // A line is erased by restoring the box of its two ends; a float sum
    // that overshoots an end running left or up would truncate one pixel
    // outside that box and stay on the board for good, so such a point is
    // skipped too.
    // The couplings always lie on the board; a point off the screen is
    // skipped rather than written outside the picture. Both boxes make one.
    const int32_t left = std::max(0, std::min(x1, x2));
    const int32_t right = std::min(width - 1, std::max(x1, x2));
    const int32_t top = std::max(0, std::min(y1, y2));
    const int32_t bottom = std::min(height - 1, std::max(y1, y2));
    for (int32_t i = 0; i <= steps; ++i) {
        const int32_t column = px.truncated();
        const int32_t row = py.truncated();
        if (column >= left && column <= right && row >= top && row <= bottom) {
            visit(column, row);
        }
        if (i != steps) {
            px.advance();
            py.advance();
        }
    }
}

// walkLinePoints in whole numbers for a line of fewer than
// SHORT_LINE_POINTS points whose steps are whole: the two coordinates are
// summed apart, each sum in registers through its whole line, and the
// points visited after.
template <typename Visit>
void walkShortLinePoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int32_t height,
                         const LineSteps& line, Visit visit) {
    const int32_t left = std::max(0, std::min(x1, x2));
    const int32_t right = std::min(width - 1, std::max(x1, x2));
    const int32_t top = std::max(0, std::min(y1, y2));
    const int32_t bottom = std::min(height - 1, std::max(y1, y2));
    if (right < left || bottom < top) {
        return;
    }
    int32_t columns[SHORT_LINE_POINTS];
    int32_t rows[SHORT_LINE_POINTS];
    sumLineCoordinates(x1, line.wholeStepX, line.steps, columns);
    sumLineCoordinates(y1, line.wholeStepY, line.steps, rows);
    // One unsigned comparison a side: below the box wraps past its far
    // side.
    const uint32_t across = static_cast<uint32_t>(right - left);
    const uint32_t down = static_cast<uint32_t>(bottom - top);
    for (int32_t i = 0; i <= line.steps; ++i) {
        if (static_cast<uint32_t>(columns[i] - left) <= across &&
            static_cast<uint32_t>(rows[i] - top) <= down) {
            visit(columns[i], rows[i]);
        }
    }
}

template <typename Visit>
void forEachLinePoint(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int32_t height,
                      Visit visit) {
    const LineSteps line = lineSteps(x2 - x1, y2 - y1);
#if defined(__SOFTFP__)
    // Without floating point, the same sums in whole numbers cost a few
    // instructions instead of a library call each.
    if (line.whole && ExactLineSum::coversStart(x1) && ExactLineSum::coversStart(y1)) {
        if (line.steps < SHORT_LINE_POINTS) {
            walkShortLinePoints(x1, y1, x2, y2, width, height, line, visit);
            return;
        }
        walkLinePoints<ExactLineSum>(x1, y1, x2, y2, width, height, line.steps, line.wholeStepX,
                                     line.wholeStepY, visit);
        return;
    }
#endif
    walkLinePoints<FloatLineSum>(x1, y1, x2, y2, width, height, line.steps, line.stepX, line.stepY, visit);
}

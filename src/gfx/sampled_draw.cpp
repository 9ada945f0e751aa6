// Drawing on the handheld's display through the shrink's samples. The
// display shows one picture pixel in 6.25 (the shrink keeps the nearest
// pixel), so a blit there computes only the picture pixels the shrink
// would keep, each with the arithmetic the whole picture's blit uses on it:
// the runs' blend for alpha frames, a plain copy between surfaces of the
// screen's layout, and SDL's own blit, on a small copy of just the sampled
// source pixels, for everything else (SDL's blits work pixel by pixel, so
// a pixel gets the same value whichever neighbours it is blitted with).
#include <cstddef>
#include <cstring>

#include "gfx/gfx_local.h"

namespace {

constexpr uint8_t WHITE_BYTE = 0xFF;
constexpr int PIXEL_BYTES = 2;
constexpr Uint16 WHITE_PIXEL = 0xFFFF;

uint8_t* pixelAt(SDL_Surface* s, int32_t x, int32_t y, int bytes) {
    return static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch + x * bytes;
}

bool sameLayout(const SDL_PixelFormat* a, const SDL_PixelFormat* b) {
    return a->BytesPerPixel == b->BytesPerPixel && a->Rmask == b->Rmask && a->Gmask == b->Gmask &&
           a->Bmask == b->Bmask && a->Amask == b->Amask;
}

// A surface of the screen's layout that restores copy from (the canvases'
// converted copies), shrunk once the way the display shrinks the picture:
// a restore then copies rows of it.
struct SampledSource {
    const SDL_Surface* source = nullptr;
    SDL_Surface* shrunk = nullptr;
};
constexpr int SAMPLED_SOURCE_SLOTS = 2;
SampledSource sampledSources[SAMPLED_SOURCE_SLOTS];
int nextSlot = 0;
// The source the last restore found to be a plain copy source for this
// display, with its shrunk copy: a draw list's restores follow one another
// from the same canvas. Forgotten with the slot that holds the copy.
struct LastPlainSource {
    const SDL_Surface* source = nullptr;
    const SDL_Surface* display = nullptr;
    SDL_Surface* shrunk = nullptr;
};
LastPlainSource lastPlain;

SDL_Surface* sampledCopyOf(SDL_Surface* source, SDL_Surface* display, const DisplaySamples& samples) {
    for (SampledSource& slot : sampledSources) {
        if (slot.source == source && slot.shrunk != nullptr &&
            sameLayout(slot.shrunk->format, display->format)) {
            return slot.shrunk;
        }
    }
    SampledSource& slot = sampledSources[nextSlot];
    nextSlot = (nextSlot + 1) % SAMPLED_SOURCE_SLOTS;
    if (slot.shrunk != nullptr) {
        if (lastPlain.shrunk == slot.shrunk) {
            lastPlain = LastPlainSource();
        }
        SDL_FreeSurface(slot.shrunk);
    }
    const SDL_PixelFormat* f = display->format;
    slot.source = source;
    slot.shrunk = SDL_CreateRGBSurface(SDL_SWSURFACE, VIDEO_WIDTH, VIDEO_HEIGHT, f->BitsPerPixel, f->Rmask,
                                       f->Gmask, f->Bmask, f->Amask);
    if (slot.shrunk == nullptr) {
        slot.source = nullptr;
        return nullptr;
    }
    sampleWholePicture(source, slot.shrunk, samples);
    return slot.shrunk;
}

// Sources the restores copy from, of the screen's layout and at least the
// picture's size, copied without blending.
bool plainCopySource(const SDL_Surface* source, const SDL_Surface* display) {
    return sameLayout(source->format, display->format) && source->format->BytesPerPixel == PIXEL_BYTES &&
           (source->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY)) == 0 && !SDL_MUSTLOCK(source) &&
           source->w >= LOGICAL_WIDTH && source->h >= LOGICAL_HEIGHT;
}

// The sampled source pixels gathered into a surface of the source's own
// layout, colour key and alpha, which SDL then blits onto the display.
void gatherAndBlit(SDL_Surface* source, const ClippedBlit& blit, const SampleWindow& w,
                   SDL_Surface* display) {
    const SDL_PixelFormat* f = source->format;
    const int width = w.endColumn - w.firstColumn, height = w.endRow - w.firstRow;
    SDL_Surface* gathered = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, f->BitsPerPixel, f->Rmask,
                                                 f->Gmask, f->Bmask, f->Amask);
    if (gathered == nullptr) {
        return;
    }
    if (f->palette != nullptr && gathered->format->palette != nullptr) {
        SDL_SetColors(gathered, f->palette->colors, 0, f->palette->ncolors);
    }
    const bool locked = SDL_MUSTLOCK(source) && SDL_LockSurface(source) == 0;
    const int bytes = f->BytesPerPixel;
    for (int r = 0; r < height; ++r) {
        const int32_t row = blit.sourceY + w.samples->rows[w.firstRow + r] - blit.top;
        uint8_t* to = pixelAt(gathered, 0, r, bytes);
        for (int c = 0; c < width; ++c) {
            const int32_t column = blit.sourceX + w.samples->columns[w.firstColumn + c] - blit.left;
            std::memcpy(to + c * bytes, pixelAt(source, column, row, bytes), static_cast<size_t>(bytes));
        }
    }
    if (locked) {
        SDL_UnlockSurface(source);
    }
    SDL_SetColorKey(gathered, source->flags & SDL_SRCCOLORKEY, f->colorkey);
    SDL_SetAlpha(gathered, source->flags & SDL_SRCALPHA, f->alpha);
    SDL_Rect to = {static_cast<Sint16>(w.firstColumn), static_cast<Sint16>(w.firstRow),
                   static_cast<Uint16>(width), static_cast<Uint16>(height)};
    SDL_UpperBlit(gathered, nullptr, display, &to);
    SDL_FreeSurface(gathered);
}

}  // namespace

bool clipOntoPicture(const SDL_Surface* source, SDL_Rect from, int32_t toX, int32_t toY, ClippedBlit& out) {
    return clipOntoPicture(source->w, source->h, from, toX, toY, out);
}

bool clipOntoPicture(int32_t width, int32_t height, SDL_Rect from, int32_t toX, int32_t toY,
                     ClippedBlit& out) {
    // SDL_UpperBlit's clipping: the source rectangle to the source, then
    // the destination to the picture's clip rectangle.
    int32_t sx = from.x, sy = from.y, w = from.w, h = from.h;
    int32_t dx = toX, dy = toY;
    if (sx < 0) {
        w += sx;
        dx -= sx;
        sx = 0;
    }
    if (width - sx < w) {
        w = width - sx;
    }
    if (sy < 0) {
        h += sy;
        dy -= sy;
        sy = 0;
    }
    if (height - sy < h) {
        h = height - sy;
    }
    const SDL_Rect& clip = LogicalScreen->clip_rect;
    int32_t over = clip.x - dx;
    if (over > 0) {
        w -= over;
        dx += over;
        sx += over;
    }
    over = dx + w - clip.x - clip.w;
    if (over > 0) {
        w -= over;
    }
    over = clip.y - dy;
    if (over > 0) {
        h -= over;
        dy += over;
        sy += over;
    }
    over = dy + h - clip.y - clip.h;
    if (over > 0) {
        h -= over;
    }
    out = {sx, sy, dx, dy, dx + w, dy + h};
    return w > 0 && h > 0;
}

void sampleBlit(SDL_Surface* source, FrameRuns* runs, const ClippedBlit& blit, SDL_Surface* display,
                const DisplaySamples& samples) {
    SampleWindow w = {samples.firstColumnFrom[blit.left],
                      samples.firstColumnFrom[blit.right],
                      samples.firstRowFrom[blit.top],
                      samples.firstRowFrom[blit.bottom],
                      &samples,
                      &blit};
    if (w.firstColumn >= w.endColumn || w.firstRow >= w.endRow) {
        return;
    }
    if (runs != nullptr && blendSampledByRuns(runs, source, w, display)) {
        return;
    }
    if (source == nullptr) {
        // A frame kept as runs alone that they could not draw: SDL has
        // nothing to draw it from either.
        return;
    }
    const bool known = source == lastPlain.source && display == lastPlain.display;
    if (!known && !plainCopySource(source, display)) {
        gatherAndBlit(source, blit, w, display);
        return;
    }
    const size_t bytes = static_cast<size_t>(w.endColumn - w.firstColumn) * PIXEL_BYTES;
    if (blit.sourceX == blit.left && blit.sourceY == blit.top) {
        // The same place of the source: rows of its shrunk copy.
        SDL_Surface* shrunk = known ? lastPlain.shrunk : sampledCopyOf(source, display, samples);
        if (shrunk != nullptr) {
            lastPlain = {source, display, shrunk};
            uint8_t* to = pixelAt(display, w.firstColumn, w.firstRow, PIXEL_BYTES);
            const uint8_t* from = pixelAt(shrunk, w.firstColumn, w.firstRow, PIXEL_BYTES);
            const ptrdiff_t toPitch = display->pitch, fromPitch = shrunk->pitch;
            for (int32_t r = w.firstRow; r < w.endRow; ++r) {
                std::memcpy(to, from, bytes);
                to += toPitch;
                from += fromPitch;
            }
            return;
        }
    }
    for (int32_t r = w.firstRow; r < w.endRow; ++r) {
        const int32_t row = blit.sourceY + samples.rows[r] - blit.top;
        Uint16* to = reinterpret_cast<Uint16*>(pixelAt(display, 0, r, PIXEL_BYTES));
        const Uint16* from = reinterpret_cast<const Uint16*>(pixelAt(source, 0, row, PIXEL_BYTES));
        for (int32_t c = w.firstColumn; c < w.endColumn; ++c) {
            to[c] = from[blit.sourceX + samples.columns[c] - blit.left];
        }
    }
}

void sampleLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, SDL_Surface* display,
                const DisplaySamples& samples) {
    const int bytes = display->format->BytesPerPixel;
    forEachLinePoint(x1, y1, x2, y2, LogicalScreen->w, LogicalScreen->h, [&](int32_t column, int32_t row) {
        const int32_t c = samples.firstColumnFrom[column];
        const int32_t r = samples.firstRowFrom[row];
        if (c < VIDEO_WIDTH && r < VIDEO_HEIGHT && samples.columns[c] == column && samples.rows[r] == row) {
            uint8_t* pixel = pixelAt(display, c, r, bytes);
            if (bytes == PIXEL_BYTES) {
                // The display's own depth: a store, not a library call.
                *reinterpret_cast<Uint16*>(pixel) = WHITE_PIXEL;
            } else {
                std::memset(pixel, WHITE_BYTE, static_cast<size_t>(bytes));
            }
        }
    });
}

void sampleWholePicture(SDL_Surface* picture, SDL_Surface* display, const DisplaySamples& samples) {
    for (int32_t r = 0; r < VIDEO_HEIGHT; ++r) {
        const Uint16* from =
            reinterpret_cast<const Uint16*>(pixelAt(picture, 0, samples.rows[r], PIXEL_BYTES));
        Uint16* to = reinterpret_cast<Uint16*>(pixelAt(display, 0, r, PIXEL_BYTES));
        for (int32_t c = 0; c < VIDEO_WIDTH; ++c) {
            to[c] = from[samples.columns[c]];
        }
    }
}

void forgetSampledSource(const SDL_Surface* source) {
    if (source == nullptr || lastPlain.source == source) {
        lastPlain = LastPlainSource();
    }
    for (SampledSource& slot : sampledSources) {
        if (source == nullptr || slot.source == source) {
            slot.source = nullptr;
        }
    }
}

void sampleArea(SDL_Surface* picture, const ClippedBlit& area, SDL_Surface* display,
                const DisplaySamples& samples) {
    const int32_t firstColumn = samples.firstColumnFrom[area.left],
                  endColumn = samples.firstColumnFrom[area.right];
    for (int32_t r = samples.firstRowFrom[area.top]; r < samples.firstRowFrom[area.bottom]; ++r) {
        const Uint16* from =
            reinterpret_cast<const Uint16*>(pixelAt(picture, 0, samples.rows[r], PIXEL_BYTES));
        Uint16* to = reinterpret_cast<Uint16*>(pixelAt(display, 0, r, PIXEL_BYTES));
        for (int32_t c = firstColumn; c < endColumn; ++c) {
            to[c] = from[samples.columns[c]];
        }
    }
}

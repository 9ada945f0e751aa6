// What the files of the frames drawn by runs share: the runs' packing, the
// pixel layouts they apply to, and the frame's runs themselves.
// alpha_runs_probe.cpp checks that SDL blends as the runs do,
// alpha_runs_build.cpp cuts a frame into runs, and alpha_runs.cpp draws by
// them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/gfx_local.h"

// Each row is a list of runs covering its whole width; `rowStart` has one
// entry more than there are rows. The opaque pixels, row by row, lie in
// the sprite's block from `opaque` on.
struct FrameRuns {
    std::vector<Uint32> rowStart;
    std::vector<Uint16> runs;
    size_t opaqueCount = 0;
    Uint16* opaque = nullptr;
    bool opaqueWritten = false;
    // A frame kept in this form alone, without its surface, holds its own
    // opaque pixels and its translucent ones (in ARGB), run after run.
    std::vector<Uint16> ownOpaque;
    std::vector<Uint32> translucent;
    int width = 0;
    int height = 0;
    // The frame as the display samples it at each place, made when drawn.
    SampledPhases sampled;
};

namespace alpharuns {

// One run: its kind in the top two bits, its length (at most the widest
// frame) below.
constexpr int KIND_SHIFT = 14;
constexpr Uint16 LENGTH_MASK = (1u << KIND_SHIFT) - 1;
constexpr int MAX_RUN = LENGTH_MASK;
enum RunKind : Uint16 { RUN_CLEAR = 0, RUN_OPAQUE = 1, RUN_TRANSLUCENT = 2 };

constexpr Uint32 ARGB_ALPHA = 0xFF000000, ARGB_RED = 0x00FF0000, ARGB_GREEN = 0x0000FF00,
                 ARGB_BLUE = 0x000000FF;
constexpr Uint32 RGB565_RED = 0xF800, RGB565_GREEN = 0x07E0, RGB565_BLUE = 0x001F;

inline RunKind kindOf(Uint32 pixel) {
    const unsigned alpha = pixel >> ALPHA_TO_FIVE_BITS;
    return alpha == 0 ? RUN_CLEAR : (alpha == FIVE_BIT_OPAQUE ? RUN_OPAQUE : RUN_TRANSLUCENT);
}

inline bool isArgb(const SDL_PixelFormat* f) {
    return f->BytesPerPixel == 4 && f->Amask == ARGB_ALPHA && f->Rmask == ARGB_RED &&
           f->Gmask == ARGB_GREEN && f->Bmask == ARGB_BLUE;
}

inline bool is565(const SDL_PixelFormat* f) {
    return f->BytesPerPixel == 2 && f->Rmask == RGB565_RED && f->Gmask == RGB565_GREEN &&
           f->Bmask == RGB565_BLUE;
}

inline const Uint32* rowOf(const SDL_Surface* s, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) +
                                           static_cast<ptrdiff_t>(y) * s->pitch);
}

inline Uint16* rowOf16(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint16*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

// Called before the first blit by runs onto a screen of this layout: true
// when the running SDL blends a probe of every alpha exactly as the runs
// do (checked once).
bool agreesWithSdl(const SDL_PixelFormat* screenFormat);

// A frame that runs can draw: ARGB with per-pixel alpha, in memory, no
// wider than a run.
bool runsApply(const SDL_Surface* frame);
// The runs of one frame, and how many opaque pixels they hold; null when
// memory is short.
FrameRuns* buildFrameRuns(const SDL_Surface* frame);
// Writes the frame's opaque pixels in the screen's layout, row by row and
// run by run, as the blit reads them.
void writeOpaquePixels(FrameRuns& runs, const SDL_Surface* frame);
// How many pixels of the kind the rows before `row` hold.
size_t pixelsBefore(const FrameRuns& runs, int row, RunKind kind);
// A frame kept as runs alone, from the packed R, G, B, A bytes of its
// record; null when memory is short.
FrameRuns* buildScreenFrame(const uint8_t* pixels, int width, int height);

}  // namespace alpharuns

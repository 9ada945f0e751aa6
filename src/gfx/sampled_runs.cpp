// Alpha frames drawn on the handheld's display from their samples alone.
// The shrink keeps picture columns and rows on a period (five picture
// pixels to two display pixels): a frame standing whole on the picture
// shows the same pixels of itself at every place of one phase of that
// period. The first time a frame is drawn at a phase, the pixels it shows
// there are read once and cut into runs of the three kinds, the opaque ones
// already in 565; each later draw at that phase skips the clear runs,
// copies the opaque ones and blends the translucent pixels with the very
// arithmetic the whole picture's blit uses. Only the phases a frame is
// drawn at are made.
#include <cstddef>
#include <cstring>
#include <new>
#include <numeric>
#include <vector>

#include "gfx/gfx_local.h"

namespace {

constexpr int PHASES_X = LOGICAL_WIDTH / std::gcd(LOGICAL_WIDTH, VIDEO_WIDTH);
constexpr int PHASES_Y = LOGICAL_HEIGHT / std::gcd(LOGICAL_HEIGHT, VIDEO_HEIGHT);

// A run: the clear pixels skipped before it in the top half, its kind and
// its length below. The clear pixels at a row's end make no run.
constexpr int SKIP_SHIFT = 16;
constexpr int KIND_SHIFT = 14;
constexpr Uint32 LENGTH_MASK = (1u << KIND_SHIFT) - 1;
constexpr Uint32 KIND_MASK = (1u << (SKIP_SHIFT - KIND_SHIFT)) - 1;
enum SampleKind : Uint32 { SAMPLE_CLEAR = 0, SAMPLE_OPAQUE = 1, SAMPLE_TRANSLUCENT = 2 };

SampleKind kindOf(Uint32 pixel) {
    return pixel < FIRST_VISIBLE ? SAMPLE_CLEAR : (pixel >= FIRST_OPAQUE ? SAMPLE_OPAQUE : SAMPLE_TRANSLUCENT);
}

// One phase of a frame: the frame columns and rows its samples read, and
// each sampled row's runs (`rowStart` has one entry more than there are
// rows); the opaque pixels in 565 and the translucent ones as they are,
// both in the order the runs meet them.
struct SampledFrame {
    // The map whose samples these were last found to be.
    uint32_t learnt = 0;
    std::vector<Uint16> columnOffsets;
    std::vector<Uint16> rowOffsets;
    std::vector<Uint32> rowStart;
    std::vector<Uint32> runs;
    std::vector<Uint16> opaque;
    std::vector<Uint32> translucent;
};

const Uint32* frameRow(const SDL_Surface* s, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

Uint16* displayRow(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint16*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

// On a periodic map every place of one phase shows the same pixels of the
// frame (the window's size aside, which the frame's edges on the display
// can change): they are compared once per map.
bool samePlaces(SampledFrame& f, const SampleWindow& w) {
    const DisplaySamples& samples = *w.samples;
    const ClippedBlit& blit = *w.blit;
    if (f.columnOffsets.size() != static_cast<size_t>(w.endColumn - w.firstColumn) ||
        f.rowOffsets.size() != static_cast<size_t>(w.endRow - w.firstRow)) {
        return false;
    }
    if (samples.periodic && f.learnt == samples.learnt) {
        return true;
    }
    for (size_t k = 0; k < f.columnOffsets.size(); ++k) {
        if (f.columnOffsets[k] != samples.columns[static_cast<size_t>(w.firstColumn) + k] - blit.left) {
            return false;
        }
    }
    for (size_t k = 0; k < f.rowOffsets.size(); ++k) {
        if (f.rowOffsets[k] != samples.rows[static_cast<size_t>(w.firstRow) + k] - blit.top) {
            return false;
        }
    }
    f.learnt = samples.learnt;
    return true;
}

SampledFrame* buildPhase(const SDL_Surface* frame, const SampleWindow& w) {
    SampledFrame* built = new (std::nothrow) SampledFrame;
    if (built == nullptr) {
        return nullptr;
    }
    built->columnOffsets.reserve(static_cast<size_t>(w.endColumn - w.firstColumn));
    built->rowOffsets.reserve(static_cast<size_t>(w.endRow - w.firstRow));
    for (int32_t c = w.firstColumn; c < w.endColumn; ++c) {
        built->columnOffsets.push_back(static_cast<Uint16>(w.samples->columns[c] - w.blit->left));
    }
    for (int32_t r = w.firstRow; r < w.endRow; ++r) {
        built->rowOffsets.push_back(static_cast<Uint16>(w.samples->rows[r] - w.blit->top));
    }
    const size_t width = built->columnOffsets.size();
    const size_t height = built->rowOffsets.size();
    built->rowStart.reserve(height + 1);
    built->opaque.reserve(width * height);
    std::vector<Uint32> row(width);
    for (Uint16 rowOffset : built->rowOffsets) {
        built->rowStart.push_back(static_cast<Uint32>(built->runs.size()));
        const Uint32* from = frameRow(frame, rowOffset);
        for (size_t k = 0; k < width; ++k) {
            row[k] = from[built->columnOffsets[k]];
        }
        size_t x = 0;
        Uint32 skip = 0;
        while (x < width) {
            const SampleKind kind = kindOf(row[x]);
            size_t end = x + 1;
            while (end < width && kindOf(row[end]) == kind) {
                ++end;
            }
            if (kind == SAMPLE_CLEAR) {
                skip = static_cast<Uint32>(end - x);
                x = end;
                continue;
            }
            built->runs.push_back(skip << SKIP_SHIFT | kind << KIND_SHIFT | static_cast<Uint32>(end - x));
            skip = 0;
            for (size_t k = x; k < end; ++k) {
                if (kind == SAMPLE_OPAQUE) {
                    built->opaque.push_back(opaque565(row[k]));
                } else if (kind == SAMPLE_TRANSLUCENT) {
                    built->translucent.push_back(row[k]);
                }
            }
            x = end;
        }
    }
    built->rowStart.push_back(static_cast<Uint32>(built->runs.size()));
    built->opaque.shrink_to_fit();
    return built;
}

void blitPhase(const SampledFrame& f, const SampleWindow& w, SDL_Surface* display) {
    const Uint16* opaque = f.opaque.data();
    const Uint32* translucent = f.translucent.data();
    const size_t rows = f.rowOffsets.size();
    for (size_t r = 0; r < rows; ++r) {
        Uint16* to = displayRow(display, w.firstRow + static_cast<int32_t>(r)) + w.firstColumn;
        for (Uint32 i = f.rowStart[r]; i < f.rowStart[r + 1]; ++i) {
            const Uint32 run = f.runs[i];
            const size_t length = run & LENGTH_MASK;
            to += run >> SKIP_SHIFT;
            if ((run >> KIND_SHIFT & KIND_MASK) == SAMPLE_OPAQUE) {
                std::memcpy(to, opaque, length * sizeof *to);
                opaque += length;
            } else {
                for (size_t k = 0; k < length; ++k) {
                    to[k] = blend565(translucent[k], to[k]);
                }
                translucent += length;
            }
            to += length;
        }
    }
}

}  // namespace

struct SampledPhases {
    SampledFrame* phase[PHASES_X * PHASES_Y] = {};
};

void freeSampledPhases(SampledPhases* phases) {
    if (phases == nullptr) {
        return;
    }
    for (SampledFrame* f : phases->phase) {
        delete f;
    }
    delete phases;
}

bool blitPresampled(SampledPhases*& phases, const SDL_Surface* frame, const SampleWindow& window,
                    SDL_Surface* display) {
    const ClippedBlit& blit = *window.blit;
    if (blit.sourceX != 0 || blit.sourceY != 0 || blit.right - blit.left != frame->w ||
        blit.bottom - blit.top != frame->h) {
        return false;
    }
    if (phases == nullptr) {
        phases = new (std::nothrow) SampledPhases;
        if (phases == nullptr) {
            return false;
        }
    }
    SampledFrame*& f = phases->phase[(blit.top % PHASES_Y) * PHASES_X + blit.left % PHASES_X];
    if (f == nullptr) {
        f = buildPhase(frame, window);
        if (f == nullptr) {
            return false;
        }
    }
    if (!samePlaces(*f, window)) {
        return false;
    }
    blitPhase(*f, window, display);
    return true;
}

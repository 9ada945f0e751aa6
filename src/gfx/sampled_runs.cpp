// Alpha frames drawn on the handheld's display from their samples alone.
// The shrink keeps picture columns and rows on a period (five picture
// pixels to two display pixels): a frame standing whole on the picture
// shows the same pixels of itself at every place of one phase of that
// period. The first time a frame is drawn at a phase, the pixels it shows
// there are read once and cut into spans, each some clear pixels, then
// some translucent ones, then some opaque ones, the opaque ones already in
// 565; each later draw at that phase skips the clear pixels, blends the
// translucent ones with the very arithmetic the whole picture's blit uses
// and copies the opaque ones. Only the phases a frame is drawn at are
// made, in one store of fixed size taken at the first such draw: when it
// is full it is emptied whole and filled again, so the memory they take
// never grows in a long game.
#include <cstddef>
#include <cstring>
#include <new>
#include <numeric>
#include <vector>

#include "gfx/gfx_local.h"

namespace {

constexpr int PHASES_X = LOGICAL_WIDTH / std::gcd(LOGICAL_WIDTH, VIDEO_WIDTH);
constexpr int PHASES_Y = LOGICAL_HEIGHT / std::gcd(LOGICAL_HEIGHT, VIDEO_HEIGHT);

// A span: how many clear pixels it skips in its top bits, how many
// translucent ones follow in the middle ones, how many opaque ones then in
// the low ones. The clear pixels at a row's end make no span.
constexpr int SKIP_SHIFT = 22;
constexpr int TRANSLUCENT_SHIFT = 11;
constexpr Uint32 COUNT_MASK = (1u << TRANSLUCENT_SHIFT) - 1;
static_assert(VIDEO_WIDTH <= COUNT_MASK && VIDEO_WIDTH < 1 << (32 - SKIP_SHIFT),
              "a span's counts hold a whole row of the display");
constexpr Uint32 SPREAD_MASK = 0x07E0F81F;
enum SampleKind : Uint32 { SAMPLE_CLEAR = 0, SAMPLE_OPAQUE = 1, SAMPLE_TRANSLUCENT = 2 };

SampleKind kindOf(Uint32 pixel) {
    return pixel < FIRST_VISIBLE ? SAMPLE_CLEAR
                                 : (pixel >= FIRST_OPAQUE ? SAMPLE_OPAQUE : SAMPLE_TRANSLUCENT);
}

// One phase of a frame, as it lies in the store: this header, then the
// frame columns and rows its samples read, each sampled row's first span
// (one entry more than there are rows), the spans, the opaque pixels in 565
// and the translucent ones spread for the blend, both in the order the
// spans meet them.
struct SampledFrame {
    // The map whose samples these were last found to be.
    uint32_t learnt;
    Uint16 columns, rows;
    uint32_t spanCount, opaqueCount, translucentCount;

    Uint16* columnOffsets() { return reinterpret_cast<Uint16*>(this + 1); }
    Uint16* rowOffsets() { return columnOffsets() + columns; }
    // Four-byte arrays start at a multiple of four after the header.
    Uint32* rowStart() { return reinterpret_cast<Uint32*>(rowOffsets() + rows + ((columns + rows) & 1)); }
    Uint32* spans() { return rowStart() + rows + 1; }
    Uint32* translucent() { return spans() + spanCount; }
    Uint16* opaque() { return reinterpret_cast<Uint16*>(translucent() + translucentCount); }
    static size_t bytesFor(size_t columns, size_t rows, size_t spans, size_t opaque, size_t translucent) {
        const size_t halves = columns + rows + ((columns + rows) & 1);
        return sizeof(SampledFrame) + halves * 2 + (rows + 1 + spans + translucent) * 4 + opaque * 2;
    }
};
static_assert(sizeof(SampledFrame) % 4 == 0, "the arrays after a phase's header stay aligned");

// Where each phase of a frame lies in the store (0: not made).
struct SampledTable {
    uint32_t phase[PHASES_X * PHASES_Y];
};

constexpr size_t STORE_BYTES = 4 * 1024 * 1024;
constexpr size_t STORE_ALIGN = 4;
struct Store {
    uint8_t* bytes = nullptr;
    size_t used = STORE_ALIGN;  // offset 0 stands for none
    uint32_t generation = 1;
    ~Store() { delete[] bytes; }
};
Store store;

// `bytes` of the store, or 0 when they do not fit.
uint32_t take(size_t bytes) {
    if (store.bytes == nullptr) {
        store.bytes = new (std::nothrow) uint8_t[STORE_BYTES];
        if (store.bytes == nullptr) {
            return 0;
        }
    }
    bytes = (bytes + STORE_ALIGN - 1) & ~(STORE_ALIGN - 1);
    if (bytes > STORE_BYTES - store.used) {
        return 0;
    }
    const uint32_t at = static_cast<uint32_t>(store.used);
    store.used += bytes;
    return at;
}

void emptyStore() {
    store.used = STORE_ALIGN;
    ++store.generation;
}

template <typename T>
T* at(uint32_t offset) {
    return reinterpret_cast<T*>(store.bytes + offset);
}

// The phases being made, gathered here first (kept between makings, so
// they stop growing once the largest frame has been made).
struct Gathered {
    std::vector<Uint16> columnOffsets, rowOffsets;
    std::vector<Uint32> rowStart, spans, translucent, row;
    std::vector<Uint16> opaque;
};
Gathered gathered;

Uint16* displayRow(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint16*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

// On a periodic map every place of one phase shows the same pixels of the
// frame (the window's size aside, which the frame's edges on the display
// can change): they are compared once per map.
bool samePlaces(SampledFrame& f, const SampleWindow& w) {
    const DisplaySamples& samples = *w.samples;
    const ClippedBlit& blit = *w.blit;
    if (f.columns != w.endColumn - w.firstColumn || f.rows != w.endRow - w.firstRow) {
        return false;
    }
    if (samples.periodic && f.learnt == samples.learnt) {
        return true;
    }
    const Uint16* columns = f.columnOffsets();
    for (int32_t k = 0; k < f.columns; ++k) {
        if (columns[k] != samples.columns[w.firstColumn + k] - blit.left) {
            return false;
        }
    }
    const Uint16* rows = f.rowOffsets();
    for (int32_t k = 0; k < f.rows; ++k) {
        if (rows[k] != samples.rows[w.firstRow + k] - blit.top) {
            return false;
        }
    }
    f.learnt = samples.learnt;
    return true;
}

// A translucent pixel as blend565 takes it apart, done once when its phase
// is made: the three channels spread as G0R0B below bit 27, its five bits
// of alpha above.
Uint32 spreadForBlend(Uint32 s) {
    const Uint32 alphaBits = s >> ALPHA_TO_FIVE_BITS << ALPHA_TO_FIVE_BITS;
    return alphaBits | (((s & 0xFC00) << 11) + (s >> 8 & 0xF800) + (s >> 3 & 0x1F));
}

// blend565's arithmetic on a spread pixel.
Uint16 blendSpread565(Uint32 spread, Uint16 screen) {
    const unsigned alpha = spread >> ALPHA_TO_FIVE_BITS;
    const Uint32 s = spread & SPREAD_MASK;
    Uint32 d = screen;
    d = (d | d << 16) & SPREAD_MASK;
    d += (s - d) * alpha >> 5;
    d &= SPREAD_MASK;
    return static_cast<Uint16>(d | d >> 16);
}

// Reads the phase's pixels into `gathered`.
void gatherPhase(FrameRowReader read, const void* frame, const SampleWindow& w) {
    Gathered& g = gathered;
    g.columnOffsets.clear();
    g.rowOffsets.clear();
    g.rowStart.clear();
    g.spans.clear();
    g.opaque.clear();
    g.translucent.clear();
    for (int32_t c = w.firstColumn; c < w.endColumn; ++c) {
        g.columnOffsets.push_back(static_cast<Uint16>(w.samples->columns[c] - w.blit->left));
    }
    for (int32_t r = w.firstRow; r < w.endRow; ++r) {
        g.rowOffsets.push_back(static_cast<Uint16>(w.samples->rows[r] - w.blit->top));
    }
    const size_t sampled = g.columnOffsets.size();
    g.row.resize(sampled);
    for (Uint16 rowOffset : g.rowOffsets) {
        g.rowStart.push_back(static_cast<Uint32>(g.spans.size()));
        read(frame, rowOffset, g.columnOffsets.data(), sampled, g.row.data());
        const Uint32* row = g.row.data();
        size_t x = 0;
        for (;;) {
            const size_t clear = x;
            while (x < sampled && kindOf(row[x]) == SAMPLE_CLEAR) {
                ++x;
            }
            if (x == sampled) {
                break;
            }
            const size_t translucent = x;
            for (; x < sampled && kindOf(row[x]) == SAMPLE_TRANSLUCENT; ++x) {
                g.translucent.push_back(spreadForBlend(row[x]));
            }
            const size_t opaque = x;
            for (; x < sampled && kindOf(row[x]) == SAMPLE_OPAQUE; ++x) {
                g.opaque.push_back(static_cast<Uint16>(row[x]));
            }
            g.spans.push_back(static_cast<Uint32>(translucent - clear) << SKIP_SHIFT |
                              static_cast<Uint32>(opaque - translucent) << TRANSLUCENT_SHIFT |
                              static_cast<Uint32>(x - opaque));
        }
    }
    g.rowStart.push_back(static_cast<Uint32>(g.spans.size()));
}

template <typename T>
void put(T* to, const std::vector<T>& from) {
    if (!from.empty()) {
        std::memcpy(to, from.data(), from.size() * sizeof(T));
    }
}

// The gathered phase, put into the store at `offset`.
void storePhase(uint32_t offset) {
    const Gathered& g = gathered;
    SampledFrame& f = *at<SampledFrame>(offset);
    f.learnt = 0;
    f.columns = static_cast<Uint16>(g.columnOffsets.size());
    f.rows = static_cast<Uint16>(g.rowOffsets.size());
    f.spanCount = static_cast<uint32_t>(g.spans.size());
    f.opaqueCount = static_cast<uint32_t>(g.opaque.size());
    f.translucentCount = static_cast<uint32_t>(g.translucent.size());
    put(f.columnOffsets(), g.columnOffsets);
    put(f.rowOffsets(), g.rowOffsets);
    put(f.rowStart(), g.rowStart);
    put(f.spans(), g.spans);
    put(f.translucent(), g.translucent);
    put(f.opaque(), g.opaque);
}

void blitPhase(SampledFrame& f, const SampleWindow& w, SDL_Surface* display) {
    const Uint16* opaque = f.opaque();
    const Uint32* translucent = f.translucent();
    const Uint32* rowStart = f.rowStart();
    const Uint32* spans = f.spans();
    uint8_t* rowStartOnDisplay = reinterpret_cast<uint8_t*>(displayRow(display, w.firstRow) + w.firstColumn);
    for (int32_t r = 0; r < f.rows; ++r, rowStartOnDisplay += display->pitch) {
        Uint16* to = reinterpret_cast<Uint16*>(rowStartOnDisplay);
        for (Uint32 i = rowStart[r]; i < rowStart[r + 1]; ++i) {
            const Uint32 span = spans[i];
            to += span >> SKIP_SHIFT;
            const size_t blended = span >> TRANSLUCENT_SHIFT & COUNT_MASK;
            for (size_t k = 0; k < blended; ++k) {
                to[k] = blendSpread565(translucent[k], to[k]);
            }
            translucent += blended;
            to += blended;
            const size_t length = span & COUNT_MASK;
            if (length != 0) {
                std::memcpy(to, opaque, length * sizeof *to);
                opaque += length;
            }
            to += length;
        }
    }
}

// The frame's table of phases in the store, made when it has none there.
SampledTable* tableOf(SampledPhases& phases) {
    if (phases.generation != store.generation || phases.table == 0) {
        phases.table = take(sizeof(SampledTable));
        if (phases.table == 0) {
            return nullptr;
        }
        phases.generation = store.generation;
        std::memset(at<SampledTable>(phases.table), 0, sizeof(SampledTable));
    }
    return at<SampledTable>(phases.table);
}

}  // namespace

bool blitPresampled(SampledPhases& phases, int width, int height, FrameRowReader read, const void* frame,
                    const SampleWindow& window, SDL_Surface* display) {
    const ClippedBlit& blit = *window.blit;
    if (blit.sourceX != 0 || blit.sourceY != 0 || blit.right - blit.left != width ||
        blit.bottom - blit.top != height) {
        return false;
    }
    const int phase = (blit.top % PHASES_Y) * PHASES_X + blit.left % PHASES_X;
    SampledTable* table = tableOf(phases);
    if (table == nullptr) {
        return false;
    }
    if (table->phase[phase] == 0) {
        gatherPhase(read, frame, window);
        const Gathered& g = gathered;
        const size_t bytes = SampledFrame::bytesFor(g.columnOffsets.size(), g.rowOffsets.size(),
                                                    g.spans.size(), g.opaque.size(), g.translucent.size());
        uint32_t offset = take(bytes);
        if (offset == 0 && store.bytes != nullptr) {
            // Full: every frame's phases are made again as they are drawn.
            emptyStore();
            table = tableOf(phases);
            offset = table != nullptr ? take(bytes) : 0;
        }
        if (offset == 0) {
            return false;
        }
        storePhase(offset);
        table->phase[phase] = offset;
    }
    SampledFrame& f = *at<SampledFrame>(table->phase[phase]);
    if (!samePlaces(f, window)) {
        return false;
    }
    blitPhase(f, window, display);
    return true;
}

// Cutting a frame into runs: from its surface the first time it is drawn,
// or straight from its record for a frame kept as runs alone.
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "gfx/alpha_runs_local.h"

namespace alpharuns {

bool runsApply(const SDL_Surface* frame) {
    return frame != nullptr && isArgb(frame->format) && (frame->flags & SDL_SRCALPHA) != 0 &&
           (frame->flags & (SDL_HWSURFACE | SDL_SRCCOLORKEY | SDL_RLEACCEL)) == 0 && !SDL_MUSTLOCK(frame) &&
           frame->format->alpha == SDL_ALPHA_OPAQUE && frame->w <= MAX_RUN;
}

// The runs of one frame, and how many opaque pixels they hold.
FrameRuns* buildFrameRuns(const SDL_Surface* frame) {
    FrameRuns* built = new (std::nothrow) FrameRuns;
    if (built == nullptr) {
        return nullptr;
    }
    built->rowStart.reserve(static_cast<size_t>(frame->h) + 1);
    size_t& opaqueCount = built->opaqueCount;
    for (int y = 0; y < frame->h; ++y) {
        built->rowStart.push_back(static_cast<Uint32>(built->runs.size()));
        const Uint32* row = rowOf(frame, y);
        int x = 0;
        while (x < frame->w) {
            const RunKind kind = kindOf(row[x]);
            int end = x + 1;
            // The kind is read from the pixel's value alone: alpha sits in
            // its top byte.
            if (kind == RUN_CLEAR) {
                while (end < frame->w && row[end] < FIRST_VISIBLE) {
                    ++end;
                }
            } else if (kind == RUN_OPAQUE) {
                while (end < frame->w && row[end] >= FIRST_OPAQUE) {
                    ++end;
                }
            } else {
                while (end < frame->w && row[end] >= FIRST_VISIBLE && row[end] < FIRST_OPAQUE) {
                    ++end;
                }
            }
            built->runs.push_back(static_cast<Uint16>(kind << KIND_SHIFT | (end - x)));
            if (kind == RUN_OPAQUE) {
                opaqueCount += static_cast<size_t>(end - x);
            }
            x = end;
        }
    }
    built->rowStart.push_back(static_cast<Uint32>(built->runs.size()));
    built->runs.shrink_to_fit();
    return built;
}

// Writes the frame's opaque pixels in the screen's layout, row by row and
// run by run, as the blit reads them.
void writeOpaquePixels(FrameRuns& runs, const SDL_Surface* frame) {
    Uint16* to = runs.opaque;
    for (int y = 0; y < frame->h; ++y) {
        const Uint32* row = rowOf(frame, y);
        const Uint16* run = runs.runs.data() + runs.rowStart[y];
        const Uint16* last = runs.runs.data() + runs.rowStart[y + 1];
        for (int x = 0; run != last; ++run) {
            const int end = x + (*run & LENGTH_MASK);
            if (*run >> KIND_SHIFT == RUN_OPAQUE) {
                for (int i = x; i < end; ++i) {
                    *to++ = opaque565(row[i]);
                }
            }
            x = end;
        }
    }
    runs.opaqueWritten = true;
}

// How many pixels of the kind the rows before `row` hold.
size_t pixelsBefore(const FrameRuns& runs, int row, RunKind kind) {
    size_t count = 0;
    const Uint16* run = runs.runs.data();
    const Uint16* last = runs.runs.data() + runs.rowStart[row];
    for (; run != last; ++run) {
        if (*run >> KIND_SHIFT == kind) {
            count += *run & LENGTH_MASK;
        }
    }
    return count;
}

// The packed R, G, B, A bytes of one pixel of a record.
constexpr int RECORD_BYTES = 4;
constexpr int RECORD_ALPHA = 3;

// Classifies one pixel of a record as the runs do the ARGB word it becomes:
// by the top five bits of its alpha.
constexpr int ALPHA_TO_FIVE_BITS_OF_BYTE = 3;
static RunKind recordKind(const uint8_t* pixel) {
    const unsigned alpha = static_cast<unsigned>(pixel[RECORD_ALPHA]) >> ALPHA_TO_FIVE_BITS_OF_BYTE;
    return alpha == 0 ? RUN_CLEAR : (alpha == FIVE_BIT_OPAQUE ? RUN_OPAQUE : RUN_TRANSLUCENT);
}

static Uint32 recordArgb(const uint8_t* p) {
    return static_cast<Uint32>(p[3]) << 24 | static_cast<Uint32>(p[0]) << 16 |
           static_cast<Uint32>(p[1]) << 8 | p[2];
}

static Uint16 record565(const uint8_t* p) {
    return static_cast<Uint16>((p[0] & 0xF8) << 8 | (p[1] & 0xFC) << 3 | p[2] >> 3);
}

// Most of the pixels of the train and the items are opaque, in long runs:
// on a little-endian host they are taken two at a time while both are, the
// 565 form of each computed from the pair's word, bit for bit record565's.
// Returns how many pairs it wrote, of at most `left` pixels.
constexpr uint64_t PAIR_OPAQUE = 0xF8000000F8000000u;
constexpr uint64_t PAIR_RED = 0x000000F8000000F8u, PAIR_GREEN = 0x000007E0000007E0u,
                   PAIR_BLUE = 0x0000001F0000001Fu;
constexpr int RED_TO_565 = 8, GREEN_TO_565 = 5, BLUE_TO_565 = 19, SECOND_OF_PAIR = 32;
static int pairedOpaque(const uint8_t* pixels, int left, Uint16* to) {
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN) {
        return 0;
    }
    int pairs = 0;
    for (; left >= 2; left -= 2, ++pairs, pixels += 2 * RECORD_BYTES, to += 2) {
        uint64_t pair;
        std::memcpy(&pair, pixels, sizeof pair);
        if ((pair & PAIR_OPAQUE) != PAIR_OPAQUE) {
            break;
        }
        const uint64_t both = (pair & PAIR_RED) << RED_TO_565 | (pair >> GREEN_TO_565 & PAIR_GREEN) |
                              (pair >> BLUE_TO_565 & PAIR_BLUE);
        to[0] = static_cast<Uint16>(both);
        to[1] = static_cast<Uint16>(both >> SECOND_OF_PAIR);
    }
    return pairs;
}

// The pixels are read once, into scratch lists with room for the whole
// frame (left uncleared), and each frame keeps an exact copy of them.
FrameRuns* buildScreenFrame(const uint8_t* pixels, int width, int height) {
    const size_t area = static_cast<size_t>(width) * static_cast<size_t>(height);
    FrameRuns* built = new (std::nothrow) FrameRuns;
    if (built == nullptr) {
        return nullptr;
    }
    built->width = width;
    built->height = height;
    built->rowStart.resize(static_cast<size_t>(height) + 1);
    std::unique_ptr<Uint16[]> runList(new (std::nothrow) Uint16[area]);
    std::unique_ptr<Uint16[]> opaqueList(new (std::nothrow) Uint16[area]);
    std::unique_ptr<Uint32[]> translucentList(new (std::nothrow) Uint32[area]);
    if (runList == nullptr || opaqueList == nullptr || translucentList == nullptr) {
        delete built;
        return nullptr;
    }
    Uint16* run = runList.get();
    Uint16* opaque = opaqueList.get();
    Uint32* translucent = translucentList.get();
    const uint8_t* p = pixels;
    for (int y = 0; y < height; ++y) {
        built->rowStart[static_cast<size_t>(y)] = static_cast<Uint32>(run - runList.get());
        int x = 0;
        while (x < width) {
            const RunKind kind = recordKind(p);
            const int start = x;
            if (kind == RUN_CLEAR) {
                do {
                    ++x;
                    p += RECORD_BYTES;
                } while (x < width && recordKind(p) == RUN_CLEAR);
            } else if (kind == RUN_OPAQUE) {
                const int pairs = pairedOpaque(p, width - x, opaque);
                x += 2 * pairs;
                p += 2 * pairs * RECORD_BYTES;
                opaque += 2 * pairs;
                while (x < width && recordKind(p) == RUN_OPAQUE) {
                    *opaque++ = record565(p);
                    ++x;
                    p += RECORD_BYTES;
                }
            } else {
                do {
                    *translucent++ = recordArgb(p);
                    ++x;
                    p += RECORD_BYTES;
                } while (x < width && recordKind(p) == RUN_TRANSLUCENT);
            }
            *run++ = static_cast<Uint16>(kind << KIND_SHIFT | (x - start));
        }
    }
    built->rowStart[static_cast<size_t>(height)] = static_cast<Uint32>(run - runList.get());
    built->runs.assign(runList.get(), run);
    built->ownOpaque.assign(opaqueList.get(), opaque);
    built->translucent.assign(translucentList.get(), translucent);
    built->opaqueCount = built->ownOpaque.size();
    built->opaque = built->ownOpaque.data();
    built->opaqueWritten = true;
    return built;
}

}  // namespace alpharuns

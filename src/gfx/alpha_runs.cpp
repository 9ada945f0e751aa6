// Frames with alpha drawn by runs onto the 16-bit screen. Most pixels of a
// sprite are either fully clear (its margins) or fully opaque (its body);
// only its edges are translucent. The first time a frame is drawn onto a
// 565 screen, each of its rows is cut into runs of the three kinds, as
// SDL's blend onto 565 tells them apart (it keeps five bits of alpha: 0
// leaves the screen alone, 31 writes the colour), and the opaque pixels are
// kept in the screen's layout. The blit then skips the clear runs, copies
// the opaque ones and blends only the translucent pixels, read from the
// frame itself, with the very arithmetic of SDL's ARGB to 565 blend. Only
// frames that are drawn on the screen get runs (most of the train's 320
// angles never are in a game), so the start-up does no work for them and
// memory holds them only once they are used. Before the first such blit
// the game checks, once, that the running SDL blends a probe of every
// alpha exactly so; where it does not, or for any other layout, SDL blits
// the frame.
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "app/floor.h"
#include "gfx/gfx_local.h"

namespace {

// One run: its kind in the top two bits, its length (at most the widest
// frame) below.
constexpr int KIND_SHIFT = 14;
constexpr Uint16 LENGTH_MASK = (1u << KIND_SHIFT) - 1;
constexpr int MAX_RUN = LENGTH_MASK;
enum RunKind : Uint16 { RUN_CLEAR = 0, RUN_OPAQUE = 1, RUN_TRANSLUCENT = 2 };

constexpr Uint32 ARGB_ALPHA = 0xFF000000, ARGB_RED = 0x00FF0000, ARGB_GREEN = 0x0000FF00,
                 ARGB_BLUE = 0x000000FF;
constexpr Uint32 RGB565_RED = 0xF800, RGB565_GREEN = 0x07E0, RGB565_BLUE = 0x001F;

// The probe: every alpha against colours from the darkest to the lightest.
constexpr int PROBE_ALPHAS = 256;
constexpr int PROBE_ROWS = 24;

RunKind kindOf(Uint32 pixel) {
    const unsigned alpha = pixel >> ALPHA_TO_FIVE_BITS;
    return alpha == 0 ? RUN_CLEAR : (alpha == FIVE_BIT_OPAQUE ? RUN_OPAQUE : RUN_TRANSLUCENT);
}

bool isArgb(const SDL_PixelFormat* f) {
    return f->BytesPerPixel == 4 && f->Amask == ARGB_ALPHA && f->Rmask == ARGB_RED &&
           f->Gmask == ARGB_GREEN && f->Bmask == ARGB_BLUE;
}

bool is565(const SDL_PixelFormat* f) {
    return f->BytesPerPixel == 2 && f->Rmask == RGB565_RED && f->Gmask == RGB565_GREEN &&
           f->Bmask == RGB565_BLUE;
}

const Uint32* rowOf(const SDL_Surface* s, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) +
                                           static_cast<ptrdiff_t>(y) * s->pitch);
}

Uint16* rowOf16(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint16*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

enum class Agreement { UNKNOWN, SAME, DIFFERENT };
Agreement sdlAgrees = Agreement::UNKNOWN;
bool runBlitsWanted = true;

Uint32 probeColour(int row, int alpha) {
    // Channels at both ends of their range and a spread between.
    const Uint32 r = static_cast<Uint32>(row * 37 + alpha * 11) & 0xFF;
    const Uint32 g = static_cast<Uint32>(row * 101 + alpha * 3 + (row & 1) * 0xFF) & 0xFF;
    const Uint32 b = static_cast<Uint32>(255 - row * 29 - alpha * 7) & 0xFF;
    return static_cast<Uint32>(alpha) << 24 | r << 16 | g << 8 | b;
}

Uint16 probeScreen(int row, int alpha) {
    return static_cast<Uint16>(row * 2731 + alpha * 97 + (row % 3 == 0 ? 0xFFFF : 0));
}

// Blends the probe with SDL and with the game's arithmetic; true when every
// pixel agrees.
bool sdlBlendsAsWeDo(const SDL_PixelFormat* screenFormat) {
    SDL_Surface* source = SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, PROBE_ALPHAS, PROBE_ROWS, 32,
                                               ARGB_RED, ARGB_GREEN, ARGB_BLUE, ARGB_ALPHA);
    SDL_Surface* screen =
        SDL_CreateRGBSurface(SDL_SWSURFACE, PROBE_ALPHAS, PROBE_ROWS, 16, screenFormat->Rmask,
                             screenFormat->Gmask, screenFormat->Bmask, 0);
    bool same = source != nullptr && screen != nullptr && (source->flags & SDL_SRCALPHA) != 0;
    if (same) {
        for (int y = 0; y < PROBE_ROWS; ++y) {
            Uint32* from = const_cast<Uint32*>(rowOf(source, y));
            Uint16* to = rowOf16(screen, y);
            for (int a = 0; a < PROBE_ALPHAS; ++a) {
                from[a] = probeColour(y, a);
                to[a] = probeScreen(y, a);
            }
        }
        same = SDL_BlitSurface(source, nullptr, screen, nullptr) == 0;
    }
    for (int y = 0; y < PROBE_ROWS && same; ++y) {
        const Uint16* shown = rowOf16(screen, y);
        for (int a = 0; a < PROBE_ALPHAS && same; ++a) {
            const Uint32 s = probeColour(y, a);
            const Uint16 d = probeScreen(y, a);
            const RunKind kind = kindOf(s);
            const Uint16 ours = kind == RUN_CLEAR ? d : (kind == RUN_OPAQUE ? opaque565(s) : blend565(s, d));
            same = shown[a] == ours;
        }
    }
    SDL_FreeSurface(screen);
    SDL_FreeSurface(source);
    return same;
}

bool agreesWithSdl(const SDL_PixelFormat* screenFormat) {
    if (sdlAgrees == Agreement::UNKNOWN) {
        sdlAgrees = sdlBlendsAsWeDo(screenFormat) ? Agreement::SAME : Agreement::DIFFERENT;
    }
    return sdlAgrees == Agreement::SAME;
}

}  // namespace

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

namespace {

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

// One frame row; frame column i lands on screen[at + i], and only columns
// [from, to) are drawn. Moves `opaque` past the row's opaque pixels and,
// for a frame without its surface (OWN_PIXELS), `translucent` past its
// translucent ones, drawn or not; otherwise `translucent` is the frame's
// own row and stays.
template <bool OWN_PIXELS>
void blitRow(const Uint16* runs, const Uint16*& opaque, const Uint32*& translucent, Uint16* screen, int at,
             int from, int to, int width) {
    const Uint16* ownOpaque = opaque;
    const Uint32* source = translucent;
    int x = 0;
    while (x < width) {
        const Uint16 run = *runs++;
        const int length = run & LENGTH_MASK;
        const int end = x + length;
        const int first = x > from ? x : from;
        const int last = end < to ? end : to;
        switch (run >> KIND_SHIFT) {
        case RUN_OPAQUE:
            if (first < last) {
                std::memcpy(screen + at + first, ownOpaque + (first - x),
                            static_cast<size_t>(last - first) * 2);
            }
            ownOpaque += length;
            break;
        case RUN_TRANSLUCENT:
            if (OWN_PIXELS) {
                for (int i = first; i < last; ++i) {
                    screen[at + i] = blend565(source[i - x], screen[at + i]);
                }
                source += length;
            } else {
                for (int i = first; i < last; ++i) {
                    screen[at + i] = blend565(source[i], screen[at + i]);
                }
            }
            break;
        default:
            break;
        }
        x = end;
    }
    opaque = ownOpaque;
    if (OWN_PIXELS) {
        translucent = source;
    }
}

// The packed R, G, B, A bytes of one pixel of a record.
constexpr int RECORD_BYTES = 4;
constexpr int RECORD_ALPHA = 3;

// Classifies one pixel of a record as the runs do the ARGB word it becomes:
// by the top five bits of its alpha.
constexpr int ALPHA_TO_FIVE_BITS_OF_BYTE = 3;
RunKind recordKind(const uint8_t* pixel) {
    const unsigned alpha = static_cast<unsigned>(pixel[RECORD_ALPHA]) >> ALPHA_TO_FIVE_BITS_OF_BYTE;
    return alpha == 0 ? RUN_CLEAR : (alpha == FIVE_BIT_OPAQUE ? RUN_OPAQUE : RUN_TRANSLUCENT);
}

Uint32 recordArgb(const uint8_t* p) {
    return static_cast<Uint32>(p[3]) << 24 | static_cast<Uint32>(p[0]) << 16 |
           static_cast<Uint32>(p[1]) << 8 | p[2];
}

Uint16 record565(const uint8_t* p) {
    return static_cast<Uint16>((p[0] & 0xF8) << 8 | (p[1] & 0xFC) << 3 | p[2] >> 3);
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
                do {
                    *opaque++ = record565(p);
                    ++x;
                    p += RECORD_BYTES;
                } while (x < width && recordKind(p) == RUN_OPAQUE);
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

}  // namespace

void addFrameRuns(Sprite& sprite, int32_t frame) {
    if (frame < 0 || frame >= sprite.frameCount || sprite.frames == nullptr ||
        !runsApply(sprite.frames[frame])) {
        return;
    }
    if (sprite.runs == nullptr) {
        sprite.runs = new (std::nothrow) FrameRuns*[sprite.frameCount]();
        if (sprite.runs == nullptr) {
            return;
        }
    }
    freeFrameRuns(sprite.runs[frame]);
    sprite.runs[frame] = buildFrameRuns(sprite.frames[frame]);
}

void finishSpriteRuns(Sprite& sprite) {
    if (sprite.runs == nullptr || sprite.opaquePixels != nullptr) {
        return;
    }
    size_t total = 0;
    for (int32_t f = 0; f < sprite.frameCount; ++f) {
        total += sprite.runs[f] != nullptr && !isScreenFrame(sprite, f) ? sprite.runs[f]->opaqueCount : 0;
    }
    // One block for the opaque pixels of every frame; its pages are only
    // written, and so only take up memory, for the frames the game draws.
    Uint16* block = total > 0 ? new (std::nothrow) Uint16[total] : nullptr;
    sprite.opaquePixels = block;
    size_t used = 0;
    for (int32_t f = 0; f < sprite.frameCount; ++f) {
        if (sprite.runs[f] == nullptr || isScreenFrame(sprite, f)) {
            continue;
        }
        if (block == nullptr) {
            freeFrameRuns(sprite.runs[f]);
            sprite.runs[f] = nullptr;
            continue;
        }
        sprite.runs[f]->opaque = block + used;
        used += sprite.runs[f]->opaqueCount;
    }
}

bool screenFramesApply() {
    return LogicalScreen != nullptr && runBlitsWanted && is565(LogicalScreen->format) &&
           (LogicalScreen->flags & SDL_HWSURFACE) == 0 && !SDL_MUSTLOCK(LogicalScreen) &&
           agreesWithSdl(LogicalScreen->format);
}

bool addScreenFrame(Sprite& sprite, int32_t frame, const uint8_t* pixels) {
    if (frame < 0 || frame >= sprite.frameCount || sprite.frameInfo == nullptr) {
        return false;
    }
    const FrameInfo& info = sprite.frameInfo[frame];
    if (info.width < 1 || info.width > MAX_RUN || info.height < 1 || info.bytesPerPixel != 4) {
        return false;
    }
    if (sprite.runs == nullptr) {
        sprite.runs = new (std::nothrow) FrameRuns*[sprite.frameCount]();
        if (sprite.runs == nullptr) {
            return false;
        }
    }
    freeFrameRuns(sprite.runs[frame]);
    sprite.runs[frame] = buildScreenFrame(pixels, info.width, info.height);
    return sprite.runs[frame] != nullptr;
}

bool isScreenFrame(const Sprite& sprite, int32_t frame) {
    return frame >= 0 && frame < sprite.frameCount && sprite.runs != nullptr &&
           sprite.runs[frame] != nullptr && sprite.runs[frame]->width > 0;
}

namespace {
// Where the last row read from runs alone ended: its rows are read
// downwards, so the next one starts from there rather than from the top.
struct RunsReading {
    const FrameRuns* runs = nullptr;
    int nextRow = 0;
    size_t opaque = 0;
    size_t translucent = 0;
};
RunsReading reading;

}  // namespace

void freeFrameRuns(FrameRuns* runs) {
    if (reading.runs == runs) {
        reading = RunsReading();
    }
    delete runs;
}

void enableRunBlits(bool on) { runBlitsWanted = on; }

bool runBlitsEnabled() { return runBlitsWanted; }

bool blitByRuns(FrameRuns* runs, SDL_Surface* frame, SDL_Rect destination, SDL_Surface* target) {
    const bool ownPixels = runs != nullptr && runs->width > 0;
    if (runs == nullptr || (runs->opaque == nullptr && !ownPixels) || (frame == nullptr && !ownPixels) ||
        !runBlitsWanted || target == nullptr || !is565(target->format) ||
        (target->flags & SDL_HWSURFACE) != 0 || SDL_MUSTLOCK(target) || !agreesWithSdl(target->format)) {
        return false;
    }
    if (!runs->opaqueWritten) {
        writeOpaquePixels(*runs, frame);
    }
    const int frameWidth = ownPixels ? runs->width : frame->w;
    const int frameHeight = ownPixels ? runs->height : frame->h;
    // Clipped as SDL_UpperBlit clips a whole frame to the target's clip
    // rectangle.
    const SDL_Rect& clip = target->clip_rect;
    const int left = destination.x > clip.x ? destination.x : clip.x;
    const int top = destination.y > clip.y ? destination.y : clip.y;
    const int frameRight = destination.x + frameWidth, clipRight = clip.x + clip.w;
    const int frameBottom = destination.y + frameHeight, clipBottom = clip.y + clip.h;
    const int right = frameRight < clipRight ? frameRight : clipRight;
    const int bottom = frameBottom < clipBottom ? frameBottom : clipBottom;
    if (left >= right || top >= bottom) {
        return true;
    }
    const int from = left - destination.x, to = right - destination.x;
    const int firstRow = top - destination.y;
    const Uint16* opaque = runs->opaque + pixelsBefore(*runs, firstRow, RUN_OPAQUE);
    if (ownPixels) {
        const Uint32* translucent = runs->translucent.data() + pixelsBefore(*runs, firstRow, RUN_TRANSLUCENT);
        for (int y = top; y < bottom; ++y) {
            blitRow<true>(runs->runs.data() + runs->rowStart[y - destination.y], opaque, translucent,
                          rowOf16(target, y), destination.x, from, to, frameWidth);
        }
        return true;
    }
    for (int y = top; y < bottom; ++y) {
        const int frameRow = y - destination.y;
        const Uint32* source = rowOf(frame, frameRow);
        blitRow<false>(runs->runs.data() + runs->rowStart[frameRow], opaque, source, rowOf16(target, y),
                       destination.x, from, to, frameWidth);
    }
    return true;
}

namespace {

// The sampled drawing's reading of a frame row (FrameRowReader): from the
// frame's surface, or from its runs when it is kept as runs alone.
void surfaceRow(const void* frame, int y, Uint32* words) {
    const SDL_Surface* s = static_cast<const SDL_Surface*>(frame);
    const Uint32* row = rowOf(s, y);
    for (int x = 0; x < s->w; ++x) {
        const Uint32 p = row[x];
        words[x] = p >= FIRST_OPAQUE ? (OPAQUE_SAMPLE | opaque565(p)) : (p >= FIRST_VISIBLE ? p : 0);
    }
}

void runsRow(const void* frame, int y, Uint32* words) {
    const FrameRuns& runs = *static_cast<const FrameRuns*>(frame);
    if (reading.runs != &runs || reading.nextRow > y) {
        reading = {&runs, 0, 0, 0};
    }
    for (; reading.nextRow < y; ++reading.nextRow) {
        for (Uint32 i = runs.rowStart[reading.nextRow]; i < runs.rowStart[reading.nextRow + 1]; ++i) {
            const Uint16 run = runs.runs[i];
            if (run >> KIND_SHIFT == RUN_OPAQUE) {
                reading.opaque += run & LENGTH_MASK;
            } else if (run >> KIND_SHIFT == RUN_TRANSLUCENT) {
                reading.translucent += run & LENGTH_MASK;
            }
        }
    }
    const Uint16* opaque = runs.opaque + reading.opaque;
    const Uint32* translucent = runs.translucent.data() + reading.translucent;
    for (Uint32 i = runs.rowStart[y]; i < runs.rowStart[y + 1]; ++i) {
        const Uint16 run = runs.runs[i];
        const int length = run & LENGTH_MASK;
        for (int k = 0; k < length; ++k) {
            switch (run >> KIND_SHIFT) {
            case RUN_OPAQUE:
                *words++ = OPAQUE_SAMPLE | *opaque++;
                break;
            case RUN_TRANSLUCENT:
                *words++ = *translucent++;
                break;
            default:
                *words++ = 0;
                break;
            }
        }
    }
    reading.opaque = static_cast<size_t>(opaque - runs.opaque);
    reading.translucent = static_cast<size_t>(translucent - runs.translucent.data());
    reading.nextRow = y + 1;
}

}  // namespace

bool blendSampledByRuns(FrameRuns* runs, SDL_Surface* frame, const SampleWindow& window,
                        SDL_Surface* display) {
    const bool ownPixels = runs != nullptr && runs->width > 0;
    if (runs == nullptr || (frame == nullptr && !ownPixels) || (runs->opaque == nullptr && !ownPixels) ||
        !runBlitsWanted || !is565(display->format) || (display->flags & SDL_HWSURFACE) != 0 ||
        SDL_MUSTLOCK(display) || !agreesWithSdl(display->format)) {
        return false;
    }
    const int width = frame != nullptr ? frame->w : runs->width;
    const int height = frame != nullptr ? frame->h : runs->height;
    const FrameRowReader read = frame != nullptr ? surfaceRow : runsRow;
    const void* source = frame != nullptr ? static_cast<const void*>(frame) : static_cast<const void*>(runs);
    if (blitPresampled(runs->sampled, width, height, read, source, window, display)) {
        return true;
    }
    // Each pixel is told clear, opaque or translucent by its own alpha, as
    // the runs tell them; the opaque one gets the colour the runs keep, the
    // translucent one the runs' blend.
    const ClippedBlit& blit = *window.blit;
    const DisplaySamples& samples = *window.samples;
    int32_t frameColumns[VIDEO_WIDTH];
    for (int32_t c = window.firstColumn; c < window.endColumn; ++c) {
        frameColumns[c] = blit.sourceX + samples.columns[c] - blit.left;
    }
    static std::vector<Uint32> words;
    words.resize(static_cast<size_t>(width));
    for (int32_t r = window.firstRow; r < window.endRow; ++r) {
        read(source, blit.sourceY + samples.rows[r] - blit.top, words.data());
        Uint16* to = rowOf16(display, r);
        for (int32_t c = window.firstColumn; c < window.endColumn; ++c) {
            // cppcheck-suppress uninitvar ; the loop above filled every column this one reads
            const Uint32 word = words[static_cast<size_t>(frameColumns[c])];
            if (word >= FIRST_OPAQUE) {
                to[c] = static_cast<Uint16>(word);
            } else if (word >= FIRST_VISIBLE) {
                to[c] = blend565(word, to[c]);
            }
        }
    }
    return true;
}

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
#include <new>
#include <vector>

#include "gfx/alpha_runs_local.h"
#include "platform/platform.h"

using namespace alpharuns;

namespace {

bool runBlitsWanted = true;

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
void surfaceRow(const void* frame, int y, const Uint16* columns, size_t count, Uint32* words) {
    const Uint32* row = rowOf(static_cast<const SDL_Surface*>(frame), y);
    for (size_t k = 0; k < count; ++k) {
        const Uint32 p = row[columns[k]];
        words[k] = p >= FIRST_OPAQUE ? (OPAQUE_SAMPLE | opaque565(p)) : (p >= FIRST_VISIBLE ? p : 0);
    }
}

void runsRow(const void* frame, int y, const Uint16* columns, size_t count, Uint32* words) {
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
    size_t k = 0;
    Uint32 x = 0;
    for (Uint32 i = runs.rowStart[y]; i < runs.rowStart[y + 1]; ++i) {
        const Uint16 run = runs.runs[i];
        const Uint32 length = run & LENGTH_MASK;
        const Uint32 end = x + length;
        switch (run >> KIND_SHIFT) {
        case RUN_OPAQUE:
            for (; k < count && columns[k] < end; ++k) {
                words[k] = OPAQUE_SAMPLE | opaque[columns[k] - x];
            }
            opaque += length;
            break;
        case RUN_TRANSLUCENT:
            for (; k < count && columns[k] < end; ++k) {
                words[k] = translucent[columns[k] - x];
            }
            translucent += length;
            break;
        default:
            for (; k < count && columns[k] < end; ++k) {
                words[k] = 0;
            }
            break;
        }
        x = end;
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
    Uint16 frameColumns[VIDEO_WIDTH];
    const size_t count = static_cast<size_t>(window.endColumn - window.firstColumn);
    for (size_t k = 0; k < count; ++k) {
        frameColumns[k] =
            static_cast<Uint16>(blit.sourceX + samples.columns[window.firstColumn + k] - blit.left);
    }
    Uint32 words[VIDEO_WIDTH];
    for (int32_t r = window.firstRow; r < window.endRow; ++r) {
        read(source, blit.sourceY + samples.rows[r] - blit.top, frameColumns, count, words);
        Uint16* to = rowOf16(display, r) + window.firstColumn;
        for (size_t c = 0; c < count; ++c) {
            // cppcheck-suppress uninitvar ; the reader filled every word this loop reads
            const Uint32 word = words[c];
            if (word >= FIRST_OPAQUE) {
                to[c] = static_cast<Uint16>(word);
            } else if (word >= FIRST_VISIBLE) {
                to[c] = blend565(word, to[c]);
            }
        }
    }
    return true;
}

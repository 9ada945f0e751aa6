// The shrink of the 800 x 600 picture onto the 320 x 240 display, done by
// the game itself for the one size and layout it always has. SDL's
// SDL_SoftStretch picks the nearest source pixel, but SDL 1.2 and SDL 2 round
// differently (the first display column comes from source column 0 in one,
// 1 in the other), so the game does not guess: the first time it shrinks a
// picture of a layout, it stretches two probe pictures with SDL_SoftStretch,
// one numbering every column and one every row, and reads back which source
// pixel each display pixel took. Every later frame copies exactly those
// pixels, two display pixels (one word) from every five source pixels where
// the pattern allows it. Any other size or layout goes to SDL_SoftStretch.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numeric>

#include "platform/platform.h"
#include "platform/platform_local.h"

namespace {

constexpr int PIXEL_BYTES = 2;
// Five source pixels give two display pixels: 800 / 320 = 5 / 2.
constexpr int SOURCE_PER_PAIR = 5;
constexpr int PAIRS_PER_ROW = VIDEO_WIDTH / 2;

struct ShrinkPattern {
    bool learnt = false;  // for the layout below
    bool usable = false;  // the probes gave a plain nearest-pixel pattern
    Uint32 masks[3] = {};
    Uint16 columns[VIDEO_WIDTH] = {};
    Uint16 rows[VIDEO_HEIGHT] = {};
    // Source columns of the two pixels of display pair k, as 5k + first and
    // 5k + second, when every pair follows the same steps.
    bool byPairs = false;
    int first = 0;
    int second = 0;
    DisplaySamples samples = {};
};
ShrinkPattern pattern;
bool ownShrinkWanted = true;

Uint16 pixelAt(const SDL_Surface* s, int x, int y) {
    const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
    Uint16 value;
    std::memcpy(&value, row + x * PIXEL_BYTES, sizeof value);
    return value;
}

// Numbers every source pixel by its column (or row), lets SDL_SoftStretch
// shrink it and gives the display in `shown`; false when SDL refuses.
bool stretchProbe(SDL_Surface* source, SDL_Surface* shown, bool byColumn) {
    if (SDL_LockSurface(source) != 0) {
        return false;
    }
    for (int y = 0; y < source->h; ++y) {
        Uint16* row = reinterpret_cast<Uint16*>(static_cast<uint8_t*>(source->pixels) +
                                                static_cast<ptrdiff_t>(y) * source->pitch);
        for (int x = 0; x < source->w; ++x) {
            row[x] = static_cast<Uint16>(byColumn ? x : y);
        }
    }
    SDL_UnlockSurface(source);
    return SDL_SoftStretch(source, nullptr, shown, nullptr) == 0 && SDL_LockSurface(shown) == 0;
}

// Reads the pattern the two probes show; false unless every display
// column takes one source column and every display row one source row.
bool readPattern(SDL_Surface* source, SDL_Surface* shown) {
    if (!stretchProbe(source, shown, true)) {
        return false;
    }
    bool plain = true;
    for (int x = 0; x < VIDEO_WIDTH; ++x) {
        pattern.columns[x] = pixelAt(shown, x, 0);
        plain = plain && pattern.columns[x] < LOGICAL_WIDTH;
        for (int y = 1; y < VIDEO_HEIGHT && plain; ++y) {
            plain = pixelAt(shown, x, y) == pattern.columns[x];
        }
    }
    SDL_UnlockSurface(shown);
    if (!plain || !stretchProbe(source, shown, false)) {
        return false;
    }
    for (int y = 0; y < VIDEO_HEIGHT; ++y) {
        pattern.rows[y] = pixelAt(shown, 0, y);
        plain = plain && pattern.rows[y] < LOGICAL_HEIGHT;
        for (int x = 1; x < VIDEO_WIDTH && plain; ++x) {
            plain = pixelAt(shown, x, y) == pattern.rows[y];
        }
    }
    SDL_UnlockSurface(shown);
    return plain;
}

void findPairSteps() {
    pattern.first = pattern.columns[0];
    pattern.second = pattern.columns[1];
    pattern.byPairs = pattern.second < SOURCE_PER_PAIR;
    for (int k = 0; k < PAIRS_PER_ROW && pattern.byPairs; ++k) {
        pattern.byPairs = pattern.columns[2 * k] == SOURCE_PER_PAIR * k + pattern.first &&
                          pattern.columns[2 * k + 1] == SOURCE_PER_PAIR * k + pattern.second;
    }
}

// The graphics draw through the samples, which needs each display column
// and row to show a picture column and row right of and below the one
// before.
bool risingPattern() {
    bool rising = true;
    for (int x = 1; x < VIDEO_WIDTH; ++x) {
        rising = rising && pattern.columns[x] > pattern.columns[x - 1];
    }
    for (int y = 1; y < VIDEO_HEIGHT; ++y) {
        rising = rising && pattern.rows[y] > pattern.rows[y - 1];
    }
    return rising;
}

// A period of `picture` source pixels to `shown` display pixels, whose
// first period's samples all lie in the first period of the source.
bool samplesRepeat(const Uint16* samples, int count, int picture, int shown) {
    const int divisor = std::gcd(picture, shown);
    const int period = picture / divisor, step = shown / divisor;
    bool repeats = samples[step - 1] < period;
    for (int i = step; i < count; ++i) {
        repeats = repeats && samples[i] == samples[i - step] + period;
    }
    return repeats;
}

uint32_t samplesLearnt = 0;

void fillSamples() {
    DisplaySamples& d = pattern.samples;
    d.learnt = ++samplesLearnt;
    std::memcpy(d.columns, pattern.columns, sizeof d.columns);
    std::memcpy(d.rows, pattern.rows, sizeof d.rows);
    int x = 0;
    for (int column = 0; column <= LOGICAL_WIDTH; ++column) {
        while (x < VIDEO_WIDTH && d.columns[x] < column) {
            ++x;
        }
        d.firstColumnFrom[column] = static_cast<Uint16>(x);
    }
    int y = 0;
    for (int row = 0; row <= LOGICAL_HEIGHT; ++row) {
        while (y < VIDEO_HEIGHT && d.rows[y] < row) {
            ++y;
        }
        d.firstRowFrom[row] = static_cast<Uint16>(y);
    }
    d.periodic = samplesRepeat(d.columns, VIDEO_WIDTH, LOGICAL_WIDTH, VIDEO_WIDTH) &&
                 samplesRepeat(d.rows, VIDEO_HEIGHT, LOGICAL_HEIGHT, VIDEO_HEIGHT);
}

void learnPattern(const SDL_PixelFormat* f) {
    pattern = ShrinkPattern();
    pattern.learnt = true;
    pattern.masks[0] = f->Rmask;
    pattern.masks[1] = f->Gmask;
    pattern.masks[2] = f->Bmask;
    SDL_Surface* source = SDL_CreateRGBSurface(SDL_SWSURFACE, LOGICAL_WIDTH, LOGICAL_HEIGHT, 8 * PIXEL_BYTES,
                                               f->Rmask, f->Gmask, f->Bmask, 0);
    SDL_Surface* shown = SDL_CreateRGBSurface(SDL_SWSURFACE, VIDEO_WIDTH, VIDEO_HEIGHT, 8 * PIXEL_BYTES,
                                              f->Rmask, f->Gmask, f->Bmask, 0);
    pattern.usable = source != nullptr && shown != nullptr && readPattern(source, shown) && risingPattern();
    if (pattern.usable) {
        findPairSteps();
        fillSamples();
    }
    SDL_FreeSurface(shown);
    SDL_FreeSurface(source);
}

bool sameLayout(const SDL_PixelFormat* a, const SDL_PixelFormat* b) {
    return a->BitsPerPixel == b->BitsPerPixel && a->BytesPerPixel == b->BytesPerPixel &&
           a->Rmask == b->Rmask && a->Gmask == b->Gmask && a->Bmask == b->Bmask;
}

// The pattern for these two surfaces, learnt now if needed; null when the
// game's own shrink does not apply to them.
const ShrinkPattern* patternFor(const SDL_Surface* picture, const SDL_Surface* display) {
    if (!ownShrinkWanted || picture->w != LOGICAL_WIDTH || picture->h != LOGICAL_HEIGHT ||
        display->w != VIDEO_WIDTH || display->h != VIDEO_HEIGHT ||
        picture->format->BytesPerPixel != PIXEL_BYTES || !sameLayout(picture->format, display->format)) {
        return nullptr;
    }
    const SDL_PixelFormat* f = picture->format;
    if (!pattern.learnt || pattern.masks[0] != f->Rmask || pattern.masks[1] != f->Gmask ||
        pattern.masks[2] != f->Bmask) {
        learnPattern(f);
    }
    return pattern.usable ? &pattern : nullptr;
}

// Display pair k takes source pixels 5k + first and 5k + second; the word
// holds them in memory order.
void shrinkRowByPairs(const Uint16* from, Uint32* to, int first, int second) {
    for (int k = 0; k < PAIRS_PER_ROW; ++k, from += SOURCE_PER_PAIR) {
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
        to[k] = static_cast<Uint32>(from[first]) | static_cast<Uint32>(from[second]) << 16;
#else
        to[k] = static_cast<Uint32>(from[first]) << 16 | static_cast<Uint32>(from[second]);
#endif
    }
}

void shrinkRowByTable(const Uint16* from, Uint16* to, const Uint16* columns) {
    for (int x = 0; x < VIDEO_WIDTH; ++x) {
        to[x] = from[columns[x]];
    }
}

void shrinkWithPattern(SDL_Surface* picture, SDL_Surface* display, const ShrinkPattern& p) {
    const uint8_t* source = static_cast<const uint8_t*>(picture->pixels);
    uint8_t* target = static_cast<uint8_t*>(display->pixels);
    const bool words = p.byPairs && reinterpret_cast<uintptr_t>(target) % sizeof(Uint32) == 0 &&
                       display->pitch % static_cast<int>(sizeof(Uint32)) == 0;
    for (int y = 0; y < VIDEO_HEIGHT; ++y) {
        const Uint16* from =
            reinterpret_cast<const Uint16*>(source + static_cast<ptrdiff_t>(p.rows[y]) * picture->pitch);
        uint8_t* to = target + static_cast<ptrdiff_t>(y) * display->pitch;
        if (words) {
            shrinkRowByPairs(from, reinterpret_cast<Uint32*>(to), p.first, p.second);
        } else {
            shrinkRowByTable(from, reinterpret_cast<Uint16*>(to), p.columns);
        }
    }
}

}  // namespace

void enableOwnShrink(bool on) { ownShrinkWanted = on; }

const DisplaySamples* displaySamples() {
    if (LogicalScreen == nullptr || VideoSurface == nullptr || presentation != PRESENT_HANDHELD) {
        return nullptr;
    }
    const ShrinkPattern* p = patternFor(LogicalScreen, VideoSurface);
    return p != nullptr ? &p->samples : nullptr;
}

int shrinkToDisplay(SDL_Surface* picture, SDL_Surface* display) {
    if (picture == nullptr || display == nullptr) {
        return -1;
    }
    const ShrinkPattern* p = patternFor(picture, display);
    if (p == nullptr) {
        return SDL_SoftStretch(picture, nullptr, display, nullptr);
    }
    const bool lockPicture = SDL_MUSTLOCK(picture), lockDisplay = SDL_MUSTLOCK(display);
    if (lockPicture && SDL_LockSurface(picture) != 0) {
        return -1;
    }
    if (lockDisplay && SDL_LockSurface(display) != 0) {
        if (lockPicture) {
            SDL_UnlockSurface(picture);
        }
        return -1;
    }
    shrinkWithPattern(picture, display, *p);
    if (lockDisplay) {
        SDL_UnlockSurface(display);
    }
    if (lockPicture) {
        SDL_UnlockSurface(picture);
    }
    return 0;
}

// The picture smoothed to one and a half times its size, as OpenGL's and
// SDL's linear filtering make it: each window pixel takes the four picture
// pixels around its centre, weighted by their distances. Two picture
// pixels make three window pixels, whose centres fall 1/6 before the first,
// between the two, and 1/6 after the second, so every weight is a whole
// number of sixths.
#include "platform/platform.h"
#include "platform/platform_local.h"

namespace {

// Picture pixels per period, and the window pixels they make.
constexpr int PERIOD_SOURCE = 2;
constexpr int PERIOD_SHOWN = 3;
constexpr uint32_t SIXTHS = 6;
constexpr uint32_t WEIGHT_TOTAL = SIXTHS * SIXTHS;
constexpr uint32_t ROUNDING = WEIGHT_TOTAL / 2;

// The two picture pixels one window pixel of a row (or column) blends, and
// the sixths of the first; the second has the rest. At the picture's
// edges, where a neighbour would lie outside it, the edge pixel stands in
// for it, as the filters clamp.
struct Tap {
    int first;
    int second;
    uint32_t weight;
};
constexpr uint32_t PHASE_WEIGHTS[PERIOD_SHOWN] = {1, 3, 5};
constexpr int PHASE_FIRST[PERIOD_SHOWN] = {-1, 0, 1};

Tap tapFor(int shown, int size) {
    const int phase = shown % PERIOD_SHOWN;
    const int first = shown / PERIOD_SHOWN * PERIOD_SOURCE + PHASE_FIRST[phase];
    const auto clamp = [size](int i) { return i < 0 ? 0 : (i >= size ? size - 1 : i); };
    return {clamp(first), clamp(first + 1), PHASE_WEIGHTS[phase]};
}

// Red and blue, and green, each in a lane of 16 bits, so that a weighted
// sum of up to 36 times a channel keeps apart.
constexpr uint32_t RED_BLUE = 0x00FF00FF;
constexpr uint32_t GREEN = 0x0000FF00;
constexpr int GREEN_SHIFT = 8;
constexpr int LANE_SHIFT = 16;
constexpr uint32_t LANE = 0xFFFF;
constexpr int RED_SHIFT = 16;

struct Spread {
    uint32_t redBlue;
    uint32_t green;
};

// One window pixel from two (vertically blended) picture pixels and the
// sixths of the first.
uint32_t blend(const Spread& a, uint32_t weight, const Spread& b) {
    const uint32_t other = SIXTHS - weight;
    const uint32_t redBlue = a.redBlue * weight + b.redBlue * other;
    const uint32_t green = a.green * weight + b.green * other;
    const uint32_t red = ((redBlue >> LANE_SHIFT) + ROUNDING) / WEIGHT_TOTAL;
    const uint32_t blue = ((redBlue & LANE) + ROUNDING) / WEIGHT_TOTAL;
    return (red << RED_SHIFT) | (((green + ROUNDING) / WEIGHT_TOTAL) << GREEN_SHIFT) | blue;
}

}  // namespace

void scaleUpByHalf(const SDL_Surface* picture, const SDL_Rect& block, uint8_t* window, int windowPitch) {
    const int width = picture->w;
    const int height = picture->h;
    const int columns = block.w + 2;
    const int periods = block.w / PERIOD_SOURCE;
    const int shownLeft = block.x * PERIOD_SHOWN / PERIOD_SOURCE;
    const int shownTop = block.y * PERIOD_SHOWN / PERIOD_SOURCE;
    const int shownBottom = (block.y + block.h) * PERIOD_SHOWN / PERIOD_SOURCE;
    const auto* source = static_cast<const uint8_t*>(picture->pixels);
    // The block's picture columns and one more on each side (the edge
    // column standing for what lies beyond), blended down to one row.
    Spread blended[LOGICAL_WIDTH + 2];
    int column[LOGICAL_WIDTH + 2];
    for (int i = 0; i < columns; ++i) {
        const int c = block.x - 1 + i;
        column[i] = c < 0 ? 0 : (c >= width ? width - 1 : c);
    }
    for (int y = shownTop; y < shownBottom; ++y) {
        const Tap row = tapFor(y, height);
        const auto* upper = reinterpret_cast<const uint32_t*>(source + row.first * picture->pitch);
        const auto* lower = reinterpret_cast<const uint32_t*>(source + row.second * picture->pitch);
        const uint32_t top = row.weight;
        const uint32_t bottom = SIXTHS - top;
        for (int i = 0; i < columns; ++i) {
            const uint32_t a = upper[column[i]];
            const uint32_t b = lower[column[i]];
            blended[i] = {(a & RED_BLUE) * top + (b & RED_BLUE) * bottom,
                          ((a & GREEN) >> GREEN_SHIFT) * top + ((b & GREEN) >> GREEN_SHIFT) * bottom};
        }
        auto* out = reinterpret_cast<uint32_t*>(window + y * windowPitch) + shownLeft;
        // Each period: the window pixel 1/6 before the first picture pixel,
        // the one between the two, the one 1/6 after the second.
        for (int k = 0; k < periods; ++k) {
            const Spread* s = blended + PERIOD_SOURCE * k;
            out[0] = blend(s[0], PHASE_WEIGHTS[0], s[1]);
            out[1] = blend(s[1], PHASE_WEIGHTS[1], s[2]);
            out[2] = blend(s[2], PHASE_WEIGHTS[2], s[3]);
            out += PERIOD_SHOWN;
        }
    }
}

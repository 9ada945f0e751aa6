// A point on a curve in whole numbers, against the double-precision
// expressions it stands for on a processor without floating point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/rules/rules_local.h"

namespace {
float fromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

uint32_t bitsOf(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// What the curve's point is worked out from in floating point.
double directCosine(float rem) { return CURVE_RADIUS * std::cos(rem * CURVE_ANGLE_PER_PIXEL); }
double directSine(float rem) { return CURVE_RADIUS * std::sin(rem * CURVE_ANGLE_PER_PIXEL); }

// The cells' left or top edges, on the board and beyond it.
const int32_t EDGES[] = {0, 40, 400, 760, 1000};
constexpr int32_t CELL = 40;

// Whether the whole-number pixels of rem, when certain, are those the
// expressions give from a cell's left or top edge and from its right or
// bottom edge; `certain` counts the rems they were certain for.
::testing::AssertionResult agrees(float rem, int32_t& certain) {
    int32_t cosinePixels = -1, sinePixels = -1;
    if (!curvePixels(rem, cosinePixels, sinePixels)) {
        return ::testing::AssertionSuccess();
    }
    ++certain;
    const double values[] = {directCosine(rem), directSine(rem)};
    const int32_t pixels[] = {cosinePixels, sinePixels};
    for (int32_t i = 0; i < 2; ++i) {
        for (int32_t edge : EDGES) {
            const int32_t fromLow = static_cast<int32_t>(edge + values[i]);
            const int32_t fromHigh = static_cast<int32_t>((edge + CELL) - values[i]);
            if (fromLow != edge + pixels[i] || fromHigh != edge + CELL - pixels[i] - 1) {
                return ::testing::AssertionFailure()
                       << "rem " << rem << (i == 0 ? " cosine " : " sine ") << values[i] << " reckoned "
                       << pixels[i] << " from edge " << edge;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The first float of [low, high] (as bits, positive floats ordered as
// their bits) where `crossed` holds, for a `crossed` that holds from some
// point on.
template <typename Crossed>
uint32_t firstCrossing(uint32_t low, uint32_t high, Crossed crossed) {
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        if (crossed(fromBits(middle))) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}
}  // namespace

TEST(CurvePixels, CertainPixelsAreThoseOfTheFloatingPointExpressionsAcrossTheCurve) {
    // Floats spread over every binade from 2^-12 to 32, which holds the
    // curves' rems (0.04 to 31.416).
    const uint32_t first = bitsOf(0x1p-12f);
    const uint32_t last = bitsOf(32.0f);
    constexpr uint32_t STRIDE = 257;
    int32_t certain = 0, certainAlong = 0, triedAlong = 0;
    for (uint32_t bits = first; bits < last; bits += STRIDE) {
        const float rem = fromBits(bits);
        const int32_t before = certain;
        ASSERT_TRUE(agrees(rem, certain));
        if (rem >= 0.5f && rem <= 31.416f) {
            ++triedAlong;
            certainAlong += certain - before;
        }
    }
    // Along the curve the whole numbers answer nearly always (at its very
    // ends a coordinate lies within 1e-4 of a whole pixel).
    EXPECT_GT(certainAlong, triedAlong - triedAlong / 1000);
}

TEST(CurvePixels, EveryFloatNearAWholePixelIsReckonedAsTheExpressionsReckonIt) {
    // Where a coordinate crosses a whole pixel the reckoning is closest to
    // being wrong: every float within 20 000 of each crossing, on both
    // sides, from the curve's start to its end.
    const uint32_t first = bitsOf(0.04f);
    const uint32_t last = bitsOf(31.416f);
    constexpr uint32_t WINDOW = 20000;
    int32_t certain = 0;
    for (int32_t pixel = 1; pixel < CURVE_RADIUS; ++pixel) {
        const double whole = pixel;
        const uint32_t crossings[] = {
            firstCrossing(first, last, [whole](float rem) { return directCosine(rem) < whole; }),
            firstCrossing(first, last, [whole](float rem) { return directSine(rem) >= whole; }),
        };
        for (uint32_t crossing : crossings) {
            for (uint32_t bits = crossing - WINDOW; bits <= crossing + WINDOW; ++bits) {
                ASSERT_TRUE(agrees(fromBits(bits), certain)) << "near pixel " << pixel;
            }
        }
    }
    EXPECT_GT(certain, 0);
}

TEST(CurvePixels, RemsOffTheCurveAreLeftToFloatingPoint) {
    int32_t cosinePixels, sinePixels;
    for (float rem : {0.0f, -0.0f, -1.0f, 1.0e-5f, 32.0f, 100.0f, INFINITY, NAN}) {
        EXPECT_FALSE(curvePixels(rem, cosinePixels, sinePixels)) << rem;
    }
    // The curve's middle: 45 degrees, 14.14 px both ways.
    ASSERT_TRUE(curvePixels(15.708f, cosinePixels, sinePixels));
    EXPECT_EQ(cosinePixels, 14);
    EXPECT_EQ(sinePixels, 14);
}

// A point on a curve in whole numbers: the sine and cosine of its angle by
// their series, with a bound on their error that says when the pixels they
// give are certain.
#include <cstring>

#include "game/rules/rules_local.h"

namespace {
// Numbers with 28 bits of fraction: room for the square of an angle up to
// 1.6 (2.56) and for 3.7e-9 of precision.
constexpr int32_t FRACTION_BITS = 28;
constexpr int64_t ONE = int64_t{1} << FRACTION_BITS;
// CURVE_ANGLE_PER_PIXEL in 32 bits of fraction.
constexpr int64_t ANGLE_PER_PIXEL_BITS = 32;
constexpr int64_t ANGLE_PER_PIXEL = 214747863;
static_assert(ANGLE_PER_PIXEL ==
                  static_cast<int64_t>(CURVE_ANGLE_PER_PIXEL * static_cast<double>(int64_t{1} << 32) + 0.5),
              "the angle per pixel, rounded");
// Each product below is rounded down, by at most 2^-28 (3.7e-9); the
// series stop below 1e-9; the angle is off by under 1e-8. Forty such
// errors, grown by factors under 2.6 and by the radius, stay under 1e-5 px:
// a pixel reckoned farther than that from a whole one is certain (the
// double-precision expressions are off by about 1e-14).
constexpr int64_t CERTAIN_MARGIN = ONE >> 15;  // 3.05e-5 px
// The curves' rem runs from 0.04 to 31.416; values outside 2^-12 .. 32 are
// left to floating point.
constexpr int32_t SINGLE_MANTISSA_BITS = 23;
constexpr uint32_t SINGLE_MANTISSA_MASK = (uint32_t{1} << SINGLE_MANTISSA_BITS) - 1;
constexpr int32_t SINGLE_EXPONENT_BIAS = 127;
constexpr int32_t SMALLEST_REM_EXPONENT = -12;
constexpr int32_t LARGEST_REM_EXPONENT = 4;  // rem below 32

constexpr int64_t inverseOf(int64_t n) { return (ONE + n / 2) / n; }

int64_t times(int64_t a, int64_t b) { return (a * b) >> FRACTION_BITS; }

// 1 / (n (n + 1)) for the series' steps, innermost first: the sine's
// n = 12, 10, .. 2, the cosine's n = 13, 11, .. 1.
constexpr int64_t SINE_STEPS[] = {inverseOf(12 * 13), inverseOf(10 * 11), inverseOf(8 * 9),
                                  inverseOf(6 * 7),   inverseOf(4 * 5),   inverseOf(2 * 3)};
constexpr int64_t COSINE_STEPS[] = {inverseOf(13 * 14), inverseOf(11 * 12), inverseOf(9 * 10),
                                    inverseOf(7 * 8),   inverseOf(5 * 6),   inverseOf(3 * 4),
                                    inverseOf(1 * 2)};

// One step of a series in Horner's form: 1 - s * inverse * t.
int64_t seriesStep(int64_t s, int64_t inverse, int64_t t) { return ONE - times(times(s, inverse), t); }

// The pixels below v, or false when v lies within CERTAIN_MARGIN of a
// whole pixel.
bool certainPixels(int64_t v, int32_t& pixels) {
    const int64_t fraction = v & (ONE - 1);
    if (v < 0 || fraction < CERTAIN_MARGIN || ONE - fraction < CERTAIN_MARGIN) {
        return false;
    }
    pixels = static_cast<int32_t>(v >> FRACTION_BITS);
    return true;
}
}  // namespace

bool curvePixels(float rem, int32_t& cosinePixels, int32_t& sinePixels) {
    uint32_t bits;
    std::memcpy(&bits, &rem, sizeof bits);
    const int32_t exponent = static_cast<int32_t>(bits >> SINGLE_MANTISSA_BITS) - SINGLE_EXPONENT_BIAS;
    if (exponent < SMALLEST_REM_EXPONENT || exponent > LARGEST_REM_EXPONENT) {
        return false;  // also a negative rem, whose sign bit makes the exponent huge
    }
    const int64_t mantissa = (bits & SINGLE_MANTISSA_MASK) | (uint32_t{1} << SINGLE_MANTISSA_BITS);
    // rem = mantissa * 2^(exponent - 23); the angle in 28 bits of fraction.
    const int32_t shift =
        SINGLE_MANTISSA_BITS + static_cast<int32_t>(ANGLE_PER_PIXEL_BITS) - FRACTION_BITS - exponent;
    const int64_t x = (mantissa * ANGLE_PER_PIXEL) >> shift;
    const int64_t s = times(x, x);
    // sin x = x (1 - x^2/(2*3) (1 - x^2/(4*5) (... (1 - x^2/(12*13))))),
    // cos x = 1 - x^2/(1*2) (1 - x^2/(3*4) (... (1 - x^2/(13*14)))).
    int64_t sine = ONE;
    for (int64_t inverse : SINE_STEPS) {
        sine = seriesStep(s, inverse, sine);
    }
    sine = times(x, sine);
    int64_t cosine = ONE;
    for (int64_t inverse : COSINE_STEPS) {
        cosine = seriesStep(s, inverse, cosine);
    }
    return certainPixels(cosine * CURVE_RADIUS, cosinePixels) &&
           certainPixels(sine * CURVE_RADIUS, sinePixels);
}

// The points of a coupling line: how many steps it takes, and each
// coordinate as the sum of its steps in single precision.
#pragma once

#include <cstdint>

// The line from one end to the other in `steps` equal steps of (stepX,
// stepY), the line's length rounded up.
struct LineSteps {
    int32_t steps;
    float stepX;
    float stepY;
};

// The steps of a line moving (dx, dy), worked out in single precision.
LineSteps workOutLineSteps(int32_t dx, int32_t dy);
// Called for every line drawn: workOutLineSteps remembered for the short
// moves the couplings make, since a square root and a division are dear on
// a processor without floating point.
LineSteps lineSteps(int32_t dx, int32_t dy);

// One coordinate of a line's points: its first end, then each step added,
// rounded to single precision as the hardware rounds it.
class FloatLineSum {
public:
    FloatLineSum(int32_t start, float step) : value_(static_cast<float>(start)), step_(step) {}
    void advance() { value_ += step_; }
    // The pixel, truncated towards zero.
    int32_t truncated() const { return static_cast<int32_t>(value_); }
    double value() const { return value_; }

private:
    float value_;
    float step_;
};

// The fraction bits and significant bits of ExactLineSum's numbers.
constexpr int32_t EXACT_SUM_FRACTION_BITS = 40;
constexpr int32_t SINGLE_DIGITS = 24;

// The same sums in whole numbers, for a processor without floating point:
// every single-precision value the sums take is a whole multiple of
// 2^-EXACT_SUM_FRACTION_BITS, so each sum is worked out exactly and rounded to the 24
// significant bits of single precision, to nearest and ties to even, as
// the hardware does. It gives the very values FloatLineSum gives, for the
// starts and steps `covers` accepts.
class ExactLineSum {
public:
    ExactLineSum(int32_t start, float step);
    // Whether a line from `start` taking `steps` steps of `step` stays
    // within what the whole numbers hold exactly.
    static bool covers(int32_t start, float step, int32_t steps);
    void advance() { value_ = roundToSingle(value_ + step_); }
    int32_t truncated() const {
        return value_ >= 0 ? static_cast<int32_t>(value_ >> EXACT_SUM_FRACTION_BITS)
                           : -static_cast<int32_t>((-value_) >> EXACT_SUM_FRACTION_BITS);
    }
    double value() const {
        return static_cast<double>(value_) / static_cast<double>(int64_t{1} << EXACT_SUM_FRACTION_BITS);
    }

private:
    static int64_t roundToSingle(int64_t value) {
        const uint64_t size = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        if (size < (uint64_t{1} << SINGLE_DIGITS)) {
            return value;
        }
        const int32_t top = 63 - __builtin_clzll(size);
        const int32_t dropped = top - (SINGLE_DIGITS - 1);
        const uint64_t unit = uint64_t{1} << dropped;
        const uint64_t half = unit >> 1;
        const uint64_t low = size & (unit - 1);
        uint64_t kept = size - low;
        if (low > half || (low == half && (kept & unit) != 0)) {
            kept += unit;
        }
        return value < 0 ? -static_cast<int64_t>(kept) : static_cast<int64_t>(kept);
    }

    int64_t value_;
    int64_t step_;
};

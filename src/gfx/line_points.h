// The points of a coupling line: how many steps it takes, and each
// coordinate as the sum of its steps in single precision.
#pragma once

#include <cstdint>

// The line from one end to the other in `steps` equal steps of (stepX,
// stepY), the line's length rounded up.
// Where the steps are held exactly as whole numbers of 2^-40 (see
// ExactLineSum), `whole` says so and wholeStepX and wholeStepY hold them.
struct LineSteps {
    int32_t steps;
    float stepX;
    float stepY;
    bool whole;
    int64_t wholeStepX;
    int64_t wholeStepY;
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
    // From a step already made a whole number by wholeStep.
    ExactLineSum(int32_t start, int64_t wholeStep);
    // Whether a line from `start` taking `steps` steps of `step` stays
    // within what the whole numbers hold exactly.
    static bool covers(int32_t start, float step, int32_t steps) {
        int64_t units;
        return coversStart(start) && wholeStep(step, steps, units);
    }
    static bool coversStart(int32_t start) { return start >= -FARTHEST_END && start <= FARTHEST_END; }
    // The step in 2^-40 units, and whether `steps` of it are held exactly.
    static bool wholeStep(float step, int32_t steps, int64_t& units);
    void advance() {
        if (inBinade_) {
            // A positive sum between the same two powers of two as the
            // value before: counted in its last bit's weight, the step is a
            // whole part and a rest below, which rounds the same way each
            // time (up, down, or to the even neighbour on a tie).
            const int32_t whole = mantissa_ + stepWhole_;
            if (whole >= BINADE_FIRST && whole < BINADE_END) {
                mantissa_ = whole + stepRoundsUp_ + (whole & stepTies_);
                return;
            }
            value_ = static_cast<int64_t>(mantissa_) << shift_;
        }
        value_ = roundToSingle(value_ + step_);
        findBinade();
    }
    // The pixels of up to `count` further steps, while each stays in the
    // binade, one by one into `pixels`; how many. Where it stops, advance
    // takes the next step.
    int32_t advanceWithinBinade(int32_t* pixels, int32_t count) {
        if (!inBinade_) {
            return 0;
        }
        const int32_t dropped = EXACT_SUM_FRACTION_BITS - shift_;
        int32_t mantissa = mantissa_;
        if (stepTies_ == 0) {
            // Each step then adds the same: the sum leaves the binade only
            // on the side it moves to, once past a bound known beforehand.
            const int32_t step = stepWhole_ + stepRoundsUp_;
            int32_t* const end = pixels + count;
            int32_t* pixel = pixels;
            if (stepWhole_ >= 0) {
                const int32_t last = BINADE_END - stepWhole_;
                for (; pixel != end && mantissa < last; ++pixel) {
                    mantissa += step;
                    *pixel = mantissa >> dropped;
                }
            } else {
                const int32_t first = BINADE_FIRST - stepWhole_;
                for (; pixel != end && mantissa >= first; ++pixel) {
                    mantissa += step;
                    *pixel = mantissa >> dropped;
                }
            }
            mantissa_ = mantissa;
            return static_cast<int32_t>(pixel - pixels);
        }
        int32_t done = 0;
        while (done < count) {
            const int32_t whole = mantissa + stepWhole_;
            if (whole < BINADE_FIRST || whole >= BINADE_END) {
                break;
            }
            mantissa = whole + stepRoundsUp_ + (whole & stepTies_);
            pixels[done++] = mantissa >> dropped;
        }
        mantissa_ = mantissa;
        return done;
    }
    int32_t truncated() const {
        if (inBinade_) {
            return mantissa_ >> (EXACT_SUM_FRACTION_BITS - shift_);
        }
        return value_ >= 0 ? static_cast<int32_t>(value_ >> EXACT_SUM_FRACTION_BITS)
                           : -static_cast<int32_t>((-value_) >> EXACT_SUM_FRACTION_BITS);
    }
    double value() const {
        const int64_t units = inBinade_ ? static_cast<int64_t>(mantissa_) << shift_ : value_;
        return static_cast<double>(units) / static_cast<double>(int64_t{1} << EXACT_SUM_FRACTION_BITS);
    }

private:
    // Ends and step counts within which the sums stay below 2^22 in size,
    // inside the 23 whole bits that 40 bits of fraction leave.
    static constexpr int32_t FARTHEST_END = 1 << 20;
    static constexpr int32_t MOST_STEPS = 1 << 20;
    // The mantissas of one binade: 24 significant bits, the top one set.
    static constexpr int32_t BINADE_FIRST = int32_t{1} << (SINGLE_DIGITS - 1);
    static constexpr int32_t BINADE_END = int32_t{1} << SINGLE_DIGITS;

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

    // Counts a positive value of at least one in its binade's last bit and
    // splits the step likewise; zero, negative and smaller values, and
    // steps too large beside them, stay whole numbers of 2^-40 and take the
    // whole rounding each step.
    void findBinade() {
        inBinade_ = false;
        if (value_ < (int64_t{1} << EXACT_SUM_FRACTION_BITS)) {
            return;
        }
        const int32_t top = 63 - __builtin_clzll(static_cast<uint64_t>(value_));
        const int32_t shift = top - (SINGLE_DIGITS - 1);
        const int64_t whole = step_ >> shift;  // rounded down, as the rest is counted up
        if (whole <= -BINADE_FIRST || whole >= BINADE_FIRST) {
            return;
        }
        const int64_t unit = int64_t{1} << shift;
        const int64_t rest = step_ & (unit - 1);
        inBinade_ = true;
        shift_ = shift;
        mantissa_ = static_cast<int32_t>(value_ >> shift);
        stepWhole_ = static_cast<int32_t>(whole);
        stepRoundsUp_ = rest > unit / 2 ? 1 : 0;
        stepTies_ = rest == unit / 2 ? 1 : 0;
    }

    int64_t value_;
    int64_t step_;
    bool inBinade_ = false;
    int32_t shift_ = 0;
    int32_t mantissa_ = 0;
    int32_t stepWhole_ = 0;
    int32_t stepRoundsUp_ = 0;
    int32_t stepTies_ = 0;
};

// The points of the lines sumLineCoordinates works out whole: every
// coupling's line, with room to spare.
constexpr int32_t SHORT_LINE_POINTS = 128;
// One coordinate of a line of fewer than SHORT_LINE_POINTS points, summed
// as ExactLineSum sums it from `start` by `wholeStep` (which wholeStep gave
// for `steps`): the pixel of each point, in order, into `pixels`.
void sumLineCoordinates(int32_t start, int64_t wholeStep, int32_t steps, int32_t* pixels);

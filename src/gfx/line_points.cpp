// The steps of the couplings' lines, and single-precision sums in whole
// numbers.
#include "gfx/line_points.h"

#include <cmath>
#include <cstring>

namespace {
// A coupling spans the gap between two cars: moves up to this far on each
// axis are remembered, longer lines are worked out each time.
constexpr int32_t STEPS_REACH = 32;
constexpr int32_t STEPS_SPAN = 2 * STEPS_REACH + 1;

// Single precision's layout.
constexpr int32_t SINGLE_MANTISSA_BITS = 23;
constexpr uint32_t SINGLE_MANTISSA_MASK = (uint32_t{1} << SINGLE_MANTISSA_BITS) - 1;
constexpr uint32_t SINGLE_EXPONENT_MASK = 0xFF;
constexpr int32_t SINGLE_EXPONENT_BIAS = 127;
constexpr int32_t SINGLE_SIGN_BIT = 31;

// The exponent a step's 24-bit mantissa is scaled by, in 2^-40 units: the
// smallest keeps every bit of the step, the largest keeps it below 4.
constexpr int32_t SMALLEST_STEP_SHIFT = 0;
constexpr int32_t LARGEST_STEP_SHIFT = EXACT_SUM_FRACTION_BITS - SINGLE_MANTISSA_BITS + 1;

class LineStepsMemo {
public:
    LineSteps stepsOf(int32_t dx, int32_t dy) {
        if (dx < -STEPS_REACH || dx > STEPS_REACH || dy < -STEPS_REACH || dy > STEPS_REACH) {
            return workOutLineSteps(dx, dy);
        }
        Entry& entry = entries_[dy + STEPS_REACH][dx + STEPS_REACH];
        if (!entry.known) {
            entry.steps = workOutLineSteps(dx, dy);
            entry.known = true;
        }
        return entry.steps;
    }

private:
    struct Entry {
        LineSteps steps;
        bool known;
    };
    Entry entries_[STEPS_SPAN][STEPS_SPAN] = {};
};

LineStepsMemo lineStepsMemo;

// The step's mantissa and the shift that makes it a whole number of
// 2^-40 units; a shift outside SMALLEST_STEP_SHIFT..LARGEST_STEP_SHIFT is
// not held exactly.
int32_t stepShift(float step, uint32_t& mantissa, bool& negative) {
    uint32_t bits;
    std::memcpy(&bits, &step, sizeof bits);
    negative = (bits >> SINGLE_SIGN_BIT) != 0;
    const int32_t exponent = static_cast<int32_t>((bits >> SINGLE_MANTISSA_BITS) & SINGLE_EXPONENT_MASK);
    mantissa = bits & SINGLE_MANTISSA_MASK;
    if (exponent == 0) {
        // Zero is held; a subnormal step is not.
        return mantissa == 0 ? SMALLEST_STEP_SHIFT : SMALLEST_STEP_SHIFT - 1;
    }
    mantissa |= uint32_t{1} << SINGLE_MANTISSA_BITS;
    return exponent - SINGLE_EXPONENT_BIAS - SINGLE_MANTISSA_BITS + EXACT_SUM_FRACTION_BITS;
}
}  // namespace

LineSteps workOutLineSteps(int32_t dx, int32_t dy) {
    const float fx = static_cast<float>(dx);
    const float fy = static_cast<float>(dy);
    const float length = sqrtf(fx * fx + fy * fy);
    int32_t steps = static_cast<int32_t>(length);
    if (static_cast<float>(steps) != length) {
        ++steps;
    }
    LineSteps line = {steps, 0.0f, 0.0f, false, 0, 0};
    if (steps != 0) {
        const float share = 1.0f / static_cast<float>(steps);
        line.stepX = share * fx;
        line.stepY = share * fy;
    }
    line.whole = ExactLineSum::wholeStep(line.stepX, steps, line.wholeStepX) &&
                 ExactLineSum::wholeStep(line.stepY, steps, line.wholeStepY);
    return line;
}

LineSteps lineSteps(int32_t dx, int32_t dy) { return lineStepsMemo.stepsOf(dx, dy); }

bool ExactLineSum::wholeStep(float step, int32_t steps, int64_t& units) {
    uint32_t mantissa;
    bool negative;
    const int32_t shift = stepShift(step, mantissa, negative);
    if (steps < 0 || steps > MOST_STEPS || shift < SMALLEST_STEP_SHIFT || shift > LARGEST_STEP_SHIFT) {
        return false;
    }
    const int64_t size = static_cast<int64_t>(mantissa) << shift;
    units = negative ? -size : size;
    return true;
}

ExactLineSum::ExactLineSum(int32_t start, int64_t wholeStep)
    : value_(static_cast<int64_t>(start) * (int64_t{1} << EXACT_SUM_FRACTION_BITS)), step_(wholeStep) {
    findBinade();
}

ExactLineSum::ExactLineSum(int32_t start, float step) : ExactLineSum(start, int64_t{0}) {
    // A step that wholeStep refuses is not held; covers says so first.
    wholeStep(step, 0, step_);
    findBinade();
}

void sumLineCoordinates(int32_t start, int64_t wholeStep, int32_t steps, int32_t* pixels) {
    ExactLineSum sum(start, wholeStep);
    pixels[0] = sum.truncated();
    int32_t i = 1;
    while (i <= steps) {
        i += sum.advanceWithinBinade(pixels + i, steps + 1 - i);
        if (i <= steps) {
            sum.advance();
            pixels[i++] = sum.truncated();
        }
    }
}

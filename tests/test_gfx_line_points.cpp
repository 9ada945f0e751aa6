// The points of the couplings' lines: their steps remembered, and the
// single-precision sums in whole numbers that a processor without floating
// point walks them by, against the hardware's own sums.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "gfx/gfx_local.h"
#include "gfx/line_points.h"

namespace {
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Walks a coordinate both ways and tells the first step where they part,
// -1 when they never do.
int32_t firstParting(int32_t start, float step, int32_t steps) {
    FloatLineSum hardware(start, step);
    ExactLineSum exact(start, step);
    for (int32_t i = 0; i <= steps; ++i) {
        if (hardware.value() != exact.value() || hardware.truncated() != exact.truncated()) {
            return i;
        }
        hardware.advance();
        exact.advance();
    }
    return -1;
}

// Ends on both sides of zero and of each power of two a line on the board
// passes, where single precision changes its last bit's weight.
const int32_t STARTS[] = {-1025, -1024, -513, -512, -511, -257, -256, -65, -64, -33,  -32,  -17,  -16, -9,
                          -8,    -5,    -4,   -3,   -2,   -1,   0,    1,   2,   3,    4,    5,    7,   8,
                          9,     15,    16,   17,   31,   32,   33,   63,  64,  127,  128,  255,  256, 257,
                          300,   511,   512,  513,  599,  600,  767,  799, 800, 1023, 1024, 1025, 4096};
}  // namespace

TEST(LineSums, RememberedStepsAreTheStepsWorkedOutDirectly) {
    constexpr int32_t REACH = 40;  // past what is remembered
    for (int32_t pass = 0; pass < 2; ++pass) {
        for (int32_t dy = -REACH; dy <= REACH; ++dy) {
            for (int32_t dx = -REACH; dx <= REACH; ++dx) {
                const LineSteps direct = workOutLineSteps(dx, dy);
                const LineSteps remembered = lineSteps(dx, dy);
                ASSERT_EQ(remembered.steps, direct.steps) << dx << "," << dy;
                ASSERT_TRUE(sameBits(remembered.stepX, direct.stepX)) << dx << "," << dy;
                ASSERT_TRUE(sameBits(remembered.stepY, direct.stepY)) << dx << "," << dy;
                ASSERT_TRUE(remembered.whole && direct.whole) << dx << "," << dy;
                ASSERT_EQ(remembered.wholeStepX, direct.wholeStepX) << dx << "," << dy;
                ASSERT_EQ(remembered.wholeStepY, direct.wholeStepY) << dx << "," << dy;
            }
        }
    }
}

TEST(LineSums, WholeNumberSumsAreTheHardwaresSumsForEveryShortLine) {
    // Every move up to 48 px on each axis (a coupling spans a few), from
    // every start above: a coordinate's sums depend on its start, its step
    // and the count of steps alone.
    constexpr int32_t REACH = 48;
    for (int32_t dy = -REACH; dy <= REACH; ++dy) {
        for (int32_t dx = -REACH; dx <= REACH; ++dx) {
            const LineSteps line = workOutLineSteps(dx, dy);
            for (int32_t start : STARTS) {
                ASSERT_TRUE(ExactLineSum::covers(start, line.stepX, line.steps));
                ASSERT_EQ(firstParting(start, line.stepX, line.steps), -1)
                    << "from " << start << " moving " << dx << "," << dy;
            }
        }
    }
}

TEST(LineSums, ACoordinateSummedWholeGivesTheHardwaresPixels) {
    // The same moves and starts, each coordinate summed in one pass, as
    // the couplings are drawn without floating point.
    constexpr int32_t REACH = 48;
    for (int32_t dy = -REACH; dy <= REACH; ++dy) {
        for (int32_t dx = -REACH; dx <= REACH; ++dx) {
            const LineSteps line = lineSteps(dx, dy);
            ASSERT_TRUE(line.whole);
            ASSERT_LT(line.steps, SHORT_LINE_POINTS);
            for (int32_t start : STARTS) {
                for (const auto& axis : {std::make_pair(line.stepX, line.wholeStepX),
                                         std::make_pair(line.stepY, line.wholeStepY)}) {
                    int32_t pixels[SHORT_LINE_POINTS];
                    sumLineCoordinates(start, axis.second, line.steps, pixels);
                    FloatLineSum hardware(start, axis.first);
                    for (int32_t i = 0; i <= line.steps; ++i) {
                        ASSERT_EQ(pixels[i], hardware.truncated())
                            << "from " << start << " moving " << dx << "," << dy << " at step " << i;
                        hardware.advance();
                    }
                }
            }
        }
    }
}

TEST(LineSums, WholeNumberSumsAreTheHardwaresSumsForAnyStepTheyCover) {
    // Long walks with steps of any bits, up and down, from anywhere they
    // cover: the rounding of every weight of the last bit, ties included.
    uint32_t seed = 12345;
    const auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    constexpr int32_t WALKS = 3000;
    constexpr int32_t STEPS = 400;
    constexpr int32_t STEP_BITS = 24;
    constexpr int32_t START_RANGE = 1 << 21;
    int32_t walked = 0;
    for (int32_t w = 0; w < WALKS; ++w) {
        // Steps of few bits as well as of many: a sum of few bits ties.
        const int32_t bits = 1 + static_cast<int32_t>(next() % STEP_BITS);
        const float size = static_cast<float>(next() & ((1u << bits) - 1)) /
                           static_cast<float>(1u << (bits - 1 + static_cast<int32_t>(next() % 8)));
        const float step = (next() & 1u) != 0 ? -size : size;
        const int32_t start = static_cast<int32_t>(next() % START_RANGE) - START_RANGE / 2;
        if (!ExactLineSum::covers(start, step, STEPS)) {
            continue;
        }
        ++walked;
        ASSERT_EQ(firstParting(start, step, STEPS), -1) << "from " << start << " by " << step;
    }
    EXPECT_GT(walked, WALKS / 2);
}

TEST(LineSums, WholeNumbersRefuseWhatTheyCannotHoldExactly) {
    float subnormal = 1.0e-40f;
    EXPECT_FALSE(ExactLineSum::covers(0, subnormal, 10));
    EXPECT_FALSE(ExactLineSum::covers(0, 1.0e-7f, 10));  // bits below 2^-40
    EXPECT_FALSE(ExactLineSum::covers(0, 8.0f, 10));
    EXPECT_FALSE(ExactLineSum::covers(1 << 22, 1.0f, 10));
    EXPECT_FALSE(ExactLineSum::covers(0, 1.0f, 1 << 22));
    EXPECT_TRUE(ExactLineSum::covers(0, 0.0f, 0));
    EXPECT_TRUE(ExactLineSum::covers(-700, -0.25f, 3000));
}

TEST(LineSums, ALineWalkedInWholeNumbersSetsTheSamePointsAsInFloats) {
    // Lines reaching past the picture's edges on every side, so that the
    // points skipped are the same too.
    constexpr int32_t WIDTH = 800;
    constexpr int32_t HEIGHT = 600;
    constexpr int32_t REACH = 24;
    const int32_t ends[][2] = {{0, 0},     {5, 7},     {400, 300}, {797, 598}, {-6, 300},
                               {400, 603}, {255, 511}, {-30, -30}, {830, 300}, {400, 630}};
    using Points = std::vector<std::pair<int32_t, int32_t>>;
    for (const auto& end : ends) {
        for (int32_t dy = -REACH; dy <= REACH; ++dy) {
            for (int32_t dx = -REACH; dx <= REACH; ++dx) {
                const int32_t x1 = end[0], y1 = end[1], x2 = x1 + dx, y2 = y1 + dy;
                const LineSteps line = lineSteps(dx, dy);
                Points floats, wholes;
                walkLinePoints<FloatLineSum>(x1, y1, x2, y2, WIDTH, HEIGHT, line.steps, line.stepX,
                                             line.stepY,
                                             [&](int32_t c, int32_t r) { floats.emplace_back(c, r); });
                ASSERT_TRUE(line.whole && ExactLineSum::coversStart(x1) && ExactLineSum::coversStart(y1));
                walkLinePoints<ExactLineSum>(x1, y1, x2, y2, WIDTH, HEIGHT, line.steps, line.wholeStepX,
                                             line.wholeStepY,
                                             [&](int32_t c, int32_t r) { wholes.emplace_back(c, r); });
                ASSERT_EQ(wholes, floats) << x1 << "," << y1 << " to " << x2 << "," << y2;
                Points shortWalk;
                ASSERT_LT(line.steps, SHORT_LINE_POINTS);
                walkShortLinePoints(x1, y1, x2, y2, WIDTH, HEIGHT, line,
                                    [&](int32_t c, int32_t r) { shortWalk.emplace_back(c, r); });
                ASSERT_EQ(shortWalk, floats) << x1 << "," << y1 << " to " << x2 << "," << y2;
            }
        }
    }
}

// Drawing frames by their hot spots, putting the background back, and the
// couplings' white lines.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <utility>

#include "app/app.h"
#include "gfx/gfx.h"
#include "support/harness.h"

namespace {

// Pins down, pixel by pixel, where frames, restored areas and coupling lines land and what stays
// black around them. The fixture installs the test sprites and blackens LogicalScreen; a test then
// draws and reads pixels back with pixelRGB. Drawing and restoring place a frame's rectangle by
// the same hot spot rule, so both are probed at the same corners. Backgrounds are the menu
// canvas's frame, repainted by the test that needs it. Expected colours on the 16-bit screen go
// through onScreen first, while black and white are compared as they stand.
constexpr uint32_t BLACK = 0x000000;
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t BACKGROUND = 0x2040C0;

// The colour as LogicalScreen's 16-bit format keeps it.
uint32_t onScreen(uint32_t rgb) {
    // Packing and unpacking drops the low channel bits that 16 bits cannot hold, so a raw 24-bit
    // colour might not equal the pixel read back.
    Uint32 raw = SDL_MapRGB(LogicalScreen->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    Uint8 r, g, b;
    SDL_GetRGB(raw, LogicalScreen->format, &r, &g, &b);
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
}

using Point = std::pair<int, int>;

// Every white pixel of the screen within a window around the line.
std::set<Point> whitePoints(int x0, int y0, int x1, int y1) {
    // Both ends of the window are included. A set forgets order and repeats, so a pixel set twice
    // by a line counts once.
    std::set<Point> points;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (pixelRGB(LogicalScreen, x, y) == WHITE) {
                points.insert({x, y});
            }
        }
    }
    return points;
}

class Blit : public ::testing::Test {
protected:
    void SetUp() override {
        installTestSpriteBank();
        fillRGB(LogicalScreen, BLACK);
    }
    const Sprite& pointerSprite() { return SpriteBank[SPRITE_POINTER]; }
    uint32_t pointerColour(int frame) { return onScreen(testSpriteColour(SPRITE_POINTER, frame)); }
};

TEST_F(Blit, FrameLandsWithItsHotSpotOnThePoint) {
    // The pointer is 40 x 36 with its hot spot at (5, 10): drawn at
    // (100, 100) it covers x 95..134, y 90..125.
    drawFrame(pointerSprite(), 100, 100, 3, nullptr);
    // Two opposite corners must be painted and one probe just past each side must stay black, so a
    // hot spot off by one in any direction fails.
    EXPECT_EQ(pixelRGB(LogicalScreen, 95, 90), pointerColour(3));
    EXPECT_EQ(pixelRGB(LogicalScreen, 134, 125), pointerColour(3));
    EXPECT_EQ(pixelRGB(LogicalScreen, 94, 90), BLACK);
    EXPECT_EQ(pixelRGB(LogicalScreen, 95, 89), BLACK);
    EXPECT_EQ(pixelRGB(LogicalScreen, 135, 125), BLACK);
    EXPECT_EQ(pixelRGB(LogicalScreen, 134, 126), BLACK);
}

TEST_F(Blit, FrameNearAnEdgeIsClippedNotWrapped) {
    drawFrame(pointerSprite(), 2, 3, 0, nullptr);  // x -3..36, y -7..28
    EXPECT_EQ(pixelRGB(LogicalScreen, 0, 0), pointerColour(0));
    EXPECT_EQ(pixelRGB(LogicalScreen, 36, 28), pointerColour(0));
    // Without clipping, column -1 would run into the right end of the row above, and row -1 would
    // come round to row 599; these two probes watch for that.
    EXPECT_EQ(pixelRGB(LogicalScreen, 799, 0), BLACK);
    EXPECT_EQ(pixelRGB(LogicalScreen, 0, 599), BLACK);

    drawFrame(pointerSprite(), 790, 590, 0, nullptr);  // x 785..824, y 580..615
    EXPECT_EQ(pixelRGB(LogicalScreen, 799, 599), pointerColour(0));
    EXPECT_EQ(pixelRGB(LogicalScreen, 785, 580), pointerColour(0));
    // The same for the far edges: column 800 of row 589 would continue at column 0 of row 590, and
    // a row below 599 would come round to the top.
    EXPECT_EQ(pixelRGB(LogicalScreen, 0, 590), BLACK);
    EXPECT_EQ(pixelRGB(LogicalScreen, 790, 0), BLACK);
}

TEST_F(Blit, FarAwayPointsDrawNothing) {
    drawFrame(pointerSprite(), 100000, 100, 0, nullptr);
    // 100 - 65536 is -65436, whose low 16 bits are 100 again. If the position were cut to 16 bits
    // before the bounds are checked, the frame would show up at (95, 90).
    drawFrame(pointerSprite(), 100 - 65536, 100 - 65536, 0, nullptr);
    EXPECT_EQ(pixelRGB(LogicalScreen, 95, 90), BLACK);
    EXPECT_EQ(pixelRGB(LogicalScreen, 100, 100), BLACK);
}

TEST_F(Blit, FrameOutsideTheSpriteDrawsNothing) {
    for (int frame : {-1, 20, 1000}) {
        EXPECT_EQ(drawFrame(pointerSprite(), 100, 100, frame, nullptr), -1) << frame;
    }
    // A default Sprite has no frames, so even index 0 is outside it.
    Sprite empty;
    EXPECT_EQ(drawFrame(empty, 100, 100, 0, nullptr), -1);
    EXPECT_EQ(pixelRGB(LogicalScreen, 100, 100), BLACK);

    SDL_Surface* background = SpriteBank[SPRITE_MENU_CANVAS].frames[0];
    // The background gets a colour other than black so that a copy made for a missing frame would
    // be seen at (100, 100).
    fillRGB(background, BACKGROUND);
    restoreFrameArea(pointerSprite(), 100, 100, 20, background);
    restoreFrameArea(pointerSprite(), 100, 100, -1, background);
    EXPECT_EQ(pixelRGB(LogicalScreen, 100, 100), BLACK);
}

TEST_F(Blit, SpriteGoesToTheGivenTarget) {
    SDL_Surface* canvas = SpriteBank[SPRITE_MENU_CANVAS].frames[0];
    fillRGB(canvas, BLACK);
    drawSprite(400, 65, SPRITE_TITLE, canvas);  // 500 x 100 centred
    // The canvas is read directly, so the sprite's colour is compared without onScreen. Centred on
    // (400, 65), 500 x 100 covers x 150..649 and y 15..114.
    EXPECT_EQ(pixelRGB(canvas, 150, 15), testSpriteColour(SPRITE_TITLE, 0));
    EXPECT_EQ(pixelRGB(canvas, 649, 114), testSpriteColour(SPRITE_TITLE, 0));
    EXPECT_EQ(pixelRGB(canvas, 149, 15), BLACK);
    EXPECT_EQ(pixelRGB(LogicalScreen, 400, 65), BLACK);
    // A null target means LogicalScreen, which is why the screen is probed after these two calls.
    // spriteCount is the first id past the end.
    drawSprite(400, 65, spriteCount, nullptr);  // no such sprite
    drawSprite(400, 65, -1, nullptr);
    EXPECT_EQ(pixelRGB(LogicalScreen, 400, 65), BLACK);
}

TEST_F(Blit, FrameAreaComesBackFromTheSameRectangleOfTheBackground) {
    SDL_Surface* background = SpriteBank[SPRITE_MENU_CANVAS].frames[0];
    fillRGB(background, BACKGROUND);
    restoreFrameArea(pointerSprite(), 100, 100, 0, background);
    EXPECT_EQ(pixelRGB(LogicalScreen, 95, 90), onScreen(BACKGROUND));
    EXPECT_EQ(pixelRGB(LogicalScreen, 134, 125), onScreen(BACKGROUND));
    EXPECT_EQ(pixelRGB(LogicalScreen, 94, 90), BLACK);
    EXPECT_EQ(pixelRGB(LogicalScreen, 135, 126), BLACK);
}

struct RectCase {
    // Two opposite corners of one rectangle, in any order, both belonging to it.
    int x1, y1, x2, y2;
};

// GoogleTest finds this by argument lookup and uses it to show the case's values; otherwise it
// would print the struct's raw bytes.
void PrintTo(const RectCase& c, std::ostream* os) {
    *os << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")";
}

// Blit already derives from testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class RestoreRectCorners : public Blit, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RestoreRectCorners, CopiesBothCornersIncludedInAnyOrder) {
    const RectCase& c = GetParam();
    SDL_Surface* background = SpriteBank[SPRITE_MENU_CANVAS].frames[0];
    fillRGB(background, BACKGROUND);
    restoreRect(c.x1, c.y1, c.x2, c.y2, background);
    int copied = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            bool inside = x >= 5 && x <= 10 && y >= 8 && y <= 20;
            uint32_t pixel = pixelRGB(LogicalScreen, x, y);
            EXPECT_EQ(pixel, inside ? onScreen(BACKGROUND) : BLACK) << x << "," << y;
            copied += pixel == onScreen(BACKGROUND);
        }
    }
    // Corners included, x 5..10 is 6 columns and y 8..20 is 13 rows: 78 pixels.
    EXPECT_EQ(copied, 6 * 13);
}

INSTANTIATE_TEST_SUITE_P(AnyOrder, RestoreRectCorners,
                         ::testing::Values(RectCase{10, 20, 5, 8}, RectCase{5, 8, 10, 20},
                                           RectCase{10, 8, 5, 20}, RectCase{5, 20, 10, 8}));

struct LineCase {
    int x1, y1, x2, y2;
    std::set<Point> points;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")";
}

class LinePoints : public Blit, public ::testing::WithParamInterface<LineCase> {};

// For (100, 100)-(103, 104) the step is (0.6, 0.8). Steps 0 and 1 both truncate to (100, 100), so
// six steps leave five pixels, and the last x sum stays just under 103 while y reaches 104. The
// window holds all the lines with room around them, so a stray white pixel fails too.
TEST_P(LinePoints, VisitsExactlyTheTruncatedFloatSteps) {
    const LineCase& c = GetParam();
    drawLine(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(whitePoints(0, 0, 160, 160), c.points);
}

// A horizontal line, a slanting one, a single point and one drawn upwards. The single point has
// length 0, so a step found by dividing by the length would have no value, yet the pixel must be
// set.
INSTANTIATE_TEST_SUITE_P(
    Lines, LinePoints,
    ::testing::Values(LineCase{10, 10, 13, 10, {{10, 10}, {11, 10}, {12, 10}, {13, 10}}},
                      // Length 5, six points; the float sums fall short of (103, 104).
                      LineCase{
                          100, 100, 103, 104, {{100, 100}, {101, 101}, {101, 102}, {102, 103}, {102, 104}}},
                      LineCase{50, 60, 50, 60, {{50, 60}}},
                      LineCase{20, 30, 20, 27, {{20, 30}, {20, 29}, {20, 28}, {20, 27}}}));

TEST_F(Blit, LinePointsOffTheScreenAreSkipped) {
    // x runs from -5 to 5 on row 10; a written x of -1 would land on the last
    // pixel of row 9.
    drawLine(-5, 10, 5, 10);
    std::set<Point> expected = {{0, 10}, {1, 10}, {2, 10}, {3, 10}, {4, 10}, {5, 10}};
    EXPECT_EQ(whitePoints(0, 0, 20, 20), expected);
    EXPECT_EQ(pixelRGB(LogicalScreen, 799, 9), BLACK);

    // The first line leaves the screen past column 799 and row 599 but must keep its visible
    // start; the second lies wholly below the screen.
    drawLine(795, 598, 805, 602);
    drawLine(400, 700, 400, 900);
    EXPECT_EQ(pixelRGB(LogicalScreen, 795, 598), WHITE);
    EXPECT_EQ(pixelRGB(LogicalScreen, 0, 0), BLACK);
}

TEST(Sprites, ReleaseEmptiesOnceAndThenDoesNothing) {
    // This test has no fixture, so it starts the video itself before making surfaces.
    initHeadlessVideo();
    Sprite sprite;
    releaseSprite(sprite);
    EXPECT_EQ(sprite.frameCount, 0);

    sprite.frameCount = 2;
    // The sprite owns its two arrays and the surfaces in them: releaseSprite has to dispose of
    // them, and the test frees nothing itself.
    sprite.frames = new SDL_Surface*[2];
    sprite.frameInfo = new FrameInfo[2];
    for (int f = 0; f < 2; ++f) {
        sprite.frames[f] = SDL_CreateRGBSurface(0, 4, 4, 24, 0xFF, 0xFF00, 0xFF0000, 0);
        sprite.frameInfo[f] = {4, 4, 2, 2, 3};
    }
    releaseSprite(sprite);
    EXPECT_EQ(sprite.frameCount, 0);
    EXPECT_EQ(sprite.frames, nullptr);
    EXPECT_EQ(sprite.frameInfo, nullptr);
    // The second call relies on the count and pointers cleared by the first; stale ones would have
    // the same surfaces freed twice.
    releaseSprite(sprite);
    EXPECT_EQ(sprite.frameCount, 0);
}

}  // namespace

// Names and numbers drawn with the font sprites, and the widths that centre
// them. The test font's glyph g is 20 + g % 5 pixels wide, digit d 18 + d % 3.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/app.h"
#include "gfx/gfx.h"
#include "support/harness.h"

namespace {

// Checks the measuring of text and numbers against where their glyphs and digits really land.
// Tests that draw use a 32-bit surface of their own, so font colours are compared unconverted;
// erasing is the exception and is checked on LogicalScreen, because it copies from the game
// canvas. Text runs rightwards from a pen at its left edge, while a number is centred on x and
// built from its last digit leftwards. Both the widths and the positions rest on the glyph sizes
// of the installed test font, which the two small helpers repeat.
constexpr uint32_t BLACK = 0x000000;
constexpr uint32_t CANVAS = 0x30A050;

// Widths vary so that a mixed-up glyph changes the sum: 'A' is glyph 0 and 20 wide, 'B' glyph 1
// and 21, '9' glyph 35 and 20, ';' glyph 49 and 24.
int glyphWidth(int glyph) { return 20 + glyph % 5; }
int digitWidth(int digit) { return 18 + digit % 3; }

class Text : public ::testing::Test {
protected:
    void SetUp() override {
        installTestSpriteBank();
        // 32 bits, so that neighbouring frames' colours stay apart.
        target = SDL_CreateRGBSurface(0, LOGICAL_WIDTH, LOGICAL_HEIGHT, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        fillRGB(target, BLACK);
    }
    // The surface belongs to the test, not to the sprite bank, and SetUp makes a new one each
    // time.
    void TearDown() override { SDL_FreeSurface(target); }

    uint32_t glyphAt(int x, int y) { return pixelRGB(target, x, y); }
    static uint32_t font(int glyph) { return testSpriteColour(SPRITE_FONT, glyph); }
    static uint32_t digit(int d) { return testSpriteColour(SPRITE_DIGITS, d); }

    bool untouched() {
        // Looks at every third pixel both ways, which is enough: a box of 3 x 3 or more always
        // holds a sampled point.
        for (int y = 0; y < LOGICAL_HEIGHT; y += 3) {
            for (int x = 0; x < LOGICAL_WIDTH; x += 3) {
                if (pixelRGB(target, x, y) != BLACK) {
                    return false;
                }
            }
        }
        return true;
    }

    SDL_Surface* target = nullptr;
};

struct WidthCase {
    std::string text;
    int width;
};

void PrintTo(const WidthCase& c, std::ostream* os) {
    *os << "\"";
    // Taken as unsigned char, a byte such as 0xE9 prints as e9 and not as a negative int's long
    // hex form. std::dec then puts the stream back for the width.
    for (unsigned char ch : c.text) {
        if (ch >= 32 && ch < 127) {
            *os << ch;
        } else {
            *os << "\\x" << std::hex << static_cast<int>(ch) << std::dec;
        }
    }
    *os << "\" " << c.width;
}

class TextWidths : public Text, public ::testing::WithParamInterface<WidthCase> {};

// A glyph's gap of 2 counts as soon as another character follows, whether or not that one has a
// glyph: "A#" is 22 but "#A" is 20, and "A#B" is 20 + 2 + 21 = 43 with one gap. A space adds 30
// and no gap of its own, so "AB " is 20 + 2 + 21 + 2 + 30 = 75.
TEST_P(TextWidths, MeasureGlyphsGapsAndSpaces) {
    EXPECT_EQ(textWidth(GetParam().text.c_str()), GetParam().width);
}

// "\xE9" and "B" are separate literals because a hex escape takes in all the hex digits that
// follow it, and B is one.
INSTANTIATE_TEST_SUITE_P(Texts, TextWidths,
                         ::testing::Values(WidthCase{"", 0}, WidthCase{"A", glyphWidth(0)},
                                           WidthCase{"A B", glyphWidth(0) + 2 + 30 + glyphWidth(1)},
                                           // '#' has no glyph: it adds nothing itself, but the
                                           // glyph before it counts its gap.
                                           WidthCase{"A#", glyphWidth(0) + 2}, WidthCase{"#A", glyphWidth(0)},
                                           WidthCase{"A#B", glyphWidth(0) + 2 + glyphWidth(1)},
                                           WidthCase{" ", 30},
                                           WidthCase{"AB ", glyphWidth(0) + 2 + glyphWidth(1) + 2 + 30},
                                           WidthCase{"9;", glyphWidth(35) + 2 + glyphWidth(49)},
                                           // Codes above 127 have no glyph and measure nothing.
                                           WidthCase{"\xE9", 0}, WidthCase{"\xE9\xFF\x80", 0},
                                           WidthCase{"A\xE9"
                                                     "B",
                                                     glyphWidth(0) + 2 + glyphWidth(1)}));

TEST_F(Text, LowerCaseIsTheSameAsCapitals) {
    // More than case is folded: the comma draws as a full stop, the underscore as a hyphen and
    // square brackets as round ones.
    EXPECT_EQ(textWidth("navro, le train_[1]"), textWidth("NAVRO. LE TRAIN-(1)"));
    SDL_Surface* capitals =
        SDL_CreateRGBSurface(0, LOGICAL_WIDTH, LOGICAL_HEIGHT, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    fillRGB(capitals, BLACK);
    drawText(40, 100, "navro, le train_[1]", target);
    drawText(40, 100, "NAVRO. LE TRAIN-(1)", capitals);
    for (int x = 30; x < 700; ++x) {
        // Glyphs drawn at y 100 cover rows 85..114, so these rows cross them near the top, in the
        // middle and at the bottom.
        for (int y : {86, 100, 114}) {
            ASSERT_EQ(pixelRGB(target, x, y), pixelRGB(capitals, x, y)) << x << "," << y;
        }
    }
    SDL_FreeSurface(capitals);
}

// When drawing, the 30 pixels between A and B are A's gap of 2 and 28 for the space. textWidth
// counts 2 + 30 there, so "A B" measures 73 while its glyphs span x 100..170, 71 pixels.
TEST_F(Text, GlyphsSitFromThePenAndSpacesMoveIt28) {
    // A: glyph 0, 20 wide, 30 high, hot spot at its centre.
    drawText(100, 200, "A B", target);
    EXPECT_EQ(glyphAt(100, 185), font(0));
    EXPECT_EQ(glyphAt(119, 214), font(0));
    EXPECT_EQ(glyphAt(99, 200), BLACK);
    EXPECT_EQ(glyphAt(120, 200), BLACK);
    // B's left edge at x + width(A) + 30.
    int b = 100 + glyphWidth(0) + 30;
    EXPECT_EQ(glyphAt(b - 1, 200), BLACK);
    EXPECT_EQ(glyphAt(b, 200), font(1));
    EXPECT_EQ(glyphAt(b + glyphWidth(1) - 1, 200), font(1));
    EXPECT_EQ(glyphAt(b + glyphWidth(1), 200), BLACK);
}

TEST_F(Text, CharactersWithoutGlyphDoNotMoveThePen) {
    // A's own gap is the only one: three characters without a glyph leave B at 100 + 20 + 2 = 122.
    drawText(100, 200, "A#=\tB", target);
    int b = 100 + glyphWidth(0) + 2;
    EXPECT_EQ(glyphAt(b - 1, 200), BLACK);
    EXPECT_EQ(glyphAt(b, 200), font(1));
}

TEST_F(Text, CodesAbove127DrawNothing) {
    // Where plain char is signed these bytes are negative, so used directly as an index they would
    // point before the start of a table.
    drawText(100, 200, "\xE9\xC0\xFF\x80", target);
    EXPECT_TRUE(untouched());
    drawText(100, 200,
             "\xE9"
             "A",
             target);
    // The unknown byte has not moved the pen, so A still starts at x 100.
    EXPECT_EQ(glyphAt(100, 200), font(0));
}

struct CharCase {
    // An int and not a char, so that -1 and values above 255 can be passed.
    int c;
    bool typeable;
};

void PrintTo(const CharCase& c, std::ostream* os) { *os << "code " << c.c; }

class TextChars : public ::testing::TestWithParam<CharCase> {};

TEST_P(TextChars, SpaceAndGlyphCharactersOnly) {
    // This suite does not derive from Text, so it installs the font itself; which characters count
    // depends on the glyphs there.
    installTestSpriteBank();
    EXPECT_EQ(isTextChar(GetParam().c), GetParam().typeable) << GetParam().c;
}

// The space is accepted although it has no glyph. 300 checks that the code is not cut to a byte
// first: 300 - 256 is 44, the comma.
INSTANTIATE_TEST_SUITE_P(Characters, TextChars,
                         ::testing::Values(CharCase{'a', true}, CharCase{'Z', true}, CharCase{'7', true},
                                           CharCase{';', true}, CharCase{' ', true}, CharCase{'|', true},
                                           CharCase{'#', false}, CharCase{'=', false}, CharCase{'\t', false},
                                           CharCase{0, false}, CharCase{0xE9, false}, CharCase{-1, false},
                                           CharCase{300, false}));

TEST_F(Text, NumberWidthsAddDigitsAndOnePixelGaps) {
    EXPECT_EQ(numberWidth(0), digitWidth(0));
    EXPECT_EQ(numberWidth(7), digitWidth(7));
    // 19 + 1 + 20 + 1 + 18 = 59, with gaps between digits and none after the last.
    EXPECT_EQ(numberWidth(120), digitWidth(1) + 1 + digitWidth(2) + 1 + digitWidth(0));
    EXPECT_EQ(numberWidth(-5), 0);
}

TEST_F(Text, ZeroIsOneDigitCentredOnX) {
    // The box runs over x 391..408 and y 286..313; the probes take both sides and the last row.
    drawNumber(400, 300, 0, target);  // 18 wide, hot spot (9, 14)
    EXPECT_EQ(glyphAt(390, 300), BLACK);
    EXPECT_EQ(glyphAt(391, 300), digit(0));
    EXPECT_EQ(glyphAt(408, 300), digit(0));
    EXPECT_EQ(glyphAt(409, 300), BLACK);
    EXPECT_EQ(glyphAt(400, 286), digit(0));
    EXPECT_EQ(glyphAt(400, 313), digit(0));
    EXPECT_EQ(glyphAt(400, 314), BLACK);
}

TEST_F(Text, DigitsOf120GoLeftToRightFromTheLast) {
    // Width 59: the last digit's box ends at 400 + 29; each digit's hot spot
    // is half its width left of the running right edge, then one pixel gap.
    drawNumber(400, 300, 120, target);
    // The gap: digit 0 covers 411..428 and digit 2 ends at 409.
    EXPECT_EQ(glyphAt(410, 300), BLACK);
    EXPECT_EQ(glyphAt(411, 300), digit(0));
    EXPECT_EQ(glyphAt(428, 300), digit(0));
    EXPECT_EQ(glyphAt(429, 300), BLACK);
    EXPECT_EQ(glyphAt(390, 300), digit(2));
    EXPECT_EQ(glyphAt(409, 300), digit(2));
    // Digit 1 is 19 wide: its hot spot at 380 puts its box at 371..389.
    EXPECT_EQ(glyphAt(370, 300), BLACK);
    // Half of 19 is cut to 9, so digit 1 reaches up to 389 and touches digit 2 at 390. The digits
    // thus cover 371..428, 58 pixels, one less than numberWidth gives.
    EXPECT_EQ(glyphAt(371, 300), digit(1));
    EXPECT_EQ(glyphAt(389, 300), digit(1));
}

TEST_F(Text, NegativeNumbersDrawNothing) {
    drawNumber(400, 300, -1, target);
    drawNumber(400, 300, -120, target);
    EXPECT_TRUE(untouched());
}

TEST_F(Text, EraseNumberRestoresItsBoxFromTheGameCanvas) {
    fillRGB(SpriteBank[SPRITE_GAME_CANVAS].frames[0], CANVAS);
    fillRGB(LogicalScreen, BLACK);
    drawNumber(740, 215, 120, nullptr);
    eraseNumber(740, 215, 120, nullptr);
    // Box 740 +- 29 by 215 +- 14.
    uint32_t canvas = pixelRGB(LogicalScreen, 711, 201);
    // The first corner serves as the reference for the others, so it must first be shown to have
    // changed. Reading it back also spares converting CANVAS to 16 bits.
    EXPECT_NE(canvas, BLACK);
    EXPECT_EQ(pixelRGB(LogicalScreen, 769, 229), canvas);
    EXPECT_EQ(pixelRGB(LogicalScreen, 740, 215), canvas);
    // Both edges belong to the box, x 711..769 and y 201..229; these four probes lie one pixel
    // outside it.
    EXPECT_EQ(pixelRGB(LogicalScreen, 710, 215), BLACK);
    EXPECT_EQ(pixelRGB(LogicalScreen, 770, 215), BLACK);
    EXPECT_EQ(pixelRGB(LogicalScreen, 740, 200), BLACK);
    EXPECT_EQ(pixelRGB(LogicalScreen, 740, 230), BLACK);

    // Blackened again, since the box now shows the canvas and would hide a wrong erase. A negative
    // number was never drawn, so nothing may be copied for it.
    fillRGB(LogicalScreen, BLACK);
    eraseNumber(740, 215, -3, nullptr);
    EXPECT_EQ(pixelRGB(LogicalScreen, 740, 215), BLACK);
}

}  // namespace

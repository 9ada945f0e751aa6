// The draw lists: what a frame draws is remembered and put back from the
// background two frames later; the side panel is kept up to date.
#include <gtest/gtest.h>

#include "app/app.h"
#include "gfx/gfx.h"
#include "support/harness.h"

namespace {

// Follows a draw list through its cycle: reset copies a whole canvas to the screen, a push draws
// at once and records an entry, and restore copies the recorded areas back from the canvas and
// empties the list. The two lists keep separate entries and panel values but draw on the same
// LogicalScreen here, so a test can see whether one disturbs the other. The panel stays outside
// that cycle: updatePanel compares the new lives and score with those last shown and changes the
// screen where they differ. Probes therefore look for three colours: canvas, sprite, or PAINT laid
// over an area to reveal later writes.
constexpr uint32_t CANVAS = 0x3060A0;
constexpr uint32_t PAINT = 0xF0F000;
constexpr uint32_t WHITE = 0xFFFFFF;

uint32_t onScreen(uint32_t rgb) {
    Uint32 raw = SDL_MapRGB(LogicalScreen->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    Uint8 r, g, b;
    SDL_GetRGB(raw, LogicalScreen->format, &r, &g, &b);
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
}

class DrawLists : public ::testing::Test {
protected:
    // The canvases must be filled before the resets, because reset copies the canvas as it is at
    // that moment. Tests thus start on a screen wholly in the canvas colour.
    void SetUp() override {
        installTestSpriteBank();
        fillRGB(SpriteBank[SPRITE_MENU_CANVAS].frames[0], CANVAS);
        fillRGB(SpriteBank[SPRITE_GAME_CANVAS].frames[0], CANVAS);
        drawLists[0].reset(SPRITE_MENU_CANVAS);
        drawLists[1].reset(SPRITE_MENU_CANVAS);
    }
    uint32_t at(int x, int y) { return pixelRGB(LogicalScreen, x, y); }
    uint32_t canvas() { return onScreen(CANVAS); }
    uint32_t colourOf(int id, int frame = 0) { return onScreen(testSpriteColour(id, frame)); }
    // Marks an area so that a later check can tell pixels left alone from pixels written again.
    // The channels passed to SDL_MapRGB are those of PAINT, and the two must change together.
    void paint(int x, int y, int w, int h) {
        SDL_Rect r = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                      static_cast<Uint16>(h)};
        SDL_FillRect(LogicalScreen, &r, SDL_MapRGB(LogicalScreen->format, 0xF0, 0xF0, 0));
    }
};

TEST_F(DrawLists, ResetCopiesTheWholeCanvasAndForgetsThePanel) {
    fillRGB(LogicalScreen, PAINT);
    // A count without real entries: reset has to drop it, not restore from it.
    drawLists[0].count = 5;
    drawLists[0].livesShown = 3;
    drawLists[0].scoreShown = 120;
    drawLists[0].reset(SPRITE_MENU_CANVAS);
    EXPECT_EQ(at(0, 0), canvas());
    EXPECT_EQ(at(799, 599), canvas());
    EXPECT_EQ(drawLists[0].count, 0);
    EXPECT_EQ(drawLists[0].livesShown, 0);
    // -1 stands for no score shown. It cannot be 0, a real score, or the first update with 0
    // points would look already drawn.
    EXPECT_EQ(drawLists[0].scoreShown, -1);
}

TEST_F(DrawLists, RestoreOfAnEmptyListChangesNothing) {
    paint(0, 0, 800, 600);
    drawLists[0].restore(SPRITE_MENU_CANVAS);
    EXPECT_EQ(drawLists[0].count, 0);
    EXPECT_EQ(at(400, 300), onScreen(PAINT));
}

TEST_F(DrawLists, PushDrawsAtOnceAndRestorePutsTheCanvasBack) {
    DrawList& list = drawLists[0];
    list.push(SPRITE_TITLE, 400, 65);
    list.pushFrame(SPRITE_POINTER, 7, 100, 100);
    // Asserted, so that the entries below are read only when both were recorded.
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(list.entries[0].spriteId, SPRITE_TITLE);
    EXPECT_EQ(list.entries[0].frame, 0);
    EXPECT_EQ(list.entries[0].x, 400);
    EXPECT_EQ(list.entries[0].y, 65);
    EXPECT_EQ(list.entries[1].frame, 7);
    EXPECT_EQ(at(150, 15), colourOf(SPRITE_TITLE));
    EXPECT_EQ(at(95, 90), colourOf(SPRITE_POINTER, 7));

    list.restore(SPRITE_MENU_CANVAS);
    EXPECT_EQ(list.count, 0);
    // The probes are opposite corners of the boxes drawn: the title covers x 150..649, y 15..114,
    // the pointer x 95..134, y 90..125.
    EXPECT_EQ(at(150, 15), canvas());
    EXPECT_EQ(at(649, 114), canvas());
    EXPECT_EQ(at(95, 90), canvas());
    EXPECT_EQ(at(134, 125), canvas());
}

TEST_F(DrawLists, TwoPushesAtOnePlaceAreBothRestored) {
    DrawList& list = drawLists[0];
    list.push(SPRITE_ARROW_LEFT, 200, 200);
    // The second push draws over the first. Restoring still gives the canvas, since the pixels
    // come from the canvas and not from what lay under each sprite.
    list.push(SPRITE_ARROW_LEFT, 200, 200);
    EXPECT_EQ(list.count, 2);
    list.restore(SPRITE_MENU_CANVAS);
    EXPECT_EQ(at(200, 200), canvas());
}

TEST_F(DrawLists, LineIsRestoredByItsBoundingBox) {
    DrawList& list = drawLists[0];
    // The line runs leftwards, so its ends are stored with x 300 before x2 280, and restore has to
    // order them itself to get the box.
    list.pushLine(300, 200, 280, 210);
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(list.entries[0].spriteId, LINE_MARK);
    EXPECT_EQ(list.entries[0].x2, 280);
    EXPECT_EQ(list.entries[0].y2, 210);
    EXPECT_EQ(at(300, 200), WHITE);

    // Covers the line and a margin of about ten pixels around it, x 270..309 and y 190..219. After
    // restore the canvas must show in exactly 280..300 by 200..210, 21 x 11 pixels; a box one
    // pixel too large or too small fails.
    paint(270, 190, 40, 30);
    list.restore(SPRITE_MENU_CANVAS);
    for (int y = 195; y <= 215; ++y) {
        for (int x = 275; x <= 305; ++x) {
            bool inBox = x >= 280 && x <= 300 && y >= 200 && y <= 210;
            ASSERT_EQ(at(x, y), inBox ? canvas() : onScreen(PAINT)) << x << "," << y;
        }
    }
}

TEST_F(DrawLists, PushesBeyondTheCapacityAreRefusedWhole) {
    DrawList& list = drawLists[0];
    // Filled at (20, 20), away from the places probed below.
    for (int i = 0; i < DRAW_LIST_CAPACITY; ++i) {
        list.push(SPRITE_SIGNS, 20, 20);
    }
    ASSERT_EQ(list.count, DRAW_LIST_CAPACITY);
    DrawList& other = drawLists[1];
    // Known values in the neighbouring element of drawLists: an entry written past the end of list
    // 0 could land in them.
    other.count = 0;
    other.livesShown = 4;
    other.scoreShown = 77;

    list.push(SPRITE_TITLE, 400, 65);
    list.pushFrame(SPRITE_POINTER, 1, 500, 500);
    list.pushLine(600, 300, 650, 300);
    EXPECT_EQ(list.count, DRAW_LIST_CAPACITY);
    // A refused push must not draw either. A sprite on the screen without an entry would never be
    // put back.
    EXPECT_EQ(at(400, 65), canvas());
    EXPECT_EQ(at(500, 500), canvas());
    EXPECT_EQ(at(620, 300), canvas());
    EXPECT_EQ(other.count, 0);
    EXPECT_EQ(other.livesShown, 4);
    EXPECT_EQ(other.scoreShown, 77);

    list.restore(SPRITE_MENU_CANVAS);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(at(20, 20), canvas());
}

TEST_F(DrawLists, EmptySpritesAndMissingFramesAreNotPushed) {
    DrawList& list = drawLists[0];
    // pushLine stores LINE_MARK as the sprite id to tell lines from sprites, so an entry pushed
    // with it as a sprite would pass for a line on restore.
    list.push(LINE_MARK, 100, 100);
    list.pushFrame(SPRITE_POINTER, 20, 100, 100);
    list.pushFrame(SPRITE_POINTER, -1, 100, 100);
    list.push(spriteCount, 100, 100);
    list.push(-1, 100, 100);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(at(100, 100), canvas());
}

TEST_F(DrawLists, SpriteDrawnOnPage0StaysOneFrameAndGoesAtTheNext) {
    // Frame N, page 0.
    drawLists[0].restore(SPRITE_MENU_CANVAS);
    drawLists[0].push(SPRITE_TITLE, 400, 300);
    EXPECT_EQ(at(400, 300), colourOf(SPRITE_TITLE));
    // Frame N+1, page 1: page 1 restores only its own entries.
    drawLists[1].restore(SPRITE_MENU_CANVAS);
    // The pointer's box lies clear of the title's, x 150..649, y 250..349, so page 0's next
    // restore can remove the title without touching it.
    drawLists[1].push(SPRITE_POINTER, 100, 100);
    EXPECT_EQ(at(400, 300), colourOf(SPRITE_TITLE));
    // Frame N+2, page 0 again.
    drawLists[0].restore(SPRITE_MENU_CANVAS);
    EXPECT_EQ(at(400, 300), canvas());
    EXPECT_EQ(at(100, 100), colourOf(SPRITE_POINTER));
}

// Life icon k sits at (718 + 44 (k mod 2), 384 + 46 (k / 2)).
int iconX(int k) { return 718 + 44 * (k % 2); }
// Integer division puts two icons on a row: k = 5 gives x 718 + 44 = 762 and y 384 + 2 * 46 = 476.
int iconY(int k) { return 384 + 46 * (k / 2); }

class Panel : public DrawLists {
protected:
    void SetUp() override {
        // The base set-up has to come first: it installs the sprites and paints the game canvas
        // that the reset below copies.
        DrawLists::SetUp();
        drawLists[0].reset(SPRITE_GAME_CANVAS);
    }
    bool iconShown(int k) { return at(iconX(k), iconY(k)) == colourOf(SPRITE_LIFE_ICON); }
    // Looks at the middle of the number, so it works for the scores used here: 0 has its single
    // digit there and 120 its middle digit 2.
    bool scoreShown() {
        return at(740, 215) == colourOf(SPRITE_DIGITS, 0) || at(740, 215) == colourOf(SPRITE_DIGITS, 2);
    }
};

TEST_F(Panel, TwelveLivesShowTenIcons) {
    drawLists[0].updatePanel(12, 0);
    // livesShown holds the number of icons drawn, capped at ten, not the number of lives.
    EXPECT_EQ(drawLists[0].livesShown, 10);
    for (int k = 0; k < 10; ++k) {
        EXPECT_TRUE(iconShown(k)) << k;
    }
    EXPECT_TRUE(scoreShown());
    EXPECT_EQ(drawLists[0].scoreShown, 0);
    // Panel drawing adds no entries, so a later restore does not wipe it.
    EXPECT_EQ(drawLists[0].count, 0);
}

TEST_F(Panel, LosingTheThirdLifeRemovesOnlyItsIcon) {
    drawLists[0].updatePanel(3, 0);
    ASSERT_TRUE(iconShown(2));
    drawLists[0].updatePanel(2, 0);
    EXPECT_TRUE(iconShown(0));
    EXPECT_TRUE(iconShown(1));
    EXPECT_FALSE(iconShown(2));
    EXPECT_EQ(at(iconX(2), iconY(2)), canvas());
    // Icon 2 is centred on (718, 430); these probes are at (700, 412) and (735, 447), so erasing
    // the middle alone is not enough.
    EXPECT_EQ(at(iconX(2) - 18, iconY(2) - 18), canvas());
    EXPECT_EQ(at(iconX(2) + 17, iconY(2) + 17), canvas());
    EXPECT_EQ(drawLists[0].livesShown, 2);
}

TEST_F(Panel, TheSameScoreIsNotDrawnAgain) {
    drawLists[0].updatePanel(1, 120);
    // Hides the number under PAINT; if the second update drew it again, the digit would show
    // through at (740, 215).
    paint(700, 190, 80, 50);
    drawLists[0].updatePanel(1, 120);
    EXPECT_EQ(at(740, 215), onScreen(PAINT));
    drawLists[0].updatePanel(1, 0);
    // The old number's box comes back from the canvas, the new one is drawn.
    EXPECT_EQ(at(712, 215), canvas());
    EXPECT_EQ(at(740, 215), colourOf(SPRITE_DIGITS, 0));
    EXPECT_EQ(at(700, 215), onScreen(PAINT));
}

TEST_F(Panel, AfterResetEverythingIsDrawnAgain) {
    drawLists[0].updatePanel(3, 120);
    drawLists[0].reset(SPRITE_GAME_CANVAS);
    EXPECT_FALSE(iconShown(0));
    // The same values as before the reset: they are drawn only because reset forgot what was
    // shown.
    drawLists[0].updatePanel(3, 120);
    EXPECT_TRUE(iconShown(0));
    EXPECT_TRUE(iconShown(2));
    EXPECT_TRUE(scoreShown());
}

TEST_F(Panel, EachListKeepsItsOwnPanelState) {
    drawLists[0].updatePanel(3, 120);
    drawLists[1].reset(SPRITE_GAME_CANVAS);
    drawLists[1].updatePanel(3, 120);
    EXPECT_EQ(drawLists[1].livesShown, 3);
    EXPECT_EQ(drawLists[1].scoreShown, 120);
}

TEST_F(Panel, LivesBelowZeroShowNoIconAnywhere) {
    drawLists[0].updatePanel(3, 0);
    drawLists[0].updatePanel(-1, 0);
    EXPECT_EQ(drawLists[0].livesShown, 0);
    EXPECT_FALSE(iconShown(0));
    drawLists[0].updatePanel(1, 0);
    EXPECT_TRUE(iconShown(0));
    // No icon "before the first" left of the panel.
    EXPECT_EQ(at(718 - 44, 384), canvas());
}

}  // namespace

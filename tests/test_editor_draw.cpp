// The editor picture: board, rails, items, decorations, start, panel and
// pointer, checked pixel by pixel with the plain-coloured test pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "editor/editor_local.h"
#include "game/rules/items.h"
#include "gfx/gfx.h"
#include "gfx/layout.h"
#include "support/harness.h"

namespace {

// The middle pixel of a column or row. With 40-pixel cells, index 2 gives 2 * 40 + 20 = 100.
int centreOf(int index) { return index * CELL_SIZE + CELL_SIZE / 2; }

// The 16-bit screen keeps 5 or 6 bits of a channel, and blending may lose
// one more step: a pixel shows a picture when every channel is this close.
constexpr int CHANNEL_TOLERANCE = 8;

::testing::AssertionResult shows(int x, int y, int id, int frame) {
    uint32_t got = pixelRGB(LogicalScreen, x, y);
    uint32_t want = testSpriteColour(id, frame);
    // Takes the red, green and blue bytes in turn, so a large error in one channel can't be hidden
    // by a good match in the others.
    for (int shift : {16, 8, 0}) {
        int a = static_cast<int>((got >> shift) & 0xFF);
        int b = static_cast<int>((want >> shift) & 0xFF);
        // A difference of 8 still passes and 9 fails. The first channel that is too far off ends
        // the check.
        if (std::abs(a - b) > CHANNEL_TOLERANCE) {
            return ::testing::AssertionFailure()
                   << "pixel (" << x << "," << y << ") is " << std::hex << got << ", picture " << std::dec
                   << id << " frame " << frame << " is " << std::hex << want;
        }
    }
    return ::testing::AssertionSuccess();
}

// Each test fills level 0 of the global levelPack, sets the editor or the pointer, calls
// drawEditor and then samples LogicalScreen through shows(). The pack, pointer and screen outlive
// a test, so SetUp resets them; the editor is a member and starts new with each test.
class EditorDraw : public ::testing::Test {
protected:
    LevelEditor editor;

    void SetUp() override {
        installTestSpriteBank();
        // Replaces the whole pack, so cells, decorations and start of the previous test can't show
        // up here. The temporary lives on the heap and takes no stack space.
        levelPack = *std::make_unique<LevelPack>();
        levelPack.levelCount = 1;
        // Parks the pointer in column 15, row 12, away from the cells that the tests sample.
        pointer.x = 600;
        pointer.y = 500;
        // Wipes the last picture, so a check can't pass on pixels that an earlier test drew.
        fillRGB(LogicalScreen, 0xFFFFFF);
    }
    Level& level() { return levelPack.levels[0]; }
    // Writes the cell directly, row by row in memory, without the editor's tools. An item code
    // replaces the plain rail code in the same byte, and the cell still counts as rail.
    void rail(int column, int row, uint8_t code = CELL_RAIL) {
        level().cells[row * BOARD_COLUMNS + column] = code;
    }
};

TEST_F(EditorDraw, TheBoardRailsItemsAndStartAreDrawn) {
    rail(0, 0);
    rail(2, 3, CELL_WAGON);
    rail(3, 3, CELL_LIFE);
    level().startColumn = 5;
    level().startRow = 6;
    level().startDirection = DIR_LEFT;
    drawEditor(editor);
    EXPECT_TRUE(shows(centreOf(10), centreOf(10), SPRITE_GAME_BACKDROP, 0));
    // A lone rail has no neighbours, and neighbour mask 0 maps to piece 10.
    EXPECT_TRUE(shows(centreOf(0), centreOf(0), SPRITE_RAIL, 10));
    // The wagon and the life are each other's only neighbour. One neighbour also maps to piece 10,
    // which is why the rail around the wagon is expected to be frame 10 as well.
    EXPECT_TRUE(shows(centreOf(2), centreOf(3), SPRITE_ITEM_WAGON, 25));
    EXPECT_TRUE(shows(centreOf(3), centreOf(3), SPRITE_ITEM_LIFE, 25));
    // The item covers the middle of its cell, the rail piece the rest.
    EXPECT_TRUE(shows(centreOf(2) - 18, centreOf(3), SPRITE_RAIL, 10));
    EXPECT_TRUE(shows(centreOf(5), centreOf(6), SPRITE_LOCOMOTIVE, 80));
}

TEST_F(EditorDraw, TheLocomotiveFacesTheStartDirection) {
    struct Case {
        int32_t direction;
        int frame;
    };
    // The four directions lie 40 frames apart: up 0, down 40, left 80, right 120.
    for (Case c : {Case{DIR_LEFT, 80}, Case{DIR_RIGHT, 120}, Case{DIR_UP, 0}, Case{DIR_DOWN, 40}}) {
        EXPECT_EQ(locomotiveFrameFacing(c.direction), c.frame);
        level().startDirection = c.direction;
        // Draws over the picture of the previous round, so the old locomotive must be covered as
        // well as the new one drawn.
        drawEditor(editor);
        EXPECT_TRUE(
            shows(centreOf(BLANK_START_COLUMN), centreOf(BLANK_START_ROW), SPRITE_LOCOMOTIVE, c.frame));
    }
    // A value that is no direction gives -1 instead of a frame. The drawing below then leaves the
    // locomotive out, and the backdrop shows in the start cell.
    EXPECT_EQ(locomotiveFrameFacing(4), -1);
    level().startDirection = 7;
    drawEditor(editor);
    EXPECT_TRUE(shows(centreOf(BLANK_START_COLUMN), centreOf(BLANK_START_ROW), SPRITE_GAME_BACKDROP, 0));
}

TEST_F(EditorDraw, DecorationsLieUnderTheItemsAndFramesOutOfThePictureAreSkipped) {
    rail(4, 4, CELL_SPEED);
    level().decorations[0] = {3, centreOf(4), centreOf(4)};
    level().decorations[1] = {5, 400, 120};
    level().decorations[2] = {500, 200, 120};  // no such frame
    level().decorations[3] = {-1, 300, 120};
    // The count takes in all four entries, so the two bad ones are skipped because of their frames
    // and not because they lie past the end.
    level().decorationCount = 4;
    drawEditor(editor);
    EXPECT_TRUE(shows(centreOf(4), centreOf(4), SPRITE_ITEM_SPEED, 25));
    // Sampled 18 pixels right of and below the centre, at (198,198), where the item no longer
    // covers the decoration.
    EXPECT_TRUE(shows(centreOf(4) + 18, centreOf(4) + 18, SPRITE_DECORATION, 3));
    EXPECT_TRUE(shows(400, 120, SPRITE_DECORATION, 5));
    EXPECT_TRUE(shows(200, 120, SPRITE_GAME_BACKDROP, 0));
    EXPECT_TRUE(shows(300, 120, SPRITE_GAME_BACKDROP, 0));
}

TEST_F(EditorDraw, ThePanelShowsTheLevelNumberAsThePlayerCountsIt) {
    levelPack.levelCount = 3;
    // The index counts from 0 and the panel from 1, so index 2 must show digit 3. The pack has
    // three levels to keep that index in range.
    editor.editedLevel = 2;
    drawEditor(editor);
    EXPECT_TRUE(shows(740, 130, SPRITE_DIGITS, 3));
}

TEST_F(EditorDraw, TheToolIconAndThePointerFollowTheTool) {
    struct Case {
        int32_t tool;
        int iconId;
        int iconFrame;
    };
    const Case cases[] = {
        {TOOL_RAIL, SPRITE_RAIL, 0},
        {TOOL_WAGON, SPRITE_ITEM_WAGON, 0},
        {TOOL_SPEED, SPRITE_ITEM_SPEED, 0},
        {TOOL_START_DOWN, SPRITE_LOCOMOTIVE, 40},
        {TOOL_START_RIGHT, SPRITE_LOCOMOTIVE, 120},
        {TOOL_DECORATION, SPRITE_DECORATION, 9},
    };
    // The decoration tool's icon is the chosen frame, so 9 appears both in the panel and under the
    // pointer.
    editor.decorationFrame = 9;
    for (const Case& c : cases) {
        editor.tool = c.tool;
        drawEditor(editor);
        EXPECT_TRUE(shows(740, 200, c.iconId, c.iconFrame)) << c.tool;
        // With this tool the decoration itself stands in for the pointer and is sampled right at
        // the pointer's position.
        if (c.tool == TOOL_DECORATION) {
            EXPECT_TRUE(shows(600, 500, SPRITE_DECORATION, 9));
        } else {
            // The pointer's hot spot is near its top-left corner.
            EXPECT_TRUE(shows(610, 510, SPRITE_POINTER, 0)) << c.tool;
        }
    }
}

TEST_F(EditorDraw, OverThePanelTheDecorationToolShowsTheOrdinaryPointer) {
    editor.tool = TOOL_DECORATION;
    editor.decorationFrame = 9;
    struct Case {
        int x;
        bool decoration;
    };
    // The board is 17 * 40 = 680 pixels wide: 679 is still column 16, while 680 is the first panel
    // pixel.
    for (Case c : {Case{679, true}, Case{680, false}, Case{740, false}}) {
        pointer.x = c.x;
        pointer.y = 500;
        drawEditor(editor);
        if (c.decoration) {
            EXPECT_TRUE(shows(c.x, 500, SPRITE_DECORATION, 9)) << c.x;
        } else {
            EXPECT_TRUE(shows(c.x + 10, 510, SPRITE_POINTER, 0)) << c.x;
        }
    }
}

TEST_F(EditorDraw, TheHelpPageStandsOverTheBoardWithoutThePointer) {
    editor.helpPage = true;
    pointer.x = 600;
    pointer.y = 500;
    drawEditor(editor);
    HelpPiece pieces[HELP_PIECES_MAX];
    const int32_t count = editorHelpPagePieces(pieces);
    // Guards the indices 0 and count - 1 used below. Checking the first and the last piece shows
    // that drawing went through to the end of the list.
    ASSERT_GT(count, 0);
    EXPECT_TRUE(shows(pieces[0].x, pieces[0].y, SPRITE_SIGNS, pieces[0].frame));
    EXPECT_TRUE(
        shows(pieces[count - 1].x, pieces[count - 1].y, pieces[count - 1].spriteId, pieces[count - 1].frame));
    // The spot where the ordinary pointer shows when no help page is open.
    EXPECT_FALSE(shows(610, 510, SPRITE_POINTER, 0));
}

// The editor's page is its own: each tool's key cap, and on the same row
// the picture of what the tool lays, for the rail and every item of the
// table; the decorations' two keys; F1, which brings the page back.
TEST_F(EditorDraw, TheHelpPageShowsEachToolBesideItsKey) {
    HelpPiece pieces[HELP_PIECES_MAX];
    const int32_t count = editorHelpPagePieces(pieces);
    // Finds the height of the first piece with this picture and frame, or -1 if the page has none.
    auto rowOf = [&](int32_t spriteId, int32_t frame) {
        for (int32_t k = 0; k < count; ++k) {
            if (pieces[k].spriteId == spriteId && pieces[k].frame == frame) {
                return pieces[k].y;
            }
        }
        return -1;
    };
    struct ToolRow {
        char key;
        int32_t spriteId;
    };
    // Plain rail is not an item and has no entry in ITEM_KINDS, so it is added by hand. Items
    // added to the table later are covered by the loop.
    std::vector<ToolRow> tools = {{'a', SPRITE_RAIL}};
    for (const ItemKind& kind : ITEM_KINDS) {
        tools.push_back({kind.editorKey, kind.sprite});
    }
    for (const ToolRow& tool : tools) {
        const int32_t cap = keyCapOf(tool.key);
        ASSERT_GE(cap, SIGN_KEY_LETTERS) << tool.key;
        const int32_t y = rowOf(SPRITE_SIGNS, cap);
        // Must come before the comparison below: if cap and picture were both absent, both rows
        // would be -1 and compare equal.
        EXPECT_GT(y, 0) << tool.key;
        EXPECT_EQ(rowOf(tool.spriteId, 0), y) << tool.key;
    }
    EXPECT_EQ(rowOf(SPRITE_SIGNS, keyCapOf('o')), rowOf(SPRITE_SIGNS, SIGN_KEY_P));
    EXPECT_EQ(rowOf(SPRITE_DECORATION, 0), rowOf(SPRITE_SIGNS, SIGN_KEY_P));
    EXPECT_GT(rowOf(SPRITE_SIGNS, SIGN_KEY_F1), 0);
    EXPECT_EQ(rowOf(SPRITE_SIGNS, SIGN_ARROW_KEYS),
              rowOf(SPRITE_LOCOMOTIVE, locomotiveFrameFacing(DIR_RIGHT)));
    // Every piece stands inside the board it is drawn on.
    for (int32_t k = 0; k < count; ++k) {
        // The bounds are strict, so a piece positioned exactly on the panel's edge fails.
        EXPECT_GT(pieces[k].x, BOARD_CENTRE_X - HELP_PANEL_WIDTH / 2) << k;
        EXPECT_LT(pieces[k].x, BOARD_CENTRE_X + HELP_PANEL_WIDTH / 2) << k;
        EXPECT_GT(pieces[k].y, BOARD_CENTRE_Y - HELP_PANEL_HEIGHT / 2) << k;
        EXPECT_LT(pieces[k].y, BOARD_CENTRE_Y + HELP_PANEL_HEIGHT / 2) << k;
    }
}

// Letter case doesn't matter, and a character without a cap gives -1. The caps follow an order of
// their own, not the alphabet: z comes right after a, and p has a picture outside that run.
TEST(EditorHelp, KeyCapsByLetter) {
    const struct {
        char letter;
        int32_t cap;
    } cases[] = {{'a', SIGN_KEY_LETTERS},
                 {'A', SIGN_KEY_LETTERS},
                 {'z', SIGN_KEY_LETTERS + 1},
                 {'o', SIGN_KEY_LETTERS + 6},
                 {'p', SIGN_KEY_P},
                 {'q', -1},
                 {'$', -1},
                 {'\0', -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(keyCapOf(c.letter), c.cap) << c.letter;
    }
}

TEST_F(EditorDraw, AnEmptyPackShowsBlankSlotZero) {
    // Leaves a stale rail in slot 0 before the count drops to 0. It must not show afterwards, and
    // the panel must read level 1 although the pack holds none.
    rail(1, 1);
    levelPack.levelCount = 0;
    keepEditedLevelInRange(editor, levelPack);
    drawEditor(editor);
    EXPECT_TRUE(shows(centreOf(1), centreOf(1), SPRITE_GAME_BACKDROP, 0));
    EXPECT_TRUE(shows(740, 130, SPRITE_DIGITS, 1));
}

}  // namespace

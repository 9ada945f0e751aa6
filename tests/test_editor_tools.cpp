// The editor's pointer tools on the board: rail strokes, items, the start
// cell, the rail pieces it shows, and decorations picked up, dragged and
// dropped onto the panel.
#include <gtest/gtest.h>

#include <memory>

#include "editor/editor_local.h"
#include "support/harness.h"

namespace {

// Index of a cell in a level's array, row by row: column 16 of row 3 is 3 * 17 + 16 = 67, and
// column 0 of row 4 is 68.
int cellOf(int column, int row) { return row * BOARD_COLUMNS + column; }
int centreOf(int index) { return index * CELL_SIZE + CELL_SIZE / 2; }

// Runs the pointer tools without screen, events or globals: the pack, editor and stroke belong to
// the test. A stroke is press(), then one pass() for each pointer position, then release(). The
// press itself changes no cell; the first pass after it decides what the stroke does, and later
// passes carry that on.
class EditorTools : public ::testing::Test {
protected:
    std::unique_ptr<LevelPack> pack = std::make_unique<LevelPack>();
    LevelEditor editor;
    EditorStroke stroke;

    void SetUp() override {
        pack->levelCount = 1;
        editor.editedLevel = 0;
    }
    Level& level() { return pack->levels[0]; }

    // One pass of the loop with the pointer at (px, py).
    void pass(int px, int py) { followEditorPointer(editor, *pack, stroke, px, py); }
    void press() {
        stroke.buttonHeld = true;
        // STROKE_NONE marks the stroke as undecided. If the old value stayed, a new stroke would
        // go on with the choice of the one before.
        stroke.paintValue = STROKE_NONE;
    }
    // Gets no coordinates, so the place of release is that of the last pass. A test that lets go
    // somewhere must pass there first.
    void release() { releaseEditorButton(editor, *pack, stroke); }
    // A stroke pressed at the centre of the first cell, dragged over the
    // others, released on the last.
    void strokeOver(std::initializer_list<std::pair<int, int>> cells) {
        press();
        // The order matters, since the first cell decides between laying and erasing.
        for (auto [column, row] : cells) {
            pass(centreOf(column), centreOf(row));
        }
        release();
    }
};

TEST_F(EditorTools, AStrokeStartedOnPlainRailErasesEveryCellItCrosses) {
    editor.tool = TOOL_RAIL;
    level().cells[cellOf(3, 4)] = CELL_RAIL;
    level().cells[cellOf(4, 4)] = CELL_WAGON;
    level().cells[cellOf(5, 4)] = CELL_RAIL;
    // The first cell is plain rail, so the stroke erases. That takes the wagon too, and the empty
    // fourth cell stays empty instead of getting rail.
    strokeOver({{3, 4}, {4, 4}, {5, 4}, {6, 4}});
    for (int column = 3; column <= 6; ++column) {
        EXPECT_EQ(level().cells[cellOf(column, 4)], CELL_EMPTY) << column;
    }
}

TEST_F(EditorTools, AnyOtherStrokeLaysPlainRailOverItems) {
    editor.tool = TOOL_RAIL;
    struct Case {
        uint8_t firstCell;
    };
    // Only plain rail starts an erasing stroke. An item in the first cell counts like an empty one
    // and is itself turned into plain rail.
    for (Case c : {Case{CELL_EMPTY}, Case{CELL_WAGON}, Case{CELL_LIFE}}) {
        level().cells[cellOf(3, 4)] = c.firstCell;
        level().cells[cellOf(4, 4)] = CELL_WAGON;
        level().cells[cellOf(5, 4)] = CELL_RAIL;
        strokeOver({{3, 4}, {4, 4}, {5, 4}});
        for (int column = 3; column <= 5; ++column) {
            EXPECT_EQ(level().cells[cellOf(column, 4)], CELL_RAIL) << int(c.firstCell) << " " << column;
        }
    }
}

TEST_F(EditorTools, ANewStrokeDecidesAgainFromItsFirstCell) {
    editor.tool = TOOL_RAIL;
    strokeOver({{1, 1}, {2, 1}});
    // Starts on rail laid by the first stroke, so it erases that cell and leaves (1,1), which it
    // doesn't cross.
    strokeOver({{2, 1}});
    EXPECT_EQ(level().cells[cellOf(1, 1)], CELL_RAIL);
    EXPECT_EQ(level().cells[cellOf(2, 1)], CELL_EMPTY);
}

TEST_F(EditorTools, ItemToolsPaintTheirCellWhateverItHeld) {
    struct Case {
        int32_t tool;
        uint8_t cell;
    };
    const Case cases[] = {{TOOL_WAGON, CELL_WAGON},
                          {TOOL_STRETCH, CELL_STRETCH},
                          {TOOL_SHRINK, CELL_SHRINK},
                          {TOOL_SPEED, CELL_SPEED},
                          {TOOL_LIFE, CELL_LIFE}};
    for (const Case& c : cases) {
        editor.tool = c.tool;
        // Both cells are set again for each tool, because the previous round left its item in
        // them.
        level().cells[cellOf(0, 0)] = CELL_EMPTY;
        level().cells[cellOf(1, 0)] = CELL_RAIL;
        strokeOver({{0, 0}, {1, 0}});
        EXPECT_EQ(level().cells[cellOf(0, 0)], c.cell) << c.tool;
        EXPECT_EQ(level().cells[cellOf(1, 0)], c.cell) << c.tool;
    }
}

TEST_F(EditorTools, StartToolsSetTheCellAndTheDirection) {
    for (int32_t tool : {TOOL_START_LEFT, TOOL_START_RIGHT, TOOL_START_UP, TOOL_START_DOWN}) {
        editor.tool = tool;
        // Column 16 of row 14 is the last cell of the 17 by 15 board.
        strokeOver({{16, 14}});
        EXPECT_EQ(level().startColumn, 16);
        EXPECT_EQ(level().startRow, 14);
        // The start tools have the same numbers as the directions they set, and this comparison
        // relies on it. Renumbering one set without the other breaks it.
        EXPECT_EQ(level().startDirection, tool);
    }
}

TEST_F(EditorTools, NothingIsPaintedOverThePanelOrWithoutAButton) {
    editor.tool = TOOL_WAGON;
    pass(centreOf(3), centreOf(3));
    press();
    // Pixel 680 is column 17. Used unchecked in row 0 it would give index 17, which is column 0 of
    // row 1, so the loop below looks at the whole board.
    pass(680, 20);
    // Column 19 of row 14 would be index 14 * 17 + 19 = 257, past the last cell at 254.
    pass(799, 599);
    release();
    for (uint8_t cell : level().cells) {
        EXPECT_EQ(cell, CELL_EMPTY);
    }
    // The column is followed over the panel too, here 799 / 40 = 19. Releasing a dragged
    // decoration depends on it.
    EXPECT_EQ(stroke.lastColumn, 799 / CELL_SIZE);
}

TEST_F(EditorTools, PaintingOnAnEmptyPackMakesItsFirstLevel) {
    pack->levelCount = 0;
    keepEditedLevelInRange(editor, *pack);
    editor.tool = TOOL_RAIL;
    strokeOver({{2, 2}});
    // The first painted cell turns blank slot 0 into a real level, so the count goes from 0 to 1.
    EXPECT_EQ(pack->levelCount, 1);
    EXPECT_EQ(editor.editedLevel, 0);
    EXPECT_EQ(level().cells[cellOf(2, 2)], CELL_RAIL);
}

// ---------------------------------------------------------------------------
// Rail pieces.

TEST(EditorPieces, TheTableMatchesTheNeighbourMasks) {
    // The index adds 1 for a neighbour on the right, 2 on the left, 4 below and 8 above. Left and
    // right make 3, which gives piece 0; below and above make 12, which gives piece 7. No
    // neighbour, a single one or all four give piece 10.
    const int32_t expected[16] = {10, 10, 10, 0, 10, 1, 2, 3, 10, 4, 5, 6, 7, 8, 9, 10};
    for (int mask = 0; mask < 16; ++mask) {
        EXPECT_EQ(editorPieceTable[mask], expected[mask]) << mask;
    }
}

TEST(EditorPieces, ShapesOfALoneCellALineAndABlock) {
    struct Case {
        const char* name;
        std::initializer_list<std::pair<int, int>> rails;
        std::initializer_list<std::tuple<int, int, int>> pieces;  // column, row, piece
    };
    // In the block, the top left cell has neighbours right and below, 1 + 4 = 5, so piece 1. The
    // bottom right one has left and above, 2 + 8 = 10, so piece 5.
    const Case cases[] = {
        {"isolated", {{5, 5}}, {{5, 5, 10}}},
        {"line of three", {{4, 5}, {5, 5}, {6, 5}}, {{4, 5, 10}, {5, 5, 0}, {6, 5, 10}}},
        {"2x2 block", {{5, 5}, {6, 5}, {5, 6}, {6, 6}}, {{5, 5, 1}, {6, 5, 2}, {5, 6, 4}, {6, 6, 5}}},
        {"vertical line", {{2, 0}, {2, 1}, {2, 2}}, {{2, 1, 7}}},
        {"crossing", {{5, 4}, {4, 5}, {5, 5}, {6, 5}, {5, 6}}, {{5, 5, 10}}},
        {"T without up", {{4, 5}, {5, 5}, {6, 5}, {5, 6}}, {{5, 5, 3}}},
    };
    for (const Case& c : cases) {
        uint8_t cells[CELL_COUNT] = {};
        for (auto [column, row] : c.rails) {
            cells[cellOf(column, row)] = CELL_RAIL;
        }
        for (auto [column, row, piece] : c.pieces) {
            EXPECT_EQ(editorPiece(cells, column, row), piece) << c.name << " at " << column << "," << row;
        }
    }
}

TEST(EditorPieces, ItemsCountAsRailAndTheEdgesDoNotWrap) {
    uint8_t cells[CELL_COUNT] = {};
    cells[cellOf(16, 3)] = CELL_RAIL;
    cells[cellOf(0, 4)] = CELL_RAIL;  // right after column 16 of row 3 in memory
    cells[cellOf(15, 3)] = CELL_LIFE;
    // The rail at index 68 follows this cell in memory but lies in the next row, so it must not
    // count as its right neighbour. The life on the left counts like rail.
    EXPECT_EQ(editorNeighbourMask(cells, 16, 3), 2);  // left only
    EXPECT_EQ(editorNeighbourMask(cells, 0, 4), 0);
    cells[cellOf(0, 0)] = CELL_RAIL;
    cells[cellOf(0, 14)] = CELL_RAIL;
    // These two rails sit at the top and bottom of column 0. Neither may see the other across the
    // edge, and the missing row above or below counts as empty.
    EXPECT_EQ(editorNeighbourMask(cells, 0, 0), 0);
    EXPECT_EQ(editorNeighbourMask(cells, 0, 14), 0);
}

// ---------------------------------------------------------------------------
// Decorations.

class EditorDecorations : public EditorTools {
protected:
    void SetUp() override {
        // The override replaces the base version, so it has to call it to get the one-level pack.
        EditorTools::SetUp();
        editor.tool = TOOL_DECORATION;
        editor.decorationFrame = 4;
    }
    // Appends straight to the array without the editor's limit, so callers must stay within
    // MAX_DECORATIONS.
    void place(int frame, int x, int y) {
        Level& l = level();
        l.decorations[l.decorationCount++] = {frame, x, y};
    }
};

TEST_F(EditorDecorations, APressWithin80PixelsPicksUpAt81PlacesANewOne) {
    place(7, 100, 100);
    press();
    pass(180, 100);                            // exactly 80 pixels away
    EXPECT_EQ(level().decorations[0].x, 100);  // picked up where it lay
    // The first pass only picked the decoration up. This one, with the pointer unmoved, brings it
    // from 100 to the pointer at 180.
    pass(180, 100);
    release();
    EXPECT_EQ(level().decorationCount, 1);
    EXPECT_EQ(editor.decorationFrame, 7);
    EXPECT_EQ(level().decorations[0].x, 180);

    place(2, 300, 300);
    // Picking up made 7 the editor's frame, so it is set back to 4 to see which frame a new
    // decoration gets.
    editor.decorationFrame = 4;
    press();
    pass(300 + 48, 300 + 65);  // 48^2 + 65^2 = 6529 > 6400: 80.8 pixels
    release();
    ASSERT_EQ(level().decorationCount, 3);
    EXPECT_EQ(level().decorations[1].x, 300);
    Decoration added = level().decorations[2];
    EXPECT_EQ(added.frame, 4);
    EXPECT_EQ(added.x, 348);
    EXPECT_EQ(added.y, 365);
}

TEST_F(EditorDecorations, TheHighestIndexWithinReachIsPickedAndMovedToTheEnd) {
    place(1, 200, 200);
    place(2, 220, 200);
    place(3, 600, 500);
    place(5, 400, 400);
    // Indices 0 and 1 are both 10 pixels away, and the higher one wins. The other two are far out
    // of reach.
    EXPECT_EQ(findDecorationAt(level(), 210, 200), 1);
    press();
    pass(210, 200);
    EXPECT_EQ(stroke.paintValue, 1);  // its former index
    pass(250, 260);                   // dragged
    release();
    ASSERT_EQ(level().decorationCount, 4);
    // Index 1 was taken out, the later ones moved down by one, and it was put back at the end.
    const int frames[] = {1, 3, 5, 2};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(level().decorations[k].frame, frames[k]) << k;
    }
    EXPECT_EQ(level().decorations[3].x, 250);
    EXPECT_EQ(level().decorations[3].y, 260);
    EXPECT_EQ(editor.decorationFrame, 2);
}

TEST_F(EditorDecorations, ADragFollowsThePointerOnlyOverTheBoard) {
    press();
    pass(100, 100);
    pass(600, 300);
    // The decoration stays at its last place on the board and is still in the level. Deleting it
    // waits for the release.
    pass(700, 310);  // over the panel: left where it was
    ASSERT_EQ(level().decorationCount, 1);
    EXPECT_EQ(level().decorations[0].x, 600);
    EXPECT_EQ(level().decorations[0].y, 300);
}

TEST_F(EditorDecorations, ReleasingPastColumn16DeletesTheDraggedOneButNotAt679) {
    struct Case {
        int lastX;
        int countAfter;
    };
    for (Case c : {Case{679, 2}, Case{680, 1}, Case{799, 1}}) {
        // Empties the level for the next round, since place() appends at the current count.
        level().decorationCount = 0;
        place(1, 50, 50);
        place(2, 500, 500);
        press();
        pass(500, 500);
        pass(c.lastX, 500);
        release();
        EXPECT_EQ(level().decorationCount, c.countAfter) << c.lastX;
        EXPECT_EQ(level().decorations[0].frame, 1) << c.lastX;
    }
}

TEST_F(EditorDecorations, AStrokeBegunOverThePanelRemovesNothing) {
    place(1, 50, 50);
    press();
    // Nothing is picked up or placed over the panel, so the release has no decoration in hand and
    // must leave the existing one alone.
    pass(700, 50);
    release();
    EXPECT_EQ(level().decorationCount, 1);
}

TEST_F(EditorDecorations, OtherToolsNeverRemoveOnRelease) {
    place(1, 50, 50);
    // The drag ends over the panel as in the deleting case, so the tool is what makes the
    // difference.
    editor.tool = TOOL_RAIL;
    press();
    pass(500, 500);
    pass(700, 500);
    release();
    EXPECT_EQ(level().decorationCount, 1);
}

TEST_F(EditorDecorations, AThirtyThirdIsRefusedAndPickingUpStaysWithin32) {
    for (int k = 0; k < MAX_DECORATIONS; ++k) {
        // Lays 32 decorations in rows of 8, 200 pixels apart across and 150 down. Index 31 is at x
        // = 10 + 7 * 200 = 1410.
        place(k % 12, 10 + (k % 8) * 200, 10 + (k / 8) * 150);
    }
    press();
    pass(650, 590);  // far from all of them
    // The stroke is still undecided after the refusal, so this position must be out of reach too.
    // The nearest decoration, at (210,310), is about 90.6 pixels away.
    pass(300, 300);
    pass(700, 300);
    release();
    EXPECT_EQ(level().decorationCount, MAX_DECORATIONS);
    EXPECT_EQ(stroke.paintValue, STROKE_NONE);
    EXPECT_EQ(level().decorations[MAX_DECORATIONS - 1].x, 10 + 7 * 200);

    press();
    // In a full level the decoration must leave its slot before it is put at the end, or the count
    // would pass 32. Former index 1, at x = 210, then becomes index 0.
    pass(10, 10);  // picks up index 0
    pass(333, 222);
    release();
    ASSERT_EQ(level().decorationCount, MAX_DECORATIONS);
    EXPECT_EQ(level().decorations[MAX_DECORATIONS - 1].x, 333);
    EXPECT_EQ(level().decorations[0].x, 210);
}

TEST_F(EditorDecorations, LoadedCountsAboveTheLimitAreReadAs32) {
    level().decorationCount = 1000;
    EXPECT_EQ(usedDecorations(level()), MAX_DECORATIONS);
    level().decorationCount = -3;
    EXPECT_EQ(usedDecorations(level()), 0);
    press();
    pass(100, 100);
    release();
    // The count of -3 is read as 0, so the new decoration goes into slot 0 and the count becomes
    // 1, not -2.
    EXPECT_EQ(level().decorationCount, 1);
}

}  // namespace

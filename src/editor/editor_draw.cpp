// The editor picture: board, rails, decorations, items, start, panel and
// the pointer, redrawn whole at every pass.
#include "editor/editor_local.h"
#include "gfx/gfx.h"
#include "gfx/layout.h"

namespace {

constexpr int32_t SCREEN_CENTRE_X = LOGICAL_WIDTH / 2;
constexpr int32_t SCREEN_CENTRE_Y = LOGICAL_HEIGHT / 2;
constexpr int32_t PANEL_CENTRE_X = SIDE_PANEL_X;
constexpr int32_t LEVEL_NUMBER_Y = 130;
constexpr int32_t TOOL_ICON_Y = 200;
constexpr int32_t FAILED_SAVE_SIGN_Y = 400;
constexpr int32_t FAILED_SAVE_SIGN_SIZE = 90;
// The item pictures are 50-frame loops; the editor shows them still, half
// way through.
constexpr int32_t ITEM_STILL_FRAME = 25;

struct DirectionFrame {
    int32_t direction;
    int32_t frame;
};
// Looked up by direction value, so the order of the rows is free. The start marker, the panel's
// tool icon and the help page share these frames.
constexpr DirectionFrame locomotiveFrames[] = {
    {DIR_LEFT, 80},
    {DIR_RIGHT, 120},
    {DIR_UP, 0},
    {DIR_DOWN, 40},
};

// A frame number read from a levels file may lie outside its picture; such
// a frame is not drawn rather than read out of the picture's arrays.
void drawChecked(int32_t spriteId, int32_t frame, int32_t x, int32_t y) {
    if (bankHasFrame(spriteId, frame)) {
        drawFrame(SpriteBank[spriteId], x, y, frame, LogicalScreen);
    }
}

int32_t cellCentre(int32_t index) { return index * CELL_SIZE + CELL_SIZE / 2; }

// Cells lie row by row, so (column, row) is at row * BOARD_COLUMNS + column. The piece is worked
// out from the neighbours at every draw, so painting or erasing one cell also reshapes the rails
// beside it.
void drawRails(const Level& level) {
    for (int32_t row = 0; row < BOARD_ROWS; ++row) {
        for (int32_t column = 0; column < BOARD_COLUMNS; ++column) {
            if (isRailCode(level.cells[row * BOARD_COLUMNS + column])) {
                drawChecked(SPRITE_RAIL, editorPiece(level.cells, column, row), cellCentre(column),
                            cellCentre(row));
            }
        }
    }
}

// Decorations stand at free pixel positions, not on cells. Later ones cover earlier ones, which
// agrees with findDecorationAt picking up the highest index within reach.
void drawDecorations(const Level& level) {
    for (int32_t k = 0; k < usedDecorations(level); ++k) {
        const Decoration& d = level.decorations[k];
        drawChecked(SPRITE_DECORATION, d.frame, d.x, d.y);
    }
}

void drawItems(const Level& level) {
    for (int32_t row = 0; row < BOARD_ROWS; ++row) {
        for (int32_t column = 0; column < BOARD_COLUMNS; ++column) {
            if (const ItemKind* kind = itemKindOf(level.cells[row * BOARD_COLUMNS + column])) {
                drawChecked(kind->sprite, ITEM_STILL_FRAME, cellCentre(column), cellCentre(row));
            }
        }
    }
}

void drawStart(const Level& level) {
    int32_t frame = locomotiveFrameFacing(level.startDirection);
    if (frame >= 0) {
        drawChecked(SPRITE_LOCOMOTIVE, frame, cellCentre(level.startColumn), cellCentre(level.startRow));
    }
}

void drawToolIcon(const LevelEditor& editor) {
    // The start tools have the values of the directions they set, so this lookup also tells
    // whether a start tool is chosen: TOOL_START_RIGHT gives frame 120, while TOOL_DECORATION (19)
    // gives -1 and falls through to the next tests.
    int32_t frame = locomotiveFrameFacing(editor.tool);
    if (frame >= 0) {
        drawChecked(SPRITE_LOCOMOTIVE, frame, PANEL_CENTRE_X, TOOL_ICON_Y);
    } else if (editor.tool == TOOL_DECORATION) {
        drawChecked(SPRITE_DECORATION, editor.decorationFrame, PANEL_CENTRE_X, TOOL_ICON_Y);
    } else if (const ItemKind* kind = itemOfTool(editor.tool)) {
        drawChecked(kind->sprite, 0, PANEL_CENTRE_X, TOOL_ICON_Y);
    } else if (editor.tool == TOOL_RAIL) {
        drawChecked(SPRITE_RAIL, 0, PANEL_CENTRE_X, TOOL_ICON_Y);
    }
}

void drawHelpPage() {
    HelpPiece pieces[HELP_PIECES_MAX];
    const int32_t count = editorHelpPagePieces(pieces);
    // The pieces come in drawing order, board first, so they must be drawn from index 0 upwards or
    // the board would cover the keys and pictures.
    for (int32_t k = 0; k < count; ++k) {
        drawChecked(pieces[k].spriteId, pieces[k].frame, pieces[k].x, pieces[k].y);
    }
}

// Over the panel the decoration tool shows the ordinary pointer: a
// decoration dropped there is deleted, and its picture must go with it.
void drawEditorPointer(const LevelEditor& editor) {
    // The division turns the pointer's pixel into a column: up to 16 is the board, 17 and above
    // the panel.
    if (editor.tool == TOOL_DECORATION && pointer.x / CELL_SIZE <= EDITOR_LAST_BOARD_COLUMN) {
        drawChecked(SPRITE_DECORATION, editor.decorationFrame, pointer.x, pointer.y);
    } else {
        drawChecked(SPRITE_POINTER, 0, pointer.x, pointer.y);
    }
}

}  // namespace

int32_t locomotiveFrameFacing(int32_t direction) {
    for (const DirectionFrame& entry : locomotiveFrames) {
        if (entry.direction == direction) {
            return entry.frame;
        }
    }
    return -1;
}

// Paints from back to front: each step may cover the ones before it, so items and the start stay
// visible over decorations. The pack is not const only because editedLevelOf hands out a writable
// level.
void drawEditorPicture(const LevelEditor& editor, LevelPack& pack) {
    const Level& level = editedLevelOf(editor, pack);
    drawChecked(SPRITE_GAME_BACKDROP, 0, SCREEN_CENTRE_X, SCREEN_CENTRE_Y);
    drawRails(level);
    drawDecorations(level);
    // Levels count from 0 inside the pack but from 1 on the panel.
    drawNumber(PANEL_CENTRE_X, LEVEL_NUMBER_Y, editor.editedLevel + 1, LogicalScreen);
    drawItems(level);
    drawStart(level);
    drawToolIcon(editor);
    if (editor.saveFailed) {
        drawSaveFailedSign(LogicalScreen, PANEL_CENTRE_X, FAILED_SAVE_SIGN_Y, FAILED_SAVE_SIGN_SIZE);
    }
    if (editor.helpPage) {
        drawHelpPage();
        // Leaving here keeps the pointer off the help page.
        return;
    }
    drawEditorPointer(editor);
}

// Draws the game's own pack; code that is handed a pack, such as saveAndTestPlay, calls
// drawEditorPicture directly.
void drawEditor(LevelEditor& editor) { drawEditorPicture(editor, levelPack); }

// What the pointer does on the board: rail strokes, items, the start cell
// and the decorations that are placed, picked up, dragged and dropped.
#include "editor/editor_local.h"

// Turns the pointer's position, while the button is held, into changes of the edited level.
// followEditorPointer runs once per frame after the events and hands on-board positions to
// applyEditorTool, which acts by the current tool. The EditorStroke carries the state from frame
// to frame: its paintValue is settled on the first cell and obeyed until releaseEditorButton
// clears it. A dragged decoration is always the last in the level's list, which both the drag and
// the deletion rely on.
const int32_t editorPieceTable[16] = {10, 10, 10, 0, 10, 1, 2, 3, 10, 4, 5, 6, 7, 8, 9, 10};

namespace {

// The item tools are numbered after the items' pictures.
constexpr bool itemToolsFollowTheItems() {
    for (const ItemKind& kind : ITEM_KINDS) {
        if (kind.editorTool != TOOL_WAGON + static_cast<int32_t>(kind.effect) ||
            kind.editorTool != kind.sprite) {
            return false;
        }
    }
    return ITEM_KINDS[ITEM_KIND_COUNT - 1].editorTool == TOOL_LIFE;
}
static_assert(itemToolsFollowTheItems(), "one editor tool per item, numbered as its picture");

// The pack gains its level 0 when the player starts drawing on the blank
// level an empty pack shows.
void makeEditedLevelExist(LevelEditor& editor, LevelPack& pack) {
    if (pack.levelCount == 0) {
        editor.editedLevel = 0;
        pack.levelCount = 1;
    }
}

// The first cell decides for the whole stroke: begun on rail it erases, begun on anything else, an
// item included, it lays rail. Since this runs again each frame over the same cell, deciding anew
// would flip the cell for as long as the button is held.
void paintRail(Level& level, EditorStroke& stroke, int32_t cell) {
    if (stroke.paintValue == STROKE_NONE) {
        stroke.paintValue = level.cells[cell] == CELL_RAIL ? CELL_EMPTY : CELL_RAIL;
    }
    level.cells[cell] = static_cast<uint8_t>(stroke.paintValue);
}

// The first cell of a decoration stroke picks up the decoration within
// reach, or places a new one.
void startDecorationStroke(LevelEditor& editor, Level& level, EditorStroke& stroke, int32_t px, int32_t py) {
    int32_t count = usedDecorations(level);
    int32_t picked = findDecorationAt(level, px, py);
    if (picked >= 0) {
        // The picked decoration goes to the end of the list, where the rest
        // of the stroke moves it and a drop on the panel deletes it.
        Decoration moved = level.decorations[picked];
        // Closes the gap before the picked one is put last: with A B C D and B picked, the list
        // becomes A C D B.
        for (int32_t k = picked; k + 1 < count; ++k) {
            level.decorations[k] = level.decorations[k + 1];
        }
        level.decorations[count - 1] = moved;
        // dragDecoration rewrites the whole entry with the editor's frame, so without this the
        // picked decoration would change its picture.
        editor.decorationFrame = moved.frame;
        stroke.paintValue = picked;
        return;
    }
    if (count >= MAX_DECORATIONS) {
        // Remembered for the rest of the stroke, so a full level is not searched again on each
        // frame.
        stroke.paintValue = STROKE_REFUSED;
        return;
    }
    level.decorations[count] = {editor.decorationFrame, px, py};
    level.decorationCount = count + 1;
    // Marks a drag under way; the entry moved is found from the count, not from this value.
    stroke.paintValue = 1;
}

void dragDecoration(const LevelEditor& editor, Level& level, const EditorStroke& stroke, int32_t px,
                    int32_t py) {
    int32_t count = usedDecorations(level);
    if (stroke.paintValue == STROKE_REFUSED || count == 0) {
        return;
    }
    level.decorations[count - 1] = {editor.decorationFrame, px, py};
}

}  // namespace

const ItemKind* itemOfTool(int32_t tool) {
    for (const ItemKind& kind : ITEM_KINDS) {
        if (kind.editorTool == tool) {
            return &kind;
        }
    }
    return nullptr;
}

int32_t editorNeighbourMask(const uint8_t cells[CELL_COUNT], int32_t column, int32_t row) {
    return railNeighbourMask(cells, row * BOARD_COLUMNS + column);
}

int32_t editorPiece(const uint8_t cells[CELL_COUNT], int32_t column, int32_t row) {
    return editorPieceTable[editorNeighbourMask(cells, column, row)];
}

// The stored count held within 0 to MAX_DECORATIONS, so that loops and indices built on it stay
// inside the array.
int32_t usedDecorations(const Level& level) {
    if (level.decorationCount < 0) {
        return 0;
    }
    return level.decorationCount > MAX_DECORATIONS ? MAX_DECORATIONS : level.decorationCount;
}

// The search runs to the end on purpose: where several are within reach, the latest in the list
// wins. Returns -1 for none.
int32_t findDecorationAt(const Level& level, int32_t px, int32_t py) {
    int32_t found = -1;
    for (int32_t k = 0; k < usedDecorations(level); ++k) {
        // Widened to 64 bits so that the squares of far-off coordinates do not overflow.
        int64_t dx = static_cast<int64_t>(level.decorations[k].x) - px;
        int64_t dy = static_cast<int64_t>(level.decorations[k].y) - py;
        if (dx * dx + dy * dy <= DECORATION_REACH_SQUARED) {
            found = k;
        }
    }
    return found;
}

// An index outside the pack falls back to level 0, also in an empty pack, so the reference is
// always to a real slot.
Level& editedLevelOf(const LevelEditor& editor, LevelPack& pack) {
    int32_t index = editor.editedLevel;
    if (index < 0 || index >= MAX_LEVELS || index >= pack.levelCount) {
        index = 0;
    }
    return pack.levels[index];
}

void keepEditedLevelInRange(LevelEditor& editor, LevelPack& pack) {
    if (pack.levelCount <= 0) {
        editor.editedLevel = 0;
        // Blanks the slot shown for an empty pack; levelCount stays as it is until something is
        // drawn.
        clearLevel(pack, 0);
        return;
    }
    if (editor.editedLevel >= pack.levelCount) {
        editor.editedLevel = pack.levelCount - 1;
    }
    if (editor.editedLevel < 0) {
        editor.editedLevel = 0;
    }
}

void applyEditorTool(LevelEditor& editor, LevelPack& pack, EditorStroke& stroke, int32_t px, int32_t py) {
    int32_t column = px / CELL_SIZE;
    int32_t row = py / CELL_SIZE;
    // Division rounds toward zero, so a px of -1 also gives column 0; the signs must be tested on
    // the pixels themselves.
    if (px < 0 || py < 0 || column > EDITOR_LAST_BOARD_COLUMN || row >= BOARD_ROWS) {
        return;
    }
    // Comes after the range test, so a press off the board adds no level.
    makeEditedLevelExist(editor, pack);
    Level& level = editedLevelOf(editor, pack);
    int32_t cell = row * BOARD_COLUMNS + column;
    switch (editor.tool) {
    case TOOL_START_LEFT:
    case TOOL_START_RIGHT:
    case TOOL_START_UP:
    case TOOL_START_DOWN:
        level.startColumn = column;
        level.startRow = row;
        // The tool's own number is stored as the direction.
        level.startDirection = editor.tool;
        break;
    case TOOL_WAGON:
    case TOOL_STRETCH:
    case TOOL_SHRINK:
    case TOOL_SPEED:
    case TOOL_LIFE:
        // The lookup is used unchecked: each tool listed in these cases needs its entry in
        // ITEM_KINDS.
        level.cells[cell] = itemOfTool(editor.tool)->cell;
        break;
    case TOOL_RAIL:
        paintRail(level, stroke, cell);
        break;
    case TOOL_DECORATION:
        if (stroke.paintValue == STROKE_NONE) {
            startDecorationStroke(editor, level, stroke, px, py);
        } else {
            dragDecoration(editor, level, stroke, px, py);
        }
        break;
    default:
        break;
    }
}

void releaseEditorButton(LevelEditor& editor, LevelPack& pack, EditorStroke& stroke) {
    bool dragging = stroke.paintValue >= 0 && editor.tool == TOOL_DECORATION;
    // Dropping on the panel deletes the last decoration, the dragged one, by shortening the count.
    // lastColumn is from the latest followed frame, as events are handled before the pointer is
    // followed.
    if (dragging && stroke.lastColumn > EDITOR_LAST_BOARD_COLUMN && pack.levelCount > 0) {
        Level& level = editedLevelOf(editor, pack);
        int32_t count = usedDecorations(level);
        if (count > 0) {
            level.decorationCount = count - 1;
        }
    }
    stroke.buttonHeld = false;
    stroke.paintValue = STROKE_NONE;
}

void followEditorPointer(LevelEditor& editor, LevelPack& pack, EditorStroke& stroke, int32_t px, int32_t py) {
    int32_t column = px / CELL_SIZE;
    // Kept up to date off the board too, since the release reads it to recognise a drop on the
    // panel.
    stroke.lastColumn = column;
    if (stroke.buttonHeld && column <= EDITOR_LAST_BOARD_COLUMN) {
        applyEditorTool(editor, pack, stroke, px, py);
    }
}

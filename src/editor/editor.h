// The hidden level editor: paints rails and items, sets the start, places
// decorations, steps through, inserts, deletes and clears levels, saves the
// pack and test-plays the edited level.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The tools; their values double as picture numbers and, for 0 to 3, as the
// Direction they set.
enum EditorTool : int32_t {
    TOOL_START_LEFT = 0,
    TOOL_START_RIGHT = 1,
    TOOL_START_UP = 2,
    TOOL_START_DOWN = 3,
    TOOL_WAGON = 6,
    TOOL_STRETCH = 7,
    TOOL_SHRINK = 8,
    TOOL_SPEED = 9,
    TOOL_LIFE = 10,
    TOOL_RAIL = 13,
    TOOL_DECORATION = 19,
};

// Keeps its values between visits of the editor.
struct LevelEditor {
    int32_t tool = TOOL_RAIL;
    int32_t decorationFrame = 0;
    int32_t editedLevel = 0;
    // From a save that failed until one works: the panel shows the
    // failed-save sign, and the pack on screen is newer than the file.
    bool saveFailed = false;
    // F1 (or the pad's help button) shows the help page over the board
    // until the next key or click, which does nothing else.
    bool helpPage = false;
};

extern LevelEditor levelEditor;

// Returns STATE_MAIN_MENU (Escape) or STATE_QUIT (window closed).
GameState runLevelEditor(LevelEditor& editor, int32_t firstLevel);
// Draws the whole editor picture on LogicalScreen.
void drawEditor(LevelEditor& editor);

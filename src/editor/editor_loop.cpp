// The editor screen: its event loop, driven by the pointer and the keys.
#include "editor/editor_local.h"

LevelEditor levelEditor;

namespace {

// What a key command changed that a stroke under way depends on.
struct StrokeContext {
    int32_t tool;
    int32_t editedLevel;
    int32_t levelCount;

    bool operator!=(const StrokeContext& other) const {
        return tool != other.tool || editedLevel != other.editedLevel || levelCount != other.levelCount;
    }
};

StrokeContext contextOf(const LevelEditor& editor, const LevelPack& pack) {
    return {editor.tool, editor.editedLevel, pack.levelCount};
}

// Returns true with `next` set when the editor must be left.
bool handleKey(LevelEditor& editor, LevelPack& pack, EditorStroke& stroke, const SDL_keysym& keysym,
               GameState& next) {
    if (keysym.sym == SDLK_ESCAPE) {
        next = STATE_MAIN_MENU;
        return true;
    }
    StrokeContext before = contextOf(editor, pack);
    EditorCommandResult result = runEditorCommand(editor, pack, editorKeyOf(keysym));
    if (result == EDITOR_COMMAND_QUIT) {
        next = STATE_QUIT;
        return true;
    }
    if (result == EDITOR_COMMAND_TEST_PLAYED) {
        // The button may have been released during the test play.
        stroke = EditorStroke{};
    } else if (contextOf(editor, pack) != before) {
        // A stroke carries on under the new tool or on the new level as if
        // it had just begun there.
        stroke.paintValue = STROKE_NONE;
    }
    return false;
}

bool handleEvent(LevelEditor& editor, LevelPack& pack, EditorStroke& stroke, const SDL_Event& event,
                 GameState& next) {
    switch (event.type) {
    case SDL_ACTIVEEVENT:
        if (event.active.gain == 1) {
            drawEditorPicture(editor, pack);
        }
        return false;
    case SDL_KEYDOWN:
        if (event.key.state != SDL_PRESSED) {
            return false;
        }
        if (editor.helpPage) {
            editor.helpPage = false;
            return false;
        }
        if (event.key.keysym.sym == SDLK_F1) {
            editor.helpPage = true;
            return false;
        }
        return handleKey(editor, pack, stroke, event.key.keysym, next);
    case SDL_MOUSEBUTTONDOWN:
        if (editor.helpPage) {
            editor.helpPage = false;
            stroke.buttonHeld = false;
            return false;
        }
        if (event.button.state == SDL_PRESSED) {
            stroke.buttonHeld = true;
            stroke.paintValue = STROKE_NONE;
        }
        return false;
    case SDL_MOUSEBUTTONUP:
        releaseEditorButton(editor, pack, stroke);
        return false;
    case SDL_QUIT:
        next = STATE_QUIT;
        return true;
    default:
        return false;
    }
}

}  // namespace

GameState runLevelEditor(LevelEditor& editor, int32_t firstLevel) {
    LevelPack& pack = levelPack;
    editor.editedLevel = firstLevel;
    keepEditedLevelInRange(editor, pack);
    drawEditorPicture(editor, pack);
    presentFrame();
    frameClock.current = static_cast<int32_t>(platformTicks());
    editor.tool = TOOL_RAIL;
    editor.helpPage = false;
    // The editor has no clickable zones: the hit test only follows the
    // pointer.
    attachZones(nullptr);
    EditorStroke stroke;
    for (;;) {
        pumpJoystickAxes();
        SDL_Event event;
        while (platformPollEvent(&event)) {
            int32_t noSelection = 0;
            pointerHitTest(event, noSelection);
            translateJoystickButton(event);
            GameState next;
            if (handleEvent(editor, pack, stroke, event, next)) {
                return next;
            }
        }
        followEditorPointer(editor, pack, stroke, pointer.x, pointer.y);
        paceFrame();
        drawEditorPicture(editor, pack);
        presentFrame();
    }
}

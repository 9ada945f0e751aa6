// The editor's key commands: tools, level operations, paging, and the save
// that is followed by a test play.
#include <cstdio>

#include "editor/editor_local.h"
#include "game/game.h"
#include "gfx/gfx.h"

namespace {

constexpr int32_t UNICODE_ASCII_MASK = 0x7F;
constexpr char SAVE_CHARACTER = '$';

struct ToolKey {
    int32_t key;
    int32_t tool;
};

// Keys that only choose a tool.
constexpr ToolKey toolKeys[] = {
    {SDLK_a, TOOL_RAIL},      {SDLK_LEFT, TOOL_START_LEFT}, {SDLK_RIGHT, TOOL_START_RIGHT},
    {SDLK_UP, TOOL_START_UP}, {SDLK_DOWN, TOOL_START_DOWN},
};

int32_t decorationFrameCount() {
    if (SpriteBank == nullptr || spriteCount <= SPRITE_DECORATION) {
        return 0;
    }
    return SpriteBank[SPRITE_DECORATION].frameCount;
}

// Steps the decoration picture by -1 or +1, wrapping around its frames.
void stepDecorationFrame(LevelEditor& editor, int32_t step) {
    editor.tool = TOOL_DECORATION;
    int32_t count = decorationFrameCount();
    int32_t frame = editor.decorationFrame + step;
    if (count <= 0) {
        frame = 0;
    } else if (frame < 0 || frame >= count) {
        frame = step < 0 ? count - 1 : 0;
    }
    editor.decorationFrame = frame;
}

// Pages forward; past the last level a blank level is appended, but only
// after a level that has rails, so at most one empty level ends the pack.
void nextLevel(LevelEditor& editor, LevelPack& pack) {
    if (editor.editedLevel < pack.levelCount - 1) {
        editor.editedLevel += 1;
        return;
    }
    if (pack.levelCount <= 0 || pack.levelCount >= MAX_LEVELS) {
        return;
    }
    if (isLevelEmpty(pack.levels[editor.editedLevel])) {
        return;
    }
    editor.editedLevel += 1;
    pack.levelCount += 1;
    clearLevel(pack, editor.editedLevel);
}

void previousLevel(LevelEditor& editor) {
    if (editor.editedLevel > 0) {
        editor.editedLevel -= 1;
    }
}

void deleteEditedLevel(LevelEditor& editor, LevelPack& pack) {
    deleteLevel(pack, editor.editedLevel);
    keepEditedLevelInRange(editor, pack);
}

}  // namespace

int32_t editorKeyOf(const SDL_keysym& keysym) {
    if ((keysym.unicode & UNICODE_ASCII_MASK) == SAVE_CHARACTER) {
        return SDLK_DOLLAR;
    }
    return keysym.sym;
}

bool saveEditedPack(LevelEditor& editor, LevelPack& pack) {
    int32_t countBefore = pack.levelCount;
    int32_t last = pack.levelCount - 1;
    if (last >= 0 && editor.editedLevel < last && isLevelEmpty(pack.levels[last])) {
        pack.levelCount = last;
    }
    editor.saveFailed = !saveLevels(pack);
    if (!editor.saveFailed) {
        return true;
    }
    // The player keeps everything on screen and can try again.
    pack.levelCount = countBefore;
    std::fputs("ERREUR Saving levels!\n", stderr);
    return false;
}

EditorCommandResult saveAndTestPlay(LevelEditor& editor, LevelPack& pack) {
    if (!saveEditedPack(editor, pack)) {
        return EDITOR_COMMAND_DONE;
    }
    if (pack.levelCount <= 0) {
        // An empty pack is saved, but there is no level to play.
        return EDITOR_COMMAND_DONE;
    }
    preferences.currentLevel = editor.editedLevel;
    GameState after = runPlayLoop(gameSession);
    attachZones(nullptr);
    drawEditorPicture(editor, pack);
    return after == STATE_QUIT ? EDITOR_COMMAND_QUIT : EDITOR_COMMAND_TEST_PLAYED;
}

EditorCommandResult runEditorCommand(LevelEditor& editor, LevelPack& pack, int32_t key) {
    for (const ToolKey& entry : toolKeys) {
        if (entry.key == key) {
            editor.tool = entry.tool;
            return EDITOR_COMMAND_DONE;
        }
    }
    // SDL's keys of the letters are their lower-case characters.
    static_assert(SDLK_z == 'z' && SDLK_a == 'a', "letter keys are their characters");
    for (const ItemKind& kind : ITEM_KINDS) {
        if (kind.editorKey == key) {
            editor.tool = kind.editorTool;
            return EDITOR_COMMAND_DONE;
        }
    }
    switch (key) {
    case SDLK_o:
        stepDecorationFrame(editor, -1);
        break;
    case SDLK_p:
        stepDecorationFrame(editor, +1);
        break;
    case SDLK_c:
        clearLevel(pack, editor.editedLevel);
        break;
    case SDLK_DELETE:
        deleteEditedLevel(editor, pack);
        break;
    case SDLK_INSERT:
        insertLevel(pack, editor.editedLevel);
        break;
    case SDLK_PAGEUP:
        nextLevel(editor, pack);
        break;
    case SDLK_PAGEDOWN:
        previousLevel(editor);
        break;
    case SDLK_DOLLAR:
        return saveAndTestPlay(editor, pack);
    default:
        break;
    }
    return EDITOR_COMMAND_DONE;
}

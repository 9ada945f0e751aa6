// Placeholder bodies until the level editor lands; delete this file when
// each function below has its real definition.
#include "editor/editor.h"

LevelEditor levelEditor;

GameState runLevelEditor(LevelEditor&, int32_t) { return STATE_MAIN_MENU; }
void drawEditor(LevelEditor&) {}
void editorCommand(LevelEditor&, int32_t) {}

// Internals of the level editor shared by its files and its tests.
#pragma once

#include <SDL.h>
#include <cstdint>

#include "data/data.h"
#include "editor/editor.h"
#include "game/rules/rules.h"
#include "screens/screens.h"

// The board is the left part of the picture: columns 0 to 16; anything to
// the right of it is the panel.
constexpr int32_t EDITOR_LAST_BOARD_COLUMN = BOARD_COLUMNS - 1;

// A decoration lies within reach of a press when its squared distance to
// the pointer is at most this (80 pixels).
constexpr int64_t DECORATION_REACH_SQUARED = 80 * 80;

// Rail piece (frame of the rail picture) by neighbour mask: up 8, down 4,
// left 2, right 1. A rail with fewer than two neighbours shows the four-way
// piece, so that a lone cell is still visible while it is being drawn.
extern const int32_t editorPieceTable[16];

// paintValue while no stroke is under way.
constexpr int32_t STROKE_NONE = -1;
// paintValue of a decoration stroke that found the level full: the button
// stays down but the stroke places, moves and removes nothing.
constexpr int32_t STROKE_REFUSED = -2;

// The state of one visit of the editor: the mouse button and the stroke it
// draws.
struct EditorStroke {
    bool buttonHeld = false;
    int32_t paintValue = STROKE_NONE;
    int32_t lastColumn = 0;  // pointer column at the end of the previous pass
};

// What the loop must do after a key command.
enum EditorCommandResult {
    EDITOR_COMMAND_DONE,         // the pack or the tool may have changed
    EDITOR_COMMAND_TEST_PLAYED,  // the test play ran: input state is stale
    EDITOR_COMMAND_QUIT,         // the window was closed during the test play
};

// ---------------------------------------------------------------------------
// The help page (editor_help.cpp).

struct HelpPiece;
// The sign frame of a tool key's cap, by its letter in either case; -1 for
// a letter without one.
int32_t keyCapOf(char letter);
// Called while the editor's help page shows: its pictures in drawing order,
// the help page's board first. Returns how many of `out` it filled.
int32_t editorHelpPagePieces(HelpPiece* out);

// ---------------------------------------------------------------------------
// Tools (editor_tools.cpp).

// The item laid by an item tool, or nullptr for any other tool.
const ItemKind* itemOfTool(int32_t tool);
// Neighbour mask of the cell at (column, row); cells beyond the board's edge
// never count.
int32_t editorNeighbourMask(const uint8_t cells[CELL_COUNT], int32_t column, int32_t row);
// The rail piece the editor draws for a rail cell at (column, row).
int32_t editorPiece(const uint8_t cells[CELL_COUNT], int32_t column, int32_t row);
// Decorations of the level that are really in use (never above 32).
int32_t usedDecorations(const Level& level);
// Index of the decoration a press at (px, py) picks up: the highest index
// within reach, or -1.
int32_t findDecorationAt(const Level& level, int32_t px, int32_t py);
// The level the editor shows; slot 0 (kept blank) when the pack is empty.
Level& editedLevelOf(const LevelEditor& editor, LevelPack& pack);
// Brings editedLevel back inside the pack; an emptied pack shows slot 0,
// made blank.
void keepEditedLevelInRange(LevelEditor& editor, LevelPack& pack);
// Applies the current tool at the pointer (px, py) with the button held,
// the pointer being over the board. An empty pack first gains its level 0.
void applyEditorTool(LevelEditor& editor, LevelPack& pack, EditorStroke& stroke, int32_t px, int32_t py);
// The button was released: a decoration dragged onto the panel is deleted.
void releaseEditorButton(LevelEditor& editor, LevelPack& pack, EditorStroke& stroke);
// End of a pass: records the pointer's column and applies the tool there
// while the button is held over the board.
void followEditorPointer(LevelEditor& editor, LevelPack& pack, EditorStroke& stroke, int32_t px, int32_t py);

// ---------------------------------------------------------------------------
// Drawing (editor_draw.cpp).

// The whole editor picture of a given pack on LogicalScreen.
void drawEditorPicture(const LevelEditor& editor, LevelPack& pack);
// Locomotive frame facing `direction`, or -1 for a value that is none.
int32_t locomotiveFrameFacing(int32_t direction);

// ---------------------------------------------------------------------------
// Commands (editor_commands.cpp).

// Applies one key command of the editor to `pack`.
EditorCommandResult runEditorCommand(LevelEditor& editor, LevelPack& pack, int32_t key);
// The key a key-down event stands for: a typed "$" is the save command
// whatever key symbol carries it.
int32_t editorKeyOf(const SDL_keysym& keysym);
// Saves the whole pack and, when that worked, test-plays the edited level.
EditorCommandResult saveAndTestPlay(LevelEditor& editor, LevelPack& pack);
// The save half: drops an empty trailing level that is not being edited,
// saves, and on failure reports it (on the error stream and with the
// editor's failed-save sign) and leaves the pack as it was.
bool saveEditedPack(LevelEditor& editor, LevelPack& pack);

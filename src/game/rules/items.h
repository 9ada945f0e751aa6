// The item kinds, one row each: what the board holds in a cell, how it is
// drawn, heard, scored and written, and which editor key and tool lay it.
// The game, the editor, the level sources and the level checker all read
// this table; a row names its picture and its sound by their rows in the
// picture and sound tables, and its editor tool is checked where the
// editor's tools live.
#pragma once

#include <cstdint>

#include "data/data.h"
#include "data/sound_table.h"
#include "gfx/sprite_table.h"

// What an item does to the train when the front passes it.
enum ItemEffect : int32_t {
    EFFECT_WAGON,    // a wagon joins the train; the last one wins the level
    EFFECT_STRETCH,  // the gap widens, or a running shrink ends
    EFFECT_SHRINK,   // the gap narrows, or a running stretch ends
    EFFECT_SPEED,    // the train speeds up
    EFFECT_LIFE,     // a life more
};

struct ItemKind {
    uint8_t cell;  // CellCode
    ItemEffect effect;
    SpriteId sprite;  // its picture, on the board and as a tool
    SoundId sound;    // heard when it is collected
    int32_t points;
    char editorKey;        // the letter key that picks its editor tool
    int32_t editorTool;    // EditorTool
    char sourceCharacter;  // its character in the level sources
};

constexpr ItemKind ITEM_KINDS[] = {
    {CELL_WAGON, EFFECT_WAGON, SPRITE_ITEM_WAGON, SND_WAGON, 5, 'z', 6, 'W'},
    {CELL_STRETCH, EFFECT_STRETCH, SPRITE_ITEM_STRETCH, SND_ETIRE, 20, 'e', 7, 'S'},
    {CELL_SHRINK, EFFECT_SHRINK, SPRITE_ITEM_SHRINK, SND_REDUIT, 0, 'r', 8, 'R'},
    {CELL_SPEED, EFFECT_SPEED, SPRITE_ITEM_SPEED, SND_SPEED, 30, 't', 9, 'V'},
    {CELL_LIFE, EFFECT_LIFE, SPRITE_ITEM_LIFE, SND_LIVE, 0, 'y', 10, 'L'},
};
constexpr int ITEM_KIND_COUNT = sizeof ITEM_KINDS / sizeof ITEM_KINDS[0];
constexpr uint8_t FIRST_ITEM_CODE = CELL_WAGON;

// The table runs in cell-code order from the wagon to the last code.
constexpr bool itemKindsFollowTheCellCodes() {
    for (int i = 0; i < ITEM_KIND_COUNT; ++i) {
        if (ITEM_KINDS[i].cell != FIRST_ITEM_CODE + i || ITEM_KINDS[i].effect != i) {
            return false;
        }
    }
    return FIRST_ITEM_CODE + ITEM_KIND_COUNT == CELL_CODE_COUNT;
}
static_assert(itemKindsFollowTheCellCodes(), "one item kind per cell code after the rail, in order");

// The characters of the empty cell and the rail in the level sources.
constexpr char SOURCE_EMPTY_CHARACTER = '.';
constexpr char SOURCE_RAIL_CHARACTER = '#';

// The kind of an item code, or nullptr for the empty cell, the rail or a
// value that is no code.
constexpr const ItemKind* itemKindOf(int32_t code) {
    return code >= FIRST_ITEM_CODE && code < CELL_CODE_COUNT ? &ITEM_KINDS[code - FIRST_ITEM_CODE] : nullptr;
}
// True for the rail and every item: the train runs on all of them.
constexpr bool isRailCode(int32_t code) { return code >= CELL_RAIL && code < CELL_CODE_COUNT; }
// The level sources' character of a cell code, '?' for a value that is no code.
constexpr char sourceCharacterOf(int32_t code) {
    return code == CELL_EMPTY  ? SOURCE_EMPTY_CHARACTER
           : code == CELL_RAIL ? SOURCE_RAIL_CHARACTER
           : itemKindOf(code)  ? itemKindOf(code)->sourceCharacter
                               : '?';
}
// The cell code of a level-source character, or -1 for none.
constexpr int32_t cellCodeOfSource(char c) {
    for (int32_t code = 0; code < CELL_CODE_COUNT; ++code) {
        if (sourceCharacterOf(code) == c) {
            return code;
        }
    }
    return -1;
}

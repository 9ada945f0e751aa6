// The editor's help page: each tool's key beside the picture of what it
// lays, on the help page's board, in the game's own pictures and key caps
// only, so that it reads in every language.
#include <cctype>

#include "editor/editor_local.h"
#include "game/rules/items.h"
#include "gfx/gfx.h"
#include "gfx/layout.h"

namespace {

// One row per tool: the key, the sign that it leads to, and what the tool
// lays. The rail and the items on the left, one above the other; the start
// and the decorations, whose pictures are larger, on the right.
struct Column {
    int32_t keyX;
    int32_t leadsToX;
    int32_t toolX;
};
constexpr Column LEFT_COLUMN = {120, 200, 280};
constexpr Column START_COLUMN = {420, 520, 590};
// The two keys' middle, and the middle of the two decorations.
constexpr Column DECORATION_COLUMN = {406, 490, 581};
constexpr int32_t FIRST_ROW_Y = 80;
constexpr int32_t ROW_STEP = 84;
constexpr int32_t START_ROW_Y = 130;
constexpr int32_t DECORATION_ROW_Y = 300;
constexpr int32_t PAIR_HALF_GAP = 26;
constexpr int32_t DECORATION_HALF_GAP = 31;
constexpr int32_t THIS_PAGE_KEY_X = 590;
constexpr int32_t THIS_PAGE_KEY_Y = 548;
// The rail tool's picture, as the panel shows it.
constexpr int32_t RAIL_TOOL_FRAME = 0;
constexpr int32_t ITEM_STILL = 0;
constexpr char RAIL_KEY = 'a';
constexpr char PREVIOUS_DECORATION_KEY = 'o';
constexpr char NEXT_DECORATION_KEY = 'p';

struct Page {
    HelpPiece* out;
    int32_t count;

    void add(int32_t spriteId, int32_t frame, int32_t x, int32_t y) {
        if (count < HELP_PIECES_MAX && frame >= 0) {
            out[count++] = {spriteId, frame, x, y};
        }
    }
    void key(char letter, int32_t x, int32_t y) { add(SPRITE_SIGNS, keyCapOf(letter), x, y); }
    void leadsTo(const Column& column, int32_t y) { add(SPRITE_SIGNS, SIGN_LEADS_TO, column.leadsToX, y); }
};

}  // namespace

int32_t keyCapOf(char letter) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (int32_t k = 0; EDITOR_KEY_LETTERS[k] != '\0'; ++k) {
        if (EDITOR_KEY_LETTERS[k] == upper) {
            return SIGN_KEY_LETTERS + k;
        }
    }
    return upper == 'P' ? SIGN_KEY_P : -1;
}

int32_t editorHelpPagePieces(HelpPiece out[HELP_PIECES_MAX]) {
    Page page{out, helpBoardPieces(out)};
    int32_t y = FIRST_ROW_Y;
    page.key(RAIL_KEY, LEFT_COLUMN.keyX, y);
    page.leadsTo(LEFT_COLUMN, y);
    page.add(SPRITE_RAIL, RAIL_TOOL_FRAME, LEFT_COLUMN.toolX, y);
    for (const ItemKind& kind : ITEM_KINDS) {
        y += ROW_STEP;
        page.key(kind.editorKey, LEFT_COLUMN.keyX, y);
        page.leadsTo(LEFT_COLUMN, y);
        page.add(kind.sprite, ITEM_STILL, LEFT_COLUMN.toolX, y);
    }
    // The arrows place the start and turn it.
    page.add(SPRITE_SIGNS, SIGN_ARROW_KEYS, START_COLUMN.keyX, START_ROW_Y);
    page.leadsTo(START_COLUMN, START_ROW_Y);
    page.add(SPRITE_LOCOMOTIVE, locomotiveFrameFacing(DIR_RIGHT), START_COLUMN.toolX, START_ROW_Y);
    // O and P go through the decorations.
    page.key(PREVIOUS_DECORATION_KEY, DECORATION_COLUMN.keyX - PAIR_HALF_GAP, DECORATION_ROW_Y);
    page.key(NEXT_DECORATION_KEY, DECORATION_COLUMN.keyX + PAIR_HALF_GAP, DECORATION_ROW_Y);
    page.leadsTo(DECORATION_COLUMN, DECORATION_ROW_Y);
    page.add(SPRITE_DECORATION, 0, DECORATION_COLUMN.toolX - DECORATION_HALF_GAP, DECORATION_ROW_Y);
    page.add(SPRITE_DECORATION, 1, DECORATION_COLUMN.toolX + DECORATION_HALF_GAP, DECORATION_ROW_Y);
    page.add(SPRITE_SIGNS, SIGN_KEY_F1, THIS_PAGE_KEY_X, THIS_PAGE_KEY_Y);
    return page.count;
}

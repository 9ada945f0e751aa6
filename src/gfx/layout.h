// Where the screens put their words and panels on the 800 x 600 picture,
// each in one place: the screens draw there, and the picture generator
// sizes the word pictures to fit there.
// Plain numbers only, so that the asset builders can read them too.
#pragma once

#include <cstdint>

struct LayoutPoint {
    int32_t x;
    int32_t y;
};

// The menus' labels, in the order of their items.
constexpr LayoutPoint MAIN_MENU_LABELS[] = {{400, 229}, {400, 306}, {400, 384}, {400, 461}};
constexpr LayoutPoint START_CHOICE_LABELS[] = {{400, 225}, {400, 320}, {400, 455}};
constexpr LayoutPoint DIFFICULTY_LABELS[] = {{400, 225}, {400, 340}, {400, 455}};
// The in-game menu stands over the board, whose centre is left of the
// screen's.
constexpr int32_t BOARD_CENTRE_X = 340;
constexpr LayoutPoint IN_GAME_MENU_LABELS[] = {{BOARD_CENTRE_X, 185}, {BOARD_CENTRE_X, 300}, {BOARD_CENTRE_X, 415}};
// The options screen's back label: its left edge, and its row.
constexpr int32_t OPTIONS_BACK_LEFT_X = 120;
constexpr int32_t OPTIONS_BACK_Y = 490;

// The frame of the rail picture for a cell's neighbour mask (up 8, down 4,
// left 2, right 1); a cell with fewer than two rail neighbours has none.
constexpr int32_t NO_RAIL_PIECE = -1;
constexpr int32_t RAIL_PIECE_BY_MASK[16] = {NO_RAIL_PIECE, NO_RAIL_PIECE, NO_RAIL_PIECE, 0, NO_RAIL_PIECE, 1, 2, 3,
                                            NO_RAIL_PIECE, 4,             5,             6, 7,             8, 9, 10};

// The side panel of the game and of the editor, right of the board: every
// label, number and icon there is centred on this column.
constexpr int32_t SIDE_PANEL_X = 740;
// The game panel's labels from the top: level, score, effects, lives.
constexpr int32_t PANEL_LEVEL_LABEL_Y = 110;
constexpr int32_t PANEL_SCORE_LABEL_Y = 180;
constexpr int32_t PANEL_EFFECTS_LABEL_Y = 260;
constexpr int32_t PANEL_LIVES_LABEL_Y = 340;

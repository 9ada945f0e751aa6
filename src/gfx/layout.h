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
constexpr LayoutPoint IN_GAME_MENU_LABELS[] = {
    {BOARD_CENTRE_X, 185}, {BOARD_CENTRE_X, 300}, {BOARD_CENTRE_X, 415}};
// The board's centre, where the waiting prompt stands: the middle of its 17
// by 15 cells of 40 pixels.
constexpr int32_t BOARD_CENTRE_Y = 300;

// Every menu puts its selection arrows this far outside the selected
// label's zone, the right one mirrored about the label's axis.
constexpr int32_t SELECTION_ARROW_OFFSET = 25;

// The score table's title, and the prompt under the table.
constexpr LayoutPoint SCORE_TITLE = {400, 50};
constexpr LayoutPoint SCORE_PROMPT = {400, 550};

// The options screen's back label: its left edge, and its row.
constexpr int32_t OPTIONS_BACK_LEFT_X = 120;
constexpr int32_t OPTIONS_BACK_Y = 490;
// The effects and music rows: each row's hot zone is its icon's frame,
// centred on the row's point, and the arrows of a row are mirrored about
// OPTIONS_ARROW_AXIS_X, so a wider icon moves the right arrow further
// right. The zones must end before the volume buttons' zones begin.
constexpr int32_t OPTIONS_EFFECTS_ZONE_X = 140;
constexpr int32_t OPTIONS_EFFECTS_Y = 110;
constexpr int32_t OPTIONS_MUSIC_ZONE_X = 160;
constexpr int32_t OPTIONS_MUSIC_Y = 200;
constexpr int32_t OPTIONS_ARROW_AXIS_X = 400;
constexpr int32_t OPTIONS_VOLUME_ZONES_LEFT = 230;
// The volume buttons of both rows: down and up.
constexpr int32_t OPTIONS_VOLUME_DOWN_X = 250;
constexpr int32_t OPTIONS_VOLUME_UP_X = 700;

// The language screen's columns of names; the selection arrows stand this
// close outside a name's picture.
constexpr int32_t LANGUAGE_COLUMN_WIDTH = 266;
constexpr int32_t LANGUAGE_ARROW_GAP = 5;

// The frame of the rail picture for a cell's neighbour mask (up 8, down 4,
// left 2, right 1); a cell with fewer than two rail neighbours has none.
constexpr int32_t NO_RAIL_PIECE = -1;
constexpr int32_t RAIL_PIECE_BY_MASK[16] = {NO_RAIL_PIECE,
                                            NO_RAIL_PIECE,
                                            NO_RAIL_PIECE,
                                            0,
                                            NO_RAIL_PIECE,
                                            1,
                                            2,
                                            3,
                                            NO_RAIL_PIECE,
                                            4,
                                            5,
                                            6,
                                            7,
                                            8,
                                            9,
                                            10};

// The side panel of the game and of the editor, right of the board: every
// label, number and icon there is centred on this column.
constexpr int32_t SIDE_PANEL_X = 740;
// The game panel's labels from the top: level, score, effects, lives.
constexpr int32_t PANEL_LEVEL_LABEL_Y = 110;
constexpr int32_t PANEL_SCORE_LABEL_Y = 180;
constexpr int32_t PANEL_EFFECTS_LABEL_Y = 260;
constexpr int32_t PANEL_LIVES_LABEL_Y = 340;

// The frames of the signs picture: marks and pictures that read without
// words, for the help page, the pause, a crash and the name being typed.
enum SignFrame : int32_t {
    SIGN_PAUSE,         // two bars on a round badge: the game is paused
    SIGN_CRASH,         // a burst where the locomotive hit its own train
    SIGN_DEAD_END,      // a buffer stop where the rails ended
    SIGN_CURSOR,        // the bar after the last letter of a name being typed
    SIGN_HELP_TOP,      // the board the help page stands on: its top,
    SIGN_HELP_MIDDLE,   // a band of its middle, repeated down the board,
    SIGN_HELP_BOTTOM,   // and its bottom
    SIGN_ARROW_KEYS,    // the four arrow keys
    SIGN_PAD,           // a direction pad
    SIGN_MOUSE,         // a mouse, its left button pressed
    SIGN_LEADS_TO,      // a bold arrow: what is left of it gives what is right
    SIGN_HEART_GAINED,  // a heart with a plus
    SIGN_HEART_LOST,    // a broken heart with a minus
    SIGN_LEVEL_DONE,    // a tick on a green badge
    SIGN_CLOCK,         // a clock face: the effect lasts a while
    SIGN_SPEED_LINES,   // streaks behind a fast train
    SIGN_KEY_P,         // the P key
    SIGN_KEY_F1,        // the F1 key
    SIGN_KEY_LETTERS,   // the editor's tool keys, one frame per letter of
                        // EDITOR_KEY_LETTERS in its order
    SIGN_FRAME_COUNT = SIGN_KEY_LETTERS + 7,
};
// The letters of the editor's tool keys (rail, the five items, the next and
// the previous decoration): their key caps are the signs from
// SIGN_KEY_LETTERS on, and the editor's help page finds a key's cap here.
constexpr char EDITOR_KEY_LETTERS[] = "AZERTYO";
static_assert(sizeof EDITOR_KEY_LETTERS - 1 == SIGN_FRAME_COUNT - SIGN_KEY_LETTERS,
              "one key cap for each letter");
// The help page's board over the game's board (centred on its middle) and
// over the editor's: a top and a bottom with the rounded corners, and
// between them the same band of the middle again and again, which keeps
// the picture small enough for the handheld's memory.
constexpr int32_t HELP_PANEL_WIDTH = 640;
constexpr int32_t HELP_PANEL_CAP = 40;
constexpr int32_t HELP_PANEL_BAND = 50;
constexpr int32_t HELP_PANEL_BANDS = 10;
constexpr int32_t HELP_PANEL_HEIGHT = 2 * HELP_PANEL_CAP + HELP_PANEL_BANDS * HELP_PANEL_BAND;
// The text cursor's height: a capital letter's, drawn on the text's line.
constexpr int32_t CURSOR_HEIGHT = 30;

// What the game expects of its pictures, as the generator draws them: the
// frame counts of the game's picture table (gfx/sprite_table.h) under the
// generator's names, the file names, and the place on screen where each word
// picture is drawn. The tests hold the written files to these numbers.
#pragma once

#include <array>

#include "gfx/layout.h"
#include "gfx/sprite_table.h"

namespace pictures {

constexpr int SPRITE_FILE_RECORDS = SPRITE_FILE_COUNT;
constexpr int LANGUAGE_FILE_RECORDS = LANGUAGE_SPRITE_COUNT;
constexpr int LANGUAGE_NAME_MAX = 15;  // characters of a language name
constexpr int MAX_LANGUAGES = 31;

constexpr const char* SPRITE_FILE = "sprites.dat.gz";
constexpr const char* LANGUAGE_FILE = "language.dat.gz";
constexpr const char* COMPRESSED_SUFFIX = ".gz";

constexpr int SCREEN_W = 800;
constexpr int SCREEN_H = 600;
constexpr int CELL = 40;
constexpr int BOARD_W = 680;  // 17 columns of 40 pixels
constexpr int PANEL_CENTRE_X = SIDE_PANEL_X;

// Train pictures: four heading groups of one frame per pixel of position,
// then one frame per 2.25 degrees of heading.
constexpr int TRAIN_FRAMES = PICTURE_KINDS[SPRITE_LOCOMOTIVE].framesMade;
constexpr int AXIS_GROUP_FRAMES = 40;
constexpr int TRAIN_FRAME_UP = 0;
constexpr int TRAIN_FRAME_DOWN = 40;
constexpr int TRAIN_FRAME_LEFT = 80;
constexpr int TRAIN_FRAME_RIGHT = 120;
constexpr int TRAIN_FRAME_TURNING = 160;
constexpr int TURNING_FRAMES = 160;
static_assert(TRAIN_FRAME_TURNING + TURNING_FRAMES == TRAIN_FRAMES, "the turning frames end the train's");
constexpr double TURNING_STEP_DEGREES = 2.25;

constexpr int ITEM_FRAMES = PICTURE_KINDS[SPRITE_ITEM_WAGON].framesMade;
constexpr int RAIL_PIECES = PICTURE_KINDS[SPRITE_RAIL].framesMade;
// Open sides of rail pieces 0-10 (8 up, 4 down, 2 left, 1 right), the
// inverse of the game's neighbour-mask table.
constexpr int RAIL_PIECE_SIDES[RAIL_PIECES] = {3, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15};
constexpr int JUNCTION_ARROWS = PICTURE_KINDS[SPRITE_JUNCTION_ARROW].framesMade;
constexpr int FONT_GLYPHS = PICTURE_KINDS[SPRITE_FONT].framesMade;
constexpr int DIGITS = PICTURE_KINDS[SPRITE_DIGITS].framesMade;
constexpr int DECORATION_FRAMES = PICTURE_KINDS[SPRITE_DECORATION].framesMade;
constexpr int POINTER_FRAMES = PICTURE_KINDS[SPRITE_POINTER].framesMade;
constexpr int ARROW_FRAMES = PICTURE_KINDS[SPRITE_ARROW_LEFT].framesMade;
constexpr int BUTTON_FRAMES = PICTURE_KINDS[SPRITE_ARROW_BUTTONS].framesMade;
constexpr int GLOBE_FRAMES = PICTURE_KINDS[SPRITE_ICON_LANGUAGE].framesMade;
constexpr int ICON_FRAMES = PICTURE_KINDS[SPRITE_ICON_MUSIC].framesMade;
constexpr int LOADING_FRAMES = PICTURE_KINDS[SPRITE_LOADING].framesMade;

// Frames of each record of "sprites.dat", in file order.
constexpr std::array<int, SPRITE_FILE_RECORDS> spriteFileFrameCounts() {
    std::array<int, SPRITE_FILE_RECORDS> counts{};
    for (int k = 0; k < SPRITE_FILE_RECORDS; ++k) {
        counts[static_cast<size_t>(k)] = PICTURE_KINDS[spriteOfRecord(IN_SPRITE_FILE, k)].framesMade;
    }
    return counts;
}
constexpr std::array<int, SPRITE_FILE_RECORDS> SPRITE_FRAME_COUNTS = spriteFileFrameCounts();

constexpr const char* UPPER_CHARSET = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-!?*+<>%$()&;";

// The pointer's tip: the game clamps the drawing point to 5..761, 10..564.
constexpr int POINTER_HOT_X = 5;
constexpr int POINTER_HOT_Y = 10;

// The front of the locomotive carries this colour, and nothing else of the
// train does, so the heading of a frame can be read back from its pixels.
constexpr int FRONT_MARKER_R = 232;
constexpr int FRONT_MARKER_G = 36;
constexpr int FRONT_MARKER_B = 28;

// Element lengths along the track.
constexpr int ELEMENT_LENGTH = 40;
constexpr int TENDER_LENGTH = 36;

// The options screen's effects and music rows (gfx/layout.h): a row's right
// selection arrow stands at OPTIONS_ARROW_MIRROR_X minus its zone's left
// edge, so a wider icon moves that arrow right, past the volume-up button.
constexpr int OPTIONS_ARROW_MIRROR_X = 2 * OPTIONS_ARROW_AXIS_X + SELECTION_ARROW_OFFSET;
// Wide enough to put the effects row's right arrow clear of its volume-up
// button, narrow enough to keep both arrows inside the options panel.
constexpr int EFFECTS_ICON_FRAME_W = 116;
// The widest even frame whose zone, centred further right, ends before the
// music row's volume-down zone; its right arrow then meets the rim of the
// volume-up button.
constexpr int MUSIC_ICON_FRAME_W = 2 * (OPTIONS_VOLUME_ZONES_LEFT - 1 - OPTIONS_MUSIC_ZONE_X);

// ---------------------------------------------------------------------------
// Where the word pictures go. A place is the rectangle the whole picture must
// stay inside when drawn by its hot spot at (x, y); it leaves room for the
// selection arrows the menus put 25 pixels left of a label (and mirrored),
// and for the number, icons and rows drawn next to the label.

constexpr int SELECTION_ARROW_SIZE = 36;
constexpr int ARROW_ROOM = SELECTION_ARROW_OFFSET + SELECTION_ARROW_SIZE / 2;

constexpr int MENU_PANEL_W = 440;
constexpr int MENU_PANEL_H = 420;
constexpr int MENU_PANEL_BORDER = 18;
// Half the width a menu label may take, arrows included, inside the panel.
constexpr int MENU_LABEL_HALF_W = MENU_PANEL_W / 2 - MENU_PANEL_BORDER - ARROW_ROOM;
constexpr int MENU_LABEL_HALF_H = 30;  // items stand 77 to 115 pixels apart

constexpr int PANEL_LABEL_HALF_W = 56;  // the side panel is 120 wide
constexpr int PANEL_LABEL_HALF_H = 16;  // the number, icons or hearts follow below

constexpr int OPTIONS_BACK_LEFT = OPTIONS_BACK_LEFT_X;  // the back label's left edge on the options screen
constexpr int OPTIONS_BACK_RIGHT = 447;                 // the station picture and the right arrow beyond

struct LabelPlace {
    int spriteId;
    int x, y;            // the drawing point; x < 0: the left edge is -x
    int x1, y1, x2, y2;  // the rectangle the picture must stay inside
};

// Menu item at (x, y): the label and its arrows inside the menu panel.
constexpr LabelPlace menuItem(int id, int x, int y) {
    return {
        id, x, y, x - MENU_LABEL_HALF_W, y - MENU_LABEL_HALF_H, x + MENU_LABEL_HALF_W, y + MENU_LABEL_HALF_H};
}
constexpr LabelPlace menuItem(int id, LayoutPoint p) { return menuItem(id, p.x, p.y); }
constexpr LabelPlace panelLabel(int id, int y) {
    return {id,
            PANEL_CENTRE_X,
            y,
            PANEL_CENTRE_X - PANEL_LABEL_HALF_W,
            y - PANEL_LABEL_HALF_H,
            PANEL_CENTRE_X + PANEL_LABEL_HALF_W,
            y + PANEL_LABEL_HALF_H};
}

constexpr LabelPlace LABEL_PLACES[] = {
    panelLabel(SPRITE_LABEL_LEVEL, PANEL_LEVEL_LABEL_Y),
    panelLabel(SPRITE_LABEL_SCORE, PANEL_SCORE_LABEL_Y),
    panelLabel(SPRITE_LABEL_EFFECTS, PANEL_EFFECTS_LABEL_Y),
    panelLabel(SPRITE_LABEL_LIVES, PANEL_LIVES_LABEL_Y),
    // The prompt over the board while the game waits, and under the score table.
    {SPRITE_WORD_PROMPT, BOARD_CENTRE_X, BOARD_CENTRE_Y, 20, 240, 660, 360},
    {SPRITE_WORD_PROMPT, SCORE_PROMPT.x, SCORE_PROMPT.y, 10, 500, 790, 600},
    // In-game menu, the panel at (340, 300).
    menuItem(SPRITE_WORD_RESUME, IN_GAME_MENU_LABELS[0]),
    menuItem(SPRITE_WORD_OPTIONS, IN_GAME_MENU_LABELS[1]),
    menuItem(SPRITE_WORD_END_GAME, IN_GAME_MENU_LABELS[2]),
    // Main menu.
    menuItem(SPRITE_WORD_PLAY, MAIN_MENU_LABELS[0]),
    menuItem(SPRITE_WORD_SCORES, MAIN_MENU_LABELS[1]),
    menuItem(SPRITE_WORD_OPTIONS, MAIN_MENU_LABELS[2]),
    menuItem(SPRITE_WORD_QUIT, MAIN_MENU_LABELS[3]),
    // Score table title, above the first row (names 36 tall on y = 120),
    // clear of the backdrop's sun (its glow reaches x = 698).
    {SPRITE_WORD_SCORE_TITLE, SCORE_TITLE.x, SCORE_TITLE.y, 110, 0, 690, 100},
    // Start choice; the level number and its arrows stand at y = 380.
    menuItem(SPRITE_WORD_FIRST_LEVEL, START_CHOICE_LABELS[0]),
    menuItem(SPRITE_WORD_CHOSEN_LEVEL, START_CHOICE_LABELS[1]),
    menuItem(SPRITE_WORD_BACK, START_CHOICE_LABELS[2]),
    // Back on the options screen: left edge at x = 120, on y = 490.
    {SPRITE_WORD_BACK, -OPTIONS_BACK_LEFT, OPTIONS_BACK_Y, OPTIONS_BACK_LEFT, OPTIONS_BACK_Y - 30,
     OPTIONS_BACK_RIGHT, OPTIONS_BACK_Y + 30},
    // Difficulty.
    menuItem(SPRITE_WORD_EASY, DIFFICULTY_LABELS[0]),
    menuItem(SPRITE_WORD_MEDIUM, DIFFICULTY_LABELS[1]),
    menuItem(SPRITE_WORD_HARD, DIFFICULTY_LABELS[2]),
};

// A language name, with its selection arrows on each side, fits its column.
constexpr int LANGUAGE_NAME_MAX_W =
    LANGUAGE_COLUMN_WIDTH - 8 - 2 * (LANGUAGE_ARROW_GAP + SELECTION_ARROW_SIZE / 2);
constexpr int LANGUAGE_NAME_MAX_H = 140;  // rows 150 apart with up to nine languages

// Largest width and height a word picture may have anywhere it is drawn;
// the generator fits each text into these.
struct LabelLimit {
    int width;
    int height;
};

inline LabelLimit labelLimit(int spriteId) {
    LabelLimit limit{SCREEN_W, SCREEN_H};
    for (const LabelPlace& p : LABEL_PLACES) {
        if (p.spriteId != spriteId) continue;
        int w = 0;
        if (p.x < 0) {
            w = p.x2 - p.x1;
        } else {
            const int left = p.x - p.x1;
            const int right = p.x2 - p.x;
            w = 2 * (left < right ? left : right);
        }
        const int up = p.y - p.y1;
        const int down = p.y2 - p.y;
        const int h = 2 * (up < down ? up : down);
        if (w < limit.width) limit.width = w;
        if (h < limit.height) limit.height = h;
    }
    return limit;
}

}  // namespace pictures

// The help page: the game's own pictures and the signs, arranged so that
// they read without words. Rows from the top: steering at a junction, the
// wagons to collect, the three effects and the extra life, the two crashes,
// and the keys of the pause and of this page.
#include "gfx/gfx.h"
#include "gfx/layout.h"

namespace {

// Train pictures heading right, and the right-facing locomotive heading up.
constexpr int32_t HEADING_RIGHT = 120;
constexpr int32_t HEADING_UP = 0;
// Rail pieces by the sides they join: left and right; left, right and up;
// up and down.
constexpr int32_t RAIL_ACROSS = 0;
constexpr int32_t RAIL_JUNCTION_UP = 6;
constexpr int32_t RAIL_UPRIGHT = 7;
// The junction arrow entering from the left and turning up.
constexpr int32_t ARROW_LEFT_TURNING_UP = 0;
constexpr int32_t ITEM_STILL = 0;

constexpr int32_t ROW_STEER = 100;
constexpr int32_t ROW_WAGONS = 176;
constexpr int32_t ROW_STRETCH = 236;
constexpr int32_t ROW_SHRINK = 294;
constexpr int32_t ROW_SPEED = 352;
constexpr int32_t ROW_LIFE = 410;
constexpr int32_t ROW_CRASH = 478;
constexpr int32_t ROW_KEYS = 548;

// Columns: what the player meets, the sign that it leads to, and where what
// it gives begins.
constexpr int32_t CAUSE_X = 115;
constexpr int32_t LEADS_TO_X = 215;
constexpr int32_t RESULT_X = 290;
constexpr int32_t CELL = 40;

// Centres of the elements of a train heading right whose last car stands
// at tailX, with `gap` pixels between elements: locomotive 40, tender 36,
// wagons 40 long.
constexpr int32_t ELEMENT_HALF = 20;
constexpr int32_t TENDER_HALF = 18;

struct Pieces {
    HelpPiece* out;
    int32_t count = 0;

    void add(int32_t spriteId, int32_t frame, int32_t x, int32_t y) {
        if (count < HELP_PIECES_MAX) {
            out[count++] = {spriteId, frame, x, y};
        }
    }
    void sign(int32_t frame, int32_t x, int32_t y) { add(SPRITE_SIGNS, frame, x, y); }

    // Locomotive, tender and `wagons` wagons, the tail's centre at tailX;
    // returns the locomotive's centre.
    int32_t train(int32_t tailX, int32_t y, int32_t wagons, int32_t gap) {
        constexpr int32_t WAGON_KINDS = SPRITE_WAGON_LAST - SPRITE_WAGON_FIRST + 1;
        int32_t x = tailX;
        int32_t previousHalf = 0;
        for (int32_t k = 0; k < wagons + 2; ++k) {
            const bool wagon = k < wagons;
            const bool tender = k == wagons;
            const int32_t half = tender ? TENDER_HALF : ELEMENT_HALF;
            if (k > 0) {
                x += previousHalf + gap + half;
            }
            const int32_t id = wagon    ? SPRITE_WAGON_FIRST + k % WAGON_KINDS
                               : tender ? SPRITE_TENDER
                                        : SPRITE_LOCOMOTIVE;
            add(id, HEADING_RIGHT, x, y);
            previousHalf = half;
        }
        return x;
    }
};

}  // namespace

int32_t helpBoardPieces(HelpPiece out[HELP_PIECES_MAX]) {
    Pieces p{out};
    const int32_t top = BOARD_CENTRE_Y - HELP_PANEL_HEIGHT / 2;
    p.sign(SIGN_HELP_TOP, BOARD_CENTRE_X, top + HELP_PANEL_CAP / 2);
    for (int32_t band = 0; band < HELP_PANEL_BANDS; ++band) {
        p.sign(SIGN_HELP_MIDDLE, BOARD_CENTRE_X,
               top + HELP_PANEL_CAP + band * HELP_PANEL_BAND + HELP_PANEL_BAND / 2);
    }
    p.sign(SIGN_HELP_BOTTOM, BOARD_CENTRE_X, top + HELP_PANEL_HEIGHT - HELP_PANEL_CAP / 2);
    return p.count;
}

int32_t helpPagePieces(bool pad, HelpPiece out[HELP_PIECES_MAX]) {
    Pieces p{out};
    p.count = helpBoardPieces(out);

    // The arrows (or the pad, or a click) choose the way at the next
    // junction, which its arrow shows.
    if (pad) {
        p.sign(SIGN_PAD, CAUSE_X + CELL / 2, ROW_STEER);
    } else {
        p.sign(SIGN_ARROW_KEYS, CAUSE_X - 10, ROW_STEER);
        p.sign(SIGN_MOUSE, CAUSE_X + 60, ROW_STEER);
    }
    p.sign(SIGN_LEADS_TO, LEADS_TO_X + 20, ROW_STEER);
    const int32_t railX = RESULT_X + 20;
    p.add(SPRITE_RAIL, RAIL_ACROSS, railX, ROW_STEER);
    p.add(SPRITE_RAIL, RAIL_JUNCTION_UP, railX + CELL, ROW_STEER);
    p.add(SPRITE_RAIL, RAIL_ACROSS, railX + 2 * CELL, ROW_STEER);
    p.add(SPRITE_RAIL, RAIL_UPRIGHT, railX + CELL, ROW_STEER - CELL);
    p.add(SPRITE_LOCOMOTIVE, HEADING_RIGHT, railX - 4, ROW_STEER);
    p.add(SPRITE_JUNCTION_ARROW, ARROW_LEFT_TURNING_UP, railX + CELL, ROW_STEER);

    // Every wagon on the board joins the train; the last one ends the level.
    for (int32_t k = 0; k < 3; ++k) {
        p.add(SPRITE_ITEM_WAGON, ITEM_STILL, CAUSE_X - CELL + k * CELL, ROW_WAGONS);
    }
    p.sign(SIGN_LEADS_TO, LEADS_TO_X, ROW_WAGONS);
    const int32_t wagonsFront = p.train(RESULT_X, ROW_WAGONS, 3, 13);
    p.sign(SIGN_LEADS_TO, wagonsFront + 55, ROW_WAGONS);
    p.sign(SIGN_LEVEL_DONE, wagonsFront + 110, ROW_WAGONS);

    // Stretch and shrink change the gaps for a while; speed runs faster.
    constexpr int32_t CLOCK_X = 590;
    p.add(SPRITE_ITEM_STRETCH, ITEM_STILL, CAUSE_X, ROW_STRETCH);
    p.sign(SIGN_LEADS_TO, LEADS_TO_X, ROW_STRETCH);
    p.train(RESULT_X, ROW_STRETCH, 2, 27);
    p.sign(SIGN_CLOCK, CLOCK_X, ROW_STRETCH);
    p.add(SPRITE_ITEM_SHRINK, ITEM_STILL, CAUSE_X, ROW_SHRINK);
    p.sign(SIGN_LEADS_TO, LEADS_TO_X, ROW_SHRINK);
    p.train(RESULT_X, ROW_SHRINK, 2, 4);
    p.sign(SIGN_CLOCK, CLOCK_X, ROW_SHRINK);
    p.add(SPRITE_ITEM_SPEED, ITEM_STILL, CAUSE_X, ROW_SPEED);
    p.sign(SIGN_LEADS_TO, LEADS_TO_X, ROW_SPEED);
    p.sign(SIGN_SPEED_LINES, RESULT_X - 8, ROW_SPEED);
    p.train(RESULT_X + 26, ROW_SPEED, 2, 13);
    p.sign(SIGN_CLOCK, CLOCK_X, ROW_SPEED);

    // The extra life.
    p.add(SPRITE_ITEM_LIFE, ITEM_STILL, CAUSE_X, ROW_LIFE);
    p.sign(SIGN_LEADS_TO, LEADS_TO_X, ROW_LIFE);
    p.sign(SIGN_HEART_GAINED, RESULT_X, ROW_LIFE);

    // Running into the train's own cars, or into the end of the rails,
    // costs a heart.
    p.add(SPRITE_WAGON_FIRST, HEADING_RIGHT, CAUSE_X - 30, ROW_CRASH - 14);
    p.add(SPRITE_WAGON_FIRST + 1, HEADING_RIGHT, CAUSE_X + 23, ROW_CRASH - 14);
    p.add(SPRITE_LOCOMOTIVE, HEADING_UP, CAUSE_X + 23, ROW_CRASH + 30);
    p.sign(SIGN_CRASH, CAUSE_X + 23, ROW_CRASH + 4);
    p.sign(SIGN_LEADS_TO, LEADS_TO_X, ROW_CRASH);
    p.sign(SIGN_HEART_LOST, RESULT_X, ROW_CRASH);
    constexpr int32_t DEAD_END_RAIL_X = 410;
    p.add(SPRITE_RAIL, RAIL_ACROSS, DEAD_END_RAIL_X, ROW_CRASH);
    p.add(SPRITE_RAIL, RAIL_ACROSS, DEAD_END_RAIL_X + CELL, ROW_CRASH);
    p.add(SPRITE_LOCOMOTIVE, HEADING_RIGHT, DEAD_END_RAIL_X + CELL, ROW_CRASH);
    p.sign(SIGN_DEAD_END, DEAD_END_RAIL_X + CELL + 26, ROW_CRASH - 4);
    p.sign(SIGN_CRASH, DEAD_END_RAIL_X + CELL + 18, ROW_CRASH);
    p.sign(SIGN_LEADS_TO, 540, ROW_CRASH);
    p.sign(SIGN_HEART_LOST, 600, ROW_CRASH);

    // P pauses; F1 brings this page back.
    p.sign(SIGN_KEY_P, CAUSE_X - 20, ROW_KEYS);
    p.sign(SIGN_LEADS_TO, CAUSE_X + 35, ROW_KEYS);
    p.sign(SIGN_PAUSE, CAUSE_X + 95, ROW_KEYS);
    p.sign(SIGN_KEY_F1, 590, ROW_KEYS);
    return p.count;
}

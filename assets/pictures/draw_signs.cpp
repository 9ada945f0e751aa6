// The signs (SPRITE_SIGNS): pictures that read without words in every
// language. The help page is built of them and of the game's own pictures;
// the pause, a crash and a name being typed each get a mark of their own.

#include <cmath>

#include "picture_table.h"
#include "pictures.h"

namespace pictures {

namespace {

// These sizes set both the canvas in makeSigns() and the coordinates in the drawing functions.
// Many details inside are fixed pixel offsets, so a changed size needs a look at its drawing as
// well.
constexpr int PAUSE_SIZE = 64;
constexpr int CRASH_SIZE = 56;
constexpr int DEAD_END_SIZE = 44;
constexpr int CURSOR_W = 6;
constexpr int KEY_SIZE = 34;
constexpr int KEY_GAP = 3;
constexpr int PAD_SIZE = 72;
constexpr int MOUSE_W = 40;
constexpr int MOUSE_H = 54;
constexpr int LEADS_TO_W = 44;
constexpr int LEADS_TO_H = 30;
constexpr int HEART_W = 56;
constexpr int HEART_H = 44;
constexpr int BADGE_SIZE = 40;
constexpr int CLOCK_SIZE = 38;
constexpr int SPEED_LINES_W = 34;
constexpr int SPEED_LINES_H = 26;
constexpr int FUNCTION_KEY_W = 46;

void pauseSign(cairo_t* cr) {
    const double c = PAUSE_SIZE / 2.0;
    filledCircle(cr, c, c, c - 3, palette::BLUE, 3);
    cairo_arc(cr, c, c, c - 8, 0, 2 * M_PI);
    cairo_set_line_width(cr, 1.5);
    setColour(cr, palette::WHITE, 0.5);
    cairo_stroke(cr);
    // The bars are 8 wide and lie 3 pixels either side of the middle: with c = 32 they cover 21 to
    // 29 and 35 to 43.
    for (double x : {c - 11.0, c + 3.0}) {
        roundedRect(cr, x, c - 14, 8, 28, 2);
        fillAndOutline(cr, palette::WHITE, 2);
    }
}

// Jagged points round a hot core: the bang of a collision.
void burst(cairo_t* cr, double cx, double cy, double outer, double inner, int points, const Rgb& fill) {
    // Corners alternate between the two radii, starting with a tip straight up. Nine points make
    // 18 corners, 20 degrees apart.
    for (int i = 0; i < 2 * points; ++i) {
        const double a = -M_PI / 2 + i * M_PI / points;
        const double r = i % 2 == 0 ? outer : inner;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
    fillAndOutline(cr, fill, 2.5);
}

void crashSign(cairo_t* cr) {
    const double c = CRASH_SIZE / 2.0;
    // Largest burst first, because each later shape covers the middle of the one before.
    burst(cr, c, c, c - 2, c * 0.55, 9, palette::ORANGE);
    burst(cr, c, c, c * 0.62, c * 0.32, 7, palette::YELLOW);
    cairo_arc(cr, c, c, 5, 0, 2 * M_PI);
    setColour(cr, palette::WHITE);
    cairo_fill(cr);
}

// A buffer stop: a striped beam on two posts, the rails' end.
void deadEndSign(cairo_t* cr) {
    const double s = DEAD_END_SIZE;
    for (double x : {s * 0.22, s * 0.78}) {
        cairo_rectangle(cr, x - 3, s * 0.42, 6, s * 0.5);
        fillAndOutline(cr, palette::IRON, 1.5);
    }
    roundedRect(cr, 3, s * 0.22, s - 6, s * 0.3, 3);
    fillAndOutline(cr, palette::WHITE, 2.5);
    cairo_save(cr);
    // The beam's outline is traced again as a clip, so the slanted stripes can overshoot it and
    // still end cleanly at its rounded corners.
    roundedRect(cr, 3, s * 0.22, s - 6, s * 0.3, 3);
    cairo_clip(cr);
    setColour(cr, palette::RED);
    // Starts far left of the beam so that leaning stripes also fill its left end. Each stripe is 5
    // wide in a step of 10, giving equal red and white, and shifts 10 to the right on its way up.
    for (double x = -s; x < s; x += 10) {
        cairo_move_to(cr, x, s * 0.55);
        cairo_line_to(cr, x + 5, s * 0.55);
        cairo_line_to(cr, x + 15, s * 0.18);
        cairo_line_to(cr, x + 10, s * 0.18);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    // The clip must go before the last outline, or the outer half of that line would be cut away.
    // The outline is repeated because the stripes have covered its inner half.
    cairo_restore(cr);
    roundedRect(cr, 3, s * 0.22, s - 6, s * 0.3, 3);
    cairo_set_line_width(cr, 2.5);
    setColour(cr, palette::OUTLINE);
    cairo_stroke(cr);
}

void cursorSign(cairo_t* cr) {
    roundedRect(cr, 1, 1, CURSOR_W - 2, CURSOR_HEIGHT - 2, 1.5);
    cairo_set_line_width(cr, 2);
    setColour(cr, palette::OUTLINE);
    // Stroked before the fill, which then covers the inner half of the line and leaves a 1 pixel
    // rim around the narrow bar.
    cairo_stroke_preserve(cr);
    setVerticalGradient(cr, 0, CURSOR_HEIGHT, palette::CREAM, palette::GOLD);
    cairo_fill(cr);
}

// One key cap at (x, y), its top-left corner; the sign on it is drawn by
// the caller.
void keyCap(cairo_t* cr, double x, double y, double w, double h) {
    roundedRect(cr, x + 1, y + 1, w - 2, h - 2, 6);
    setVerticalGradient(cr, y, y + h, palette::WHITE, palette::STEEL);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    setColour(cr, palette::OUTLINE);
    cairo_stroke(cr);
    // The inner face leaves 4 pixels above and 7 below, so its middle sits a little above the
    // cap's. Signs on a key are therefore raised by 2 pixels in arrowKeys() and namedKey().
    roundedRect(cr, x + 5, y + 4, w - 10, h - 11, 4);
    cairo_set_line_width(cr, 1);
    setColour(cr, palette::STEEL_DARK, 0.6);
    cairo_stroke(cr);
}

// A filled triangle pointing at `angle` (0 right, pi/2 down).
void triangle(cairo_t* cr, double cx, double cy, double size, double angle, const Rgb& fill) {
    // The first corner is the tip at full `size`; the other two lie at 0.8 of it, 120 degrees to
    // either side, which stretches the shape towards its tip.
    for (int i = 0; i < 3; ++i) {
        const double a = angle + i * 2 * M_PI / 3;
        const double r = i == 0 ? size : size * 0.8;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
    fillAndOutline(cr, fill, 1.2);
}

void arrowKeys(cairo_t* cr) {
    const double k = KEY_SIZE, g = KEY_GAP;
    struct Key {
        double x, y, angle;
    };
    // An upside-down T: up alone in the middle of the top row, then left, down and right below.
    // One step is 34 + 3 = 37 pixels, so the frame must be 108 by 71.
    const Key keys[] = {
        {k + g, 0, -M_PI / 2}, {0, k + g, M_PI}, {k + g, k + g, M_PI / 2}, {2 * (k + g), k + g, 0}};
    for (const Key& key : keys) {
        keyCap(cr, key.x, key.y, k, k);
        triangle(cr, key.x + k / 2, key.y + k / 2 - 2, 8, key.angle, palette::OUTLINE);
    }
}

// A direction pad: a cross with a triangle at each arm.
void directionPad(cairo_t* cr) {
    const double s = PAD_SIZE, arm = s * 0.34, c = s / 2;
    filledCircle(cr, c, c, c - 2, palette::STEEL_DARK, 2.5);
    // Twelve corners clockwise from the top arm's left corner; every arm ends 5 pixels from the
    // canvas edge.
    cairo_move_to(cr, c - arm / 2, 5);
    cairo_line_to(cr, c + arm / 2, 5);
    cairo_line_to(cr, c + arm / 2, c - arm / 2);
    cairo_line_to(cr, s - 5, c - arm / 2);
    cairo_line_to(cr, s - 5, c + arm / 2);
    cairo_line_to(cr, c + arm / 2, c + arm / 2);
    cairo_line_to(cr, c + arm / 2, s - 5);
    cairo_line_to(cr, c - arm / 2, s - 5);
    cairo_line_to(cr, c - arm / 2, c + arm / 2);
    cairo_line_to(cr, 5, c + arm / 2);
    cairo_line_to(cr, 5, c - arm / 2);
    cairo_line_to(cr, c - arm / 2, c - arm / 2);
    cairo_close_path(cr);
    fillAndOutline(cr, palette::IRON, 2);
    // Triangles sit 24 pixels from the middle and their tips reach 30, just inside the arm's end
    // at 31.
    const double reach = c - 12;
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2;
        triangle(cr, c + reach * std::cos(a), c + reach * std::sin(a), 6, a, palette::WHITE);
    }
}

void mouseSign(cairo_t* cr) {
    const double w = MOUSE_W, h = MOUSE_H;
    roundedRect(cr, 3, 3, w - 6, h - 6, 16);
    fillAndOutline(cr, palette::CREAM, 2.5);
    // The left button, pressed.
    cairo_move_to(cr, w / 2, 4);
    cairo_line_to(cr, w / 2, h * 0.42);
    cairo_line_to(cr, 4, h * 0.42);
    cairo_arc_negative(cr, 4 + 15, 4 + 15, 15, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    fillAndOutline(cr, palette::ORANGE, 2);
    cairo_move_to(cr, w / 2, h * 0.42);
    cairo_line_to(cr, w - 4, h * 0.42);
    cairo_set_line_width(cr, 2);
    setColour(cr, palette::OUTLINE);
    cairo_stroke(cr);
}

void leadsTo(cairo_t* cr) {
    const double w = LEADS_TO_W, h = LEADS_TO_H;
    // The shaft takes the middle 30 percent of the height, 10.5 to 19.5 here, and the head starts
    // at 55 percent of the width.
    cairo_move_to(cr, 3, h * 0.35);
    cairo_line_to(cr, w * 0.55, h * 0.35);
    cairo_line_to(cr, w * 0.55, 3);
    cairo_line_to(cr, w - 3, h / 2);
    cairo_line_to(cr, w * 0.55, h - 3);
    cairo_line_to(cr, w * 0.55, h * 0.65);
    cairo_line_to(cr, 3, h * 0.65);
    cairo_close_path(cr);
    fillAndOutline(cr, palette::GOLD, 2.5);
}

// A plus or a minus on a small round badge at the heart's upper right.
void heartSign(cairo_t* cr, bool gained) {
    const double hx = HEART_W * 0.42, hy = HEART_H / 2.0;
    // Both versions share the heart's place and size; the lost one is greyed by mixing in steel,
    // then cracked.
    drawHeart(cr, hx, hy, 36, gained ? palette::RED : mix(palette::RED, palette::STEEL_DARK, 0.55));
    if (!gained) {
        // The crack.
        cairo_move_to(cr, hx + 1, hy - 9);
        cairo_line_to(cr, hx - 4, hy - 2);
        cairo_line_to(cr, hx + 3, hy + 3);
        cairo_line_to(cr, hx - 1, hy + 15);
        cairo_set_line_width(cr, 3);
        setColour(cr, palette::OUTLINE);
        cairo_stroke(cr);
    }
    const double bx = HEART_W - 12, by = 12;
    filledCircle(cr, bx, by, 10, gained ? palette::GREEN : palette::RED_DARK, 2);
    // The horizontal bar serves as the minus and as half of the plus. Both bars go into one path
    // and one fill; they wind the same way, so their overlap stays filled.
    cairo_rectangle(cr, bx - 6, by - 1.8, 12, 3.6);
    if (gained) cairo_rectangle(cr, bx - 1.8, by - 6, 3.6, 12);
    setColour(cr, palette::WHITE);
    cairo_fill(cr);
}

void levelDone(cairo_t* cr) {
    const double c = BADGE_SIZE / 2.0;
    filledCircle(cr, c, c, c - 2, palette::GREEN, 2.5);
    cairo_move_to(cr, c - 10, c + 1);
    cairo_line_to(cr, c - 3, c + 8);
    cairo_line_to(cr, c + 11, c - 8);
    // Cap and join are not reset here. That is harmless as long as the sign is drawn on a canvas
    // of its own, as signFrame() does.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 8);
    setColour(cr, palette::OUTLINE);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 4.5);
    setColour(cr, palette::WHITE);
    cairo_stroke(cr);
}

void clockSign(cairo_t* cr) {
    const double c = CLOCK_SIZE / 2.0;
    filledCircle(cr, c, c, c - 2, palette::CREAM, 2.5);
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        // Every third mark is a quarter hour and starts further in, so it is 4 pixels long instead
        // of 2.
        const double r0 = i % 3 == 0 ? c - 9 : c - 7;
        cairo_move_to(cr, c + r0 * std::cos(a), c + r0 * std::sin(a));
        cairo_line_to(cr, c + (c - 5) * std::cos(a), c + (c - 5) * std::sin(a));
    }
    cairo_set_line_width(cr, 1.5);
    setColour(cr, palette::OUTLINE);
    cairo_stroke(cr);
    // A filled sector: part of the time has run.
    cairo_move_to(cr, c, c);
    // Runs clockwise from twelve o'clock to five o'clock, 150 degrees. The two hands below lie
    // along the sector's edges, so the angles must change together.
    cairo_arc(cr, c, c, c - 10, -M_PI / 2, M_PI / 3);
    cairo_close_path(cr);
    setColour(cr, palette::ORANGE, 0.7);
    cairo_fill(cr);
    cairo_move_to(cr, c, c);
    cairo_line_to(cr, c, 8);
    cairo_move_to(cr, c, c);
    cairo_line_to(cr, c + (c - 10) * std::cos(M_PI / 3), c + (c - 10) * std::sin(M_PI / 3));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void speedLines(cairo_t* cr) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double rows[] = {5, SPEED_LINES_H / 2.0, SPEED_LINES_H - 5.0};
    // Uneven starts with a common right end give the lines their ragged tail.
    const double starts[] = {8, 2, 10};
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, starts[i], rows[i]);
        cairo_line_to(cr, SPEED_LINES_W - 3, rows[i]);
        cairo_set_line_width(cr, 5);
        setColour(cr, palette::OUTLINE);
        // The path is kept for the second, narrower stroke, which leaves a dark rim of 1.25 pixels
        // around the white.
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 2.5);
        setColour(cr, palette::WHITE);
        cairo_stroke(cr);
    }
}

// A key cap with its letters, which are the key's own name on every
// keyboard rather than a word.
PictureFrame namedKey(const char* name, int width) {
    Canvas c(width, KEY_SIZE);
    keyCap(c.cr(), 0, 0, width, KEY_SIZE);
    TextStyle style;
    style.family = FONT_PLAIN;
    style.sizePx = 17;
    style.fillTop = palette::OUTLINE;
    style.fillBottom = palette::OUTLINE;
    style.outlineWidth = 0;
    style.shadow = 0;
    // The measured box may not begin at the text's origin, so its x and y are subtracted when
    // centring. On a 46 pixel key, a box 20 wide with x = 1 is drawn from 13 - 1 = 12.
    const TextBox box = measureText(name, style);
    drawText(c.cr(), name, style, (width - box.w) / 2 - box.x, (KEY_SIZE - 4 - box.h) / 2 - box.y);
    return c.toCentredFrame();
}

// The help page's board in flat colours, so that every band of its middle
// is the same and one band repeated draws it: the menus' signboard with a
// plain frame and a plain board.
void helpBoard(cairo_t* cr, double w, double h) {
    // The last curve inside the frame, the gold line's corner, ends at border + 13. The caps cut
    // by makeSigns() must be at least that tall, or the repeated band would contain part of a
    // corner.
    const double border = MENU_PANEL_BORDER;
    roundedRect(cr, 2, 2, w - 4, h - 4, 22);
    setColour(cr, mix(rgb8(184, 124, 68), palette::WOOD_DARK, 0.5));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    setColour(cr, palette::OUTLINE);
    cairo_stroke(cr);
    roundedRect(cr, border, border, w - 2 * border, h - 2 * border, 12);
    setColour(cr, mix(rgb8(48, 112, 68), palette::BOARD_GREEN_DARK, 0.4));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColour(cr, palette::OUTLINE);
    cairo_stroke(cr);
    roundedRect(cr, border + 5, border + 5, w - 2 * border - 10, h - 2 * border - 10, 8);
    cairo_set_line_width(cr, 1.5);
    setColour(cr, palette::GOLD, 0.7);
    cairo_stroke(cr);
    const double inset = border / 2 + 1;
    for (double rx : {inset, w - inset}) {
        for (double ry : {inset, h - inset}) {
            cairo_arc(cr, rx, ry, 4, 0, 2 * M_PI);
            fillAndOutline(cr, palette::GOLD, 1.5);
        }
    }
}

// Rows `firstRow` to firstRow + rows - 1 of the help page's board.
PictureFrame helpBoardPart(int firstRow, int rows) {
    Canvas c(HELP_PANEL_WIDTH, rows);
    // Shifts the whole board up so that `firstRow` lands on row 0; the canvas edges cut off the
    // rest. All parts come from the same full drawing, so they fit together exactly.
    cairo_translate(c.cr(), 0, -firstRow);
    helpBoard(c.cr(), HELP_PANEL_WIDTH, HELP_PANEL_HEIGHT);
    return c.toCentredFrame();
}

// `draw` is any callable taking a cairo_t*. Each sign gets a fresh canvas, so line caps, colours
// and clips cannot leak into the next one. Width and height must match what the drawing assumes,
// since anything beyond is cut off.
template <typename Draw>
PictureFrame signFrame(int w, int h, Draw draw) {
    Canvas c(w, h);
    draw(c.cr());
    return c.toCentredFrame();
}

}  // namespace

// The order of the add() calls is the frame numbering, starting at 0 with the pause sign.
// Inserting a sign in the middle shifts every later number.
PictureSprite makeSigns() {
    PictureSprite sprite;
    auto add = [&sprite](PictureFrame frame) { sprite.frames.push_back(std::move(frame)); };
    add(signFrame(PAUSE_SIZE, PAUSE_SIZE, pauseSign));
    add(signFrame(CRASH_SIZE, CRASH_SIZE, crashSign));
    add(signFrame(DEAD_END_SIZE, DEAD_END_SIZE, deadEndSign));
    add(signFrame(CURSOR_W, CURSOR_HEIGHT, cursorSign));
    // Top cap, one middle band and bottom cap, frames 4 to 6; the bottom is measured from the
    // board's full height.
    add(helpBoardPart(0, HELP_PANEL_CAP));
    add(helpBoardPart(HELP_PANEL_CAP, HELP_PANEL_BAND));
    add(helpBoardPart(HELP_PANEL_HEIGHT - HELP_PANEL_CAP, HELP_PANEL_CAP));
    add(signFrame(3 * KEY_SIZE + 2 * KEY_GAP, 2 * KEY_SIZE + KEY_GAP, arrowKeys));
    add(signFrame(PAD_SIZE, PAD_SIZE, directionPad));
    add(signFrame(MOUSE_W, MOUSE_H, mouseSign));
    add(signFrame(LEADS_TO_W, LEADS_TO_H, leadsTo));
    add(signFrame(HEART_W, HEART_H, [](cairo_t* cr) { heartSign(cr, true); }));
    add(signFrame(HEART_W, HEART_H, [](cairo_t* cr) { heartSign(cr, false); }));
    add(signFrame(BADGE_SIZE, BADGE_SIZE, levelDone));
    add(signFrame(CLOCK_SIZE, CLOCK_SIZE, clockSign));
    add(signFrame(SPEED_LINES_W, SPEED_LINES_H, speedLines));
    add(namedKey("P", KEY_SIZE));
    add(namedKey("F1", FUNCTION_KEY_W));
    // One frame per character, in string order from frame 18 on, so the third letter is frame 20.
    // An empty string would add none. The small array turns a single character into the terminated
    // string namedKey() takes.
    for (const char* letter = EDITOR_KEY_LETTERS; *letter != '\0'; ++letter) {
        const char name[] = {*letter, '\0'};
        add(namedKey(name, KEY_SIZE));
    }
    return sprite;
}

}  // namespace pictures

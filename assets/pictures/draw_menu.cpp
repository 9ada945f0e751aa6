// The pieces of the menu screens: footer strip (18), pointer (20), selection
// arrows (21, 22), arrow buttons (23), the options panel (30), the menu panel
// (31) and the spare picture (33).

#include <cmath>

#include "picture_table.h"
#include "pictures.h"

namespace pictures {

namespace {

constexpr int FOOTER_W = 800;
// The footer is drawn at (400, 587): the hot spot 13 rows above its lower
// edge puts that edge on the screen's.
constexpr int FOOTER_H = 44;
constexpr int FOOTER_HOT_Y = FOOTER_H - 13;
constexpr double FOOTER_RAIL_Y = FOOTER_H - 8;
constexpr int POINTER_W = 40;
constexpr int POINTER_H = 36;
constexpr int BUTTON_SIZE = 48;
constexpr int OPTIONS_BAND_INSET = 6;  // between the panel's frame and the row bands

void arrowTriangle(cairo_t* cr, double cx, double cy, double size, bool pointRight) {
    const double s = pointRight ? 1 : -1;
    cairo_move_to(cr, cx + s * size * 0.62, cy);
    cairo_line_to(cr, cx - s * size * 0.42, cy - size * 0.62);
    cairo_line_to(cr, cx - s * size * 0.22, cy);
    cairo_line_to(cr, cx - s * size * 0.42, cy + size * 0.62);
    cairo_close_path(cr);
}

}  // namespace

void signBoard(cairo_t* cr, double x, double y, double w, double h, double border) {
    roundedRect(cr, x + 2, y + 2, w - 4, h - 4, 22);
    setVerticalGradient(cr, y, y + h, rgb8(184, 124, 68), palette::WOOD_DARK);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    setColour(cr, palette::OUTLINE);
    cairo_stroke(cr);
    roundedRect(cr, x + border, y + border, w - 2 * border, h - 2 * border, 12);
    setVerticalGradient(cr, y + border, y + h - border, rgb8(48, 112, 68), palette::BOARD_GREEN_DARK);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColour(cr, palette::OUTLINE);
    cairo_stroke(cr);
    // A thin gold line inside the frame.
    roundedRect(cr, x + border + 5, y + border + 5, w - 2 * border - 10, h - 2 * border - 10, 8);
    cairo_set_line_width(cr, 1.5);
    setColour(cr, palette::GOLD, 0.7);
    cairo_stroke(cr);
    const double inset = border / 2 + 1;
    for (double rx : {x + inset, x + w - inset}) {
        for (double ry : {y + inset, y + h - inset}) {
            cairo_arc(cr, rx, ry, 4, 0, 2 * M_PI);
            fillAndOutline(cr, palette::GOLD, 1.5);
        }
    }
}

PictureSprite makeFooter() {
    Canvas c(FOOTER_W, FOOTER_H);
    cairo_t* cr = c.cr();
    const double rail = FOOTER_RAIL_Y;
    // Grass bank, sleepers, one rail seen from the side, and a little train;
    // the bank goes on under the sleepers to the picture's lower edge.
    cairo_rectangle(cr, 0, rail - 2, FOOTER_W, FOOTER_H - rail + 2);
    setColour(cr, palette::GRASS_DARK);
    cairo_fill(cr);
    for (int x = 4; x < FOOTER_W; x += 14) {
        cairo_rectangle(cr, x, rail + 0.5, 8, 3);
        fillAndOutline(cr, palette::WOOD, 1, palette::WOOD_DARK);
    }
    cairo_rectangle(cr, 0, rail - 1.5, FOOTER_W, 2.5);
    fillAndOutline(cr, palette::STEEL, 1, palette::OUTLINE);
    // A little train steaming along; the puffs rise from the chimney, the
    // newest smallest, and drift back as they climb.
    const double scale = 0.68, trainX = 560;
    const Rgb colours[] = {palette::ORANGE, palette::BLUE, palette::YELLOW, palette::PURPLE};
    for (int i = 0; i < 4; ++i) drawSideWagon(cr, trainX + i * 22 * scale / 0.68, rail, scale, colours[i]);
    const double locomotiveX = trainX + 4 * 22 + 1;
    drawSideLocomotive(cr, locomotiveX, rail, scale);
    const double chimneyX = locomotiveX + 34.8 * scale, chimneyTop = rail - 31.5 * scale;
    const double puffs[][3] = {{chimneyX - 13, chimneyTop - 9, 3.4},
                               {chimneyX - 6, chimneyTop - 6.5, 2.8},
                               {chimneyX, chimneyTop - 3.2, 2.2}};
    for (const auto& p : puffs) {
        cairo_arc(cr, p[0], p[1], p[2], 0, 2 * M_PI);
        fillAndOutline(cr, palette::WHITE, 1, rgb8(150, 160, 170));
    }
    // Drawn at the menus' footer point, which the picture's upper part
    // overhangs: its lower edge meets the screen's.
    PictureSprite sprite;
    sprite.frames.push_back(c.toFrame(FOOTER_W / 2, FOOTER_HOT_Y));
    return sprite;
}

PictureSprite makePointer() {
    PictureSprite sprite;
    for (int f = 0; f < POINTER_FRAMES; ++f) {
        const double t = double(f) / POINTER_FRAMES;
        Canvas c(POINTER_W, POINTER_H);
        cairo_t* cr = c.cr();
        // The classic arrow, its tip exactly on the hot spot.
        cairo_translate(cr, POINTER_HOT_X, POINTER_HOT_Y);
        const double shape[][2] = {{0, 0},     {0, 21},     {5.2, 16.4}, {9, 24.6},
                                   {13, 22.8}, {9.2, 14.8}, {15.6, 14.8}};
        const double widen = 1.2;
        for (const auto& p : shape) cairo_line_to(cr, p[0] * widen, p[1]);
        cairo_close_path(cr);
        cairo_set_line_width(cr, 3.4);
        setColour(cr, palette::OUTLINE);
        cairo_stroke_preserve(cr);
        const double glow = 0.5 + 0.5 * std::sin(2 * M_PI * t);
        setVerticalGradient(cr, 0, 24, palette::YELLOW, mix(palette::ORANGE, palette::RED, 0.4 * glow));
        cairo_fill(cr);
        // A twinkle beside the tip.
        const double size = 3 + 3.5 * glow;
        const double sx = 23, sy = -3;
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4 + t * M_PI;
            const double r = i % 2 == 0 ? size : size * 0.35;
            cairo_line_to(cr, sx + r * std::cos(a), sy + r * std::sin(a));
        }
        cairo_close_path(cr);
        fillAndOutline(cr, palette::YELLOW, 1.2);
        sprite.frames.push_back(c.toFrame(POINTER_HOT_X, POINTER_HOT_Y));
    }
    return sprite;
}

PictureSprite makeSelectionArrow(bool left) {
    PictureSprite sprite;
    const int size = SELECTION_ARROW_SIZE;
    for (int f = 0; f < ARROW_FRAMES; ++f) {
        const double t = double(f) / ARROW_FRAMES;
        // The left arrow points right at the item and the right one back;
        // both nudge towards it once a second.
        const double nudge = 3.5 * std::sin(2 * M_PI * t);
        const double cx = size / 2.0 + (left ? nudge : -nudge);
        Canvas c(size, size);
        cairo_t* cr = c.cr();
        arrowTriangle(cr, cx, size / 2.0, 24, left);
        cairo_set_line_width(cr, 4);
        setColour(cr, palette::OUTLINE);
        cairo_stroke_preserve(cr);
        setVerticalGradient(cr, 4, size - 4, palette::YELLOW, palette::ORANGE);
        cairo_fill(cr);
        arrowTriangle(cr, cx + (left ? -2 : 2), size / 2.0 - 2.5, 10, left);
        setColour(cr, palette::WHITE, 0.6);
        cairo_fill(cr);
        sprite.frames.push_back(c.toCentredFrame());
    }
    return sprite;
}

PictureSprite makeArrowButtons() {
    PictureSprite sprite;
    for (int side = 0; side < 2; ++side) {
        for (int state = 0; state < 3; ++state) {
            Canvas c(BUTTON_SIZE, BUTTON_SIZE);
            cairo_t* cr = c.cr();
            const double m = BUTTON_SIZE / 2.0;
            const Rgb face = state == 0 ? rgb8(128, 128, 124) : state == 1 ? palette::GREEN : palette::ORANGE;
            if (state == 2) {
                cairo_arc(cr, m, m, 23, 0, 2 * M_PI);
                setColour(cr, palette::YELLOW, 0.55);
                cairo_fill(cr);
            }
            cairo_arc(cr, m, m + 1.5, 19.5, 0, 2 * M_PI);
            setColour(cr, palette::OUTLINE);
            cairo_fill(cr);
            cairo_arc(cr, m, m, 19, 0, 2 * M_PI);
            cairo_pattern_t* p = cairo_pattern_create_radial(m - 6, m - 8, 2, m, m, 19);
            const Rgb light = mix(face, palette::WHITE, 0.45);
            cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
            cairo_pattern_add_color_stop_rgb(p, 1, face.r, face.g, face.b);
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            cairo_set_line_width(cr, 3);
            setColour(cr, palette::OUTLINE);
            cairo_stroke(cr);
            arrowTriangle(cr, m + (side == 0 ? -1.5 : 1.5), m, 22, side == 1);
            cairo_set_line_width(cr, 3);
            setColour(cr, palette::OUTLINE);
            cairo_stroke_preserve(cr);
            setColour(cr, state == 0 ? rgb8(190, 190, 184) : palette::CREAM);
            cairo_fill(cr);
            sprite.frames.push_back(c.toCentredFrame());
        }
    }
    return sprite;
}

PictureSprite makeMenuPanel() {
    Canvas c(MENU_PANEL_W, MENU_PANEL_H);
    signBoard(c.cr(), 0, 0, MENU_PANEL_W, MENU_PANEL_H, MENU_PANEL_BORDER);
    PictureSprite sprite;
    sprite.frames.push_back(c.toCentredFrame());
    return sprite;
}

PictureSprite makeOptionsPanel(const PictureFrame& menuBackdrop) {
    const int w = 760, h = 560;
    const int left = (SCREEN_W - w) / 2, top = (SCREEN_H - h) / 2;
    // The panel is only ever drawn centred over the menu backdrop, so its
    // corners can carry the backdrop's own pixels and the picture stays
    // opaque: a quarter less memory and a plain copy to draw.
    Canvas c(w, h, true);
    cairo_t* cr = c.cr();
    paintFrame(cr, menuBackdrop, -left, -top);
    signBoard(cr, 0, 0, w, h, MENU_PANEL_BORDER);
    // Lighter bands behind the effects, music and screen rows, wide enough
    // to hold the selection arrows at both ends of a row.
    const int bandLeft = left + MENU_PANEL_BORDER + OPTIONS_BAND_INSET;
    const int bandW = w - 2 * (MENU_PANEL_BORDER + OPTIONS_BAND_INSET);
    for (int rowY : {110, 200, 300}) {
        roundedRect(cr, bandLeft - left, rowY - 40 - top, bandW, 80, 14);
        setColour(cr, palette::WHITE, 0.07);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.5);
        setColour(cr, palette::GOLD, 0.35);
        cairo_stroke(cr);
    }
    PictureSprite sprite;
    sprite.frames.push_back(c.toCentredFrame());
    return sprite;
}

PictureSprite makeSpare(int which) {
    // Two small lamps, red and green, kept in the archive for later use.
    const int size = 16;
    Canvas c(size, size);
    cairo_arc(c.cr(), size / 2.0, size / 2.0, 6, 0, 2 * M_PI);
    fillAndOutline(c.cr(), which == 0 ? palette::RED : palette::GREEN, 2);
    PictureSprite sprite;
    sprite.frames.push_back(c.toCentredFrame());
    return sprite;
}

}  // namespace pictures

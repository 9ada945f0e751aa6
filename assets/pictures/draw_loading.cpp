// The loading animation (SPRITE_LOADING): a red driving wheel turning on a round
// dark plate. Each frame is drawn over the one before without erasing, so
// every frame covers exactly the same opaque disc.

#include <cmath>

#include "picture_table.h"
#include "pictures.h"

namespace pictures {

namespace {

constexpr int LOADING_SIZE = 80;
constexpr double PLATE_RADIUS = 37;
constexpr int SPOKES = 8;
constexpr double WHEEL_SCALE = 0.8;  // the wheel is drawn for a plate of radius 46

}  // namespace

PictureSprite makeLoadingAnimation() {
    PictureSprite sprite;
    const double m = LOADING_SIZE / 2.0;
    for (int f = 0; f < LOADING_FRAMES; ++f) {
        const double turn = 2 * M_PI * f / LOADING_FRAMES;
        Canvas c(LOADING_SIZE, LOADING_SIZE);
        cairo_t* cr = c.cr();
        cairo_arc(cr, m, m, PLATE_RADIUS, 0, 2 * M_PI);
        setVerticalGradient(cr, m - PLATE_RADIUS, m + PLATE_RADIUS, rgb8(52, 116, 72),
                            palette::BOARD_GREEN_DARK);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 4);
        setColour(cr, palette::GOLD);
        cairo_stroke(cr);
        cairo_arc(cr, m, m, PLATE_RADIUS + 2, 0, 2 * M_PI);
        cairo_set_line_width(cr, 1.5);
        setColour(cr, palette::OUTLINE);
        cairo_stroke(cr);
        cairo_translate(cr, m, m);
        cairo_scale(cr, WHEEL_SCALE, WHEEL_SCALE);
        cairo_rotate(cr, turn);
        // Tyre and rim.
        cairo_arc(cr, 0, 0, 36, 0, 2 * M_PI);
        fillAndOutline(cr, palette::STEEL, 3);
        cairo_arc(cr, 0, 0, 31, 0, 2 * M_PI);
        fillAndOutline(cr, palette::RED, 2.5);
        cairo_arc(cr, 0, 0, 25, 0, 2 * M_PI);
        setColour(cr, palette::BOARD_GREEN_DARK);
        cairo_fill(cr);
        // Counterweight, spokes, hub and crank pin.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 25, M_PI * 0.62, M_PI * 1.38);
        cairo_arc_negative(cr, 0, 0, 12, M_PI * 1.38, M_PI * 0.62);
        cairo_close_path(cr);
        fillAndOutline(cr, palette::RED_DARK, 2);
        for (int s = 0; s < SPOKES; ++s) {
            const double a = s * 2 * M_PI / SPOKES;
            cairo_move_to(cr, 6 * std::cos(a), 6 * std::sin(a));
            cairo_line_to(cr, 27 * std::cos(a), 27 * std::sin(a));
        }
        cairo_set_line_width(cr, 6.5);
        setColour(cr, palette::OUTLINE);
        cairo_stroke(cr);
        for (int s = 0; s < SPOKES; ++s) {
            const double a = s * 2 * M_PI / SPOKES;
            cairo_move_to(cr, 6 * std::cos(a), 6 * std::sin(a));
            cairo_line_to(cr, 27 * std::cos(a), 27 * std::sin(a));
        }
        cairo_set_line_width(cr, 3.5);
        setColour(cr, palette::RED);
        cairo_stroke(cr);
        cairo_arc(cr, 0, 0, 9, 0, 2 * M_PI);
        fillAndOutline(cr, palette::GOLD, 2.5);
        cairo_arc(cr, 18, 0, 5, 0, 2 * M_PI);
        fillAndOutline(cr, palette::STEEL, 2.5);
        sprite.frames.push_back(c.toCentredFrame());
    }
    return sprite;
}

}  // namespace pictures

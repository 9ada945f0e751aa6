// The train seen from the side, for the title and the footer strip: a
// little tank engine facing right and its wagons, drawn on a rail at y = base.

#include <cmath>

#include "pictures.h"

namespace pictures {

namespace {

// `turn` rotates the spokes, in radians. Three lines through the centre, 60 degrees apart, make
// six spokes that stop at three quarters of the radius. The hub goes on last and hides their
// crossing.
void sideWheel(cairo_t* cr, double x, double y, double r, const Rgb& colour, double turn) {
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    fillAndOutline(cr, colour, 1.2);
    for (int s = 0; s < 3; ++s) {
        const double a = turn + s * M_PI / 3;
        cairo_move_to(cr, x - r * 0.75 * std::cos(a), y - r * 0.75 * std::sin(a));
        cairo_line_to(cr, x + r * 0.75 * std::cos(a), y + r * 0.75 * std::sin(a));
    }
    cairo_set_line_width(cr, 0.8);
    setColour(cr, palette::OUTLINE);
    cairo_stroke(cr);
    cairo_arc(cr, x, y, r * 0.28, 0, 2 * M_PI);
    setColour(cr, palette::GOLD);
    cairo_fill(cr);
}

}  // namespace

// Moves the origin to the rail at the engine's rear, so heights above the rail are negative y. The
// shapes span about 41.5 by 31.5 units before scaling, and the outlines grow with `scale` too. The
// save and restore pair leaves the caller's transform as it was.
void drawSideLocomotive(cairo_t* cr, double x, double base, double scale) {
    cairo_save(cr);
    cairo_translate(cr, x, base);
    cairo_scale(cr, scale, scale);
    const double w = 1.2;
    // Running plate and buffer beam.
    cairo_rectangle(cr, 1, -12.5, 38, 3);
    fillAndOutline(cr, palette::IRON, w);
    cairo_rectangle(cr, 38, -13, 3, 5);
    fillAndOutline(cr, palette::FRONT_MARKER, w);
    // Boiler with brass bands, smokebox, chimney and dome.
    roundedRect(cr, 12, -23, 25, 10.5, 3);
    setVerticalGradient(cr, -23, -12.5, rgb8(110, 210, 130), palette::GREEN_DARK);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, w);
    setColour(cr, palette::OUTLINE);
    cairo_stroke(cr);
    cairo_rectangle(cr, 33, -23, 4.5, 10.5);
    fillAndOutline(cr, palette::IRON, w);
    for (double bx : {19.0, 27.0}) {
        cairo_rectangle(cr, bx, -22.6, 1.6, 9.8);
        setColour(cr, palette::GOLD);
        cairo_fill(cr);
    }
    cairo_move_to(cr, 32.5, -23);
    cairo_line_to(cr, 32, -30);
    cairo_line_to(cr, 37.5, -30);
    cairo_line_to(cr, 36.5, -23);
    cairo_close_path(cr);
    fillAndOutline(cr, palette::IRON, w);
    cairo_rectangle(cr, 31.3, -31.5, 7, 2.2);
    fillAndOutline(cr, palette::IRON, w);
    // Starts a fresh path, so no line joins an earlier point to the arc. With y pointing down, pi
    // to 2 pi is the upper half, and closing it gives the dome a flat base.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 24, -23, 3.2, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    fillAndOutline(cr, palette::GOLD, w);
    // Cab with its window and roof.
    cairo_rectangle(cr, 1.5, -27, 12, 15);
    setVerticalGradient(cr, -27, -12, rgb8(220, 80, 66), palette::RED_DARK);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, w);
    setColour(cr, palette::OUTLINE);
    cairo_stroke(cr);
    roundedRect(cr, 4.5, -24.5, 6, 5.5, 1.2);
    fillAndOutline(cr, palette::CREAM, w * 0.8);
    roundedRect(cr, -0.5, -29.5, 16, 3, 1.2);
    fillAndOutline(cr, palette::IRON, w);
    // Wheels joined by the coupling rod.
    const double wheelY = -4.8;
    sideWheel(cr, 36, -3.2, 3.2, palette::RED, 0.3);
    for (double wx : {8.0, 18.5, 29.0}) sideWheel(cr, wx, wheelY, 4.8, palette::RED, 0.3);
    // Both ends use the same offset from their wheel's centre, which keeps the rod level. It is
    // stroked wide and dark, then narrow and bright, leaving an edge of 0.65 on each side.
    cairo_move_to(cr, 8 + 2.4, wheelY + 1.6);
    cairo_line_to(cr, 29 + 2.4, wheelY + 1.6);
    cairo_set_line_width(cr, 2.4);
    setColour(cr, palette::OUTLINE);
    cairo_stroke(cr);
    cairo_move_to(cr, 8 + 2.4, wheelY + 1.6);
    cairo_line_to(cr, 29 + 2.4, wheelY + 1.6);
    cairo_set_line_width(cr, 1.1);
    setColour(cr, palette::STEEL);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Uses the same origin rule as the locomotive: x is the left end, base the rail. The frame is 30
// units long, so a wagon at scale 2 takes 60 pixels.
void drawSideWagon(cairo_t* cr, double x, double base, double scale, const Rgb& colour) {
    cairo_save(cr);
    cairo_translate(cr, x, base);
    cairo_scale(cr, scale, scale);
    cairo_rectangle(cr, 0, -12, 30, 3);
    fillAndOutline(cr, palette::IRON, 1.2);
    roundedRect(cr, 1, -24, 28, 12.5, 2);
    // Only the top is lightened, by a 35 percent mix with white; the bottom keeps the wagon's own
    // colour.
    setVerticalGradient(cr, -24, -11.5, mix(colour, palette::WHITE, 0.35), colour);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    setColour(cr, palette::OUTLINE);
    cairo_stroke(cr);
    for (double px : {8.0, 15.0, 22.0}) {
        cairo_move_to(cr, px, -23);
        cairo_line_to(cr, px, -13);
    }
    cairo_set_line_width(cr, 0.8);
    setColour(cr, palette::OUTLINE, 0.5);
    cairo_stroke(cr);
    for (double wx : {7.0, 23.0}) sideWheel(cr, wx, -4.5, 4.5, palette::IRON, 0.6);
    cairo_restore(cr);
}

}  // namespace pictures

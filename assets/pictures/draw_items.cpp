// The items lying on the rails (SPRITE_ITEM_WAGON to SPRITE_ITEM_LIFE), the sparkle of a new wagon
// (11) and the life icon of the panel (12). Items are round badges of one
// colour each with a bold white sign, so they stay apart even at a third of
// their size; the extra life is a beating heart.

#include <cmath>

#include "picture_table.h"
#include "pictures.h"

namespace pictures {

namespace {

// Paints every picture on a fresh Canvas with cairo and gathers the finished frames in a
// PictureSprite. makeItem calls itemFrame once per step, and itemFrame moves the origin to the
// canvas centre first, because the badge and the signs are all drawn around (0, 0). Time is frame
// / ITEM_FRAMES, which stops one step short of 1, so an item's loop closes without showing the
// same frame twice. The star and heart shapes are shared: star leaves a path for its caller to
// paint, while drawHeart paints itself.
constexpr int ITEM_SIZE = 36;
constexpr double BADGE_RADIUS = 14.4;
constexpr double PULSE = 0.06;
constexpr double SIGN_BADGE_RADIUS = 13;  // the signs are drawn for a badge this size

// Eight corners, 45 degrees apart, alternate between r and 0.38 r, which gives four long points.
// Only the path is built here; the caller has to fill or stroke it before starting the next shape.
void star(cairo_t* cr, double x, double y, double r, double turn) {
    for (int i = 0; i < 8; ++i) {
        const double a = turn + i * M_PI / 4;
        const double rr = (i % 2 == 0) ? r : r * 0.38;
        if (i == 0)
            cairo_move_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
        else
            cairo_line_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
    }
    cairo_close_path(cr);
}

void badge(cairo_t* cr, double r, Rgb colour) {
    cairo_arc(cr, 0, 0, r + 1.6, 0, 2 * M_PI);
    setColour(cr, palette::OUTLINE);
    cairo_fill(cr);
    // The inner circle sits up and to the left of the centre, so the light colour looks like a
    // highlight there.
    cairo_pattern_t* p = cairo_pattern_create_radial(-r * 0.35, -r * 0.4, r * 0.1, 0, 0, r);
    const Rgb light = mix(colour, palette::WHITE, 0.45);
    cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(p, 1, colour.r, colour.g, colour.b);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern since cairo_set_source, so this releases
    // only the local one.
    cairo_pattern_destroy(p);
}

// White sign with a dark edge: the path is filled and outlined.
void signFill(cairo_t* cr) { fillAndOutline(cr, palette::WHITE, 1.6); }

void wagonSign(cairo_t* cr) {
    roundedRect(cr, -8.5, -6, 17, 8.5, 1.5);
    signFill(cr);
    for (double x : {-4.5, 4.5}) {
        cairo_arc(cr, x, 4.2, 2.6, 0, 2 * M_PI);
        signFill(cr);
    }
    // The window band uses the base colour of the wagon's badge and so reads as an opening in the
    // white body.
    cairo_rectangle(cr, -6.5, -4, 13, 3);
    setColour(cr, palette::ORANGE);
    cairo_fill(cr);
}

// A double arrow along x: heads outwards (stretch) or inwards (shrink).
void doubleArrow(cairo_t* cr, bool outwards, double swing) {
    // Each half is mirrored by side. Outwards, the tail stays at 0 so that the halves meet while
    // the heads move; inwards, the whole half slides towards the middle by half the swing, its tip
    // going from 1.8 to 1.2 at a swing of 1.2.
    for (int side = -1; side <= 1; side += 2) {
        const double tip = outwards ? side * (9.5 + swing) : side * (1.8 - swing * 0.5);
        const double base = outwards ? side * (3.5 + swing) : side * (8.5 - swing * 0.5);
        const double tail = outwards ? 0 : side * (11 - swing * 0.5);
        cairo_move_to(cr, tip, 0);
        cairo_line_to(cr, base, -5.5);
        cairo_line_to(cr, base, -2.2);
        cairo_line_to(cr, tail, -2.2);
        cairo_line_to(cr, tail, 2.2);
        cairo_line_to(cr, base, 2.2);
        cairo_line_to(cr, base, 5.5);
        cairo_close_path(cr);
        signFill(cr);
    }
}

void boltSign(cairo_t* cr) {
    cairo_move_to(cr, 2.5, -10);
    cairo_line_to(cr, -6, 1.5);
    cairo_line_to(cr, -0.5, 1.5);
    cairo_line_to(cr, -3, 10);
    cairo_line_to(cr, 6.5, -2.5);
    cairo_line_to(cr, 1, -2.5);
    cairo_line_to(cr, 4, -10);
    cairo_close_path(cr);
    fillAndOutline(cr, palette::YELLOW, 1.6);
}

PictureFrame itemFrame(int spriteId, int frame) {
    const double t = double(frame) / ITEM_FRAMES;
    const double wave = std::sin(2 * M_PI * t);
    Canvas c(ITEM_SIZE, ITEM_SIZE);
    cairo_t* cr = c.cr();
    cairo_translate(cr, ITEM_SIZE / 2.0, ITEM_SIZE / 2.0);
    if (spriteId == SPRITE_ITEM_LIFE) {
        // A heart beating twice per loop.
        const double beat = std::pow(std::max(0.0, std::sin(4 * M_PI * t)), 6);
        // The sine is cut off at zero and raised to the sixth power, which turns it into two short
        // beats, at t = 1/8 and 5/8, with rest between them. At a peak the size is 27 * 1.12 =
        // 30.24.
        drawHeart(cr, 0, 0.5, 27 * (1 + 0.12 * beat), palette::RED);
    } else {
        const double r = BADGE_RADIUS * (1 + PULSE * wave);
        const Rgb colours[] = {palette::ORANGE, palette::BLUE, palette::PURPLE, palette::RED};
        // The colour is picked by the distance from SPRITE_ITEM_WAGON, so the ids that reach this
        // branch must lie within 0 to 3 of it. A new badge item needs a colour here as well as a
        // case below.
        badge(cr, r, colours[spriteId - SPRITE_ITEM_WAGON]);
        cairo_save(cr);
        // The sign grows and shrinks with its badge: at rest the factor is 14.4 / 13, about 1.11.
        // The restore below ends this scaling before the glint is drawn, which keeps its orbit
        // steady.
        cairo_scale(cr, r / SIGN_BADGE_RADIUS, r / SIGN_BADGE_RADIUS);
        switch (spriteId) {
        case SPRITE_ITEM_WAGON:
            wagonSign(cr);
            break;
        case SPRITE_ITEM_STRETCH:
            // Maps the wave from -1..1 to a swing of 0..1.2.
            doubleArrow(cr, true, 1.2 * (wave + 1) / 2);
            break;
        case SPRITE_ITEM_SHRINK:
            doubleArrow(cr, false, 1.2 * (wave + 1) / 2);
            break;
        default:
            boltSign(cr);
            break;
        }
        cairo_restore(cr);
    }
    // A glint circling the item.
    const double a = 2 * M_PI * t - M_PI / 2;
    // Starts at the top and runs clockwise, since y points down. The star turns at twice the
    // orbit's angle, two whole turns per loop, so it also joins up at the end. Its points reach
    // 13.5 + 4 = 17.5, just within the half canvas of 18.
    star(cr, 13.5 * std::cos(a), 13.5 * std::sin(a), 4.0, 2 * a);
    fillAndOutline(cr, palette::WHITE, 1.0, palette::OUTLINE);
    return c.toCentredFrame();
}

}  // namespace

void drawHeart(cairo_t* cr, double cx, double cy, double size, const Rgb& fill) {
    const double s = size / 2;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_move_to(cr, 0, s * 0.95);
    cairo_curve_to(cr, -s * 0.35, s * 0.6, -s * 1.0, s * 0.2, -s * 0.98, -s * 0.3);
    cairo_curve_to(cr, -s * 0.95, -s * 0.82, -s * 0.3, -s * 0.98, 0, -s * 0.52);
    cairo_curve_to(cr, s * 0.3, -s * 0.98, s * 0.95, -s * 0.82, s * 0.98, -s * 0.3);
    cairo_curve_to(cr, s * 1.0, s * 0.2, s * 0.35, s * 0.6, 0, s * 0.95);
    cairo_close_path(cr);
    // The outline is stroked before the fill, which then covers its inner half, so about half this
    // width stays visible. Hearts smaller than 20 keep a line of 2.
    cairo_set_line_width(cr, std::max(2.0, size / 10));
    setColour(cr, palette::OUTLINE);
    cairo_stroke_preserve(cr);
    setColour(cr, fill);
    cairo_fill(cr);
    cairo_arc(cr, -s * 0.5, -s * 0.42, s * 0.2, 0, 2 * M_PI);
    setColour(cr, palette::WHITE, 0.85);
    cairo_fill(cr);
    cairo_restore(cr);
}

PictureSprite makeItem(int spriteId) {
    PictureSprite sprite;
    for (int f = 0; f < ITEM_FRAMES; ++f) sprite.frames.push_back(itemFrame(spriteId, f));
    return sprite;
}

PictureSprite makeAppearance() {
    const int size = 40;
    PictureSprite sprite;
    for (int f = 0; f < ITEM_FRAMES; ++f) {
        const double t = double(f) / ITEM_FRAMES;
        Canvas c(size, size);
        cairo_t* cr = c.cr();
        cairo_translate(cr, size / 2.0, size / 2.0);
        // A white flash that fades while a ring of stars spreads out.
        const double flash = std::max(0.0, 1 - t * 2.2);
        if (flash > 0) {
            cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 18);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.9, 0.8 * flash);
            cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 0.9, 0);
            cairo_arc(cr, 0, 0, 18, 0, 2 * M_PI);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
        // The square root makes the ring shoot out and then slow down: it is at 4 when t = 0,
        // already at 10.5 when t = 0.25, and nears 17 at the end. The stars shrink meanwhile, so
        // they stay inside the half canvas of 20.
        const double radius = 4 + 13 * std::sqrt(t);
        // Fully opaque up to t = 0.7, then fading evenly; t = 0.85 gives 0.5.
        const double alpha = t < 0.7 ? 1.0 : (1 - t) / 0.3;
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4 + t * 1.5;
            star(cr, radius * std::cos(a), radius * std::sin(a), 4.5 * (1 - 0.5 * t), a);
            setColour(cr, i % 2 ? palette::YELLOW : palette::WHITE, alpha);
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 1);
            setColour(cr, palette::OUTLINE, alpha);
            cairo_stroke(cr);
        }
        sprite.frames.push_back(c.toCentredFrame());
    }
    return sprite;
}

PictureSprite makeLifeIcon() {
    Canvas c(34, 32);
    // The lower tip lies at 16.5 + 14 * 0.95 = 29.8, which leaves room for the outline within the
    // height of 32.
    drawHeart(c.cr(), 17, 16.5, 28, palette::RED);
    PictureSprite sprite;
    sprite.frames.push_back(c.toCentredFrame());
    return sprite;
}

}  // namespace pictures

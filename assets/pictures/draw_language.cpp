// The language screen's pictures: a waving flag above the language's own
// spelling of its name. Transparent margins at both sides leave room for the
// selection arrows, which the screen puts 5 pixels outside the picture.

#include <algorithm>
#include <cmath>

#include "picture_table.h"
#include "pictures.h"

namespace pictures {

namespace {

// Composes one still picture per language. makeLanguagePicture renders the name first, because its
// size decides the canvas, then has drawFlag paint the flag and places the name below it. drawFlag
// lets flagFace fill a separate flat canvas of FLAG_W by FLAG_H, then copies that to the target in
// columns one pixel wide, each shifted up or down.
constexpr double FLAG_W = 60;
constexpr double FLAG_H = 40;
constexpr int ARROW_MARGIN = 14;

// Weights are relative shares and there must be one for each colour: 1, 2, 1 over a height of 40
// gives bands of 10, 20 and 10. Each band is half a pixel too long so that no seam shows; the next
// one paints over the excess, and the canvas edge cuts off the last.
void stripes(cairo_t* cr, const std::vector<Rgb>& colours, bool vertical,
             const std::vector<double>& weights) {
    double total = 0;
    for (double w : weights) total += w;
    double at = 0;
    for (size_t i = 0; i < colours.size(); ++i) {
        const double size = weights[i] / total;
        if (vertical)
            cairo_rectangle(cr, at * FLAG_W, 0, size * FLAG_W + 0.5, FLAG_H);
        else
            cairo_rectangle(cr, 0, at * FLAG_H, FLAG_W, size * FLAG_H + 0.5);
        setColour(cr, colours[i]);
        cairo_fill(cr);
        at += size;
    }
}

void unionFlag(cairo_t* cr) {
    setColour(cr, rgb8(1, 33, 105));
    // Paints the entire surface, so the flag needs a canvas of its own.
    cairo_paint(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    auto line = [&](double x0, double y0, double x1, double y1, double width, const Rgb& c) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_set_line_width(cr, width);
        setColour(cr, c);
        cairo_stroke(cr);
    };
    const Rgb red = rgb8(200, 16, 46);
    // Order matters, as later lines cover earlier ones: both diagonals come first and the upright
    // cross goes over them. Each red line leaves 2.5 of the white one beneath it showing on either
    // side.
    line(0, 0, FLAG_W, FLAG_H, 8, palette::WHITE);
    line(FLAG_W, 0, 0, FLAG_H, 8, palette::WHITE);
    line(0, 0, FLAG_W, FLAG_H, 3, red);
    line(FLAG_W, 0, 0, FLAG_H, 3, red);
    line(FLAG_W / 2, 0, FLAG_W / 2, FLAG_H, 12, palette::WHITE);
    line(0, FLAG_H / 2, FLAG_W, FLAG_H / 2, 12, palette::WHITE);
    line(FLAG_W / 2, 0, FLAG_W / 2, FLAG_H, 7, red);
    line(0, FLAG_H / 2, FLAG_W, FLAG_H / 2, 7, red);
}

// A code that matches none of these, the empty string included, gives a plain cream flag.
void flagFace(cairo_t* cr, const std::string& flag) {
    if (flag == "fr")
        stripes(cr, {rgb8(0, 85, 164), palette::WHITE, rgb8(239, 65, 53)}, true, {1, 1, 1});
    else if (flag == "it")
        stripes(cr, {rgb8(0, 146, 70), palette::WHITE, rgb8(206, 43, 55)}, true, {1, 1, 1});
    else if (flag == "de")
        stripes(cr, {rgb8(20, 20, 20), rgb8(221, 0, 0), rgb8(255, 206, 0)}, false, {1, 1, 1});
    else if (flag == "es")
        stripes(cr, {rgb8(198, 11, 30), rgb8(255, 196, 0), rgb8(198, 11, 30)}, false, {1, 2, 1});
    else if (flag == "gb")
        unionFlag(cr);
    else
        stripes(cr, {palette::CREAM}, true, {1});
}

// The flag drawn flat, then bent into a gentle wave column by column.
void drawFlag(cairo_t* cr, const std::string& flag, double x, double y) {
    Canvas flat(static_cast<int>(FLAG_W), static_cast<int>(FLAG_H));
    flagFace(flat.cr(), flag);
    // Pending drawing must reach the surface before it is read as a source below.
    cairo_surface_flush(flat.surface());
    const double wave = 2.5;
    // Pole.
    roundedRect(cr, x - 6, y - 3, 4.5, FLAG_H + 14, 2);
    fillAndOutline(cr, palette::GOLD, 1.5);
    // The knob is centred on the pole, whose middle is at x - 6 + 4.5 / 2 = x - 3.75.
    cairo_arc(cr, x - 3.75, y - 4, 3.5, 0, 2 * M_PI);
    fillAndOutline(cr, palette::GOLD, 1.5);
    for (int col = 0; col < static_cast<int>(FLAG_W); ++col) {
        // The factor col / FLAG_W holds the flag still at the pole and lets it swing more towards
        // the free end: column 15 moves down by 0.625, column 45 up by 1.875. The outline loops
        // below repeat this formula and must change with it.
        const double dy = wave * std::sin(col / FLAG_W * 2 * M_PI) * (col / FLAG_W);
        cairo_save(cr);
        // The clip lets just this column of the shifted flag through. A clip can only be narrowed,
        // so each column needs its own save and restore. Clipping also uses up the path, which is
        // why the shading adds the rectangle again.
        cairo_rectangle(cr, x + col, y + dy, 1, FLAG_H);
        cairo_clip(cr);
        cairo_set_source_surface(cr, flat.surface(), x, y + dy);
        cairo_paint(cr);
        // Light and shade of the folds.
        const double shade = 0.18 * std::cos(col / FLAG_W * 2 * M_PI);
        cairo_rectangle(cr, x + col, y + dy, 1, FLAG_H);
        if (shade > 0)
            setColour(cr, palette::WHITE, shade);
        else
            setColour(cr, palette::OUTLINE, -shade);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // Outline along the waved edges.
    cairo_new_path(cr);
    // Follows the top edge to the right, including the far side at column 60, and the next loop
    // returns along the bottom. On an empty path the first line_to acts as a move_to.
    for (int col = 0; col <= static_cast<int>(FLAG_W); ++col) {
        const double dy = wave * std::sin(col / FLAG_W * 2 * M_PI) * (col / FLAG_W);
        cairo_line_to(cr, x + col, y + dy);
    }
    for (int col = static_cast<int>(FLAG_W); col >= 0; --col) {
        const double dy = wave * std::sin(col / FLAG_W * 2 * M_PI) * (col / FLAG_W);
        cairo_line_to(cr, x + col, y + dy + FLAG_H);
    }
    cairo_close_path(cr);
    cairo_set_line_width(cr, 2.2);
    setColour(cr, palette::OUTLINE);
    cairo_stroke(cr);
}

}  // namespace

PictureSprite makeLanguagePicture(const Language& language) {
    TextStyle style;
    style.sizePx = 34;
    style.outlineWidth = 6;
    style.shadow = 2.5;
    // The margins are taken off the limit here because they are added back to the width below.
    const int maxTextW = LANGUAGE_NAME_MAX_W - 2 * ARROW_MARGIN;
    const PictureFrame name = textPicture(language.displayName, style, 0, 0, maxTextW, 0);
    const int gap = 8;
    const int flagBlockH = static_cast<int>(FLAG_H) + 12;
    int w = std::max(name.width, static_cast<int>(FLAG_W) + 12) + 2 * ARROW_MARGIN;
    int h = flagBlockH + gap + name.height + 4;
    // Odd sizes are rounded up to even ones, 101 to 102 for example, so that the middle falls on a
    // whole pixel.
    w += w & 1;
    h += h & 1;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // The pole stands out 6 to the left of the flag, and the shift of 3 centres the two together,
    // from w / 2 - 33 to w / 2 + 33. The pole's foot ends at 57, above the name's top at 60.
    drawFlag(cr, language.flag, (w - FLAG_W) / 2 + 3, 6);
    paintFrame(cr, name, (w - name.width) / 2, flagBlockH + gap);
    PictureSprite sprite;
    sprite.frames.push_back(c.toCentredFrame());
    return sprite;
}

}  // namespace pictures

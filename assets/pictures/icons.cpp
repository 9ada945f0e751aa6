// Draws the game's desktop icon at the sizes the desktop asks for:
//   navro_icons OUTPUT_DIR SIZE...
// writes "navro-SIZE.png" for each size and the scalable "navro.svg": the
// title's little engine on its rail, puffing steam, on a rounded green tile
// like the game board. Each size is drawn afresh, so outlines stay crisp
// where a shrunk bitmap would blur them; the SVG is the largest drawing,
// made by the same code on Cairo's SVG surface.

#include <cairo-svg.h>
#include <cairo.h>

#include <cstdlib>

#include <cmath>
#include <cstdio>
#include <string>

#include "pictures.h"

using namespace pictures;

namespace {

// The size whose drawing the SVG holds, in points.
constexpr int SCALABLE_SIZE = 256;
// The engine of the side view is 41 long and 32 tall at scale 1.
constexpr double ENGINE_LENGTH = 41;
constexpr double ENGINE_CHIMNEY_X = 35;
constexpr double ENGINE_CHIMNEY_TOP = 32;
// Fractions of the icon's side.
constexpr double TILE_MARGIN = 0.04;
constexpr double TILE_RADIUS = 0.2;
constexpr double TILE_OUTLINE = 0.035;
constexpr double ENGINE_SPAN = 0.6;
constexpr double SMALL_ENGINE_SPAN = 0.7;
constexpr double RAIL_Y = 0.78;
constexpr double SLEEPER_PITCH = 0.11;
// At this size and below the picture keeps only what still reads: a
// bigger engine, one puff, no light rim.
constexpr int SMALL_ICON = 64;
// At this size and below a pixel is too big for sleepers and a thick
// outline: the rail is one steel line, the tile's outline one pixel, and
// the engine, without its steam, fills more of the tile.
constexpr int TINY_ICON = 32;
constexpr double TINY_ENGINE_SPAN = 0.74;

struct Puff {
    double dx, dy, r;  // from the chimney's top, in engine units
};
constexpr Puff PUFFS[] = {{1, -4.5, 4}, {-6, -8.5, 4.8}, {-15, -10, 4.2}};

// The board's green, a light rim at the top edge, the dark outline around.
void drawTile(cairo_t* cr, int size) {
    const double m = size * TILE_MARGIN, side = size - 2 * m;
    const double outline = size <= TINY_ICON ? 1.0 : std::max(1.5, size * TILE_OUTLINE);
    roundedRect(cr, m + outline / 2, m + outline / 2, side - outline, side - outline, size * TILE_RADIUS);
    setVerticalGradient(cr, m, m + side, mix(palette::GREEN, palette::WHITE, 0.25),
                        palette::BOARD_GREEN_DARK);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, outline);
    setColour(cr, palette::OUTLINE);
    cairo_stroke(cr);
    if (size <= SMALL_ICON) return;
    const double inset = outline * 1.6;
    roundedRect(cr, m + inset, m + inset, side - 2 * inset, side - 2 * inset, size * TILE_RADIUS - inset / 2);
    cairo_set_line_width(cr, outline * 0.45);
    setColour(cr, palette::WHITE, 0.28);
    cairo_stroke(cr);
}

// The rail across the tile, on wooden sleepers, as under the title.
void drawRail(cairo_t* cr, int size) {
    const double y = size * RAIL_Y;
    const double left = size * (TILE_MARGIN + 0.07), right = size * (1 - TILE_MARGIN - 0.07);
    const double line = std::max(1.0, size * 0.012);
    const double pitch = size * SLEEPER_PITCH;
    const double sleeperW = pitch * 0.62, sleeperH = size * 0.05;
    for (double x = left; size > TINY_ICON && x + sleeperW <= right + 0.5; x += pitch) {
        roundedRect(cr, x, y + size * 0.012, sleeperW, sleeperH, sleeperH * 0.25);
        fillAndOutline(cr, palette::WOOD, line, palette::WOOD_DARK);
    }
    cairo_rectangle(cr, left - size * 0.02, y - size * 0.012, right - left + size * 0.04, size * 0.03);
    fillAndOutline(cr, palette::STEEL, line);
}

void drawSteam(cairo_t* cr, int size, double chimneyX, double chimneyY, double scale) {
    const size_t puffs = size <= SMALL_ICON ? 1 : sizeof PUFFS / sizeof PUFFS[0];
    // The last puff drawn first, so the newest one stays in front.
    for (size_t k = puffs; k-- > 0;) {
        const Puff& p = PUFFS[k];
        cairo_arc(cr, chimneyX + p.dx * scale, chimneyY + p.dy * scale, p.r * scale, 0, 2 * M_PI);
        fillAndOutline(cr, palette::WHITE, std::max(1.0, scale * 1.1), rgb8(140, 150, 160));
    }
}

void drawIcon(cairo_t* cr, int size) {
    drawTile(cr, size);
    drawRail(cr, size);
    const double span = size <= TINY_ICON    ? TINY_ENGINE_SPAN
                        : size <= SMALL_ICON ? SMALL_ENGINE_SPAN
                                             : ENGINE_SPAN;
    const double scale = size * span / ENGINE_LENGTH;
    const double x = (size - ENGINE_LENGTH * scale) / 2;
    const double base = size * RAIL_Y - size * 0.012;
    if (size > TINY_ICON)
        drawSteam(cr, size, x + ENGINE_CHIMNEY_X * scale, base - ENGINE_CHIMNEY_TOP * scale, scale);
    drawSideLocomotive(cr, x, base, scale);
}

bool writeIcon(const std::string& dir, int size) {
    Canvas canvas(size, size);
    drawIcon(canvas.cr(), size);
    cairo_surface_flush(canvas.surface());
    const std::string path = dir + "/navro-" + std::to_string(size) + ".png";
    if (cairo_surface_write_to_png(canvas.surface(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "navro_icons: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool writeScalableIcon(const std::string& dir) {
    const std::string path = dir + "/navro.svg";
    cairo_surface_t* surface = cairo_svg_surface_create(path.c_str(), SCALABLE_SIZE, SCALABLE_SIZE);
    cairo_t* cr = cairo_create(surface);
    drawIcon(cr, SCALABLE_SIZE);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!written) std::fprintf(stderr, "navro_icons: cannot write %s\n", path.c_str());
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: navro_icons OUTPUT_DIR SIZE...\n");
        return 2;
    }
    for (int k = 2; k < argc; ++k) {
        const int size = std::atoi(argv[k]);
        if (size <= 0 || !writeIcon(argv[1], size)) return 1;
    }
    return writeScalableIcon(argv[1]) ? 0 : 1;
}

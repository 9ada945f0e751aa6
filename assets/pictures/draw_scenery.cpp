// The landscape: the game backdrop (35) with its grass board and side panel,
// and the menu backdrop (34).

#include <algorithm>
#include <array>
#include <cmath>

#include "picture_table.h"
#include "pictures.h"

namespace pictures {

namespace {

// Smooth value noise on a grid of `cell` pixels, repeatable from its seed.
class Noise {
public:
    // The same seed gives the same lattice, since every value comes from one fresh Random in array
    // order. `cell` must not be zero, because at() divides by it.
    Noise(uint32_t seed, int cell) : values(), cellSize(cell) {
        Random random(seed);
        for (double& v : values) v = random.unit();
    }
    // Blends the four lattice values around the point, first along x, then along y. With a cell of
    // 90, the point (135, 0) gives gx = 1.5, so the result lies halfway between value(1, 0) and
    // value(2, 0). A blend never leaves the range of its four corners.
    double at(double x, double y) const {
        const double gx = x / cellSize, gy = y / cellSize;
        // floor, not a plain cast, keeps the fractions in 0..1 left of or above the origin: -0.5
        // goes to cell -1 with fraction 0.5.
        const int x0 = static_cast<int>(std::floor(gx)), y0 = static_cast<int>(std::floor(gy));
        const double fx = smooth(gx - x0), fy = smooth(gy - y0);
        const double a = value(x0, y0), b = value(x0 + 1, y0), c = value(x0, y0 + 1),
                     d = value(x0 + 1, y0 + 1);
        return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
    }

private:
    // The pattern repeats after 64 cells, which is 576 pixels for a cell size of 9.
    static constexpr int GRID = 64;
    double values[GRID * GRID];
    int cellSize;
    // Eases 0..1 to 0..1 with zero slope at both ends, so no crease shows along the lattice lines;
    // 0.25 becomes about 0.156.
    static double smooth(double t) { return t * t * (3 - 2 * t); }
    // Wraps any index into the grid. C++ keeps the sign of the dividend, so -1 % 64 is -1; adding
    // GRID and taking the remainder again gives 63.
    double value(int x, int y) const {
        return values[((y % GRID + GRID) % GRID) * GRID + (x % GRID + GRID) % GRID];
    }
};

// Writes the base colour straight into the surface's memory, then draws the plants with cairo. The
// target must be an image surface with 32-bit pixels and the rectangle must lie inside it, as the
// pixel loops ignore both clip and transform. Three neighbouring seeds keep the two noise layers
// and the scatter different from each other.
void fillGrass(cairo_t* cr, int x0, int y0, int w, int h, uint32_t seed) {
    cairo_surface_t* s = cairo_get_target(cr);
    // Cairo may still hold unfinished drawing, so it must be flushed before the memory is touched
    // directly.
    cairo_surface_flush(s);
    uint8_t* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const Noise broad(seed, 90), fine(seed + 1, 9);
    const Rgb light = rgb8(118, 182, 80), dark = rgb8(88, 152, 62);
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            // The weights add up to 1, so wide patches dominate and small ones add grain: broad
            // 0.5 and fine 1.0 give 0.675.
            const double t = std::clamp(0.65 * broad.at(x, y) + 0.35 * fine.at(x, y), 0.0, 1.0);
            const Rgb c = mix(dark, light, t);
            // One native-endian word per pixel, alpha in the top byte. The stride counts bytes, so
            // it is applied before the cast to 32-bit pixels.
            reinterpret_cast<uint32_t*>(data + y * stride)[x] =
                0xFF000000u | (uint32_t(c.r * 255) << 16) | (uint32_t(c.g * 255) << 8) | uint32_t(c.b * 255);
        }
    }
    // Tells cairo that the pixels changed behind its back; without it, later drawing could work
    // from stale contents.
    cairo_surface_mark_dirty(s);
    // Tufts and tiny flowers scattered over the field.
    Random random(seed + 2);
    cairo_save(cr);
    // The clip cuts off blades and petals that start near the edge and would reach outside the
    // field.
    cairo_rectangle(cr, x0, y0, w, h);
    cairo_clip(cr);
    // The number follows the area: a field of 600 by 600 gets 1384 tufts and, below, 120 flowers.
    // Both loops draw from one random sequence, so changing the tufts also moves the flowers.
    for (int i = 0; i < w * h / 260; ++i) {
        const double x = x0 + random.range(0, w), y = y0 + random.range(0, h);
        cairo_move_to(cr, x - 2, y + 2);
        cairo_line_to(cr, x - 1, y - 2);
        cairo_move_to(cr, x, y + 2);
        cairo_line_to(cr, x + 0.5, y - 3);
        cairo_move_to(cr, x + 2, y + 2);
        cairo_line_to(cr, x + 2.5, y - 1.5);
        cairo_set_line_width(cr, 1.1);
        setColour(cr, random.unit() < 0.5 ? rgb8(70, 128, 50) : rgb8(140, 200, 96), 0.8);
        cairo_stroke(cr);
    }
    for (int i = 0; i < w * h / 3000; ++i) {
        const double x = x0 + random.range(0, w), y = y0 + random.range(0, h);
        cairo_arc(cr, x, y, 1.4, 0, 2 * M_PI);
        setColour(cr, random.unit() < 0.5 ? palette::WHITE : palette::YELLOW, 0.9);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// The side panel's board is 108 pixels wide inside its outline.
constexpr int PANEL_WELL_W = 98;

// A recessed box on the side panel for a number or icons.
void panelWell(cairo_t* cr, double cx, double cy, double w, double h) {
    // (cx, cy) is the middle of the box. The 2 pixel outline is centred on the edge, so it reaches
    // 1 pixel beyond w and h on each side.
    roundedRect(cr, cx - w / 2, cy - h / 2, w, h, 8);
    setColour(cr, rgb8(14, 38, 24));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    setColour(cr, palette::GOLD, 0.6);
    cairo_stroke(cr);
}

}  // namespace

PictureSprite makeGameBackdrop() {
    Canvas c(SCREEN_W, SCREEN_H, true);
    cairo_t* cr = c.cr();
    fillGrass(cr, 0, 0, BOARD_W, SCREEN_H, 3);
    // The side panel: a wooden post with a dark green board.
    cairo_rectangle(cr, BOARD_W, 0, SCREEN_W - BOARD_W, SCREEN_H);
    setVerticalGradient(cr, 0, SCREEN_H, rgb8(160, 106, 58), palette::WOOD_DARK);
    cairo_fill(cr);
    // Centred one pixel inside the panel, the 3 pixel line hides the seam between grass and wood.
    cairo_move_to(cr, BOARD_W + 1, 0);
    cairo_line_to(cr, BOARD_W + 1, SCREEN_H);
    cairo_set_line_width(cr, 3);
    setColour(cr, palette::OUTLINE);
    cairo_stroke(cr);
    roundedRect(cr, BOARD_W + 6, 6, SCREEN_W - BOARD_W - 12, SCREEN_H - 12, 10);
    setVerticalGradient(cr, 0, SCREEN_H, rgb8(46, 108, 66), palette::BOARD_GREEN_DARK);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    setColour(cr, palette::OUTLINE);
    cairo_stroke(cr);
    // Wells for the level number, the score, the effect icons and the lives.
    // All four are one width, which leaves a margin to the board's inner
    // edge on both sides.
    panelWell(cr, PANEL_CENTRE_X, 140, PANEL_WELL_W, 36);
    panelWell(cr, PANEL_CENTRE_X, 215, PANEL_WELL_W, 36);
    panelWell(cr, PANEL_CENTRE_X, 295, PANEL_WELL_W, 42);
    // This well is placed by its top edge, not its middle, and covers y from 362 to 590.
    roundedRect(cr, PANEL_CENTRE_X - PANEL_WELL_W / 2.0, 362, PANEL_WELL_W, 228, 10);
    setColour(cr, rgb8(14, 38, 24));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    setColour(cr, palette::GOLD, 0.6);
    cairo_stroke(cr);
    // A little lamp on top of the board, like a station sign.
    cairo_arc(cr, PANEL_CENTRE_X, 50, 22, 0, 2 * M_PI);
    fillAndOutline(cr, palette::GOLD, 3);
    cairo_arc(cr, PANEL_CENTRE_X, 50, 15, 0, 2 * M_PI);
    fillAndOutline(cr, palette::CREAM, 2);
    cairo_move_to(cr, PANEL_CENTRE_X, 50);
    cairo_line_to(cr, PANEL_CENTRE_X, 40);
    cairo_move_to(cr, PANEL_CENTRE_X, 50);
    cairo_line_to(cr, PANEL_CENTRE_X + 8, 54);
    cairo_set_line_width(cr, 2.5);
    setColour(cr, palette::OUTLINE);
    cairo_stroke(cr);
    PictureSprite sprite;
    sprite.frames.push_back(c.toCentredFrame());
    return sprite;
}

// Painted from back to front: sky, sun, clouds, hills, trees. Moving a step changes what covers
// what.
PictureSprite makeMenuBackdrop() {
    Canvas c(SCREEN_W, SCREEN_H, true);
    cairo_t* cr = c.cr();
    setVerticalGradient(cr, 0, 420, rgb8(92, 160, 226), rgb8(196, 228, 248));
    cairo_paint(cr);
    // Sun and clouds.
    cairo_arc(cr, 736, 52, 38, 0, 2 * M_PI);
    setColour(cr, rgb8(255, 236, 150), 0.5);
    cairo_fill(cr);
    cairo_arc(cr, 736, 52, 28, 0, 2 * M_PI);
    setColour(cr, palette::YELLOW);
    cairo_fill(cr);
    const double clouds[][3] = {
        {110, 150, 1.0}, {620, 210, 0.8}, {300, 40, 0.7}, {60, 330, 0.7}, {740, 320, 0.9}};
    for (const auto& cl : clouds) {
        const double x = cl[0], y = cl[1], s = cl[2];
        for (const auto& p : {std::array<double, 3>{-30, 6, 20}, {-8, -6, 26}, {20, 2, 22}, {40, 10, 15}}) {
            cairo_arc(cr, x + p[0] * s, y + p[1] * s, p[2] * s, 0, 2 * M_PI);
            setColour(cr, palette::WHITE, 0.92);
            cairo_fill(cr);
        }
    }
    // Hills, far to near.
    struct Hill {
        // `y` is the middle height of the ridge, `amp` its swing in pixels, `freq` radians per
        // pixel.
        double y, amp, freq, phase;
        Rgb colour;
    };
    const Hill hills[] = {{360, 30, 0.006, 0.5, rgb8(120, 180, 110)},
                          {420, 40, 0.008, 2.0, rgb8(96, 166, 80)},
                          {490, 26, 0.011, 4.0, rgb8(80, 150, 64)}};
    for (const Hill& h : hills) {
        cairo_move_to(cr, 0, SCREEN_H);
        for (int x = 0; x <= SCREEN_W; x += 8) {
            // The second, weaker wave makes the ridge less regular. At x = 0 it is zero, so the
            // first hill starts at 360 - 30 * sin(0.5), about 345.6.
            cairo_line_to(
                cr, x,
                h.y - h.amp * std::sin(x * h.freq + h.phase) - 0.4 * h.amp * std::sin(x * h.freq * 2.7));
        }
        cairo_line_to(cr, SCREEN_W, SCREEN_H);
        cairo_close_path(cr);
        setColour(cr, h.colour);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2);
        setColour(cr, mix(h.colour, palette::OUTLINE, 0.35));
        cairo_stroke(cr);
    }
    // Trees along the hills, far ones first so near ones stand in front.
    Random random(21);
    std::vector<std::array<double, 3>> trees;
    for (int i = 0; i < 30; ++i) {
        const double y = random.range(390, 570);
        // The entries are x, foot height and leaf shade from 0 to 1.
        trees.push_back({random.range(0, SCREEN_W), y, random.unit()});
    }
    std::sort(trees.begin(), trees.end(), [](const auto& a, const auto& b) { return a[1] < b[1]; });
    for (const auto& t : trees) {
        const double x = t[0], y = t[1];
        // Trees lower on the screen are nearer and so larger: radius 7 at y = 390, 12 at y = 460.
        const double r = 7 + (y - 390) / 14;
        // The trunk comes first so that the leaves cover its top.
        cairo_rectangle(cr, x - r * 0.18, y - r * 0.2, r * 0.36, r * 1.1);
        fillAndOutline(cr, palette::WOOD_DARK, 1.5);
        const Rgb leaves = mix(rgb8(46, 120, 56), rgb8(84, 160, 64), t[2]);
        const double lobes[][3] = {{-0.45, 0.05, 0.6}, {0.45, 0.05, 0.6}, {0, -0.35, 0.72}};
        for (const auto& l : lobes)
            filledCircle(cr, x + l[0] * r, y - r * 0.55 + l[1] * r, l[2] * r, leaves, 2);
        // Highlights wait until all lobes are drawn; otherwise the next lobe would paint over the
        // last one's highlight.
        for (const auto& l : lobes) {
            cairo_arc(cr, x + l[0] * r - r * 0.12, y - r * 0.55 + l[1] * r - r * 0.15, l[2] * r * 0.5, 0,
                      2 * M_PI);
            setColour(cr, palette::WHITE, 0.18);
            cairo_fill(cr);
        }
    }
    PictureSprite sprite;
    sprite.frames.push_back(c.toCentredFrame());
    return sprite;
}

}  // namespace pictures

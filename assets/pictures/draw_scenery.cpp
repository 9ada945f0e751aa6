// The landscape: the game backdrop (35) with its grass board and side panel,
// the menu backdrop (34), and the decorations of the level editor (19).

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
    Noise(uint32_t seed, int cell) : cellSize(cell) {
        Random random(seed);
        for (double& v : values) v = random.unit();
    }
    double at(double x, double y) const {
        const double gx = x / cellSize, gy = y / cellSize;
        const int x0 = static_cast<int>(std::floor(gx)), y0 = static_cast<int>(std::floor(gy));
        const double fx = smooth(gx - x0), fy = smooth(gy - y0);
        const double a = value(x0, y0), b = value(x0 + 1, y0), c = value(x0, y0 + 1), d = value(x0 + 1, y0 + 1);
        return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
    }

private:
    static constexpr int GRID = 64;
    double values[GRID * GRID];
    int cellSize;
    static double smooth(double t) { return t * t * (3 - 2 * t); }
    double value(int x, int y) const { return values[((y % GRID + GRID) % GRID) * GRID + (x % GRID + GRID) % GRID]; }
};

void fillGrass(cairo_t* cr, int x0, int y0, int w, int h, uint32_t seed) {
    cairo_surface_t* s = cairo_get_target(cr);
    cairo_surface_flush(s);
    uint8_t* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const Noise broad(seed, 90), fine(seed + 1, 9);
    const Rgb light = rgb8(118, 182, 80), dark = rgb8(88, 152, 62);
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            const double t = std::clamp(0.65 * broad.at(x, y) + 0.35 * fine.at(x, y), 0.0, 1.0);
            const Rgb c = mix(dark, light, t);
            reinterpret_cast<uint32_t*>(data + y * stride)[x] =
                0xFF000000u | (uint32_t(c.r * 255) << 16) | (uint32_t(c.g * 255) << 8) | uint32_t(c.b * 255);
        }
    }
    cairo_surface_mark_dirty(s);
    // Tufts and tiny flowers scattered over the field.
    Random random(seed + 2);
    cairo_save(cr);
    cairo_rectangle(cr, x0, y0, w, h);
    cairo_clip(cr);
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

// A recessed box on the side panel for a number or icons.
void panelWell(cairo_t* cr, double cx, double cy, double w, double h) {
    roundedRect(cr, cx - w / 2, cy - h / 2, w, h, 8);
    setColour(cr, rgb8(14, 38, 24));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    setColour(cr, palette::GOLD, 0.6);
    cairo_stroke(cr);
}

// ---------------------------------------------------------------------------
// Decorations, seen from above with a soft shadow to the lower right.

void shadow(cairo_t* cr, double x, double y, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setColour(cr, rgb8(0, 0, 0), 0.25);
    cairo_fill(cr);
}

void blob(cairo_t* cr, double x, double y, double r, Rgb fill, double outline) {
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    fillAndOutline(cr, fill, outline);
}

void roundTree(cairo_t* cr, double m, double r, Rgb leaves) {
    shadow(cr, m + 5, m + 5, r, r * 0.9);
    const double lobes[][3] = {{-0.4, -0.2, 0.62}, {0.35, -0.35, 0.6}, {0.4, 0.3, 0.6}, {-0.3, 0.38, 0.6}, {0, 0, 0.7}};
    for (const auto& l : lobes) blob(cr, m + l[0] * r, m + l[1] * r, l[2] * r, leaves, 2.5);
    for (const auto& l : lobes) {
        cairo_arc(cr, m + l[0] * r - r * 0.15, m + l[1] * r - r * 0.18, l[2] * r * 0.45, 0, 2 * M_PI);
        setColour(cr, palette::WHITE, 0.18);
        cairo_fill(cr);
    }
}

void pineTree(cairo_t* cr, double m, double r) {
    shadow(cr, m + 5, m + 5, r * 0.9, r * 0.9);
    for (int ring = 0; ring < 3; ++ring) {
        const double rr = r * (1 - ring * 0.3);
        cairo_new_path(cr);
        for (int i = 0; i < 16; ++i) {
            const double a = i * M_PI / 8;
            const double d = i % 2 == 0 ? rr : rr * 0.72;
            cairo_line_to(cr, m + d * std::cos(a), m + d * std::sin(a));
        }
        cairo_close_path(cr);
        fillAndOutline(cr, mix(rgb8(30, 96, 60), rgb8(70, 150, 90), ring / 2.0), 2);
    }
    blob(cr, m, m, r * 0.12, palette::WOOD_DARK, 1);
}

// A house seen from above and a little from the front: the roof's two
// slopes, then the front wall with its door and windows.
void house(cairo_t* cr, double m, double w, double h, Rgb roof, Rgb wall) {
    const double top = m - h / 2, wallTop = m + h * 0.05, bottom = m + h / 2;
    shadow(cr, m + 6, m + 4, w * 0.58, h * 0.5);
    cairo_rectangle(cr, m - w / 2 + 2, wallTop, w - 4, bottom - wallTop);
    fillAndOutline(cr, wall, 2.5);
    const double door = w * 0.16;
    roundedRect(cr, m - door / 2, bottom - h * 0.3, door, h * 0.3, door / 2);
    fillAndOutline(cr, palette::WOOD, 1.8);
    for (double wx : {m - w * 0.32, m + w * 0.2}) {
        cairo_rectangle(cr, wx, wallTop + h * 0.1, w * 0.14, h * 0.16);
        fillAndOutline(cr, rgb8(150, 210, 245), 1.5);
    }
    cairo_move_to(cr, m - w / 2 - 2, wallTop + 2);
    cairo_line_to(cr, m - w / 2 + 4, top);
    cairo_line_to(cr, m + w / 2 - 4, top);
    cairo_line_to(cr, m + w / 2 + 2, wallTop + 2);
    cairo_close_path(cr);
    setVerticalGradient(cr, top, wallTop, mix(roof, palette::WHITE, 0.25), mix(roof, palette::OUTLINE, 0.2));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    setColour(cr, palette::OUTLINE);
    cairo_stroke(cr);
    for (double y = top + 5; y < wallTop - 1; y += 5) {
        cairo_move_to(cr, m - w / 2 + 2, y);
        cairo_line_to(cr, m + w / 2 - 2, y);
    }
    cairo_set_line_width(cr, 1);
    setColour(cr, palette::OUTLINE, 0.35);
    cairo_stroke(cr);
    cairo_rectangle(cr, m + w * 0.2, top - 5, 6, 9);
    fillAndOutline(cr, palette::RED_DARK, 1.5);
}

void rock(cairo_t* cr, double x, double y, double r, uint32_t seed) {
    Random random(seed);
    shadow(cr, x + 3, y + 3, r, r * 0.8);
    cairo_new_path(cr);
    for (int i = 0; i < 9; ++i) {
        const double a = i * 2 * M_PI / 9;
        const double d = r * random.range(0.75, 1.05);
        cairo_line_to(cr, x + d * std::cos(a), y + d * 0.85 * std::sin(a));
    }
    cairo_close_path(cr);
    setVerticalGradient(cr, y - r, y + r, rgb8(196, 196, 190), rgb8(120, 120, 118));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.2);
    setColour(cr, palette::OUTLINE);
    cairo_stroke(cr);
}

void flowers(cairo_t* cr, double m, uint32_t seed) {
    Random random(seed);
    for (int i = 0; i < 14; ++i) {
        const double a = random.range(0, 2 * M_PI), d = random.range(0, 18);
        const double x = m + d * std::cos(a), y = m + d * std::sin(a);
        const Rgb colours[] = {palette::RED, palette::YELLOW, palette::WHITE, palette::PURPLE};
        for (int p = 0; p < 5; ++p) {
            const double pa = p * 2 * M_PI / 5;
            blob(cr, x + 3 * std::cos(pa), y + 3 * std::sin(pa), 2.5, colours[i % 4], 0.9);
        }
        blob(cr, x, y, 1.8, palette::GOLD, 0.6);
    }
}

PictureFrame decoration(int index) {
    const int size = 80;
    const double m = size / 2.0;
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    switch (index) {
    case 0: roundTree(cr, m, 26, rgb8(70, 160, 70)); break;
    case 1: pineTree(cr, m, 24); break;
    case 2: roundTree(cr, m, 14, rgb8(96, 170, 60)); break;  // bush
    case 3: flowers(cr, m, 5); break;
    case 4: rock(cr, m, m, 13, 1); break;
    case 5:
        rock(cr, m - 10, m + 4, 10, 2);
        rock(cr, m + 9, m - 2, 12, 3);
        rock(cr, m - 2, m - 12, 7, 4);
        break;
    case 6: {  // pond with reeds
        cairo_save(cr);
        cairo_translate(cr, m, m);
        cairo_scale(cr, 1.0, 0.72);
        cairo_arc(cr, 0, 0, 32, 0, 2 * M_PI);
        cairo_restore(cr);
        setVerticalGradient(cr, m - 24, m + 24, rgb8(90, 160, 230), rgb8(40, 96, 180));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 3);
        setColour(cr, rgb8(120, 96, 60));
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, m - 8, m - 6);
        cairo_scale(cr, 1.0, 0.4);
        cairo_arc(cr, 0, 0, 10, 0, 2 * M_PI);
        cairo_restore(cr);
        setColour(cr, palette::WHITE, 0.35);
        cairo_fill(cr);
        blob(cr, m + 14, m + 8, 5, rgb8(80, 170, 80), 1.5);  // lily pad
        for (double x : {m - 28.0, m - 25.0, m + 26.0}) {
            cairo_move_to(cr, x, m + 10);
            cairo_line_to(cr, x + 1, m - 2);
            cairo_set_line_width(cr, 2);
            setColour(cr, palette::GREEN_DARK);
            cairo_stroke(cr);
            blob(cr, x + 1, m - 3, 1.8, palette::WOOD_DARK, 0.6);
        }
        break;
    }
    case 7: house(cr, m, 44, 40, palette::RED, palette::CREAM); break;
    case 8: house(cr, m, 36, 34, palette::BLUE, rgb8(250, 224, 170)); break;
    case 9: house(cr, m, 60, 44, rgb8(110, 70, 50), rgb8(190, 60, 44)); break;  // barn
    case 10: {  // windmill from above: round tower and four sails
        shadow(cr, m + 5, m + 5, 16, 16);
        blob(cr, m, m, 15, rgb8(230, 220, 200), 2.5);
        for (int i = 0; i < 4; ++i) {
            cairo_save(cr);
            cairo_translate(cr, m, m);
            cairo_rotate(cr, M_PI / 4 + i * M_PI / 2);
            cairo_rectangle(cr, 3, -4, 31, 8);
            fillAndOutline(cr, palette::CREAM, 2);
            cairo_move_to(cr, 3, 0);
            cairo_line_to(cr, 34, 0);
            cairo_set_line_width(cr, 2);
            setColour(cr, palette::WOOD_DARK);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        blob(cr, m, m, 4.5, palette::RED_DARK, 2);
        break;
    }
    case 11: {  // well: stone ring, water, little roof beam
        shadow(cr, m + 4, m + 4, 16, 16);
        blob(cr, m, m, 15, rgb8(170, 164, 150), 2.5);
        blob(cr, m, m, 9, rgb8(40, 80, 150), 2);
        cairo_rectangle(cr, m - 19, m - 3, 38, 6);
        fillAndOutline(cr, palette::WOOD, 2);
        blob(cr, m + 5, m + 9, 3.5, palette::WOOD_DARK, 1.5);
        break;
    }
    case 12: {  // haystack
        shadow(cr, m + 4, m + 4, 17, 15);
        blob(cr, m, m, 17, rgb8(236, 196, 90), 2.5);
        for (int i = 0; i < 10; ++i) {
            const double a = i * M_PI / 5;
            cairo_move_to(cr, m + 5 * std::cos(a), m + 5 * std::sin(a));
            cairo_line_to(cr, m + 15 * std::cos(a + 0.2), m + 15 * std::sin(a + 0.2));
        }
        cairo_set_line_width(cr, 1.5);
        setColour(cr, palette::GOLD_DARK);
        cairo_stroke(cr);
        break;
    }
    case 13: {  // tree stump
        shadow(cr, m + 3, m + 3, 10, 10);
        blob(cr, m, m, 10, palette::WOOD, 2.5);
        for (double r : {7.0, 4.5, 2.0}) {
            cairo_arc(cr, m, m, r, 0, 2 * M_PI);
            cairo_set_line_width(cr, 1);
            setColour(cr, palette::WOOD_DARK);
            cairo_stroke(cr);
        }
        break;
    }
    case 14: {  // fence
        for (double x = m - 30; x <= m + 30; x += 12) {
            cairo_rectangle(cr, x - 2.5, m - 2.5, 5, 5);
            fillAndOutline(cr, palette::WOOD_DARK, 1.5);
        }
        cairo_rectangle(cr, m - 32, m - 1.2, 64, 2.4);
        fillAndOutline(cr, palette::WOOD, 1);
        break;
    }
    default: {  // a cluster of fruit trees
        roundTree(cr, m - 12, 12, rgb8(80, 170, 80));
        roundTree(cr, m + 12, 13, rgb8(70, 150, 60));
        for (int i = 0; i < 6; ++i) blob(cr, m - 16 + i * 6.2, m - 4 + (i % 2) * 7, 1.8, palette::RED, 0.6);
        break;
    }
    }
    return cropFrame(c.toCentredFrame(), true);
}

}  // namespace

PictureSprite makeDecorations() {
    PictureSprite sprite;
    for (int i = 0; i < DECORATION_FRAMES; ++i) sprite.frames.push_back(decoration(i));
    return sprite;
}

PictureSprite makeGameBackdrop() {
    Canvas c(SCREEN_W, SCREEN_H, true);
    cairo_t* cr = c.cr();
    fillGrass(cr, 0, 0, BOARD_W, SCREEN_H, 3);
    // The side panel: a wooden post with a dark green board.
    cairo_rectangle(cr, BOARD_W, 0, SCREEN_W - BOARD_W, SCREEN_H);
    setVerticalGradient(cr, 0, SCREEN_H, rgb8(160, 106, 58), palette::WOOD_DARK);
    cairo_fill(cr);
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
    panelWell(cr, PANEL_CENTRE_X, 140, 96, 32);
    panelWell(cr, PANEL_CENTRE_X, 215, 108, 32);
    panelWell(cr, PANEL_CENTRE_X, 295, 104, 42);
    roundedRect(cr, PANEL_CENTRE_X - 52, 362, 104, 228, 10);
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
    const double clouds[][3] = {{110, 150, 1.0}, {620, 210, 0.8}, {300, 40, 0.7}, {60, 330, 0.7}, {740, 320, 0.9}};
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
        double y, amp, freq, phase;
        Rgb colour;
    };
    const Hill hills[] = {{360, 30, 0.006, 0.5, rgb8(120, 180, 110)},
                          {420, 40, 0.008, 2.0, rgb8(96, 166, 80)},
                          {490, 26, 0.011, 4.0, rgb8(80, 150, 64)}};
    for (const Hill& h : hills) {
        cairo_move_to(cr, 0, SCREEN_H);
        for (int x = 0; x <= SCREEN_W; x += 8) {
            cairo_line_to(cr, x, h.y - h.amp * std::sin(x * h.freq + h.phase) - 0.4 * h.amp * std::sin(x * h.freq * 2.7));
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
        trees.push_back({random.range(0, SCREEN_W), y, random.unit()});
    }
    std::sort(trees.begin(), trees.end(), [](const auto& a, const auto& b) { return a[1] < b[1]; });
    for (const auto& t : trees) {
        const double x = t[0], y = t[1];
        const double r = 7 + (y - 390) / 14;
        cairo_rectangle(cr, x - r * 0.18, y - r * 0.2, r * 0.36, r * 1.1);
        fillAndOutline(cr, palette::WOOD_DARK, 1.5);
        const Rgb leaves = mix(rgb8(46, 120, 56), rgb8(84, 160, 64), t[2]);
        const double lobes[][3] = {{-0.45, 0.05, 0.6}, {0.45, 0.05, 0.6}, {0, -0.35, 0.72}};
        for (const auto& l : lobes) blob(cr, x + l[0] * r, y - r * 0.55 + l[1] * r, l[2] * r, leaves, 2);
        for (const auto& l : lobes) {
            cairo_arc(cr, x + l[0] * r - r * 0.12, y - r * 0.55 + l[1] * r - r * 0.15, l[2] * r * 0.5, 0, 2 * M_PI);
            setColour(cr, palette::WHITE, 0.18);
            cairo_fill(cr);
        }
    }
    PictureSprite sprite;
    sprite.frames.push_back(c.toCentredFrame());
    return sprite;
}

}  // namespace pictures

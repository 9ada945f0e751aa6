// Rail pieces (SPRITE_RAIL) and junction arrows (SPRITE_JUNCTION_ARROW). Every track
// runs from the midpoint of one cell side to another: straight across, or a
// quarter circle of radius 20 around the corner the two sides share, the
// path the train follows. Ballast, sleepers and rails meet the cell edge the
// same way on every piece, so neighbouring cells join without a seam.

#include <cmath>

#include "picture_table.h"
#include "pictures.h"

namespace pictures {

namespace {

enum Side { SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM };

constexpr double HALF_CELL = CELL / 2.0;
constexpr double GAUGE_HALF = 7;  // rails 14 pixels apart
constexpr double BALLAST_W = 28;
constexpr double SLEEPER_HALF_LENGTH = 12;
constexpr double SLEEPER_W = 4.5;
constexpr double SLEEPER_SPACING = 10;
constexpr int EDGE_STRIP = 2;  // pixels at each open side copied from the straight piece

struct Point {
    double x, y;
};

Point sideMidpoint(int side) {
    switch (side) {
    case SIDE_LEFT:
        return {0, HALF_CELL};
    case SIDE_TOP:
        return {HALF_CELL, 0};
    case SIDE_RIGHT:
        return {CELL, HALF_CELL};
    default:
        return {HALF_CELL, CELL};
    }
}

// One track through the cell, from side `from` to side `to`.
struct Track {
    int from, to;
    bool straight() const { return (from + 2) % 4 == to; }
    Point corner() const {
        const Point a = sideMidpoint(from), b = sideMidpoint(to);
        // The shared corner takes x from the vertical side and y from the horizontal one.
        const Point& vertical = (from == SIDE_LEFT || from == SIDE_RIGHT) ? a : b;
        const Point& horizontal = (from == SIDE_LEFT || from == SIDE_RIGHT) ? b : a;
        return {vertical.x, horizontal.y};
    }
    double length() const { return straight() ? CELL : M_PI * HALF_CELL / 2; }
    // Start and end angles of the curve around its corner, the short way.
    void angles(double& a0, double& a1) const {
        const Point c = corner(), a = sideMidpoint(from), b = sideMidpoint(to);
        a0 = std::atan2(a.y - c.y, a.x - c.x);
        a1 = std::atan2(b.y - c.y, b.x - c.x);
        double d = a1 - a0;
        while (d > M_PI) d -= 2 * M_PI;
        while (d < -M_PI) d += 2 * M_PI;
        a1 = a0 + d;
    }
    // Point at fraction t of the way, and the direction of travel there.
    void at(double t, Point& p, Point& dir) const {
        if (straight()) {
            const Point a = sideMidpoint(from), b = sideMidpoint(to);
            p = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            dir = {(b.x - a.x) / CELL, (b.y - a.y) / CELL};
            return;
        }
        double a0, a1;
        angles(a0, a1);
        const Point c = corner();
        const double a = a0 + (a1 - a0) * t;
        p = {c.x + HALF_CELL * std::cos(a), c.y + HALF_CELL * std::sin(a)};
        const double s = a1 > a0 ? 1 : -1;
        dir = {-std::sin(a) * s, std::cos(a) * s};
    }
    // True for the outer rail of a curve (the one farther from its corner).
    bool isOuterRail(double offset) const {
        if (straight()) return false;
        double a0, a1;
        angles(a0, a1);
        return (a1 > a0 ? -offset : offset) > 0;
    }
    // The track line shifted sideways by `offset` (positive to the right of travel).
    void path(cairo_t* cr, double offset) const {
        if (straight()) {
            Point p, d;
            at(0, p, d);
            const Point n = {-d.y, d.x};
            const Point b = sideMidpoint(to);
            cairo_move_to(cr, p.x + n.x * offset, p.y + n.y * offset);
            cairo_line_to(cr, b.x + n.x * offset, b.y + n.y * offset);
            return;
        }
        double a0, a1;
        angles(a0, a1);
        const Point c = corner();
        const double s = a1 > a0 ? 1 : -1;
        const double r = HALF_CELL - s * offset;
        cairo_new_sub_path(cr);
        if (a1 > a0) {
            cairo_arc(cr, c.x, c.y, r, a0, a1);
        } else {
            cairo_arc_negative(cr, c.x, c.y, r, a0, a1);
        }
    }
};

// The tracks of a rail cell: every pair of its open sides.
std::vector<Track> tracksOf(int sides) {
    const int bit[4] = {2, 8, 1, 4};  // left, top, right, bottom in the neighbour mask
    std::vector<Track> tracks;
    for (int a = 0; a < 4; ++a) {
        for (int b = a + 1; b < 4; ++b) {
            if ((sides & bit[a]) && (sides & bit[b])) tracks.push_back({a, b});
        }
    }
    return tracks;
}

void drawTracks(cairo_t* cr, const std::vector<Track>& tracks, bool stones) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // Ballast: a dark rim, a lighter bed, a scatter of stones.
    for (const Track& t : tracks) {
        t.path(cr, 0);
        cairo_set_line_width(cr, BALLAST_W);
        setColour(cr, rgb8(120, 104, 84));
        cairo_stroke(cr);
    }
    for (const Track& t : tracks) {
        t.path(cr, 0);
        cairo_set_line_width(cr, BALLAST_W - 4);
        setColour(cr, rgb8(176, 158, 128));
        cairo_stroke(cr);
    }
    if (stones) {
        Random random(11);
        for (const Track& t : tracks) {
            for (int i = 0; i < 40; ++i) {
                Point p, d;
                t.at(random.range(0.08, 0.92), p, d);
                const double side = random.range(-11, 11);
                cairo_arc(cr, p.x - d.y * side, p.y + d.x * side, random.range(0.6, 1.2), 0, 2 * M_PI);
                setColour(cr, random.unit() < 0.5 ? rgb8(140, 124, 100) : rgb8(206, 192, 164));
                cairo_fill(cr);
            }
        }
    }
    // Sleepers, evenly spaced and half a spacing from each end.
    for (const Track& t : tracks) {
        const int count = static_cast<int>(std::lround(t.length() / SLEEPER_SPACING));
        for (int k = 0; k < count; ++k) {
            Point p, d;
            t.at((k + 0.5) / count, p, d);
            cairo_save(cr);
            cairo_translate(cr, p.x, p.y);
            cairo_rotate(cr, std::atan2(d.y, d.x));
            cairo_rectangle(cr, -SLEEPER_W / 2, -SLEEPER_HALF_LENGTH, SLEEPER_W, 2 * SLEEPER_HALF_LENGTH);
            fillAndOutline(cr, palette::WOOD, 1.0, palette::WOOD_DARK);
            cairo_restore(cr);
        }
    }
    // Rails: a dark foot, then the bright running surface. On the crossing
    // the outer rails of the four curves would criss-cross its middle, so
    // only their inner rails are laid, hugging the corners.
    int straights = 0;
    for (const Track& t : tracks) straights += t.straight() ? 1 : 0;
    for (double width : {3.6, 1.6}) {
        for (const Track& t : tracks) {
            for (double side : {-GAUGE_HALF, GAUGE_HALF}) {
                if (straights == 2 && t.isOuterRail(side)) continue;
                t.path(cr, side);
                cairo_set_line_width(cr, width);
                setColour(cr, width > 2 ? rgb8(58, 60, 70) : palette::STEEL);
                cairo_stroke(cr);
            }
        }
    }
    cairo_restore(cr);
}

PictureFrame railFrame(int sides, bool stones) {
    Canvas c(CELL, CELL);
    drawTracks(c.cr(), tracksOf(sides), stones);
    return c.toCentredFrame();
}

// Copies the pixels of `from` inside the rectangle onto `to`.
void copyBlock(const PictureFrame& from, PictureFrame& to, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const size_t i = (static_cast<size_t>(y) * CELL + x) * 4;
            for (int k = 0; k < 4; ++k) to.pixels[i + k] = from.pixels[i + k];
        }
    }
}

}  // namespace

void drawRailCell(cairo_t* cr, int sides) { drawTracks(cr, tracksOf(sides), true); }

PictureSprite makeRailPieces() {
    const PictureFrame across = railFrame(3, false);
    const PictureFrame upDown = railFrame(12, false);
    PictureSprite sprite;
    for (int sides : RAIL_PIECE_SIDES) {
        PictureFrame f = railFrame(sides, true);
        // Every open side ends exactly like the plain straight piece, so any
        // two pieces that meet there line up pixel for pixel.
        if (sides & 2) copyBlock(across, f, 0, 0, EDGE_STRIP, CELL);
        if (sides & 1) copyBlock(across, f, CELL - EDGE_STRIP, 0, CELL, CELL);
        if (sides & 8) copyBlock(upDown, f, 0, 0, CELL, EDGE_STRIP);
        if (sides & 4) copyBlock(upDown, f, 0, CELL - EDGE_STRIP, CELL, CELL);
        sprite.frames.push_back(f);
    }
    return sprite;
}

PictureSprite makeJunctionArrows() {
    // Sides in the clockwise order of the frame numbering.
    const int clockwise[4] = {SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM};
    PictureSprite sprite;
    for (int entry = 0; entry < 4; ++entry) {
        for (int steps = 1; steps <= 3; ++steps) {
            const Track t{clockwise[entry], clockwise[(entry + steps) % 4]};
            Canvas c(CELL, CELL);
            cairo_t* cr = c.cr();
            const double start = 0.18, tip = 0.97, neck = 0.55;
            // Shaft along the track, then a head pointing the way out.
            for (int pass = 0; pass < 2; ++pass) {
                const int steps2 = 16;
                for (int i = 0; i <= steps2; ++i) {
                    Point p, d;
                    t.at(start + (neck - start) * i / steps2, p, d);
                    if (i == 0)
                        cairo_move_to(cr, p.x, p.y);
                    else
                        cairo_line_to(cr, p.x, p.y);
                }
                cairo_set_line_width(cr, pass == 0 ? 10 : 5.5);
                setColour(cr, pass == 0 ? palette::OUTLINE : palette::YELLOW);
                cairo_stroke(cr);
                Point p, d, q, e;
                t.at(tip, p, d);
                t.at(neck - 0.04, q, e);
                const Point n = {-e.y, e.x};
                const double half = 10;
                cairo_move_to(cr, p.x, p.y);
                cairo_line_to(cr, q.x + n.x * half, q.y + n.y * half);
                cairo_line_to(cr, q.x - n.x * half, q.y - n.y * half);
                cairo_close_path(cr);
                if (pass == 0) {
                    cairo_set_line_width(cr, 4.5);
                    setColour(cr, palette::OUTLINE);
                    cairo_stroke(cr);
                } else {
                    setColour(cr, palette::YELLOW);
                    cairo_fill(cr);
                }
            }
            sprite.frames.push_back(c.toCentredFrame());
        }
    }
    return sprite;
}

}  // namespace pictures

// The decorations of the level editor (SPRITE_DECORATION): trees, bushes, flowers,
// rocks, a pond, houses, a barn, a windmill, a well, a haystack, a stump, a
// fence and fruit trees, seen from above with a soft shadow to the lower right.

#include <cmath>

#include "picture_table.h"
#include "pictures.h"

namespace pictures {

namespace {

// Paints one still picture per decoration index and gathers them into a sprite. The switch in
// decoration() builds its subject around the middle m of a fresh 80 x 80 canvas, through the
// helpers or in place, and makeDecorations() collects the frames in index order. Later shapes
// cover earlier ones, so the order of calls is the depth order, with a ground shadow, where there
// is one, painted first. Ellipses are circles added under a scaled matrix: cairo_restore brings
// back the matrix but leaves the path, so the fill or stroke that follows works at normal scale.
void shadow(cairo_t* cr, double x, double y, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setColour(cr, rgb8(0, 0, 0), 0.25);
    cairo_fill(cr);
}

// Trees stand a little from the front, like the houses: a trunk, then the
// crown above it, with light from the upper left.
void roundTree(cairo_t* cr, double m, double r, const Rgb& leaves, bool trunk = true) {
    // m serves as both x and y, so a tree can only be moved along the diagonal. The crown sits a
    // quarter radius above m; with m = 40 and r = 26 its middle is at 33.5, and the trunk runs
    // from 43.9 to 59.5, the height of the shadow's centre.
    const double crownY = m - r * 0.25;
    shadow(cr, m + r * 0.35, m + r * 0.75, r * 0.9, r * 0.45);
    if (trunk) {
        cairo_rectangle(cr, m - r * 0.14, crownY + r * 0.4, r * 0.28, r * 0.6);
        fillAndOutline(cr, palette::WOOD_DARK, 2);
    }
    // Five overlapping circles as {x, y, radius} in units of r. The widest comes last and covers
    // the inner outlines of the other four, so they read as one crown.
    const double lobes[][3] = {
        {-0.42, 0.12, 0.58}, {0.42, 0.12, 0.58}, {-0.2, -0.32, 0.6}, {0.25, -0.3, 0.56}, {0, 0.05, 0.62}};
    for (const auto& l : lobes) filledCircle(cr, m + l[0] * r, crownY + l[1] * r, l[2] * r, leaves, 2.5);
    // The highlights need a second pass: painted together with their lobes, they would be partly
    // hidden by the lobes that follow.
    for (const auto& l : lobes) {
        cairo_arc(cr, m + l[0] * r - r * 0.15, crownY + l[1] * r - r * 0.18, l[2] * r * 0.45, 0, 2 * M_PI);
        setColour(cr, palette::WHITE, 0.18);
        cairo_fill(cr);
    }
}

// Takes m for both x and y, as roundTree does. The trunk is painted first so that the lowest tier
// hides its upper end: for m = 40 and r = 24 it runs from 53.2 to 62.8 and that tier ends at about
// 54.4.
void pineTree(cairo_t* cr, double m, double r) {
    shadow(cr, m + r * 0.3, m + r * 0.85, r * 0.7, r * 0.35);
    cairo_rectangle(cr, m - r * 0.12, m + r * 0.55, r * 0.24, r * 0.4);
    fillAndOutline(cr, palette::WOOD_DARK, 2);
    // Three tiers of branches, the lowest widest.
    for (int tier = 0; tier < 3; ++tier) {
        // Tiers are 0.75 r high but start only 0.45 r apart, so each tip overlaps the tier above
        // by 0.3 r. The half width grows from 0.45 r to 0.89 r.
        const double top = m - r * 1.05 + tier * r * 0.45;
        const double half = r * (0.45 + tier * 0.22);
        const double bottom = top + r * 0.75;
        cairo_move_to(cr, m, top);
        cairo_line_to(cr, m + half, bottom);
        cairo_curve_to(cr, m + half * 0.4, bottom + r * 0.1, m - half * 0.4, bottom + r * 0.1, m - half,
                       bottom);
        cairo_close_path(cr);
        setVerticalGradient(cr, top, bottom, rgb8(70, 150, 90), rgb8(28, 92, 58));
        // fillAndOutline takes a flat colour, so gradient shapes are filled and outlined by hand.
        // The path must be preserved here, since a plain fill would clear it and leave nothing to
        // stroke.
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2);
        setColour(cr, palette::OUTLINE);
        cairo_stroke(cr);
    }
}

// A house seen from above and a little from the front: the roof's two
// slopes, then the front wall with its door and windows.
void house(cairo_t* cr, double m, double w, double h, const Rgb& roof, const Rgb& wall) {
    // The wall takes the lower 45 percent of the height. With m = 40 and h = 40 the roof starts at
    // 20, the wall at 42, and the ground line is at 60.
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
    // The roof follows the wall because its eaves hang 2 px over the wall's top edge and stand 4
    // px out on either side. The ridge is narrower than the eaves, which gives the slight view
    // from the front.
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
    // The rows of the roof gather in one path and are stroked once. For the 40 px high house they
    // fall at y = 25, 30, 35 and 40; the limit keeps them off the eaves.
    for (double y = top + 5; y < wallTop - 1; y += 5) {
        cairo_move_to(cr, m - w / 2 + 2, y);
        cairo_line_to(cr, m + w / 2 - 2, y);
    }
    cairo_set_line_width(cr, 1);
    setColour(cr, palette::OUTLINE, 0.35);
    cairo_stroke(cr);
    // The chimney comes last, over ridge and rows, and rises 5 px above the ridge.
    cairo_rectangle(cr, m + w * 0.2, top - 5, 6, 9);
    fillAndOutline(cr, palette::RED_DARK, 1.5);
}

// The outline depends on the seed and r alone, because the generator is created anew in each call.
// Drawing other rocks before or after does not change it.
void rock(cairo_t* cr, double x, double y, double r, uint32_t seed) {
    Random random(seed);
    shadow(cr, x + 3, y + 3, r, r * 0.8);
    // Starts from an empty path, so the first cairo_line_to has no current point and acts as a
    // move.
    cairo_new_path(cr);
    for (int i = 0; i < 9; ++i) {
        const double a = i * 2 * M_PI / 9;
        // Nine corners at equal angles, each with its own distance. For r = 13 they lie between
        // 9.75 and 13.65 px out, before the height is flattened to 85 percent.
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

// Scatters fourteen blooms around m. Each uses two random numbers, angle then distance, so adding
// another draw inside the loop would move the blooms after it.
void flowers(cairo_t* cr, double m, uint32_t seed) {
    Random random(seed);
    for (int i = 0; i < 14; ++i) {
        // The distance is uniform rather than the area, so blooms crowd towards the middle. The
        // farthest petal ends about 24 px from m, well inside the canvas's 40.
        const double a = random.range(0, 2 * M_PI), d = random.range(0, 18);
        const double x = m + d * std::cos(a), y = m + d * std::sin(a);
        const Rgb colours[] = {palette::RED, palette::YELLOW, palette::WHITE, palette::PURPLE};
        for (int p = 0; p < 5; ++p) {
            const double pa = p * 2 * M_PI / 5;
            filledCircle(cr, x + 3 * std::cos(pa), y + 3 * std::sin(pa), 2.5, colours[i % 4], 0.9);
        }
        // The yellow heart goes on after the five petals to cover the place where they meet.
        filledCircle(cr, x, y, 1.8, palette::GOLD, 0.6);
    }
}

// An index without a case of its own, from 15 up, gives the fruit trees. A new decoration
// therefore needs its own case as well as a larger DECORATION_FRAMES.
PictureFrame decoration(int index) {
    const int size = 80;
    const double m = size / 2.0;
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    switch (index) {
    case 0:
        roundTree(cr, m, 26, rgb8(70, 160, 70));
        break;
    case 1:
        pineTree(cr, m, 24);
        break;
    case 2:
        roundTree(cr, m, 14, rgb8(96, 170, 60), false);
        break;  // bush
    case 3:
        flowers(cr, m, 5);
        break;
    case 4:
        rock(cr, m, m, 13, 1);
        break;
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
        // Back to the plain matrix before the rim is stroked, so the 3 px line has the same width
        // all round. Under the 0.72 scale it would be thinner at the top and bottom.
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
        filledCircle(cr, m + 14, m + 8, 5, rgb8(80, 170, 80), 1.5);  // lily pad
        for (double x : {m - 28.0, m - 25.0, m + 26.0}) {
            cairo_move_to(cr, x, m + 10);
            cairo_line_to(cr, x + 1, m - 2);
            cairo_set_line_width(cr, 2);
            setColour(cr, palette::GREEN_DARK);
            cairo_stroke(cr);
            filledCircle(cr, x + 1, m - 3, 1.8, palette::WOOD_DARK, 0.6);
        }
        break;
    }
    case 7:
        house(cr, m, 44, 40, palette::RED, palette::CREAM);
        break;
    case 8:
        house(cr, m, 36, 34, palette::BLUE, rgb8(250, 224, 170));
        break;
    case 9:
        house(cr, m, 60, 44, rgb8(110, 70, 50), rgb8(190, 60, 44));
        break;  // barn
    case 10: {  // windmill: a tapering tower with a red cap, sails in front
        shadow(cr, m + 6, m + 30, 16, 6);
        cairo_move_to(cr, m - 9, m - 8);
        cairo_line_to(cr, m + 9, m - 8);
        cairo_line_to(cr, m + 13, m + 30);
        cairo_line_to(cr, m - 13, m + 30);
        cairo_close_path(cr);
        setVerticalGradient(cr, m - 8, m + 30, palette::CREAM, rgb8(214, 200, 170));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2.5);
        setColour(cr, palette::OUTLINE);
        cairo_stroke(cr);
        roundedRect(cr, m - 3.5, m + 19, 7, 11, 3.5);
        fillAndOutline(cr, palette::WOOD, 1.8);
        cairo_new_sub_path(cr);
        // Angles grow clockwise on screen because y points down, so PI to 2 PI is the upper half
        // of the circle. Closing the path gives the cap its flat lower edge.
        cairo_arc(cr, m, m - 8, 11, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fillAndOutline(cr, palette::RED, 2.5);
        for (int i = 0; i < 4; ++i) {
            cairo_save(cr);
            cairo_translate(cr, m, m - 8);
            // Sails stand at 45, 135, 225 and 315 degrees. The save and restore around each one
            // stop the turns from adding up.
            cairo_rotate(cr, M_PI / 4 + i * M_PI / 2);
            // In the sail's own axes the blade runs from 3 to 27 px out and lies on one side of
            // its spar. The hub, radius 3.5 and painted last, hides the inner ends.
            cairo_rectangle(cr, 3, 0, 24, 7);
            fillAndOutline(cr, palette::CREAM, 1.8);
            for (double x = 9; x < 27; x += 6) {
                cairo_move_to(cr, x, 0);
                cairo_line_to(cr, x, 7);
            }
            cairo_move_to(cr, 3, 0);
            cairo_line_to(cr, 27, 0);
            cairo_set_line_width(cr, 1.6);
            setColour(cr, palette::WOOD_DARK);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        filledCircle(cr, m, m - 8, 3.5, palette::IRON, 1.5);
        break;
    }
    case 11: {  // well: a stone rim and a little roof on two posts
        shadow(cr, m + 5, m + 16, 18, 6);
        cairo_rectangle(cr, m - 13, m - 4, 3, 20);
        fillAndOutline(cr, palette::WOOD, 1.5);
        cairo_rectangle(cr, m + 10, m - 4, 3, 20);
        fillAndOutline(cr, palette::WOOD, 1.5);
        // The rim covers the feet of both posts, which reach down to m + 16, so it has to follow
        // them.
        roundedRect(cr, m - 16, m + 4, 32, 14, 4);
        setVerticalGradient(cr, m + 4, m + 18, rgb8(196, 190, 176), rgb8(130, 124, 112));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2.5);
        setColour(cr, palette::OUTLINE);
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, m, m + 5);
        cairo_scale(cr, 1, 0.3);
        cairo_arc(cr, 0, 0, 14, 0, 2 * M_PI);
        cairo_restore(cr);
        fillAndOutline(cr, rgb8(40, 80, 150), 1.5);
        for (double x : {m - 8.0, m, m + 8.0}) {
            cairo_move_to(cr, x, m + 9);
            cairo_line_to(cr, x, m + 18);
        }
        cairo_set_line_width(cr, 1);
        setColour(cr, palette::OUTLINE, 0.4);
        cairo_stroke(cr);
        cairo_move_to(cr, m - 19, m - 3);
        cairo_line_to(cr, m, m - 15);
        cairo_line_to(cr, m + 19, m - 3);
        cairo_close_path(cr);
        fillAndOutline(cr, palette::RED_DARK, 2.2);
        cairo_move_to(cr, m + 2, m - 6);
        cairo_line_to(cr, m + 2, m + 3);
        cairo_set_line_width(cr, 1.2);
        setColour(cr, palette::OUTLINE);
        cairo_stroke(cr);
        roundedRect(cr, m - 1, m + 2, 6, 5, 1);
        fillAndOutline(cr, palette::WOOD, 1.2);
        break;
    }
    case 12: {  // haystack
        shadow(cr, m + 4, m + 4, 17, 15);
        filledCircle(cr, m, m, 17, rgb8(236, 196, 90), 2.5);
        for (int i = 0; i < 10; ++i) {
            const double a = i * M_PI / 5;
            cairo_move_to(cr, m + 5 * std::cos(a), m + 5 * std::sin(a));
            // The outer end is turned 0.2 radians further than the inner one, so the straws slant
            // around the stack instead of pointing straight out.
            cairo_line_to(cr, m + 15 * std::cos(a + 0.2), m + 15 * std::sin(a + 0.2));
        }
        cairo_set_line_width(cr, 1.5);
        setColour(cr, palette::GOLD_DARK);
        cairo_stroke(cr);
        break;
    }
    case 13: {  // tree stump
        shadow(cr, m + 3, m + 3, 10, 10);
        filledCircle(cr, m, m, 10, palette::WOOD, 2.5);
        for (double r : {7.0, 4.5, 2.0}) {
            cairo_arc(cr, m, m, r, 0, 2 * M_PI);
            cairo_set_line_width(cr, 1);
            setColour(cr, palette::WOOD_DARK);
            cairo_stroke(cr);
        }
        break;
    }
    case 14: {  // fence
        // Posts stand at x = 10, 22, 34, 46, 58 and 70. The steps are exact in a double, so <=
        // does include the last one.
        for (double x = m - 30; x <= m + 30; x += 12) {
            cairo_rectangle(cr, x - 2.5, m - 2.5, 5, 5);
            fillAndOutline(cr, palette::WOOD_DARK, 1.5);
        }
        cairo_rectangle(cr, m - 32, m - 1.2, 64, 2.4);
        fillAndOutline(cr, palette::WOOD, 1);
        break;
    }
    default: {  // a cluster of fruit trees
        // Passing m - 12 and m + 12 shifts both x and y, which puts the trees at (28, 28) and (52,
        // 52).
        roundTree(cr, m - 12, 12, rgb8(80, 170, 80));
        roundTree(cr, m + 12, 13, rgb8(70, 150, 60));
        for (int i = 0; i < 6; ++i)
            filledCircle(cr, m - 16 + i * 6.2, m - 4 + (i % 2) * 7, 1.8, palette::RED, 0.6);
        break;
    }
    }
    // The symmetric crop keeps the hot spot at the centre although shadows make the picture
    // lopsided: with 20 empty columns on the left and 10 on the right, 10 go from both sides.
    return cropFrame(c.toCentredFrame(), true);
}

}  // namespace

PictureSprite makeDecorations() {
    PictureSprite sprite;
    for (int i = 0; i < DECORATION_FRAMES; ++i) sprite.frames.push_back(decoration(i));
    return sprite;
}

}  // namespace pictures

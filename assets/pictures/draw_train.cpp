// The train seen from above: a green tank locomotive, its coal tender and
// four kinds of wagon. Each is drawn once in its own coordinates (heading up,
// centre at the origin) and turned for every frame the game uses.

#include <cmath>

#include "picture_table.h"
#include "pictures.h"

namespace pictures {

namespace {

constexpr double OUTLINE_W = 1.2;
constexpr double BODY_HALF_W = 11;   // bodies are 22 wide
constexpr double WHEEL_INNER = 8.6;  // wheels stick out a little at the sides
constexpr double WHEEL_OUTER = 11.9;
constexpr double CRANK = 2.6;         // how far the coupling rods swing fore and aft
constexpr int FRAME_SIZE = 56;        // large enough for any heading; cropped afterwards
constexpr double WHEEL_TURN_PX = 40;  // the wheels turn once every 40 pixels

enum ElementKind { KIND_LOCOMOTIVE, KIND_TENDER, KIND_VAN, KIND_OPEN, KIND_TANK, KIND_LOGS };

void rect(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
}

// One wheel on each side at axle position y; the light crank pin travels
// fore and aft with the phase so the wheel visibly turns.
void drawWheelPair(cairo_t* cr, double y, double halfLength, double phase) {
    for (int side = -1; side <= 1; side += 2) {
        const double x0 = side < 0 ? -WHEEL_OUTER : WHEEL_INNER;
        const double x1 = side < 0 ? -WHEEL_INNER : WHEEL_OUTER;
        roundedRect(cr, x0, y - halfLength, x1 - x0, 2 * halfLength, 1.2);
        fillAndOutline(cr, palette::IRON, OUTLINE_W * 0.8);
        // A real locomotive sets its two sides a quarter turn apart.
        const double pin = y + (halfLength - 1.6) * std::cos(phase + (side < 0 ? 0 : M_PI / 2));
        rect(cr, x0 + 0.6, pin - 1.1, x1 - 0.6, pin + 1.1);
        setColour(cr, palette::STEEL);
        cairo_fill(cr);
    }
}

void drawCouplingRods(cairo_t* cr, double y0, double y1, double phase) {
    for (int side = -1; side <= 1; side += 2) {
        const double shift = CRANK * std::cos(phase + (side < 0 ? 0 : M_PI / 2));
        const double x = side * (WHEEL_OUTER - 0.3);
        cairo_move_to(cr, x, y0 + shift);
        cairo_line_to(cr, x, y1 + shift);
        cairo_set_line_width(cr, 2.6);
        setColour(cr, palette::OUTLINE);
        cairo_stroke(cr);
        cairo_move_to(cr, x, y0 + shift);
        cairo_line_to(cr, x, y1 + shift);
        cairo_set_line_width(cr, 1.2);
        setColour(cr, palette::STEEL);
        cairo_stroke(cr);
    }
}

void drawBufferBeam(cairo_t* cr, double y, double facing, const Rgb& colour) {
    // Two round buffers at the outer edge of the beam, then the beam itself;
    // they end where the element's length ends.
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, side * 6.5, y + facing * 0.3, 1.5, 0, 2 * M_PI);
        fillAndOutline(cr, palette::STEEL, 0.8);
    }
    rect(cr, -BODY_HALF_W + 0.5, y - (facing < 0 ? 0 : 3.4), BODY_HALF_W - 0.5, y + (facing < 0 ? 3.4 : 0));
    fillAndOutline(cr, colour, OUTLINE_W);
}

void drawLocomotive(cairo_t* cr, double phase) {
    const double half = ELEMENT_LENGTH / 2.0;
    drawWheelPair(cr, -9, 3.6, phase);
    drawWheelPair(cr, 0, 3.6, phase);
    drawWheelPair(cr, 9, 3.6, phase);
    // Running plate.
    roundedRect(cr, -9.5, -half + 2, 19, 2 * half - 3, 2);
    fillAndOutline(cr, palette::IRON, OUTLINE_W);
    drawCouplingRods(cr, -9, 9, phase);
    drawBufferBeam(cr, -half + 1.5, -1, palette::FRONT_MARKER);
    drawBufferBeam(cr, half - 1.5, 1, palette::IRON);
    // Boiler, a cylinder with brass bands; the smokebox in front.
    roundedRect(cr, -7.4, -14.8, 14.8, 24, 3);
    setCylinderGradient(cr, -7.4, 7.4, rgb8(96, 200, 116), palette::GREEN_DARK);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, OUTLINE_W);
    setColour(cr, palette::OUTLINE);
    cairo_stroke(cr);
    roundedRect(cr, -7.4, -14.8, 14.8, 5.2, 2.5);
    setCylinderGradient(cr, -7.2, 7.2, rgb8(96, 96, 104), palette::IRON);
    cairo_fill_preserve(cr);
    setColour(cr, palette::OUTLINE);
    cairo_stroke(cr);
    for (double band : {-5.5, 4.0}) {
        rect(cr, -7.2, band - 0.8, 7.2, band + 0.8);
        setColour(cr, palette::GOLD);
        cairo_fill(cr);
    }
    // Chimney and dome.
    cairo_arc(cr, 0, -12.2, 3.0, 0, 2 * M_PI);
    fillAndOutline(cr, palette::IRON, OUTLINE_W);
    cairo_arc(cr, 0, -12.2, 1.6, 0, 2 * M_PI);
    setColour(cr, rgb8(10, 10, 12));
    cairo_fill(cr);
    cairo_arc(cr, 0, -0.8, 2.9, 0, 2 * M_PI);
    fillAndOutline(cr, palette::GOLD, OUTLINE_W);
    cairo_arc(cr, -0.8, -1.6, 1.0, 0, 2 * M_PI);
    setColour(cr, palette::CREAM);
    cairo_fill(cr);
    // Cab with a rounded roof.
    roundedRect(cr, -BODY_HALF_W + 0.5, 9, 2 * BODY_HALF_W - 1, 10.5, 2.5);
    setCylinderGradient(cr, -BODY_HALF_W, BODY_HALF_W, rgb8(190, 60, 52), palette::RED_DARK);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, OUTLINE_W);
    setColour(cr, palette::OUTLINE);
    cairo_stroke(cr);
    rect(cr, -6, 11.2, 6, 12.4);
    setColour(cr, palette::GOLD);
    cairo_fill(cr);
}

void drawTender(cairo_t* cr, double phase) {
    const double half = TENDER_LENGTH / 2.0;
    drawWheelPair(cr, -7, 3.8, phase);
    drawWheelPair(cr, 7, 3.8, phase);
    drawBufferBeam(cr, -half + 1.5, -1, palette::IRON);
    drawBufferBeam(cr, half - 1.5, 1, palette::IRON);
    roundedRect(cr, -BODY_HALF_W + 0.5, -half + 3, 2 * BODY_HALF_W - 1, 2 * half - 6, 2.5);
    fillAndOutline(cr, palette::GREEN, OUTLINE_W);
    // Coal heap with lumps, then the water filler at the back.
    roundedRect(cr, -7.5, -half + 5, 15, 2 * half - 14, 2);
    setColour(cr, rgb8(34, 34, 40));
    cairo_fill(cr);
    Random random(7);
    for (int i = 0; i < 26; ++i) {
        const double x = random.range(-6, 6);
        const double y = random.range(-half + 6.5, half - 10.5);
        cairo_arc(cr, x, y, random.range(0.8, 1.6), 0, 2 * M_PI);
        setColour(cr, mix(rgb8(60, 62, 72), rgb8(110, 112, 124), random.unit()));
        cairo_fill(cr);
    }
    cairo_arc(cr, 0, half - 6, 2.4, 0, 2 * M_PI);
    fillAndOutline(cr, palette::GOLD, OUTLINE_W);
}

void drawWagonChassis(cairo_t* cr, double phase) {
    const double half = ELEMENT_LENGTH / 2.0;
    drawWheelPair(cr, -9, 4.0, phase);
    drawWheelPair(cr, 9, 4.0, phase);
    drawBufferBeam(cr, -half + 1.5, -1, palette::IRON);
    drawBufferBeam(cr, half - 1.5, 1, palette::IRON);
}

void drawVan(cairo_t* cr, double phase) {
    drawWagonChassis(cr, phase);
    roundedRect(cr, -BODY_HALF_W, -17.5, 2 * BODY_HALF_W, 35, 3);
    setCylinderGradient(cr, -BODY_HALF_W, BODY_HALF_W, rgb8(110, 168, 240), palette::BLUE_DARK);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, OUTLINE_W);
    setColour(cr, palette::OUTLINE);
    cairo_stroke(cr);
    for (double y = -12.5; y <= 12.6; y += 5) {
        rect(cr, -BODY_HALF_W + 1.5, y - 0.5, BODY_HALF_W - 1.5, y + 0.5);
        setColour(cr, palette::CREAM, 0.75);
        cairo_fill(cr);
    }
    roundedRect(cr, -3, -4, 6, 8, 1.5);
    fillAndOutline(cr, palette::CREAM, 0.9);
}

void drawOpenWagon(cairo_t* cr, double phase) {
    drawWagonChassis(cr, phase);
    roundedRect(cr, -BODY_HALF_W, -17.5, 2 * BODY_HALF_W, 35, 2.5);
    fillAndOutline(cr, palette::ORANGE, OUTLINE_W);
    rect(cr, -8, -14.5, 8, 14.5);
    setColour(cr, palette::WOOD_DARK);
    cairo_fill(cr);
    // Two crates and a sack.
    roundedRect(cr, -7, -13.5, 9, 9, 1);
    fillAndOutline(cr, palette::YELLOW, 0.9);
    cairo_move_to(cr, -7, -13.5);
    cairo_line_to(cr, 2, -4.5);
    cairo_move_to(cr, 2, -13.5);
    cairo_line_to(cr, -7, -4.5);
    cairo_set_line_width(cr, 0.8);
    setColour(cr, palette::GOLD_DARK);
    cairo_stroke(cr);
    roundedRect(cr, -5, 1, 11, 11, 1);
    fillAndOutline(cr, rgb8(120, 200, 90), 0.9);
    cairo_move_to(cr, 0.5, 1);
    cairo_line_to(cr, 0.5, 12);
    cairo_move_to(cr, -5, 6.5);
    cairo_line_to(cr, 6, 6.5);
    cairo_set_line_width(cr, 0.8);
    setColour(cr, palette::GREEN_DARK);
    cairo_stroke(cr);
    cairo_arc(cr, 4.5, -8.5, 2.8, 0, 2 * M_PI);
    fillAndOutline(cr, palette::CREAM, 0.9);
}

void drawTankWagon(cairo_t* cr, double phase) {
    drawWagonChassis(cr, phase);
    rect(cr, -9.5, -17.5, 9.5, 17.5);
    fillAndOutline(cr, palette::IRON, OUTLINE_W);
    roundedRect(cr, -BODY_HALF_W + 0.5, -16.5, 2 * BODY_HALF_W - 1, 33, 8);
    setCylinderGradient(cr, -BODY_HALF_W, BODY_HALF_W, rgb8(250, 250, 252), rgb8(140, 146, 160));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, OUTLINE_W);
    setColour(cr, palette::OUTLINE);
    cairo_stroke(cr);
    for (double band : {-8.0, 8.0}) {
        rect(cr, -BODY_HALF_W + 0.8, band - 1.1, BODY_HALF_W - 0.8, band + 1.1);
        setColour(cr, palette::PURPLE);
        cairo_fill(cr);
    }
    cairo_arc(cr, 0, 0, 3.6, 0, 2 * M_PI);
    fillAndOutline(cr, palette::PURPLE, OUTLINE_W);
    cairo_arc(cr, 0, 0, 1.5, 0, 2 * M_PI);
    setColour(cr, palette::STEEL);
    cairo_fill(cr);
}

void drawLogWagon(cairo_t* cr, double phase) {
    drawWagonChassis(cr, phase);
    rect(cr, -BODY_HALF_W, -17.5, BODY_HALF_W, 17.5);
    fillAndOutline(cr, palette::WOOD, OUTLINE_W);
    for (double x : {-6.6, 0.0, 6.6}) {
        roundedRect(cr, x - 3.3, -16.5, 6.6, 33, 3.2);
        setCylinderGradient(cr, x - 3.3, x + 3.3, rgb8(196, 140, 84), rgb8(110, 66, 30));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.9);
        setColour(cr, palette::OUTLINE);
        cairo_stroke(cr);
        for (double end : {-14.6, 14.6}) {
            cairo_arc(cr, x, end, 1.7, 0, 2 * M_PI);
            setColour(cr, rgb8(236, 198, 140));
            cairo_fill(cr);
        }
    }
    // Stakes that hold the load.
    for (double y : {-9.0, 9.0}) {
        for (int side = -1; side <= 1; side += 2) {
            rect(cr, side * BODY_HALF_W - 1, y - 1, side * BODY_HALF_W + 1, y + 1);
            fillAndOutline(cr, palette::RED_DARK, 0.6);
        }
    }
}

// The frame for heading `degrees` (0 up, counter-clockwise) with the wheels
// at `phase`, cropped around its centre.
PictureFrame elementFrame(int kind, double degrees, double phase) {
    Canvas c(FRAME_SIZE, FRAME_SIZE);
    cairo_t* cr = c.cr();
    cairo_translate(cr, FRAME_SIZE / 2.0, FRAME_SIZE / 2.0);
    // Screen y grows downwards, so a counter-clockwise heading is a negative
    // Cairo rotation.
    cairo_rotate(cr, -degrees * M_PI / 180.0);
    drawTrainElement(cr, kind, phase);
    return cropFrame(c.toCentredFrame(), true);
}

}  // namespace

void drawTrainElement(cairo_t* cr, int kind, double phase) {
    switch (kind) {
    case KIND_LOCOMOTIVE:
        drawLocomotive(cr, phase);
        break;
    case KIND_TENDER:
        drawTender(cr, phase);
        break;
    case KIND_VAN:
        drawVan(cr, phase);
        break;
    case KIND_OPEN:
        drawOpenWagon(cr, phase);
        break;
    case KIND_TANK:
        drawTankWagon(cr, phase);
        break;
    default:
        drawLogWagon(cr, phase);
        break;
    }
}

PictureSprite makeTrainElement(int kind) {
    // Heading of each axis group and the sign that turns the frame's
    // position along the axis into distance travelled forward.
    struct AxisGroup {
        double degrees;
        double forward;
    };
    const AxisGroup groups[] = {{0, -1}, {180, 1}, {90, -1}, {270, 1}};
    PictureSprite sprite;
    for (const AxisGroup& g : groups) {
        for (int k = 0; k < AXIS_GROUP_FRAMES; ++k) {
            const double phase = 2 * M_PI * g.forward * k / WHEEL_TURN_PX;
            sprite.frames.push_back(elementFrame(kind, g.degrees, phase));
        }
    }
    for (int n = 0; n < TURNING_FRAMES; ++n) {
        sprite.frames.push_back(elementFrame(kind, n * TURNING_STEP_DEGREES, 0));
    }
    return sprite;
}

}  // namespace pictures

// The options screen's pictures, which stand for their rows without words:
// a turning globe for the language (24), dancing notes for the music (25), a
// loudspeaker sending out waves for the effects (26), a full screen and a
// window for the screen row (27, 28), and a little station (29).

#include <algorithm>
#include <cmath>

#include "picture_table.h"
#include "pictures.h"

namespace pictures {

namespace {

// Draws the options pictures, some animated and some still. The animated ones are pure functions
// of the frame number whose motion has a whole period over the frame count, so the last frame
// leads back into the first. The globe is computed pixel by pixel in the surface's memory and then
// outlined with Cairo; the other pictures are Cairo paths throughout. The music and effects icons
// share a square of ICON_SIZE, a round badge and a wider first frame, while both screen pictures
// share one monitor. The make functions at the end collect the frames, with the hot spot at the
// centre of each canvas.
constexpr int ICON_SIZE = 66;
// The outline is stroked at 30.5 with width 3 and so reaches 32, which just fits the half size of
// 33. A larger radius would cut it off at the borders.
constexpr double GLOBE_RADIUS = 30;
constexpr int GLOBE_SAMPLES = 3;  // per pixel side, for smooth edges

// A point on the unit sphere: x to the right, y towards the north pole, z towards the viewer when
// nothing is turned. isLand relies on the length being 1.
struct Vec3 {
    double x, y, z;
};

// Land: a few round patches on the sphere, in latitude and longitude
// degrees with an angular radius.
struct LandPatch {
    double lat, lon, radius;
};
// South and west are negative. Neighbouring patches may overlap and merge into one land mass, and
// their order does not matter, since one hit is enough.
constexpr LandPatch LAND[] = {{48, 10, 16},   {52, 35, 14},   {60, 80, 20},   {40, 100, 18},  {10, 20, 20},
                              {-5, 25, 16},   {-22, 28, 12},  {45, -100, 22}, {60, -110, 14}, {20, -95, 10},
                              {-10, -60, 16}, {-30, -65, 11}, {-25, 135, 14}, {70, -40, 9},   {25, 78, 10}};

// Latitude 0, longitude 0 gives (0, 0, 1), facing the viewer; longitude 90 gives (1, 0, 0) and
// latitude 90 gives (0, 1, 0).
Vec3 direction(double latDeg, double lonDeg) {
    const double la = latDeg * M_PI / 180, lo = lonDeg * M_PI / 180;
    return {std::cos(la) * std::sin(lo), std::sin(la), std::cos(la) * std::cos(lo)};
}

// The dot product of two unit vectors is the cosine of the angle between them. A cosine falls as
// the angle grows, so a point lies inside a patch of 20 degrees when the product is above about
// 0.94.
bool isLand(const Vec3& p) {
    for (const LandPatch& patch : LAND) {
        const Vec3 c = direction(patch.lat, patch.lon);
        const double dot = p.x * c.x + p.y * c.y + p.z * c.z;
        if (dot > std::cos(patch.radius * M_PI / 180)) return true;
    }
    return false;
}

// Works backwards from the image: each sample is lifted onto the front of the sphere, turned back
// to its place on the globe and coloured by what lies there.
PictureFrame globeFrame(int frame) {
    Canvas c(ICON_SIZE, ICON_SIZE);
    cairo_surface_t* s = c.surface();
    // Cairo must finish any pending drawing before the pixels are touched directly;
    // cairo_surface_mark_dirty below tells it afterwards that they have changed.
    cairo_surface_flush(s);
    uint8_t* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // Frame GLOBE_FRAMES would be a full turn, the same as frame 0, so the loop closes without a
    // repeated picture.
    const double turn = 2 * M_PI * frame / GLOBE_FRAMES;
    const double tilt = 0.35;
    const double m = ICON_SIZE / 2.0;
    for (int y = 0; y < ICON_SIZE; ++y) {
        for (int x = 0; x < ICON_SIZE; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < GLOBE_SAMPLES; ++sy) {
                for (int sx = 0; sx < GLOBE_SAMPLES; ++sx) {
                    // Sample position in units of the radius, measured from the centre. py is
                    // flipped because image rows grow downwards while the globe's y points north.
                    const double px = (x + (sx + 0.5) / GLOBE_SAMPLES - m) / GLOBE_RADIUS;
                    const double py = (m - (y + (sy + 0.5) / GLOBE_SAMPLES)) / GLOBE_RADIUS;
                    const double d2 = px * px + py * py;
                    // Samples outside the disc add neither colour nor alpha, which gives the edge
                    // its partial cover. The test also keeps the square root below from a negative
                    // argument.
                    if (d2 > 1) continue;
                    const double pz = std::sqrt(1 - d2);
                    // Undo the tilt, then the turn, to find the point on the globe.
                    const double y1 = py * std::cos(tilt) + pz * std::sin(tilt);
                    const double z1 = -py * std::sin(tilt) + pz * std::cos(tilt);
                    // At the centre of the disc the tilt alone gives latitude 20 degrees, and the
                    // longitude there is minus the turn: a quarter turn shows 90 west. Land
                    // therefore drifts from left to right as frames advance.
                    const double x2 = px * std::cos(turn) - z1 * std::sin(turn);
                    const double z2 = px * std::sin(turn) + z1 * std::cos(turn);
                    const Vec3 p{x2, y1, z2};
                    // Uses the untransformed px, py and pz, so the light stays at the upper left
                    // while the globe turns beneath it. The centre gets 0.45 + 0.6 * 0.75 = 0.9.
                    const double light =
                        std::clamp(0.45 + 0.6 * (-0.4 * px + 0.5 * py + 0.75 * pz), 0.3, 1.1);
                    // On a unit sphere |y| is the sine of the latitude: land turns white beyond
                    // about 62 degrees, and the next test whitens sea as well beyond about 68.
                    Rgb colour =
                        isLand(p) ? (std::fabs(p.y) > 0.88 ? palette::WHITE : palette::GREEN) : palette::BLUE;
                    if (std::fabs(p.y) > 0.93) colour = palette::WHITE;
                    // Light can slightly exceed 1. Without the cap a white sample could pass 255
                    // and carry into the neighbouring channel when the pixel is packed.
                    r += std::min(1.0, colour.r * light);
                    g += std::min(1.0, colour.g * light);
                    b += std::min(1.0, colour.b * light);
                    a += 1;
                }
            }
            // Colours are divided by the number of samples, not by those that hit, which yields
            // the premultiplied alpha that ARGB32 expects. With 3 of 9 samples inside, alpha is 85
            // and no channel exceeds it.
            const double n = GLOBE_SAMPLES * GLOBE_SAMPLES;
            // The stride counts bytes and may exceed the row's pixels, so the row offset is
            // applied to the byte pointer before the cast.
            uint32_t* out = reinterpret_cast<uint32_t*>(data + y * stride) + x;
            *out = (uint32_t(a / n * 255 + 0.5) << 24) | (uint32_t(r / n * 255 + 0.5) << 16) |
                   (uint32_t(g / n * 255 + 0.5) << 8) | uint32_t(b / n * 255 + 0.5);
        }
    }
    cairo_surface_mark_dirty(s);
    cairo_t* cr = c.cr();
    cairo_arc(cr, m, m, GLOBE_RADIUS + 0.5, 0, 2 * M_PI);
    cairo_set_line_width(cr, 3);
    setColour(cr, palette::OUTLINE);
    cairo_stroke(cr);
    // A glint on the sea.
    cairo_arc(cr, m - 11, m - 12, 5, 0, 2 * M_PI);
    setColour(cr, palette::WHITE, 0.35);
    cairo_fill(cr);
    return c.toCentredFrame();
}

// Expects the origin at the corner of the icon square, so centreIconSquare has to run first. With
// its stroke the disc reaches 32.5 of the 33 px available.
void iconBadge(cairo_t* cr) {
    const double m = ICON_SIZE / 2.0;
    cairo_arc(cr, m, m, 31, 0, 2 * M_PI);
    setVerticalGradient(cr, m - 31, m + 31, rgb8(255, 236, 180), palette::GOLD);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColour(cr, palette::OUTLINE);
    cairo_stroke(cr);
}

// Only adds the tilted ellipse to the path; the caller strokes or fills it. Restoring the matrix
// first keeps that stroke even in width.
void noteHead(cairo_t* cr, double x, double y) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -0.45);
    cairo_scale(cr, 1.3, 0.95);
    cairo_arc(cr, 0, 0, 5, 0, 2 * M_PI);
    cairo_restore(cr);
}

// The width of frame `frame` of a row icon whose first frame is
// `firstWidth` wide. The first frame's width places the row's hot zone and
// selection arrows, so that frame is wider than the icon, with transparent
// margins; the others, which nothing measures, keep to the icon and spare
// the handheld's memory.
int rowIconWidth(int frame, int firstWidth) { return frame == 0 ? firstWidth : ICON_SIZE; }

// The icon's square at the centre of a canvas `width` wide.
void centreIconSquare(cairo_t* cr, int width) { cairo_translate(cr, (width - ICON_SIZE) / 2.0, 0); }

PictureFrame musicFrame(int frame) {
    const double t = double(frame) / ICON_FRAMES;
    const int width = rowIconWidth(frame, MUSIC_ICON_FRAME_W);
    Canvas c(width, ICON_SIZE);
    cairo_t* cr = c.cr();
    // Shifts by half the extra width: on a canvas 100 wide the square starts at 17, and its
    // middle, 17 + 33, is again the canvas's middle.
    centreIconSquare(cr, width);
    iconBadge(cr);
    const double bounce = 3 * std::sin(2 * M_PI * t);
    // The sway, about 7 degrees at most, runs one radian ahead of the hop, so the two do not peak
    // together.
    const double sway = 0.12 * std::sin(2 * M_PI * t + 1);
    // The badge is already painted and stays still; only what follows moves. The turn comes before
    // the lift, so the notes hop along their own tilted axis.
    cairo_translate(cr, ICON_SIZE / 2.0, ICON_SIZE / 2.0 + 2);
    cairo_rotate(cr, sway);
    cairo_translate(cr, 0, -bounce);
    // Two notes joined by a beam: the dark outline first, then the colour.
    const double x1 = -12, x2 = 10, y1 = 12, y2 = 7, stem = 5.5;
    // Kept as a lambda because cairo_stroke clears the path, and the same lines are needed for the
    // outline and again for the colour. The second beam runs 4 px below the first.
    auto stemsAndBeam = [&]() {
        cairo_move_to(cr, x1 + stem, y1 - 1);
        cairo_line_to(cr, x1 + stem, -15);
        cairo_line_to(cr, x2 + stem, -20);
        cairo_line_to(cr, x2 + stem, y2 - 1);
        cairo_move_to(cr, x1 + stem, -11);
        cairo_line_to(cr, x2 + stem, -16);
    };
    stemsAndBeam();
    // The purple stroke that follows is 3 wide, which leaves 2 px of dark border on both sides.
    cairo_set_line_width(cr, 7);
    setColour(cr, palette::OUTLINE);
    cairo_stroke(cr);
    noteHead(cr, x1, y1);
    noteHead(cr, x2, y2);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    stemsAndBeam();
    cairo_set_line_width(cr, 3);
    setColour(cr, palette::PURPLE);
    cairo_stroke(cr);
    noteHead(cr, x1, y1);
    noteHead(cr, x2, y2);
    cairo_fill(cr);
    return c.toCentredFrame();
}

PictureFrame speakerFrame(int frame) {
    const double t = double(frame) / ICON_FRAMES;
    const int width = rowIconWidth(frame, EFFECTS_ICON_FRAME_W);
    Canvas c(width, ICON_SIZE);
    cairo_t* cr = c.cr();
    centreIconSquare(cr, width);
    iconBadge(cr);
    // The origin lies 9 px left of the middle to leave room for the waves. The widest one reaches
    // 24 + 5 + 28 + 3 = 60 of the icon's 66 px.
    cairo_translate(cr, ICON_SIZE / 2.0 - 9, ICON_SIZE / 2.0);
    // The loudspeaker: a box and a cone.
    cairo_move_to(cr, -13, -6);
    cairo_line_to(cr, -5, -6);
    cairo_line_to(cr, 5, -15);
    cairo_line_to(cr, 5, 15);
    cairo_line_to(cr, -5, 6);
    cairo_line_to(cr, -13, 6);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 3);
    setColour(cr, palette::OUTLINE);
    // The outline goes first here, and the fill then covers its inner half, leaving a border of
    // 1.5 px.
    cairo_stroke_preserve(cr);
    setVerticalGradient(cr, -15, 15, rgb8(120, 180, 250), palette::BLUE_DARK);
    cairo_fill(cr);
    // Three waves travelling outwards, each fading as it goes.
    for (int k = 0; k < 3; ++k) {
        // The waves run a third of a cycle apart: at t = 0 their phases are 0, 1/3 and 2/3, with
        // radii 8, about 14.7 and about 21.3. fmod sends a finished wave back to the start.
        const double phase = std::fmod(t + k / 3.0, 1.0);
        const double r = 8 + 20 * phase;
        // Alpha climbs to 1 over the first 15 percent and falls to 0 at the end. It is zero at
        // both ends, so the jump from radius 28 back to 8 cannot be seen.
        const double alpha = phase < 0.15 ? phase / 0.15 : 1 - (phase - 0.15) / 0.85;
        cairo_new_sub_path(cr);
        cairo_arc(cr, 5, 0, r, -0.75, 0.75);
        cairo_set_line_width(cr, 6);
        setColour(cr, palette::OUTLINE, alpha);
        cairo_stroke(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 5, 0, r, -0.75, 0.75);
        cairo_set_line_width(cr, 3);
        setColour(cr, palette::RED, alpha);
        cairo_stroke(cr);
    }
    return c.toCentredFrame();
}

// A small landscape: sky, hill, sun; the picture shown on the screens.
void miniLandscape(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // Confines the paint and the shapes below to the rectangle, since cairo_paint would otherwise
    // flood the canvas. The restore at the end lifts the clip.
    cairo_clip(cr);
    setVerticalGradient(cr, y, y + h, rgb8(110, 180, 240), rgb8(190, 226, 250));
    cairo_paint(cr);
    cairo_arc(cr, x + w * 0.78, y + h * 0.28, h * 0.16, 0, 2 * M_PI);
    setColour(cr, palette::YELLOW);
    cairo_fill(cr);
    cairo_move_to(cr, x, y + h * 0.7);
    cairo_curve_to(cr, x + w * 0.3, y + h * 0.4, x + w * 0.6, y + h * 0.55, x + w, y + h * 0.6);
    cairo_line_to(cr, x + w, y + h);
    cairo_line_to(cr, x, y + h);
    cairo_close_path(cr);
    setColour(cr, palette::GRASS);
    cairo_fill(cr);
    cairo_rectangle(cr, x, y + h * 0.86, w, h * 0.05);
    setColour(cr, palette::STEEL_DARK);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Painted from back to front: the foot hides the lower end of the neck, and the case its upper
// end. For h = 84 the neck spans 64 to 76, the foot starts at 74 and the case ends at 67.
void monitor(cairo_t* cr, double w, double h) {
    roundedRect(cr, w / 2 - 10, h - 20, 20, 12, 2);
    fillAndOutline(cr, palette::IRON, 2.5);
    roundedRect(cr, w / 2 - 24, h - 10, 48, 8, 3);
    fillAndOutline(cr, palette::IRON, 2.5);
    roundedRect(cr, 3, 3, w - 6, h - 20, 7);
    fillAndOutline(cr, rgb8(60, 60, 70), 3);
}

// (x, y) is the tip; dx and dy are 1 or -1 and give the outward direction. At the top left, tip
// (11, 11) with -1, -1 has its other corners at (22, 11) and (11, 22).
void cornerArrow(cairo_t* cr, double x, double y, double dx, double dy) {
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x - dx * 11, y);
    cairo_line_to(cr, x, y - dy * 11);
    cairo_close_path(cr);
    fillAndOutline(cr, palette::YELLOW, 2);
}

}  // namespace

PictureSprite makeGlobe() {
    PictureSprite sprite;
    for (int f = 0; f < GLOBE_FRAMES; ++f) sprite.frames.push_back(globeFrame(f));
    return sprite;
}

PictureSprite makeMusicIcon() {
    PictureSprite sprite;
    for (int f = 0; f < ICON_FRAMES; ++f) sprite.frames.push_back(musicFrame(f));
    return sprite;
}

PictureSprite makeEffectsIcon() {
    PictureSprite sprite;
    for (int f = 0; f < ICON_FRAMES; ++f) sprite.frames.push_back(speakerFrame(f));
    return sprite;
}

// Both modes use the same canvas and monitor, so changing from one picture to the other leaves the
// monitor in place.
PictureSprite makeScreenModePicture(bool fullScreen) {
    const int w = 110, h = 84;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    monitor(cr, w, h);
    // The screen area follows from monitor(): its case spans 3 to 107 across and 3 to 67 down, and
    // this leaves a frame of 6 px on all sides. Change the two together.
    const double sx = 9, sy = 9, sw = w - 18, sh = h - 32;
    if (fullScreen) {
        // The picture fills the whole screen; arrows push out to its corners.
        miniLandscape(cr, sx, sy, sw, sh);
        cornerArrow(cr, sx + 2, sy + 2, -1, -1);
        cornerArrow(cr, sx + sw - 2, sy + 2, 1, -1);
        cornerArrow(cr, sx + 2, sy + sh - 2, -1, 1);
        cornerArrow(cr, sx + sw - 2, sy + sh - 2, 1, 1);
    } else {
        // A desktop with the game in a small window.
        cairo_rectangle(cr, sx, sy, sw, sh);
        setColour(cr, rgb8(70, 110, 150));
        cairo_fill(cr);
        const double wx = sx + 18, wy = sy + 8, ww = sw - 36, wh = sh - 16;
        cairo_rectangle(cr, wx, wy, ww, wh);
        fillAndOutline(cr, palette::CREAM, 2);
        // The window is 56 x 36, and the landscape fills 52 x 26 of it, below the title bar and 2
        // px from the other edges.
        miniLandscape(cr, wx + 2, wy + 8, ww - 4, wh - 10);
        cairo_rectangle(cr, wx, wy, ww, 7);
        fillAndOutline(cr, palette::BLUE_DARK, 2);
        cairo_arc(cr, wx + ww - 4.5, wy + 3.5, 2, 0, 2 * M_PI);
        setColour(cr, palette::RED);
        cairo_fill(cr);
    }
    PictureSprite sprite;
    sprite.frames.push_back(c.toCentredFrame());
    return sprite;
}

PictureSprite makeOptionsPicture() {
    const int w = 240, h = 180;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // Platform and track.
    cairo_rectangle(cr, 6, h - 22, w - 12, 8);
    fillAndOutline(cr, palette::STEEL_DARK, 2);
    // The platform's top, h - 46 = 134, is where the walls and the door end by fixed numbers.
    // Another height would move the platform but not the building.
    roundedRect(cr, 10, h - 46, 170, 24, 3);
    fillAndOutline(cr, rgb8(196, 180, 150), 2.5);
    // Station building: walls, door, windows, clock, roof.
    cairo_rectangle(cr, 28, 58, 130, 76);
    fillAndOutline(cr, palette::CREAM, 2.5);
    roundedRect(cr, 80, 88, 26, 46, 12);
    fillAndOutline(cr, palette::WOOD, 2.5);
    for (double x : {40.0, 122.0}) {
        roundedRect(cr, x, 82, 26, 30, 10);
        fillAndOutline(cr, rgb8(140, 200, 240), 2.5);
        cairo_move_to(cr, x + 13, 82);
        cairo_line_to(cr, x + 13, 112);
        cairo_set_line_width(cr, 2);
        setColour(cr, palette::OUTLINE);
        cairo_stroke(cr);
    }
    // The gable is centred on x = 93 like the walls, and its eaves at 62 cover the wall's top edge
    // at 58.
    cairo_move_to(cr, 14, 62);
    cairo_line_to(cr, 93, 16);
    cairo_line_to(cr, 172, 62);
    cairo_close_path(cr);
    setVerticalGradient(cr, 16, 62, rgb8(236, 90, 70), palette::RED_DARK);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColour(cr, palette::OUTLINE);
    cairo_stroke(cr);
    cairo_arc(cr, 93, 44, 11, 0, 2 * M_PI);
    fillAndOutline(cr, palette::WHITE, 2.5);
    cairo_move_to(cr, 93, 44);
    cairo_line_to(cr, 93, 36);
    cairo_move_to(cr, 93, 44);
    cairo_line_to(cr, 99, 46);
    cairo_set_line_width(cr, 2);
    setColour(cr, palette::OUTLINE);
    cairo_stroke(cr);
    // A signal beside the platform, showing green.
    cairo_rectangle(cr, 203, 40, 6, h - 60);
    fillAndOutline(cr, palette::IRON, 2);
    roundedRect(cr, 192, 18, 28, 52, 8);
    fillAndOutline(cr, rgb8(40, 40, 46), 2.5);
    cairo_arc(cr, 206, 32, 7, 0, 2 * M_PI);
    fillAndOutline(cr, rgb8(90, 30, 30), 1.5);
    cairo_arc(cr, 206, 55, 7, 0, 2 * M_PI);
    fillAndOutline(cr, rgb8(90, 250, 120), 1.5);
    // The glow is wider than the lamp, 11 against 7, and translucent, so it goes over the lit lamp
    // and spills onto the dark box.
    cairo_arc(cr, 206, 55, 11, 0, 2 * M_PI);
    setColour(cr, rgb8(120, 255, 140), 0.3);
    cairo_fill(cr);
    PictureSprite sprite;
    sprite.frames.push_back(c.toCentredFrame());
    return sprite;
}

}  // namespace pictures

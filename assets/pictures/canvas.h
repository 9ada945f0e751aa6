// The drawing kit shared by every picture: Cairo surfaces turned into
// record frames, the palette of the toy-railway look, outlined shapes and
// Pango text.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <string>

#include "picture_table.h"
#include "sprite_record.h"

namespace pictures {

struct Rgb {
    double r, g, b;
};

constexpr Rgb rgb8(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

// The palette: warm, saturated toy colours with one dark outline colour.
namespace palette {
constexpr Rgb OUTLINE = rgb8(42, 26, 14);
constexpr Rgb CREAM = rgb8(255, 244, 214);
constexpr Rgb GOLD = rgb8(246, 190, 52);
constexpr Rgb GOLD_DARK = rgb8(178, 118, 20);
constexpr Rgb RED = rgb8(214, 48, 40);
constexpr Rgb RED_DARK = rgb8(132, 26, 24);
constexpr Rgb GREEN = rgb8(46, 142, 72);
constexpr Rgb GREEN_DARK = rgb8(24, 84, 44);
constexpr Rgb BOARD_GREEN = rgb8(38, 92, 56);
constexpr Rgb BOARD_GREEN_DARK = rgb8(22, 60, 36);
constexpr Rgb BLUE = rgb8(48, 112, 200);
constexpr Rgb BLUE_DARK = rgb8(26, 60, 122);
constexpr Rgb PURPLE = rgb8(142, 64, 178);
constexpr Rgb ORANGE = rgb8(240, 128, 32);
constexpr Rgb YELLOW = rgb8(255, 214, 40);
constexpr Rgb STEEL = rgb8(200, 206, 216);
constexpr Rgb STEEL_DARK = rgb8(92, 98, 112);
constexpr Rgb IRON = rgb8(50, 50, 58);
constexpr Rgb WOOD = rgb8(150, 96, 52);
constexpr Rgb WOOD_DARK = rgb8(96, 58, 30);
constexpr Rgb WHITE = rgb8(255, 255, 255);
constexpr Rgb SKY = rgb8(136, 196, 240);
constexpr Rgb GRASS = rgb8(104, 170, 72);
constexpr Rgb GRASS_DARK = rgb8(78, 140, 56);
constexpr Rgb FRONT_MARKER = rgb8(FRONT_MARKER_R, FRONT_MARKER_G, FRONT_MARKER_B);
}  // namespace palette

// A Cairo image surface with its context; ARGB32 for 4-byte frames, RGB24
// for opaque ones.
class Canvas {
public:
    Canvas(int width, int height, bool opaque = false);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return context; }
    cairo_surface_t* surface() const { return image; }
    int width() const { return w; }
    int height() const { return h; }

    // The picture as a record frame with straight alpha (or RGB when opaque).
    PictureFrame toFrame(int hotX, int hotY) const;
    PictureFrame toCentredFrame() const { return toFrame(w / 2, h / 2); }

private:
    int w;
    int h;
    bool isOpaque;
    cairo_surface_t* image;
    cairo_t* context;
};

// Crops a 4-byte frame to its visible pixels while keeping the hot spot at
// the same place of the picture; with `symmetric` the crop keeps the hot
// spot at the centre (equal margins cut on opposite sides).
PictureFrame cropFrame(const PictureFrame& frame, bool symmetric);

// Paints a 4-byte (or 3-byte) frame with its top-left corner at (x, y).
void paintFrame(cairo_t* cr, const PictureFrame& frame, double x, double y);

void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);
// Fills the current path with `fill`, then strokes it with the outline.
void fillAndOutline(cairo_t* cr, const Rgb& fill, double outlineWidth, const Rgb& outline = palette::OUTLINE);
// A circle filled and outlined.
void filledCircle(cairo_t* cr, double x, double y, double r, const Rgb& fill, double outlineWidth);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A vertical linear gradient from `top` to `bottom` over y0..y1, set as source.
void setVerticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom);
// A gradient across x0..x1 that is dark at both sides and light in the middle:
// the shading of a cylinder seen from above.
void setCylinderGradient(cairo_t* cr, double x0, double x1, Rgb light, Rgb dark);
Rgb mix(Rgb a, Rgb b, double t);

// A repeatable pseudo-random sequence, so textures are the same every build.
class Random {
public:
    explicit Random(uint32_t seed) : state(seed * 2654435761u + 1u) {}
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    double unit() { return (next() & 0xFFFFFF) / double(0x1000000); }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }

private:
    uint32_t state;
};

// ---------------------------------------------------------------------------
// Text, drawn with Pango from the fonts the install script brings.

constexpr const char* FONT_ROUNDED = "Comfortaa Bold";
constexpr const char* FONT_PLAIN = "DejaVu Sans Bold";
constexpr const char* FONT_NARROW = "DejaVu Sans Condensed Bold";

struct TextStyle {
    const char* family = FONT_ROUNDED;
    double sizePx = 32;
    Rgb fillTop = palette::CREAM;
    Rgb fillBottom = palette::GOLD;
    Rgb outline = palette::OUTLINE;
    double outlineWidth = 5;  // the full stroke width; half of it lies outside the letters
    double shadow = 2;        // offset of the dark shadow under the letters, 0 for none
    double widthScale = 1;    // below 1 squeezes the letters, never their outline
};

// Ink rectangle of `text` in pixels relative to the layout origin.
struct TextBox {
    double x, y, w, h;
    double baseline;  // distance from the layout origin to the baseline
};

TextBox measureText(const std::string& text, const TextStyle& style);
// Draws `text` with its layout origin at (x, y), outline and shadow included.
void drawText(cairo_t* cr, const std::string& text, const TextStyle& style, double x, double y);
// A frame holding `text` alone, margins `padX`/`padY` around the outline,
// hot spot at the centre. The size is shrunk until the picture fits
// maxWidth x maxHeight (0: no limit).
PictureFrame textPicture(const std::string& text, TextStyle style, int padX, int padY, int maxWidth,
                         int maxHeight);

// Fonts render the same at every build: no hinting, grey antialiasing.
void setUpFontOptions(cairo_t* cr, PangoLayout* layout);

// Called once, when no more text is drawn: gives back the font map, the font
// configuration and Cairo's caches, which the libraries would otherwise keep
// to the end of the process (and a leak checker would count).
void releaseFontCaches();

// Held by a program's main: releases the font caches however it ends.
struct FontCachesRelease {
    FontCachesRelease() = default;
    FontCachesRelease(const FontCachesRelease&) = delete;
    FontCachesRelease& operator=(const FontCachesRelease&) = delete;
    ~FontCachesRelease() { releaseFontCaches(); }
};

}  // namespace pictures

/*
 * Wraps Cairo and Pango for the picture makers: shapes and text are drawn on a canvas, which is
 * then copied into a frame of plain RGB or RGBA bytes. Cairo works with colours premultiplied by
 * alpha and frames hold them straight, so the code converts on the way out and again when a frame
 * is painted back. Text is measured and drawn through the same layout set-up, which is what lets a
 * picture be sized before its canvas exists. The shape helpers build on the context's current path
 * and source, so the order of calls matters.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fontconfig/fontconfig.h>

namespace pictures {

Canvas::Canvas(int width, int height, bool opaque) : w(width), h(height), isOpaque(opaque) {
    image = cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w, h);
    context = cairo_create(image);
    cairo_set_line_join(context, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(context, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(context);
    cairo_surface_destroy(image);
}

// The hot spot is stored as given. An opaque canvas gives 3 bytes per pixel, a transparent one 4.
PictureFrame Canvas::toFrame(int hotX, int hotY) const {
    // Cairo may still hold drawing back; the flush brings the pixels up to date before they are
    // read directly.
    cairo_surface_flush(image);
    PictureFrame f;
    f.width = w;
    f.height = h;
    f.hotX = hotX;
    f.hotY = hotY;
    f.bytesPerPixel = isOpaque ? 3 : 4;
    f.pixels.resize(framePixelBytes(f));
    const uint8_t* base = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    uint8_t* out = f.pixels.data();
    for (int y = 0; y < h; ++y) {
        // Rows are found through the stride, which may be larger than the visible width. Each
        // pixel is one 32-bit word in the machine's byte order, so the shifts below work on either
        // order.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(base + y * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            // The top byte of an RGB24 pixel is undefined, so it is not read as alpha.
            const unsigned a = isOpaque ? 255u : p >> 24;
            unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (!isOpaque) {
                // Cairo keeps colours premultiplied; the game wants them straight.
                if (a == 0) {
                    r = g = b = 0;
                } else if (a < 255) {
                    // Adding half the alpha rounds to the nearest value: a stored 64 at alpha 128
                    // gives (16320 + 64) / 128 = 128.
                    r = std::min(255u, (r * 255 + a / 2) / a);
                    g = std::min(255u, (g * 255 + a / 2) / a);
                    b = std::min(255u, (b * 255 + a / 2) / a);
                }
            }
            *out++ = static_cast<uint8_t>(r);
            *out++ = static_cast<uint8_t>(g);
            *out++ = static_cast<uint8_t>(b);
            if (!isOpaque) *out++ = static_cast<uint8_t>(a);
        }
    }
    return f;
}

// Cuts the fully transparent borders and moves the hot spot by the same amount, so the picture
// still lands in the same place. Frames without alpha come back whole.
PictureFrame cropFrame(const PictureFrame& frame, bool symmetric) {
    if (frame.bytesPerPixel != 4) return frame;
    // The bounds start inside out, so the first visible pixel sets all four; x1 still at -1 means
    // that none was found.
    int x0 = frame.width, y0 = frame.height, x1 = -1, y1 = -1;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (frame.pixels[(static_cast<size_t>(y) * frame.width + x) * 4 + 3] != 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0) {
        // Nothing visible: keep a single transparent pixel at the hot spot.
        PictureFrame empty;
        empty.width = empty.height = 1;
        empty.pixels.assign(4, 0);
        return empty;
    }
    if (symmetric) {
        // Cut the same amount from opposite sides so the centre stays the centre.
        const int cutX = std::min(x0, frame.width - 1 - x1);
        const int cutY = std::min(y0, frame.height - 1 - y1);
        x0 = cutX;
        x1 = frame.width - 1 - cutX;
        y0 = cutY;
        y1 = frame.height - 1 - cutY;
    }
    PictureFrame out;
    out.width = x1 - x0 + 1;
    out.height = y1 - y0 + 1;
    out.hotX = frame.hotX - x0;
    out.hotY = frame.hotY - y0;
    out.bytesPerPixel = 4;
    out.pixels.resize(framePixelBytes(out));
    for (int y = 0; y < out.height; ++y) {
        const uint8_t* src = frame.pixels.data() + (static_cast<size_t>(y + y0) * frame.width + x0) * 4;
        std::copy(src, src + out.width * 4, out.pixels.data() + static_cast<size_t>(y) * out.width * 4);
    }
    return out;
}

// Places the frame's top left corner at (x, y) in the context's current coordinates; the hot spot
// is not used. The context's source is changed.
void paintFrame(cairo_t* cr, const PictureFrame& frame, double x, double y) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, frame.width, frame.height);
    uint8_t* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const int bpp = frame.bytesPerPixel;
    for (int py = 0; py < frame.height; ++py) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + py * stride);
        for (int px = 0; px < frame.width; ++px) {
            const uint8_t* p = &frame.pixels[(static_cast<size_t>(py) * frame.width + px) * bpp];
            const unsigned a = bpp == 4 ? p[3] : 255u;
            // Premultiplies with rounding, the reverse of toFrame: 128 at alpha 128 is stored as
            // 64.
            row[px] = (a << 24) | ((p[0] * a + 127) / 255 << 16) | ((p[1] * a + 127) / 255 << 8) |
                      ((p[2] * a + 127) / 255);
        }
    }
    // Cairo must be told that the pixels were written without it, or it may use a stale copy.
    cairo_surface_mark_dirty(s);
    cairo_set_source_surface(cr, s, x, y);
    cairo_paint(cr);
    cairo_surface_destroy(s);
}

void setColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// Consumes the current path. The stroke is centred on the path and drawn last, so half of its
// width covers the fill.
void fillAndOutline(cairo_t* cr, const Rgb& fill, double outlineWidth, const Rgb& outline) {
    setColour(cr, fill);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, outlineWidth);
    setColour(cr, outline);
    cairo_stroke(cr);
}

// An open path must not be pending: cairo_arc would join its last point to the circle with a line.
void filledCircle(cairo_t* cr, double x, double y, double r, const Rgb& fill, double outlineWidth) {
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    fillAndOutline(cr, fill, outlineWidth);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius over half the shorter side would make the corners overlap; a 20 by 10 rectangle
    // asked for 8 gets 5.
    r = std::min(r, std::min(w, h) / 2);
    // Keeps the first arc from being joined to an earlier point. Cairo itself adds the straight
    // sides between the four arcs.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Colours beyond y0 and y1 stay those of the ends, as Cairo pads gradients by default.
void setVerticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so only this one is dropped.
    cairo_pattern_destroy(p);
}

void setCylinderGradient(cairo_t* cr, double x0, double x1, Rgb light, Rgb dark) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, dark.r, dark.g, dark.b);
    // The light band lies left of the middle: from x0 = 0 to x1 = 50 it is brightest at 20.
    cairo_pattern_add_color_stop_rgb(p, 0.4, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// t = 0 gives `a` and t = 1 gives `b`; t is not clamped, so values outside that range go past the
// two colours.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// ---------------------------------------------------------------------------

void setUpFontOptions(cairo_t* cr, PangoLayout* layout) {
    // Hinting is off so that letter sizes follow the font size smoothly instead of snapping to
    // pixels. The options go to both the context and the layout, and the layout must be told of
    // the change to drop what it had computed.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    pango_layout_context_changed(layout);
    cairo_font_options_destroy(options);
}

// Call it only when no canvas or layout is left. The font map goes first because it holds Cairo
// and Fontconfig objects, which the next two calls tear down.
void releaseFontCaches() {
    pango_cairo_font_map_set_default(nullptr);
    cairo_debug_reset_static_data();
    FcFini();
}

// The caller owns the layout and must unref it. The absolute size is in pixels, independent of any
// screen resolution.
static PangoLayout* makeLayout(cairo_t* cr, const std::string& text, const TextStyle& style) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    setUpFontOptions(cr, layout);
    PangoFontDescription* desc = pango_font_description_from_string(style.family);
    pango_font_description_set_absolute_size(desc, style.sizePx * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

// Returns the box of the visible ink relative to the layout origin, outline and shadow excluded.
// Pango counts 1024 units to a pixel: an ink width of 20480 at width scale 0.8 gives 16 pixels.
// Heights are not scaled.
TextBox measureText(const std::string& text, const TextStyle& style) {
    Canvas scratch(4, 4);
    PangoLayout* layout = makeLayout(scratch.cr(), text, style);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    TextBox box;
    box.x = ink.x * style.widthScale / PANGO_SCALE;
    box.y = ink.y / double(PANGO_SCALE);
    box.w = ink.width * style.widthScale / PANGO_SCALE;
    box.h = ink.height / double(PANGO_SCALE);
    box.baseline = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
    g_object_unref(layout);
    return box;
}

// The letters' outline as the current path, the layout origin at (x, y);
// squeezed about x by the style's width scale. The path outlives the
// transformation, so the stroke drawn along it keeps its width.
static void layoutPath(cairo_t* cr, PangoLayout* layout, const TextStyle& style, double x, double y) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, style.widthScale, 1);
    cairo_move_to(cr, 0, 0);
    pango_cairo_layout_path(cr, layout);
    cairo_restore(cr);
}

// (x, y) is the layout origin, not the corner of the ink. The shadow goes first so that the
// letters cover it.
void drawText(cairo_t* cr, const std::string& text, const TextStyle& style, double x, double y) {
    PangoLayout* layout = makeLayout(cr, text, style);
    const TextBox box = measureText(text, style);
    cairo_save(cr);
    if (style.shadow > 0) {
        layoutPath(cr, layout, style, x + style.shadow, y + style.shadow);
        cairo_set_line_width(cr, style.outlineWidth);
        setColour(cr, palette::OUTLINE, 0.55);
        cairo_fill_preserve(cr);
        cairo_stroke(cr);
    }
    layoutPath(cr, layout, style, x, y);
    cairo_set_line_width(cr, style.outlineWidth);
    setColour(cr, style.outline);
    // Stroked before the fill, which then hides the inner half of the outline and keeps thin
    // letters legible. The path is preserved for that fill.
    cairo_stroke_preserve(cr);
    // The gradient runs over the ink's height, so both end colours show on the letters.
    setVerticalGradient(cr, y + box.y, y + box.y + box.h, style.fillTop, style.fillBottom);
    cairo_fill(cr);
    cairo_restore(cr);
    g_object_unref(layout);
}

// Shrinks its own copy of the style until the picture fits; a limit of 0 or less means no limit.
PictureFrame textPicture(const std::string& text, TextStyle style, int padX, int padY, int maxWidth,
                         int maxHeight) {
    for (;;) {
        const TextBox box = measureText(text, style);
        const double grow = style.outlineWidth / 2 + 1;
        // An ink width of 50.3 with outline 6, shadow 2 and padding 5 gives 50.3 + 8 + 2, rounded
        // up to 61, then 71, made even as 72.
        int w = static_cast<int>(std::ceil(box.w + 2 * grow + style.shadow)) + 2 * padX;
        int h = static_cast<int>(std::ceil(box.h + 2 * grow + style.shadow)) + 2 * padY;
        w += w & 1;  // even sizes put the hot spot on the picture's true centre
        h += h & 1;
        const bool fits = (maxWidth <= 0 || w <= maxWidth) && (maxHeight <= 0 || h <= maxHeight);
        // Below size 8 the picture is made even if too large, which ends the loop; the result may
        // then exceed the limits.
        if (fits || style.sizePx < 8) {
            Canvas c(w, h);
            // Centres ink and shadow together, then takes off the ink's offset, because drawText
            // expects the layout origin.
            const double x = (w - box.w - style.shadow) / 2 - box.x;
            const double y = (h - box.h - style.shadow) / 2 - box.y;
            drawText(c.cr(), text, style, x, y);
            return c.toCentredFrame();
        }
        style.sizePx *= 0.95;
        style.outlineWidth = std::max(3.0, style.outlineWidth * 0.97);
    }
}

}  // namespace pictures

// Every picture made of letters: the font, the digits, the title, the word
// pictures of a language and the language names. All
// share one look: rounded cream-to-gold letters with a thick dark outline.

#include <algorithm>
#include <cmath>

#include "picture_table.h"
#include "pictures.h"

namespace pictures {

namespace {

constexpr int GLYPH_H = 36;
constexpr double GLYPH_CAP_H = 25;
constexpr int GLYPH_MIN_W = 12;
// Points stand right-aligned at the end of a score row whose empty name is a
// line of dots and spaces: the dot is only a few pixels wide, and digits
// wider than most are squeezed to the common width, so that even six of the
// widest digits stay clear of the dots.
constexpr int GLYPH_DOT_W = 4;
constexpr double GLYPH_DOT_R = 2;
constexpr double GLYPH_DOT_CORE_R = 1.3;
constexpr int GLYPH_DIGIT_MAX_W = 22;
// The numbers of the side panel and of the start choice: tall enough to
// read at a glance on the handheld's display (about ten of its pixels), all
// digits but the one as wide as each other so a changing score stands
// still, and at most as wide as six of them and their gaps fit the panel's
// score well. The one keeps its own narrow width: in a common cell it would
// stand between two gaps, and "15" would read "1 5".
constexpr int DIGIT_MAX_W = 17;
constexpr int DIGIT_H = 30;
constexpr double DIGIT_INK_H = 24;

// Font size whose capitals (or digits) are `inkHeight` pixels tall.
double sizeForInkHeight(const char* family, const char* sample, double inkHeight) {
    TextStyle probe;
    probe.family = family;
    probe.sizePx = 100;
    const TextBox box = measureText(sample, probe);
    return 100 * inkHeight / box.h;
}

TextStyle glyphStyle() {
    TextStyle s;
    s.family = FONT_ROUNDED;
    s.sizePx = sizeForInkHeight(s.family, "H", GLYPH_CAP_H);
    s.outlineWidth = 5;
    s.shadow = 1.5;
    return s;
}

// The full stop (also the comma): a round dot on the baseline, dark rim
// and gold core like the letters.
PictureFrame dotGlyph(double baseline) {
    Canvas canvas(GLYPH_DOT_W, GLYPH_H);
    cairo_t* cr = canvas.cr();
    const double cx = GLYPH_DOT_W / 2.0, cy = baseline - GLYPH_DOT_R + 1;
    cairo_arc(cr, cx, cy, GLYPH_DOT_R, 0, 2 * M_PI);
    setColour(cr, palette::OUTLINE);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy - 0.2, GLYPH_DOT_CORE_R, 0, 2 * M_PI);
    setColour(cr, palette::GOLD);
    cairo_fill(cr);
    return canvas.toCentredFrame();
}

}  // namespace

PictureSprite makeFont() {
    const TextStyle style = glyphStyle();
    const TextBox cap = measureText("H", style);
    // Every glyph shares the baseline, so a line of them sits straight.
    const double baseline = (GLYPH_H - GLYPH_CAP_H) / 2 - 1.5 + (cap.baseline - cap.y);
    PictureSprite sprite;
    for (const char* c = UPPER_CHARSET; *c; ++c) {
        if (*c == '.') {
            sprite.frames.push_back(dotGlyph(baseline));
            continue;
        }
        const std::string text(1, *c);
        TextStyle s = style;
        TextBox box = measureText(text, s);
        const double room = s.outlineWidth + s.shadow;
        const bool digit = *c >= '0' && *c <= '9';
        if (digit && box.w + room > GLYPH_DIGIT_MAX_W) {
            s.widthScale = (GLYPH_DIGIT_MAX_W - room) / box.w;
            box = measureText(text, s);
        }
        int w = static_cast<int>(std::ceil(box.w + room));
        w = std::max(w, GLYPH_MIN_W);
        w += w & 1;
        if (digit) w = std::min(w, GLYPH_DIGIT_MAX_W);
        Canvas canvas(w, GLYPH_H);
        const double x = (w - box.w - s.shadow) / 2 - box.x;
        drawText(canvas.cr(), text, s, x, baseline - cap.baseline);
        sprite.frames.push_back(canvas.toCentredFrame());
    }
    return sprite;
}

PictureSprite makeDigits() {
    TextStyle style;
    style.family = FONT_NARROW;
    style.sizePx = sizeForInkHeight(style.family, "0", DIGIT_INK_H);
    style.outlineWidth = 3.6;
    style.shadow = 1;
    style.fillTop = palette::YELLOW;
    style.fillBottom = palette::ORANGE;
    const double room = style.outlineWidth + style.shadow;
    double widest = 0;
    for (int d = 0; d < DIGITS; ++d) {
        widest = std::max(widest, measureText(std::string(1, static_cast<char>('0' + d)), style).w);
    }
    if (widest + room > DIGIT_MAX_W) {
        style.widthScale = (DIGIT_MAX_W - room) / widest;
    }
    const TextBox zero = measureText("0", style);
    const int commonW = std::min(DIGIT_MAX_W, static_cast<int>(std::ceil(widest * style.widthScale + room)));
    PictureSprite sprite;
    for (int d = 0; d < DIGITS; ++d) {
        const std::string text(1, static_cast<char>('0' + d));
        const TextBox box = measureText(text, style);
        const int w = d == 1 ? std::min(commonW, static_cast<int>(std::ceil(box.w + room))) : commonW;
        Canvas canvas(w, DIGIT_H);
        // The ink is centred in its cell, on the baseline of the zero.
        const double x = (w - box.w - style.shadow) / 2 - box.x;
        const double y = (DIGIT_H - zero.h - style.shadow) / 2 - zero.y;
        drawText(canvas.cr(), text, style, x, y);
        sprite.frames.push_back(canvas.toCentredFrame());
    }
    return sprite;
}

PictureSprite makeTitle() {
    const int w = 600, h = 118;
    const double lettersW = 470;  // the locomotive pulls the letters from the right
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // The rail the letters ride on, seen from the side, sleepers below it.
    const double rail = 101;
    for (int x = 12; x < w - 12; x += 15) {
        roundedRect(cr, x, rail + 2, 10, 7, 1.5);
        fillAndOutline(cr, palette::WOOD, 1.5, palette::WOOD_DARK);
    }
    cairo_rectangle(cr, 6, rail - 1, w - 12, 4);
    fillAndOutline(cr, palette::STEEL, 2, palette::OUTLINE);
    // Each letter a toy block colour riding on two wheels, like wagons
    // behind the engine, bouncing a little.
    const char* letters = "NAVRO";
    const Rgb colours[] = {palette::RED, palette::YELLOW, palette::GREEN, palette::BLUE, palette::ORANGE};
    const double lift[] = {0, -3, 1, -2, 0};
    const double wheelR = 6.5;
    TextStyle style;
    style.family = FONT_ROUNDED;
    style.sizePx = sizeForInkHeight(style.family, "N", 70);
    style.outlineWidth = 9;
    style.shadow = 4;
    double total = 0;
    std::vector<TextBox> boxes;
    for (int i = 0; i < 5; ++i) {
        boxes.push_back(measureText(std::string(1, letters[i]), style));
        total += boxes.back().w;
    }
    const double gap = 10;
    total += 4 * gap;
    double x = (lettersW - total) / 2 + 6;
    for (int i = 0; i < 5; ++i) {
        TextStyle s = style;
        s.fillTop = mix(colours[i], palette::WHITE, 0.5);
        s.fillBottom = colours[i];
        const TextBox& b = boxes[static_cast<size_t>(i)];
        for (double wx : {x + b.w * 0.25, x + b.w * 0.75}) {
            cairo_arc(cr, wx, rail - 1 - wheelR, wheelR, 0, 2 * M_PI);
            fillAndOutline(cr, palette::IRON, 2.2);
            cairo_arc(cr, wx, rail - 1 - wheelR, 2, 0, 2 * M_PI);
            setColour(cr, palette::GOLD);
            cairo_fill(cr);
        }
        const double bottom = rail - 1 - wheelR * 1.4;
        drawText(cr, std::string(1, letters[i]), s, x - b.x, bottom - b.h + lift[i] - b.y);
        x += b.w + gap;
    }
    drawSideLocomotive(cr, lettersW + 14, rail - 1, 2.2);
    // Steam rising from the chimney and drifting back.
    const double puffs[][3] = {{lettersW + 86, 20, 7}, {lettersW + 70, 11, 8}, {lettersW + 50, 8, 6}};
    for (const auto& p : puffs) {
        cairo_arc(cr, p[0], p[1], p[2], 0, 2 * M_PI);
        fillAndOutline(cr, palette::WHITE, 2.5, rgb8(140, 150, 160));
    }
    PictureSprite sprite;
    sprite.frames.push_back(c.toCentredFrame());
    return sprite;
}

PictureSprite makeWordPicture(int spriteId, const std::string& text) {
    const LabelLimit limit = labelLimit(spriteId);
    TextStyle style;
    style.family = FONT_ROUNDED;
    const int pad = 2;
    if (spriteId >= SPRITE_LABEL_LEVEL && spriteId <= SPRITE_LABEL_SCORE) {
        // The panel's small labels take a heavier face that stays open when
        // the screen is shrunk for the handheld.
        style.family = FONT_PLAIN;
        style.sizePx = 22;
        style.outlineWidth = 4.5;
        style.shadow = 1.5;
    } else if (spriteId == SPRITE_WORD_SCORE_TITLE) {
        style.sizePx = 52;
        style.outlineWidth = 8;
        style.shadow = 3;
        style.fillTop = palette::WHITE;
        style.fillBottom = palette::YELLOW;
    } else {
        style.sizePx = 38;
        style.outlineWidth = 6;
        style.shadow = 2.5;
    }
    PictureSprite sprite;
    if (spriteId != SPRITE_WORD_PROMPT) {
        sprite.frames.push_back(textPicture(text, style, pad, pad, limit.width, limit.height));
        return sprite;
    }
    // The prompt stands on a dark plaque so it reads over any board.
    const int plaqueX = 18, plaqueY = 9;
    style.sizePx = 32;
    style.outlineWidth = 5;
    PictureFrame words =
        textPicture(text, style, 0, 0, limit.width - 2 * plaqueX, limit.height - 2 * plaqueY);
    const int w = words.width + 2 * plaqueX, h = words.height + 2 * plaqueY;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    roundedRect(cr, 2, 2, w - 4, h - 4, 14);
    setColour(cr, rgb8(40, 26, 14), 0.82);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColour(cr, palette::GOLD);
    cairo_stroke(cr);
    paintFrame(cr, words, plaqueX, plaqueY);
    sprite.frames.push_back(c.toCentredFrame());
    return sprite;
}

}  // namespace pictures

// Player names and numbers, drawn with the two font sprites; every other
// word of the game is a picture of the current language.
#include "gfx/gfx_local.h"
#include "platform/platform.h"

const char UPPER_CHARSET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-!?*+<>%$()&;";
const char LOWER_CHARSET[] = "abcdefghijklmnopqrstuvwxyz0123456789,_|?*+<>%$[]&;";
int32_t GlyphIndex[256];

static constexpr int32_t NO_GLYPH = -1;
static constexpr unsigned char SPACE = ' ';
// The font has glyphs only for 7-bit characters; anything above is not
// looked up at all.
static constexpr unsigned char LAST_TEXT_CODE = 127;
// A space moves the pen by less than it measures, so centred names keep a
// little air on the right.
static constexpr int32_t SPACE_ADVANCE = 28;
static constexpr int32_t SPACE_WIDTH = 30;
static constexpr int32_t GLYPH_GAP = 2;
static constexpr int32_t DIGIT_GAP = 1;
static constexpr int32_t DECIMAL_BASE = 10;

void buildGlyphIndex() {
    for (int32_t& glyph : GlyphIndex) {
        glyph = NO_GLYPH;
    }
    for (int32_t i = 0; UPPER_CHARSET[i] != '\0'; ++i) {
        GlyphIndex[static_cast<unsigned char>(UPPER_CHARSET[i])] = i;
    }
    for (int32_t i = 0; LOWER_CHARSET[i] != '\0'; ++i) {
        GlyphIndex[static_cast<unsigned char>(LOWER_CHARSET[i])] = i;
    }
}

// The font frame of a character, or NO_GLYPH when the loaded font has no
// such frame.
static int32_t glyphOf(unsigned char c) {
    if (c > LAST_TEXT_CODE) {
        return NO_GLYPH;
    }
    int32_t glyph = GlyphIndex[c];
    const Sprite* font = bankSprite(SPRITE_FONT);
    if (glyph == NO_GLYPH || font == nullptr || !hasFrame(*font, glyph)) {
        return NO_GLYPH;
    }
    return glyph;
}

void drawText(int32_t x, int32_t y, const char* text, SDL_Surface* target) {
    if (text == nullptr) {
        return;
    }
    int32_t pen = x;
    for (const char* p = text; *p != '\0'; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        int32_t glyph = glyphOf(c);
        if (glyph == NO_GLYPH) {
            if (c == SPACE) {
                pen += SPACE_ADVANCE;
            }
            continue;
        }
        const Sprite& font = SpriteBank[SPRITE_FONT];
        int32_t w = font.frameInfo[glyph].width;
        drawFrame(font, pen + w / 2, y, glyph, target);
        pen += w + GLYPH_GAP;
    }
}

int32_t textWidth(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    int32_t total = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        int32_t glyph = glyphOf(c);
        if (glyph == NO_GLYPH) {
            if (c == SPACE) {
                total += SPACE_WIDTH;
            }
            continue;
        }
        total += SpriteBank[SPRITE_FONT].frameInfo[glyph].width;
        if (p[1] != '\0') {
            total += GLYPH_GAP;
        }
    }
    return total;
}

bool isTextChar(int32_t c) {
    if (c == SPACE) {
        return true;
    }
    if (c < 0 || c > LAST_TEXT_CODE) {
        return false;
    }
    return GlyphIndex[c] != NO_GLYPH;
}

// Width of digit d in the loaded digit font; 0 when the font lacks it.
static int32_t digitWidth(int32_t digit) {
    const Sprite* digits = bankSprite(SPRITE_DIGITS);
    if (digits == nullptr || !hasFrame(*digits, digit)) {
        return 0;
    }
    return digits->frameInfo[digit].width;
}

int32_t numberWidth(int32_t value) {
    if (value < 0) {
        return 0;
    }
    int32_t total = 0;
    do {
        total += digitWidth(value % DECIMAL_BASE);
        value /= DECIMAL_BASE;
        if (value != 0) {
            total += DIGIT_GAP;
        }
    } while (value != 0);
    return total;
}

void drawNumber(int32_t x, int32_t y, int32_t value, SDL_Surface* target) {
    const Sprite* digits = bankSprite(SPRITE_DIGITS);
    if (value < 0 || digits == nullptr) {
        return;
    }
    int32_t cx = x + numberWidth(value) / 2;
    // From the last digit leftwards, cx being the right edge of the digit
    // to draw: its hot spot, at the middle of its box, goes half a width
    // to the left of it.
    for (;;) {
        int32_t digit = value % DECIMAL_BASE;
        int32_t w = digitWidth(digit);
        drawFrame(*digits, cx - w / 2, y, digit, target);
        value /= DECIMAL_BASE;
        if (value == 0) {
            break;
        }
        cx -= w + DIGIT_GAP;
    }
}

void eraseNumber(int32_t x, int32_t y, int32_t value, SDL_Surface* source) {
    const Sprite* digits = bankSprite(SPRITE_DIGITS);
    if (value < 0 || digits == nullptr || !hasFrame(*digits, 0)) {
        return;
    }
    if (source == nullptr) {
        const Sprite* canvas = bankSprite(SPRITE_GAME_CANVAS);
        if (canvas == nullptr || !hasFrame(*canvas, 0)) {
            return;
        }
        source = canvas->frames[0];
    }
    int32_t halfWidth = numberWidth(value) / 2;
    int32_t halfHeight = digits->frameInfo[0].height / 2;
    restoreRect(x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight, source);
}

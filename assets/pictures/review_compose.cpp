/*
 * Composes pictures in memory from a bank of sprite frames and writes them out as PNG. Everything
 * drawn lands in one RGB buffer held by the screen, so call order is layer order: what is drawn
 * later covers or blends over what is already there. Text, numbers, rail pieces and train elements
 * all go through the same frame drawing, which clips at the screen's edges and skips missing
 * frames. Boards and trains are built first from plain lists of rows and cells, then drawn, and
 * the buffer is written last.
 */
#include "review_compose.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "picture_table.h"

namespace pictures {

namespace {

constexpr int HANDHELD_W = 320, HANDHELD_H = 240;
constexpr int SPRITE_APPEARANCE = 11;
constexpr int FONT_SPRITE = 15, DIGIT_SPRITE = 16, RAIL_SPRITE = 13;
// The pen in text moves by SPACE_ADVANCE on a space, while textWidth counts SPACE_WIDTH for it.
constexpr int SPACE_ADVANCE = 28, SPACE_WIDTH = 30, GLYPH_GAP = 2;

// Gives the font frame of a character, or -1 when neither set holds it. Both strings index the
// same frames, so '0' found in the second one is frame 26; the first set wins when both hold a
// character. The test for 0 is needed because strchr also finds the terminating zero.
int glyphOf(char c) {
    const char* lower = "abcdefghijklmnopqrstuvwxyz0123456789,_|?*+<>%$[]&;";
    const char* p = std::strchr(UPPER_CHARSET, c);
    if (c != 0 && p) return static_cast<int>(p - UPPER_CHARSET);
    p = std::strchr(lower, c);
    if (c != 0 && p) return static_cast<int>(p - lower);
    return -1;
}

// Enlarges by whole pixels: at scale 2, output columns 0 and 1 both read source column 0.
bool writeRgb(const std::vector<uint8_t>& rgb, int w, int h, int scale, const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w * scale, h * scale);
    uint8_t* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h * scale; ++y) {
        for (int x = 0; x < w * scale; ++x) {
            const uint8_t* p = &rgb[(static_cast<size_t>(y / scale) * w + x / scale) * 3];
            // Cairo's RGB24 pixel is a native-endian 32-bit word with red in bits 16-23, so it is
            // written as a word and not byte by byte. The stride counts bytes, hence the cast
            // after the row offset.
            reinterpret_cast<uint32_t*>(data + y * stride)[x] = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        }
    }
    cairo_surface_mark_dirty(s);
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace

// Only a reference to the bank is kept, so the bank must outlive the screen. The picture starts
// black.
Screen::Screen(const ReviewBank& b) : bank(b), rgb(static_cast<size_t>(SCREEN_W) * SCREEN_H * 3, 0) {}

const PictureFrame* Screen::frameOf(int spriteId, int frame) const {
    if (spriteId < 0 || spriteId >= static_cast<int>(bank.sprites.size())) return nullptr;
    const PictureSprite& s = bank.sprites[static_cast<size_t>(spriteId)];
    if (frame < 0 || frame >= static_cast<int>(s.frames.size())) return nullptr;
    return &s.frames[static_cast<size_t>(frame)];
}

int Screen::width(int spriteId, int frame) const {
    const PictureFrame* f = frameOf(spriteId, frame);
    return f ? f->width : 0;
}

int Screen::height(int spriteId, int frame) const {
    const PictureFrame* f = frameOf(spriteId, frame);
    return f ? f->height : 0;
}

// Puts the frame's hot spot at (x, y).
void Screen::draw(int spriteId, int frame, int x, int y) {
    const PictureFrame* f = frameOf(spriteId, frame);
    if (!f) return;
    const int left = x - f->hotX, top = y - f->hotY;
    for (int fy = 0; fy < f->height; ++fy) {
        const int sy = top + fy;
        if (sy < 0 || sy >= SCREEN_H) continue;
        for (int fx = 0; fx < f->width; ++fx) {
            const int sx = left + fx;
            if (sx < 0 || sx >= SCREEN_W) continue;
            const uint8_t* p = &f->pixels[(static_cast<size_t>(fy) * f->width + fx) * f->bytesPerPixel];
            const unsigned a = f->bytesPerPixel == 4 ? p[3] : 255u;
            uint8_t* d = &rgb[(static_cast<size_t>(sy) * SCREEN_W + sx) * 3];
            // Adding 127 rounds the blend to the nearest value: 200 at alpha 128 over 100 gives
            // (25600 + 12700 + 127) / 255 = 150. Alpha 255 gives exactly the source, alpha 0
            // leaves the screen as it was.
            for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>((p[k] * a + d[k] * (255 - a) + 127) / 255);
        }
    }
}

void Screen::text(int x, int y, const std::string& s) {
    int pen = x;
    for (char c : s) {
        const int g = glyphOf(c);
        if (g < 0) {
            if (c == ' ') pen += SPACE_ADVANCE;
            continue;
        }
        const int w = width(FONT_SPRITE, g);
        // The pen marks a glyph's left edge, while draw wants the hot spot, taken here to be at
        // half the width.
        draw(FONT_SPRITE, g, pen + w / 2, y);
        pen += w + GLYPH_GAP;
    }
}

int Screen::textWidth(const std::string& s) const {
    int total = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const int g = glyphOf(s[i]);
        if (g < 0) {
            if (s[i] == ' ') total += SPACE_WIDTH;
            continue;
        }
        // The gap is left out after the string's last character.
        total += width(FONT_SPRITE, g) + (i + 1 < s.size() ? GLYPH_GAP : 0);
    }
    return total;
}

// Centres the number on x, for values from 0 up. Digits are split off lowest first and so drawn
// from the right edge leftwards, 1 pixel apart. With digits 10 wide, 120 at x = 100 totals 32,
// starts from 116 and puts its digits at 111, 100 and 89.
void Screen::number(int x, int y, int value) {
    std::vector<int> digits;
    int v = value;
    // The loop body runs before the test, so that 0 still yields one digit.
    do {
        digits.push_back(v % 10);
        v /= 10;
    } while (v > 0);
    int total = 0;
    for (int d : digits) total += width(DIGIT_SPRITE, d);
    total += static_cast<int>(digits.size()) - 1;
    int cx = x + total / 2;
    for (size_t i = 0; i < digits.size(); ++i) {
        const int w = width(DIGIT_SPRITE, digits[i]);
        draw(DIGIT_SPRITE, digits[i], cx - w / 2, y);
        cx -= w + 1;
    }
}

void Screen::line(int x1, int y1, int x2, int y2) {
    const float dx = float(x2 - x1), dy = float(y2 - y1);
    const float length = std::sqrt(dx * dx + dy * dy);
    int n = static_cast<int>(length);
    // Rounding the length up keeps each step to at most one pixel, which leaves no holes. From (0,
    // 0) to (1, 1) the length 1.41 gives 2 steps; equal ends give 0 steps and a single dot.
    if (float(n) != length) ++n;
    float px = float(x1), py = float(y1);
    const float s = n > 0 ? 1.0f / float(n) : 0.0f;
    for (int i = 0; i <= n; ++i) {
        const int ix = static_cast<int>(px), iy = static_cast<int>(py);
        if (ix >= 0 && ix < SCREEN_W && iy >= 0 && iy < SCREEN_H) {
            std::memset(&rgb[(static_cast<size_t>(iy) * SCREEN_W + ix) * 3], 0xFF, 3);
        }
        px += s * dx;
        py += s * dy;
    }
}

bool Screen::writePng(const std::string& path) const { return writeRgb(rgb, SCREEN_W, SCREEN_H, 1, path); }

bool Screen::writeSmallPng(const std::string& path) const {
    // The handheld's picture: every output pixel samples one logical pixel.
    std::vector<uint8_t> small(static_cast<size_t>(HANDHELD_W) * HANDHELD_H * 3);
    for (int y = 0; y < HANDHELD_H; ++y) {
        for (int x = 0; x < HANDHELD_W; ++x) {
            // Multiplying before dividing keeps the fraction until the end: with a screen 800
            // wide, x = 3 reads column 2400 / 320 = 7.
            const int sx = x * SCREEN_W / HANDHELD_W, sy = y * SCREEN_H / HANDHELD_H;
            std::memcpy(&small[(static_cast<size_t>(y) * HANDHELD_W + x) * 3],
                        &rgb[(static_cast<size_t>(sy) * SCREEN_W + sx) * 3], 3);
        }
    }
    return writeRgb(small, HANDHELD_W, HANDHELD_H, 2, path);
}

// ---------------------------------------------------------------------------

Board boardFrom(const std::vector<std::string>& rows) {
    // Starting from zeros leaves short or missing rows empty; surplus rows and columns are
    // ignored.
    Board board(BOARD_COLUMNS * BOARD_ROWS, 0);
    for (size_t r = 0; r < rows.size() && r < BOARD_ROWS; ++r) {
        for (size_t c = 0; c < rows[r].size() && c < BOARD_COLUMNS; ++c) {
            const int code = cellCodeOfSource(rows[r][c]);
            board[r * BOARD_COLUMNS + c] = code < 0 ? CELL_EMPTY : code;
        }
    }
    return board;
}

void drawRails(Screen& screen, const Board& board) {
    for (int i = 0; i < BOARD_COLUMNS * BOARD_ROWS; ++i) {
        if (board[static_cast<size_t>(i)] == 0) continue;
        const int col = i % BOARD_COLUMNS, row = i / BOARD_COLUMNS;
        // The piece depends on the neighbours as well as the cell, so the board must be complete
        // before this runs. A negative entry means nothing is drawn for that mask.
        const int piece = RAIL_PIECE_BY_MASK[railNeighbourMask(board.data(), i)];
        if (piece >= 0) screen.draw(RAIL_SPRITE, piece, col * CELL + CELL / 2, row * CELL + CELL / 2);
    }
}

// Needs at least three cells. The first only tells where the train comes from and the last only
// where it leaves to; neither joins the path. With 18, 19, 20, 37 the path is 19, crossed left to
// right, then 20, left downwards.
std::unique_ptr<Train> trainAlong(const std::vector<int>& cells, const std::vector<int>& kinds) {
    auto sideTowards = [](int from, int to) {
        const int d = to - from;
        // Any other difference counts as down, so consecutive cells must be neighbours on the
        // board.
        return d == -1 ? DIR_LEFT : d == 1 ? DIR_RIGHT : d == -BOARD_COLUMNS ? DIR_UP : DIR_DOWN;
    };
    auto train = std::make_unique<Train>();
    train->reset(cells[1], sideTowards(cells[0], cells[1]));
    // The path begins at the first cell, ending one way's length along.
    PathCell& first = train->path[0];
    first = {cells[1], 0.0f, static_cast<uint8_t>(sideTowards(cells[1], cells[0])),
             static_cast<uint8_t>(sideTowards(cells[1], cells[2]))};
    // The length depends on both sides of the cell, so they are filled in first.
    first.endDistance = static_cast<float>(wayLength(first));
    train->headIndex = 0;
    for (size_t i = 2; i + 1 < cells.size(); ++i) {
        train->appendPathCell(sideTowards(cells[i], cells[i + 1]));
    }
    train->elementCount = static_cast<int32_t>(kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) {
        train->elementKinds[i] = kinds[i];
    }
    return train;
}

// Changes the train as well as the screen: the head distance is stored and the bodies are placed
// anew on each call, so one train can be drawn at several positions. An appearingElement of -1
// matches no element and shows no appearance.
void drawTrain(Screen& screen, Train& train, float headDistance, float gap, int appearingElement, int appearFrame) {
    train.headDistance = headDistance;
    placeBodies(train, GAME_RULES, gap);
    ScreenPoint prevRear = {0, 0};
    for (int32_t i = 0; i < train.elementCount; ++i) {
        const ElementBody& body = train.bodies[i];
        if (!isPlaced(body)) continue;
        const int kind = train.elementKinds[i];
        const int half = elementLength(GAME_RULES, kind) / 2;
        const ScreenPoint front = {body.frontX, body.frontY}, rear = {body.rearX, body.rearY};
        const float theta = headingDegrees(front, rear);
        const float rho = headingRadians(theta);
        const int mx = (front.x + rear.x) / 2, my = (front.y + rear.y) / 2;
        if (i > 0) {
            // The coupling runs from this element's front end to the rear end of the last one
            // drawn. It is drawn before the element's own sprite, which then covers its near end.
            const ScreenPoint frontEnd = elementEnd(mx, my, half, rho);
            screen.line(frontEnd.x, frontEnd.y, prevRear.x, prevRear.y);
        }
        // The element's kind doubles as its sprite id.
        screen.draw(kind, elementFrame(theta, mx, my), mx, my);
        if (i == appearingElement) screen.draw(SPRITE_APPEARANCE, appearFrame, mx, my);
        prevRear = elementRearEnd(mx, my, half, rho);
    }
}

}  // namespace pictures

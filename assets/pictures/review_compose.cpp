#include "review_compose.h"

#include <cairo.h>

#include <cmath>
#include <cstring>

#include "picture_table.h"

namespace pictures {

namespace {

constexpr int DIR_LEFT = 0, DIR_RIGHT = 1, DIR_UP = 2, DIR_DOWN = 3;
constexpr float CURVE_LENGTH = 31.416f;
constexpr int HANDHELD_W = 320, HANDHELD_H = 240;
constexpr int SPRITE_APPEARANCE = 11;
constexpr int FONT_SPRITE = 15, DIGIT_SPRITE = 16, RAIL_SPRITE = 13;
constexpr int SPACE_ADVANCE = 28, SPACE_WIDTH = 30, GLYPH_GAP = 2;
// Rail piece by neighbour mask (8 up, 4 down, 2 left, 1 right).
constexpr int PIECE_BY_MASK[16] = {-1, -1, -1, 0, -1, 1, 2, 3, -1, 4, 5, 6, 7, 8, 9, 10};

int glyphOf(char c) {
    const char* lower = "abcdefghijklmnopqrstuvwxyz0123456789,_|?*+<>%$[]&;";
    const char* p = std::strchr(UPPER_CHARSET, c);
    if (c != 0 && p) return static_cast<int>(p - UPPER_CHARSET);
    p = std::strchr(lower, c);
    if (c != 0 && p) return static_cast<int>(p - lower);
    return -1;
}

bool writeRgb(const std::vector<uint8_t>& rgb, int w, int h, int scale, const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w * scale, h * scale);
    uint8_t* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h * scale; ++y) {
        for (int x = 0; x < w * scale; ++x) {
            const uint8_t* p = &rgb[(static_cast<size_t>(y / scale) * w + x / scale) * 3];
            reinterpret_cast<uint32_t*>(data + y * stride)[x] = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        }
    }
    cairo_surface_mark_dirty(s);
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace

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
        total += width(FONT_SPRITE, g) + (i + 1 < s.size() ? GLYPH_GAP : 0);
    }
    return total;
}

void Screen::number(int x, int y, int value) {
    std::vector<int> digits;
    int v = value;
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
            const int sx = x * SCREEN_W / HANDHELD_W, sy = y * SCREEN_H / HANDHELD_H;
            std::memcpy(&small[(static_cast<size_t>(y) * HANDHELD_W + x) * 3],
                        &rgb[(static_cast<size_t>(sy) * SCREEN_W + sx) * 3], 3);
        }
    }
    return writeRgb(small, HANDHELD_W, HANDHELD_H, 2, path);
}

// ---------------------------------------------------------------------------

Board boardFrom(const std::vector<std::string>& rows) {
    Board board(BOARD_COLUMNS * BOARD_ROWS, 0);
    const std::string codes = ".#WSKPL";
    for (size_t r = 0; r < rows.size() && r < BOARD_ROWS; ++r) {
        for (size_t c = 0; c < rows[r].size() && c < BOARD_COLUMNS; ++c) {
            const size_t code = codes.find(rows[r][c]);
            board[r * BOARD_COLUMNS + c] = code == std::string::npos ? 0 : static_cast<int>(code);
        }
    }
    return board;
}

void drawRails(Screen& screen, const Board& board) {
    for (int i = 0; i < BOARD_COLUMNS * BOARD_ROWS; ++i) {
        if (board[static_cast<size_t>(i)] == 0) continue;
        const int col = i % BOARD_COLUMNS, row = i / BOARD_COLUMNS;
        auto rail = [&](int c, int r) {
            return c >= 0 && c < BOARD_COLUMNS && r >= 0 && r < BOARD_ROWS && board[static_cast<size_t>(r * BOARD_COLUMNS + c)] != 0;
        };
        const int mask = (rail(col, row - 1) ? 8 : 0) | (rail(col, row + 1) ? 4 : 0) | (rail(col - 1, row) ? 2 : 0) |
                         (rail(col + 1, row) ? 1 : 0);
        const int piece = PIECE_BY_MASK[mask];
        if (piece >= 0) screen.draw(RAIL_SPRITE, piece, col * CELL + CELL / 2, row * CELL + CELL / 2);
    }
}

std::vector<PathCell> pathAlong(const std::vector<int>& cells) {
    auto sideTowards = [](int from, int to) {
        const int d = to - from;
        return d == -1 ? DIR_LEFT : d == 1 ? DIR_RIGHT : d == -BOARD_COLUMNS ? DIR_UP : DIR_DOWN;
    };
    std::vector<PathCell> path;
    float distance = 0;
    for (size_t i = 1; i + 1 < cells.size(); ++i) {
        PathCell p{cells[i], sideTowards(cells[i], cells[i - 1]), sideTowards(cells[i], cells[i + 1]), 0};
        const bool straight = (p.entrySide ^ 1) == p.exitSide;
        distance += straight ? float(CELL) : CURVE_LENGTH;
        p.endDistance = distance;
        path.push_back(p);
    }
    return path;
}

namespace {

void positionAt(const std::vector<PathCell>& path, float d, int& x, int& y) {
    size_t k = path.size() - 1;
    while (k > 0 && path[k - 1].endDistance > d) --k;
    float rem = path[k].endDistance - d;
    if (rem == 0) rem = 0.04f;
    const int col = path[k].cell % BOARD_COLUMNS, row = path[k].cell / BOARD_COLUMNS;
    const float X0 = float(col * CELL), Y0 = float(row * CELL), X1 = X0 + CELL, Y1 = Y0 + CELL;
    const double r = 20, a = rem * 0.04999988307852358;
    const int e = path[k].entrySide, o = path[k].exitSide;
    double px = 0, py = 0;
    if (e == DIR_LEFT && o == DIR_RIGHT) { px = X1 - rem; py = Y0 + 20; }
    else if (e == DIR_RIGHT && o == DIR_LEFT) { px = X0 + rem; py = Y0 + 20; }
    else if (e == DIR_UP && o == DIR_DOWN) { px = X0 + 20; py = Y1 - rem; }
    else if (e == DIR_DOWN && o == DIR_UP) { px = X0 + 20; py = Y0 + rem; }
    else if (e == DIR_LEFT && o == DIR_UP) { px = X0 + r * std::cos(a); py = Y0 + r * std::sin(a); }
    else if (e == DIR_LEFT && o == DIR_DOWN) { px = X0 + r * std::cos(a); py = Y1 - r * std::sin(a); }
    else if (e == DIR_RIGHT && o == DIR_UP) { px = X1 - r * std::cos(a); py = Y0 + r * std::sin(a); }
    else if (e == DIR_RIGHT && o == DIR_DOWN) { px = X1 - r * std::cos(a); py = Y1 - r * std::sin(a); }
    else if (e == DIR_UP && o == DIR_LEFT) { px = X0 + r * std::sin(a); py = Y0 + r * std::cos(a); }
    else if (e == DIR_UP && o == DIR_RIGHT) { px = X1 - r * std::sin(a); py = Y0 + r * std::cos(a); }
    else if (e == DIR_DOWN && o == DIR_LEFT) { px = X0 + r * std::sin(a); py = Y1 - r * std::cos(a); }
    else { px = X1 - r * std::sin(a); py = Y1 - r * std::cos(a); }
    x = static_cast<int>(px);
    y = static_cast<int>(py);
}

}  // namespace

void drawTrain(Screen& screen, const std::vector<PathCell>& path, float headDistance, const std::vector<int>& kinds,
               float gap, int appearingElement, int appearFrame) {
    float s = 0;
    int prevX = 0, prevY = 0;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const int kind = kinds[i];
        const float length = kind == 1 ? float(TENDER_LENGTH) : float(ELEMENT_LENGTH);
        const float half = length / 2;
        int fx, fy, rx, ry;
        positionAt(path, headDistance - (s + 11), fx, fy);
        positionAt(path, headDistance - (s + length - 11), rx, ry);
        float theta;
        if (fx <= rx) {
            theta = fy == ry ? 90.0f
                             : float(std::atan(float(rx - fx) / float(ry - fy)) * 57.29577951308232 + (ry - fy < 0 ? 180 : 0));
        } else {
            theta = fy == ry ? 270.0f
                             : float(std::atan(float(fx - rx) / float(fy - ry)) * 57.29577951308232 + 180 + (fy - ry < 0 ? 180 : 0));
        }
        const float rho = float(theta * M_PI / 180);
        const int mx = (fx + rx) / 2, my = (fy + ry) / 2;
        if (i > 0) {
            screen.line(mx - static_cast<int>(half * std::sin(rho)), my - static_cast<int>(half * std::cos(rho)), prevX, prevY);
        }
        const int t = static_cast<int>(theta);
        int frame;
        if (t == 0) frame = (my + 20) % 40;
        else if (t == 180) frame = (my + 20) % 40 + 40;
        else if (t == 90) frame = (mx + 20) % 40 + 80;
        else if (t == 270) frame = (mx + 20) % 40 + 120;
        else {
            const int n = static_cast<int>(theta * 4.0 / 9.0);
            frame = n > 159 ? 160 : 160 + n;
        }
        screen.draw(kind, frame, mx, my);
        if (static_cast<int>(i) == appearingElement) screen.draw(SPRITE_APPEARANCE, appearFrame, mx, my);
        prevX = mx - static_cast<int>(half * std::sin(rho + M_PI));
        prevY = my - static_cast<int>(half * std::cos(rho + M_PI));
        s += length + gap;
    }
}

}  // namespace pictures

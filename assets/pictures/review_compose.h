// The review tool's small copy of the game's drawing: frames drawn by their
// hot spot with straight alpha, text and numbers with the two fonts, rail
// pieces by neighbour mask, and a train placed along a path of cells by the
// game's own rules.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/rules/rules.h"
#include "gfx/layout.h"
#include "review_screens.h"

namespace pictures {

class Screen {
public:
    explicit Screen(const ReviewBank& bank);
    void draw(int spriteId, int frame, int x, int y);
    // Frame width and height, or 0 when the sprite or frame is missing.
    int width(int spriteId, int frame = 0) const;
    int height(int spriteId, int frame = 0) const;
    void text(int x, int y, const std::string& s);
    int textWidth(const std::string& s) const;
    void number(int x, int y, int value);
    void line(int x1, int y1, int x2, int y2);
    bool writePng(const std::string& path) const;
    bool writeSmallPng(const std::string& path) const;

private:
    const ReviewBank& bank;
    std::vector<uint8_t> rgb;
    const PictureFrame* frameOf(int spriteId, int frame) const;
};

// Board cells by code: 0 empty, 1 rail, 2-6 the items.
using Board = std::vector<int>;
constexpr int BOARD_COLUMNS = 17;
constexpr int BOARD_ROWS = 15;
Board boardFrom(const std::vector<std::string>& rows);
void drawRails(Screen& screen, const Board& board);

// A train of `kinds` on a path of cells, each entered from the one before
// and left towards the next, placed and drawn by the game's own rules.
std::unique_ptr<Train> trainAlong(const std::vector<int>& cells, const std::vector<int>& kinds);
void drawTrain(Screen& screen, Train& train, float headDistance, float gap, int appearingElement, int appearFrame);

}  // namespace pictures

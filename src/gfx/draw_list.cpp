// The two alternating records of what a frame drew, so that the next frame
// of the same page puts the background back only where something moved.
#include "app/app.h"
#include "gfx/gfx_local.h"

DrawList drawLists[2];

// The side panel of the game: the score under its label, and up to ten
// life icons in two columns under theirs.
static constexpr int32_t PANEL_SCORE_X = 740;
static constexpr int32_t PANEL_SCORE_Y = 215;
static constexpr int32_t PANEL_MAX_LIVES = 10;
static constexpr int32_t PANEL_LIFE_X = 718;
static constexpr int32_t PANEL_LIFE_Y = 384;
static constexpr int32_t PANEL_LIFE_COLUMN_STEP = 44;
static constexpr int32_t PANEL_LIFE_ROW_STEP = 46;
static constexpr int32_t PANEL_LIFE_COLUMNS = 2;
static constexpr int32_t NO_SCORE_SHOWN = -1;

// Frame 0 of a background canvas, or null when it is not loaded.
static SDL_Surface* canvasSurface(int32_t backgroundId) {
    const Sprite* canvas = bankSprite(backgroundId);
    if (canvas == nullptr || !hasFrame(*canvas, 0)) {
        return nullptr;
    }
    return canvas->frames[0];
}

void DrawList::reset(int32_t backgroundId) {
    const Sprite* canvas = bankSprite(backgroundId);
    if (canvas != nullptr && hasFrame(*canvas, 0)) {
        const FrameInfo& info = canvas->frameInfo[0];
        drawFrame(*canvas, info.width / 2, info.height / 2, 0, nullptr);
    }
    count = 0;
    livesShown = 0;
    scoreShown = NO_SCORE_SHOWN;
}

void DrawList::restore(int32_t backgroundId) {
    SDL_Surface* background = canvasSurface(backgroundId);
    if (background != nullptr) {
        for (int32_t i = 0; i < count; ++i) {
            const DrawEntry& e = entries[i];
            if (e.spriteId == LINE_MARK) {
                restoreRect(e.x, e.y, e.x2, e.y2, background);
                continue;
            }
            // A language change between the push and now may have replaced
            // the picture; restoreFrameArea ignores a frame it no longer has.
            const Sprite* sprite = bankSprite(e.spriteId);
            if (sprite != nullptr) {
                restoreFrameArea(*sprite, e.x, e.y, e.frame, background);
            }
        }
    }
    count = 0;
}

void DrawList::push(int32_t spriteId, int32_t x, int32_t y) {
    pushFrame(spriteId, 0, x, y);
}

void DrawList::pushFrame(int32_t spriteId, int32_t frame, int32_t x, int32_t y) {
    // Refused whole when the list is full or the frame does not exist: an
    // entry is only kept for something that was really drawn, so that the
    // restore never touches what the list does not own.
    const Sprite* sprite = bankSprite(spriteId);
    if (count >= DRAW_LIST_CAPACITY || spriteId == LINE_MARK || sprite == nullptr ||
        !hasFrame(*sprite, frame)) {
        return;
    }
    entries[count] = {spriteId, frame, x, y, 0, 0};
    ++count;
    drawFrame(*sprite, x, y, frame, nullptr);
}

void DrawList::pushLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (count >= DRAW_LIST_CAPACITY) {
        return;
    }
    drawLine(x1, y1, x2, y2);
    entries[count] = {LINE_MARK, 0, x1, y1, x2, y2};
    ++count;
}

static int32_t lifeIconX(int32_t k) { return PANEL_LIFE_X + PANEL_LIFE_COLUMN_STEP * (k % PANEL_LIFE_COLUMNS); }
static int32_t lifeIconY(int32_t k) { return PANEL_LIFE_Y + PANEL_LIFE_ROW_STEP * (k / PANEL_LIFE_COLUMNS); }

void DrawList::updatePanel(int32_t lives, int32_t score) {
    if (score != scoreShown) {
        if (scoreShown != NO_SCORE_SHOWN) {
            eraseNumber(PANEL_SCORE_X, PANEL_SCORE_Y, scoreShown, nullptr);
        }
        scoreShown = score;
        drawNumber(PANEL_SCORE_X, PANEL_SCORE_Y, score, nullptr);
    }

    // The game ends with lives below zero; there is no icon before the
    // first one, so such a count shows an empty column, not an icon drawn
    // left of the panel.
    int32_t target = lives < PANEL_MAX_LIVES ? lives : PANEL_MAX_LIVES;
    if (target < 0) {
        target = 0;
    }
    const Sprite* icon = bankSprite(SPRITE_LIFE_ICON);
    SDL_Surface* gameCanvas = canvasSurface(SPRITE_GAME_CANVAS);
    // Icons leave from the highest index down and arrive from the lowest up.
    while (target < livesShown) {
        int32_t k = livesShown - 1;
        if (icon != nullptr) {
            restoreFrameArea(*icon, lifeIconX(k), lifeIconY(k), 0, gameCanvas);
        }
        livesShown = k;
    }
    while (target > livesShown) {
        int32_t k = livesShown;
        if (icon != nullptr) {
            drawFrame(*icon, lifeIconX(k), lifeIconY(k), 0, nullptr);
        }
        livesShown = k + 1;
    }
}

// The two alternating records of what a frame drew, so that the next frame
// of the same page puts the background back only where something moved.
#include "gfx/gfx_local.h"
#include "gfx/layout.h"
#include "platform/platform.h"

DrawList drawLists[2];

// The side panel of the game: the score under its label, and up to ten
// life icons in two columns under theirs.
static constexpr int32_t PANEL_SCORE_X = SIDE_PANEL_X;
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

// The canvases are kept in the pictures' own 24-bit layout, and copying
// from them onto the 16-bit screen converts every pixel. Each scene draws
// its canvas once and then resets both lists, so at every reset the canvas
// is also converted once into a copy in the screen's layout, and the
// restores of the frames that follow copy from it: the same pixels the
// reset put on the screen, without converting them again every frame.
//
// One copy serves both canvases: a scene shows one of them, and the copy of
// the other one would only hold 960 KB of the handheld's memory. A restore
// from the canvas the copy no longer stands for copies from the canvas
// itself, converting as it goes, until the next reset.
namespace {
struct ScreenLayoutCopy {
    SDL_Surface* canvas = nullptr;  // the canvas it was made from
    SDL_Surface* copy = nullptr;
};
ScreenLayoutCopy layoutCopy;

ScreenLayoutCopy* layoutCopyFor(int32_t backgroundId) {
    switch (backgroundId) {
    case SPRITE_GAME_CANVAS:
    case SPRITE_MENU_CANVAS:
        return &layoutCopy;
    default:
        return nullptr;
    }
}

bool sameLayout(const SDL_Surface* a, const SDL_Surface* b) {
    const SDL_PixelFormat* f = a->format;
    const SDL_PixelFormat* g = b->format;
    return f->BitsPerPixel == g->BitsPerPixel && f->Rmask == g->Rmask && f->Gmask == g->Gmask &&
           f->Bmask == g->Bmask && f->Amask == g->Amask;
}

void refreshLayoutCopy(int32_t backgroundId, SDL_Surface* canvas) {
    ScreenLayoutCopy* slot = layoutCopyFor(backgroundId);
    if (slot == nullptr) {
        return;
    }
    slot->canvas = nullptr;
    if (canvas == nullptr || LogicalScreen == nullptr || sameLayout(canvas, LogicalScreen) ||
        (canvas->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY)) != 0) {
        return;
    }
    // The journal may still copy from the old copy's pixels.
    pictureSourceChanges(slot->copy);
    SDL_Surface* copy = slot->copy;
    if (copy == nullptr || copy->w != canvas->w || copy->h != canvas->h || !sameLayout(copy, LogicalScreen)) {
        if (copy != nullptr) {
            SDL_FreeSurface(copy);
        }
        const SDL_PixelFormat* f = LogicalScreen->format;
        copy = SDL_CreateRGBSurface(SDL_SWSURFACE, canvas->w, canvas->h, f->BitsPerPixel, f->Rmask, f->Gmask,
                                    f->Bmask, f->Amask);
        slot->copy = copy;
    }
    if (copy != nullptr &&
        (convertCanvas(canvas, copy) || SDL_BlitSurface(canvas, nullptr, copy, nullptr) == 0)) {
        slot->canvas = canvas;
    }
}

// What the restores copy from: the converted copy while it stands for this
// very canvas, the canvas itself otherwise.
SDL_Surface* restoreSource(int32_t backgroundId, SDL_Surface* canvas) {
    const ScreenLayoutCopy* slot = layoutCopyFor(backgroundId);
    if (slot != nullptr && canvas != nullptr && slot->canvas == canvas && slot->copy != nullptr) {
        return slot->copy;
    }
    return canvas;
}
}  // namespace

void forgetCanvasCopies() {
    layoutCopy.canvas = nullptr;
    forgetSampledSource(nullptr);
}

void DrawList::reset(int32_t backgroundId) {
    const Sprite* canvas = bankSprite(backgroundId);
    if (canvas != nullptr && hasFrame(*canvas, 0)) {
        const FrameInfo& info = canvas->frameInfo[0];
        SDL_Rect source = makeRect(0, 0, info.width, info.height);
        SDL_Rect destination =
            makeRect(info.width / 2 - info.hotX, info.height / 2 - info.hotY, info.width, info.height);
        if (drawingThroughSamples()) {
            pictureAboutToBeCovered(destination);
        }
        // The canvas is converted once, into the copy, and the screen takes
        // the copy's pixels: the very pixels converting the canvas onto the
        // screen gives, as both are in the screen's layout.
        refreshLayoutCopy(backgroundId, canvas->frames[0]);
        SDL_Surface* copy = restoreSource(backgroundId, canvas->frames[0]);
        if (copy != canvas->frames[0] && LogicalScreen != nullptr) {
            if (drawingThroughSamples()) {
                journalCopy(copy, source, destination.x, destination.y, false);
            } else {
                SDL_UpperBlit(copy, &source, LogicalScreen, &destination);
            }
        } else {
            drawFrame(*canvas, info.width / 2, info.height / 2, 0, nullptr);
        }
    } else {
        refreshLayoutCopy(backgroundId, nullptr);
    }
    count = 0;
    livesShown = 0;
    scoreShown = NO_SCORE_SHOWN;
}

void DrawList::restore(int32_t backgroundId) {
    SDL_Surface* background = restoreSource(backgroundId, canvasSurface(backgroundId));
    if (background != nullptr && LogicalScreen != nullptr) {
        // Putting back never changes where the drawing goes: asked once.
        const bool sampled = drawingThroughSamples();
        for (int32_t i = 0; i < count; ++i) {
            const DrawEntry& e = entries[i];
            if (e.spriteId == LINE_MARK) {
                putBack(background, lineBox(e.x, e.y, e.x2, e.y2), true, sampled);
                continue;
            }
            // A language change between the push and now may have replaced
            // the picture; a frame it no longer has is not put back.
            const Sprite* sprite = bankSprite(e.spriteId);
            if (sprite != nullptr && hasFrame(*sprite, e.frame)) {
                putBack(background, frameArea(*sprite, e.x, e.y, e.frame), true, sampled);
            }
        }
    }
    count = 0;
}

void DrawList::push(int32_t spriteId, int32_t x, int32_t y) { pushFrame(spriteId, 0, x, y); }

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
    // drawFrame's own two ways, the frame being known to exist.
    if (drawingThroughSamples()) {
        journalFrame(*sprite, frame, x, y);
    } else {
        drawFrameWhole(*sprite, x, y, frame, LogicalScreen);
    }
}

void DrawList::pushLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (count >= DRAW_LIST_CAPACITY) {
        return;
    }
    drawLine(x1, y1, x2, y2);
    entries[count] = {LINE_MARK, 0, x1, y1, x2, y2};
    ++count;
}

static int32_t lifeIconX(int32_t k) {
    return PANEL_LIFE_X + PANEL_LIFE_COLUMN_STEP * (k % PANEL_LIFE_COLUMNS);
}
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

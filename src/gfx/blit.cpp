// The blit primitives every picture of the game is drawn with: a frame by
// its hot spot, the background put back under a frame or a rectangle, and
// the white lines that couple the train's cars.
#include <cstdlib>
#include <cstring>

#include "gfx/gfx_local.h"
#include "platform/platform.h"

static constexpr uint8_t WHITE_BYTE = 0xFF;

const Sprite* bankSprite(int32_t spriteId) {
    if (SpriteBank == nullptr || spriteId < 0 || spriteId >= spriteCount) {
        return nullptr;
    }
    return &SpriteBank[spriteId];
}

bool hasFrame(const Sprite& sprite, int32_t frame) {
    return frame >= 0 && frame < sprite.frameCount && sprite.frames != nullptr &&
           sprite.frameInfo != nullptr && (sprite.frames[frame] != nullptr || isScreenFrame(sprite, frame));
}

static int32_t saturate(int32_t value, int32_t low, int32_t high) {
    return value < low ? low : (value > high ? high : value);
}

SDL_Rect makeRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    // Far enough outside any surface to be clipped away whole, small enough
    // that x + w still fits the signed 16-bit coordinates SDL works in.
    constexpr int32_t FAR_AWAY = 16000;
    SDL_Rect r;
    r.x = static_cast<Sint16>(saturate(x, -FAR_AWAY, FAR_AWAY));
    r.y = static_cast<Sint16>(saturate(y, -FAR_AWAY, FAR_AWAY));
    r.w = static_cast<Uint16>(saturate(w, 0, FAR_AWAY));
    r.h = static_cast<Uint16>(saturate(h, 0, FAR_AWAY));
    return r;
}

int drawFrameWhole(const Sprite& sprite, int32_t x, int32_t y, int32_t frame, SDL_Surface* target) {
    const FrameInfo& info = sprite.frameInfo[frame];
    SDL_Rect source = makeRect(0, 0, info.width, info.height);
    SDL_Rect destination = makeRect(x - info.hotX, y - info.hotY, info.width, info.height);
    if (sprite.runs != nullptr && blitByRuns(sprite.runs[frame], sprite.frames[frame], destination, target)) {
        return 0;
    }
    // A frame kept for the screen alone draws nowhere else.
    if (sprite.frames[frame] == nullptr) {
        return -1;
    }
    return SDL_UpperBlit(sprite.frames[frame], &source, target, &destination);
}

int drawFrame(const Sprite& sprite, int32_t x, int32_t y, int32_t frame, SDL_Surface* target) {
    if (!hasFrame(sprite, frame)) {
        return -1;
    }
    if (target == nullptr) {
        target = LogicalScreen;
    }
    if (target != LogicalScreen) {
        // A canvas the journal may still copy from is about to change.
        pictureSourceChanges(target);
    } else if (drawingThroughSamples()) {
        journalFrame(sprite, frame, x, y);
        return 0;
    }
    return drawFrameWhole(sprite, x, y, frame, target);
}

void drawSprite(int32_t x, int32_t y, int32_t spriteId, SDL_Surface* target) {
    const Sprite* sprite = bankSprite(spriteId);
    if (sprite != nullptr) {
        drawFrame(*sprite, x, y, 0, target);
    }
}

// The same rectangle of the background is copied to the same place of the
// screen; SDL clips the source and the destination alike.
void putBack(SDL_Surface* source, SDL_Rect area, bool fromDrawList, bool sampled) {
    if (sampled) {
        journalCopy(source, area, area.x, area.y, fromDrawList);
        return;
    }
    SDL_Rect destination = area;
    SDL_UpperBlit(source, &area, LogicalScreen, &destination);
}

static void copyBack(SDL_Surface* source, SDL_Rect area) {
    if (source == nullptr || LogicalScreen == nullptr) {
        return;
    }
    putBack(source, area, false, drawingThroughSamples());
}

SDL_Rect frameArea(const Sprite& sprite, int32_t x, int32_t y, int32_t frame) {
    const FrameInfo& info = sprite.frameInfo[frame];
    return makeRect(x - info.hotX, y - info.hotY, info.width, info.height);
}

SDL_Rect lineBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    int32_t left = x1 < x2 ? x1 : x2;
    int32_t top = y1 < y2 ? y1 : y2;
    return makeRect(left, top, std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
}

void restoreFrameArea(const Sprite& sprite, int32_t x, int32_t y, int32_t frame, SDL_Surface* source) {
    if (hasFrame(sprite, frame)) {
        copyBack(source, frameArea(sprite, x, y, frame));
    }
}

void restoreRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, SDL_Surface* source) {
    copyBack(source, lineBox(x1, y1, x2, y2));
}

void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (LogicalScreen == nullptr) {
        return;
    }
    if (drawingThroughSamples()) {
        journalLine(x1, y1, x2, y2);
        return;
    }
    drawLineWhole(x1, y1, x2, y2);
}

void drawLineWhole(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    SDL_Surface* screen = LogicalScreen;
    SDL_LockSurface(screen);
    uint8_t* pixels = static_cast<uint8_t*>(screen->pixels);
    const int bytes = screen->format->BytesPerPixel;
    forEachLinePoint(x1, y1, x2, y2, screen->w, screen->h, [&](int32_t column, int32_t row) {
        std::memset(pixels + row * screen->pitch + column * bytes, WHITE_BYTE, static_cast<size_t>(bytes));
    });
    SDL_UnlockSurface(screen);
}

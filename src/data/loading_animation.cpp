// The small animation shown while the start-up reads its pictures; the
// loaders call loadingTick often and it draws only when a new frame is due.
#include "data/data.h"
#include "data/data_local.h"

#include "app/floor.h"
#include "gfx/gfx.h"

bool loadingAnimationOn = false;
int32_t lastLoadingFrame = -1;
int32_t loadingTickCalls = 0;

constexpr Uint32 LOADING_FRAME_MS = 40;
constexpr int32_t LOADING_CENTRE_X = LOGICAL_WIDTH / 2;
constexpr int32_t LOADING_CENTRE_Y = LOGICAL_HEIGHT / 2;

void loadingTick() {
    ++loadingTickCalls;
    // Loading looks at no event queue: a request to end is honoured here.
    shutDownIfSignalled();
    if (!loadingAnimationOn || SpriteBank == nullptr || spriteCount <= SPRITE_LOADING) {
        return;
    }
    const Sprite& animation = SpriteBank[SPRITE_LOADING];
    if (animation.frameCount <= 0) {
        return;
    }
    const int32_t frame = static_cast<int32_t>((platformTicks() / LOADING_FRAME_MS) %
                                               static_cast<Uint32>(animation.frameCount));
    if (frame == lastLoadingFrame) {
        return;
    }
    lastLoadingFrame = frame;
    drawFrame(animation, LOADING_CENTRE_X, LOADING_CENTRE_Y, frame, nullptr);
    presentFrame();
}

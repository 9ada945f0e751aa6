// The small animation shown while the start-up reads its pictures; the
// loaders call loadingTick often and it draws only when a new frame is due.
// A present costs what the display makes it cost (a slow framebuffer, an
// emulator): the animation is paced by what its last frame cost, so that
// it never takes more than a tenth of the loading, however slow the
// display.
#include "data/data.h"
#include "data/data_local.h"

#include "gfx/gfx.h"
#include "platform/platform.h"

bool loadingAnimationOn = false;
int32_t lastLoadingFrame = -1;
int32_t loadingTickCalls = 0;
void (*loadingPresent)() = presentFrame;

constexpr Uint32 LOADING_FRAME_MS = 40;
constexpr int32_t LOADING_CENTRE_X = LOGICAL_WIDTH / 2;
constexpr int32_t LOADING_CENTRE_Y = LOGICAL_HEIGHT / 2;
// After a frame that cost c, loading runs on for this many times c before
// the next one: the animation then has at most a tenth of the time.
constexpr Uint32 LOADING_WORK_PER_PRESENT = 9;

namespace {
struct Pacing {
    Uint32 lastEnd = 0;
    Uint32 rest = 0;
};
Pacing pacing;
}  // namespace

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
    const Uint32 now = platformTicks();
    if (lastLoadingFrame >= 0 && now - pacing.lastEnd < pacing.rest) {
        return;
    }
    const int32_t frame =
        static_cast<int32_t>((now / LOADING_FRAME_MS) % static_cast<Uint32>(animation.frameCount));
    if (frame == lastLoadingFrame) {
        return;
    }
    lastLoadingFrame = frame;
    drawFrame(animation, LOADING_CENTRE_X, LOADING_CENTRE_Y, frame, nullptr);
    loadingPresent();
    pacing.lastEnd = platformTicks();
    pacing.rest = (pacing.lastEnd - now) * LOADING_WORK_PER_PRESENT;
}

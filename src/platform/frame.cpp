// Turning the 800 x 600 picture into what the display shows, and the
// shared frame clock.
#include "platform/platform.h"
#include "platform/platform_local.h"

FrameClock frameClock;
SampledPictureHooks sampledPictureHooks = {nullptr, nullptr};
uint32_t videoModeCount = 0;

// A frame lasts at least this long; the rules own the number, start-up
// hands it over.
static int32_t shortestFrameMs = 0;

void setFrameLength(int32_t ms) { shortestFrameMs = ms; }

void presentFrame() {
    if (LogicalScreen == nullptr || VideoSurface == nullptr) {
        return;
    }
    if (presentation == PRESENT_FULL_DETAIL) {
        if (presentWindowPicture(LogicalScreen, VideoSurface)) {
            return;
        }
        // The display has the picture's size and layout: a plain copy.
        SDL_BlitSurface(LogicalScreen, nullptr, VideoSurface, nullptr);
    } else {
        const int shown = sampledPictureHooks.show != nullptr ? sampledPictureHooks.show(VideoSurface) : -1;
        if (shown == 0) {
            return;
        }
        if (shown < 0) {
            // Both surfaces share one pixel layout, which the stretch
            // requires; it samples the nearest pixel, 2.5 source pixels per
            // display pixel.
            shrinkToDisplay(LogicalScreen, VideoSurface);
        }
        if (presentHandheldWindow(VideoSurface)) {
            return;
        }
    }
    SDL_Flip(VideoSurface);
}

void paceFrame() {
    frameClock.previous = frameClock.current;
    frameClock.current = static_cast<int32_t>(platformTicks());
    limitFrameRate();
}

void limitFrameRate() {
    int32_t elapsed = frameClock.current - frameClock.previous;
    // A clock that went backwards (the tick counter wrapping after 49 days)
    // counts as a frame of no length: one ordinary wait, never a huge one.
    if (elapsed < 0) {
        elapsed = 0;
    }
    if (elapsed < shortestFrameMs) {
        platformDelay(static_cast<Uint32>(shortestFrameMs - elapsed));
        frameClock.current = static_cast<int32_t>(platformTicks());
    }
}

// The clock and the event source every loop goes through.
#include "app/floor.h"

static Uint32 sdlTicks() { return SDL_GetTicks(); }
static void sdlDelay(Uint32 ms) { SDL_Delay(ms); }
static int sdlPollEvent(SDL_Event* event) { return SDL_PollEvent(event); }

PlatformHooks platform = {sdlTicks, sdlDelay, sdlPollEvent};

void resetPlatformHooks() {
    platform = {sdlTicks, sdlDelay, sdlPollEvent};
}

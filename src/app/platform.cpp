// The clock and the event source every loop goes through.
#include "app/floor.h"

static Uint32 sdlTicks() { return SDL_GetTicks(); }
static void sdlDelay(Uint32 ms) { SDL_Delay(ms); }
static int sdlPollEvent(SDL_Event* event) { return SDL_PollEvent(event); }

PlatformHooks platform = {sdlTicks, sdlDelay, sdlPollEvent};

void resetPlatformHooks() {
    platform = {sdlTicks, sdlDelay, sdlPollEvent};
}

int platformPollEvent(SDL_Event* event) {
    // Every drain of the queue begins with the quit request and then ends,
    // so a loop that reads events until none is left cannot spin on it, and
    // a screen that leads to another (the first-start language screen)
    // passes the request on to the next.
    static bool quitJustGiven = false;
    if (quitRequested()) {
        quitJustGiven = !quitJustGiven;
        if (!quitJustGiven) {
            return 0;
        }
        SDL_memset(event, 0, sizeof *event);
        event->type = SDL_QUIT;
        return 1;
    }
    return platform.pollEvent(event);
}

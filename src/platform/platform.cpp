// The clock and the event source every loop goes through.
#include "platform/platform.h"
#include "platform/platform_local.h"

static Uint32 sdlTicks() { return SDL_GetTicks(); }
static void sdlDelay(Uint32 ms) { SDL_Delay(ms); }
static int sdlPollEvent(SDL_Event* event) { return SDL_PollEvent(event); }

PlatformHooks platform = {sdlTicks, sdlDelay, sdlPollEvent};
FloorCallbacks floorCallbacks = {nullptr, nullptr, nullptr};

void resetPlatformHooks() { platform = {sdlTicks, sdlDelay, sdlPollEvent}; }

// F11, or Return with Alt held, as on most desktops; the key goes no
// further, so Alt+Return never also confirms a menu item.
static bool isFullScreenSwitch(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN) {
        return false;
    }
    const SDL_keysym& key = event.key.keysym;
    const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
    return key.sym == SDLK_F11 || (enter && (key.mod & KMOD_ALT) != 0);
}

// A window manager resizes a window being dragged many times a second; the
// picture's scaling follows once the window has kept its size this long.
static constexpr Uint32 RESIZE_SETTLE_MS = 300;

// Called for each event taken from SDL and each time the queue is empty.
static void followWindowResizing(const SDL_Event* event) {
    static bool resizing = false;
    static Uint32 lastResizeAt = 0;
    if (event != nullptr) {
        if (event->type == SDL_VIDEORESIZE) {
            resizing = true;
            lastResizeAt = platform.ticks();
        }
        return;
    }
    if (resizing && platform.ticks() - lastResizeAt >= RESIZE_SETTLE_MS) {
        resizing = false;
        scaleResizedWindow();
    }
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
    while (platform.pollEvent(event) != 0) {
        followWindowResizing(event);
        if (!isFullScreenSwitch(*event)) {
            return 1;
        }
        if (floorCallbacks.fullScreenKey != nullptr) {
            floorCallbacks.fullScreenKey();
        }
    }
    followWindowResizing(nullptr);
    return 0;
}

// The display mode: set at start-up, switched between window and full
// screen from the options screen.
#include "app/app.h"
#include "app/app_local.h"
#include "data/data.h"

#include <cstdlib>
#include <cstring>

Presentation presentation = PRESENT_HANDHELD;

static const char FULL_DETAIL_VARIABLE[] = "NAVRO_FULL_DETAIL";
// How the SDL 1.2 layer scales the picture to a larger window or to the
// whole screen; read once, when SDL starts.
static const char SCALE_METHOD_VARIABLE[] = "SDL12COMPAT_SCALE_METHOD";
static const char SHARP_SCALING[] = "nearest";

Presentation presentationFromEnvironment() {
    const char* wanted = std::getenv(FULL_DETAIL_VARIABLE);
    return wanted != nullptr && std::strcmp(wanted, "1") == 0 ? PRESENT_FULL_DETAIL : PRESENT_HANDHELD;
}

VideoGeometry videoGeometry() {
    if (presentation == PRESENT_FULL_DETAIL) {
        return {LOGICAL_WIDTH, LOGICAL_HEIGHT, FULL_DETAIL_DEPTH};
    }
    return {VIDEO_WIDTH, VIDEO_HEIGHT, VIDEO_DEPTH};
}

void preferSharpScaling() {
    setenv(SCALE_METHOD_VARIABLE, SHARP_SCALING, 0);
}

Uint32 videoModeFlags(bool fullScreen) {
    Uint32 flags = SDL_SWSURFACE | SDL_DOUBLEBUF;
    if (fullScreen) {
        flags |= SDL_FULLSCREEN;
    }
    return flags;
}

SDL_Surface* openVideoMode(bool fullScreen) {
    forgetPresentedPicture();
    const VideoGeometry mode = videoGeometry();
    SDL_Surface* surface = SDL_SetVideoMode(mode.width, mode.height, mode.depth, videoModeFlags(fullScreen));
    if (surface != nullptr) {
        VideoSurface = surface;
    }
    return surface;
}

static bool sameLayout(const SDL_PixelFormat* a, const SDL_PixelFormat* b) {
    return a->BitsPerPixel == b->BitsPerPixel && a->Rmask == b->Rmask && a->Gmask == b->Gmask &&
           a->Bmask == b->Bmask;
}

bool matchLogicalScreenToVideo() {
    if (VideoSurface == nullptr) {
        return false;
    }
    const SDL_PixelFormat* video = VideoSurface->format;
    if (LogicalScreen != nullptr && sameLayout(LogicalScreen->format, video)) {
        return true;
    }
    SDL_Surface* screen = SDL_CreateRGBSurface(SDL_SWSURFACE, LOGICAL_WIDTH, LOGICAL_HEIGHT, video->BitsPerPixel,
                                               video->Rmask, video->Gmask, video->Bmask, 0);
    if (screen == nullptr) {
        return false;
    }
    if (LogicalScreen != nullptr) {
        SDL_BlitSurface(LogicalScreen, nullptr, screen, nullptr);
        SDL_FreeSurface(LogicalScreen);
    }
    LogicalScreen = screen;
    return true;
}

bool toggleFullScreen() {
    bool wantFullScreen = preferences.fullScreen == 0;
    forgetPresentedPicture();
    bool switched = VideoSurface != nullptr && SDL_WM_ToggleFullScreen(VideoSurface) != 0;
    if (!switched) {
        switched = openVideoMode(wantFullScreen) != nullptr;
        if (!switched && openVideoMode(!wantFullScreen) == nullptr) {
            // A refused mode may leave SDL without the old one either; keep
            // whatever SDL still has (the loops skip presenting without it).
            VideoSurface = SDL_GetVideoSurface();
        }
        // A new mode may come in another pixel layout, and the stretch needs
        // LogicalScreen in the same one; if it cannot follow, the stretch
        // refuses and the game goes on drawing into the old picture.
        matchLogicalScreenToVideo();
    }
    if (!switched) {
        return false;
    }
    preferences.fullScreen = wantFullScreen ? 1 : 0;
    // The item the player switched with stays selected.
    holdPointerThroughModeSwitch();
    return true;
}

// The display mode: set at start-up, switched between window and full
// screen from the options screen and by F11.
#include "platform/platform.h"
#include "platform/platform_local.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

Presentation presentation = PRESENT_HANDHELD;

static const char FULL_DETAIL_VARIABLE[] = "NAVRO_FULL_DETAIL";
// How the SDL 1.2 layer scales the picture to a larger window or to the
// whole screen; read once, when SDL starts.
static const char SCALE_METHOD_VARIABLE[] = "SDL12COMPAT_SCALE_METHOD";
static const char SHARP_SCALING[] = "nearest";
static const char SMOOTH_SCALING[] = "linear";
static const char WINDOW_CAPTION[] = "Navro V2.0.1";

// Full screen or a window, as the last mode set made it.
static bool shownFullScreen = false;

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

// The drivers that draw nowhere a player can see.
static const char* const UNSEEN_VIDEO_DRIVERS[] = {"offscreen", "dummy"};
static const char VIDEO_DRIVER_VARIABLE[] = "SDL_VIDEODRIVER";
static constexpr size_t DRIVER_NAME_SIZE = 32;

// True when the comma-separated list `wanted` names `driver`.
static bool driverListNames(const char* wanted, const char* driver) {
    const size_t length = std::strlen(driver);
    for (const char* p = wanted; p != nullptr && *p != '\0';) {
        const char* comma = std::strchr(p, ',');
        const size_t entry = comma == nullptr ? std::strlen(p) : static_cast<size_t>(comma - p);
        if (entry == length && strncasecmp(p, driver, length) == 0) {
            return true;
        }
        p = comma == nullptr ? nullptr : comma + 1;
    }
    return false;
}

static bool videoDriverShowsPicture() {
    char driver[DRIVER_NAME_SIZE] = "";
    if (SDL_VideoDriverName(driver, sizeof driver) == nullptr) {
        return false;
    }
    for (const char* unseen : UNSEEN_VIDEO_DRIVERS) {
        if (strcasecmp(driver, unseen) == 0) {
            return driverListNames(std::getenv(VIDEO_DRIVER_VARIABLE), driver);
        }
    }
    return true;
}

// The driver of the display the environment names, X first as SDL itself
// prefers it; null when none is named.
static const char* displayDriver() {
    const char* x = std::getenv("DISPLAY");
    if (x != nullptr && x[0] != '\0') {
        return "x11";
    }
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return wayland != nullptr && wayland[0] != '\0' ? "wayland" : nullptr;
}

// SDL's video stopped and started again. The SDL 1.2 layer over SDL 2 now
// and then answers a restart with "Video subsystem has not been
// initialized" and starts nothing; the next try starts it.
static constexpr int VIDEO_START_TRIES = 3;
static bool startVideoAgain() {
    for (int tries = 0; tries < VIDEO_START_TRIES; ++tries) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            return true;
        }
    }
    return false;
}

bool startVideoThatShows() {
    if (videoDriverShowsPicture()) {
        return true;
    }
    const char* driver = displayDriver();
    if (driver == nullptr || std::getenv(VIDEO_DRIVER_VARIABLE) != nullptr) {
        return false;
    }
    // Named, the display's driver is the only one SDL tries.
    setenv(VIDEO_DRIVER_VARIABLE, driver, 1);
    return startVideoAgain() && videoDriverShowsPicture();
}

// What a window is scaled with: what the launcher or the player asked for,
// sharp when nobody did. Full screen is always sharp.
static constexpr size_t SCALING_NAME_SIZE = 16;
static char windowScaling[SCALING_NAME_SIZE] = "nearest";

static const char* scalingFor(bool fullScreen) { return fullScreen ? SHARP_SCALING : windowScaling; }

// SDL 2 under the SDL 1.2 layer scales the picture with OpenGL and shows
// its window through OpenGL too. Where OpenGL is drawn by the processor
// (virtual machines, remote desktops, no graphics driver) that costs more
// than half a core for a 2D picture; SDL 2's own software scaling and
// shared-memory upload look the same and cost a few per cent. A player
// who names a renderer or a framebuffer of their own keeps it.
static const char* const SOFTWARE_PRESENTATION[][2] = {
    {"SDL_RENDER_DRIVER", "software"},
    {"SDL_FRAMEBUFFER_ACCELERATION", "0"},
};

void chooseScaling(bool fullScreen) {
    const char* asked = std::getenv(SCALE_METHOD_VARIABLE);
    if (asked != nullptr && asked[0] != '\0' && std::strlen(asked) < SCALING_NAME_SIZE) {
        std::strcpy(windowScaling, asked);
    }
    setenv(SCALE_METHOD_VARIABLE, scalingFor(fullScreen), 1);
    for (const auto& setting : SOFTWARE_PRESENTATION) {
        setenv(setting[0], setting[1], 0);
    }
}

// SDL reads the scaling only when its video starts: a switch to a mode
// scaled another way starts SDL's video again, on the same window title,
// hidden cursor and typed characters, and the same picture to draw on.
static bool restartVideo(bool fullScreen) {
    setenv(SCALE_METHOD_VARIABLE, scalingFor(fullScreen), 1);
    VideoSurface = nullptr;
    if (!startVideoAgain() || !startVideoThatShows()) {
        return false;
    }
    watchForLostDisplay();
    // A resized window may have left its own scaling in SDL 2, which
    // outlasts the restart.
    [[maybe_unused]] const bool scaled = scaleNextModeWith(scalingFor(fullScreen));
    if (openVideoMode(fullScreen) == nullptr) {
        return false;
    }
    dressWindow();
    matchLogicalScreenToVideo();
    return true;
}

void dressWindow() {
    SDL_WM_SetCaption(WINDOW_CAPTION, nullptr);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_EnableUNICODE(1);
}

static void tellModeSwitched() {
    if (floorCallbacks.modeSwitched != nullptr) {
        floorCallbacks.modeSwitched();
    }
}

Uint32 videoModeFlags(bool fullScreen) {
    Uint32 flags = SDL_SWSURFACE | SDL_DOUBLEBUF;
    if (fullScreen) {
        flags |= SDL_FULLSCREEN;
    }
    return flags;
}

SDL_Surface* openVideoMode(bool fullScreen) {
    const VideoGeometry mode = videoGeometry();
    SDL_Surface* surface = SDL_SetVideoMode(mode.width, mode.height, mode.depth, videoModeFlags(fullScreen));
    if (surface != nullptr) {
        VideoSurface = surface;
        shownFullScreen = fullScreen;
        ++videoModeCount;
        // Each mode set makes SDL's window fixed again. Refused, the window
        // keeps the size the game chose.
        [[maybe_unused]] const bool resizable = letWindowBeResized(mode.width, mode.height);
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
    SDL_Surface* screen =
        SDL_CreateRGBSurface(SDL_SWSURFACE, LOGICAL_WIDTH, LOGICAL_HEIGHT, video->BitsPerPixel, video->Rmask,
                             video->Gmask, video->Bmask, 0);
    if (screen == nullptr) {
        return false;
    }
    if (LogicalScreen != nullptr) {
        if (sampledPictureHooks.complete != nullptr) {
            sampledPictureHooks.complete();
        }
        SDL_BlitSurface(LogicalScreen, nullptr, screen, nullptr);
        SDL_FreeSurface(LogicalScreen);
    }
    LogicalScreen = screen;
    return true;
}

// SDL 2 scales the picture by the smaller of the window's two ratios to it.
static bool holdsWholeScale(const WindowShape& window, const VideoGeometry& mode) {
    const bool widthLimits = window.width * mode.height <= window.height * mode.width;
    return widthLimits ? window.width % mode.width == 0 : window.height % mode.height == 0;
}

void scaleResizedWindow() {
    presentWholeNextFrame();
    WindowShape window;
    if (shownFullScreen || VideoSurface == nullptr || !readWindowShape(window)) {
        return;
    }
    const char* wanted = holdsWholeScale(window, videoGeometry()) ? SHARP_SCALING : SMOOTH_SCALING;
    const char* scaling = std::getenv(SCALE_METHOD_VARIABLE);
    if (scaling != nullptr && std::strcmp(scaling, wanted) == 0) {
        return;
    }
    // The same mode set again makes SDL 2's picture anew, with the new
    // scaling, on the same surface layout and in the same window.
    if (!scaleNextModeWith(wanted) || !holdWindowShape(window)) {
        return;
    }
    // The full-screen switch reads which scaling the window has now.
    setenv(SCALE_METHOD_VARIABLE, wanted, 1);
    if (openVideoMode(false) == nullptr) {
        // Without even the old mode the loops skip presenting.
        VideoSurface = SDL_GetVideoSurface();
        [[maybe_unused]] const bool resizable =
            letWindowBeResized(videoGeometry().width, videoGeometry().height);
    }
    restoreWindowShape(window);
    matchLogicalScreenToVideo();
    tellModeSwitched();
}

bool switchFullScreen(bool fullScreen) {
    presentWholeNextFrame();
    const char* scaling = std::getenv(SCALE_METHOD_VARIABLE);
    if (scaling == nullptr || std::strcmp(scaling, scalingFor(fullScreen)) != 0) {
        if (!restartVideo(fullScreen)) {
            // Refused: back to the mode the game had, as it was. Without
            // even that, the loops skip presenting and the keys still work.
            restartVideo(!fullScreen);
            return !fullScreen;
        }
        tellModeSwitched();
        return fullScreen;
    }
    bool switched = VideoSurface != nullptr && SDL_WM_ToggleFullScreen(VideoSurface) != 0;
    if (switched) {
        shownFullScreen = fullScreen;
    } else {
        switched = openVideoMode(fullScreen) != nullptr;
        if (!switched && openVideoMode(!fullScreen) == nullptr) {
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
        return !fullScreen;
    }
    // The item the player switched with stays selected.
    tellModeSwitched();
    return fullScreen;
}

// The video mode of each presentation, and switching between window and full
// screen from the options screen.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/app.h"
#include "data/data.h"
#include "platform/platform_local.h"
#include "screens/screens.h"
#include "support/harness.h"

namespace {

TEST(FullScreen, TogglesBothWaysAndKeepsAPictureToDrawOn) {
    VideoSwitchUnchecked unchecked;
    initHeadlessVideo();
    preferences.fullScreen = 0;
    fillRGB(LogicalScreen, 0x00FC00);
    const uint32_t green = pixelRGB(LogicalScreen, 10, 10);

    ASSERT_TRUE(toggleFullScreen());
    EXPECT_EQ(preferences.fullScreen, 1);
    ASSERT_NE(VideoSurface, nullptr);
    EXPECT_EQ(VideoSurface->w, VIDEO_WIDTH);
    EXPECT_EQ(VideoSurface->h, VIDEO_HEIGHT);
    ASSERT_NE(LogicalScreen, nullptr);
    EXPECT_EQ(LogicalScreen->w, LOGICAL_WIDTH);
    EXPECT_EQ(LogicalScreen->format->BitsPerPixel, VideoSurface->format->BitsPerPixel);
    EXPECT_EQ(LogicalScreen->format->Rmask, VideoSurface->format->Rmask);
    EXPECT_EQ(pixelRGB(LogicalScreen, 10, 10), green);

    // The picture still reaches the display in the new mode.
    presentFrame();
    EXPECT_EQ(pixelRGB(VideoSurface, 4, 4), pixelRGB(LogicalScreen, 10, 10));

    ASSERT_TRUE(toggleFullScreen());
    EXPECT_EQ(preferences.fullScreen, 0);
    EXPECT_EQ(VideoSurface->w, VIDEO_WIDTH);
    EXPECT_EQ(pixelRGB(LogicalScreen, 10, 10), green);
}

// Full detail for one test: the 800 x 600 mode, and back to the handheld's
// mode the other tests draw on.
class FullDetail : public ::testing::Test {
protected:
    void SetUp() override {
        VideoSwitchUnchecked unchecked;
        initHeadlessVideo();
        preferences.fullScreen = 0;
        presentation = PRESENT_FULL_DETAIL;
        ASSERT_NE(openVideoMode(false), nullptr);
        ASSERT_TRUE(matchLogicalScreenToVideo());
    }
    void TearDown() override {
        VideoSwitchUnchecked unchecked;
        presentation = PRESENT_HANDHELD;
        openVideoMode(false);
        matchLogicalScreenToVideo();
    }
};

TEST_F(FullDetail, TheDisplayIsThePictureAsDrawnInTrueColour) {
    EXPECT_EQ(VideoSurface->w, LOGICAL_WIDTH);
    EXPECT_EQ(VideoSurface->h, LOGICAL_HEIGHT);
    EXPECT_EQ(VideoSurface->format->BitsPerPixel, FULL_DETAIL_DEPTH);
    EXPECT_EQ(LogicalScreen->format->BitsPerPixel, FULL_DETAIL_DEPTH);
    fillRGB(LogicalScreen, 0x000000);
    // One-pixel details and a shade 16 bits could not hold survive.
    SDL_Rect dot = {401, 299, 1, 1};
    SDL_FillRect(LogicalScreen, &dot, SDL_MapRGB(LogicalScreen->format, 0x12, 0x34, 0x57));
    fillRGB(VideoSurface, 0x00FC00);
    presentFrame();
    EXPECT_EQ(pixelRGB(VideoSurface, 401, 299), 0x123457u);
    EXPECT_EQ(pixelRGB(VideoSurface, 400, 299), 0x000000u);
    EXPECT_EQ(pixelRGB(VideoSurface, 402, 299), 0x000000u);
    EXPECT_EQ(pixelRGB(VideoSurface, 799, 599), 0x000000u);
}

TEST_F(FullDetail, SwitchingToFullScreenKeepsTheMode) {
    VideoSwitchUnchecked unchecked;
    fillRGB(LogicalScreen, 0x00FC00);
    ASSERT_TRUE(toggleFullScreen());
    EXPECT_EQ(VideoSurface->w, LOGICAL_WIDTH);
    EXPECT_EQ(VideoSurface->h, LOGICAL_HEIGHT);
    presentFrame();
    EXPECT_EQ(pixelRGB(VideoSurface, 799, 599), pixelRGB(LogicalScreen, 799, 599));
    ASSERT_TRUE(toggleFullScreen());
    EXPECT_EQ(VideoSurface->w, LOGICAL_WIDTH);
}

// A window the launcher smooths (a half scale) and a sharp full screen:
// SDL reads the scaling when its video starts, so each switch starts it
// again, and the game goes on with its picture, title and hidden cursor.
TEST(FullScreen, IsSharpEvenWhereTheWindowIsSmoothed) {
    VideoSwitchUnchecked unchecked;
    initHeadlessVideo();
    preferences.fullScreen = 0;
    setenv("SDL12COMPAT_SCALE_METHOD", "linear", 1);
    chooseScaling(false);
    EXPECT_STREQ(std::getenv("SDL12COMPAT_SCALE_METHOD"), "linear");
    fillRGB(LogicalScreen, 0x00FC00);
    const uint32_t green = pixelRGB(LogicalScreen, 10, 10);

    ASSERT_TRUE(toggleFullScreen());
    EXPECT_EQ(preferences.fullScreen, 1);
    EXPECT_STREQ(std::getenv("SDL12COMPAT_SCALE_METHOD"), "nearest");
    ASSERT_NE(VideoSurface, nullptr);
    EXPECT_EQ(VideoSurface, SDL_GetVideoSurface());
    EXPECT_EQ(VideoSurface->w, VIDEO_WIDTH);
    EXPECT_EQ(pixelRGB(LogicalScreen, 10, 10), green);
    presentFrame();
    EXPECT_EQ(pixelRGB(VideoSurface, 4, 4), green);
    char* title = nullptr;
    SDL_WM_GetCaption(&title, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title, "Navro V2.0.1");
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);

    ASSERT_TRUE(toggleFullScreen());
    EXPECT_EQ(preferences.fullScreen, 0);
    EXPECT_STREQ(std::getenv("SDL12COMPAT_SCALE_METHOD"), "linear");
    presentFrame();
    EXPECT_EQ(pixelRGB(VideoSurface, 4, 4), green);

    setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 1);
    chooseScaling(false);
}

// The desktop's own keys for the mode switch work on every screen: each is
// taken by the game and never reaches a screen, where Return would confirm
// an item; a plain Return and Alt alone still reach it.
TEST(FullScreen, F11AndAltReturnSwitchOnEveryScreenAndGoNoFurther) {
    struct Case {
        SDLKey sym;
        SDLMod mod;
        bool switches;
    };
    const Case cases[] = {
        {SDLK_F11, KMOD_NONE, true},      {SDLK_RETURN, KMOD_LALT, true}, {SDLK_RETURN, KMOD_RALT, true},
        {SDLK_KP_ENTER, KMOD_LALT, true}, {SDLK_F11, KMOD_LSHIFT, true},  {SDLK_RETURN, KMOD_NONE, false},
        {SDLK_RETURN, KMOD_LCTRL, false}, {SDLK_LALT, KMOD_LALT, false},  {SDLK_F12, KMOD_NONE, false},
    };
    VideoSwitchUnchecked unchecked;
    initHeadlessVideo();
    preferences.fullScreen = 0;
    for (const Case& c : cases) {
        ScriptedPlatform script(1000);
        SDL_Event event;
        std::memset(&event, 0, sizeof event);
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = c.sym;
        event.key.keysym.mod = c.mod;
        script.at(1000, event);
        script.keyDown(1000, SDLK_SPACE);
        const int32_t before = preferences.fullScreen;

        SDL_Event seen;
        ASSERT_EQ(platformPollEvent(&seen), 1);
        if (c.switches) {
            EXPECT_NE(preferences.fullScreen, before) << c.sym << " " << c.mod;
            EXPECT_EQ(seen.key.keysym.sym, SDLK_SPACE) << c.sym << " " << c.mod;
        } else {
            EXPECT_EQ(preferences.fullScreen, before) << c.sym << " " << c.mod;
            EXPECT_EQ(seen.key.keysym.sym, c.sym);
            ASSERT_EQ(platformPollEvent(&seen), 1);
            EXPECT_EQ(seen.key.keysym.sym, SDLK_SPACE);
        }
        ASSERT_NE(VideoSurface, nullptr);
        EXPECT_EQ(VideoSurface->w, VIDEO_WIDTH);
    }
    if (preferences.fullScreen != 0) {
        ASSERT_TRUE(toggleFullScreen());
    }
}

// SDL 2's view of the game's one window, through the library the SDL 1.2
// layer loaded: the size the window manager may shrink it to. (SDL's
// memory-only video keeps no resizable flag; the end-to-end test resizes a
// real window.)
struct Sdl2Window {
    int minimumWidth = 0;
    int minimumHeight = 0;
};
Sdl2Window sdl2Window() {
    Sdl2Window seen;
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) {
        return seen;
    }
    auto fromId = reinterpret_cast<void* (*)(uint32_t)>(dlsym(library, "SDL_GetWindowFromID"));
    auto minimum = reinterpret_cast<void (*)(void*, int*, int*)>(dlsym(library, "SDL_GetWindowMinimumSize"));
    for (uint32_t id = 1; id <= 64; ++id) {
        void* window = fromId(id);
        if (window != nullptr) {
            minimum(window, &seen.minimumWidth, &seen.minimumHeight);
        }
    }
    dlclose(library);
    return seen;
}

// Each mode set (the start, a switch of full screen, a restart of SDL's
// video for another scaling) leaves a window the window manager may resize,
// never below the picture's own size: a new window has no such limit.
TEST(Window, TheWindowManagerMayResizeItDownToThePicturesSize) {
    VideoSwitchUnchecked unchecked;
    initHeadlessVideo();
    preferences.fullScreen = 0;
    ASSERT_NE(openVideoMode(false), nullptr);
    Sdl2Window seen = sdl2Window();
    EXPECT_EQ(seen.minimumWidth, VIDEO_WIDTH);
    EXPECT_EQ(seen.minimumHeight, VIDEO_HEIGHT);

    setenv("SDL12COMPAT_SCALE_METHOD", "linear", 1);
    chooseScaling(false);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(toggleFullScreen());
        seen = sdl2Window();
        EXPECT_EQ(seen.minimumWidth, VIDEO_WIDTH) << "after switch " << i + 1;
        EXPECT_EQ(seen.minimumHeight, VIDEO_HEIGHT) << "after switch " << i + 1;
    }
    EXPECT_EQ(preferences.fullScreen, 0);
    setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 1);
    chooseScaling(false);
}

TEST(Presentation, FullDetailOnlyWhenTheEnvironmentSaysOne) {
    const char* cases[][2] = {
        {nullptr, "handheld"}, {"1", "full"}, {"0", "handheld"}, {"", "handheld"}, {"yes", "handheld"}};
    for (const auto& c : cases) {
        if (c[0] == nullptr) {
            unsetenv("NAVRO_FULL_DETAIL");
        } else {
            setenv("NAVRO_FULL_DETAIL", c[0], 1);
        }
        Presentation wanted = std::string(c[1]) == "full" ? PRESENT_FULL_DETAIL : PRESENT_HANDHELD;
        EXPECT_EQ(presentationFromEnvironment(), wanted) << (c[0] == nullptr ? "unset" : c[0]);
    }
    unsetenv("NAVRO_FULL_DETAIL");
}

// The picture is scaled and shown by SDL's software renderer, whatever
// OpenGL the machine has; a renderer the player names stays theirs.
TEST(Presentation, SoftwareUnlessThePlayerNamesARenderer) {
    const char* cases[][2] = {{nullptr, "software"}, {"opengl", "opengl"}, {"software", "software"}};
    for (const auto& c : cases) {
        if (c[0] == nullptr) {
            unsetenv("SDL_RENDER_DRIVER");
        } else {
            setenv("SDL_RENDER_DRIVER", c[0], 1);
        }
        chooseScaling(false);
        ASSERT_NE(std::getenv("SDL_RENDER_DRIVER"), nullptr);
        EXPECT_STREQ(std::getenv("SDL_RENDER_DRIVER"), c[1]) << (c[0] == nullptr ? "unset" : c[0]);
    }
    unsetenv("SDL_RENDER_DRIVER");
}

}  // namespace

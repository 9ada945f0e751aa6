// A desktop pad as SDL 2 reports it under the SDL 1.2 layer: a virtual
// pad of SDL 2's own, attached to the SDL 2 library the layer has loaded in
// this process, pressed button by button, reaches the game in SDL 2's
// game-controller layout and turns into the keys of each button's place.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/app.h"
#include "platform/platform_local.h"
#include "support/harness.h"

namespace {

// SDL 2's description of a virtual joystick (SDL_VirtualJoystickDesc of
// SDL 2.24 and later, version 1), which SDL 1.2's headers do not have.
struct VirtualPadDescription {
    Uint16 version;
    Uint16 type;
    Uint16 axes;
    Uint16 buttons;
    Uint16 hats;
    Uint16 vendor;
    Uint16 product;
    Uint16 padding;
    Uint32 buttonMask;
    Uint32 axisMask;
    const char* name;
    void* userdata;
    void (*update)(void*);
    void (*setPlayerIndex)(void*, int);
    int (*rumble)(void*, Uint16, Uint16);
    int (*rumbleTriggers)(void*, Uint16, Uint16);
    int (*setLed)(void*, Uint8, Uint8, Uint8);
    int (*sendEffect)(void*, const void*, int);
};
constexpr Uint16 VIRTUAL_DESCRIPTION_VERSION = 1;
constexpr Uint16 TYPE_GAME_CONTROLLER = 1;
constexpr Uint32 SDL2_INIT_JOYSTICK = 0x200, SDL2_INIT_GAMECONTROLLER = 0x2000;
// The game controller's fifteen buttons (A to the pad's right) and its six
// axes.
constexpr Uint16 PAD_BUTTONS = 15, PAD_AXES = 6;
constexpr int16_t STICK_FULL_LEFT = -32768;

// The pieces of SDL 2 the test drives.
struct Sdl2 {
    void* library = nullptr;
    int (*initSubSystem)(Uint32) = nullptr;
    void (*quitSubSystem)(Uint32) = nullptr;
    int (*attachVirtual)(const VirtualPadDescription*) = nullptr;
    int (*detachVirtual)(int) = nullptr;
    void* (*open)(int) = nullptr;
    void (*close)(void*) = nullptr;
    int (*setButton)(void*, int, Uint8) = nullptr;
    int (*setAxis)(void*, int, int16_t) = nullptr;
    int (*setHint)(const char*, const char*) = nullptr;

    template <typename F>
    void find(F& function, const char* name) {
        function = reinterpret_cast<F>(dlsym(library, name));
    }
    bool load() {
        library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
        if (library == nullptr) {
            return false;
        }
        find(initSubSystem, "SDL_InitSubSystem");
        find(quitSubSystem, "SDL_QuitSubSystem");
        find(attachVirtual, "SDL_JoystickAttachVirtualEx");
        find(detachVirtual, "SDL_JoystickDetachVirtual");
        find(open, "SDL_JoystickOpen");
        find(close, "SDL_JoystickClose");
        find(setButton, "SDL_JoystickSetVirtualButton");
        find(setAxis, "SDL_JoystickSetVirtualAxis");
        find(setHint, "SDL_SetHint");
        return initSubSystem && quitSubSystem && attachVirtual && detachVirtual && open && close &&
               setButton && setAxis && setHint;
    }
};

void drainQueue() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
}

// What one change of the virtual pad gives the game: every event SDL 1.2
// then delivers goes through the game's mapping, and the keys it pushes
// are read back, as "+" or "-" and the key.
std::vector<std::pair<bool, SDLKey>> keysAfterPump() {
    std::vector<SDL_Event> delivered;
    SDL_Event e;
    SDL_PumpEvents();
    while (SDL_PollEvent(&e)) {
        delivered.push_back(e);
    }
    for (const SDL_Event& event : delivered) {
        translateJoystickButton(event);
    }
    pumpJoystickAxes();
    std::vector<std::pair<bool, SDLKey>> keys;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
            keys.emplace_back(e.type == SDL_KEYDOWN, e.key.keysym.sym);
        }
    }
    return keys;
}

class VirtualPad : public ::testing::Test {
protected:
    Sdl2 sdl2;
    int device = -1;
    void* pad = nullptr;

    void SetUp() override {
        initHeadlessVideo();
        if (!sdl2.load()) {
            GTEST_SKIP() << "no SDL 2 with virtual pads under SDL 1.2 here";
        }
        // SDL 1.2's joystick starts again below, once the pad is there.
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        // SDL 2 gives a pad only to a window that has the keyboard focus,
        // which the memory-only video's window never gets.
        sdl2.setHint("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1");
        ASSERT_EQ(sdl2.initSubSystem(SDL2_INIT_JOYSTICK | SDL2_INIT_GAMECONTROLLER), 0);
        VirtualPadDescription description{};
        description.version = VIRTUAL_DESCRIPTION_VERSION;
        description.type = TYPE_GAME_CONTROLLER;
        description.axes = PAD_AXES;
        description.buttons = PAD_BUTTONS;
        description.buttonMask = (1u << PAD_BUTTONS) - 1;
        description.axisMask = (1u << PAD_AXES) - 1;
        description.name = "Navro test pad";
        device = sdl2.attachVirtual(&description);
        ASSERT_GE(device, 0);
        pad = sdl2.open(device);
        ASSERT_NE(pad, nullptr);
        // The game's own start: the layout chosen before SDL's joystick
        // starts, which then finds the pad.
        unsetenv("SDL12COMPAT_USE_GAME_CONTROLLERS");
        ASSERT_TRUE(chooseButtonLayout());
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
        SDL_JoystickEventState(SDL_ENABLE);
        ASSERT_GE(SDL_NumJoysticks(), 1);
        joystick = SDL_JoystickOpen(0);
        ASSERT_NE(joystick, nullptr);
        axisState = 0;
        drainQueue();
    }
    void TearDown() override {
        if (joystick != nullptr) {
            SDL_JoystickClose(joystick);
            joystick = nullptr;
        }
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        if (pad != nullptr) {
            sdl2.close(pad);
        }
        if (device >= 0) {
            sdl2.detachVirtual(device);
        }
        if (sdl2.library != nullptr) {
            sdl2.quitSubSystem(SDL2_INIT_JOYSTICK | SDL2_INIT_GAMECONTROLLER);
            dlclose(sdl2.library);
        }
        useControllerLayout(false);
        unsetenv("SDL12COMPAT_USE_GAME_CONTROLLERS");
        axisState = 0;
        drainQueue();
    }
};

constexpr int GUIDE_BUTTON = 5;
constexpr Uint32 GUIDE_RELEASE_WAIT_MS = 300;

TEST_F(VirtualPad, EachButtonGivesTheKeyOfItsPlace) {
    struct Case {
        int button;
        SDLKey key;
    };
    // SDL 2's numbers: A, B, X, Y, Back, Guide, Start, the shoulders, the pad.
    const Case cases[] = {
        {0, SDLK_RETURN}, {1, SDLK_ESCAPE}, {2, SDLK_DELETE},   {3, SDLK_INSERT},  {4, SDLK_ESCAPE},
        {5, SDLK_F1},     {6, SDLK_ESCAPE}, {9, SDLK_PAGEDOWN}, {10, SDLK_PAGEUP}, {11, SDLK_UP},
        {12, SDLK_DOWN},  {13, SDLK_LEFT},  {14, SDLK_RIGHT},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(sdl2.setButton(pad, c.button, 1), 0);
        EXPECT_EQ(keysAfterPump(), (std::vector<std::pair<bool, SDLKey>>{{true, c.key}}))
            << "button " << c.button;
        if (c.button == GUIDE_BUTTON) {
            // SDL 2 holds back a release of Guide that comes sooner than
            // a quarter of a second after its press.
            SDL_Delay(GUIDE_RELEASE_WAIT_MS);
        }
        ASSERT_EQ(sdl2.setButton(pad, c.button, 0), 0);
        EXPECT_EQ(keysAfterPump(), (std::vector<std::pair<bool, SDLKey>>{{false, c.key}}))
            << "button " << c.button;
    }
    // A pressed stick has no use in the game.
    ASSERT_EQ(sdl2.setButton(pad, 7, 1), 0);
    EXPECT_TRUE(keysAfterPump().empty());
    ASSERT_EQ(sdl2.setButton(pad, 7, 0), 0);
    EXPECT_TRUE(keysAfterPump().empty());
}

TEST_F(VirtualPad, TheLeftStickSteers) {
    ASSERT_EQ(sdl2.setAxis(pad, 0, STICK_FULL_LEFT), 0);
    EXPECT_EQ(keysAfterPump(), (std::vector<std::pair<bool, SDLKey>>{{true, SDLK_LEFT}}));
    ASSERT_EQ(sdl2.setAxis(pad, 0, 0), 0);
    EXPECT_EQ(keysAfterPump(), (std::vector<std::pair<bool, SDLKey>>{{false, SDLK_LEFT}}));
}

// A player who asks for the raw button numbers gets the handheld's table.
TEST(ButtonLayout, RawNumbersWhenThePlayerAsksForThem) {
    setenv("SDL12COMPAT_USE_GAME_CONTROLLERS", "0", 1);
    EXPECT_FALSE(chooseButtonLayout());
    unsetenv("SDL12COMPAT_USE_GAME_CONTROLLERS");
    const SDL_version* linked = SDL_Linked_Version();
    EXPECT_EQ(chooseButtonLayout(), linked->patch >= 50);
    EXPECT_STREQ(std::getenv("SDL12COMPAT_USE_GAME_CONTROLLERS"), linked->patch >= 50 ? "1" : nullptr);
    useControllerLayout(false);
    unsetenv("SDL12COMPAT_USE_GAME_CONTROLLERS");
}

}  // namespace

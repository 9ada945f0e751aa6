// Test support: a headless display, a scripted clock and event queue, and a
// sprite bank of plain coloured frames so screens can be drawn without the
// real pictures.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <string>

// Opens SDL with its dummy drivers and creates VideoSurface (320 x 240 x 16)
// and LogicalScreen (800 x 600, same format). Safe to call from every test.
void initHeadlessVideo();

// A press (SDL_JOYBUTTONDOWN) or release (SDL_JOYBUTTONUP) of `button` on
// the first joystick, as SDL delivers it.
SDL_Event joystickButtonEvent(Uint8 type, int button);

// While alive, the game's clock and event queue are scripted: time stands
// still until a loop sleeps (SDL_Delay advances it), and events are handed
// out when their time has come, before whatever the game itself pushed onto
// SDL's queue. Once the script is used up and `deadline` has passed, every
// poll answers SDL_QUIT, so no screen under test can run forever.
class ScriptedPlatform {
public:
    explicit ScriptedPlatform(Uint32 startTicks = 1000);
    ~ScriptedPlatform();
    ScriptedPlatform(const ScriptedPlatform&) = delete;
    ScriptedPlatform& operator=(const ScriptedPlatform&) = delete;

    Uint32 now;
    Uint32 deadline;
    // Milliseconds each poll of an empty queue costs, to model a loop's own
    // work; 0 by default.
    Uint32 workPerFrame = 0;
    int delays = 0;  // how many times a loop slept

    // Times are absolute tick values, like `now`.
    void at(Uint32 ms, const SDL_Event& event);
    void keyDown(Uint32 ms, SDLKey sym, Uint16 unicode = 0);
    void keyUp(Uint32 ms, SDLKey sym);
    // A key pressed at `ms` and released `holdMs` later.
    void keyPress(Uint32 ms, SDLKey sym, Uint16 unicode = 0, Uint32 holdMs = 30);
    // Types each character of `text` as a key with its Unicode value,
    // `spacingMs` apart, starting at `ms`; returns the time after the last.
    Uint32 typeText(Uint32 ms, const std::string& text, Uint32 spacingMs = 40);
    // Pointer positions are in video pixels (320 x 240), as SDL reports them.
    void mouseMove(Uint32 ms, int videoX, int videoY);
    void mouseDown(Uint32 ms, int videoX, int videoY, Uint8 button = SDL_BUTTON_LEFT);
    void mouseUp(Uint32 ms, int videoX, int videoY, Uint8 button = SDL_BUTTON_LEFT);
    void focus(Uint32 ms, bool gained);
    void quitAt(Uint32 ms);
    size_t pending() const { return script_.size(); }

    // Used by the hooks.
    int poll(SDL_Event* event);

private:
    std::deque<std::pair<Uint32, SDL_Event>> script_;
};

// Fills SpriteBank with every picture of the game's numbering and the names
// of TEST_BANK_LANGUAGES languages, with frame counts that follow it, each
// frame a solid colour, so every screen can draw.
// Glyph g of the font is 20 + g % 5 pixels wide, digit d 18 + d % 3.
constexpr int TEST_BANK_LANGUAGES = 5;
void installTestSpriteBank();
// The colour (R, G, B) the test bank gives frame `frame` of sprite `id`.
uint32_t testSpriteColour(int id, int frame);

// Reads the pixel at (x, y) of a surface as an RGB value 0xRRGGBB.
uint32_t pixelRGB(SDL_Surface* surface, int x, int y);
// Fills a whole surface with one RGB colour.
void fillRGB(SDL_Surface* surface, uint32_t rgb);

// sdl12-compat loses the surfaces behind a video mode when the mode changes
// size or SDL's video starts again (the game restarts it at a switch of
// full screen): while one of these is alive, the leak check looks away
// from what is allocated, so SDL's loss is not laid at the game's door.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
using VideoSwitchUnchecked = __lsan::ScopedDisabler;
#else
struct VideoSwitchUnchecked {
    VideoSwitchUnchecked() {}
};
#endif

// A fresh empty directory under the system's temporary folder.
std::string makeTempDir();

// The handheld's stick and buttons, and a desktop pad's, turned into the
// key events every screen already understands.
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/platform_local.h"

uint32_t axisState = 0;

// Beyond this deflection (about 35 % of the stick's travel) a direction is
// held; exactly at it the stick still counts as centred.
static constexpr int16_t AXIS_THRESHOLD = 11585;
static constexpr int AXIS_HORIZONTAL = 0;
static constexpr int AXIS_VERTICAL = 1;

static constexpr uint32_t AXIS_UP = 0x800;
static constexpr uint32_t AXIS_DOWN = 0x1000;
static constexpr uint32_t AXIS_LEFT = 0x2000;
static constexpr uint32_t AXIS_RIGHT = 0x4000;

// One direction of a set of held directions (the stick's, a hat's) and the
// arrow key it stands for.
struct DirectionKey {
    uint32_t bit;
    SDLKey key;
};

// The order in which changed directions are reported.
static const DirectionKey AXIS_DIRECTIONS[] = {
    {AXIS_LEFT, SDLK_LEFT},
    {AXIS_RIGHT, SDLK_RIGHT},
    {AXIS_UP, SDLK_UP},
    {AXIS_DOWN, SDLK_DOWN},
};

void pushKeyEvent(SDLKey sym, bool pressed) {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.which = 0;
    event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = sym;
    // A full queue drops the key; the next change of the stick or the next
    // button still arrives.
    SDL_PushEvent(&event);
}

// Pushes a key-down for every direction of `table` held in `now` but not in
// `before`, a key-up for every one released, in the table's order.
template <size_t N>
static void pushChangedDirections(const DirectionKey (&table)[N], uint32_t before, uint32_t now) {
    for (const DirectionKey& direction : table) {
        if (((now ^ before) & direction.bit) != 0) {
            pushKeyEvent(direction.key, (now & direction.bit) != 0);
        }
    }
}

void applyAxisValues(int16_t x, int16_t y) {
    uint32_t held = 0;
    if (x < -AXIS_THRESHOLD) held |= AXIS_LEFT;
    if (x > AXIS_THRESHOLD) held |= AXIS_RIGHT;
    if (y < -AXIS_THRESHOLD) held |= AXIS_UP;
    if (y > AXIS_THRESHOLD) held |= AXIS_DOWN;
    if (held == axisState) {
        return;
    }
    pushChangedDirections(AXIS_DIRECTIONS, axisState, held);
    axisState = held;
}

void pumpJoystickAxes() {
    SDL_JoystickUpdate();
    int16_t x = 0;
    int16_t y = 0;
    if (joystick != nullptr) {
        x = SDL_JoystickGetAxis(joystick, AXIS_HORIZONTAL);
        y = SDL_JoystickGetAxis(joystick, AXIS_VERTICAL);
    }
    applyAxisValues(x, y);
}

// The keys of one button, in the order they are pushed; SDLK_UNKNOWN ends
// the list early.
struct ButtonKeys {
    SDLKey first;
    SDLKey second;
};

// The handheld's own buttons, indexed by the number classic SDL 1.2
// reports for joystick 0. The diagonals give two keys; the buttons without
// a use in the game give none.
static const ButtonKeys HANDHELD_BUTTON_KEYS[] = {
    /* 0 */ {SDLK_ESCAPE, SDLK_UNKNOWN},
    /* 1 */ {SDLK_DELETE, SDLK_UNKNOWN},
    /* 2 */ {SDLK_RETURN, SDLK_UNKNOWN},
    /* 3 */ {SDLK_INSERT, SDLK_UNKNOWN},
    /* 4 */ {SDLK_PAGEUP, SDLK_UNKNOWN},
    /* 5 */ {SDLK_PAGEDOWN, SDLK_UNKNOWN},
    /* 6 */ {SDLK_UNKNOWN, SDLK_UNKNOWN},
    /* 7 */ {SDLK_UNKNOWN, SDLK_UNKNOWN},
    /* 8 */ {SDLK_ESCAPE, SDLK_UNKNOWN},
    /* 9 */ {SDLK_ESCAPE, SDLK_UNKNOWN},
    /* 10 */ {SDLK_F1, SDLK_UNKNOWN},
    /* 11 */ {SDLK_UP, SDLK_UNKNOWN},
    /* 12 */ {SDLK_DOWN, SDLK_UNKNOWN},
    /* 13 */ {SDLK_LEFT, SDLK_UNKNOWN},
    /* 14 */ {SDLK_RIGHT, SDLK_UNKNOWN},
    /* 15 */ {SDLK_UP, SDLK_LEFT},
    /* 16 */ {SDLK_UP, SDLK_RIGHT},
    /* 17 */ {SDLK_DOWN, SDLK_LEFT},
    /* 18 */ {SDLK_DOWN, SDLK_RIGHT},
};

// A pad in SDL 2's game-controller layout, by the place of each button on
// the pad, as every desktop and handheld game reads it: the lower face
// button confirms, starts and resumes, the right one goes back, the left
// and upper ones are the editor's delete and insert; Back goes back, Start
// opens the in-game menu (and resumes from it), Guide shows the help page;
// the left shoulder is the editor's previous level, the right one its
// next; the direction pad moves. Indexed by SDL 2's button numbers, which
// the SDL 1.2 layer keeps.
static const ButtonKeys CONTROLLER_BUTTON_KEYS[] = {
    /* A, lower */ {SDLK_RETURN, SDLK_UNKNOWN},
    /* B, right */ {SDLK_ESCAPE, SDLK_UNKNOWN},
    /* X, left */ {SDLK_DELETE, SDLK_UNKNOWN},
    /* Y, upper */ {SDLK_INSERT, SDLK_UNKNOWN},
    /* Back */ {SDLK_ESCAPE, SDLK_UNKNOWN},
    /* Guide */ {SDLK_F1, SDLK_UNKNOWN},
    /* Start */ {SDLK_ESCAPE, SDLK_UNKNOWN},
    /* left stick pressed */ {SDLK_UNKNOWN, SDLK_UNKNOWN},
    /* right stick pressed */ {SDLK_UNKNOWN, SDLK_UNKNOWN},
    /* left shoulder: previous level */ {SDLK_PAGEDOWN, SDLK_UNKNOWN},
    /* right shoulder: next level */ {SDLK_PAGEUP, SDLK_UNKNOWN},
    /* pad up */ {SDLK_UP, SDLK_UNKNOWN},
    /* pad down */ {SDLK_DOWN, SDLK_UNKNOWN},
    /* pad left */ {SDLK_LEFT, SDLK_UNKNOWN},
    /* pad right */ {SDLK_RIGHT, SDLK_UNKNOWN},
};

struct ButtonLayout {
    const ButtonKeys* keys;
    unsigned count;
};
template <size_t N>
static constexpr ButtonLayout layoutOf(const ButtonKeys (&table)[N]) {
    return {table, static_cast<unsigned>(N)};
}
static ButtonLayout buttonLayout = layoutOf(HANDHELD_BUTTON_KEYS);

// The SDL 1.2 layer numbers its library 1.2.50 and later; classic SDL 1.2
// stopped at 1.2.15.
static constexpr Uint8 FIRST_LAYER_PATCH = 50;
static const char CONTROLLER_VARIABLE[] = "SDL12COMPAT_USE_GAME_CONTROLLERS";

bool chooseButtonLayout() {
    const SDL_version* linked = SDL_Linked_Version();
    const bool overSdl2 = linked != nullptr && linked->patch >= FIRST_LAYER_PATCH;
    if (overSdl2) {
        // A player who asked for the raw button numbers keeps them.
        setenv(CONTROLLER_VARIABLE, "1", 0);
    }
    const char* asked = std::getenv(CONTROLLER_VARIABLE);
    const bool controller = overSdl2 && asked != nullptr && std::strcmp(asked, "1") == 0;
    useControllerLayout(controller);
    return controller;
}

void useControllerLayout(bool controller) {
    buttonLayout = controller ? layoutOf(CONTROLLER_BUTTON_KEYS) : layoutOf(HANDHELD_BUTTON_KEYS);
}

// A desktop pad's direction hat moves like the arrows. The handheld
// reports its pad as buttons 11 to 18 and has no hat, so nothing changes
// there.
static uint8_t hatState = SDL_HAT_CENTERED;

// The same order as the stick's.
static const DirectionKey HAT_DIRECTIONS[] = {
    {SDL_HAT_LEFT, SDLK_LEFT},
    {SDL_HAT_RIGHT, SDLK_RIGHT},
    {SDL_HAT_UP, SDLK_UP},
    {SDL_HAT_DOWN, SDLK_DOWN},
};

void applyHatValue(uint8_t value) {
    pushChangedDirections(HAT_DIRECTIONS, hatState, value);
    hatState = value;
}

void translateJoystickButton(const SDL_Event& event) {
    if (event.type == SDL_JOYHATMOTION) {
        if (event.jhat.which == 0 && event.jhat.hat == 0) {
            applyHatValue(event.jhat.value);
        }
        return;
    }
    if (event.type != SDL_JOYBUTTONDOWN && event.type != SDL_JOYBUTTONUP) {
        return;
    }
    unsigned button = event.jbutton.button;
    if (button >= buttonLayout.count) {
        return;  // pads with more buttons than the layout: no use for them
    }
    bool pressed = event.type == SDL_JOYBUTTONDOWN;
    const ButtonKeys& keys = buttonLayout.keys[button];
    if (keys.first != SDLK_UNKNOWN) {
        pushKeyEvent(keys.first, pressed);
    }
    if (keys.second != SDLK_UNKNOWN) {
        pushKeyEvent(keys.second, pressed);
    }
}

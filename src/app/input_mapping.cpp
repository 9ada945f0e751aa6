// The handheld's stick and buttons, turned into the key events every
// screen already understands.
#include <cstring>

#include "app/floor.h"
#include "app/app_local.h"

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

// Indexed by the button number SDL reports for joystick 0. The diagonals
// give two keys; the buttons without a use in the game give none.
static const ButtonKeys BUTTON_KEYS[] = {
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
static constexpr unsigned BUTTON_COUNT = sizeof BUTTON_KEYS / sizeof BUTTON_KEYS[0];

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
    if (button >= BUTTON_COUNT) {
        return;  // pads with more buttons than the handheld: no use for them
    }
    bool pressed = event.type == SDL_JOYBUTTONDOWN;
    const ButtonKeys& keys = BUTTON_KEYS[button];
    if (keys.first != SDLK_UNKNOWN) {
        pushKeyEvent(keys.first, pressed);
    }
    if (keys.second != SDLK_UNKNOWN) {
        pushKeyEvent(keys.second, pressed);
    }
}

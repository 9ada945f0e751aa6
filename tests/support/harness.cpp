/*
 * Replaces the display, clock, events and pictures that screens need with ones a test controls.
 * ScriptedPlatform installs three hooks that read its own time and its sorted script, so a
 * screen's loop runs at the speed of its own sleeps. installTestSpriteBank opens the display
 * itself, then gives each sprite id frames whose colour testSpriteColour can predict. A test
 * draws, reads a pixel back with pixelRGB and compares it with that colour. The display is opened
 * once per process and shared by later tests.
 */
#include "support/harness.h"

#include <unistd.h>
#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "game/rules/items.h"
#include "gfx/gfx.h"
#include "platform/platform_local.h"

SDL_Event joystickButtonEvent(Uint8 type, int button) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.jbutton.which = 0;
    e.jbutton.button = static_cast<Uint8>(button);
    e.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

void initHeadlessVideo() {
    static bool done = false;
    if (done) {
        return;
    }
    // The display opened here is SDL's, and a test that switches full
    // screen makes sdl12-compat lose it.
    VideoSwitchUnchecked unchecked;
    // What start-up gives the floor, as in the game.
    connectFloor();
    // The last argument 0 keeps a driver already set in the environment. Both variables must be
    // set before SDL_Init, which reads the video one.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The scaling the game's start-up chooses before SDL starts: a switch
    // to full screen then starts no new video, as in the game.
    chooseScaling(false);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_JOYSTICK | SDL_INIT_NOPARACHUTE) < 0) {
        std::fprintf(stderr, "harness: SDL_Init: %s\n", SDL_GetError());
        std::abort();
    }
    // SDL 1.2 fills in the Unicode value of real key events only after this call.
    SDL_EnableUNICODE(1);
    videoInfo = SDL_GetVideoInfo();
    VideoSurface = SDL_SetVideoMode(VIDEO_WIDTH, VIDEO_HEIGHT, VIDEO_DEPTH, SDL_SWSURFACE);
    if (VideoSurface == nullptr) {
        std::fprintf(stderr, "harness: SDL_SetVideoMode: %s\n", SDL_GetError());
        std::abort();
    }
    const SDL_PixelFormat* f = VideoSurface->format;
    // Taking depth and masks from VideoSurface gives both surfaces one pixel format, so copying
    // between them needs no conversion.
    LogicalScreen = SDL_CreateRGBSurface(SDL_SWSURFACE, LOGICAL_WIDTH, LOGICAL_HEIGHT, f->BitsPerPixel,
                                         f->Rmask, f->Gmask, f->Bmask, 0);
    // The tests read the whole picture after drawing on it; the ones that
    // draw through the display's samples turn them on.
    enableSampledDrawing(false);
    done = true;
}

// ---------------------------------------------------------------------------

static ScriptedPlatform* active = nullptr;

// The hooks are plain functions without an object, so they reach the script through `active`,
// which must be set whenever they can be called.
static Uint32 scriptedTicks() { return active->now; }
static void scriptedDelay(Uint32 ms) {
    active->now += ms;
    active->delays++;
}
static int scriptedPoll(SDL_Event* event) { return active->poll(event); }

// Only one instance may live at a time, since `active` holds a single pointer. The default
// deadline is ten minutes of scripted time: a start at 1000 gives 601000.
ScriptedPlatform::ScriptedPlatform(Uint32 startTicks)
    : now(startTicks), deadline(startTicks + 10 * 60 * 1000) {
    // Events left in SDL's queue by an earlier test would otherwise reach this one.
    SDL_Event drained;
    SDL_PumpEvents();
    while (SDL_PollEvent(&drained)) {
    }
    active = this;
    platform = {scriptedTicks, scriptedDelay, scriptedPoll};
}

ScriptedPlatform::~ScriptedPlatform() {
    // The hooks go first, because they would follow a null `active` after the next line.
    resetPlatformHooks();
    active = nullptr;
    SDL_Event drained;
    while (SDL_PollEvent(&drained)) {
    }
}

// Hands out at most one event a call, in the order script, SDL's queue, then the closing SDL_QUIT.
// Time moves here only when nothing is found.
int ScriptedPlatform::poll(SDL_Event* event) {
    // Looking at the front alone is enough because at() keeps the script sorted by time.
    if (!script_.empty() && script_.front().first <= now) {
        *event = script_.front().second;
        script_.pop_front();
        return 1;
    }
    if (SDL_PollEvent(event)) {
        return 1;
    }
    // The deadline waits for the script to empty, so an event scheduled after it is still
    // delivered. Nothing is used up here, so later polls answer SDL_QUIT again.
    if (script_.empty() && now >= deadline) {
        std::memset(event, 0, sizeof *event);
        event->type = SDL_QUIT;
        return 1;
    }
    now += workPerFrame;
    return 0;
}

void ScriptedPlatform::at(Uint32 ms, const SDL_Event& event) {
    auto it = script_.end();
    // The strict comparison keeps events of equal time in the order they were added: with 10, 20,
    // 30 queued, a new 20 goes between the old 20 and 30.
    while (it != script_.begin() && std::prev(it)->first > ms) {
        --it;
    }
    script_.insert(it, {ms, event});
}

void ScriptedPlatform::keyDown(Uint32 ms, SDLKey sym, Uint16 unicode) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.unicode = unicode;
    at(ms, e);
}

void ScriptedPlatform::keyUp(Uint32 ms, SDLKey sym) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    e.key.keysym.sym = sym;
    at(ms, e);
}

void ScriptedPlatform::keyPress(Uint32 ms, SDLKey sym, Uint16 unicode, Uint32 holdMs) {
    // Both events are placed by time, so a hold longer than the gap to the next key puts that
    // key's press before this release.
    keyDown(ms, sym, unicode);
    keyUp(ms + holdMs, sym);
}

Uint32 ScriptedPlatform::typeText(Uint32 ms, const std::string& text, Uint32 spacingMs) {
    for (char c : text) {
        // SDL 1.2 names letter keys by their lower-case character, so 'A' is sent as key 'a' with
        // the capital kept in the Unicode value. The step through unsigned char keeps a byte such
        // as 0xE9 at 233 instead of a negative number.
        SDLKey sym = (c >= 'A' && c <= 'Z') ? static_cast<SDLKey>(c - 'A' + 'a')
                                            : static_cast<SDLKey>(static_cast<unsigned char>(c));
        // Each key is released halfway to the next. With "ab" at 1000 and spacing 40, a is down
        // from 1000 to 1020, b from 1040 to 1060, and 1080 is returned.
        keyPress(ms, sym, static_cast<Uint16>(static_cast<unsigned char>(c)), spacingMs / 2);
        ms += spacingMs;
    }
    return ms;
}

static SDL_Event mouseEvent(Uint8 type, int x, int y, Uint8 button) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    // Motion and button events use different members of the SDL_Event union, so the position must
    // go into the one that matches the type.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<Uint16>(x);
        e.motion.y = static_cast<Uint16>(y);
    } else {
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<Uint16>(x);
        e.button.y = static_cast<Uint16>(y);
    }
    return e;
}

void ScriptedPlatform::mouseMove(Uint32 ms, int x, int y) { at(ms, mouseEvent(SDL_MOUSEMOTION, x, y, 0)); }
void ScriptedPlatform::mouseDown(Uint32 ms, int x, int y, Uint8 b) {
    at(ms, mouseEvent(SDL_MOUSEBUTTONDOWN, x, y, b));
}
void ScriptedPlatform::mouseUp(Uint32 ms, int x, int y, Uint8 b) {
    at(ms, mouseEvent(SDL_MOUSEBUTTONUP, x, y, b));
}

void ScriptedPlatform::focus(Uint32 ms, bool gained) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_ACTIVEEVENT;
    e.active.gain = gained ? 1 : 0;
    // Only keyboard focus is reported as changed, not the mouse or whether the window is shown.
    e.active.state = SDL_APPINPUTFOCUS;
    at(ms, e);
}

void ScriptedPlatform::quitAt(Uint32 ms) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_QUIT;
    at(ms, e);
}

// ---------------------------------------------------------------------------

namespace {
struct TestSpriteShape {
    int frames;
    int width;
    int height;
    int hotX;  // -1: centre
    int hotY;
    int bytesPerPixel;
};

bool isItemPicture(int id) {
    for (const ItemKind& kind : ITEM_KINDS) {
        if (kind.sprite == id) return true;
    }
    return false;
}

// The order of the tests decides: wagons, then item pictures, then ids named in the switch, and
// the range of words last.
TestSpriteShape shapeOf(int id) {
    if (id <= SPRITE_WAGON_LAST) return {320, 44, 44, -1, -1, 4};
    if (isItemPicture(id)) return {50, 30, 30, -1, -1, 4};
    switch (id) {
    case SPRITE_APPEAR:
        return {50, 44, 44, -1, -1, 4};
    case SPRITE_LIFE_ICON:
        return {1, 36, 36, -1, -1, 4};
    case SPRITE_RAIL:
        return {11, 40, 40, -1, -1, 4};
    case SPRITE_JUNCTION_ARROW:
        return {12, 40, 40, -1, -1, 4};
    case SPRITE_FONT:
        return {50, 20, 30, -1, -1, 4};
    case SPRITE_DIGITS:
        return {10, 18, 28, -1, -1, 4};
    case SPRITE_TITLE:
        return {1, 500, 100, -1, -1, 4};
    case SPRITE_MENU_FOOTER:
        return {1, 600, 26, -1, -1, 4};
    case SPRITE_DECORATION:
        return {12, 40, 40, -1, -1, 4};
    case SPRITE_POINTER:
        return {20, 40, 36, 5, 10, 4};
    case SPRITE_ARROW_LEFT:
    case SPRITE_ARROW_RIGHT:
        return {20, 30, 30, -1, -1, 4};
    case SPRITE_ARROW_BUTTONS:
        return {6, 40, 40, -1, -1, 4};
    case SPRITE_ICON_LANGUAGE:
        return {50, 60, 60, -1, -1, 4};
    case SPRITE_ICON_MUSIC:
    case SPRITE_ICON_EFFECTS:
        return {25, 60, 60, -1, -1, 4};
    case SPRITE_FULLSCREEN_LEFT:
    case SPRITE_FULLSCREEN_RIGHT:
        return {1, 120, 40, -1, -1, 4};
    case SPRITE_OPTIONS_PICTURE:
        return {1, 200, 150, -1, -1, 4};
    case SPRITE_OPTIONS_PANEL:
        return {1, 700, 500, -1, -1, 4};
    case SPRITE_MENU_PANEL:
        return {1, 400, 360, -1, -1, 4};
    case SPRITE_SIGNS:
        return {SIGN_FRAME_COUNT, 24, 24, -1, -1, 3};
    case SPRITE_SPARE_B:
        return {1, 8, 8, -1, -1, 3};
    case SPRITE_MENU_BACKDROP:
    case SPRITE_GAME_BACKDROP:
    case SPRITE_GAME_CANVAS:
    case SPRITE_MENU_CANVAS:
        return {1, 800, 600, -1, -1, 3};
    case LINE_MARK:
        // No frames at all: installTestSpriteBank then allocates nothing for this id.
        return {0, 0, 0, 0, 0, 0};
    case SPRITE_LOADING:
        return {12, 64, 64, -1, -1, 4};
    case SPRITE_WORD_PROMPT:
        return {1, 300, 60, -1, -1, 4};
    default:
        break;
    }
    if (id >= FIRST_WORD_SPRITE && id < SPRITE_LANGUAGE_NAMES) return {1, 200, 50, -1, -1, 4};
    return {1, 150, 40, -1, -1, 4};  // language names
}
}  // namespace

uint32_t testSpriteColour(int id, int frame) {
    // Id goes into red, frame into green, and blue stays 0x80: id 3, frame 2 gives 0x140280.
    // Frames 256 apart share a colour.
    return (static_cast<uint32_t>(id * 4 + 8) << 16) | (static_cast<uint32_t>(frame % 256) << 8) | 0x80u;
}

void installTestSpriteBank() {
    initHeadlessVideo();
    buildGlyphIndex();
    const int count = SPRITE_LANGUAGE_NAMES + TEST_BANK_LANGUAGES;
    createSpriteBank(count);
    for (int id = 0; id < count; ++id) {
        TestSpriteShape s = shapeOf(id);
        Sprite& sprite = SpriteBank[id];
        sprite.frameCount = s.frames;
        if (s.frames == 0) {
            continue;
        }
        sprite.frames = new SDL_Surface*[s.frames];
        sprite.frameInfo = new FrameInfo[s.frames];
        for (int f = 0; f < s.frames; ++f) {
            int w = s.width;
            int h = s.height;
            // Uneven widths let a test notice text measured with one fixed width: glyph 7 is 22
            // wide, digit 7 is 19.
            if (id == SPRITE_FONT) w = 20 + f % 5;
            if (id == SPRITE_DIGITS) w = 18 + f % 3;
            bool alpha = s.bytesPerPixel == 4;
            SDL_Surface* surface =
                SDL_CreateRGBSurface(alpha ? SDL_SRCALPHA : 0, w, h, 8 * s.bytesPerPixel, 0x000000FF,
                                     0x0000FF00, 0x00FF0000, alpha ? 0xFF000000 : 0);
            // The two canvases start black, a colour testSpriteColour never gives because of its
            // blue part.
            uint32_t rgb =
                (id == SPRITE_GAME_CANVAS || id == SPRITE_MENU_CANVAS) ? 0 : testSpriteColour(id, f);
            fillRGB(surface, rgb);
            sprite.frames[f] = surface;
            // The centre comes from the frame's own width, not the table's, so a 23 pixel glyph
            // has its hot spot at 11.
            sprite.frameInfo[f] = {w, h, s.hotX < 0 ? w / 2 : s.hotX, s.hotY < 0 ? h / 2 : s.hotY,
                                   s.bytesPerPixel};
        }
    }
}

uint32_t pixelRGB(SDL_Surface* surface, int x, int y) {
    SDL_LockSurface(surface);
    // Rows are `pitch` bytes apart, which may be more than width times pixel size.
    const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch +
                       x * surface->format->BytesPerPixel;
    Uint32 raw = 0;
    switch (surface->format->BytesPerPixel) {
    case 2:
        raw = *reinterpret_cast<const Uint16*>(p);
        break;
    case 3:
        raw = p[0] | (p[1] << 8) | (p[2] << 16);
        break;
    case 4:
        raw = *reinterpret_cast<const Uint32*>(p);
        break;
    default:
        raw = *p;
        break;
    }
    SDL_UnlockSurface(surface);
    Uint8 r, g, b;
    // A 16-bit surface keeps fewer bits per channel, so the value read may differ slightly from
    // the one filled in.
    SDL_GetRGB(raw, surface->format, &r, &g, &b);
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
}

void fillRGB(SDL_Surface* surface, uint32_t rgb) {
    Uint32 value;
    if (surface->format->Amask != 0) {
        // Full alpha makes the fill opaque on surfaces that carry an alpha channel.
        value = SDL_MapRGBA(surface->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 0xFF);
    } else {
        value = SDL_MapRGB(surface->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    SDL_FillRect(surface, nullptr, value);
}

std::string makeTempDir() {
    // mkdtemp writes the final name over the X's, so the pattern must be a writable array.
    char pattern[] = "/tmp/navro-test-XXXXXX";
    char* dir = mkdtemp(pattern);
    if (dir == nullptr) {
        std::abort();
    }
    // The closing slash lets callers append a file name directly.
    return std::string(dir) + "/";
}

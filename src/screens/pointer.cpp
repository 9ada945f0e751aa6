// The menus' own pointer: where it is, which item it lies over, and a
// mouse-button press on an item that stands for the RETURN key.
#include <cstring>

#include "audio/audio.h"
#include "gfx/gfx.h"
#include "platform/platform.h"
#include "screens/screens.h"

HotZone hotZones[HOT_ZONE_CAPACITY];
PointerState pointer;

static constexpr int32_t CENTRE_X = LOGICAL_WIDTH / 2;
static constexpr int32_t CENTRE_Y = LOGICAL_HEIGHT / 2;
static constexpr int32_t NO_MORE_ZONES = -1;

// The pointer picture is kept whole on the screen: its hot spot never goes
// nearer the edges than this.
static constexpr int32_t POINTER_MIN_X = 5;
static constexpr int32_t POINTER_MAX_X = 761;
static constexpr int32_t POINTER_MIN_Y = 10;
static constexpr int32_t POINTER_MAX_Y = 564;
// Twenty frames of 50 ms: one turn of the animation per second.
static constexpr int32_t POINTER_FRAME_MS = 50;
static constexpr int32_t POINTER_FRAMES = PICTURE_KINDS[SPRITE_POINTER].framesDrawn;
static constexpr int32_t POINTER_CYCLE_MS = POINTER_FRAME_MS * POINTER_FRAMES;

// A switch between window and full screen moves the window under the
// mouse, and SDL and the window manager report motions of their own for a
// moment after it.
static constexpr Uint32 MODE_SWITCH_SETTLE_MS = 300;

// SDL reports a warp as a mouse motion. It is not the player's: left in the
// queue it would select whatever item lies under the new place.
static void dropQueuedMotions() {
    SDL_PumpEvents();
    SDL_Event motion;
    while (SDL_PeepEvents(&motion, 1, SDL_GETEVENT, SDL_MOUSEMOTIONMASK) > 0) {
    }
}

static void warpMouseTo(int32_t x, int32_t y) {
    const VideoGeometry mode = videoGeometry();
    SDL_WarpMouse(static_cast<Uint16>(x * mode.width / LOGICAL_WIDTH),
                  static_cast<Uint16>(y * mode.height / LOGICAL_HEIGHT));
    dropQueuedMotions();
}

void resetPointer() {
    pointer.x = CENTRE_X;
    pointer.y = CENTRE_Y;
    // Else the warp's motion would select the item under the centre (on the
    // main menu the second one) before the player has touched the mouse.
    warpMouseTo(CENTRE_X, CENTRE_Y);
}

void holdPointerThroughModeSwitch() {
    warpMouseTo(pointer.x, pointer.y);
    pointer.settledAt = platformTicks() + MODE_SWITCH_SETTLE_MS;
    pointer.settling = true;
}

static bool settlingAfterModeSwitch() {
    if (pointer.settling && static_cast<int32_t>(platformTicks() - pointer.settledAt) < 0) {
        return true;
    }
    pointer.settling = false;
    return false;
}

void attachZones(HotZone* table, int32_t capacity) {
    pointer.zones = table;
    pointer.zoneCapacity = table == nullptr ? 0 : capacity;
}

HotZone zoneAroundSprite(int32_t item, int32_t spriteId, int32_t cx, int32_t cy) {
    int32_t w = 0;
    int32_t h = 0;
    if (bankHasFrame(spriteId, 0)) {
        w = SpriteBank[spriteId].frameInfo[0].width;
        h = SpriteBank[spriteId].frameInfo[0].height;
    }
    return {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, item, true};
}

void setZoneAroundSprite(int k, int spriteId, int cx, int cy) {
    // The last entry of the table is kept for the terminator.
    if (k < 0 || k >= HOT_ZONE_CAPACITY - 1) {
        return;
    }
    hotZones[k] = zoneAroundSprite(k, spriteId, cx, cy);
}

// SDL reports the pointer in pixels of the video mode: 2.5 logical pixels
// each on the handheld's display, one each in full detail.
static void followPointer(int videoX, int videoY) {
    const VideoGeometry mode = videoGeometry();
    pointer.x = videoX * LOGICAL_WIDTH / mode.width;
    pointer.y = videoY * LOGICAL_HEIGHT / mode.height;
}

static bool contains(const HotZone& zone, int32_t x, int32_t y) {
    return zone.x1 <= x && x <= zone.x2 && zone.y1 <= y && y <= zone.y2;
}

// The zones of the attached table, up to its terminator and never past its
// end, even when a screen forgot the terminator.
template <typename Visit>
static void forEachZone(Visit visit) {
    if (pointer.zones == nullptr) {
        return;
    }
    for (int32_t i = 0; i < pointer.zoneCapacity && pointer.zones[i].x1 != NO_MORE_ZONES; ++i) {
        if (!visit(pointer.zones[i])) {
            return;
        }
    }
}

static void becomeReturnKey(SDL_Event& event) {
    std::memset(&event, 0, sizeof event);
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_RETURN;
}

void pointerHitTest(SDL_Event& event, int32_t& selection) {
    if (event.type == SDL_MOUSEMOTION) {
        if (settlingAfterModeSwitch()) {
            return;
        }
        followPointer(event.motion.x, event.motion.y);
        forEachZone([&selection](const HotZone& zone) {
            if (contains(zone, pointer.x, pointer.y) && zone.item != selection) {
                selection = zone.item;
                soundManager.playEffect(SND_CLIC);
            }
            return true;
        });
    } else if (event.type == SDL_MOUSEBUTTONDOWN) {
        followPointer(event.button.x, event.button.y);
        bool pressedOnItem = false;
        forEachZone([&pressedOnItem](const HotZone& zone) {
            pressedOnItem = zone.active && contains(zone, pointer.x, pointer.y);
            return !pressedOnItem;
        });
        // The item RETURN acts on is the one the last movement selected.
        if (pressedOnItem) {
            becomeReturnKey(event);
        }
    }
}

void drawPointer(int page) {
    int32_t now = frameClock.current;
    int32_t frame = now / POINTER_FRAME_MS - (now / POINTER_CYCLE_MS) * POINTER_FRAMES;
    if (frame < 0) {
        frame += POINTER_FRAMES;
    }
    int32_t x =
        pointer.x < POINTER_MIN_X ? POINTER_MIN_X : (pointer.x > POINTER_MAX_X ? POINTER_MAX_X : pointer.x);
    int32_t y =
        pointer.y < POINTER_MIN_Y ? POINTER_MIN_Y : (pointer.y > POINTER_MAX_Y ? POINTER_MAX_Y : pointer.y);
    drawLists[page == 0 ? 0 : 1].pushFrame(SPRITE_POINTER, frame, x, y);
}

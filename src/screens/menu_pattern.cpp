// The menu screen skeleton shared by every menu.
#include "screens/screens_local.h"

#include "audio/audio.h"

// Composes a menu's still picture on the canvas sprite, then runs a loop that draws the moving
// arrows and pointer over it. Set-up registers a zone table, draws pieces and labels, fills the
// zones and calls showStillPicture; runMenuLoop then feeds key presses to the MenuScreen until an
// outcome holds a state. The selection, the zone table and the two draw lists are shared between
// menus, so a menu sets them up on entry and again after another one ran on top of it.
MenuState menuState;

// The arrows and the pointer cycle through 20 frames of 50 ms.
static constexpr int32_t ARROW_FRAME_MS = 50;
static constexpr int32_t ARROW_FRAMES = PICTURE_KINDS[SPRITE_ARROW_LEFT].framesDrawn;
static_assert(ARROW_FRAMES == PICTURE_KINDS[SPRITE_ARROW_RIGHT].framesDrawn, "both arrows turn together");
static constexpr int32_t ARROW_CYCLE_MS = ARROW_FRAME_MS * ARROW_FRAMES;

static const FrameInfo* firstFrame(int32_t spriteId) {
    return bankHasFrame(spriteId, 0) ? &SpriteBank[spriteId].frameInfo[0] : nullptr;
}

SDL_Surface* menuCanvas() {
    return firstFrame(SPRITE_MENU_CANVAS) != nullptr ? SpriteBank[SPRITE_MENU_CANVAS].frames[0] : nullptr;
}

int32_t frameWidth(int32_t spriteId) {
    const FrameInfo* info = firstFrame(spriteId);
    return info != nullptr ? info->width : 0;
}

int32_t frameHeight(int32_t spriteId) {
    const FrameInfo* info = firstFrame(spriteId);
    return info != nullptr ? info->height : 0;
}

// A missing canvas would make the drawing land on the screen itself, and a
// missing picture (a label of a language not loaded yet) has nothing to draw.
static void drawOnCanvas(int32_t spriteId, int32_t frame, int32_t x, int32_t y) {
    SDL_Surface* canvas = menuCanvas();
    if (canvas == nullptr || !bankHasFrame(spriteId, frame)) {
        return;
    }
    drawFrame(SpriteBank[spriteId], x, y, frame, canvas);
}

void composePieces(const MenuPiece* pieces, int count) {
    for (int i = 0; i < count; ++i) {
        drawOnCanvas(pieces[i].spriteId, pieces[i].frame, pieces[i].x, pieces[i].y);
    }
}

void composeLabels(const MenuItem* items, int count) {
    for (int i = 0; i < count; ++i) {
        drawOnCanvas(items[i].labelId, 0, items[i].cx, items[i].cy);
    }
}

// A zone carries its row number k, which is what the selection holds. The table needs room for
// count + 1 entries, the last being the end mark.
void fillItemZones(HotZone* table, const MenuItem* items, int count) {
    for (int k = 0; k < count; ++k) {
        table[k] = zoneAroundSprite(k, items[k].labelId, items[k].cx, items[k].cy);
    }
    endZones(table, count);
}

void endZones(HotZone* table, int count) { table[count] = HotZone{-1, 0, 0, 0, 0, false}; }

// The table the current screen filled, kept here as well so that the
// arrows never depend on the pointer's bookkeeping.
static HotZone* activeZones = nullptr;

// activeZones keeps the pointer and not a copy, so the table may be filled after this call but
// must outlive the menu's use of it.
void useZones(HotZone* table, int32_t capacity) {
    attachZones(table, capacity);
    activeZones = table;
}

const HotZone* findZone(int32_t item) {
    // The scan has no count to go by and relies on the end mark's x1 of -1.
    for (const HotZone* z = activeZones; z != nullptr && z->x1 != -1; ++z) {
        if (z->item == item) {
            return z;
        }
    }
    return nullptr;
}

// The canvas must be finished before this call. The loop then starts on page 0.
void showStillPicture(MenuState& menu) {
    menu.page = 0;
    drawLists[1].reset(SPRITE_MENU_CANVAS);
    presentFrame();
    drawLists[0].reset(SPRITE_MENU_CANVAS);
}

void setUpMenu(MenuState& menu, int32_t selection, const MenuPiece* pieces, int pieceCount,
               const MenuItem* items, int itemCount, int labelCount) {
    useZones(hotZones);
    menu.selection = selection;
    composePieces(pieces, pieceCount);
    // A negative labelCount means one label per item; a smaller count leaves the later labels
    // undrawn while their zones are still made.
    composeLabels(items, labelCount < 0 ? itemCount : labelCount);
    fillItemZones(hotZones, items, itemCount);
    showStillPicture(menu);
}

int32_t arrowFrame() {
    int32_t t = frameClock.current;
    // The frame number modulo the cycle: with 20 frames of 50 ms, t = 1130 gives 22 - 1 * 20 = 2.
    return t / ARROW_FRAME_MS - (t / ARROW_CYCLE_MS) * ARROW_FRAMES;
}

int32_t wrapSelection(int32_t selection, int32_t delta, int32_t count) {
    if (count <= 0) {
        return 0;
    }
    // A C++ remainder can be negative: a step up from item 0 of 3 gives -1, which becomes 2, while
    // a step down from item 2 gives 0.
    int32_t next = (selection + delta) % count;
    return next < 0 ? next + count : next;
}

void drawArrows(DrawList& list, const ArrowPlace& place) {
    int32_t f = arrowFrame();
    list.pushFrame(SPRITE_ARROW_LEFT, f, place.leftX, place.y);
    list.pushFrame(SPRITE_ARROW_RIGHT, f, place.rightX, place.y);
}

MenuOutcome MenuScreen::onKey(const SDL_keysym& key) {
    switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_SPACE:
    case SDLK_KP_ENTER:
        return activate();
    case SDLK_ESCAPE:
        return escape();
    case SDLK_UP:
        step(-1);
        return std::nullopt;
    case SDLK_DOWN:
        step(+1);
        return std::nullopt;
    case SDLK_F12:
        saveScreenshot();
        return std::nullopt;
    default:
        return otherKey(key);
    }
}

void MenuScreen::step(int32_t delta) { menu.selection = wrapSelection(menu.selection, delta, itemCount); }

bool MenuScreen::placeArrows(ArrowPlace& place) const {
    const HotZone* z = findZone(menu.selection);
    if (z == nullptr) {
        return false;
    }
    // The right arrow mirrors the left one about mirrorX, whatever the label's width: x1 = 300, an
    // offset of 30 and mirrorX = 400 would give 270 and 530.
    place = {z->x1 - SELECTION_ARROW_OFFSET, 2 * mirrorX + SELECTION_ARROW_OFFSET - z->x1,
             (z->y1 + z->y2) / 2};
    return true;
}

void MenuScreen::drawMoving(DrawList& list) {
    ArrowPlace place;
    if (placeArrows(place)) {
        drawArrows(list, place);
    }
}

GameState runMenuLoop(MenuScreen& screen) {
    MenuState& menu = screen.menu;
    for (;;) {
        pumpJoystickAxes();
        SDL_Event event;
        while (platformPollEvent(&event)) {
            pointerHitTest(event, menu.selection);
            // Runs before the type checks, so they see the event as this call leaves it.
            translateJoystickButton(event);
            if (event.type == SDL_QUIT) {
                return STATE_QUIT;
            }
            if (event.type == SDL_ACTIVEEVENT && event.active.gain == 1) {
                screen.redrawAll();
            } else if (event.type == SDL_KEYDOWN && event.key.state == SDL_PRESSED) {
                // Plays for every key press, even one the screen then ignores.
                soundManager.playEffect(SND_CLIC);
                MenuOutcome next = screen.onKey(event.key.keysym);
                if (next) {
                    return *next;
                }
            }
        }
        paceFrame();
        DrawList& list = drawLists[menu.page];
        list.restore(SPRITE_MENU_CANVAS);
        screen.drawMoving(list);
        if (screen.showsPointer) {
            drawPointer(menu.page);
        }
        presentFrame();
        // The two lists take turns, one per presented frame; the flip comes last because the list
        // and the pointer above must use the same page.
        menu.page = 1 - menu.page;
    }
}

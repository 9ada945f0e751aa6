// The menu screen skeleton every menu is built on: a still picture composed
// once into the menu canvas, one clickable zone per item, and a loop that
// moves the selection and redraws only the moving sprites.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "gfx/gfx.h"
#include "gfx/layout.h"
#include "platform/platform.h"
#include "screens/screens.h"

// A screen's answer to an event: a state ends the screen, nothing keeps it.
using MenuOutcome = std::optional<GameState>;

// A picture of the still menu picture, drawn by its hot spot at (x, y).
struct MenuPiece {
    int32_t spriteId;
    int32_t x;
    int32_t y;
    int32_t frame = 0;
};

// One item of a menu: its label picture, the point the label is centred on
// (its zone is the label's frame-0 rectangle around that point), and what
// activating it does, in the screen's own terms.
struct MenuItem {
    int32_t labelId;
    int32_t cx;
    int32_t cy;
    int32_t action;
};

// Where the two selection arrows stand this frame.
struct ArrowPlace {
    int32_t leftX;
    int32_t rightX;
    int32_t y;
};

constexpr int32_t SCREEN_CENTRE_X = 400;
constexpr int32_t SCREEN_CENTRE_Y = 300;

// The still menu picture: frame 0 of the menu canvas.
SDL_Surface* menuCanvas();
// Size of frame 0 of a sprite; 0 x 0 when the sprite holds no frame (a
// label of a language not loaded yet).
int32_t frameWidth(int32_t spriteId);
int32_t frameHeight(int32_t spriteId);
// Draws the pieces, in order, onto the menu canvas.
void composePieces(const MenuPiece* pieces, int count);
// Draws the item labels onto the menu canvas, each centred on its point.
void composeLabels(const MenuItem* items, int count);
// Zone k of `table` for item k of `items`, then the end mark.
void fillItemZones(HotZone* table, const MenuItem* items, int count);
void endZones(HotZone* table, int count);
// Gives the pointer the zone table of the screen starting now.
void useZones(HotZone* table, int32_t capacity = HOT_ZONE_CAPACITY);
// The zone of the current screen standing for `item`, or null.
const HotZone* findZone(int32_t item);
// Shows the whole still picture and starts both draw lists afresh on page 0.
void showStillPicture(MenuState& menu);
// The common set-up: the global zone table, the first selection, the pieces
// and the labels of the first `labelCount` items (all by default) on the
// menu canvas, one zone per item, and the first showing of the picture.
void setUpMenu(MenuState& menu, int32_t selection, const MenuPiece* pieces, int pieceCount,
               const MenuItem* items, int itemCount, int labelCount = -1);
// Frame of the 20-frame, one-second cycles of the arrows and the pointer.
int32_t arrowFrame();
// `selection` moved by `delta`, wrapping over items 0 .. count - 1.
int32_t wrapSelection(int32_t selection, int32_t delta, int32_t count);

// One menu screen: the skeleton's loop calls these hooks; each screen
// overrides what differs from the common pattern.
class MenuScreen {
public:
    explicit MenuScreen(MenuState& state) : menu(state) {}
    virtual ~MenuScreen() = default;
    MenuScreen(const MenuScreen&) = delete;
    MenuScreen& operator=(const MenuScreen&) = delete;

    MenuState& menu;
    // Items walked by Up and Down.
    int32_t itemCount = 0;
    // The right arrow is mirrored about this column.
    int32_t mirrorX = SCREEN_CENTRE_X;
    bool showsPointer = true;

    // A key press, after its click: the common keys, then otherKey.
    virtual MenuOutcome onKey(const SDL_keysym& key);
    // Return, Space or keypad Enter on the selected item.
    virtual MenuOutcome activate() = 0;
    virtual MenuOutcome escape() = 0;
    // Up (-1) or Down (+1).
    virtual void step(int32_t delta);
    virtual MenuOutcome otherKey(const SDL_keysym&) { return std::nullopt; }
    // This frame's moving sprites, after the restore, before the pointer.
    virtual void drawMoving(DrawList& list);
    // False when no arrows belong to the selection.
    virtual bool placeArrows(ArrowPlace& place) const;
    // The window regained focus.
    virtual void redrawAll() { showStillPicture(menu); }
};

// Runs the screen's loop until a hook returns a state; closing the window
// returns STATE_QUIT.
GameState runMenuLoop(MenuScreen& screen);
// The two selection arrows of the current frame at `place`.
void drawArrows(DrawList& list, const ArrowPlace& place);

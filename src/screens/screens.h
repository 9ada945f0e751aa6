// Screens: the menu screen pattern shared by every menu, the menus
// themselves, and their pointer.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Shared by every menu screen; each sets the fields it uses on entry.
struct MenuState {
    int32_t selection;    // item marked by the selection arrows
    int32_t page;         // which draw list receives this frame
    int32_t chosenLevel;  // start choice only
    int32_t backCentreX;  // options screen only
};

extern MenuState menuState;

GameState runMainMenu(MenuState& menu);
// Returns STATE_DIFFICULTY, STATE_MAIN_MENU or STATE_QUIT.
GameState runStartChoice(MenuState& menu);
// Stores the difficulty; returns STATE_PLAY, STATE_MAIN_MENU or STATE_QUIT.
GameState runDifficultyMenu(MenuState& menu);
// Also run once at first start and from the options screen.
GameState runLanguageMenu(MenuState& menu);
GameState runOptionsMenu(MenuState& menu);
void setUpOptionsMenu(MenuState& menu);
// The best scores; with afterGame the game's score enters with a name.
GameState runScoreScreen(MenuState& menu, bool afterGame);
// Called by the play loop on Escape: STATE_PLAY to resume, STATE_NEW_SCORE
// to end the game, or STATE_QUIT.
GameState runInGameMenu(MenuState& menu);
void setUpInGameMenu(MenuState& menu);

// Called by the options screen and, through the floor, by F11 and
// Alt+Return: switches between window and full screen at once and keeps the
// new state in the preferences. False when the display refused both ways
// (the old mode then stays).
bool toggleFullScreen();

// ---------------------------------------------------------------------------
// The menus' pointer and clickable zones; the editor uses them too.

// One clickable rectangle, edges inclusive; x1 = -1 ends a table.
struct HotZone {
    int32_t x1;
    int32_t y1;
    int32_t x2;
    int32_t y2;
    int32_t item;
    bool active;
};

// The table every menu fills: 19 zones and the terminator.
constexpr int HOT_ZONE_CAPACITY = 20;
extern HotZone hotZones[HOT_ZONE_CAPACITY];

struct PointerState {
    int32_t x = 400;
    int32_t y = 300;
    HotZone* zones = nullptr;
    // Entries of `zones` that may be read, terminator included: the scan
    // stops there even when a table lacks its terminator.
    int32_t zoneCapacity = HOT_ZONE_CAPACITY;
    // Motions before this tick are not the player's (a display switch is
    // settling); only while `settling`.
    Uint32 settledAt = 0;
    bool settling = false;
};
extern PointerState pointer;

// Called once at start-up: pointer and system mouse to the centre.
void resetPointer();
// Called by each screen when it starts; null for no zones (the editor). A
// screen with its own, larger table gives its number of entries.
void attachZones(HotZone* table, int32_t capacity = HOT_ZONE_CAPACITY);
// The frame-0 rectangle of a sprite centred on (cx, cy), standing for
// `item`, active; for screens that fill a table of their own.
HotZone zoneAroundSprite(int32_t item, int32_t spriteId, int32_t cx, int32_t cy);
// Makes entry k of hotZones the frame-0 rectangle of a sprite centred on
// (cx, cy), standing for item k, active. Writes no terminator; k outside
// 0 to 18 (the last entry is the terminator's) is ignored.
void setZoneAroundSprite(int k, int spriteId, int cx, int cy);
// Called for every event in the menus and the editor before any other
// handling: follows the pointer, may change `selection`, and turns a press
// on an active zone into a RETURN key press.
void pointerHitTest(SDL_Event& event, int32_t& selection);
// Called by the menus as their last drawing of a frame.
void drawPointer(int page);
// Called after a switch between window and full screen: puts the system
// mouse on the game's pointer in the new mode and lets no motion of the
// switch itself move the pointer or change the selection.
void holdPointerThroughModeSwitch();

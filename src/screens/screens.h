// Screens: the menu screen pattern shared by every menu, and the menus
// themselves.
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

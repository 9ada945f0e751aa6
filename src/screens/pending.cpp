// Placeholder bodies until the menu screens land; delete this file when
// each function below has its real definition.
#include "screens/screens.h"

MenuState menuState;

GameState runMainMenu(MenuState&) { return STATE_QUIT; }
GameState runStartChoice(MenuState&) { return STATE_MAIN_MENU; }
GameState runDifficultyMenu(MenuState&) { return STATE_MAIN_MENU; }
GameState runLanguageMenu(MenuState&) { return STATE_MAIN_MENU; }
GameState runOptionsMenu(MenuState&) { return STATE_MAIN_MENU; }
void setUpOptionsMenu(MenuState&) {}
GameState runScoreScreen(MenuState&, bool) { return STATE_MAIN_MENU; }
GameState runInGameMenu(MenuState&) { return STATE_PLAY; }
void setUpInGameMenu(MenuState&) {}

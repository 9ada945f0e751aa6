// The screens one after another, and the orderly shutdown after the last.
#include <cstdlib>

#include "app/app.h"
#include "app/app_local.h"
#include "audio/audio.h"
#include "data/data.h"
#include "editor/editor.h"
#include "game/game.h"
#include "game/rules/rules.h"
#include "gfx/gfx.h"
#include "platform/setup.h"
#include "screens/screens.h"

static GameState runPlay() {
    // The game has its own two musics; the menus get theirs back after it.
    soundManager.selectMusic(MUSIC_GAME_FIRST);
    GameState next = runPlayLoop(gameSession);
    soundManager.selectMusic(MUSIC_MENU);
    return next;
}

static GameState runMainMenuScreen() { return runMainMenu(menuState); }
static GameState runDifficultyScreen() { return runDifficultyMenu(menuState); }
static GameState runStartChoiceScreen() { return runStartChoice(menuState); }
static GameState runLanguageScreen() { return runLanguageMenu(menuState); }
static GameState runBestScores() { return runScoreScreen(menuState, false); }
static GameState runNewScore() { return runScoreScreen(menuState, true); }
static GameState runOptionsScreen() { return runOptionsMenu(menuState); }
static GameState runEditorScreen() { return runLevelEditor(levelEditor, 0); }

struct ScreenEntry {
    GameState state;
    GameState (*run)();
};

// Every state that runs a screen. STATE_QUIT, 1 and every other number
// end the game.
static const ScreenEntry SCREENS[] = {
    {STATE_MAIN_MENU, runMainMenuScreen},
    {STATE_DIFFICULTY, runDifficultyScreen},
    {STATE_START_CHOICE, runStartChoiceScreen},
    {STATE_LANGUAGE, runLanguageScreen},
    {STATE_PLAY, runPlay},
    {STATE_SCORES, runBestScores},
    {STATE_NEW_SCORE, runNewScore},
    {STATE_OPTIONS, runOptionsScreen},
    {STATE_EDITOR, runEditorScreen},
};

static const ScreenEntry* screenFor(GameState state) {
    for (const ScreenEntry& entry : SCREENS) {
        if (entry.state == state) {
            return &entry;
        }
    }
    return nullptr;
}

GameState runScreen(GameState state) {
    const ScreenEntry* screen = screenFor(state);
    return screen == nullptr ? STATE_QUIT : screen->run();
}

void runStateMachine(GameState first) {
    GameState state = first;
    while (screenFor(state) != nullptr) {
        state = runScreen(state);
    }
}

// The failed save of the preferences is shown before the window closes, so
// that the player knows the settings and scores of this session are lost.
static constexpr Uint32 FAILED_SAVE_SIGN_MS = 2000;
static constexpr int32_t FAILED_SAVE_SIGN_SIZE = 200;

void showFailedSave() {
    if (LogicalScreen == nullptr || isDisplayLost()) {
        return;
    }
    drawSaveFailedSign(LogicalScreen, LOGICAL_WIDTH / 2, LOGICAL_HEIGHT / 2, FAILED_SAVE_SIGN_SIZE);
    presentFrame();
    platformDelay(FAILED_SAVE_SIGN_MS);
}

void shutDownWithStatus(int status) {
    noteShutDown(status);
    Mix_HaltMusic();
    if (soundManager.music != nullptr) {
        Mix_FreeMusic(soundManager.music);
        soundManager.music = nullptr;
    }
    destroySpriteBank();
    // A failed save has already said so on the error stream; the game
    // still ends as it would, once the player has seen the sign.
    if (!savePreferences()) {
        showFailedSave();
    }
    // The picture everything was drawn on goes with the pictures; the video
    // surface is SDL's and goes at SDL_Quit.
    if (LogicalScreen != nullptr) {
        SDL_FreeSurface(LogicalScreen);
        LogicalScreen = nullptr;
    }
    std::exit(status);
}

void shutDown() { shutDownWithStatus(0); }

// Refused, the game stays in the mode it had: nothing to tell.
static void switchFullScreenOnKey() { [[maybe_unused]] const bool switched = toggleFullScreen(); }

void connectFloor() {
    setFrameLength(PLAY_FRAME_MS);
    floorCallbacks.shutDown = shutDownWithStatus;
    floorCallbacks.fullScreenKey = switchFullScreenOnKey;
    floorCallbacks.modeSwitched = holdPointerThroughModeSwitch;
}

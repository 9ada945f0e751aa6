// The play loop: one game from the chosen level to its end, with the pause,
// the keys and clicks of play, the levels, the lives and the final bonus.
#include <cstdio>

#include "audio/audio.h"
#include "game/game_local.h"
#include "gfx/gfx.h"
#include "screens/screens.h"

namespace {
constexpr int32_t BONUS_PER_LIFE = 100;

constexpr int32_t KEY_RETURN = SDLK_RETURN;
// Every key from space to the last modifier resumes a paused game, except
// the function keys F12 to F15.
constexpr int32_t RESUME_KEYS_FIRST = SDLK_SPACE;
constexpr int32_t RESUME_KEYS_LAST = SDLK_LCTRL;
constexpr int32_t NON_RESUME_FIRST = SDLK_F12;
constexpr int32_t NON_RESUME_LAST = SDLK_F15;

struct ArrowKey {
    int32_t key;
    int32_t direction;
    uint32_t heldBit;
};
constexpr ArrowKey ARROW_KEYS[] = {
    {SDLK_UP, DIR_UP, 1},
    {SDLK_DOWN, DIR_DOWN, 2},
    {SDLK_LEFT, DIR_LEFT, 4},
    {SDLK_RIGHT, DIR_RIGHT, 8},
};

const ArrowKey* arrowKey(int32_t key) {
    for (const ArrowKey& arrow : ARROW_KEYS) {
        if (arrow.key == key) {
            return &arrow;
        }
    }
    return nullptr;
}

bool resumesPausedGame(int32_t key) {
    return key == KEY_RETURN || (key >= RESUME_KEYS_FIRST && key <= RESUME_KEYS_LAST &&
                                 !(key >= NON_RESUME_FIRST && key <= NON_RESUME_LAST));
}

// A fresh attempt waits for a key, with no key held and no play time.
void holdForNewAttempt(GameSession& game) {
    redrawAll(game);
    arrowKeysHeld = 0;
    game.paused = 1;
    game.heldKey = 0;
    game.playTime = 0;
}

enum class EventOutcome { CONTINUE, LEAVE };

// Whether the held key acts in this frame. A held key repeats its command
// at every frame (an arrow keeps its exit first junction after junction),
// except the two switches and the screenshot: pause and the help arrow act
// once per press, so that P pauses however long it is held instead of
// pausing and resuming from frame to frame, and F12 takes one picture.
bool actsThisFrame(int32_t key, bool freshPress) {
    const bool isSwitch = key == SDLK_p || key == 'P' || key == SDLK_h || key == 'H' || key == SDLK_F12;
    return freshPress || !isSwitch;
}

// One event of the queue; LEAVE with the state the loop must return.
// `freshPress` is set when a key is pressed, for actsThisFrame.
EventOutcome handleEvent(GameSession& game, const SDL_Event& event, GameState& leaveWith, bool& freshPress) {
    switch (event.type) {
    case SDL_ACTIVEEVENT:
        if (event.active.gain != 1) {
            if (!game.paused) {
                game.pauseSign = 1;
            }
            game.paused = 1;
        } else {
            redrawAll(game);
        }
        break;
    case SDL_KEYDOWN: {
        if (event.key.state != SDL_PRESSED) {
            break;
        }
        int32_t key = event.key.keysym.sym;
        if (key == SDLK_ESCAPE) {
            GameState next = runInGameMenu(menuState);
            if (next != STATE_PLAY) {
                leaveWith = next;
                return EventOutcome::LEAVE;
            }
            drawBoard(game);
            redrawAll(game);
            game.paused = 1;
            break;
        }
        if (key == SDLK_F1 && !game.helpPage && game.train.endTime == -1) {
            openHelpPage(game);
            break;
        }
        game.heldKey = key;
        freshPress = true;
        if (const ArrowKey* arrow = arrowKey(key)) {
            arrowKeysHeld |= arrow->heldBit;
        }
        break;
    }
    case SDL_KEYUP:
        if (const ArrowKey* arrow = arrowKey(event.key.keysym.sym)) {
            arrowKeysHeld &= ~arrow->heldBit;
        }
        if (arrowKeysHeld == 0) {
            game.heldKey = 0;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.state == SDL_PRESSED) {
            cycleJunctionExit(game);
        }
        break;
    case SDL_QUIT:
        leaveWith = STATE_QUIT;
        return EventOutcome::LEAVE;
    default:
        break;
    }
    return EventOutcome::CONTINUE;
}
}  // namespace

void redrawAll(GameSession& game) {
    drawLists[game.page].reset(SPRITE_GAME_CANVAS);
    presentFrame();
    game.page = 1 - game.page;
    drawLists[game.page].reset(SPRITE_GAME_CANVAS);
}

void openHelpPage(GameSession& game) {
    game.helpPage = 1;
    game.paused = 1;
}

void handleGameKey(GameSession& game, int32_t key) {
    if (game.paused && resumesPausedGame(key)) {
        game.paused = 0;
        game.pauseSign = 0;
        game.helpPage = 0;
        return;
    }
    if (const ArrowKey* arrow = arrowKey(key)) {
        steerWithArrow(game, arrow->direction);
        return;
    }
    switch (key) {
    case SDLK_p:
    case 'P':
        if (!game.paused) {
            game.paused = 1;
            game.pauseSign = 1;
        }
        break;
    case SDLK_h:
    case 'H':
        game.showHelp = game.showHelp ? 0 : 1;
        break;
    case SDLK_SPACE:
        if (game.paused) {
            game.paused = 0;
        }
        break;
    case SDLK_F12:
        saveNumberedScreenshot(game.screenshotCounter);
        break;
    default:
        break;
    }
}

GameState runPlayLoop(GameSession& game) {
    preferences.lives = STARTING_LIVES;
    preferences.score = 0;
    if (levelPack.levelCount <= 0) {
        // A pack without levels has nothing to play.
        return STATE_NEW_SCORE;
    }
    // A level outside the pack (never chosen by the menus) starts the pack
    // from its first level.
    int32_t level = preferences.currentLevel;
    if (level < 0 || level >= levelPack.levelCount) {
        level = 0;
    }
    game.showHelp = 1;
    setUpLevel(game, level);
    redrawAll(game);
    game.paused = 1;
    // A new player meets the help page once, before the first level starts.
    if (!preferences.helpSeen) {
        preferences.helpSeen = 1;
        openHelpPage(game);
    }
    frameClock.current = static_cast<int32_t>(platformTicks());
    game.playTime = 0;
    game.heldKey = 0;

    Train& train = game.train;
    for (;;) {
        pumpJoystickAxes();
        SDL_Event event;
        bool freshPress = false;
        while (platformPollEvent(&event)) {
            translateJoystickButton(event);
            GameState leaveWith = STATE_PLAY;
            if (handleEvent(game, event, leaveWith, freshPress) == EventOutcome::LEAVE) {
                return leaveWith;
            }
        }
        if (game.heldKey != 0 && train.endTime == -1 && actsThisFrame(game.heldKey, freshPress)) {
            handleGameKey(game, game.heldKey);
        }
        paceFrame();
        if (game.paused || train.endTime > frameClock.current) {
            frameClock.previous = frameClock.current;
        }
        const int32_t elapsed = frameClock.current - frameClock.previous;
        game.playTime += elapsed;
        if (train.endTime == -1 && !game.paused) {
            moveTrain(game, elapsed, game.playTime);
        }
        renderGame(game);
        presentFrame();
        game.page = 1 - game.page;

        if (train.endTime >= 0 && train.endTime < frameClock.current) {
            if (preferences.lives < 0) {
                return STATE_NEW_SCORE;
            }
            if (train.levelWon) {
                level += 1;
                if (level == levelPack.levelCount) {
                    preferences.score += BONUS_PER_LIFE * preferences.lives;
                    return STATE_NEW_SCORE;
                }
                if (preferences.maxLevel < level) {
                    preferences.maxLevel = level;
                }
            }
            soundManager.nextGameMusic();
            setUpLevel(game, level);
            holdForNewAttempt(game);
        }
    }
}

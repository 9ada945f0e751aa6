// One short game from start-up to the orderly shutdown, played by a script:
// the first-start language screen, the main menu, a game with steering,
// pause and a click, the in-game menu, the score screen, the options, the
// best scores and the hidden editor, then Quit. Run under valgrind by
// scripts/valgrind-game.
//
//   navro-scripted-game <data directory ending in />
//
// It plays in the working directory (the preference file is written there).
#include <cstdio>

#include "app/app.h"
#include "audio/audio.h"
#include "data/data.h"
#include "tools/game_driver.h"

namespace {

int gamesStarted = 0;

void countGames(int32_t mode) {
    if (mode != MUSIC_MENU) {
        ++gamesStarted;
    }
}

void reportAtExit() {
    std::fprintf(stderr, "scripted game: %d game music start(s), final score %d, clock at %u ms\n",
                 gamesStarted, static_cast<int>(preferences.score),
                 static_cast<unsigned>(scriptedPlatform().now));
}

// Each step waits long enough for the screen before it to have opened.
constexpr Uint32 STEP = 600;

Uint32 press(ScriptedPlatform& s, Uint32 t, SDLKey key, int times = 1) {
    for (int i = 0; i < times; ++i) {
        s.keyPress(t, key);
        t += STEP;
    }
    return t;
}

void writeScript(ScriptedPlatform& s) {
    Uint32 t = s.now + STEP;
    t = press(s, t, SDLK_RIGHT);   // language screen: another language
    t = press(s, t, SDLK_RETURN);  // ... chosen; the main menu opens
    t = press(s, t, SDLK_RETURN);  // Play
    t = press(s, t, SDLK_RETURN);  // from the first level
    t = press(s, t, SDLK_RETURN);  // difficulty
    t = press(s, t, SDLK_SPACE);   // the train sets off
    const SDLKey steering[] = {SDLK_LEFT, SDLK_UP, SDLK_RIGHT, SDLK_DOWN};
    for (int i = 0; i < 40; ++i) {
        s.keyPress(t, steering[i % 4], 0, 250);
        t += 500;
    }
    s.mouseDown(t, 100, 100);
    s.mouseUp(t + 50, 100, 100);
    t += STEP;
    t = press(s, t, SDLK_p);      // pause
    t = press(s, t, SDLK_h);      // help on or off
    t = press(s, t, SDLK_SPACE);  // resume
    t += 5000;
    t = press(s, t, SDLK_ESCAPE);  // the in-game menu
    t = press(s, t, SDLK_DOWN, 2);
    t = press(s, t, SDLK_RETURN);  // end the game: the score screen
    t = s.typeText(t, "Valgrind");
    t = press(s, t, SDLK_RETURN);  // back to the main menu
    t = press(s, t, SDLK_DOWN, 2);
    t = press(s, t, SDLK_RETURN);  // options
    t = press(s, t, SDLK_RIGHT);
    t = press(s, t, SDLK_ESCAPE);
    t = press(s, t, SDLK_UP);
    t = press(s, t, SDLK_RETURN);  // best scores
    t = press(s, t, SDLK_ESCAPE);
    t = s.typeText(t, "prov");  // the hidden editor
    t += STEP;
    s.mouseMove(t, 60, 60);
    s.mouseDown(t + 100, 60, 60);
    s.mouseMove(t + 200, 90, 60);
    s.mouseUp(t + 300, 90, 60);
    t += STEP;
    t = press(s, t, SDLK_PAGEUP);
    t = press(s, t, SDLK_ESCAPE);  // back to the main menu
    s.mouseMove(t, 160, 184);      // over Quit
    t += STEP;
    t = press(s, t, SDLK_RETURN);
    // Should a step above have missed, the window is closed here.
    s.deadline = t + 2 * STEP;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: navro-scripted-game <data directory ending in />\n");
        return 2;
    }
    writeScript(scriptedPlatform());
    soundManager.musicListener = countGames;
    std::atexit(reportAtExit);
    startScriptedGame(argv[1]);
    runStateMachine(STATE_MAIN_MENU);
    shutDown();
}

// Takes the screenshots the software centres show, with the game itself:
// the real game starts headless on the built data, a script plays it with
// a scripted clock, and the game's own F12 screenshot (its 800 x 600
// picture) is taken on each screen worth showing, then written as PNG.
//
//   navro_screenshots GAMEDATA_DIR/ OUTPUT_DIR
//
// writes OUTPUT_DIR/main-menu.png, playing.png, best-scores.png and
// options.png. It plays in the working directory, where the game writes
// its preference file and its BMP screenshots.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app.h"
#include "data/data.h"
#include "tools/game_driver.h"
#include "tools/surface_png.h"

namespace {

// The screens, in the order the script below shows them.
const char* const SHOT_NAMES[] = {"main-menu", "playing", "best-scores", "options"};
constexpr size_t SHOT_COUNT = sizeof SHOT_NAMES / sizeof SHOT_NAMES[0];
// What the game writes on F12: from the menus, and the first one of a game.
const char* const GAME_SHOT_FILES[] = {"screenshot.bmp", "screenshot0.bmp"};

// Each step waits long enough for the screen before it to have opened.
constexpr Uint32 STEP = 600;
constexpr Uint32 SHORTER_THAN_A_FRAME = 10;
// The level played for the picture (counted from 0): level 25, a network
// with many wagons, where the train has grown by the time of the picture.
constexpr int32_t SHOWN_LEVEL = 24;
// How long the train runs before its picture is taken, steered now and
// then as a player does.
constexpr Uint32 PLAY_TIME = 9000;
constexpr Uint32 STEER_EVERY = 500;
// The pointer rests on the main menu's first item, in video pixels.
constexpr int PLAY_ITEM_X = 160;
constexpr int PLAY_ITEM_Y = 90;

std::string outputDir;
size_t shotsTaken = 0;
bool failed = false;
int (*scriptedPoll)(SDL_Event*) = nullptr;

// Turns a screenshot the game has just written into the next PNG.
void collectShot(const char* bmp) {
    SDL_Surface* picture = SDL_LoadBMP(bmp);
    if (picture == nullptr) return;  // still being written: the next poll takes it
    if (shotsTaken < SHOT_COUNT) {
        const std::string path = outputDir + "/" + SHOT_NAMES[shotsTaken] + ".png";
        if (picture->w != LOGICAL_WIDTH || picture->h != LOGICAL_HEIGHT || !writeSurfacePng(picture, path)) {
            std::fprintf(stderr, "navro_screenshots: cannot write %s\n", path.c_str());
            failed = true;
        }
    }
    ++shotsTaken;
    SDL_FreeSurface(picture);
    std::remove(bmp);
}

// Every loop polls again right after handling F12, so a screenshot is
// collected before the next one can be taken.
int pollAndCollect(SDL_Event* event) {
    for (const char* bmp : GAME_SHOT_FILES) {
        if (FILE* f = std::fopen(bmp, "rb")) {
            std::fclose(f);
            collectShot(bmp);
        }
    }
    return scriptedPoll(event);
}

Uint32 press(ScriptedPlatform& s, Uint32 t, SDLKey key, int times = 1) {
    for (int i = 0; i < times; ++i) {
        s.keyPress(t, key);
        t += STEP;
    }
    return t;
}

// In play a key acts at every frame it is held: F12 is held for less than
// a frame, so it takes one picture.
Uint32 screenshot(ScriptedPlatform& s, Uint32 t) {
    s.keyPress(t, SDLK_F12, 0, SHORTER_THAN_A_FRAME);
    return t + STEP;
}

void writeScript(ScriptedPlatform& s) {
    Uint32 t = s.now + STEP;
    t = press(s, t, SDLK_RETURN);  // the first-start language screen opens on English
    s.mouseMove(t, PLAY_ITEM_X, PLAY_ITEM_Y);
    t += STEP;
    t = screenshot(s, t);
    t = press(s, t, SDLK_RETURN);  // Play
    t = press(s, t, SDLK_DOWN);    // from the level reached in earlier games
    t = press(s, t, SDLK_RETURN);
    t = press(s, t, SDLK_RETURN);  // difficulty
    t = press(s, t, SDLK_SPACE);   // the train sets off
    const SDLKey steering[] = {SDLK_LEFT, SDLK_UP, SDLK_RIGHT, SDLK_DOWN};
    for (Uint32 held = 0; held < PLAY_TIME; held += STEER_EVERY) {
        s.keyPress(t + held, steering[(held / STEER_EVERY) % 4], 0, STEER_EVERY / 2);
    }
    t += PLAY_TIME;
    t = screenshot(s, t);
    t = press(s, t, SDLK_ESCAPE);  // the in-game menu
    t = press(s, t, SDLK_DOWN, 2);
    t = press(s, t, SDLK_RETURN);  // end the game: the best scores, with a new one
    t = s.typeText(t, "Navro");
    t = screenshot(s, t);
    t = press(s, t, SDLK_RETURN);  // the main menu
    t = press(s, t, SDLK_DOWN, 2);
    t = press(s, t, SDLK_RETURN);  // options
    t = screenshot(s, t);
    t = press(s, t, SDLK_ESCAPE);
    // Whatever screen the script ends on, the window is closed here.
    s.deadline = t + STEP;
}

void reportAtExit() {
    if (shotsTaken < SHOT_COUNT) {
        std::fprintf(stderr, "navro_screenshots: %zu of %zu screenshots taken\n", shotsTaken, SHOT_COUNT);
        failed = true;
    }
    if (failed) std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: navro_screenshots GAMEDATA_DIR/ OUTPUT_DIR\n");
        return 2;
    }
    outputDir = argv[2];
    ScriptedPlatform& script = scriptedPlatform();
    writeScript(script);
    scriptedPoll = platform.pollEvent;
    platform.pollEvent = pollAndCollect;
    std::atexit(reportAtExit);
    startScriptedGame(argv[1]);
    // A player who has reached a later level, where the board is busier.
    preferences.maxLevel = SHOWN_LEVEL;
    runStateMachine(STATE_MAIN_MENU);
    shutDown();
}

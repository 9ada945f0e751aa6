// The handheld's main menu as this machine's build draws it, for the test of
// the emulated handheld: the real game's first start in the working folder,
// the language screen's 320 x 240 frames for a few seconds, Return (the
// language it offers first), then the main menu's frames for a few seconds,
// one PNG each (languages-NNN.png, menu-NNN.png), so that a frame from the
// emulated device can be matched with the one of the same moment of the
// screen's animations.
//
//   navro-menu-pictures <data directory ending in /> <output folder>
#include <cstdio>
#include <string>

#include "app/app.h"
#include "tools/game_driver.h"
#include "tools/surface_png.h"

namespace {

// Time for a screen to open after its key.
constexpr Uint32 OPEN = 400;
// The frames taken: every FRAME_STEP ms for SPAN ms of each screen.
constexpr Uint32 FRAME_STEP = 20;
constexpr Uint32 SPAN = 3000;

std::string outputFolder;
const char* screenName = "languages";
Uint32 nextPicture = 0;
Uint32 lastPicture = 0;
int picturesTaken = 0;
bool failed = false;
void (*scriptedDelay)(Uint32) = nullptr;

// Every loop sleeps once per frame, after the frame was presented: the
// video surface holds what the screen shows.
void capturingDelay(Uint32 ms) {
    const Uint32 now = platformTicks();
    if (nextPicture != 0 && now >= nextPicture && now <= lastPicture) {
        char name[64];
        std::snprintf(name, sizeof name, "/%s-%03d.png", screenName, picturesTaken);
        if (!writeSurfacePng(VideoSurface, outputFolder + name)) {
            std::fprintf(stderr,
                         "navro-menu-pictures : impossible d'\xE9"
                         "crire %s%s\n",
                         outputFolder.c_str(), name);
            failed = true;
        }
        ++picturesTaken;
        nextPicture = now + FRAME_STEP;
    }
    scriptedDelay(ms);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage : navro-menu-pictures DONN\xC9"
                     "ES/ DOSSIER\n");
        return 2;
    }
    outputFolder = argv[2];
    ScriptedPlatform& p = scriptedPlatform();
    scriptedDelay = platform.delay;
    platform.delay = capturingDelay;
    nextPicture = p.now + OPEN;
    lastPicture = nextPicture + SPAN;
    p.keyPress(lastPicture + FRAME_STEP, SDLK_RETURN);
    startScriptedGame(argv[1]);
    screenName = "menu";
    picturesTaken = 0;
    nextPicture = p.now + OPEN;
    lastPicture = nextPicture + SPAN;
    p.quitAt(lastPicture + FRAME_STEP);
    p.deadline = lastPicture + FRAME_STEP;
    runScreen(STATE_MAIN_MENU);
    return failed || picturesTaken == 0 ? 1 : 0;
}

// Placeholder bodies until the application shell lands; delete this file
// when each function below has its real definition.
#include "app/app.h"
#include <cstdlib>

char baseDirectory[256];
SDL_Joystick* joystick = nullptr;
const SDL_VideoInfo* videoInfo = nullptr;
SDL_Surface* VideoSurface = nullptr;
SDL_Surface* LogicalScreen = nullptr;
FrameClock frameClock;
uint32_t axisState = 0;
HotZone hotZones[HOT_ZONE_CAPACITY];
PointerState pointer;

void presentFrame() {}
void paceFrame() {}
void limitFrameRate() {}
void saveScreenshot() {}
// False stands for a display that refused both ways, so a caller takes the mode as unchanged.
bool toggleFullScreen() { return false; }
void pushKeyEvent(SDLKey, bool) {}
void pumpJoystickAxes() {}
void translateJoystickButton(const SDL_Event&) {}
void resetPointer() {}
void attachZones(HotZone*) {}
void setZoneAroundSprite(int, int, int, int) {}
void pointerHitTest(SDL_Event&, int32_t&) {}
void drawPointer(int) {}
void startUp(int, char**) {}
// Any state leads straight to STATE_QUIT, so no screen draws or reads events.
GameState runScreen(GameState) { return STATE_QUIT; }
void runStateMachine(GameState) {}
// Declared [[noreturn]], so the body must not come back; std::exit still runs the handlers
// registered with atexit.
void shutDown() { std::exit(0); }
void returnToConsoleMenu() {}

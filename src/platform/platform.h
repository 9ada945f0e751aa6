// The floor, which every other subsystem stands on: the screen states, the
// surfaces, the video mode, the clock and its hooks, frame presentation and
// pacing, screenshots, joystick-to-key mapping, temporary names, and the
// signals that ask the game to end. It names nothing above it: what it
// calls there, start-up hands it (FloorCallbacks). Start-up, the state
// machine and shutdown, which call every subsystem, are the roof
// (app/app.h).
#pragma once

#include <SDL.h>
#include <cstdint>
#include <string>

// The number every screen returns: which screen runs next.
enum GameState : int32_t {
    STATE_MAIN_MENU = 0,
    STATE_DIFFICULTY = 2,
    STATE_START_CHOICE = 3,
    STATE_LANGUAGE = 4,
    STATE_PLAY = 5,
    STATE_SCORES = 6,
    STATE_NEW_SCORE = 7,
    STATE_OPTIONS = 8,
    STATE_QUIT = 9,
    STATE_EDITOR = 10,
};

// Size of the picture everything is drawn on, and of the handheld's display
// it is shrunk to once per frame.
constexpr int LOGICAL_WIDTH = 800;
constexpr int LOGICAL_HEIGHT = 600;
constexpr int VIDEO_WIDTH = 320;
constexpr int VIDEO_HEIGHT = 240;
constexpr int VIDEO_DEPTH = 16;
// Full detail shows the picture as drawn, in true colour: the pictures'
// soft shading and the letters' smooth edges stay as they were made.
constexpr int FULL_DETAIL_DEPTH = 32;

// How the 800 x 600 picture reaches the display: the handheld's 320 x 240 x
// 16 mode with the picture shrunk to it, or (on a desktop) an 800 x 600
// mode that shows it as it is.
enum Presentation : int32_t {
    PRESENT_HANDHELD,
    PRESENT_FULL_DETAIL,
};
// The size and depth of the video mode a presentation asks for.
struct VideoGeometry {
    int32_t width;
    int32_t height;
    int32_t depth;
};
// Set by start-up before the video mode is set, and then kept for the run;
// the handheld's until then.
extern Presentation presentation;
// Called by start-up: full detail when the environment says
// NAVRO_FULL_DETAIL=1, the handheld's presentation otherwise.
Presentation presentationFromEnvironment();
// The video mode of the presentation in use; presentFrame, the menus'
// pointer and the mode switches all read it, so they always agree.
VideoGeometry videoGeometry();

// The first command-line argument (start-up refuses a longer one than 255
// characters), searched first for data files; empty when there is none.
extern char baseDirectory[256];
// Joystick 0, or null when there is none.
extern SDL_Joystick* joystick;
// Taken before the video mode is set; the sprite loader reads its
// capability bits.
extern const SDL_VideoInfo* videoInfo;
// The video surface (320 x 240 x 16, or 800 x 600 in full detail), owned by
// SDL.
extern SDL_Surface* VideoSurface;
// The 800 x 600 software surface in the video surface's pixel format that
// every screen draws on.
extern SDL_Surface* LogicalScreen;

// ---------------------------------------------------------------------------
// The clock and the event queue. Every loop of the game reads time and
// events only through these three hooks; tests replace them to script a
// whole game with a fake clock and recorded input. By default they are
// SDL_GetTicks, SDL_Delay and SDL_PollEvent.
struct PlatformHooks {
    Uint32 (*ticks)();
    void (*delay)(Uint32 ms);
    int (*pollEvent)(SDL_Event* event);
};
extern PlatformHooks platform;

// Restores the SDL hooks above; called by tests when a script ends.
void resetPlatformHooks();
inline Uint32 platformTicks() { return platform.ticks(); }
inline void platformDelay(Uint32 ms) { platform.delay(ms); }
// The next event of the queue. While a signal asks the game to end, every
// drain of the queue gets a quit request first, as when the window closes.
// F11 and Alt+Return go to floorCallbacks.fullScreenKey, on every screen,
// and are not handed on.
int platformPollEvent(SDL_Event* event);

// ---------------------------------------------------------------------------
// Frame presentation and pacing.

// Time stamps (ms) of the frame being built and of the one before; advanced
// once per frame by paceFrame. Animations take their phase from `current`.
struct FrameClock {
    int32_t current;
    int32_t previous;
};
extern FrameClock frameClock;

// Called once per frame by every loop: shrinks LogicalScreen onto the video
// surface (in full detail copies it as it is) and flips it. When the
// graphics draw through the display's samples, it shows their picture
// instead, and a frame that changed nothing is not shown again.
void presentFrame();

// The shrink's sampling map, learnt from SDL_SoftStretch: display column x
// shows picture column `columns[x]`, display row y picture row `rows[y]`
// (both rising). `firstColumnFrom[X]` is the first display column showing
// picture column X or one right of it (VIDEO_WIDTH when none), likewise
// `firstRowFrom`.
// `periodic`: every display column and row shows the picture column and
// row of the one two before (a period of the sizes' ratio, 5 : 2) plus
// five, so a frame shows the same pixels of itself wherever it stands on one
// phase of the period. `learnt` changes each time the map is learnt again.
struct DisplaySamples {
    Uint16 columns[VIDEO_WIDTH];
    Uint16 rows[VIDEO_HEIGHT];
    Uint16 firstColumnFrom[LOGICAL_WIDTH + 1];
    Uint16 firstRowFrom[LOGICAL_HEIGHT + 1];
    bool periodic;
    uint32_t learnt;
};
// Called by the graphics before they draw: the map for LogicalScreen and
// VideoSurface as they are, or null when the game's own shrink does not
// apply to them (full detail, another size or layout, an SDL whose stretch
// is not a plain nearest-pixel one, or the picture tests turned it off).
const DisplaySamples* displaySamples();

// What the graphics give the floor when they draw through the display's
// samples (gfx fills them in; null: the whole picture is always drawn).
struct SampledPictureHooks {
    // Called by presentFrame: -1 when the picture is drawn whole (the
    // shrink then runs), 0 when the frame changed nothing on the display,
    // 1 once the display surface holds the frame.
    int (*show)(SDL_Surface* display);
    // Called before anything reads LogicalScreen or replaces it: draws the
    // whole 800 x 600 picture the display shows.
    void (*complete)();
};
extern SampledPictureHooks sampledPictureHooks;
// Raised each time the video mode is set: a display surface of a new mode
// holds none of the frames shown before.
extern uint32_t videoModeCount;
// Called by start-up with the length of a frame of play, which the rules
// own; until then a frame is not stretched.
void setFrameLength(int32_t ms);
// Called once per frame by every loop, after its events and before its
// drawing: advances the frame clock and stretches a frame to the frame
// length.
void paceFrame();
// The sleeping half of paceFrame; never catches up on a long frame.
void limitFrameRate();
// Called by the menus on F12: writes LogicalScreen to "screenshot.bmp",
// replacing the previous one (a link of that name is replaced, never
// written through). A failed write changes nothing.
void saveScreenshot();
// Called by the play loop on F12: writes LogicalScreen as
// "screenshot<n>.bmp" for the first n from `number` on that names no file
// yet, and moves `number` past it. False, leaving no file, when the picture
// could not be written.
bool saveNumberedScreenshot(int32_t& number);
// Called by the screenshots and by the loaders that set a damaged file
// aside: gives the file `from` the name `to` only when no file has it yet,
// even on a file system without the system's no-replace rename or links
// (FAT). False with errno EEXIST when one has, or with the system's error.
bool renameWithoutReplacing(const char* from, const char* to);

// Called by the screens' toggleFullScreen (the options, F11): shows the
// picture full screen when `fullScreen`, in a window otherwise, at once.
// Gives what the display shows after it: the mode asked for, or the other
// one when the display refused it (the old mode then stays). The caller
// keeps the choice; the floor keeps no preference.
bool switchFullScreen(bool fullScreen);

// ---------------------------------------------------------------------------
// Input mapping: the handheld's buttons and stick become key events.

// Directions held through the stick: up 0x800, down 0x1000, left 0x2000,
// right 0x4000. Kept across screens.
extern uint32_t axisState;
// Pushes a synthetic key event (no scancode, modifiers or character).
void pushKeyEvent(SDLKey sym, bool pressed);
// Called once per frame before the queue is drained: pushes key events for
// the stick directions that changed.
void pumpJoystickAxes();
// Called for every event taken from the queue: pushes the key events of a
// joystick button, or of the directions a pad's hat moved to or left;
// every other event is left alone.
void translateJoystickButton(const SDL_Event& event);

// ---------------------------------------------------------------------------
// Temporary files: what the game writes whole before giving it its name (a
// save, a screenshot) is first named after `stem`, then ".tmp-", the
// writing process's id, "-" and six letters that mkstemp picks.

// Called by a writer before mkstemp: that name with the six letters still
// "XXXXXX".
std::string temporaryTemplate(const std::string& stem);
// Called at start-up for each stem the game writes in `folder` ("" for the
// working directory): removes every temporary of exactly that form whose
// writer has ended, a plain file owned by the player, and nothing else.
void removeLeftTemporaries(const std::string& folder, const std::string& stem);

// ---------------------------------------------------------------------------
// The signals that ask the game to end.

// True once a signal (SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGPWR and every
// other one that would end the game) has asked it to end; every screen
// then gets a quit request at its next look at the queue.
bool quitRequested();
// Called by the loops that read files, which look at no event queue: when
// a signal asked the game to end, runs the orderly shutdown at once.
void shutDownIfSignalled();

// ---------------------------------------------------------------------------
// What the floor calls in the layers above it, which it cannot name. The
// roof fills these in at start-up, before any file is read or any event
// taken (the tests' headless start does the same).
struct FloorCallbacks {
    // The orderly shutdown ending the process with `status`; it does not
    // return. Null: a plain exit with that status.
    void (*shutDown)(int status);
    // F11 and Alt+Return, on every screen: the switch between window and
    // full screen that keeps the player's choice. Null: the keys switch
    // nothing (they still go no further).
    void (*fullScreenKey)();
    // After each mode set that moved the window under the mouse (a switch
    // of full screen, a resized window scaled anew). Null: nothing.
    void (*modeSwitched)();
};
extern FloorCallbacks floorCallbacks;

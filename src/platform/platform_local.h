// Helpers shared by the files of the floor and its tests.
#pragma once

#include <SDL.h>
#include <dlfcn.h>

#include <cstdint>

#include "platform/setup.h"

// The flags of the video mode: always a double-buffered software surface,
// full screen when asked.
Uint32 videoModeFlags(bool fullScreen);
// Called each time a video mode opens: the window manager may then resize
// and maximise the window, down to the mode's own size. False where SDL
// cannot let it (classic SDL 1.2, or no window).
bool letWindowBeResized(int minimumWidth, int minimumHeight);
// The window's size as the window manager made it, and whether it is
// maximised.
struct WindowShape {
    int width = 0;
    int height = 0;
    bool maximised = false;
};
// False without SDL 2's window (classic SDL 1.2, or no window yet).
bool readWindowShape(WindowShape& shape);
// Called before a mode set: its picture is scaled with `method` ("nearest"
// or "linear"), whatever SDL was started with, until the next call. False
// without SDL 2 underneath.
bool scaleNextModeWith(const char* method);
// Around a mode set that must leave the window as the window manager made
// it: the hold keeps its size (letWindowBeResized then frees it again), the
// restore gives back its maximised state.
bool holdWindowShape(const WindowShape& shape);
void restoreWindowShape(const WindowShape& shape);
// Called once the window manager has stopped resizing the window for a
// moment: the picture is scaled sharp when the window holds it a whole
// number of times, smoothed otherwise, in the same window and mode.
void scaleResizedWindow();
// Called by presentFrame in full detail: shows `picture` through SDL 2's
// software renderer by the game's own means, the same pixels as SDL_Flip
// at a fraction of the cost, and leaves `shown` (the video surface) holding
// the picture. False where SDL_Flip must show it (classic SDL 1.2, another
// renderer or layout, a refusal of SDL 2's).
bool presentWindowPicture(SDL_Surface* picture, SDL_Surface* shown);
// Called by presentFrame on the handheld presentation: in a sharp window of
// a whole number of times the display's size under SDL 2's software
// renderer, draws the display into the window's pixels itself (the same
// pixels as SDL_Flip, redrawing only the rows that changed) and shows
// them. False where SDL_Flip must show it.
bool presentHandheldWindow(SDL_Surface* display);
// Called by the window tests: false sends every handheld frame to SDL_Flip.
void enableOwnHandheldWindow(bool on);
// Called after the window changed in a way SDL 2 may not tell apart (a
// resize, a switch of full screen): the next frame is drawn whole.
void presentWholeNextFrame();
// Smooths `block` of the 32-bit `picture` (even coordinates and sizes,
// or reaching the picture's edge) into the window pixels at one and a half
// times, as the linear filters of OpenGL and SDL do, the picture's edge
// pixels standing for what lies beyond them.
void scaleUpByHalf(const SDL_Surface* picture, const SDL_Rect& block, uint8_t* window, int windowPitch);
// The layout itself, for the tests: SDL 2's game controller, or the
// handheld's numbers.
void useControllerLayout(bool controller);
// The part of pumpJoystickAxes after the stick is read: compares the
// directions that x and y hold with axisState and pushes the key events of
// every direction that changed, in the order left, right, up, down.
void applyAxisValues(int16_t x, int16_t y);
// The hat part of translateJoystickButton: pushes the key events of every
// direction of hat 0 that changed since the last hat event, in the order
// left, right, up, down.
void applyHatValue(uint8_t value);

// Called by presentFrame: shrinks the 800 x 600 picture onto the 320 x 240
// display with exactly the pixels SDL_SoftStretch would pick (learnt from
// SDL_SoftStretch itself the first time), or hands any other size or
// layout to SDL_SoftStretch. Gives SDL_SoftStretch's kind of result.
int shrinkToDisplay(SDL_Surface* picture, SDL_Surface* display);
// Called by the picture tests: false sends every shrink to SDL_SoftStretch.
void enableOwnShrink(bool on);
// True once the orderly shutdown has begun, and the status it ends with.
bool shutDownHasBegun();
int shutDownStatus();
// True while this game holds the working directory's lock: no other copy
// can then be writing there.
bool holdsWorkingDirectory();

// SDL 2's library as the SDL 1.2 layer loads it; the floor reaches it only
// where that layer already has (the window's scaling, size and pixels).
constexpr const char SDL2_LIBRARY[] = "libSDL2-2.0.so.0";
// SDL 2 numbers its windows from 1 as it opens them, again from 1 each time
// its video starts; the game has one window, and restarts its video only
// at a switch of full screen.
constexpr uint32_t SDL2_WINDOW_IDS_SEARCHED = 64;

// A function of SDL 2's library by its name; null where it has none.
template <typename Function>
Function sdl2Function(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

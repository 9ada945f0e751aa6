// Helpers shared by the graphics files.
#pragma once

#include "gfx/gfx.h"

// An SDL rectangle from wide integers, saturated to what SDL_Rect can hold
// so that far-off coordinates are clipped by SDL instead of wrapping round
// onto the screen.
SDL_Rect makeRect(int32_t x, int32_t y, int32_t w, int32_t h);
// Called whenever the sprite bank is made or destroyed: the draw lists
// forget the copies they made of the old canvases, which must not stand for
// new canvases that happen to get the same memory.
void forgetCanvasCopies();
// Draws an alpha frame by its runs at `destination` (its top-left corner)
// on `target`, clipped as SDL_UpperBlit clips; false, having drawn nothing,
// when the runs do not apply (no runs, a target in another layout, or an
// SDL whose blend differs), and the caller then blits with SDL.
bool blitByRuns(FrameRuns* runs, SDL_Surface* frame, SDL_Rect destination, SDL_Surface* target);
// Frees what buildFrameRuns made; null is ignored.
void freeFrameRuns(FrameRuns* runs);
// Converts a whole 24-bit canvas in the pictures' layout into `copy`, of
// its size in 565, with the pixels SDL_BlitSurface would give; false,
// having done nothing, for any other layout or an SDL that converts
// otherwise (the caller then blits).
bool convertCanvas(SDL_Surface* canvas, SDL_Surface* copy);
// Whether the game's own ways of drawing are on (see enableRunBlits).
bool runBlitsEnabled();

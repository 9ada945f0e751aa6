// PNG pictures of the game's surfaces, for the tools that show the real
// game's screens: the desktop screenshots and the review sheet.
#pragma once

#include <SDL.h>

#include <string>

// Writes the whole surface as an 8-bit RGB PNG, each pixel repeated
// `scale` times across and down (nearest pixel, for viewing a small
// picture); false when the file cannot be written.
bool writeSurfacePng(SDL_Surface* surface, const std::string& path, int scale = 1);

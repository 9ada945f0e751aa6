// Placeholder bodies until the graphics subsystem lands; delete this file
// when each function below has its real definition.
#include "gfx/gfx.h"

const char UPPER_CHARSET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-!?*+<>%$()&;";
const char LOWER_CHARSET[] = "abcdefghijklmnopqrstuvwxyz0123456789,_|?*+<>%$[]&;";
int32_t GlyphIndex[256];
DrawList drawLists[2];

int drawFrame(const Sprite&, int32_t, int32_t, int32_t, SDL_Surface*) { return 0; }
void drawSprite(int32_t, int32_t, int32_t, SDL_Surface*) {}
void restoreFrameArea(const Sprite&, int32_t, int32_t, int32_t, SDL_Surface*) {}
void restoreRect(int32_t, int32_t, int32_t, int32_t, SDL_Surface*) {}
void drawLine(int32_t, int32_t, int32_t, int32_t) {}
void buildGlyphIndex() {}
void drawText(int32_t, int32_t, const char*, SDL_Surface*) {}
int32_t textWidth(const char*) { return 0; }
// While this body answers, the main menu's otherKey returns before it stores a typed character, so
// no editor code can match.
bool isTextChar(int32_t) { return false; }
void drawNumber(int32_t, int32_t, int32_t, SDL_Surface*) {}
void eraseNumber(int32_t, int32_t, int32_t, SDL_Surface*) {}
int32_t numberWidth(int32_t) { return 0; }
void DrawList::reset(int32_t) {}
void DrawList::restore(int32_t) {}
void DrawList::push(int32_t, int32_t, int32_t) {}
void DrawList::pushFrame(int32_t, int32_t, int32_t, int32_t) {}
void DrawList::pushLine(int32_t, int32_t, int32_t, int32_t) {}
void DrawList::updatePanel(int32_t, int32_t) {}

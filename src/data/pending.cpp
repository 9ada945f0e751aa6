// Placeholder bodies until the resources subsystem lands; delete this file
// when each function below has its real definition.
#include "data/data.h"

char LanguageNames[MAX_LANGUAGES][LANGUAGE_NAME_SIZE];
int32_t languageSpriteCount = 0;

bool loadGraphics() { return false; }
bool loadLanguage() { return false; }
bool decodeSprite(Sprite&, const uint8_t*, int32_t, int32_t&) { return false; }
bool makeBlankSprite(Sprite&, int32_t, int32_t) { return false; }

// A language picture file: any content either replaces the 18 word
// pictures or is refused, leaving the pictures shown before untouched.
#include <cstring>

#include "data/data.h"
#include "fuzz_support.h"
#include "gfx/gfx.h"

static const char* const TEST_LANGUAGE = "Test";

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    if (SpriteBank == nullptr) {
        createSpriteBank(SPRITE_LANGUAGE_NAMES + 1);
        std::strcpy(LanguageNames[0], TEST_LANGUAGE);
        languageSpriteCount = LANGUAGE_SPRITE_COUNT;
        preferences.languageCount = 1;
    }
    preferences.language = 0;
    writeFuzzFile("Test.gz", data, size);
    int32_t before[LANGUAGE_SPRITE_COUNT];
    for (int k = 0; k < LANGUAGE_SPRITE_COUNT; ++k) {
        before[k] = SpriteBank[SPRITE_LABEL_LEVEL + k].frameCount;
    }
    bool loaded;
    {
        LoaderRun run;
        loaded = loadLanguage();
    }
    countInput(loaded);
    // The game's own check: word pictures without frames are refused.
    if (loaded) {
        FUZZ_CHECK(
            holdsFramesDrawn(SpriteBank + SPRITE_LABEL_LEVEL, SPRITE_LABEL_LEVEL, LANGUAGE_SPRITE_COUNT));
    }
    for (int k = 0; k < LANGUAGE_SPRITE_COUNT; ++k) {
        const Sprite& sprite = SpriteBank[SPRITE_LABEL_LEVEL + k];
        if (!loaded) {
            FUZZ_CHECK(sprite.frameCount == before[k]);
        }
        for (int32_t f = 0; f < sprite.frameCount; ++f) {
            FUZZ_CHECK(sprite.frames[f] != nullptr);
        }
    }
    return 0;
}

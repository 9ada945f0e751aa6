// "language.dat": any content is either read into the bank — counts, plain
// language names, their pictures and the loading animation — or refused.
#include <vector>

#include "data/data.h"
#include "fuzz_support.h"
#include "gfx/gfx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The complete archive fuzz/run made, so that the sprite archive always
    // loads; without one, every picture with its frames.
    if (loadGraphicsWithFuzzedFile("language.dat.gz", "sprites.dat.gz", completeSpriteFile, data, size)) {
        FUZZ_CHECK(preferences.languageCount >= 0 && preferences.languageCount <= MAX_LANGUAGES);
        FUZZ_CHECK(spriteCount == SPRITE_FILE_COUNT + 4 + LANGUAGE_SPRITE_COUNT + preferences.languageCount);
        for (int32_t k = 0; k < preferences.languageCount; ++k) {
            FUZZ_CHECK(LanguageNames[k][0] != '\0' && LanguageNames[k][0] != '.');
        }
        // The game's own check: no language name or animation without frames.
        FUZZ_CHECK(holdsFramesDrawn(SpriteBank + SPRITE_LANGUAGE_NAMES, SPRITE_LANGUAGE_NAMES,
                                    preferences.languageCount));
        FUZZ_CHECK(holdsFramesDrawn(SpriteBank + SPRITE_LOADING, SPRITE_LOADING, 1));
    }
    FUZZ_CHECK(!loadingAnimationOn);
    destroySpriteBank();
    return 0;
}

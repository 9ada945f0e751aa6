// "sprites.dat": any content is either decoded into the 36 language-free
// pictures or refused, with nothing read past the file.
#include <cstring>
#include <vector>

#include "data/data.h"
#include "fuzz_support.h"
#include "gfx/gfx.h"

// A language file with no languages and a one-frame loading animation.
static std::vector<uint8_t> minimalLanguageFile() {
    const uint8_t bytes[] = {
        0,    SPRITE_FILE_COUNT,
        0,    LANGUAGE_SPRITE_COUNT,
        0,    0,  // N0, N1, N2
        0,    1,  // one frame
        0,    1,
        0,    1,
        0,    0,
        0,    0,
        0,    3,  // 1 x 1, hot spot 0,0, RGB
        0x20, 0x40,
        0x60,
    };
    return std::vector<uint8_t>(bytes, bytes + sizeof bytes);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The complete language file fuzz/run made, or a minimal one.
    if (loadGraphicsWithFuzzedFile("sprites.dat.gz", "language.dat.gz", minimalLanguageFile, data, size)) {
        FUZZ_CHECK(spriteCount == SPRITE_FILE_COUNT + 4 + LANGUAGE_SPRITE_COUNT + preferences.languageCount);
        // The game's own check: a bank without the frames it draws is refused.
        FUZZ_CHECK(holdsFramesDrawn(SpriteBank, 0, SPRITE_FILE_COUNT));
        for (int32_t id = 0; id < SPRITE_FILE_COUNT; ++id) {
            const Sprite& sprite = SpriteBank[id];
            for (int32_t f = 0; f < sprite.frameCount; ++f) {
                // A frame the 16-bit screen draws by its runs alone keeps no
                // surface; every other one is a surface of its own size.
                if (isScreenFrame(sprite, f)) {
                    continue;
                }
                FUZZ_CHECK(sprite.frames[f] != nullptr);
                FUZZ_CHECK(sprite.frames[f]->w == sprite.frameInfo[f].width);
                FUZZ_CHECK(sprite.frames[f]->h == sprite.frameInfo[f].height);
            }
        }
    }
    destroySpriteBank();
    return 0;
}

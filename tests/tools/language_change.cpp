// Changes the language once, as the language screen does, and ends as the
// game does; with "forget" it first drops the word pictures the way a
// careless release would: their arrays freed, their SDL surfaces lost. The
// leak-check test runs it under LeakSanitizer with the suppressions of the
// sanitizer build, which must let such a leak through.
//
//   navro-language-change <data directory ending in /> keep|forget
//
// It says on the standard error stream how many surfaces it lost.
#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "data/data.h"
#include "gfx/gfx.h"
#include "support/harness.h"

constexpr int BAD_USE = 2;
constexpr int NOT_LOADED = 3;

// What releaseSprite does, less the SDL_FreeSurface of each frame.
static int32_t forgetWordPictures() {
    int32_t lost = 0;
    for (int32_t id = SPRITE_LABEL_LEVEL; id < SPRITE_LABEL_LEVEL + languageSpriteCount; ++id) {
        Sprite& sprite = SpriteBank[id];
        lost += sprite.frameCount;
        delete[] sprite.frames;
        delete[] sprite.frameInfo;
        sprite.frames = nullptr;
        sprite.frameInfo = nullptr;
        sprite.frameCount = 0;
    }
    return lost;
}

int main(int argc, char** argv) {
    const bool forget = argc == 3 && std::strcmp(argv[2], "forget") == 0;
    if (argc != 3 || (!forget && std::strcmp(argv[2], "keep") != 0) ||
        std::strlen(argv[1]) >= sizeof baseDirectory) {
        std::fprintf(stderr, "usage: navro-language-change <data directory ending in /> keep|forget\n");
        return BAD_USE;
    }
    initHeadlessVideo();
    std::strcpy(baseDirectory, argv[1]);
    preferences.language = 0;
    if (!loadGraphics() || preferences.languageCount < 2) {
        return NOT_LOADED;
    }
    const int32_t lost = forget ? forgetWordPictures() : 0;
    preferences.language = 1;
    if (!loadLanguage()) {
        return NOT_LOADED;
    }
    std::fprintf(stderr, "language change: %d surface(s) lost\n", static_cast<int>(lost));
    // The game's own shutdown: the pictures released, then SDL closed.
    destroySpriteBank();
    SDL_Quit();
    return 0;
}

// Sprites and the bank that holds every picture.
#include "gfx/gfx.h"
#include "gfx/gfx_local.h"

// Owns the bank of sprites and frees what each sprite holds. Creating a bank first destroys the
// old one, and both steps drop the canvas copies kept by the draw lists. SpriteBank and
// spriteCount change together, so a destroyed bank reads as null with a count of 0.
Sprite* SpriteBank = nullptr;
int32_t spriteCount = 0;

bool bankHasFrame(int32_t spriteId, int32_t frame) {
    const Sprite* sprite = bankSprite(spriteId);
    return sprite != nullptr && hasFrame(*sprite, frame);
}

static void freeFrames(Sprite& sprite) {
    // The journal of the picture may still draw these frames.
    pictureSpriteGoes(sprite);
    for (int32_t f = 0; f < sprite.frameCount; ++f) {
        if (sprite.frames != nullptr && sprite.frames[f] != nullptr) {
            SDL_FreeSurface(sprite.frames[f]);
        }
        if (sprite.runs != nullptr) {
            freeFrameRuns(sprite.runs[f]);
        }
    }
    delete[] sprite.frames;
    delete[] sprite.frameInfo;
    delete[] sprite.runs;
    delete[] sprite.opaquePixels;
    sprite.opaquePixels = nullptr;
    sprite.frames = nullptr;
    sprite.frameInfo = nullptr;
    sprite.runs = nullptr;
}

Sprite::~Sprite() {
    if (frameCount != 0) {
        freeFrames(*this);
    }
}

void releaseSprite(Sprite& sprite) {
    if (sprite.frameCount == 0) {
        return;
    }
    freeFrames(sprite);
    // A zero count makes a second release, or the later destructor, do nothing.
    sprite.frameCount = 0;
}

void createSpriteBank(int32_t count) {
    destroySpriteBank();
    forgetCanvasCopies();
    SpriteBank = new Sprite[count];
    spriteCount = count;
}

void destroySpriteBank() {
    // The sprites the picture still shows go last: drawing them onto the
    // whole picture first takes its memory, which the others give back.
    for (int pass = 0; pass < 2; ++pass) {
        for (int32_t i = 0; i < spriteCount; ++i) {
            if (pass == 1 || !pictureReadsSprite(SpriteBank[i])) {
                releaseSprite(SpriteBank[i]);
            }
        }
    }
    delete[] SpriteBank;
    SpriteBank = nullptr;
    spriteCount = 0;
    forgetCanvasCopies();
}

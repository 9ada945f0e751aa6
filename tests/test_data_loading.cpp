// The loading animation: which frame is due and where it is drawn.
#include <gtest/gtest.h>

#include "app/app.h"
#include "data/data.h"
#include "data/data_local.h"
#include "gfx/gfx.h"
#include "support/harness.h"

// Drives loadingTick with a scripted clock and checks which frame it picks and what reaches
// LogicalScreen. The due frame is the time divided by 40, modulo the number of frames, and a tick
// draws only when that differs from lastLoadingFrame. The tests therefore set that global to -1
// and switch loadingAnimationOn on before ticking.
TEST(LoadingAnimation, DrawsAtMostOnceInEach40Milliseconds) {
    installTestSpriteBank();  // the animation has 12 frames
    ScriptedPlatform clock(1000);
    lastLoadingFrame = -1;
    loadingAnimationOn = false;
    loadingTick();
    EXPECT_EQ(lastLoadingFrame, -1);
    loadingAnimationOn = true;
    loadingTick();
    EXPECT_EQ(lastLoadingFrame, (1000 / 40) % 12);
    // 1039 / 40 is still 25, and 25 % 12 = 1, so the frame stays the same until 1040.
    clock.now = 1039;
    loadingTick();
    EXPECT_EQ(lastLoadingFrame, 1);
    clock.now = 1040;
    loadingTick();
    EXPECT_EQ(lastLoadingFrame, 2);
    // 1440 / 40 = 36 and 36 % 12 = 0: the animation wraps, and a late tick goes straight to the
    // due frame.
    clock.now = 1000 + 40 * 11;
    loadingTick();
    EXPECT_EQ(lastLoadingFrame, 0);
    loadingAnimationOn = false;
    destroySpriteBank();
}

namespace {
// The colour a frame of the test bank shows once drawn on LogicalScreen.
uint32_t onScreen(uint32_t rgb) {
    Uint32 raw = SDL_MapRGB(LogicalScreen->format, static_cast<Uint8>(rgb >> 16),
                            static_cast<Uint8>((rgb >> 8) & 0xFF), static_cast<Uint8>(rgb & 0xFF));
    Uint8 r, g, b;
    SDL_GetRGB(raw, LogicalScreen->format, &r, &g, &b);
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
}
}  // namespace

TEST(LoadingAnimation, DrawsTheDueFrameInTheCentreOverWhatIsThere) {
    installTestSpriteBank();
    ScriptedPlatform clock(2000);  // frame (2000 / 40) % 12 = 2
    lastLoadingFrame = -1;
    loadingAnimationOn = true;
    fillRGB(LogicalScreen, 0);
    loadingTick();
    EXPECT_EQ(pixelRGB(LogicalScreen, 400, 300), onScreen(testSpriteColour(SPRITE_LOADING, 2)));
    // The frame reaches 32 pixels left of and above the centre; one pixel further left the black
    // background remains.
    EXPECT_EQ(pixelRGB(LogicalScreen, 400 - 32, 300 - 32), onScreen(testSpriteColour(SPRITE_LOADING, 2)));
    EXPECT_EQ(pixelRGB(LogicalScreen, 400 - 33, 300), 0u);
    // Nothing new is due within the same step.
    fillRGB(LogicalScreen, 0);
    clock.now = 2039;
    loadingTick();
    EXPECT_EQ(pixelRGB(LogicalScreen, 400, 300), 0u);
    clock.now = 2040;
    loadingTick();
    EXPECT_EQ(pixelRGB(LogicalScreen, 400, 300), onScreen(testSpriteColour(SPRITE_LOADING, 3)));
    loadingAnimationOn = false;
    destroySpriteBank();
}

TEST(LoadingAnimation, AOneFrameAnimationIsDrawnOnce) {
    installTestSpriteBank();
    Sprite& animation = SpriteBank[SPRITE_LOADING];
    releaseSprite(animation);
    animation.frameCount = 1;
    animation.frames = new SDL_Surface* [1] { SDL_CreateRGBSurface(0, 4, 4, 24, 0xFF, 0xFF00, 0xFF0000, 0) };
    animation.frameInfo = new FrameInfo[1]{{4, 4, 2, 2, 3}};
    fillRGB(animation.frames[0], 0xFFFFFF);
    ScriptedPlatform clock(0);
    lastLoadingFrame = -1;
    loadingAnimationOn = true;
    fillRGB(LogicalScreen, 0);
    loadingTick();
    EXPECT_NE(pixelRGB(LogicalScreen, 400, 300), 0u);
    for (Uint32 t = 40; t < 400; t += 40) {
        fillRGB(LogicalScreen, 0);
        clock.now = t;
        loadingTick();
        EXPECT_EQ(pixelRGB(LogicalScreen, 400, 300), 0u);
    }
    loadingAnimationOn = false;
    destroySpriteBank();
}

namespace {
// A load as the start-up makes it on the handheld: about 2.7 s of reading
// and decoding, a step of the animation offered after each KiB or so.
constexpr int LOADING_STEPS = 20000;
constexpr uint64_t STEP_MICROSECONDS = 135;
constexpr uint64_t MICROSECONDS_PER_MS = 1000;

struct SlowDisplay {
    ScriptedPlatform* clock = nullptr;
    uint64_t micros = 0;
    uint64_t presentMicros = 0;
    int presents = 0;
    void advance(uint64_t by) {
        micros += by;
        clock->now = static_cast<Uint32>(micros / MICROSECONDS_PER_MS);
    }
};
SlowDisplay slowDisplay;

void slowPresent() {
    slowDisplay.advance(slowDisplay.presentMicros);
    ++slowDisplay.presents;
}

// Runs the modelled load with presents costing `presentMs`; gives the
// milliseconds it took.
uint64_t loadWithPresentsOf(uint64_t presentMs) {
    ScriptedPlatform clock(0);
    slowDisplay = SlowDisplay();
    slowDisplay.clock = &clock;
    slowDisplay.presentMicros = presentMs * MICROSECONDS_PER_MS;
    loadingPresent = slowPresent;
    lastLoadingFrame = -1;
    loadingAnimationOn = true;
    for (int step = 0; step < LOADING_STEPS; ++step) {
        slowDisplay.advance(STEP_MICROSECONDS);
        loadingTick();
    }
    loadingAnimationOn = false;
    loadingPresent = presentFrame;
    return slowDisplay.micros / MICROSECONDS_PER_MS;
}
}  // namespace

// However long the display takes to show a frame, the animation takes at
// most a tenth of the loading (the very first frame apart), and it still
// moves.
TEST(LoadingAnimation, TakesAtMostATenthOfTheLoadingWhateverAPresentCosts) {
    installTestSpriteBank();
    const uint64_t fast = loadWithPresentsOf(0);
    EXPECT_EQ(fast, LOADING_STEPS * STEP_MICROSECONDS / MICROSECONDS_PER_MS);
    // A fast display shows every 40 ms step of the animation.
    EXPECT_GE(slowDisplay.presents, static_cast<int>(fast / 40));
    for (const uint64_t presentMs : {30u, 41u, 100u, 1000u}) {
        SCOPED_TRACE(presentMs);
        const uint64_t slow = loadWithPresentsOf(presentMs);
        EXPECT_LE(slow, fast * 12 / 10 + presentMs);
        EXPECT_GE(slowDisplay.presents, presentMs < fast / 10 ? 2 : 1);
        EXPECT_LE(static_cast<uint64_t>(slowDisplay.presents - 1) * presentMs, slow / 10);
    }
    destroySpriteBank();
}

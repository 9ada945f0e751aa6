// The test support itself: the scripted clock and queue behave as the
// screens under test rely on.
#include <gtest/gtest.h>

#include "app/app.h"
#include "gfx/gfx.h"
#include "support/harness.h"

// The clock starts at 1000 and the key is due at 1032. One delay of 16 gives 1016, still too
// early; the second gives exactly 1032, so an event is handed out at its own time, not only after
// it.
TEST(Harness, ScriptedEventsArriveWhenTheirTimeHasCome) {
    initHeadlessVideo();
    ScriptedPlatform script(1000);
    script.keyDown(1032, SDLK_a, 'a');
    SDL_Event e;
    EXPECT_EQ(platformPollEvent(&e), 0);
    platformDelay(16);
    EXPECT_EQ(platformPollEvent(&e), 0);
    platformDelay(16);
    ASSERT_EQ(platformPollEvent(&e), 1);
    EXPECT_EQ(e.type, SDL_KEYDOWN);
    EXPECT_EQ(e.key.keysym.sym, SDLK_a);
    EXPECT_EQ(platformTicks(), 1032u);
}

TEST(Harness, AnExhaustedScriptEndsInQuit) {
    initHeadlessVideo();
    ScriptedPlatform script(0);
    // With the clock at 0 and nothing scripted, a poll finds no event until time 100, when it
    // gives SDL_QUIT. A loop that waits for events therefore ends instead of hanging the test.
    script.deadline = 100;
    SDL_Event e;
    EXPECT_EQ(platformPollEvent(&e), 0);
    platformDelay(100);
    ASSERT_EQ(platformPollEvent(&e), 1);
    EXPECT_EQ(e.type, SDL_QUIT);
}

TEST(Harness, TestSpriteBankFollowsTheNumbering) {
    installTestSpriteBank();
    EXPECT_EQ(spriteCount, SPRITE_LANGUAGE_NAMES + TEST_BANK_LANGUAGES);
    EXPECT_EQ(SpriteBank[SPRITE_LOCOMOTIVE].frameCount, 320);
    EXPECT_EQ(SpriteBank[SPRITE_FONT].frameCount, 50);
    EXPECT_EQ(SpriteBank[LINE_MARK].frameCount, 0);
    EXPECT_EQ(SpriteBank[SPRITE_GAME_CANVAS].frameInfo[0].width, 800);
    EXPECT_EQ(pixelRGB(SpriteBank[SPRITE_TITLE].frames[0], 3, 3), testSpriteColour(SPRITE_TITLE, 0));
    EXPECT_EQ(LogicalScreen->w, 800);
    EXPECT_EQ(LogicalScreen->format->BitsPerPixel, 16);
}

// A pad with more buttons than the handheld: the buttons the game has no
// use for (19 to 255) give no key, so no screen reacts to them.
#include <gtest/gtest.h>

#include <cstring>

#include "app/app.h"
#include "game/game.h"
#include "support/harness.h"
#include "test_game_support.h"
#include "test_screens_support.h"

namespace {

constexpr int FIRST_UNKNOWN_BUTTON = 19;
constexpr int LAST_BUTTON_NUMBER = 255;

TEST(ReliabilityJoystick, UnknownButtonsPushNoKey) {
    initHeadlessVideo();
    SDL_Event left;
    while (SDL_PollEvent(&left)) {
    }
    for (int button = FIRST_UNKNOWN_BUTTON; button <= LAST_BUTTON_NUMBER; ++button) {
        translateJoystickButton(joystickButtonEvent(SDL_JOYBUTTONDOWN, button));
        translateJoystickButton(joystickButtonEvent(SDL_JOYBUTTONUP, button));
        SDL_Event pushed;
        ASSERT_EQ(SDL_PollEvent(&pushed), 0)
            << "button " << button << " gave event type " << int(pushed.type);
    }
}

class UnknownButtonsOnScreens : public ScreenTest {
protected:
    // Every unknown button pressed and released, 20 ms apart.
    void pressEveryUnknownButton() {
        catchUp();
        for (int button = FIRST_UNKNOWN_BUTTON; button <= LAST_BUTTON_NUMBER; ++button) {
            script.at(clock, joystickButtonEvent(SDL_JOYBUTTONDOWN, button));
            script.at(clock + 10, joystickButtonEvent(SDL_JOYBUTTONUP, button));
            clock += 20;
        }
        finishBy(clock);
    }
};

TEST_F(UnknownButtonsOnScreens, TheMainMenuDoesNothing) {
    pressEveryUnknownButton();
    // Only the closed window at the end of the script ends the menu, still
    // on the item it opens with.
    EXPECT_EQ(runMainMenu(menuState), STATE_QUIT);
    EXPECT_EQ(menuState.selection, 0);
    EXPECT_TRUE(requestedEffects().empty());
}

TEST_F(UnknownButtonsOnScreens, APausedGameStaysPaused) {
    gametest::putLevel(0, 2, 1, DIR_RIGHT, {".....", "#####"});
    levelPack.levelCount = 1;
    preferences.currentLevel = 0;
    pressEveryUnknownButton();
    EXPECT_EQ(runPlayLoop(gameSession), STATE_QUIT);
    EXPECT_EQ(gameSession.paused, 1);
    EXPECT_EQ(gameSession.playTime, 0);
    EXPECT_EQ(preferences.lives, 3);
}

}  // namespace

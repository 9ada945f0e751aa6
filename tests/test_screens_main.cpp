// The menu screen pattern through the main menu: keys, clicks, the pointer,
// the selection arrows and the hidden code of the level editor.
#include <unistd.h>
#include <functional>

#include "test_screens_support.h"

namespace {

// Keys pressed from the opening item 0, and the item they must end on.
struct KeyPath {
    std::vector<SDLKey> keys;
    int32_t selection;
};
void PrintTo(const KeyPath& c, std::ostream* os) { *os << c.keys.size() << " keys to item " << c.selection; }

class MainMenuWrap : public ScreenTest, public ::testing::WithParamInterface<KeyPath> {};

// The keys are scripted before the run starts, and since none of them confirms, the menu ends in
// STATE_QUIT with the selection still readable in menuState.
TEST_P(MainMenuWrap, UpAndDownWrapOverTheFourItems) {
    for (SDLKey k : GetParam().keys) {
        press(k);
    }
    EXPECT_EQ(runMainMenu(menuState), STATE_QUIT);
    EXPECT_EQ(menuState.selection, GetParam().selection);
}

// The empty path pins the opening item at 0. Four items wrap both ways: Up from 0 gives 3, and a
// fourth Down gives 0 again.
INSTANTIATE_TEST_SUITE_P(Paths, MainMenuWrap,
                         ::testing::Values(KeyPath{{}, 0}, KeyPath{{SDLK_UP}, 3},
                                           KeyPath{{SDLK_UP, SDLK_UP}, 2},
                                           KeyPath{{SDLK_DOWN, SDLK_DOWN, SDLK_DOWN}, 3},
                                           KeyPath{{SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN}, 0},
                                           KeyPath{{SDLK_UP, SDLK_DOWN}, 0}));

// Moves from item 0, then the key that ends the screen, and the state it must return.
struct Activation {
    std::vector<SDLKey> moves;
    SDLKey key;
    GameState result;
};
void PrintTo(const Activation& c, std::ostream* os) { *os << "key " << c.key << " to state " << c.result; }

class MainMenuActivation : public ScreenTest, public ::testing::WithParamInterface<Activation> {};

TEST_P(MainMenuActivation, EachItemLeadsToItsScreen) {
    for (SDLKey k : GetParam().moves) {
        press(k);
    }
    press(GetParam().key);
    EXPECT_EQ(runMainMenu(menuState), GetParam().result);
}

// Return, Space and the keypad's Enter all confirm, so the cases share them out over the items.
// Escape is pressed on item 1, which would lead to the scores, to show that it quits wherever the
// selection stands.
INSTANTIATE_TEST_SUITE_P(Items, MainMenuActivation,
                         ::testing::Values(Activation{{}, SDLK_RETURN, STATE_START_CHOICE},
                                           Activation{{SDLK_DOWN}, SDLK_SPACE, STATE_SCORES},
                                           Activation{{SDLK_DOWN, SDLK_DOWN}, SDLK_KP_ENTER, STATE_OPTIONS},
                                           Activation{{SDLK_UP}, SDLK_RETURN, STATE_QUIT},
                                           Activation{{SDLK_DOWN}, SDLK_ESCAPE, STATE_QUIT}));

TEST_F(ScreenTest, EveryKeyPressPlaysTheClickFirst) {
    ASSERT_EQ(chdir(makeTempDir().c_str()), 0);
    press(SDLK_a, 'a');
    press(SDLK_F12);
    press(SDLK_LEFT);
    press(SDLK_UP);
    press(SDLK_ESCAPE);
    EXPECT_EQ(runMainMenu(menuState), STATE_QUIT);
    // Five presses give five clicks, also for keys that move nothing, such as Left. The total
    // below is 5 as well, so no other effect was requested.
    EXPECT_EQ(countEffects(SND_CLIC), 5);
    EXPECT_EQ(requestedEffects().size(), 5u);
}

TEST_F(ScreenTest, KeyReleasesAndOtherEventsPlayNothing) {
    // A key release and a pointer move to the corner, off the items, must both stay silent.
    script.keyUp(clock, SDLK_a);
    moveTo(0, 0);
    EXPECT_EQ(runMainMenu(menuState), STATE_QUIT);
    EXPECT_TRUE(requestedEffects().empty());
}

TEST_F(ScreenTest, MovingOntoAnItemSelectsItWithOneClick) {
    // Item 2's label: 200 x 50 centred on (400, 384).
    moveTo(videoX(380), videoY(370));
    // The label covers x from 300 to 500 and y from 359 to 409, so both points lie on it. The
    // second move stays on the selected item and must not click again.
    moveTo(videoX(420), videoY(390));
    EXPECT_EQ(runMainMenu(menuState), STATE_QUIT);
    EXPECT_EQ(menuState.selection, 2);
    EXPECT_EQ(countEffects(SND_CLIC), 1);
}

TEST_F(ScreenTest, APressOnAnItemActsAsReturn) {
    // The coordinates are those of the 800 by 600 picture; videoX and videoY convert them for the
    // scripted pointer.
    moveTo(videoX(400), videoY(384));
    click(videoX(400), videoY(384));
    EXPECT_EQ(runMainMenu(menuState), STATE_OPTIONS);
}

TEST_F(ScreenTest, APressOutsideEveryItemDoesNothing) {
    click(2, 2);
    EXPECT_EQ(runMainMenu(menuState), STATE_QUIT);
    EXPECT_EQ(menuState.selection, 0);
}

TEST_F(ScreenTest, ArrowsStandOutsideTheSelectedLabelMirroredAboutTheCentre) {
    press(SDLK_DOWN);
    EXPECT_EQ(runMainMenu(menuState), STATE_QUIT);
    // Label 49: 200 px wide at (400, 306), so x1 = 300.
    const DrawEntry* left = findEntry(lastFrameList(), SPRITE_ARROW_LEFT);
    const DrawEntry* right = findEntry(lastFrameList(), SPRITE_ARROW_RIGHT);
    // ASSERT rather than EXPECT, since the lines below read through both pointers.
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // The left arrow stands 25 pixels outside x1, at 275, and the right one at 800 - 275 = 525.
    EXPECT_EQ(left->x, 275);
    EXPECT_EQ(right->x, 525);
    EXPECT_EQ(left->y, 306);
    EXPECT_EQ(right->y, 306);
    // The animation follows the time of the last frame, 50 per picture over 20 pictures: a time of
    // 1230 gives 24 % 20 = 4.
    EXPECT_EQ(left->frame, (frameClock.current / 50) % 20);
    EXPECT_NE(findEntry(lastFrameList(), SPRITE_POINTER), nullptr);
}

TEST_F(ScreenTest, TheStillPictureReachesTheScreen) {
    EXPECT_EQ(runMainMenu(menuState), STATE_QUIT);
    // One sample lies on a label and the other at the left edge, clear of the labels. Comparing
    // the top five bits of each channel allows for colours rounded by the screen's format.
    EXPECT_EQ(pixelRGB(LogicalScreen, 400, 229) & 0xF8F8F8, testSpriteColour(SPRITE_WORD_PLAY, 0) & 0xF8F8F8);
    EXPECT_EQ(pixelRGB(LogicalScreen, 10, 300) & 0xF8F8F8,
              testSpriteColour(SPRITE_MENU_BACKDROP, 0) & 0xF8F8F8);
}

// Text typed into the main menu, and the state the run must end in.
struct CodeCase {
    const char* typed;
    GameState result;
};
void PrintTo(const CodeCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class HiddenCode : public ScreenTest, public ::testing::WithParamInterface<CodeCase> {};

// The last four characters are kept newest first, so the letters are typed
// in reverse order of the code.
TEST_P(HiddenCode, OpensTheEditorOnlyForTheExactCode) {
    typeText(GetParam().typed);
    EXPECT_EQ(runMainMenu(menuState), GetParam().result);
}

// Four matching letters count in all lower or all upper case, but not mixed. Earlier letters drop
// out, so "xxprov" opens the editor, while the x in "prxov" pushes the p out and leaves r, x, o,
// v. The # and = of "pr#o=v" are passed over.
INSTANTIATE_TEST_SUITE_P(Codes, HiddenCode,
                         ::testing::Values(CodeCase{"prov", STATE_EDITOR}, CodeCase{"PROV", STATE_EDITOR},
                                           CodeCase{"xxprov", STATE_EDITOR}, CodeCase{"pr#o=v", STATE_EDITOR},
                                           CodeCase{"pRov", STATE_QUIT}, CodeCase{"PROv", STATE_QUIT},
                                           CodeCase{"vorp", STATE_QUIT}, CodeCase{"pro", STATE_QUIT},
                                           CodeCase{"prxov", STATE_QUIT}));

TEST_F(ScreenTest, KeysWithoutACharacterLeaveTheCodeAlone) {
    typeText("pr");
    // Left brings no character and Tab brings a control character. Neither may push out the p and
    // r already typed.
    press(SDLK_LEFT);
    press(SDLK_TAB, '\t');
    typeText("ov");
    EXPECT_EQ(runMainMenu(menuState), STATE_EDITOR);
}

TEST_F(ScreenTest, OnlyTheSevenBitPartOfACharacterCounts) {
    // 'p' is 0x70, so the key reports 0xF0; keeping the low seven bits gives 0x70 again.
    press(SDLK_p, 'p' | 0x80);
    typeText("rov");
    EXPECT_EQ(runMainMenu(menuState), STATE_EDITOR);
}

TEST_F(ScreenTest, TheCodeMustBeTypedInOneVisit) {
    typeText("pr");
    press(SDLK_ESCAPE);
    EXPECT_EQ(runMainMenu(menuState), STATE_QUIT);
    // These letters are scripted after the first run has returned, so they reach a second visit,
    // which must start without the earlier p and r.
    typeText("ov");
    EXPECT_EQ(runMainMenu(menuState), STATE_QUIT);
}

// Closing the window ends every menu screen.
struct QuitCase {
    const char* name;
    std::function<GameState()> run;
};
void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

class ClosingTheWindow : public ScreenTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(ClosingTheWindow, ReturnsQuit) {
    preferences.maxLevel = 3;
    preferences.score = 50;
    script.quitAt(clock);
    // The end set here is 60000 away while the checks below allow less than 1000, so a screen that
    // ignored the quit event and ran on to the end would fail.
    finishBy(clock + 60000);
    EXPECT_EQ(GetParam().run(), STATE_QUIT);
    EXPECT_GE(script.now, clock);
    EXPECT_LT(script.now, clock + 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ClosingTheWindow,
    ::testing::Values(QuitCase{"MainMenu", [] { return runMainMenu(menuState); }},
                      QuitCase{"StartChoice", [] { return runStartChoice(menuState); }},
                      QuitCase{"Difficulty", [] { return runDifficultyMenu(menuState); }},
                      QuitCase{"Language", [] { return runLanguageMenu(menuState); }},
                      QuitCase{"Options", [] { return runOptionsMenu(menuState); }},
                      QuitCase{"Scores", [] { return runScoreScreen(menuState, false); }},
                      QuitCase{"NewScore", [] { return runScoreScreen(menuState, true); }},
                      QuitCase{"InGameMenu", [] { return runInGameMenu(menuState); }}),
    [](const ::testing::TestParamInfo<QuitCase>& param) { return std::string(param.param.name); });

}  // namespace

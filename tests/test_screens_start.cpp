// The start choice with its stepping arrows, and the difficulty screen.
#include "test_screens_support.h"

namespace {

// Frames of the stepping arrows' picture.
constexpr int32_t DOWN_UNAVAILABLE = 0, DOWN_SHOWN = 1, DOWN_SELECTED = 2;
// The same three states as for the down arrow, in the same order, three frames further on.
constexpr int32_t UP_UNAVAILABLE = 3, UP_SHOWN = 4, UP_SELECTED = 5;

TEST_F(ScreenTest, NoLevelReachedYetSkipsTheStartChoice) {
    preferences.maxLevel = 0;
    // An old value that must not survive: skipping the choice also sets the level back to the
    // first.
    preferences.currentLevel = 6;
    EXPECT_EQ(runStartChoice(menuState), STATE_DIFFICULTY);
    EXPECT_EQ(preferences.currentLevel, 0);
    // No time has passed on the scripted clock, so the choice was never shown.
    EXPECT_EQ(script.now, SCRIPT_START);
}

TEST_F(ScreenTest, StartChoiceOffersTheFurthestLevel) {
    preferences.maxLevel = 4;
    // Without a confirming key the screen runs to the end of the script. The offered level then
    // stands in menuState only, and preferences.currentLevel is untouched.
    EXPECT_EQ(runStartChoice(menuState), STATE_QUIT);
    EXPECT_EQ(menuState.chosenLevel, 4);
    EXPECT_EQ(menuState.selection, 0);
    EXPECT_EQ(preferences.currentLevel, 0);
}

TEST_F(ScreenTest, LeftStepsDownToTheFirstLevelAndSelectsTheChosenItem) {
    preferences.maxLevel = 4;
    // One press more than the four steps from level 4 to 0; the fifth must stop at 0 and not wrap
    // or go negative.
    for (int i = 0; i < 5; ++i) {
        press(SDLK_LEFT);
    }
    EXPECT_EQ(runStartChoice(menuState), STATE_QUIT);
    EXPECT_EQ(menuState.chosenLevel, 0);
    // Stepping also moves the selection from the first item to the chosen level, so a RETURN that
    // follows starts that level.
    EXPECT_EQ(menuState.selection, 1);
}

TEST_F(ScreenTest, ReturnOnTheChosenLevelStoresIt) {
    preferences.maxLevel = 4;
    for (int i = 0; i < 4; ++i) {
        press(SDLK_LEFT);
    }
    press(SDLK_RETURN);
    EXPECT_EQ(runStartChoice(menuState), STATE_DIFFICULTY);
    EXPECT_EQ(preferences.currentLevel, 0);

    // The second visit offers the furthest level again, not the one chosen before, so a single
    // LEFT gives 3.
    preferences.maxLevel = 4;
    press(SDLK_LEFT);
    press(SDLK_RETURN);
    EXPECT_EQ(runStartChoice(menuState), STATE_DIFFICULTY);
    EXPECT_EQ(preferences.currentLevel, 3);
}

TEST_F(ScreenTest, RightStopsAtTheFurthestLevel) {
    preferences.maxLevel = 2;
    // Down from 2 to 0, then back up to 2. The third RIGHT has nowhere to go.
    press(SDLK_LEFT);
    press(SDLK_LEFT);
    press(SDLK_RIGHT);
    press(SDLK_RIGHT);
    press(SDLK_RIGHT);
    EXPECT_EQ(runStartChoice(menuState), STATE_QUIT);
    EXPECT_EQ(menuState.chosenLevel, 2);
}

// A pack smaller than the progress: only its levels are offered, and the
// progress itself is left as it is for the day the longer pack comes back.
TEST_F(ScreenTest, StartChoiceOffersOnlyThePacksLevelsAndKeepsTheProgress) {
    // The level pack is global, so its size is remembered here and put back at the end.
    const int32_t packLevels = levelPack.levelCount;
    levelPack.levelCount = 3;
    preferences.maxLevel = 20;
    for (int i = 0; i < 5; ++i) {
        press(SDLK_RIGHT);
    }
    EXPECT_EQ(runStartChoice(menuState), STATE_QUIT);
    // Three levels have the indices 0 to 2, so 2 is the furthest offered however often RIGHT is
    // pressed.
    EXPECT_EQ(menuState.chosenLevel, 2);
    EXPECT_EQ(preferences.maxLevel, 20);
    levelPack.levelCount = packLevels;
}

struct StartActivation {
    std::vector<SDLKey> keys;
    GameState result;
    int32_t currentLevel;
};
void PrintTo(const StartActivation& c, std::ostream* os) {
    *os << c.keys.size() << " keys to state " << c.result;
}

class StartChoiceItems : public ScreenTest, public ::testing::WithParamInterface<StartActivation> {};

TEST_P(StartChoiceItems, LeadWhereTheySay) {
    preferences.maxLevel = 4;
    // The keys are only queued here; the screen reads them once it runs.
    for (SDLKey k : GetParam().keys) {
        press(k);
    }
    EXPECT_EQ(runStartChoice(menuState), GetParam().result);
    EXPECT_EQ(preferences.currentLevel, GetParam().currentLevel);
}

// Item 0 starts at the first level, item 1 at the chosen one, and item 2 goes back to the main
// menu. UP from item 0 wraps to item 2, and three DOWNs come round to item 0.
INSTANTIATE_TEST_SUITE_P(
    Items, StartChoiceItems,
    ::testing::Values(StartActivation{{SDLK_RETURN}, STATE_DIFFICULTY, 0},
                      StartActivation{{SDLK_DOWN, SDLK_SPACE}, STATE_DIFFICULTY, 4},
                      StartActivation{{SDLK_UP, SDLK_KP_ENTER}, STATE_MAIN_MENU, 0},
                      StartActivation{{SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_RETURN}, STATE_DIFFICULTY, 0},
                      StartActivation{{SDLK_ESCAPE}, STATE_MAIN_MENU, 0}));

// A pack that lost levels in the editor since the furthest one was reached.
TEST_F(ScreenTest, TheOfferedLevelStaysInsideThePack) {
    preferences.maxLevel = 40;
    levelPack.levelCount = 6;
    // The level is already at its limit of 5, but RIGHT still selects the chosen level. RETURN
    // alone would start at level 0.
    press(SDLK_RIGHT);
    press(SDLK_RETURN);
    EXPECT_EQ(runStartChoice(menuState), STATE_DIFFICULTY);
    EXPECT_EQ(preferences.currentLevel, 5);
    EXPECT_EQ(preferences.maxLevel, 40);

    // With one level there is nothing to choose, so the screen leads on to the difficulty without
    // any key being queued.
    levelPack.levelCount = 1;
    EXPECT_EQ(runStartChoice(menuState), STATE_DIFFICULTY);
    EXPECT_EQ(preferences.currentLevel, 0);
}

TEST_F(ScreenTest, UpAndDownFromTheSteppingArrowsLandOnTheLabels) {
    preferences.maxLevel = 4;
    // Zone 4: the 40 x 40 arrow centred on (470, 380).
    moveTo(videoX(470), videoY(380));
    // Both stepping arrows lie on one line under the labels. UP goes to the last label, item 2,
    // and DOWN wraps round to the first, item 0.
    press(SDLK_UP);
    EXPECT_EQ(runStartChoice(menuState), STATE_QUIT);
    EXPECT_EQ(menuState.selection, 2);

    moveTo(videoX(330), videoY(380));
    press(SDLK_DOWN);
    EXPECT_EQ(runStartChoice(menuState), STATE_QUIT);
    EXPECT_EQ(menuState.selection, 0);
}

TEST_F(ScreenTest, ClickingTheSteppingArrowsChangesTheLevel) {
    preferences.maxLevel = 4;
    moveTo(videoX(330), videoY(380));
    // Two clicks on the left arrow take the level from 4 to 2, and one on the right arrow brings
    // it back to 3.
    click(videoX(330), videoY(380));
    click(videoX(330), videoY(380));
    moveTo(videoX(470), videoY(380));
    click(videoX(470), videoY(380));
    EXPECT_EQ(runStartChoice(menuState), STATE_QUIT);
    EXPECT_EQ(menuState.chosenLevel, 3);
    // The clicked arrow stays selected, whereas stepping with the keys selects item 1.
    EXPECT_EQ(menuState.selection, 4);
}

TEST_F(ScreenTest, SteppingArrowsShowWhatIsAvailable) {
    preferences.maxLevel = 4;
    EXPECT_EQ(runStartChoice(menuState), STATE_QUIT);
    const DrawList& list = lastFrameList();
    ASSERT_EQ(countEntries(list, SPRITE_ARROW_BUTTONS), 2);
    // The down arrow is drawn first, so it is entry 0 and the up arrow entry 1. At the furthest
    // level only stepping down is possible.
    EXPECT_EQ(entryFrame(list, SPRITE_ARROW_BUTTONS, 0), DOWN_SHOWN);
    EXPECT_EQ(entryX(list, SPRITE_ARROW_BUTTONS, 0), 330);
    EXPECT_EQ(entryFrame(list, SPRITE_ARROW_BUTTONS, 1), UP_UNAVAILABLE);
    EXPECT_EQ(entryX(list, SPRITE_ARROW_BUTTONS, 1), 470);
    EXPECT_EQ(entryY(list, SPRITE_ARROW_LEFT), 225);

    for (int i = 0; i < 4; ++i) {
        press(SDLK_LEFT);
    }
    EXPECT_EQ(runStartChoice(menuState), STATE_QUIT);
    EXPECT_EQ(entryFrame(lastFrameList(), SPRITE_ARROW_BUTTONS, 0), DOWN_UNAVAILABLE);
    EXPECT_EQ(entryFrame(lastFrameList(), SPRITE_ARROW_BUTTONS, 1), UP_SHOWN);
    EXPECT_EQ(entryY(lastFrameList(), SPRITE_ARROW_LEFT), 320);
}

TEST_F(ScreenTest, ASelectedSteppingArrowLightsUpAndHidesTheSelectionArrows) {
    preferences.maxLevel = 4;
    // One step down from the furthest level, because at level 4 the up arrow would be unavailable.
    press(SDLK_LEFT);
    moveTo(videoX(470), videoY(380));
    EXPECT_EQ(runStartChoice(menuState), STATE_QUIT);
    EXPECT_EQ(entryFrame(lastFrameList(), SPRITE_ARROW_BUTTONS, 1), UP_SELECTED);
    EXPECT_EQ(countEntries(lastFrameList(), SPRITE_ARROW_LEFT), 0);

    // This visit starts at level 4 again, so the down arrow is available without any stepping.
    moveTo(videoX(330), videoY(380));
    EXPECT_EQ(runStartChoice(menuState), STATE_QUIT);
    EXPECT_EQ(entryFrame(lastFrameList(), SPRITE_ARROW_BUTTONS, 0), DOWN_SELECTED);
}

TEST_F(ScreenTest, TheLevelNumberIsShownAsThePlayerCounts) {
    preferences.maxLevel = 4;
    EXPECT_EQ(runStartChoice(menuState), STATE_QUIT);
    // A single 5 in the menu's letters (glyph 31 of the font) centred on 400.
    const int32_t five = 26 + 5;
    EXPECT_EQ(pixelRGB(LogicalScreen, 400, 380) & 0xF8F8F8, testSpriteColour(SPRITE_FONT, five) & 0xF8F8F8);
    // Test glyphs are 20 pixels wide plus their number modulo 5: 31 % 5 = 1 gives 21.
    const int32_t w = 20 + five % 5;
    // Two pixels left of the glyph, at 400 - 10 - 2 = 388, its colour must be gone, which shows
    // that the digit is centred on 400.
    EXPECT_NE(pixelRGB(LogicalScreen, 400 - w / 2 - 2, 380) & 0xF8F8F8,
              testSpriteColour(SPRITE_FONT, five) & 0xF8F8F8);
}

// ---------------------------------------------------------------------------

TEST_F(ScreenTest, DifficultyOpensOnTheMiddleItem) {
    // No key is queued, so the selection seen afterwards is the one the screen opened with.
    EXPECT_EQ(runDifficultyMenu(menuState), STATE_QUIT);
    EXPECT_EQ(menuState.selection, 1);
}

struct DifficultyCase {
    std::vector<SDLKey> keys;
    GameState result;
    int32_t difficulty;
};
void PrintTo(const DifficultyCase& c, std::ostream* os) {
    *os << c.keys.size() << " keys to difficulty " << c.difficulty;
}

class DifficultyChoice : public ScreenTest, public ::testing::WithParamInterface<DifficultyCase> {};

TEST_P(DifficultyChoice, IsStoredOnlyWhenConfirmed) {
    // None of the three items stores a 7, so a 7 afterwards means the setting was not touched.
    preferences.difficulty = 7;
    for (SDLKey k : GetParam().keys) {
        press(k);
    }
    EXPECT_EQ(runDifficultyMenu(menuState), GetParam().result);
    EXPECT_EQ(preferences.difficulty, GetParam().difficulty);
}

// From the middle item 1, two UPs go through 0 and wrap to 2, and two DOWNs go through 2 and wrap
// to 0. Escape drops the moved selection, and LEFT, RIGHT and letters do nothing.
INSTANTIATE_TEST_SUITE_P(Keys, DifficultyChoice,
                         ::testing::Values(DifficultyCase{{SDLK_RETURN}, STATE_PLAY, 1},
                                           DifficultyCase{{SDLK_UP, SDLK_SPACE}, STATE_PLAY, 0},
                                           DifficultyCase{{SDLK_DOWN, SDLK_KP_ENTER}, STATE_PLAY, 2},
                                           DifficultyCase{{SDLK_UP, SDLK_UP, SDLK_RETURN}, STATE_PLAY, 2},
                                           DifficultyCase{{SDLK_DOWN, SDLK_DOWN, SDLK_RETURN}, STATE_PLAY, 0},
                                           DifficultyCase{{SDLK_DOWN, SDLK_ESCAPE}, STATE_MAIN_MENU, 7},
                                           DifficultyCase{{SDLK_LEFT, SDLK_RIGHT, SDLK_a}, STATE_QUIT, 7}));

TEST_F(ScreenTest, ClickingADifficultyStartsTheGame) {
    // The motion selects the third item, and the click on it then stands for RETURN, so difficulty
    // 2 is stored.
    moveTo(videoX(400), videoY(455));
    click(videoX(400), videoY(455));
    EXPECT_EQ(runDifficultyMenu(menuState), STATE_PLAY);
    EXPECT_EQ(preferences.difficulty, 2);
}

}  // namespace

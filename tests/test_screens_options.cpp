// The options screen: its rows, the volumes and their trains, the sample
// sound, the full-screen switch and the visit to the language screen.
#include <unistd.h>
#include <cmath>

#include "test_screens_support.h"

namespace {

// The values of menuState.selection for the five rows, from top to bottom. The volume buttons
// under the pointer use the values from 5 to 8, beyond these rows.
enum : int32_t { EFFECTS = 0, MUSIC = 1, FULL_SCREEN = 2, LANGUAGE = 3, BACK = 4 };

// From the back item, where the screen opens.
const std::vector<SDLKey> TO_EFFECTS = {SDLK_DOWN};
// Down from BACK (4) wraps to EFFECTS (0), so two presses reach MUSIC (1).
const std::vector<SDLKey> TO_MUSIC = {SDLK_DOWN, SDLK_DOWN};
// Upwards there is no wrap: 4, 3, 2.
const std::vector<SDLKey> TO_FULL_SCREEN = {SDLK_UP, SDLK_UP};
const std::vector<SDLKey> TO_LANGUAGE = {SDLK_UP};

// The helpers add keys to the script and run nothing themselves, so they must be called before the
// run that is to read the keys.
class OptionsScreen : public ScreenTest {
protected:
    void pressAll(const std::vector<SDLKey>& keys) {
        for (SDLKey k : keys) {
            press(k);
        }
    }
    void pressTimes(SDLKey key, int times) {
        for (int i = 0; i < times; ++i) {
            press(key);
        }
    }
};

TEST_F(OptionsScreen, OpensOnBackAndReturnLeavesAtOnce) {
    press(SDLK_RETURN);
    EXPECT_EQ(runOptionsMenu(menuState), STATE_MAIN_MENU);
    EXPECT_EQ(menuState.selection, BACK);
    // Leaving from the back row must not touch the volumes, which start at the full 128.
    EXPECT_EQ(preferences.effectsVolume, 128.0f);
    EXPECT_EQ(preferences.musicVolume, 128.0f);
}

TEST_F(OptionsScreen, EscapeLeaves) {
    press(SDLK_DOWN);
    press(SDLK_ESCAPE);
    EXPECT_EQ(runOptionsMenu(menuState), STATE_MAIN_MENU);
}

struct RowCase {
    std::vector<SDLKey> keys;
    int32_t selection;
};
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.keys.size() << " keys to item " << c.selection; }

class OptionsRows : public OptionsScreen, public ::testing::WithParamInterface<RowCase> {};

// Each path starts from BACK (4), where the screen opens.
TEST_P(OptionsRows, UpAndDownWalkTheFiveRows) {
    pressAll(GetParam().keys);
    EXPECT_EQ(runOptionsMenu(menuState), STATE_QUIT);
    EXPECT_EQ(menuState.selection, GetParam().selection);
}

// Five rows wrap both ways: Down from 4 gives 0, and five times Up passes 3, 2, 1 and 0 and comes
// back to 4.
INSTANTIATE_TEST_SUITE_P(Keys, OptionsRows,
                         ::testing::Values(RowCase{{SDLK_DOWN}, 0}, RowCase{{SDLK_UP}, 3},
                                           RowCase{{SDLK_DOWN, SDLK_UP}, 4},
                                           RowCase{{SDLK_DOWN, SDLK_DOWN, SDLK_DOWN}, 2},
                                           RowCase{{SDLK_UP, SDLK_UP, SDLK_UP, SDLK_UP, SDLK_UP}, 4}));

TEST_F(OptionsScreen, ReturnOnAVolumeRowChangesNothing) {
    // Return is tried on the effects row, then Space on the music row one step below. A volume
    // changes with Left and Right, so neither key may change it or sound the sample.
    pressAll(TO_EFFECTS);
    press(SDLK_RETURN);
    press(SDLK_DOWN);
    press(SDLK_SPACE);
    EXPECT_EQ(runOptionsMenu(menuState), STATE_QUIT);
    EXPECT_EQ(preferences.effectsVolume, 128.0f);
    EXPECT_EQ(preferences.musicVolume, 128.0f);
    EXPECT_EQ(countEffects(SND_LIVE), 0);
}

TEST_F(OptionsScreen, EffectsVolumeStepsAndSoundsASample) {
    pressAll(TO_EFFECTS);
    press(SDLK_LEFT);
    press(SDLK_LEFT);
    press(SDLK_RIGHT);
    EXPECT_EQ(runOptionsMenu(menuState), STATE_QUIT);
    // The three keys give 115.2, 102.4 and 115.2. As 12.8 has no exact binary form, the expected
    // value repeats the last two steps in double and narrows to float at the end, which allows an
    // exact comparison.
    EXPECT_EQ(preferences.effectsVolume, static_cast<float>(static_cast<double>(115.2f) - 12.8 + 12.8));
    EXPECT_FLOAT_EQ(preferences.effectsVolume, 115.2f);
    EXPECT_EQ(preferences.musicVolume, 128.0f);
    // One sample for each change, up or down.
    EXPECT_EQ(countEffects(SND_LIVE), 3);
}

TEST_F(OptionsScreen, TheSampleSoundsAlsoAtTheTopBound) {
    pressAll(TO_EFFECTS);
    press(SDLK_RIGHT);
    EXPECT_EQ(runOptionsMenu(menuState), STATE_QUIT);
    EXPECT_EQ(preferences.effectsVolume, 128.0f);
    // The volume is held at 128, yet the key still sounds the sample, so the player hears the
    // level at the bound too.
    EXPECT_EQ(countEffects(SND_LIVE), 1);
}

TEST_F(OptionsScreen, TenStepsDownReachExactlySilenceAndStayThere) {
    pressAll(TO_MUSIC);
    // Ten steps of 12.8 make 128. The eleventh checks that the volume doesn't go below 0.
    pressTimes(SDLK_LEFT, 11);
    EXPECT_EQ(runOptionsMenu(menuState), STATE_QUIT);
    // The comparison is exact on purpose: a tiny remainder from repeated subtraction would not
    // count as silence.
    EXPECT_EQ(preferences.musicVolume, 0.0f);
    EXPECT_EQ(preferences.effectsVolume, 128.0f);
    // Music changes have no sample.
    EXPECT_EQ(countEffects(SND_LIVE), 0);
}

TEST_F(OptionsScreen, TheSampleSoundsAlsoAtTheBottomBound) {
    preferences.effectsVolume = 0.0f;
    pressAll(TO_EFFECTS);
    press(SDLK_LEFT);
    EXPECT_EQ(runOptionsMenu(menuState), STATE_QUIT);
    EXPECT_EQ(preferences.effectsVolume, 0.0f);
    EXPECT_EQ(countEffects(SND_LIVE), 1);
}

TEST_F(OptionsScreen, TenStepsUpFromSilenceReachTheFullVolume) {
    preferences.effectsVolume = 0.0f;
    pressAll(TO_EFFECTS);
    // Nine steps come to about 115.2, still short of the top.
    pressTimes(SDLK_RIGHT, 9);
    EXPECT_EQ(runOptionsMenu(menuState), STATE_QUIT);
    EXPECT_LT(preferences.effectsVolume, 128.0f);
    // The volume carries over to the second run, but the selection doesn't: the screen opens on
    // the back row again, so the way to the effects row is walked once more.
    pressAll(TO_EFFECTS);
    pressTimes(SDLK_RIGHT, 1);
    EXPECT_EQ(runOptionsMenu(menuState), STATE_QUIT);
    // The tenth step must land on 128 itself, whatever rounding the nine additions before it left.
    EXPECT_EQ(preferences.effectsVolume, 128.0f);
}

TEST_F(OptionsScreen, ADamagedVolumeStepsFromSilence) {
    // A NaN fails every ordered comparison, so plain bounds checks would let it through, and
    // adding to it gives NaN again. It must count as 0 here, and one step up then gives 12.8.
    preferences.musicVolume = std::nanf("");
    pressAll(TO_MUSIC);
    press(SDLK_RIGHT);
    EXPECT_EQ(runOptionsMenu(menuState), STATE_QUIT);
    EXPECT_FLOAT_EQ(preferences.musicVolume, 12.8f);
}

TEST_F(OptionsScreen, LeftAndRightDoNothingOnTheLanguageAndBackRows) {
    // The first Left falls on the back row, where the screen opens; the Right falls on the
    // language row.
    press(SDLK_LEFT);
    pressAll(TO_LANGUAGE);
    press(SDLK_RIGHT);
    EXPECT_EQ(runOptionsMenu(menuState), STATE_QUIT);
    EXPECT_EQ(preferences.effectsVolume, 128.0f);
    EXPECT_EQ(preferences.musicVolume, 128.0f);
    // Three keys were pressed and three effects requested, one click each, so no sample sounded.
    EXPECT_EQ(requestedEffects().size(), 3u);
}

// A point in the 800 by 600 picture and both volumes expected after a click there. Keeping both
// shows that the other volume stays as it was.
struct ButtonCase {
    int x;
    int y;
    float effects;
    float music;
};
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << "(" << c.x << ", " << c.y << ")"; }

class VolumeButtons : public OptionsScreen, public ::testing::WithParamInterface<ButtonCase> {};

// Each half of a volume row is a button; a click steps the volume.
TEST_P(VolumeButtons, StepTheirVolume) {
    // Starting from the middle leaves room for a full step either way.
    preferences.effectsVolume = 64.0f;
    preferences.musicVolume = 64.0f;
    moveTo(videoX(GetParam().x), videoY(GetParam().y));
    click(videoX(GetParam().x), videoY(GetParam().y));
    EXPECT_EQ(runOptionsMenu(menuState), STATE_QUIT);
    EXPECT_FLOAT_EQ(preferences.effectsVolume, GetParam().effects);
    EXPECT_FLOAT_EQ(preferences.musicVolume, GetParam().music);
}

// The left half steps down and the right half up: 64 - 12.8 = 51.2 and 64 + 12.8 = 76.8. The
// points at y 100 belong to the effects row, those at y 200 to the music row.
INSTANTIATE_TEST_SUITE_P(Zones, VolumeButtons,
                         ::testing::Values(ButtonCase{300, 100, 51.2f, 64.0f},
                                           ButtonCase{600, 100, 76.8f, 64.0f},
                                           ButtonCase{300, 200, 64.0f, 51.2f},
                                           ButtonCase{600, 200, 64.0f, 76.8f}));

TEST_F(OptionsScreen, UpAndDownFromTheVolumeButtonsKeepTheirArithmetic) {
    moveTo(videoX(600), videoY(200));  // item 8
    // Up subtracts 1 whatever the item, so from button 8 it lands on button 7 and not on the row
    // above.
    press(SDLK_UP);
    EXPECT_EQ(runOptionsMenu(menuState), STATE_QUIT);
    EXPECT_EQ(menuState.selection, 7);

    moveTo(videoX(300), videoY(100));  // item 5
    // Down from 5 is already past BACK (4), the last row, so it wraps to 0.
    press(SDLK_DOWN);
    EXPECT_EQ(runOptionsMenu(menuState), STATE_QUIT);
    EXPECT_EQ(menuState.selection, 0);
}

// Where both arrows must stand for a selection reached by keys or by the pointer.
struct ArrowCase {
    std::vector<SDLKey> keys;
    int pointX;  // where the pointer goes first, or -1
    int pointY;
    int32_t left;
    int32_t right;
    int32_t y;
};
void PrintTo(const ArrowCase& c, std::ostream* os) { *os << "arrows at " << c.left << ", " << c.right; }

class OptionsArrows : public OptionsScreen, public ::testing::WithParamInterface<ArrowCase> {};

// Test pictures: the icons are 60 x 60, the full-screen picture 120 x 40 and
// the back label 200 x 50 (its centre at 120 + 100).
TEST_P(OptionsArrows, StandAtTheRowOfTheSelection) {
    // A pointX of -1 leaves the pointer out, so that the keys alone decide the selection.
    if (GetParam().pointX >= 0) {
        moveTo(videoX(GetParam().pointX), videoY(GetParam().pointY));
    }
    pressAll(GetParam().keys);
    EXPECT_EQ(runOptionsMenu(menuState), STATE_QUIT);
    EXPECT_EQ(entryX(lastFrameList(), SPRITE_ARROW_LEFT), GetParam().left);
    EXPECT_EQ(entryX(lastFrameList(), SPRITE_ARROW_RIGHT), GetParam().right);
    EXPECT_EQ(entryY(lastFrameList(), SPRITE_ARROW_LEFT), GetParam().y);
    EXPECT_EQ(entryY(lastFrameList(), SPRITE_ARROW_RIGHT), GetParam().y);
}

// The back label spans 120 to 320, and the arrows stand 25 pixels outside it, at 95 and 345. The
// language row has arrows 110 apart, a 60-pixel icon with 25 on each side. The other three rows
// are mirrored about x 400, as 85 and 715. The last four cases select a volume button, which must
// show the arrows of its whole row.
INSTANTIATE_TEST_SUITE_P(
    Rows, OptionsArrows,
    ::testing::Values(ArrowCase{{}, -1, -1, 95, 345, 490}, ArrowCase{TO_EFFECTS, -1, -1, 85, 715, 110},
                      ArrowCase{TO_MUSIC, -1, -1, 105, 695, 200},
                      ArrowCase{TO_FULL_SCREEN, -1, -1, 65, 735, 300},
                      ArrowCase{TO_LANGUAGE, -1, -1, 125, 235, 400}, ArrowCase{{}, 300, 100, 85, 715, 110},
                      ArrowCase{{}, 600, 100, 85, 715, 110}, ArrowCase{{}, 300, 200, 105, 695, 200},
                      ArrowCase{{}, 600, 230, 105, 695, 200}));

// A volume and the number of vehicles its train must have, locomotive included.
struct TrainCase {
    float volume;
    int vehicles;
};
void PrintTo(const TrainCase& c, std::ostream* os) { *os << c.volume << " gives " << c.vehicles; }

class VolumeTrains : public OptionsScreen, public ::testing::WithParamInterface<TrainCase> {};

// The locomotive runs last, at the right end of the train.
TEST_P(VolumeTrains, HaveOneVehiclePerTenthOfTheVolume) {
    preferences.effectsVolume = GetParam().volume;
    // The music train uses the same sprites, so it is emptied to keep its vehicles out of the
    // counts.
    preferences.musicVolume = 0.0f;
    EXPECT_EQ(runOptionsMenu(menuState), STATE_QUIT);
    const DrawList& list = lastFrameList();
    int n = GetParam().vehicles;
    // One of the n vehicles is the locomotive, which leaves n - 1 wagons. Without the test for 0,
    // an empty train would expect -1 wagons.
    EXPECT_EQ(countEntries(list, SPRITE_WAGON_FIRST), n > 0 ? n - 1 : 0);
    EXPECT_EQ(countEntries(list, SPRITE_LOCOMOTIVE), n > 0 ? 1 : 0);
    if (n > 0) {
        // Vehicles stand 39 pixels apart from x 300: with five of them the locomotive is at 300 +
        // 39 * 4 = 456.
        EXPECT_EQ(entryX(list, SPRITE_LOCOMOTIVE), 300 + 39 * (n - 1));
        EXPECT_EQ(entryY(list, SPRITE_LOCOMOTIVE), 110);
        int32_t f = entryFrame(list, SPRITE_LOCOMOTIVE);
        // The locomotive runs through frames 120 to 159, one per 50 of the frame's time.
        EXPECT_EQ(f, 120 + (frameClock.current / 50) % 40);
    }
    // Wagons are looked up in the order they were drawn, from left to right. The bound i + 1 < n
    // leaves out the locomotive's place and skips the loop for 0 or 1 vehicles.
    for (int i = 0; i + 1 < n; ++i) {
        EXPECT_EQ(entryX(list, SPRITE_WAGON_FIRST, i), 300 + 39 * i);
    }
}

// One vehicle stands for 12.8. A volume of 12.7999907 misses that by a rounding error and still
// counts as a whole tenth, while 12.5 is truly short and shows no train.
INSTANTIATE_TEST_SUITE_P(Volumes, VolumeTrains,
                         ::testing::Values(TrainCase{128.0f, 10}, TrainCase{115.2f, 9}, TrainCase{64.0f, 5},
                                           TrainCase{12.8f, 1}, TrainCase{12.7999907f, 1},
                                           TrainCase{12.5f, 0}, TrainCase{0.0f, 0}));

TEST_F(OptionsScreen, OneStepUpFromSilenceShowsTheLocomotiveAlone) {
    preferences.effectsVolume = 0.0f;
    pressAll(TO_MUSIC);
    // Ten steps bring the music from 128 to 0. With the effects silent as well, no locomotive may
    // be left on either row.
    pressTimes(SDLK_LEFT, 10);
    EXPECT_EQ(runOptionsMenu(menuState), STATE_QUIT);
    EXPECT_EQ(countEntries(lastFrameList(), SPRITE_LOCOMOTIVE), 0);
    pressAll(TO_MUSIC);
    // The step to 12.8 is worth one vehicle, drawn at the start of the music row's train.
    press(SDLK_RIGHT);
    EXPECT_EQ(runOptionsMenu(menuState), STATE_QUIT);
    EXPECT_EQ(countEntries(lastFrameList(), SPRITE_LOCOMOTIVE), 1);
    EXPECT_EQ(countEntries(lastFrameList(), SPRITE_WAGON_FIRST), 0);
    EXPECT_EQ(entryX(lastFrameList(), SPRITE_LOCOMOTIVE), 300);
    EXPECT_EQ(entryY(lastFrameList(), SPRITE_LOCOMOTIVE), 200);
}

// The markers point at the full screen (350) and at the window (450): the
// one towards the mode in use is grey (frame 0 or 3), the other live,
// lit up (frame 2 or 5) while the row is selected, as after its switch.
TEST_F(OptionsScreen, FullScreenRowSwitchesAtOnceAndShowsTheNewState) {
    // Declared first and kept to the end of the test, so it is in place during both runs.
    VideoSwitchUnchecked unchecked;
    int32_t before = preferences.fullScreen;
    pressAll(TO_FULL_SCREEN);
    press(SDLK_RETURN);
    EXPECT_EQ(runOptionsMenu(menuState), STATE_QUIT);
    // What follows describes the new mode, so the test stops here if the display stayed in the old
    // one.
    ASSERT_NE(preferences.fullScreen, before) << "the display refused to switch";
    const DrawList& list = lastFrameList();
    EXPECT_EQ(entryX(list, SPRITE_ARROW_BUTTONS, 0), 350);
    EXPECT_EQ(entryX(list, SPRITE_ARROW_BUTTONS, 1), 450);
    EXPECT_EQ(entryFrame(list, SPRITE_ARROW_BUTTONS, 0), preferences.fullScreen ? 0 : 2);
    EXPECT_EQ(entryFrame(list, SPRITE_ARROW_BUTTONS, 1), preferences.fullScreen ? 5 : 3);

    // If each of the three keys switches, the mode goes from the new one to the old, back and to
    // the old again, for example 1, 0, 1, 0, and ends where the test began.
    pressAll(TO_FULL_SCREEN);
    press(SDLK_RIGHT);
    press(SDLK_LEFT);
    press(SDLK_SPACE);
    EXPECT_EQ(runOptionsMenu(menuState), STATE_QUIT);
    EXPECT_EQ(preferences.fullScreen, before);
    // The screens draw on a surface that stays 800 wide in either mode.
    EXPECT_EQ(LogicalScreen->w, 800);
}

// Each mode, with the row selected or not: the marker towards the mode in
// use is grey, the one towards the other mode is the button to press.
struct MarkerCase {
    int32_t fullScreen;
    bool rowSelected;
    // Expected frames of the two markers. Frames 0 to 2 belong to the left one and 3 to 5 to the
    // right one, each in the order grey, live, lit up.
    int32_t towardsFullScreen, towardsWindow;
};
void PrintTo(const MarkerCase& c, std::ostream* os) {
    *os << (c.fullScreen != 0 ? "full screen" : "window") << (c.rowSelected ? ", row selected" : "");
}

class FullScreenMarkers : public OptionsScreen, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(FullScreenMarkers, ShowTheModeInUseAndTheSwitch) {
    const MarkerCase& c = GetParam();
    // The preference is set directly, without switching the display, because just the drawing is
    // checked here.
    preferences.fullScreen = c.fullScreen;
    if (c.rowSelected) {
        pressAll(TO_FULL_SCREEN);
    }
    EXPECT_EQ(runOptionsMenu(menuState), STATE_QUIT);
    const DrawList& list = lastFrameList();
    EXPECT_EQ(entryX(list, SPRITE_ARROW_BUTTONS, 0), 350);
    EXPECT_EQ(entryFrame(list, SPRITE_ARROW_BUTTONS, 0), c.towardsFullScreen);
    EXPECT_EQ(entryX(list, SPRITE_ARROW_BUTTONS, 1), 450);
    EXPECT_EQ(entryFrame(list, SPRITE_ARROW_BUTTONS, 1), c.towardsWindow);
    // The preferences are global and outlive this test, so the window mode is put back for
    // whatever runs next.
    preferences.fullScreen = 0;
}

// In a window the right marker stays grey at 3 and the left one goes from 1 to 2 when the row is
// selected. In full screen the left one stays at 0 and the right one goes from 4 to 5.
INSTANTIATE_TEST_SUITE_P(Modes, FullScreenMarkers,
                         ::testing::Values(MarkerCase{0, false, 1, 3}, MarkerCase{0, true, 2, 3},
                                           MarkerCase{1, false, 0, 4}, MarkerCase{1, true, 0, 5}));

TEST_F(OptionsScreen, AClickOnTheFullScreenRowSwitches) {
    VideoSwitchUnchecked unchecked;
    int32_t before = preferences.fullScreen;
    // The pointer first moves onto the row, at y 300, and is then pressed there; the click must
    // work like Return on the row.
    moveTo(videoX(400), videoY(300));
    click(videoX(400), videoY(300));
    EXPECT_EQ(runOptionsMenu(menuState), STATE_QUIT);
    EXPECT_NE(preferences.fullScreen, before);
}

// The switch moves the window under the mouse: the motions SDL reports
// while it settles land on other rows (here the effects row), and must not
// take the selection off the row the player switched with.
TEST_F(OptionsScreen, AfterASwitchEitherWayTheFullScreenRowStaysSelected) {
    VideoSwitchUnchecked unchecked;
    int32_t before = preferences.fullScreen;
    moveTo(videoX(400), videoY(300));
    click(videoX(400), videoY(300));
    // No time is added to the clock before this move, so it falls in the settling time. If it
    // selected the effects row, the Return after it would switch nothing.
    moveTo(videoX(140), videoY(110));
    press(SDLK_RETURN);  // switches back
    moveTo(videoX(141), videoY(111));
    press(SDLK_RETURN);  // and again
    EXPECT_EQ(runOptionsMenu(menuState), STATE_QUIT);
    EXPECT_EQ(menuState.selection, FULL_SCREEN);
    // The click and the two Returns make three switches, so the mode ends opposite to the starting
    // one. A lost Return would leave an even number.
    EXPECT_NE(preferences.fullScreen, before);
}

TEST_F(OptionsScreen, ThePointerSelectsAgainOnceTheSwitchHasSettled) {
    VideoSwitchUnchecked unchecked;
    pressAll(TO_FULL_SCREEN);
    press(SDLK_RETURN);
    // Moving the script's clock on by 400 places the next motion after the settling time, so it
    // counts as the player's own again.
    clock += 400;
    moveTo(videoX(140), videoY(110));
    EXPECT_EQ(runOptionsMenu(menuState), STATE_QUIT);
    EXPECT_EQ(menuState.selection, EFFECTS);
}

TEST_F(OptionsScreen, TheLanguageVisitComesBackToTheLanguageItem) {
    pressAll(TO_LANGUAGE);
    // One script feeds both screens: Return opens the language screen from inside the options run,
    // and the next key is read there.
    press(SDLK_RETURN);
    press(SDLK_ESCAPE);  // leaves the language screen
    EXPECT_EQ(runOptionsMenu(menuState), STATE_QUIT);
    // Both screens keep their selection in the same menuState, so the options screen has to set
    // its own again after the visit.
    EXPECT_EQ(menuState.selection, LANGUAGE);
    // The pointer must be back on the menus' common zone table, or it would go on testing the
    // zones of the language screen.
    EXPECT_EQ(pointer.zones, hotZones);
}

TEST_F(OptionsScreen, AnotherLanguageShowsTheBackLabelInIt) {
    // This fixture doesn't prepare language files, so the test does it here, changing directory
    // before it writes them.
    ASSERT_EQ(chdir(makeTempDir().c_str()), 0);
    languageSpriteCount = LANGUAGE_SPRITE_COUNT;
    writeLanguageFiles(5);
    pressAll(TO_LANGUAGE);
    press(SDLK_RETURN);
    // The language screen reads this key and the Return after it. That Return stores the choice
    // and goes back to the options, where the script ends and the run quits.
    press(SDLK_DOWN);  // language 1
    press(SDLK_RETURN);
    EXPECT_EQ(runOptionsMenu(menuState), STATE_QUIT);
    EXPECT_EQ(preferences.language, 1);
    EXPECT_EQ(loadedLanguage(), 1);
    EXPECT_EQ(menuState.selection, LANGUAGE);
    // The new back label is 2 pixels wide: its centre is at 121.
    EXPECT_EQ(menuState.backCentreX, 121);
    // The label is part of the still picture kept in the canvas sprite, so the canvas must be
    // drawn again after the change. The shift leaves the red channel, which tells the languages'
    // pictures apart.
    EXPECT_EQ(pixelRGB(SpriteBank[SPRITE_MENU_CANVAS].frames[0], 121, 490) >> 16, languageRed(1));
}

}  // namespace

// The in-game menu over the frozen game picture.
#include "test_screens_support.h"

namespace {

// Runs the in-game menu on queued keys and pointer moves, then checks the state it returns, the
// item it leaves selected and the pixels it drew. The fixture paints the logical screen in this
// one colour, which stands for the frozen game wherever the panel does not cover it. Input is
// queued first and one call to runInGameMenu plays it; a script that leaves the menu open ends in
// STATE_QUIT. The selection, the preferences and the sprite bank are globals shared with the menu,
// so results are read there.
constexpr uint32_t GAME_PICTURE = 0x30A050;

class InGameMenu : public ScreenTest {
protected:
    // The picture is painted after the base set-up, so that nothing done there can cover the
    // colour the pixel checks look for.
    void SetUp() override {
        ScreenTest::SetUp();
        fillRGB(LogicalScreen, GAME_PICTURE);
    }
};

struct ItemCase {
    std::vector<SDLKey> keys;
    GameState result;
};
// GoogleTest finds PrintTo through the argument's namespace and uses it to describe the parameter
// in failure messages.
void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.keys.size() << " keys to state " << c.result; }

class InGameItems : public InGameMenu, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(InGameItems, ResumeOrEndTheGame) {
    for (SDLKey k : GetParam().keys) {
        press(k);
    }
    EXPECT_EQ(runInGameMenu(menuState), GetParam().result);
}

// Item 0 resumes, 1 opens the options and 2 ends the game. Two Downs or one Up reach item 2; three
// Downs wrap to 0, so Enter resumes. Escape resumes from item 1 as well, without opening the
// options.
INSTANTIATE_TEST_SUITE_P(
    Keys, InGameItems,
    ::testing::Values(ItemCase{{SDLK_RETURN}, STATE_PLAY}, ItemCase{{SDLK_ESCAPE}, STATE_PLAY},
                      ItemCase{{SDLK_DOWN, SDLK_ESCAPE}, STATE_PLAY},
                      ItemCase{{SDLK_DOWN, SDLK_DOWN, SDLK_RETURN}, STATE_NEW_SCORE},
                      ItemCase{{SDLK_UP, SDLK_SPACE}, STATE_NEW_SCORE},
                      ItemCase{{SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_KP_ENTER}, STATE_PLAY}));

TEST_F(InGameMenu, OpensOnResume) {
    EXPECT_EQ(runInGameMenu(menuState), STATE_QUIT);
    EXPECT_EQ(menuState.selection, 0);
}

TEST_F(InGameMenu, AVisitToTheOptionsComesBackToTheOptionsItem) {
    press(SDLK_DOWN);
    press(SDLK_RETURN);
    // The options open on their last row, so one Down wraps to the effects row; Left then takes
    // 128 down to 115.2.
    press(SDLK_DOWN);  // in the options: the effects row
    press(SDLK_LEFT);
    press(SDLK_ESCAPE);  // leaves the options
    EXPECT_EQ(runInGameMenu(menuState), STATE_QUIT);
    EXPECT_EQ(menuState.selection, 1);
    EXPECT_FLOAT_EQ(preferences.effectsVolume, 115.2f);
    // Counted from resume: Down and Return enter the options, Return leaves them by the back row,
    // and one more Down from item 1 reaches the end item.
    press(SDLK_DOWN);
    press(SDLK_RETURN);
    press(SDLK_RETURN);  // back, in the options
    press(SDLK_DOWN);
    press(SDLK_RETURN);
    EXPECT_EQ(runInGameMenu(menuState), STATE_NEW_SCORE);
}

TEST_F(InGameMenu, ThePanelStandsOverTheFrozenGame) {
    EXPECT_EQ(runInGameMenu(menuState), STATE_QUIT);
    SDL_Surface* canvas = SpriteBank[SPRITE_MENU_CANVAS].frames[0];
    // The mask drops the three low bits of each channel, so small rounding between surfaces of
    // different depth does not fail the comparison.
    EXPECT_EQ(pixelRGB(canvas, 10, 10) & 0xF8F8F8, GAME_PICTURE & 0xF8F8F8);
    EXPECT_EQ(pixelRGB(canvas, 790, 590) & 0xF8F8F8, GAME_PICTURE & 0xF8F8F8);
    // Panel 31 (400 x 360) centred on (340, 300), the resume label on it.
    EXPECT_EQ(pixelRGB(canvas, 150, 300), testSpriteColour(SPRITE_MENU_PANEL, 0));
    // The panel covers x 140 to 540: 150 lies on it, left of the labels, and 560 is already game
    // picture.
    EXPECT_EQ(pixelRGB(canvas, 560, 300) & 0xF8F8F8, GAME_PICTURE & 0xF8F8F8);
    EXPECT_EQ(pixelRGB(canvas, 340, 185), testSpriteColour(SPRITE_WORD_RESUME, 0));
    EXPECT_EQ(pixelRGB(LogicalScreen, 10, 10) & 0xF8F8F8, GAME_PICTURE & 0xF8F8F8);
}

// The options screen draws its own picture; the menu shown again after it
// stands over the game all the same.
TEST_F(InGameMenu, AfterTheOptionsThePanelStandsOverTheGameAgain) {
    press(SDLK_DOWN);
    press(SDLK_RETURN);
    press(SDLK_ESCAPE);
    EXPECT_EQ(runInGameMenu(menuState), STATE_QUIT);
    SDL_Surface* canvas = SpriteBank[SPRITE_MENU_CANVAS].frames[0];
    EXPECT_EQ(pixelRGB(canvas, 10, 10) & 0xF8F8F8, GAME_PICTURE & 0xF8F8F8);
    EXPECT_EQ(pixelRGB(LogicalScreen, 10, 10) & 0xF8F8F8, GAME_PICTURE & 0xF8F8F8);
    EXPECT_EQ(pixelRGB(canvas, 340, 300), testSpriteColour(SPRITE_WORD_OPTIONS, 0));
}

// Mirrored about the board's centre, x 340: a 160-pixel label starting at
// 260 has its arrows at 235 and 445.
TEST_F(InGameMenu, ArrowsAreMirroredAboutTheBoard) {
    Sprite& label = SpriteBank[SPRITE_WORD_END_GAME];
    // The bank's frame is freed before its slot is reused, and the frame info must be changed with
    // it, since it holds the picture's size and half size.
    SDL_FreeSurface(label.frames[0]);
    label.frames[0] = SDL_CreateRGBSurface(0, 160, 50, 24, 0xFF, 0xFF00, 0xFF0000, 0);
    label.frameInfo[0] = {160, 50, 80, 25, 3};
    // Up from resume wraps to the end item, the one whose label was replaced.
    press(SDLK_UP);
    EXPECT_EQ(runInGameMenu(menuState), STATE_QUIT);
    EXPECT_EQ(entryX(lastFrameList(), SPRITE_ARROW_LEFT), 235);
    EXPECT_EQ(entryX(lastFrameList(), SPRITE_ARROW_RIGHT), 445);
    EXPECT_EQ(entryY(lastFrameList(), SPRITE_ARROW_LEFT), 415);
    EXPECT_NE(findEntry(lastFrameList(), SPRITE_POINTER), nullptr);
}

TEST_F(InGameMenu, AClickOnAnItemActsOnIt) {
    moveTo(videoX(340), videoY(415));
    click(videoX(340), videoY(415));
    EXPECT_EQ(runInGameMenu(menuState), STATE_NEW_SCORE);
}

}  // namespace

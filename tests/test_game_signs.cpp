// What play shows without words: the help page (F1, the pad's button, a new
// player's first level), the pause sign, the crash mark, and the effect
// icons' places in their box, on the scripted clock with the test pictures.
#include <algorithm>
#include <cstring>

#include "gfx/gfx.h"
#include "gfx/layout.h"
#include "support/harness.h"
#include "test_game_support.h"

using namespace gametest;

namespace {
constexpr Uint32 START = 1000;
// Row 7 rail from column 1 to 15, the train at column 3 heading right.
const std::initializer_list<const char*> CORRIDOR = {"", "", "", "", "", "", "", ".###############"};
// Ends at column 5, a cell with no way out: the front stops where it would
// enter it, (200, 300), at about 1460.
const std::initializer_list<const char*> SHORT_CORRIDOR = {"", "", "", "", "", "", "", ".#####"};

class Signs : public ::testing::Test {
protected:
    GameSession game;
    void SetUp() override {
        installTestSpriteBank();
        freshSession(game);
        // The help page opens by itself while helpSeen is 0, which would hold up the tests about
        // other signs. Tests that call freshSession again therefore set this again after it.
        preferences.helpSeen = 1;
        levelPack.levelCount = 0;
        // The draw lists outlive a test, so both pages are emptied to keep pictures of an earlier
        // test from being counted.
        drawLists[0].reset(SPRITE_GAME_CANVAS);
        drawLists[1].reset(SPRITE_GAME_CANVAS);
    }
    // The entries of the list drawn last.
    std::vector<DrawEntry> drawnOf(int spriteId, int frame = -1) {
        std::vector<DrawEntry> found;
        // game.page names the list drawn last. A frame of -1 matches whatever frame the sprite
        // has.
        const DrawList& list = drawLists[game.page];
        for (int i = 0; i < list.count; ++i) {
            const DrawEntry& e = list.entries[i];
            if (e.spriteId == spriteId && (frame < 0 || e.frame == frame)) {
                found.push_back(e);
            }
        }
        return found;
    }
    // Gives the tests a full picture of the state the play loop ended in. The flip comes first
    // because renderGame draws into the list of game.page, the one drawnOf then reads.
    void renderAgain() {
        game.page = 1 - game.page;
        renderGame(game);
    }
};

// Clearing the whole union first leaves the fields not set here, such as the joystick's number, at
// 0. The state has to agree with the type: pressed for a button down, released otherwise.
SDL_Event joystickButton(Uint8 type, Uint8 button) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.jbutton.button = button;
    e.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}
}  // namespace

TEST_F(Signs, F1InPlayPausesUnderTheHelpPageAndTheNextKeyClosesItAndResumes) {
    putLevel(0, 3, 7, DIR_RIGHT, CORRIDOR);
    ScriptedPlatform script(START);
    script.keyPress(1100, SDLK_RETURN);
    script.keyPress(1300, SDLK_F1);
    script.quitAt(1600);
    runPlayLoop(game);
    EXPECT_EQ(game.helpPage, 1);
    EXPECT_EQ(game.paused, 1);
    // Play runs from RETURN at 1100 to F1 at 1300, about 200. The limit of 240 leaves some room
    // for the loop's steps, while time counted on to the end at 1600 would come to about 500.
    const int32_t stoppedAt = game.playTime;
    EXPECT_LT(stoppedAt, 240);  // no play time while it shows

    freshSession(game);
    preferences.helpSeen = 1;
    ScriptedPlatform again(START);
    again.keyPress(1100, SDLK_RETURN);
    again.keyPress(1300, SDLK_F1);
    again.keyPress(1500, SDLK_a);
    again.quitAt(1800);
    runPlayLoop(game);
    EXPECT_EQ(game.helpPage, 0);
    EXPECT_EQ(game.paused, 0);
}

TEST_F(Signs, ThePadsHelpButtonOpensTheHelpPage) {
    putLevel(0, 3, 7, DIR_RIGHT, CORRIDOR);
    ScriptedPlatform script(START);
    script.keyPress(1100, SDLK_RETURN);
    script.at(1300, joystickButton(SDL_JOYBUTTONDOWN, 10));
    // The release that follows must not count as the input that closes the page, or the page would
    // be gone again 50 later.
    script.at(1350, joystickButton(SDL_JOYBUTTONUP, 10));
    script.quitAt(1600);
    runPlayLoop(game);
    EXPECT_EQ(game.helpPage, 1);
    EXPECT_EQ(game.paused, 1);
}

// helpSeen is set when the page is shown, not when it is closed: the first run has no key at all
// and still ends with it nonzero.
TEST_F(Signs, ANewPlayerSeesTheHelpPageOnceBeforeTheFirstLevel) {
    putLevel(0, 3, 7, DIR_RIGHT, CORRIDOR);
    preferences.helpSeen = 0;
    {
        ScriptedPlatform script(START);
        script.quitAt(1300);
        runPlayLoop(game);
        EXPECT_EQ(game.helpPage, 1);
        EXPECT_EQ(game.paused, 1);
        EXPECT_NE(preferences.helpSeen, 0);
    }
    {
        // The key that closes it starts the train, as at any level's start.
        freshSession(game);
        preferences.helpSeen = 0;
        ScriptedPlatform script(START);
        script.keyPress(1100, SDLK_RETURN);
        script.quitAt(1400);
        runPlayLoop(game);
        EXPECT_EQ(game.helpPage, 0);
        EXPECT_EQ(game.paused, 0);
        // One key press both closes the page and starts the train, so play gets about the 300 from
        // 1100 to 1400. If a second key were needed, playTime would still be 0.
        EXPECT_GT(game.playTime, 200);
    }
    {
        freshSession(game);
        preferences.helpSeen = 1;
        ScriptedPlatform script(START);
        script.quitAt(1300);
        runPlayLoop(game);
        EXPECT_EQ(game.helpPage, 0);
    }
}

// paused is 1 in all four cases, so it cannot tell why the game stands still; pauseSign carries
// that. It is set when running play is stopped, and a focus lost while the train still waits at
// the start leaves it 0.
TEST_F(Signs, ThePauseSignShowsForPAndALostFocusButNotAtALevelsStart) {
    struct Case {
        const char* what;
        bool pressP;
        bool loseFocus;
        bool start;
        uint8_t sign;
    };
    const Case cases[] = {
        {"waiting at the start", false, false, false, 0},
        {"P", true, false, true, 1},
        {"focus lost in play", false, true, true, 1},
        {"focus lost while waiting", false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshSession(game);
        preferences.helpSeen = 1;
        putLevel(0, 3, 7, DIR_RIGHT, CORRIDOR);
        ScriptedPlatform script(START);
        if (c.start) script.keyPress(1100, SDLK_RETURN);
        if (c.pressP) script.keyPress(1300, SDLK_p);
        if (c.loseFocus) {
            SDL_Event e;
            std::memset(&e, 0, sizeof e);
            // In SDL 1.2 a lost keyboard focus arrives as an SDL_ACTIVEEVENT with gain 0 and the
            // input focus bit in state.
            e.type = SDL_ACTIVEEVENT;
            e.active.gain = 0;
            e.active.state = SDL_APPINPUTFOCUS;
            script.at(1300, e);
        }
        script.quitAt(1500);
        runPlayLoop(game);
        EXPECT_EQ(game.paused, 1);
        EXPECT_EQ(game.pauseSign, c.sign);
        renderAgain();
        EXPECT_EQ(drawnOf(SPRITE_WORD_PROMPT).size(), 1u);
        auto sign = drawnOf(SPRITE_SIGNS, SIGN_PAUSE);
        // The expected sign, 0 or 1, doubles as the number of pause pictures in the list. Stopping
        // here on a mismatch also protects the access to sign[0].
        ASSERT_EQ(sign.size(), c.sign);
        if (c.sign) {
            EXPECT_EQ(sign[0].x, BOARD_CENTRE_X);
            EXPECT_LT(sign[0].y, BOARD_CENTRE_Y - 60);  // above the prompt's place
        }
    }
}

TEST_F(Signs, ResumingTakesThePauseSignAway) {
    putLevel(0, 3, 7, DIR_RIGHT, CORRIDOR);
    ScriptedPlatform script(START);
    script.keyPress(1100, SDLK_RETURN);
    script.keyPress(1300, SDLK_p);
    script.keyPress(1500, SDLK_SPACE);
    script.quitAt(1700);
    runPlayLoop(game);
    EXPECT_EQ(game.paused, 0);
    EXPECT_EQ(game.pauseSign, 0);
    renderAgain();
    EXPECT_TRUE(drawnOf(SPRITE_SIGNS, SIGN_PAUSE).empty());
}

TEST_F(Signs, TheHelpPageIsDrawnInsteadOfThePrompt) {
    putLevel(0, 3, 7, DIR_RIGHT, CORRIDOR);
    setUpLevel(game, 0);
    game.paused = 1;
    // The page is opened on a game that is already paused, the state in which the prompt would
    // otherwise be drawn.
    openHelpPage(game);
    renderGame(game);
    EXPECT_TRUE(drawnOf(SPRITE_WORD_PROMPT).empty());
    for (bool pad : {false, true}) {
        HelpPiece pieces[HELP_PIECES_MAX];
        const int32_t count = helpPagePieces(pad, pieces);
        ASSERT_GT(count, 0);
        ASSERT_LE(count, HELP_PIECES_MAX);
        // Every piece stands on the board, clear of the side panel.
        for (int32_t k = 0; k < count; ++k) {
            EXPECT_GE(pieces[k].x, 0) << k;
            EXPECT_LT(pieces[k].x, BOARD_COLUMNS * CELL_SIZE) << k;
            EXPECT_GE(pieces[k].y, 0) << k;
            EXPECT_LT(pieces[k].y, BOARD_ROWS * CELL_SIZE) << k;
        }
        // Its board comes first, from the top of the page to the bottom.
        EXPECT_EQ(pieces[0].frame, SIGN_HELP_TOP);
        // A piece's y is its centre, so the top cap lies half its own height below the panel's
        // upper edge. The panel takes entries 0 to HELP_PANEL_BANDS + 1, with the caps as first
        // and last of them.
        EXPECT_EQ(pieces[0].y, BOARD_CENTRE_Y - HELP_PANEL_HEIGHT / 2 + HELP_PANEL_CAP / 2);
        EXPECT_EQ(pieces[HELP_PANEL_BANDS + 1].frame, SIGN_HELP_BOTTOM);
        EXPECT_EQ(pieces[HELP_PANEL_BANDS + 1].y,
                  BOARD_CENTRE_Y + HELP_PANEL_HEIGHT / 2 - HELP_PANEL_CAP / 2);
        // The pad's page shows the pad and no keys; the keyboard's the keys
        // and the mouse.
        bool keys = false, padShown = false, mouse = false;
        for (int32_t k = 0; k < count; ++k) {
            if (pieces[k].spriteId != SPRITE_SIGNS) continue;
            keys = keys || pieces[k].frame == SIGN_ARROW_KEYS;
            padShown = padShown || pieces[k].frame == SIGN_PAD;
            mouse = mouse || pieces[k].frame == SIGN_MOUSE;
        }
        EXPECT_EQ(keys, !pad);
        EXPECT_EQ(mouse, !pad);
        EXPECT_EQ(padShown, pad);
    }
    // The play picture shows the handheld's presentation's page: the pad.
    HelpPiece pieces[HELP_PIECES_MAX];
    const int32_t count = helpPagePieces(presentation == PRESENT_HANDHELD, pieces);
    // The corridor holds no wagon, so a wagon picture in the list comes from the help page and the
    // two counts can be compared.
    EXPECT_EQ(drawnOf(SPRITE_SIGNS).size() + drawnOf(SPRITE_ITEM_WAGON).size(),
              static_cast<size_t>(std::count_if(pieces, pieces + count, [](const HelpPiece& p) {
                  return p.spriteId == SPRITE_SIGNS || p.spriteId == SPRITE_ITEM_WAGON;
              })));
}

// A dead end gives two pictures, the dead end sign at the crash point and one crash sign. The run
// stops 160 before the end phase is over, so the mark is checked late in that phase.
TEST_F(Signs, ADeadEndIsMarkedWhereTheRailsEndThroughTheWholeEndPhase) {
    putLevel(0, 3, 7, DIR_RIGHT, SHORT_CORRIDOR);
    preferences.lives = 3;
    ScriptedPlatform script(START);
    script.keyPress(1100, SDLK_RETURN);
    script.quitAt(4300);  // the crash at about 1460, the end phase to 4460
    runPlayLoop(game);
    ASSERT_NE(game.train.endTime, -1);
    EXPECT_EQ(game.crashSign, SIGN_DEAD_END);
    // Column 5 begins at x = 5 * 40 = 200, and the middle of row 7 is y = 7 * 40 + 20 = 300. The
    // train moves along x, so that is where a small tolerance is allowed.
    EXPECT_NEAR(game.crashX, 5 * CELL_SIZE, 1);
    EXPECT_EQ(game.crashY, 7 * CELL_SIZE + CELL_SIZE / 2);
    renderAgain();
    auto mark = drawnOf(SPRITE_SIGNS, SIGN_DEAD_END);
    ASSERT_EQ(mark.size(), 1u);
    EXPECT_EQ(mark[0].x, game.crashX);
    EXPECT_EQ(mark[0].y, game.crashY);
    EXPECT_EQ(drawnOf(SPRITE_SIGNS, SIGN_CRASH).size(), 1u);
}

TEST_F(Signs, TheMarkIsGoneWhenTheNextAttemptStarts) {
    putLevel(0, 3, 7, DIR_RIGHT, SHORT_CORRIDOR);
    preferences.lives = 3;
    ScriptedPlatform script(START);
    script.keyPress(1100, SDLK_RETURN);
    // With 3 lives the same level is set up again when the end phase is over at about 4460, so
    // 4700 falls in the new attempt. A crashSign of -1 means no mark.
    script.quitAt(4700);
    runPlayLoop(game);
    EXPECT_EQ(game.train.endTime, -1);  // the same level again, waiting
    EXPECT_EQ(game.crashSign, -1);
    renderAgain();
    EXPECT_TRUE(drawnOf(SPRITE_SIGNS, SIGN_DEAD_END).empty());
    EXPECT_TRUE(drawnOf(SPRITE_SIGNS, SIGN_CRASH).empty());
}

// The mark is the midpoint between the locomotive's front axle and the car's axle near it: x =
// (200 + 230) / 2 = 215 in the first case, y = (200 + 232) / 2 = 216 in the second. A distance of
// 32 still picks the axle. The car's other axle, 70 and about 108 away, must not be taken.
TEST_F(Signs, RunningIntoItsOwnCarsIsMarkedBetweenTheLocomotiveAndTheCarItHit) {
    struct Case {
        int carFrontX, carFrontY, carRearX, carRearY;
        int markX, markY;
    };
    // The locomotive's front axle at (200, 200); the tender far off.
    const Case cases[] = {
        {230, 200, 270, 200, 215, 200},  // the wagon's front axle, 30 pixels ahead
        {160, 100, 200, 232, 200, 216},  // its rear axle, exactly 32 pixels below
    };
    for (const Case& c : cases) {
        freshSession(game);
        game.train.elementCount = 3;
        placeBody(game.train.bodies[0], 200, 200, 170, 200);
        placeBody(game.train.bodies[1], 100, 400, 60, 400);
        placeBody(game.train.bodies[2], c.carFrontX, c.carFrontY, c.carRearX, c.carRearY);
        markCrash(game);
        EXPECT_EQ(game.crashSign, SIGN_CRASH);
        EXPECT_EQ(game.crashX, c.markX);
        EXPECT_EQ(game.crashY, c.markY);
    }
}

// The icons follow from the current values: a gap below 13 shows shrink, one above 13 stretch, and
// a speed above baseSpeed the speed icon. A difference of 0.5 or 1 is enough. With both effects
// the icons stand at 715 and 765, 50 apart.
TEST_F(Signs, ALoneEffectIconStandsInTheMiddleOfItsBoxTwoShareIt) {
    struct Case {
        float gap;
        double speed;
        int spriteId;
        int x;
    };
    const Case cases[] = {
        {12.5f, 120.0, SPRITE_ITEM_SHRINK, SIDE_PANEL_X}, {13.5f, 120.0, SPRITE_ITEM_STRETCH, SIDE_PANEL_X},
        {13.0f, 121.0, SPRITE_ITEM_SPEED, SIDE_PANEL_X},  {12.5f, 121.0, SPRITE_ITEM_SHRINK, 715},
        {12.5f, 121.0, SPRITE_ITEM_SPEED, 765},           {13.5f, 121.0, SPRITE_ITEM_STRETCH, 715},
    };
    putLevel(0, 3, 7, DIR_RIGHT, {});
    setUpLevel(game, 0);
    for (const Case& c : cases) {
        preferences.wagonGap = c.gap;
        preferences.baseSpeed = 120.0;
        preferences.speed = c.speed;
        renderAgain();
        auto icon = drawnOf(c.spriteId);
        ASSERT_EQ(icon.size(), 1u) << c.gap << " " << c.speed;
        EXPECT_EQ(icon[0].x, c.x) << c.gap << " " << c.speed;
        EXPECT_EQ(icon[0].y, 295);
    }
}

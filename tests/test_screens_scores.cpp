// The best-score table: where a new score enters, the name typed into its
// row, and leaving the table.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "test_screens_support.h"

namespace {

// Strictly descending with gaps of 100, so a score can tie with a row or fall between two. The
// insertion test also builds its expected table from it.
const int32_t FULL_TABLE[SCORE_ROWS] = {900, 800, 700, 600, 500, 400, 300, 200};

class ScoreScreen : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        for (int i = 0; i < SCORE_ROWS; ++i) {
            preferences.scores[i].points = FULL_TABLE[i];
            // Each name records its starting row, so a test can see which rows moved down.
            std::snprintf(preferences.scores[i].name, SCORE_NAME_SIZE, "ROW%d", i);
        }
    }
    // Reads up to the terminating zero, so it is only for names that have one.
    std::string nameOf(int row) const { return preferences.scores[row].name; }
};

struct InsertCase {
    int32_t score;
    int32_t row;  // -1: not entered
};
void PrintTo(const InsertCase& c, std::ostream* os) { *os << "score " << c.score; }

class ScoreInsertion : public ScoreScreen, public ::testing::WithParamInterface<InsertCase> {};

// A score equal to a row's goes below it; the last row drops out.
TEST_P(ScoreInsertion, EntersBelowEveryRowItDoesNotBeat) {
    preferences.score = GetParam().score;
    // Events are queued before the screen runs. RETURN as the first key ends the typing at once
    // and leaves the new row without a name.
    press(SDLK_RETURN);
    GameState result = runScoreScreen(menuState, true);
    EXPECT_EQ(result, STATE_MAIN_MENU);
    int32_t row = GetParam().row;
    std::vector<int32_t> expected(FULL_TABLE, FULL_TABLE + SCORE_ROWS);
    if (row >= 0) {
        // The expected table is built separately: insert at the row, then drop the last. For 600
        // that is row 4, with 500 moving to row 5 and 200 falling out.
        expected.insert(expected.begin() + row, GetParam().score);
        expected.pop_back();
    }
    for (int i = 0; i < SCORE_ROWS; ++i) {
        EXPECT_EQ(preferences.scores[i].points, expected[i]) << "row " << i;
    }
    if (row >= 0) {
        EXPECT_EQ(nameOf(row), "");
        if (row > 0) {
            EXPECT_EQ(nameOf(row - 1), "ROW" + std::to_string(row - 1));
        }
        // The row below must carry the name of the row it was pushed from, so names move together
        // with points. Row 7 has none below it.
        if (row < SCORE_ROWS - 1) {
            EXPECT_EQ(nameOf(row + 1), "ROW" + std::to_string(row));
        }
    } else {
        // The scripted clock has not advanced, so the screen returned without running a single
        // frame.
        EXPECT_EQ(script.now, SCRIPT_START) << "nothing is shown";
        EXPECT_EQ(nameOf(7), "ROW7");
    }
}

// 601 beats the 600 in row 3 and takes its place, while 600 itself goes to row 4. 201 just takes
// the last row, and 200 only ties with it and stays out.
INSTANTIATE_TEST_SUITE_P(Scores, ScoreInsertion,
                         ::testing::Values(InsertCase{1000, 0}, InsertCase{900, 1}, InsertCase{601, 3},
                                           InsertCase{600, 4}, InsertCase{201, 7}, InsertCase{200, -1},
                                           InsertCase{0, -1}));

TEST_F(ScoreScreen, NoScoreEntersAnEmptyTableWithNothing) {
    // Every row now holds 0 points. A score of 0 ties with all of them and beats none, so no name
    // is asked for.
    std::memset(preferences.scores, 0, sizeof preferences.scores);
    preferences.score = 0;
    EXPECT_EQ(runScoreScreen(menuState, true), STATE_MAIN_MENU);
    EXPECT_EQ(script.now, SCRIPT_START);
    EXPECT_EQ(preferences.scores[0].points, 0);
}

TEST_F(ScoreScreen, TheNameIsTypedIntoTheNewRow) {
    // Falls between 700 and 600, so it takes row 3, and the old row 3 moves to row 4 with its
    // name.
    preferences.score = 650;
    typeText("Ann e");
    press(SDLK_RETURN);
    EXPECT_EQ(runScoreScreen(menuState, true), STATE_MAIN_MENU);
    EXPECT_EQ(preferences.scores[3].points, 650);
    EXPECT_EQ(nameOf(3), "Ann e");
    EXPECT_EQ(nameOf(4), "ROW3");
}

TEST_F(ScoreScreen, OnlyCharactersOfTheFontCanBeTyped) {
    preferences.score = 1000;
    // The #, the = and the tab are refused without ending the entry; the letters around them are
    // kept.
    typeText("a#b=c\t");
    // An arrow key has no character: it neither changes the name nor leaves the screen.
    press(SDLK_UP);
    press(SDLK_KP_ENTER);
    EXPECT_EQ(runScoreScreen(menuState, true), STATE_MAIN_MENU);
    EXPECT_EQ(nameOf(0), "abc");
    // Every key clicked, the refused ones too.
    EXPECT_EQ(countEffects(SND_CLIC), 8);
}

TEST_F(ScoreScreen, BackspaceTakesTheLastCharacterBack) {
    preferences.score = 1000;
    // Backspace on an empty name has nothing to remove and does not leave the screen.
    press(SDLK_BACKSPACE);
    typeText("abc");
    press(SDLK_BACKSPACE);
    press(SDLK_BACKSPACE);
    typeText("x");
    // Escape ends the typing as RETURN does and keeps what was typed.
    press(SDLK_ESCAPE);
    EXPECT_EQ(runScoreScreen(menuState, true), STATE_MAIN_MENU);
    EXPECT_EQ(nameOf(0), "ax");
}

TEST_F(ScoreScreen, LeavingWithoutANameKeepsTheRowEmpty) {
    preferences.score = 1000;
    // The points are in the table before any name is typed, so Escape does not take the score
    // back.
    press(SDLK_ESCAPE);
    EXPECT_EQ(runScoreScreen(menuState, true), STATE_MAIN_MENU);
    EXPECT_EQ(preferences.scores[0].points, 1000);
    EXPECT_EQ(nameOf(0), "");
}

// Test glyphs are 20 to 24 pixels wide with 2 between them: twenty-one
// 20-pixel A's measure 460, one too many.
TEST_F(ScoreScreen, ANameStaysNarrowerThan460Pixels) {
    preferences.score = 1000;
    typeText(std::string(25, 'a'));
    press(SDLK_RETURN);
    EXPECT_EQ(runScoreScreen(menuState, true), STATE_MAIN_MENU);
    EXPECT_EQ(nameOf(0), std::string(20, 'a'));
    // 20 glyphs of 20 pixels and 19 gaps of 2 make 438. One more glyph with its gap would reach
    // 460 exactly, which is already refused, so the last five letters are dropped.
    EXPECT_EQ(textWidth(preferences.scores[0].name), 438);
}

TEST_F(ScoreScreen, ANameHoldsAtMost79Characters) {
    // Narrow glyphs, so that the length limit comes before the width limit.
    Sprite& font = SpriteBank[SPRITE_FONT];
    for (int g = 0; g < font.frameCount; ++g) {
        // At 2 pixels a glyph plus the gaps, even all 85 letters measure only 338, well below 460.
        font.frameInfo[g].width = 2;
        font.frameInfo[g].hotX = 1;
    }
    preferences.score = 1000;
    typeText(std::string(85, 'z'));
    press(SDLK_RETURN);
    EXPECT_EQ(runScoreScreen(menuState, true), STATE_MAIN_MENU);
    EXPECT_EQ(nameOf(0), std::string(79, 'z'));
    // The neighbouring row is intact: the refused letters did not run over into the next name.
    EXPECT_EQ(nameOf(1), "ROW0");
}

TEST_F(ScoreScreen, ArrowsFrameTheNameBeingTyped) {
    preferences.score = 450;  // row 5, line 375
    typeText("ab");
    // No key ends the entry, so the screen runs until the script is used up and returns
    // STATE_QUIT. The last frame is then left for checking.
    EXPECT_EQ(runScoreScreen(menuState, true), STATE_QUIT);
    const DrawList& list = lastFrameList();
    EXPECT_EQ(entryX(list, SPRITE_ARROW_LEFT), 110);
    EXPECT_EQ(entryY(list, SPRITE_ARROW_LEFT), 375);
    // The right arrow follows the text: its offset of 180 is the name's start at 140 plus 40
    // pixels of room.
    EXPECT_EQ(entryX(list, SPRITE_ARROW_RIGHT), textWidth("ab") + 180);
    EXPECT_EQ(entryY(list, SPRITE_ARROW_RIGHT), 375);
    EXPECT_EQ(countEntries(list, SPRITE_POINTER), 0);
    // The name is drawn from x 140: its first glyph (b is glyph 1).
    EXPECT_EQ(pixelRGB(LogicalScreen, 145, 375) & 0xF8F8F8, testSpriteColour(SPRITE_FONT, 0) & 0xF8F8F8);
    // The a is 20 pixels wide and the gap 2, so the b begins at x 162. The mask ignores the low
    // three bits of each colour channel.
    EXPECT_EQ(pixelRGB(LogicalScreen, 170, 375) & 0xF8F8F8, testSpriteColour(SPRITE_FONT, 1) & 0xF8F8F8);
}

// A cursor after the last letter blinks while the name is typed: shown for
// 400 ms, hidden for the next 400.
struct BlinkCase {
    Uint32 end;
    bool shown;
};
void PrintTo(const BlinkCase& c, std::ostream* os) { *os << "until " << c.end; }

class CursorBlink : public ScoreScreen, public ::testing::WithParamInterface<BlinkCase> {};

TEST_P(CursorBlink, ABlinkingCursorFollowsTheLastLetter) {
    preferences.score = 450;  // row 5, line 375
    typeText("ab");
    finishBy(GetParam().end);
    EXPECT_EQ(runScoreScreen(menuState, true), STATE_QUIT);
    EXPECT_EQ(nameOf(5), "ab");
    const DrawList& list = lastFrameList();
    // Checks the case itself first: the last frame must fall in the intended phase. Around 1700
    // the phase is 4, even and shown; around 2100 it is 5 and hidden.
    EXPECT_EQ((frameClock.current / 400) % 2 == 0, GetParam().shown) << frameClock.current;
    const DrawEntry* cursor = findEntry(list, SPRITE_SIGNS);
    ASSERT_EQ(cursor != nullptr, GetParam().shown);
    // In the hidden phase there is no entry to look at, and the checks below would use a null
    // pointer.
    if (cursor == nullptr) {
        return;
    }
    EXPECT_EQ(cursor->frame, SIGN_CURSOR);
    EXPECT_EQ(cursor->y, 375);
    // Clear of the last letter, left of the right arrow.
    const int32_t halfWidth = SpriteBank[SPRITE_SIGNS].frameInfo[SIGN_CURSOR].width / 2;
    // The entry's x is the centre of the cursor, so half its width is taken off to find the left
    // edge, 4 pixels after the name.
    EXPECT_EQ(cursor->x - halfWidth, 140 + textWidth("ab") + 4);
    EXPECT_LT(cursor->x + halfWidth, entryX(list, SPRITE_ARROW_RIGHT));
}

INSTANTIATE_TEST_SUITE_P(Phases, CursorBlink,
                         ::testing::Values(BlinkCase{1700, true}, BlinkCase{2100, false},
                                           BlinkCase{2500, true}));

TEST_F(ScoreScreen, ViewingTheTableShowsNoCursor) {
    finishBy(SCRIPT_START + 500);
    EXPECT_EQ(runScoreScreen(menuState, false), STATE_QUIT);
    EXPECT_EQ(countEntries(lastFrameList(), SPRITE_SIGNS), 0);
}

TEST_F(ScoreScreen, TheTableShowsPlacesNamesAndPoints) {
    // An empty name in the middle of the table, to bring out the placeholder.
    preferences.scores[2].name[0] = '\0';
    EXPECT_EQ(runScoreScreen(menuState, false), STATE_QUIT);
    SDL_Surface* canvas = SpriteBank[SPRITE_MENU_CANVAS].frames[0];
    // Place 1 from x 70: the digit 1 is glyph 27.
    EXPECT_EQ(pixelRGB(canvas, 72, 120), testSpriteColour(SPRITE_FONT, 27));
    // ROW0 from x 140: R is glyph 17.
    EXPECT_EQ(pixelRGB(canvas, 142, 120), testSpriteColour(SPRITE_FONT, 17));
    // The empty row 2 shows the placeholder: a dot is glyph 36.
    EXPECT_EQ(pixelRGB(canvas, 142, 222), testSpriteColour(SPRITE_FONT, 36));
    // Points end at x 740: the last digit of 900 is 0, glyph 26.
    EXPECT_EQ(pixelRGB(canvas, 738, 120), testSpriteColour(SPRITE_FONT, 26));
    // Just right of the edge there is no more of the digit, so the points are aligned on their
    // right end.
    EXPECT_NE(pixelRGB(canvas, 741, 120), testSpriteColour(SPRITE_FONT, 26));
    EXPECT_EQ(pixelRGB(canvas, 400, 50), testSpriteColour(SPRITE_WORD_SCORE_TITLE, 0));
    EXPECT_EQ(pixelRGB(canvas, 400, 550), testSpriteColour(SPRITE_WORD_PROMPT, 0));
    EXPECT_EQ(countEntries(lastFrameList(), SPRITE_POINTER), 0);
    EXPECT_EQ(countEntries(lastFrameList(), SPRITE_ARROW_LEFT), 0);
}

TEST_F(ScoreScreen, ANameWithoutItsEndIsShownWithinItsRow) {
    // Fills the whole field and leaves no terminating zero, so code that looks for one would read
    // on into what follows.
    std::memset(preferences.scores[0].name, 'A', SCORE_NAME_SIZE);
    EXPECT_EQ(runScoreScreen(menuState, false), STATE_QUIT);
    // Looks at the byte directly, since nameOf() needs a terminator. The stored name is shown but
    // not repaired.
    EXPECT_EQ(preferences.scores[0].name[SCORE_NAME_SIZE - 1], 'A');
}

struct ViewKey {
    SDLKey key;
    // The character the key types, or 0 for a key without one, such as an arrow.
    Uint16 unicode;
};
void PrintTo(const ViewKey& c, std::ostream* os) { *os << "key " << c.key; }

class ViewingTheTable : public ScoreScreen, public ::testing::WithParamInterface<ViewKey> {};

TEST_P(ViewingTheTable, AnyKeyLeaves) {
    press(GetParam().key, GetParam().unicode);
    EXPECT_EQ(runScoreScreen(menuState, false), STATE_MAIN_MENU);
    EXPECT_EQ(countEffects(SND_CLIC), 1);
    // Letters and backspace only leave here; they do not edit the first row as they would during
    // entry.
    EXPECT_EQ(nameOf(0), "ROW0");
}

INSTANTIATE_TEST_SUITE_P(Keys, ViewingTheTable,
                         ::testing::Values(ViewKey{SDLK_RETURN, 13}, ViewKey{SDLK_BACKSPACE, 8},
                                           ViewKey{SDLK_SPACE, ' '}, ViewKey{SDLK_a, 'a'},
                                           ViewKey{SDLK_LEFT, 0}, ViewKey{SDLK_ESCAPE, 27}));

TEST_F(ScoreScreen, F12SavesAScreenshotAndStays) {
    // The screenshot is written to the current directory, so the test moves to a temporary one
    // first.
    ASSERT_EQ(chdir(makeTempDir().c_str()), 0);
    press(SDLK_F12);
    // STATE_QUIT comes from the end of the script. Had F12 counted as "any key", the result would
    // be STATE_MAIN_MENU.
    EXPECT_EQ(runScoreScreen(menuState, false), STATE_QUIT);
    struct stat info;
    EXPECT_EQ(stat("screenshot.bmp", &info), 0);
    EXPECT_EQ(countEffects(SND_CLIC), 1);
}

TEST_F(ScoreScreen, AClickAnywhereLeavesEitherMode) {
    click(3, 3);
    EXPECT_EQ(runScoreScreen(menuState, false), STATE_MAIN_MENU);
    preferences.score = 1000;
    // During entry a click ends the typing as well, and the score keeps its row without a name.
    click(310, 230);
    EXPECT_EQ(runScoreScreen(menuState, true), STATE_MAIN_MENU);
    EXPECT_EQ(preferences.scores[0].points, 1000);
}

}  // namespace

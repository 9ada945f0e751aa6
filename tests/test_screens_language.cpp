// The language screen: the columns of names, moving between them, and the
// word pictures loaded only when the language changes.
#include <unistd.h>

#include "test_screens_support.h"

namespace {

class LanguageScreen : public ScreenTest {
protected:
    // The base SetUp has to be called by hand, because this override replaces it. The change of
    // directory comes before writeLanguageFiles, so that files written under relative names land
    // in the temporary directory. If chdir fails, ASSERT_EQ leaves SetUp and GoogleTest skips the
    // test body.
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_EQ(chdir(makeTempDir().c_str()), 0);
        languageSpriteCount = LANGUAGE_SPRITE_COUNT;
        writeLanguageFiles(5);
    }
};

// One walk over the names: how many the file lists, the one the screen opens on, the keys in order
// and the index that must be highlighted at the end.
struct MoveCase {
    int32_t count;
    int32_t language;
    std::vector<SDLKey> keys;
    int32_t selection;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of
// MoveCase. Its text stands for the case in failure messages.
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.count << " languages, from " << c.language << " to " << c.selection;
}

class LanguageMoves : public LanguageScreen, public ::testing::WithParamInterface<MoveCase> {};

// No scripted key confirms or leaves, so each run ends in STATE_QUIT. Moving changes
// menuState.selection alone, and the stored language must still be the starting one.
TEST_P(LanguageMoves, FollowTheColumns) {
    preferences.languageCount = GetParam().count;
    preferences.language = GetParam().language;
    for (SDLKey k : GetParam().keys) {
        press(k);
    }
    EXPECT_EQ(runLanguageMenu(menuState), STATE_QUIT);
    EXPECT_EQ(menuState.selection, GetParam().selection);
    EXPECT_EQ(preferences.language, GetParam().language);
}

// Names fill the columns from top to bottom. Five names make two rows, so Right adds 2: 0, 2, 4.
// One more Right, or Right from 3, would pass the end and leaves the selection where it is, as
// does Left from 1. Down and Up step by one and wrap, 4 to 0 and 0 to 4. Three names share a
// single row, where Right and Left step by 1.
INSTANTIATE_TEST_SUITE_P(Keys, LanguageMoves,
                         ::testing::Values(MoveCase{5, 0, {SDLK_RIGHT}, 2},
                                           MoveCase{5, 0, {SDLK_RIGHT, SDLK_RIGHT}, 4},
                                           MoveCase{5, 0, {SDLK_RIGHT, SDLK_RIGHT, SDLK_RIGHT}, 4},
                                           MoveCase{5, 4, {SDLK_DOWN}, 0}, MoveCase{5, 0, {SDLK_UP}, 4},
                                           MoveCase{5, 3, {SDLK_RIGHT}, 3}, MoveCase{5, 3, {SDLK_LEFT}, 1},
                                           MoveCase{5, 1, {SDLK_LEFT}, 1}, MoveCase{5, 1, {SDLK_DOWN}, 2},
                                           MoveCase{3, 0, {SDLK_RIGHT, SDLK_RIGHT}, 2},
                                           MoveCase{3, 2, {SDLK_LEFT}, 1}));

TEST_F(LanguageScreen, OpensOnTheChosenLanguage) {
    preferences.language = 3;
    EXPECT_EQ(runLanguageMenu(menuState), STATE_QUIT);
    EXPECT_EQ(menuState.selection, 3);
}

TEST_F(LanguageScreen, ALanguageOutsideTheFileOpensOnTheFirst) {
    // Index 12 is past the five languages written by SetUp, so it can't be highlighted.
    preferences.language = 12;
    EXPECT_EQ(runLanguageMenu(menuState), STATE_QUIT);
    EXPECT_EQ(menuState.selection, 0);
}

TEST_F(LanguageScreen, ChoosingAnotherLanguageLoadsItsPictures) {
    preferences.language = 0;
    press(SDLK_DOWN);
    press(SDLK_DOWN);
    press(SDLK_RETURN);
    EXPECT_EQ(runLanguageMenu(menuState), STATE_MAIN_MENU);
    // Two steps down from 0 give 2. The stored index and the loaded pictures are checked apart,
    // since storing the choice without loading would leave the words in the old language.
    EXPECT_EQ(preferences.language, 2);
    EXPECT_EQ(loadedLanguage(), 2);
}

TEST_F(LanguageScreen, ConfirmingTheSameLanguageReloadsNothing) {
    preferences.language = 1;
    press(SDLK_SPACE);
    EXPECT_EQ(runLanguageMenu(menuState), STATE_MAIN_MENU);
    EXPECT_EQ(preferences.language, 1);
    // loadedLanguage() gives -1 while no language's pictures have been loaded.
    EXPECT_EQ(loadedLanguage(), -1);
}

TEST_F(LanguageScreen, EscapeKeepsTheLanguage) {
    preferences.language = 1;
    press(SDLK_DOWN);
    press(SDLK_ESCAPE);
    EXPECT_EQ(runLanguageMenu(menuState), STATE_MAIN_MENU);
    // Down had highlighted 2, but Escape drops the highlight and stores nothing.
    EXPECT_EQ(preferences.language, 1);
    EXPECT_EQ(loadedLanguage(), -1);
}

struct FirstStartCase {
    int32_t count;
    SDLKey key;
    int32_t language;
};
void PrintTo(const FirstStartCase& c, std::ostream* os) { *os << c.count << " languages, key " << c.key; }

class FirstStart : public LanguageScreen, public ::testing::WithParamInterface<FirstStartCase> {};

// At first start a language must be chosen, by Return as by Escape.
TEST_P(FirstStart, AdoptsTheHighlightedLanguage) {
    // With -1 stored, the screen opens on index 1, or on 0 when the file has a single name and
    // index 1 doesn't exist. Escape stores and loads that index too, unlike Escape with a language
    // already set.
    preferences.language = -1;
    preferences.languageCount = GetParam().count;
    press(GetParam().key);
    EXPECT_EQ(runLanguageMenu(menuState), STATE_MAIN_MENU);
    EXPECT_EQ(preferences.language, GetParam().language);
    EXPECT_EQ(loadedLanguage(), GetParam().language);
}

INSTANTIATE_TEST_SUITE_P(Keys, FirstStart,
                         ::testing::Values(FirstStartCase{5, SDLK_RETURN, 1},
                                           FirstStartCase{5, SDLK_ESCAPE, 1},
                                           FirstStartCase{1, SDLK_RETURN, 0},
                                           FirstStartCase{1, SDLK_ESCAPE, 0}));

TEST_F(LanguageScreen, AFileWithoutLanguagesOffersNothingToChoose) {
    preferences.language = -1;
    preferences.languageCount = 0;
    // With a count of 0 no index is valid, so the keys have nothing to move to and Return must
    // leave without storing a language.
    press(SDLK_DOWN);
    press(SDLK_RIGHT);
    press(SDLK_RETURN);
    EXPECT_EQ(runLanguageMenu(menuState), STATE_MAIN_MENU);
    EXPECT_EQ(preferences.language, -1);
}

struct LayoutCase {
    int32_t count;
    int32_t language;
    int32_t x;
    int32_t y;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.count << " languages, name " << c.language; }

class LanguageLayout : public LanguageScreen, public ::testing::WithParamInterface<LayoutCase> {};

// The arrows hug the 150-pixel name picture: 5 pixels off each side.
TEST_P(LanguageLayout, NamesStandInColumns) {
    preferences.languageCount = GetParam().count;
    preferences.language = GetParam().language;
    EXPECT_EQ(runLanguageMenu(menuState), STATE_QUIT);
    // For five names and language 0, x is 133, which puts the arrows at 53 and 213.
    EXPECT_EQ(entryX(lastFrameList(), SPRITE_ARROW_LEFT), GetParam().x - 75 - 5);
    EXPECT_EQ(entryX(lastFrameList(), SPRITE_ARROW_RIGHT), GetParam().x + 75 + 5);
    EXPECT_EQ(entryY(lastFrameList(), SPRITE_ARROW_LEFT), GetParam().y);
    uint32_t name = testSpriteColour(SPRITE_LANGUAGE_NAMES + GetParam().language, 0) & 0xF8F8F8;
    // The sample lies 40 pixels left of the centre, inside the picture whose edge is 75 away. The
    // mask keeps the top five bits of each channel, so small rounding of colours doesn't matter.
    EXPECT_EQ(pixelRGB(LogicalScreen, GetParam().x - 40, GetParam().y) & 0xF8F8F8, name);
}

// Three columns share 800 pixels, 266 each, with centres at 133, 399 and 665. A row of two starts
// half a column later, at 266 and 532. Two rows stand at 200 and 400, a single row at 300.
INSTANTIATE_TEST_SUITE_P(Positions, LanguageLayout,
                         ::testing::Values(LayoutCase{5, 0, 133, 200}, LayoutCase{5, 1, 266, 400},
                                           LayoutCase{5, 2, 399, 200}, LayoutCase{5, 3, 532, 400},
                                           LayoutCase{5, 4, 665, 200}, LayoutCase{3, 0, 133, 300},
                                           LayoutCase{3, 1, 399, 300}, LayoutCase{3, 2, 665, 300},
                                           // A row shorter than the others stands centred.
                                           LayoutCase{2, 0, 266, 300}, LayoutCase{2, 1, 532, 300},
                                           LayoutCase{4, 1, 266, 400}, LayoutCase{4, 2, 532, 200}));

// The test bank grown to hold a name picture for every language a file may
// list.
void growBankForAllLanguages() {
    // The old array is kept here and the globals are cleared, so createSpriteBank starts with no
    // bank in place. It sets spriteCount again, which the loop below relies on.
    Sprite* old = SpriteBank;
    int32_t oldCount = spriteCount;
    SpriteBank = nullptr;
    spriteCount = 0;
    createSpriteBank(SPRITE_LANGUAGE_NAMES + MAX_LANGUAGES);
    for (int32_t i = 0; i < spriteCount; ++i) {
        Sprite& to = SpriteBank[i];
        if (i < oldCount) {
            // Swapping hands the existing pictures to the new bank without copying surfaces, so
            // each keeps a single owner when the old array is deleted.
            std::swap(to.frameCount, old[i].frameCount);
            std::swap(to.frames, old[i].frames);
            std::swap(to.frameInfo, old[i].frameInfo);
            continue;
        }
        to.frameCount = 1;
        to.frames = new SDL_Surface*[1];
        to.frameInfo = new FrameInfo[1];
        // A 24-bit surface with red in the lowest mask and no alpha. The sizes in frameInfo must
        // match it; 75 and 20 are its halves.
        to.frames[0] = SDL_CreateRGBSurface(0, 150, 40, 24, 0xFF, 0xFF00, 0xFF0000, 0);
        fillRGB(to.frames[0], testSpriteColour(i, 0));
        to.frameInfo[0] = {150, 40, 75, 20, 3};
    }
    delete[] old;
}

// More languages than the menus' common zone table holds: 31 names in
// three columns of 11 rows, 50 pixels apart.
TEST_F(LanguageScreen, ThePointerReachesEveryOneOfManyLanguages) {
    // The bank must grow before the run, because the picture of a name is found at
    // SPRITE_LANGUAGE_NAMES plus its index.
    growBankForAllLanguages();
    writeLanguageFiles(MAX_LANGUAGES);
    preferences.languageCount = MAX_LANGUAGES;
    // Language 30 stands in the third column, ninth row: (665, 450).
    moveTo(videoX(665), videoY(450));
    click(videoX(665), videoY(450));
    EXPECT_EQ(runLanguageMenu(menuState), STATE_MAIN_MENU);
    EXPECT_EQ(preferences.language, 30);
    EXPECT_EQ(loadedLanguage(), 30);
}

TEST_F(LanguageScreen, ManyLanguagesMoveByElevenRows) {
    growBankForAllLanguages();
    writeLanguageFiles(MAX_LANGUAGES);
    preferences.languageCount = MAX_LANGUAGES;
    preferences.language = 8;
    // Each Right adds the 11 rows: 8, 19, 30.
    press(SDLK_RIGHT);
    press(SDLK_RIGHT);
    EXPECT_EQ(runLanguageMenu(menuState), STATE_QUIT);
    EXPECT_EQ(menuState.selection, 30);
    // The first run stored nothing, so the second opens on 8 again. Two presses reach 30, the
    // third would give 41 and is ignored, and Down wraps from the last name to 0.
    press(SDLK_RIGHT);
    press(SDLK_RIGHT);
    press(SDLK_RIGHT);
    press(SDLK_DOWN);
    EXPECT_EQ(runLanguageMenu(menuState), STATE_QUIT);
    EXPECT_EQ(menuState.selection, 0);
}

}  // namespace

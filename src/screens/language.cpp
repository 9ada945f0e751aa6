// The language screen: the names of every language of the language file, in
// up to three columns; choosing one loads its word pictures.
#include "data/data.h"
#include "screens/screens_local.h"

namespace {

constexpr int32_t COLUMN_COUNT = 3;
constexpr int32_t COLUMN_WIDTH = LANGUAGE_COLUMN_WIDTH;
constexpr int32_t FIRST_COLUMN_X = COLUMN_WIDTH / 2;
// The arrows hug the name instead of standing off it.
constexpr int32_t NAME_ARROW_GAP = LANGUAGE_ARROW_GAP;
// Highlighted at first start when the file holds more than one language;
// a file of a single language highlights that one.
constexpr int32_t FIRST_START_HIGHLIGHT = 1;

// Large enough for every language the file may hold, and the end mark.
HotZone languageZones[MAX_LANGUAGES + 1];

// The languages that have both a name and a name picture.
int32_t shownLanguageCount() {
    int32_t n = preferences.languageCount;
    if (n > MAX_LANGUAGES) {
        n = MAX_LANGUAGES;
    }
    if (n > spriteCount - SPRITE_LANGUAGE_NAMES) {
        n = spriteCount - SPRITE_LANGUAGE_NAMES;
    }
    return n > 0 ? n : 0;
}

int32_t firstHighlight(int32_t count) {
    int32_t language = preferences.language;
    if (language >= 0 && language < count) {
        return language;
    }
    if (language == -1 && count > FIRST_START_HIGHLIGHT) {
        return FIRST_START_HIGHLIGHT;
    }
    return 0;
}

// The columns fill from the left, top to bottom; a row with fewer names
// than columns (the last column ended above it) stands centred under the
// full rows.
int32_t nameX(int32_t k, int32_t count, int32_t rows) {
    const int32_t row = k % rows;
    int32_t inRow = 0;
    for (int32_t column = 0; column < COLUMN_COUNT; ++column) {
        if (column * rows + row < count) {
            ++inRow;
        }
    }
    return (k / rows) * COLUMN_WIDTH + FIRST_COLUMN_X + (COLUMN_COUNT - inRow) * COLUMN_WIDTH / 2;
}

class LanguageMenu : public MenuScreen {
public:
    LanguageMenu(MenuState& state, int32_t count, int32_t rows)
        : MenuScreen(state), rows_(rows), entryLanguage_(preferences.language) {
        itemCount = count;
    }

    MenuOutcome activate() override {
        adoptSelection();
        return STATE_MAIN_MENU;
    }

    // At first start a language must be chosen: Escape takes the one shown.
    MenuOutcome escape() override {
        if (preferences.language == -1) {
            adoptSelection();
        }
        return STATE_MAIN_MENU;
    }

    MenuOutcome otherKey(const SDL_keysym& key) override {
        if (key.sym == SDLK_RIGHT && menu.selection + rows_ < itemCount) {
            menu.selection += rows_;
        } else if (key.sym == SDLK_LEFT && menu.selection - rows_ >= 0) {
            menu.selection -= rows_;
        }
        return std::nullopt;
    }

    bool placeArrows(ArrowPlace& place) const override {
        const HotZone* z = findZone(menu.selection);
        if (z == nullptr) {
            return false;
        }
        place = {z->x1 - NAME_ARROW_GAP, z->x2 + NAME_ARROW_GAP, (z->y1 + z->y2) / 2};
        return true;
    }

private:
    void adoptSelection() {
        if (menu.selection < 0 || menu.selection >= itemCount) {
            return;
        }
        preferences.language = menu.selection;
        if (preferences.language != entryLanguage_) {
            loadLanguage();
        }
    }

    int32_t rows_;
    int32_t entryLanguage_;
};

}  // namespace

GameState runLanguageMenu(MenuState& menu) {
    int32_t count = shownLanguageCount();
    int32_t rows = (count + COLUMN_COUNT - 1) / COLUMN_COUNT;
    int32_t spacing = LOGICAL_HEIGHT / (rows + 1);
    LanguageMenu screen(menu, count, rows);

    useZones(languageZones, MAX_LANGUAGES + 1);
    menu.selection = firstHighlight(count);
    const MenuPiece backdrop = {SPRITE_MENU_BACKDROP, SCREEN_CENTRE_X, SCREEN_CENTRE_Y};
    composePieces(&backdrop, 1);
    MenuItem names[MAX_LANGUAGES];
    for (int32_t k = 0; k < count; ++k) {
        names[k] = {SPRITE_LANGUAGE_NAMES + k, nameX(k, count, rows), spacing * (k % rows + 1), k};
    }
    composeLabels(names, count);
    fillItemZones(languageZones, names, count);
    showStillPicture(menu);
    return runMenuLoop(screen);
}

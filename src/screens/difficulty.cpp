// The difficulty screen: the choice is stored and the game starts.
#include "data/data.h"
#include "screens/screens_local.h"

namespace {

// Each item's action is the difficulty it stands for.
const MenuItem DIFFICULTY_ITEMS[] = {
    {SPRITE_WORD_EASY, DIFFICULTY_LABELS[0].x, DIFFICULTY_LABELS[0].y, DIFFICULTY_EASY},
    {SPRITE_WORD_MEDIUM, DIFFICULTY_LABELS[1].x, DIFFICULTY_LABELS[1].y, DIFFICULTY_MEDIUM},
    {SPRITE_WORD_HARD, DIFFICULTY_LABELS[2].x, DIFFICULTY_LABELS[2].y, DIFFICULTY_HARD},
};
constexpr int DIFFICULTY_ITEM_COUNT = sizeof DIFFICULTY_ITEMS / sizeof DIFFICULTY_ITEMS[0];
// A difficulty value used as an item index: it highlights the medium item only while the
// difficulty values follow the order of DIFFICULTY_ITEMS.
constexpr int32_t FIRST_HIGHLIGHT = DIFFICULTY_MEDIUM;

const MenuPiece DIFFICULTY_PIECES[] = {
    {SPRITE_MENU_BACKDROP, SCREEN_CENTRE_X, SCREEN_CENTRE_Y},
    {SPRITE_MENU_PANEL, 400, 340},
    {SPRITE_TITLE, 400, 65},
};
constexpr int DIFFICULTY_PIECE_COUNT = sizeof DIFFICULTY_PIECES / sizeof DIFFICULTY_PIECES[0];

class DifficultyMenu : public MenuScreen {
public:
    explicit DifficultyMenu(MenuState& state) : MenuScreen(state) { itemCount = DIFFICULTY_ITEM_COUNT; }

    // The selection is a row index, and the row's action is what gets stored: row 2 stores
    // DIFFICULTY_HARD. An index outside the items leaves the preference as it was and names no
    // next state.
    MenuOutcome activate() override {
        if (menu.selection < 0 || menu.selection >= DIFFICULTY_ITEM_COUNT) {
            return std::nullopt;
        }
        preferences.difficulty = DIFFICULTY_ITEMS[menu.selection].action;
        return STATE_PLAY;
    }

    // Leaves preferences.difficulty untouched, since only activate writes it.
    MenuOutcome escape() override { return STATE_MAIN_MENU; }
};

}  // namespace

GameState runDifficultyMenu(MenuState& menu) {
    DifficultyMenu screen(menu);
    // The highlight and the item count given here must agree with the itemCount set by the
    // constructor, as both describe DIFFICULTY_ITEMS.
    setUpMenu(menu, FIRST_HIGHLIGHT, DIFFICULTY_PIECES, DIFFICULTY_PIECE_COUNT, DIFFICULTY_ITEMS,
              DIFFICULTY_ITEM_COUNT);
    return runMenuLoop(screen);
}

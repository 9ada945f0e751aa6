// The main menu, with the hidden way into the level editor.
#include <cstring>

#include "screens/screens_local.h"

namespace {

// Each item's action is the state it leads to.
const MenuItem MAIN_ITEMS[] = {
    {SPRITE_WORD_PLAY, MAIN_MENU_LABELS[0].x, MAIN_MENU_LABELS[0].y, STATE_START_CHOICE},
    {SPRITE_WORD_SCORES, MAIN_MENU_LABELS[1].x, MAIN_MENU_LABELS[1].y, STATE_SCORES},
    {SPRITE_WORD_OPTIONS, MAIN_MENU_LABELS[2].x, MAIN_MENU_LABELS[2].y, STATE_OPTIONS},
    {SPRITE_WORD_QUIT, MAIN_MENU_LABELS[3].x, MAIN_MENU_LABELS[3].y, STATE_QUIT},
};
constexpr int MAIN_ITEM_COUNT = sizeof MAIN_ITEMS / sizeof MAIN_ITEMS[0];

const MenuPiece MAIN_PIECES[] = {
    {SPRITE_MENU_BACKDROP, SCREEN_CENTRE_X, SCREEN_CENTRE_Y},
    {SPRITE_MENU_PANEL, 400, 340},
    {SPRITE_TITLE, 400, 65},
    {SPRITE_MENU_FOOTER, 400, 587},
};
constexpr int MAIN_PIECE_COUNT = sizeof MAIN_PIECES / sizeof MAIN_PIECES[0];

// The editor opens when the last four characters typed, newest first, read
// one of these, so the player types the letters in reverse order. Mixed
// case never matches.
constexpr int CODE_LENGTH = 4;
const char* const EDITOR_CODES[] = {"vorp", "VORP"};
// Typed characters arrive as Unicode; only their 7-bit part can be a glyph.
constexpr Uint16 CHARACTER_MASK = 0x7F;

class MainMenu : public MenuScreen {
public:
    explicit MainMenu(MenuState& state) : MenuScreen(state) { itemCount = MAIN_ITEM_COUNT; }

    MenuOutcome activate() override {
        if (menu.selection < 0 || menu.selection >= MAIN_ITEM_COUNT) {
            return std::nullopt;
        }
        return static_cast<GameState>(MAIN_ITEMS[menu.selection].action);
    }

    MenuOutcome escape() override { return STATE_QUIT; }

    MenuOutcome otherKey(const SDL_keysym& key) override {
        int32_t c = key.unicode & CHARACTER_MASK;
        if (!isTextChar(c)) {
            return std::nullopt;
        }
        std::memmove(lastKeys_ + 1, lastKeys_, CODE_LENGTH - 1);
        lastKeys_[0] = static_cast<char>(c);
        for (const char* code : EDITOR_CODES) {
            if (std::strcmp(lastKeys_, code) == 0) {
                return STATE_EDITOR;
            }
        }
        return std::nullopt;
    }

private:
    // Lives for one visit only: codes typed across two visits do not count.
    char lastKeys_[CODE_LENGTH + 1] = {};
};

}  // namespace

GameState runMainMenu(MenuState& menu) {
    MainMenu screen(menu);
    setUpMenu(menu, 0, MAIN_PIECES, MAIN_PIECE_COUNT, MAIN_ITEMS, MAIN_ITEM_COUNT);
    return runMenuLoop(screen);
}

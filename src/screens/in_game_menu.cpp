// The in-game menu: a panel of three items over the frozen game picture.
#include "screens/screens_local.h"

namespace {

// Runs the menu shown during a game and answers with the next game state. runInGameMenu first
// builds the screen object, whose member copies the game picture, then has setUpInGameMenu draw
// the panel and labels over that picture on the menu canvas, and hands control to the shared menu
// loop. The options choice runs nested inside activate, after which the copy is put back and the
// menu is composed afresh.
enum InGameAction : int32_t {
    INGAME_RESUME,
    INGAME_OPTIONS,
    INGAME_END_GAME,
};

// The row order must match the enum: activate switches on the selection, which is the row number,
// and not on the action stored in the row.
const MenuItem INGAME_ITEMS[] = {
    {SPRITE_WORD_RESUME, IN_GAME_MENU_LABELS[0].x, IN_GAME_MENU_LABELS[0].y, INGAME_RESUME},
    {SPRITE_WORD_OPTIONS, IN_GAME_MENU_LABELS[1].x, IN_GAME_MENU_LABELS[1].y, INGAME_OPTIONS},
    {SPRITE_WORD_END_GAME, IN_GAME_MENU_LABELS[2].x, IN_GAME_MENU_LABELS[2].y, INGAME_END_GAME},
};
constexpr int INGAME_ITEM_COUNT = sizeof INGAME_ITEMS / sizeof INGAME_ITEMS[0];

const MenuPiece INGAME_PIECES[] = {
    {SPRITE_MENU_PANEL, BOARD_CENTRE_X, SCREEN_CENTRE_Y, 0},
};

// The game picture as it was when the menu opened. The options screen
// draws its own picture over the screen, and the menu shown again after it
// must stand over the game, not over the options.
class FrozenPicture {
public:
    FrozenPicture() {
        if (LogicalScreen != nullptr) {
            completeLogicalScreen();
            // Converting to the surface's own format yields a separate copy; if that fails, copy_
            // stays null and putBack does nothing.
            copy_ = SDL_ConvertSurface(LogicalScreen, LogicalScreen->format, SDL_SWSURFACE);
        }
    }
    ~FrozenPicture() {
        if (copy_ != nullptr) {
            SDL_FreeSurface(copy_);
        }
    }
    // The destructor frees the surface, so a second owner would free it twice.
    FrozenPicture(const FrozenPicture&) = delete;
    FrozenPicture& operator=(const FrozenPicture&) = delete;

    void putBack() const {
        if (copy_ != nullptr) {
            completeLogicalScreen();
            SDL_BlitSurface(copy_, nullptr, LogicalScreen, nullptr);
            logicalScreenDrawnDirectly(
                SDL_Rect{0, 0, static_cast<Uint16>(LogicalScreen->w), static_cast<Uint16>(LogicalScreen->h)});
        }
    }

private:
    SDL_Surface* copy_ = nullptr;
};

class InGameMenu : public MenuScreen {
public:
    explicit InGameMenu(MenuState& state) : MenuScreen(state) {
        itemCount = INGAME_ITEM_COUNT;
        mirrorX = BOARD_CENTRE_X;
    }

    MenuOutcome activate() override {
        switch (menu.selection) {
        case INGAME_RESUME:
            return STATE_PLAY;
        case INGAME_OPTIONS:
            runOptionsMenu(menu);
            // setUpInGameMenu takes its background from LogicalScreen, so the game picture must be
            // back there first.
            frozen_.putBack();
            setUpInGameMenu(menu);
            // Set last, because the set-up moves the highlight to the first item.
            menu.selection = INGAME_OPTIONS;
            return std::nullopt;
        case INGAME_END_GAME:
            return STATE_NEW_SCORE;
        default:
            return std::nullopt;
        }
    }

    MenuOutcome escape() override { return STATE_PLAY; }

private:
    FrozenPicture frozen_;
};

}  // namespace

void setUpInGameMenu(MenuState& menu) {
    useZones(hotZones);
    menu.selection = INGAME_RESUME;
    SDL_Surface* canvas = menuCanvas();
    if (canvas != nullptr && LogicalScreen != nullptr) {
        completeLogicalScreen();
        SDL_Rect area = {0, 0, static_cast<Uint16>(frameWidth(SPRITE_MENU_CANVAS)),
                         static_cast<Uint16>(frameHeight(SPRITE_MENU_CANVAS))};
        // SDL writes the clipped rectangle back into its destination argument, so that gets a copy
        // of its own.
        SDL_Rect to = area;
        SDL_BlitSurface(LogicalScreen, &area, canvas, &to);
    }
    composePieces(INGAME_PIECES, 1);
    composeLabels(INGAME_ITEMS, INGAME_ITEM_COUNT);
    fillItemZones(hotZones, INGAME_ITEMS, INGAME_ITEM_COUNT);
    showStillPicture(menu);
}

GameState runInGameMenu(MenuState& menu) {
    InGameMenu screen(menu);
    setUpInGameMenu(menu);
    return runMenuLoop(screen);
}

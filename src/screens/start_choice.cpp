// The start choice: the first level, or any level up to the furthest one
// reached in earlier games.
#include <cstdio>

#include "data/data.h"
#include "screens/screens_local.h"

namespace {

enum StartAction : int32_t {
    START_FIRST_LEVEL,
    START_CHOSEN_LEVEL,
    START_BACK,
    START_LEVEL_DOWN,
    START_LEVEL_UP,
};

constexpr int32_t STEP_ARROW_Y = 380;
constexpr int32_t STEP_DOWN_X = 330;
constexpr int32_t STEP_UP_X = 470;
constexpr int32_t LEVEL_NUMBER_X = 400;
// The level number is the screen's main information: written in the
// letters of the menu's own words rather than the panel's small digits.
// Erasing the box of the widest number shown clears any earlier one.
const char WIDEST_LEVEL_NUMBER[] = "999";
constexpr int32_t LEVEL_NUMBER_HALF_HEIGHT = 20;
constexpr size_t LEVEL_TEXT_SIZE = 12;

// Frames of the stepping arrows' picture.
enum StepFrame : int32_t {
    STEP_DOWN_UNAVAILABLE = 0,
    STEP_DOWN_SHOWN = 1,
    STEP_DOWN_SELECTED = 2,
    STEP_UP_UNAVAILABLE = 3,
    STEP_UP_SHOWN = 4,
    STEP_UP_SELECTED = 5,
};

// Items 3 and 4 are the stepping arrows: their zones have the arrows' size,
// and they are drawn each frame rather than into the still picture.
const MenuItem START_ITEMS[] = {
    {SPRITE_WORD_FIRST_LEVEL, START_CHOICE_LABELS[0].x, START_CHOICE_LABELS[0].y, START_FIRST_LEVEL},
    {SPRITE_WORD_CHOSEN_LEVEL, START_CHOICE_LABELS[1].x, START_CHOICE_LABELS[1].y, START_CHOSEN_LEVEL},
    {SPRITE_WORD_BACK, START_CHOICE_LABELS[2].x, START_CHOICE_LABELS[2].y, START_BACK},
    {SPRITE_ARROW_BUTTONS, STEP_DOWN_X, STEP_ARROW_Y, START_LEVEL_DOWN},
    {SPRITE_ARROW_BUTTONS, STEP_UP_X, STEP_ARROW_Y, START_LEVEL_UP},
};
constexpr int START_ITEM_COUNT = sizeof START_ITEMS / sizeof START_ITEMS[0];
constexpr int START_LABEL_COUNT = 3;  // the labels walked by Up and Down

const MenuPiece START_PIECES[] = {
    {SPRITE_MENU_BACKDROP, SCREEN_CENTRE_X, SCREEN_CENTRE_Y},
    {SPRITE_MENU_PANEL, 400, 340},
    {SPRITE_TITLE, 400, 65},
};
constexpr int START_PIECE_COUNT = sizeof START_PIECES / sizeof START_PIECES[0];

class StartChoice : public MenuScreen {
public:
    StartChoice(MenuState& state, int32_t highest) : MenuScreen(state), highest_(highest) {
        itemCount = START_LABEL_COUNT;
    }

    MenuOutcome activate() override {
        switch (menu.selection) {
        case START_FIRST_LEVEL:
            return STATE_DIFFICULTY;
        case START_CHOSEN_LEVEL:
            preferences.currentLevel = menu.chosenLevel;
            return STATE_DIFFICULTY;
        case START_BACK:
            return STATE_MAIN_MENU;
        case START_LEVEL_DOWN:
            lower();
            return std::nullopt;
        case START_LEVEL_UP:
            raise();
            return std::nullopt;
        default:
            return std::nullopt;
        }
    }

    MenuOutcome escape() override { return STATE_MAIN_MENU; }

    // From a stepping arrow, Up lands on the last label and Down on the first.
    void step(int32_t delta) override {
        int32_t next = menu.selection + delta;
        if (delta < 0) {
            menu.selection = (next >= 0 && next < START_LABEL_COUNT) ? next : START_LABEL_COUNT - 1;
        } else {
            menu.selection = next < START_LABEL_COUNT ? next : 0;
        }
    }

    MenuOutcome otherKey(const SDL_keysym& key) override {
        if (key.sym == SDLK_RIGHT) {
            menu.selection = START_CHOSEN_LEVEL;
            raise();
        } else if (key.sym == SDLK_LEFT) {
            menu.selection = START_CHOSEN_LEVEL;
            lower();
        }
        return std::nullopt;
    }

    void drawMoving(DrawList& list) override {
        const int32_t halfWidest = textWidth(WIDEST_LEVEL_NUMBER) / 2;
        restoreRect(LEVEL_NUMBER_X - halfWidest, STEP_ARROW_Y - LEVEL_NUMBER_HALF_HEIGHT,
                    LEVEL_NUMBER_X + halfWidest, STEP_ARROW_Y + LEVEL_NUMBER_HALF_HEIGHT, menuCanvas());
        int32_t down = menu.chosenLevel <= 0                ? STEP_DOWN_UNAVAILABLE
                       : menu.selection == START_LEVEL_DOWN ? STEP_DOWN_SELECTED
                                                            : STEP_DOWN_SHOWN;
        int32_t up = menu.chosenLevel >= highest_       ? STEP_UP_UNAVAILABLE
                     : menu.selection == START_LEVEL_UP ? STEP_UP_SELECTED
                                                        : STEP_UP_SHOWN;
        list.pushFrame(SPRITE_ARROW_BUTTONS, down, STEP_DOWN_X, STEP_ARROW_Y);
        list.pushFrame(SPRITE_ARROW_BUTTONS, up, STEP_UP_X, STEP_ARROW_Y);
        char level[LEVEL_TEXT_SIZE];
        std::snprintf(level, sizeof level, "%d", static_cast<int>(menu.chosenLevel) + 1);
        drawText(LEVEL_NUMBER_X - textWidth(level) / 2, STEP_ARROW_Y, level, LogicalScreen);
        if (menu.selection >= 0 && menu.selection < START_LABEL_COUNT) {
            MenuScreen::drawMoving(list);
        }
    }

private:
    void lower() {
        if (menu.chosenLevel > 0) {
            --menu.chosenLevel;
        }
    }
    void raise() {
        if (menu.chosenLevel < highest_) {
            ++menu.chosenLevel;
        }
    }

    int32_t highest_;
};

// The furthest level reached, kept inside the pack: the pack may have
// shrunk in the editor since, or the preference file may say anything.
int32_t highestOffered() {
    int32_t highest = preferences.maxLevel;
    if (highest > levelPack.levelCount - 1) {
        highest = levelPack.levelCount - 1;
    }
    return highest > 0 ? highest : 0;
}

}  // namespace

GameState runStartChoice(MenuState& menu) {
    useZones(hotZones);
    menu.selection = START_FIRST_LEVEL;
    int32_t highest = highestOffered();
    menu.chosenLevel = highest;
    preferences.currentLevel = 0;
    if (menu.chosenLevel == 0) {
        return STATE_DIFFICULTY;
    }
    StartChoice screen(menu, highest);
    setUpMenu(menu, START_FIRST_LEVEL, START_PIECES, START_PIECE_COUNT, START_ITEMS, START_ITEM_COUNT,
              START_LABEL_COUNT);
    return runMenuLoop(screen);
}

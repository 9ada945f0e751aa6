// The best-score table, shown from the main menu or, after a game, with the
// game's score entering and the player typing a name into its row.
#include <cstdio>
#include <cstring>

#include "audio/audio.h"
#include "data/data.h"
#include "screens/screens_local.h"

namespace {

constexpr const char* EMPTY_NAME_PLACEHOLDER = ". . . . . . . . . . . . . .";
constexpr int32_t FIRST_ROW_Y = 120;
constexpr int32_t ROW_SPACING = 51;
constexpr int32_t PLACE_X = 70;
constexpr int32_t NAME_X = 140;
constexpr int32_t POINTS_RIGHT_X = 740;
// The name area of the row being typed, erased every frame.
constexpr int32_t NAME_AREA_RIGHT = 600;
constexpr int32_t NAME_AREA_ABOVE = 25;
constexpr int32_t NAME_AREA_BELOW = 26;
// The arrows frame the name being typed.
constexpr int32_t NAME_LEFT_ARROW_X = 110;
constexpr int32_t NAME_RIGHT_ARROW_GAP = 180;
// A name fits the table: at most 79 characters, and narrower than this.
constexpr int32_t MAX_NAME_LENGTH = SCORE_NAME_SIZE - 1;
constexpr int32_t NAME_WIDTH_LIMIT = 460;
constexpr Uint16 CHARACTER_MASK = 0x7F;
constexpr int32_t NUMBER_TEXT_SIZE = 16;
// The cursor after the last letter of the name being typed: this far from
// it, shown and hidden in turns of this many ms.
constexpr int32_t CURSOR_GAP = 4;
constexpr int32_t CURSOR_BLINK_MS = 400;

const MenuPiece TABLE_PIECES[] = {
    {SPRITE_MENU_BACKDROP, SCREEN_CENTRE_X, SCREEN_CENTRE_Y, 0},
    {SPRITE_WORD_SCORE_TITLE, SCORE_TITLE.x, SCORE_TITLE.y, 0},
    {SPRITE_WORD_PROMPT, SCORE_PROMPT.x, SCORE_PROMPT.y, 0},
};
constexpr int TABLE_PIECE_COUNT = sizeof TABLE_PIECES / sizeof TABLE_PIECES[0];

// A click anywhere leaves, as Return does.
const HotZone WHOLE_SCREEN_ZONE = {0, 0, LOGICAL_WIDTH, LOGICAL_HEIGHT, 0, true};

int32_t rowY(int32_t row) { return FIRST_ROW_Y + ROW_SPACING * row; }

// The cursor shows in the first half of every blink.
bool cursorShown(int32_t now) { return (now / CURSOR_BLINK_MS) % 2 == 0; }

// The row the score enters at, with the rows below moved down; -1 when it
// is not better than any row.
int32_t insertScore(int32_t score) {
    ScoreEntry* rows = preferences.scores;
    int32_t row = 0;
    while (row < SCORE_ROWS && score <= rows[row].points) {
        ++row;
    }
    if (row == SCORE_ROWS) {
        return -1;
    }
    for (int32_t i = SCORE_ROWS - 1; i > row; --i) {
        rows[i] = rows[i - 1];
    }
    rows[row].points = score;
    rows[row].name[0] = '\0';
    return row;
}

// Names from the preference file are drawn from a terminated copy, so a
// damaged file cannot make the drawing read past the row.
void composeTable(int32_t newRow) {
    composePieces(TABLE_PIECES, TABLE_PIECE_COUNT);
    SDL_Surface* canvas = menuCanvas();
    if (canvas == nullptr) {
        return;
    }
    for (int32_t row = 0; row < SCORE_ROWS; ++row) {
        const ScoreEntry& entry = preferences.scores[row];
        int32_t y = rowY(row);
        char text[NUMBER_TEXT_SIZE];
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(row + 1));
        drawText(PLACE_X, y, text, canvas);
        if (row != newRow) {
            char name[SCORE_NAME_SIZE];
            std::memcpy(name, entry.name, SCORE_NAME_SIZE);
            name[SCORE_NAME_SIZE - 1] = '\0';
            drawText(NAME_X, y, name[0] != '\0' ? name : EMPTY_NAME_PLACEHOLDER, canvas);
        }
        std::snprintf(text, sizeof text, "%i", entry.points);
        drawText(POINTS_RIGHT_X - textWidth(text), y, text, canvas);
    }
}

class ScoreScreen : public MenuScreen {
public:
    ScoreScreen(MenuState& state, int32_t newRow) : MenuScreen(state), newRow_(newRow) {
        showsPointer = false;
    }

    // Viewing: any key but F12 leaves. Typing: the keys edit the name.
    MenuOutcome onKey(const SDL_keysym& key) override {
        if (key.sym == SDLK_F12) {
            saveScreenshot();
            return std::nullopt;
        }
        if (newRow_ < 0 || key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER || key.sym == SDLK_ESCAPE) {
            return STATE_MAIN_MENU;
        }
        char* name = preferences.scores[newRow_].name;
        if (key.sym == SDLK_BACKSPACE) {
            if (nameLength_ > 0) {
                name[--nameLength_] = '\0';
            }
            return std::nullopt;
        }
        int32_t c = key.unicode & CHARACTER_MASK;
        if (nameLength_ >= MAX_NAME_LENGTH || !isTextChar(c)) {
            return std::nullopt;
        }
        name[nameLength_] = static_cast<char>(c);
        name[nameLength_ + 1] = '\0';
        if (textWidth(name) >= NAME_WIDTH_LIMIT) {
            name[nameLength_] = '\0';
        } else {
            ++nameLength_;
        }
        return std::nullopt;
    }

    MenuOutcome activate() override { return STATE_MAIN_MENU; }
    MenuOutcome escape() override { return STATE_MAIN_MENU; }

    void drawMoving(DrawList& list) override {
        if (newRow_ < 0) {
            return;
        }
        int32_t y = rowY(newRow_);
        const char* name = preferences.scores[newRow_].name;
        restoreRect(NAME_X, y - NAME_AREA_ABOVE, NAME_AREA_RIGHT, y + NAME_AREA_BELOW, menuCanvas());
        drawText(NAME_X, y, name, LogicalScreen);
        if (cursorShown(frameClock.current)) {
            const int32_t halfWidth = bankHasFrame(SPRITE_SIGNS, SIGN_CURSOR)
                                          ? SpriteBank[SPRITE_SIGNS].frameInfo[SIGN_CURSOR].width / 2
                                          : 0;
            list.pushFrame(SPRITE_SIGNS, SIGN_CURSOR, NAME_X + textWidth(name) + CURSOR_GAP + halfWidth, y);
        }
        int32_t f = arrowFrame();
        list.pushFrame(SPRITE_ARROW_LEFT, f, NAME_LEFT_ARROW_X, y);
        list.pushFrame(SPRITE_ARROW_RIGHT, f, textWidth(name) + NAME_RIGHT_ARROW_GAP, y);
    }

private:
    int32_t newRow_;
    int32_t nameLength_ = 0;
};

}  // namespace

GameState runScoreScreen(MenuState& menu, bool afterGame) {
    int32_t newRow = -1;
    if (afterGame) {
        newRow = insertScore(preferences.score);
        if (newRow < 0) {
            return STATE_MAIN_MENU;
        }
    }
    useZones(hotZones);
    hotZones[0] = WHOLE_SCREEN_ZONE;
    endZones(hotZones, 1);
    composeTable(newRow);
    showStillPicture(menu);
    ScoreScreen screen(menu, newRow);
    return runMenuLoop(screen);
}

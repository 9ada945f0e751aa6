#include "review_screens.h"

#include <cstdio>

#include "picture_table.h"
#include "review_compose.h"

namespace pictures {

namespace {

const std::vector<std::string> REVIEW_BOARD = {
    ".................",
    ".##############..",
    ".#......#.....#..",
    ".#......#.....#..",
    ".#......#.....#..",
    ".#......#.....#..",
    ".##############..",
    ".#......#.....#..",
    ".#......#.....#..",
    ".#......#.....#..",
    ".#......#.....#..",
    ".#......#.....#..",
    ".##############..",
    ".................",
    ".................",
};

// Items on the review board: code and cell.
const int REVIEW_ITEMS[][3] = {{2, 4, 1}, {2, 14, 3}, {3, 1, 3}, {4, 11, 6}, {5, 4, 12}, {6, 8, 3}};

int cellOf(int col, int row) { return row * BOARD_COLUMNS + col; }

void drawSelectionArrows(Screen& s, int x1, int cy, int rightX) {
    s.draw(21, 7, x1 - SELECTION_ARROW_OFFSET, cy);
    s.draw(22, 7, rightX, cy);
}

void gameScreen(Screen& s, bool waiting) {
    s.draw(35, 0, 400, 300);
    Board board = boardFrom(REVIEW_BOARD);
    drawRails(s, board);
    s.draw(40, 0, SIDE_PANEL_X, PANEL_LEVEL_LABEL_Y);
    s.draw(43, 0, SIDE_PANEL_X, PANEL_SCORE_LABEL_Y);
    s.draw(42, 0, SIDE_PANEL_X, PANEL_EFFECTS_LABEL_Y);
    s.draw(41, 0, SIDE_PANEL_X, PANEL_LIVES_LABEL_Y);
    s.number(SIDE_PANEL_X, 140, 3);
    // A train coming up the right side after the bottom-right bend.
    std::vector<int> cells;
    for (int r = 6; r <= 12; ++r) cells.push_back(cellOf(1, r));
    for (int c = 2; c <= 14; ++c) cells.push_back(cellOf(c, 12));
    for (int r = 11; r >= 8; --r) cells.push_back(cellOf(14, r));
    std::unique_ptr<Train> train = trainAlong(cells, {0, 1, 2, 3, 4, 5, 2});
    drawTrain(s, *train, train->path[train->headIndex - 1].endDistance - 6, GAME_RULES.normalGap, 6, 18);
    s.draw(14, 9, 14 * CELL + 20, 6 * CELL + 20);
    for (const auto& item : REVIEW_ITEMS) {
        const int i = cellOf(item[1], item[2]);
        s.draw(4 + item[0], (7 * i) % ITEM_FRAMES, item[1] * CELL + 20, item[2] * CELL + 20);
    }
    s.number(740, 215, 12450);
    for (int k = 0; k < 7; ++k) s.draw(12, 0, k % 2 == 0 ? 718 : 762, 384 + 46 * (k / 2));
    s.draw(7, 0, 715, 295);
    s.draw(9, 7, 765, 295);
    if (waiting) s.draw(44, 0, 340, 300);
}

void mainMenu(Screen& s) {
    s.draw(34, 0, 400, 300);
    s.draw(31, 0, 400, 340);
    s.draw(17, 0, 400, 65);
    s.draw(18, 0, 400, 587);
    const int labels[] = {48, 49, 46, 51};
    for (int i = 0; i < 4; ++i) s.draw(labels[i], 0, MAIN_MENU_LABELS[i].x, MAIN_MENU_LABELS[i].y);
    const int x1 = MAIN_MENU_LABELS[0].x - s.width(48) / 2;
    drawSelectionArrows(s, x1, MAIN_MENU_LABELS[0].y, 825 - x1);
    s.draw(20, 3, 560, 420);
}

void startChoice(Screen& s) {
    s.draw(34, 0, 400, 300);
    s.draw(31, 0, 400, 340);
    s.draw(17, 0, 400, 65);
    s.draw(52, 0, 400, 225);
    s.draw(53, 0, 400, 320);
    s.draw(54, 0, 400, 455);
    s.text(400 - s.textWidth("12") / 2, 380, "12");
    s.draw(23, 1, 330, 380);
    s.draw(23, 5, 470, 380);
    const int x1 = 400 - s.width(53) / 2;
    drawSelectionArrows(s, x1, 320, 825 - x1);
}

void difficulty(Screen& s) {
    s.draw(34, 0, 400, 300);
    s.draw(31, 0, 400, 340);
    s.draw(17, 0, 400, 65);
    s.draw(55, 0, 400, 225);
    s.draw(56, 0, 400, 340);
    s.draw(57, 0, 400, 455);
    const int x1 = 400 - s.width(56) / 2;
    drawSelectionArrows(s, x1, 340, 825 - x1);
}

// The options screen with the selection on a row of the screen; the arrows
// of the effects and music rows follow their icons' zones.
enum class OptionsSelection { BACK, EFFECTS, MUSIC };

void optionsScreen(Screen& s, OptionsSelection selected) {
    s.draw(34, 0, 400, 300);
    s.draw(30, 0, 400, 300);
    s.draw(29, 0, 610, 455);
    s.draw(27, 0, 185, 300);
    s.draw(28, 0, 625, 300);
    const int backX = 120 + s.width(54) / 2;
    s.draw(54, 0, backX, 490);
    for (int y : {110, 200}) {
        s.draw(23, 1, 250, y);
        s.draw(23, 4, 700, y);
    }
    s.draw(23, 0, 350, 300);
    s.draw(23, 4, 450, 300);
    s.draw(26, 6, 150, 110);
    s.draw(25, 6, 150, 200);
    s.draw(24, 12, 180, 400);
    const int vehicles[] = {7, 10};
    for (int row = 0; row < 2; ++row) {
        const int n = vehicles[row];
        for (int i = 0; i < n; ++i) s.draw(i == n - 1 ? 0 : 2, 120 + 17, 300 + 39 * i, row == 0 ? 110 : 200);
    }
    if (selected == OptionsSelection::BACK) {
        const int x1 = backX - s.width(54) / 2;
        drawSelectionArrows(s, x1, 490, 2 * backX - x1 + SELECTION_ARROW_OFFSET);
        s.draw(20, 9, 300, 470);
        return;
    }
    const bool effects = selected == OptionsSelection::EFFECTS;
    const int icon = effects ? 26 : 25;
    const int x1 = (effects ? OPTIONS_EFFECTS_ZONE_X : OPTIONS_MUSIC_ZONE_X) - s.width(icon) / 2;
    drawSelectionArrows(s, x1, effects ? OPTIONS_EFFECTS_Y : OPTIONS_MUSIC_Y, OPTIONS_ARROW_MIRROR_X - x1);
}

void options(Screen& s) { optionsScreen(s, OptionsSelection::BACK); }

void languages(Screen& s, int count) {
    s.draw(34, 0, 400, 300);
    const int rows = (count + 2) / 3, spacing = 600 / (rows + 1);
    for (int k = 0; k < count; ++k) {
        const int x = (k / rows) * 266 + 133, y = spacing * ((k % rows) + 1);
        s.draw(58 + k, 0, x, y);
        if (k == 1) {
            const int w = s.width(58 + k);
            s.draw(21, 7, x - w / 2 - 5, y);
            s.draw(22, 7, x + w / 2 + 5, y);
        }
    }
    s.draw(20, 12, 470, 330);
}

void scores(Screen& s) {
    s.draw(34, 0, 400, 300);
    s.draw(50, 0, 400, 50);
    s.draw(44, 0, 400, 550);
    // Rows the players left without a name show the game's line of dots;
    // the second row is the widest case, six of the widest digits beside it.
    const char* dots = ". . . . . . . . . . . . . .";
    const char* names[] = {"Marie", dots, "JEAN-LUC", "Ada & Bob", "tom, ZOE!", "Max 2", dots, dots};
    const int points[] = {548210, 444444, 31900, 27455, 15000, 1200, 0, 0};
    for (int i = 0; i < 8; ++i) {
        const int y = 120 + 51 * i;
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%u", i + 1);
        s.text(70, y, buffer);
        s.text(140, y, names[i]);
        std::snprintf(buffer, sizeof buffer, "%i", points[i]);
        s.text(740 - s.textWidth(buffer), y, buffer);
    }
}

void inGameMenu(Screen& s) {
    gameScreen(s, false);
    s.draw(31, 0, 340, 300);
    s.draw(45, 0, 340, 185);
    s.draw(46, 0, 340, 300);
    s.draw(47, 0, 340, 415);
    const int x1 = 340 - s.width(46) / 2;
    drawSelectionArrows(s, x1, 300, 705 - x1);
}

void editor(Screen& s) {
    s.draw(35, 0, 400, 300);
    drawRails(s, boardFrom(REVIEW_BOARD));
    const int spots[][2] = {{120, 140}, {200, 120}, {260, 180}, {380, 110}, {450, 170}, {520, 120}, {160, 380},
                            {250, 330}, {120, 450}, {400, 400}, {500, 330}, {250, 440}, {440, 440}, {520, 420},
                            {80, 560}, {330, 560}};
    const int spotCount = static_cast<int>(sizeof spots / sizeof spots[0]);
    for (int k = 0; k < DECORATION_FRAMES && k < spotCount; ++k) s.draw(19, k, spots[k][0], spots[k][1]);
    for (const auto& item : REVIEW_ITEMS) s.draw(4 + item[0], 25, item[1] * CELL + 20, item[2] * CELL + 20);
    s.draw(0, 120, 8 * CELL + 20, 12 * CELL + 20);
    s.number(740, 130, 1);
    s.draw(19, 10, 740, 200);
    s.draw(20, 0, 600, 250);
}

}  // namespace

bool writeReviewScreens(const ReviewBank& bank, const std::string& dir) {
    int count = 0;
    for (size_t id = 58; id < bank.sprites.size(); ++id) count += bank.sprites[id].frames.empty() ? 0 : 1;
    struct Shot {
        const char* name;
        void (*draw)(Screen&);
    };
    const Shot shots[] = {
        {"game", [](Screen& s) { gameScreen(s, false); }},
        {"game-waiting", [](Screen& s) { gameScreen(s, true); }},
        {"main-menu", mainMenu},
        {"start-choice", startChoice},
        {"difficulty", difficulty},
        {"options", options},
        {"options-effects", [](Screen& s) { optionsScreen(s, OptionsSelection::EFFECTS); }},
        {"options-music", [](Screen& s) { optionsScreen(s, OptionsSelection::MUSIC); }},
        {"scores", scores},
        {"in-game-menu", inGameMenu},
        {"editor", editor},
    };
    bool ok = true;
    for (const Shot& shot : shots) {
        Screen s(bank);
        shot.draw(s);
        const std::string base = dir + "/" + shot.name;
        ok = s.writePng(base + ".png") && s.writeSmallPng(base + "-320.png") && ok;
    }
    Screen s(bank);
    languages(s, count);
    ok = s.writePng(dir + "/languages.png") && s.writeSmallPng(dir + "/languages-320.png") && ok;
    std::printf("review screens written to %s\n", dir.c_str());
    return ok;
}

}  // namespace pictures

// The game being played: its records, the fresh train, the path history and
// the set-up of one attempt at a level.
#include <cstdlib>
#include <cstring>

#include "game/game_local.h"

GameSession gameSession;
uint32_t arrowKeysHeld = 0;

namespace {
// Runs before the entry point, like every global's construction. The
// preference record it touches is zero-filled static storage by then.
struct GameSessionConstruction {
    GameSessionConstruction() { constructGameSession(gameSession); }
};
GameSessionConstruction gameSessionConstruction;

constexpr int32_t CELL_STEPS[4] = {-1, +1, -BOARD_COLUMNS, +BOARD_COLUMNS};
constexpr int32_t OPPOSITES[4] = {DIR_RIGHT, DIR_LEFT, DIR_DOWN, DIR_UP};

// Extra lives appear in one attempt out of this many, by difficulty.
constexpr int32_t LIFE_ODDS_EASY = 5;
constexpr int32_t LIFE_ODDS_MEDIUM = 9;
constexpr int32_t LIFE_ODDS_OTHER = 15;
constexpr double SPEED_EASY = 80.0;
constexpr double SPEED_MEDIUM = 120.0;
constexpr double SPEED_HARD = 180.0;
constexpr int32_t DIFFICULTY_EASY = 0;
constexpr int32_t DIFFICULTY_MEDIUM = 1;
constexpr int32_t DIFFICULTY_HARD = 2;

constexpr int32_t INITIAL_TURN_ORDER[4] = {DIR_UP, DIR_DOWN, DIR_LEFT, DIR_RIGHT};
}  // namespace

int32_t cellStep(int32_t direction) { return isDirection(direction) ? CELL_STEPS[direction] : 0; }

int32_t oppositeOf(int32_t direction) { return isDirection(direction) ? OPPOSITES[direction] : direction; }

int32_t neighbourCell(int32_t cell, int32_t d) {
    if (!isBoardCell(cell) || !isDirection(d)) {
        return -1;
    }
    int32_t row = cellRow(cell);
    int32_t column = cellColumn(cell);
    if ((d == DIR_UP && row == 0) || (d == DIR_DOWN && row == BOARD_ROWS - 1) ||
        (d == DIR_LEFT && column == 0) || (d == DIR_RIGHT && column == BOARD_COLUMNS - 1)) {
        return -1;
    }
    return cell + CELL_STEPS[d];
}

void moveToFront(int32_t turnOrder[4], int32_t d) {
    if (turnOrder[0] == d) {
        return;
    }
    for (int k = 1; k < 4; ++k) {
        if (turnOrder[k] == d) {
            for (int j = k; j > 0; --j) {
                turnOrder[j] = turnOrder[j - 1];
            }
            turnOrder[0] = d;
            return;
        }
    }
}

void moveToBack(int32_t turnOrder[4], int32_t d) {
    if (turnOrder[3] == d) {
        return;
    }
    for (int k = 0; k < 3; ++k) {
        if (turnOrder[k] == d) {
            for (int j = k; j < 3; ++j) {
                turnOrder[j] = turnOrder[j + 1];
            }
            turnOrder[3] = d;
            return;
        }
    }
}

void constructGameSession(GameSession& game) {
    std::memset(&game, 0, sizeof game);
    game.train.reset(INITIAL_START_CELL, DIR_RIGHT);
    game.screenshotCounter = 0;
    std::memcpy(game.turnOrder, INITIAL_TURN_ORDER, sizeof game.turnOrder);
    game.page = 0;
}

void Train::appendPathCell(int32_t exit) {
    if (headIndex == PATH_CAPACITY - 1) {
        std::memmove(&path[0], &path[PATH_DROP_ON_COMPACT],
                     sizeof(PathCell) * (PATH_CAPACITY - PATH_DROP_ON_COMPACT));
        headIndex -= PATH_DROP_ON_COMPACT;
    }
    const PathCell last = path[headIndex];
    PathCell& next = path[++headIndex];
    next.cell = last.cell + cellStep(last.exitSide);
    next.entrySide = static_cast<uint8_t>(oppositeOf(last.exitSide));
    next.exitSide = static_cast<uint8_t>(exit);
    next.endDistance = static_cast<float>(static_cast<double>(last.endDistance) + wayLength(next));
}

void Train::reset(int32_t startCell, int32_t d) {
    preferences.wagonGap = NORMAL_GAP;
    shrinkUntil = 0;
    stretchUntil = 0;
    speedUntil = 0;
    endTime = -1;
    levelWon = 0;
    junctionCell = -1;
    headIndex = 0;
    for (ElementBody& body : bodies) {
        body = {UNPLACED, UNPLACED, UNPLACED, UNPLACED, 0.0f};
    }
    // The cell behind the start, only ever used for drawing positions.
    path[0].cell = startCell - cellStep(d);
    path[0].entrySide = static_cast<uint8_t>(oppositeOf(d));
    path[0].exitSide = static_cast<uint8_t>(d);
    path[0].endDistance = FIRST_PATH_END_DISTANCE;
    headDistance = FRESH_HEAD_DISTANCE;
    appendPathCell(d);
    appendPathCell(d);
    lastStepMs = 0.0f;
    elementCount = FRESH_TRAIN_ELEMENTS;
    elementKinds[0] = KIND_LOCOMOTIVE;
    elementKinds[1] = KIND_TENDER;
    bodies[0].appear = APPEAR_DONE;
    bodies[1].appear = APPEAR_DONE;
}

void setUpLevel(GameSession& game, int32_t levelIndex) {
    if (levelIndex < 0 || levelIndex >= MAX_LEVELS) {
        levelIndex = 0;
    }
    const Level& level = levelPack.levels[levelIndex];
    preferences.currentLevel = levelIndex;
    for (int i = 0; i < CELL_COUNT; ++i) {
        game.board[i] = level.cells[i];
    }

    int32_t odds = preferences.difficulty == DIFFICULTY_EASY     ? LIFE_ODDS_EASY
                   : preferences.difficulty == DIFFICULTY_MEDIUM ? LIFE_ODDS_MEDIUM
                                                                 : LIFE_ODDS_OTHER;
    if (std::rand() % odds != 0) {
        for (int32_t& code : game.board) {
            if (code == CELL_LIFE) {
                code = CELL_RAIL;
            }
        }
    }

    // A start direction outside the four (never written by the editor)
    // would make the path meaningless; such a level starts heading left.
    int32_t direction = isDirection(level.startDirection) ? level.startDirection : DIR_LEFT;
    game.train.reset(level.startRow * BOARD_COLUMNS + level.startColumn, direction);
    moveToFront(game.turnOrder, direction);
    moveToBack(game.turnOrder, oppositeOf(direction));
    arrowKeysHeld = 0;

    double speed = preferences.difficulty == DIFFICULTY_EASY   ? SPEED_EASY
                   : preferences.difficulty == DIFFICULTY_HARD ? SPEED_HARD
                                                               : SPEED_MEDIUM;
    preferences.baseSpeed = speed;
    preferences.speed = speed;
    drawBoard(game);
}

// The game being played: its records and the set-up of one attempt at a
// level.
#include <cstdlib>
#include <cstring>

#include "game/game_local.h"

// Holds the one game session and prepares it, first at program start and then for each attempt at
// a level. The session's turnOrder ranks the four directions, most wanted first; the two move
// functions reorder it in place and setUpLevel aligns it with the train's starting direction. Gap,
// speed and current level go to the shared preference record instead of the session.
GameSession gameSession;
uint32_t arrowKeysHeld = 0;

namespace {
// Runs before the entry point, like every global's construction. The
// preference record it touches is zero-filled static storage by then.
struct GameSessionConstruction {
    GameSessionConstruction() { constructGameSession(gameSession); }
};
// Must stay below gameSession: globals of one file are constructed in order of definition, and
// this one writes into it.
GameSessionConstruction gameSessionConstruction;

constexpr int32_t INITIAL_TURN_ORDER[4] = {DIR_UP, DIR_DOWN, DIR_LEFT, DIR_RIGHT};
}  // namespace

// The entries ahead of d shift back one slot, so the others keep their relative order: LEFT turns
// {UP, DOWN, LEFT, RIGHT} into {LEFT, UP, DOWN, RIGHT}. A d not in the array changes nothing.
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
    game = GameSession{};
    game.train.reset(INITIAL_START_CELL, DIR_RIGHT);
    preferences.wagonGap = NORMAL_GAP;
    game.screenshotCounter = 0;
    std::memcpy(game.turnOrder, INITIAL_TURN_ORDER, sizeof game.turnOrder);
    game.page = 0;
    game.crashSign = -1;
}

void setUpLevel(GameSession& game, int32_t levelIndex) {
    if (levelIndex < 0 || levelIndex >= MAX_LEVELS) {
        levelIndex = 0;
    }
    const Level& level = levelPack.levels[levelIndex];
    preferences.currentLevel = levelIndex;
    const Difficulty& difficulty = difficultyOf(preferences.difficulty);
    // True once in extraLifeOdds rolls on average, so the odds must not be zero.
    const bool extraLivesStay = std::rand() % difficulty.extraLifeOdds == 0;
    const int32_t direction = setUpAttempt(level, extraLivesStay, game.board, game.train);
    const TrainMotion motion = freshMotion(GAME_RULES, difficulty.speed);
    preferences.wagonGap = motion.gap;
    moveToFront(game.turnOrder, direction);
    moveToBack(game.turnOrder, oppositeOf(direction));
    // lookAhead promotes an exit only while this is zero, so a leftover bit would block it in the
    // new attempt.
    arrowKeysHeld = 0;

    preferences.baseSpeed = motion.baseSpeed;
    preferences.speed = motion.speed;
    game.crashSign = -1;
    game.pauseSign = 0;
    drawBoard(game);
}

// The rules of play: what each item does when the front of the locomotive
// passes the middle of its cell, the score, the lives, the completed level
// and the crash into the train's own cars.
#include <cstdlib>

#include "audio/audio.h"
#include "game/game_local.h"
#include "gfx/gfx.h"

namespace {
constexpr int32_t WAGON_POINTS = 5;
constexpr int32_t STRETCH_POINTS = 20;
constexpr int32_t SPEED_POINTS = 30;
// Two axle points closer than 32 pixels touch.
constexpr float CRASH_DISTANCE_SQUARED = 32.0f * 32.0f;
constexpr int32_t WAGON_KIND_COUNT = 4;

bool boardHasWagon(const int32_t board[CELL_COUNT]) {
    for (int i = 0; i < CELL_COUNT; ++i) {
        if (board[i] == CELL_WAGON) {
            return true;
        }
    }
    return false;
}

float squaredDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    float dy = static_cast<float>(y1 - y2);
    float dx = static_cast<float>(x1 - x2);
    return dy * dy + dx * dx;
}

bool endPhaseRunning(const Train& train) { return !(train.endTime < frameClock.current); }

void collectItem(GameSession& game, int32_t cell, int32_t playTime) {
    Train& train = game.train;
    int32_t& code = game.board[cell];
    switch (code) {
    case CELL_WAGON:
        soundManager.playEffect(SND_WAGON);
        code = CELL_RAIL;
        preferences.score += WAGON_POINTS;
        addWagon(train);
        train.levelWon = boardHasWagon(game.board) ? 0 : 1;
        if (train.levelWon) {
            train.endTime = frameClock.current + END_PHASE_MS;
            soundManager.playEffect(SND_END);
        }
        break;
    case CELL_STRETCH:
        soundManager.playEffect(SND_ETIRE);
        code = CELL_RAIL;
        preferences.score += STRETCH_POINTS;
        if (playTime < train.shrinkUntil) {
            train.shrinkUntil = playTime - 1;
        } else {
            train.stretchUntil = playTime + EFFECT_DURATION_MS;
        }
        break;
    case CELL_SHRINK:
        soundManager.playEffect(SND_REDUIT);
        code = CELL_RAIL;
        if (playTime < train.stretchUntil) {
            train.stretchUntil = playTime - 1;
        } else {
            train.shrinkUntil = playTime + EFFECT_DURATION_MS;
        }
        break;
    case CELL_SPEED:
        soundManager.playEffect(SND_SPEED);
        code = CELL_RAIL;
        preferences.score += SPEED_POINTS;
        train.speedUntil = playTime + EFFECT_DURATION_MS;
        break;
    case CELL_LIFE:
        soundManager.playEffect(SND_LIVE);
        code = CELL_RAIL;
        preferences.lives += 1;
        break;
    default:
        break;
    }
}

// The body points are those of the last drawing. Points never placed (a
// train not drawn yet, or cars beyond the kept path) cannot be hit, and an
// undrawn locomotive hits nothing.
void testCrash(Train& train) {
    const ElementBody& head = train.bodies[0];
    if (train.elementCount <= 1 || !isPlaced(head)) {
        return;
    }
    for (int32_t i = 1; i < train.elementCount && !endPhaseRunning(train); ++i) {
        const ElementBody& b = train.bodies[i];
        if (!isPlaced(b)) {
            continue;
        }
        float d1 = squaredDistance(b.frontX, b.frontY, head.frontX, head.frontY);
        float d2 = squaredDistance(b.rearX, b.rearY, head.frontX, head.frontY);
        if (d1 < CRASH_DISTANCE_SQUARED || d2 <= CRASH_DISTANCE_SQUARED) {
            crashTrain(train);
        }
    }
}
}  // namespace

void crashTrain(Train& train) {
    if (endPhaseRunning(train)) {
        return;
    }
    soundManager.playEffect(SND_CRASH);
    preferences.lives -= 1;
    train.endTime = frameClock.current + END_PHASE_MS;
}

void checkCellEvents(GameSession& game, float step, int32_t playTime) {
    Train& train = game.train;
    const PathCell& newest = train.path[train.headIndex];
    const PathCell& before = train.path[train.headIndex - 1];
    float mid = (before.endDistance + newest.endDistance) * 0.5f;
    if (!(mid >= train.headDistance && mid <= train.headDistance + step)) {
        return;
    }
    // The cell ahead of a start facing the board's edge is never reached.
    if (isBoardCell(newest.cell) && newestCellIsAdjacent(train)) {
        collectItem(game, newest.cell, playTime);
    }
    testCrash(train);
}

void addWagon(Train& train) {
    int32_t n = train.elementCount;
    if (n >= MAX_TRAIN_ELEMENTS) {
        return;
    }
    int32_t kind = std::rand() % WAGON_KIND_COUNT + SPRITE_WAGON_FIRST;
    if (kind == train.elementKinds[n - 1]) {
        kind = kind == SPRITE_WAGON_LAST ? SPRITE_WAGON_FIRST : kind + 1;
    }
    train.elementKinds[n] = kind;
    ElementBody& body = train.bodies[n];
    body.frontX = UNPLACED;
    body.frontY = UNPLACED;
    body.rearX = UNPLACED;
    body.rearY = UNPLACED;
    train.elementCount = n + 1;
}

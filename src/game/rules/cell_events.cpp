// The rules of play: what each item does when the front of the locomotive
// passes the middle of its cell, the completed level and the crash into
// the train's own cars.
#include "game/rules/rules.h"

namespace {
constexpr int32_t WAGON_KIND_COUNT = KIND_WAGON_LAST - KIND_WAGON_FIRST + 1;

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

bool endPhaseRunning(const Train& train, int32_t now) { return !(train.endTime < now); }

void collectItem(Train& train, RulesRun& run, int32_t cell) {
    int32_t& code = run.board[cell];
    const ItemKind* kind = itemKindOf(code);
    if (kind == nullptr) {
        return;
    }
    const int32_t playTime = run.playTime;
    const int32_t item = code;
    code = CELL_RAIL;
    run.driver.happened({EVENT_ITEM, item});
    switch (kind->effect) {
    case EFFECT_WAGON:
        addWagon(train, run.driver.roll());
        train.levelWon = boardHasWagon(run.board) ? 0 : 1;
        if (train.levelWon) {
            train.endTime = run.now + run.rules.endPhaseMs;
            run.driver.happened({EVENT_WON, item});
        }
        break;
    case EFFECT_STRETCH:
        if (playTime < train.shrinkUntil) {
            train.shrinkUntil = playTime - 1;
        } else {
            train.stretchUntil = playTime + run.rules.effectDurationMs;
        }
        break;
    case EFFECT_SHRINK:
        if (playTime < train.stretchUntil) {
            train.stretchUntil = playTime - 1;
        } else {
            train.shrinkUntil = playTime + run.rules.effectDurationMs;
        }
        break;
    case EFFECT_SPEED:
        train.speedUntil = playTime + run.rules.effectDurationMs;
        break;
    case EFFECT_LIFE:
        break;
    }
}

// The body points are those of the last placing. Points never placed (a
// train not drawn yet, or cars beyond the kept path) cannot be hit, and an
// unplaced locomotive hits nothing.
void testCrash(Train& train, RulesRun& run) {
    const ElementBody& head = train.bodies[0];
    if (train.elementCount <= 1 || !isPlaced(head)) {
        return;
    }
    const float crashSquared = run.rules.crashDistance * run.rules.crashDistance;
    for (int32_t i = 1; i < train.elementCount && !endPhaseRunning(train, run.now); ++i) {
        const ElementBody& b = train.bodies[i];
        if (!isPlaced(b)) {
            continue;
        }
        float d1 = squaredDistance(b.frontX, b.frontY, head.frontX, head.frontY);
        float d2 = squaredDistance(b.rearX, b.rearY, head.frontX, head.frontY);
        if (d1 < crashSquared || d2 <= crashSquared) {
            crashTrain(train, run);
        }
    }
}
}  // namespace

void crashTrain(Train& train, RulesRun& run) {
    if (endPhaseRunning(train, run.now)) {
        return;
    }
    run.driver.happened({EVENT_CRASH, CELL_EMPTY});
    train.endTime = run.now + run.rules.endPhaseMs;
}

void passCellMiddle(Train& train, RulesRun& run, float step) {
    const PathCell& newest = train.path[train.headIndex];
    const PathCell& before = train.path[train.headIndex - 1];
    float mid = (before.endDistance + newest.endDistance) * 0.5f;
    if (!(mid >= train.headDistance && mid <= train.headDistance + step)) {
        return;
    }
    // The cell ahead of a start facing the board's edge is never reached.
    if (isBoardCell(newest.cell) && newestCellIsAdjacent(train)) {
        collectItem(train, run, newest.cell);
    }
    testCrash(train, run);
}

void addWagon(Train& train, int32_t roll) {
    int32_t n = train.elementCount;
    if (n >= MAX_TRAIN_ELEMENTS) {
        return;
    }
    int32_t kind = roll % WAGON_KIND_COUNT + KIND_WAGON_FIRST;
    if (kind == train.elementKinds[n - 1]) {
        kind = kind == KIND_WAGON_LAST ? KIND_WAGON_FIRST : kind + 1;
    }
    train.elementKinds[n] = kind;
    ElementBody& body = train.bodies[n];
    body.frontX = UNPLACED;
    body.frontY = UNPLACED;
    body.rearX = UNPLACED;
    body.rearY = UNPLACED;
    train.elementCount = n + 1;
}

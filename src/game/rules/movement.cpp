// One movement step of the train: the front tip advances along the rails,
// every cell it enters gets its exit, and the gap and the speed follow the
// items' deadlines.
#include "game/game_local.h"

namespace {
constexpr double GAP_RATE = 0.8;
constexpr double MS_TO_SECONDS = 0.001;
// Pixels per second gained or lost per millisecond of a speed change.
constexpr double SPEED_CHANGE_PER_MS = 0.025;
constexpr double SPEED_CAP_FACTOR = 2.0;

// Raising the gap spreads over every element, lowering over the gaps.
float raiseGap(float gap, float target, double v, int32_t n, double e) {
    if (gap < target) {
        gap = static_cast<float>(gap + GAP_RATE * v / n * MS_TO_SECONDS * e);
        if (gap > target) {
            gap = target;
        }
    }
    return gap;
}

float lowerGap(float gap, float target, double v, int32_t n, double e) {
    if (gap > target) {
        gap = static_cast<float>(gap - GAP_RATE * v / (n - 1) * MS_TO_SECONDS * e);
        if (gap < target) {
            gap = target;
        }
    }
    return gap;
}

void evolveGap(const Train& train, int32_t playTime, double v, double e) {
    int32_t n = train.elementCount;
    float gap = preferences.wagonGap;
    if (playTime < train.shrinkUntil) {
        gap = lowerGap(gap, SHRUNK_GAP, v, n, e);
    } else {
        gap = raiseGap(gap, NORMAL_GAP, v, n, e);
    }
    if (playTime < train.stretchUntil) {
        gap = raiseGap(gap, STRETCHED_GAP, v, n, e);
    } else {
        gap = lowerGap(gap, NORMAL_GAP, v, n, e);
    }
    preferences.wagonGap = gap;
}

void evolveSpeed(const Train& train, int32_t playTime, double v, double e) {
    double base = preferences.baseSpeed;
    double cap = SPEED_CAP_FACTOR * base;
    if (playTime < train.speedUntil) {
        if (cap > v) {
            preferences.speed = v + e * SPEED_CHANGE_PER_MS;
            if (preferences.speed > cap) {
                preferences.speed = cap;
            }
        }
    } else if (base < v) {
        preferences.speed = v - e * SPEED_CHANGE_PER_MS;
        if (preferences.speed < base) {
            preferences.speed = base;
        }
    }
}
}  // namespace

void moveTrain(GameSession& game, int32_t elapsedMs, int32_t playTime) {
    Train& train = game.train;
    double e = static_cast<double>(static_cast<float>(elapsedMs));
    float step = static_cast<float>(preferences.speed * MS_TO_SECONDS * e);
    train.lastStepMs = static_cast<float>(elapsedMs);

    checkCellEvents(game, step, playTime);

    double v = preferences.speed;
    evolveGap(train, playTime, v, e);
    evolveSpeed(train, playTime, v, e);

    float newHead = step + train.headDistance;
    bool blocked = false;
    const float startEdge = train.path[train.headIndex - 1].endDistance;
    if (!newestCellIsAdjacent(train) && newHead > startEdge) {
        // A start facing the board's edge: wrecked on the edge rather than
        // running off the board or reappearing on its other side.
        train.headDistance = startEdge;
        crashTrain(train);
        blocked = true;
    }
    while (!blocked && train.path[train.headIndex].endDistance < newHead) {
        const PathCell& newest = train.path[train.headIndex];
        step = newHead - newest.endDistance;
        train.headDistance = newest.endDistance;
        int32_t next = neighbourCell(newest.cell, newest.exitSide);
        int32_t entry = oppositeOf(newest.exitSide);
        int32_t exit = next < 0 ? -1 : firstOpenExit(game.turnOrder, game.board, next, entry);
        if (exit < 0) {
            // A dead end: the locomotive stops on the edge of the last cell
            // it could reach and the train is wrecked there.
            crashTrain(train);
            blocked = true;
            break;
        }
        train.appendPathCell(exit);
        lookAhead(train, game.board, game.turnOrder);
        checkCellEvents(game, step, playTime);
        newHead = step + train.headDistance;
    }
    if (!blocked) {
        train.headDistance = newHead;
    }

    if (train.junctionCell == -1) {
        lookAhead(train, game.board, game.turnOrder);
    }
}

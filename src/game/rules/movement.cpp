// One movement step of the train: the front tip advances along the rails,
// every cell it enters gets its exit, and the gap and the speed follow the
// items' deadlines.
#include "game/rules/rules.h"

namespace {
constexpr double MS_TO_SECONDS = 0.001;

// Raising the gap spreads over every element, lowering over the gaps.
float raiseGap(const TrainRules& rules, float gap, float target, double v, int32_t n, double e) {
    if (gap < target) {
        gap = static_cast<float>(gap + rules.gapRate * v / n * MS_TO_SECONDS * e);
        if (gap > target) {
            gap = target;
        }
    }
    return gap;
}

float lowerGap(const TrainRules& rules, float gap, float target, double v, int32_t n, double e) {
    if (gap > target) {
        gap = static_cast<float>(gap - rules.gapRate * v / (n - 1) * MS_TO_SECONDS * e);
        if (gap < target) {
            gap = target;
        }
    }
    return gap;
}

void evolveGap(const Train& train, RulesRun& run, double v, double e) {
    const TrainRules& rules = run.rules;
    int32_t n = train.elementCount;
    float gap = run.motion.gap;
    if (run.playTime < train.shrinkUntil) {
        gap = lowerGap(rules, gap, rules.shrunkGap, v, n, e);
    } else {
        gap = raiseGap(rules, gap, rules.normalGap, v, n, e);
    }
    if (run.playTime < train.stretchUntil) {
        gap = raiseGap(rules, gap, rules.stretchedGap, v, n, e);
    } else {
        gap = lowerGap(rules, gap, rules.normalGap, v, n, e);
    }
    run.motion.gap = gap;
}

void evolveSpeed(const Train& train, RulesRun& run, double v, double e) {
    TrainMotion& motion = run.motion;
    double base = motion.baseSpeed;
    double cap = run.rules.speedCapFactor * base;
    if (run.playTime < train.speedUntil) {
        if (cap > v) {
            motion.speed = v + e * run.rules.speedChangePerMs;
            if (motion.speed > cap) {
                motion.speed = cap;
            }
        }
    } else if (base < v) {
        motion.speed = v - e * run.rules.speedChangePerMs;
        if (motion.speed < base) {
            motion.speed = base;
        }
    }
}
}  // namespace

void advanceTrain(Train& train, RulesRun& run, int32_t elapsedMs) {
    double e = static_cast<double>(static_cast<float>(elapsedMs));
    float step = static_cast<float>(run.motion.speed * MS_TO_SECONDS * e);
    train.lastStepMs = static_cast<float>(elapsedMs);

    passCellMiddle(train, run, step);

    double v = run.motion.speed;
    evolveGap(train, run, v, e);
    evolveSpeed(train, run, v, e);

    float newHead = step + train.headDistance;
    bool blocked = false;
    const float startEdge = train.path[train.headIndex - 1].endDistance;
    if (!newestCellIsAdjacent(train) && newHead > startEdge) {
        // A start facing the board's edge: wrecked on the edge rather than
        // running off the board or reappearing on its other side.
        train.headDistance = startEdge;
        crashTrain(train, run);
        blocked = true;
    }
    while (!blocked && train.path[train.headIndex].endDistance < newHead) {
        const PathCell& newest = train.path[train.headIndex];
        step = newHead - newest.endDistance;
        train.headDistance = newest.endDistance;
        int32_t next = neighbourCell(newest.cell, newest.exitSide);
        int32_t entry = oppositeOf(newest.exitSide);
        int32_t exit = next < 0 ? -1 : run.driver.chooseExit(train, run.board, next, entry);
        if (exit < 0) {
            // A dead end: the locomotive stops on the edge of the last cell
            // it could reach and the train is wrecked there.
            crashTrain(train, run);
            blocked = true;
            break;
        }
        train.appendPathCell(exit);
        run.driver.enteredCell(train, run.board);
        passCellMiddle(train, run, step);
        newHead = step + train.headDistance;
    }
    if (!blocked) {
        train.headDistance = newHead;
    }
}

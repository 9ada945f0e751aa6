// The search player's train: movement along the path in ticks, the gap and
// speed items, the middle-of-cell events and the crash test, measured as
// the game measures its train.
#include "level_train.h"

#include <cmath>

namespace packtools {

namespace {

constexpr double TICK_MS = 16.0;
constexpr double TICK_SECONDS = TICK_MS / 1000.0;
constexpr double STRAIGHT = 40.0;
constexpr double CURVE = 31.416;
constexpr double START_HEAD = 79.6;
constexpr double RADIUS = 20.0;
constexpr double HALF_CELL = 20.0;
constexpr double ANGLE_PER_PIXEL = 0.04999988307852358;
constexpr double NORMAL_GAP = 13.0;
constexpr double SHRUNK_GAP = 4.0;
constexpr double GAP_RATE = 0.8;
constexpr double SPEED_RATE = 0.025;  // pixels per second, per millisecond
constexpr double EFFECT_MS = 10000.0;
constexpr double CRASH_SQUARED = 1024.0;
constexpr double AXLE_INSET = 11.0;
constexpr int MAX_ELEMENTS = MAX_WAGONS + ENGINE_AND_TENDER;

struct Point {
    double x;
    double y;
};

SimCell& at(SimState& s, long index) { return s.path[index % RING]; }
const SimCell& at(const SimState& s, long index) { return s.path[index % RING]; }

Point positionAt(const SimState& s, double d) {
    long k = s.newest;
    long oldest = s.newest - RING + 1;
    while (k > 0 && k > oldest && at(s, k - 1).end > d) {
        --k;
    }
    const SimCell& c = at(s, k);
    double rem = c.end - d;
    double x0 = cellColumn(c.cell) * CELL_SIZE;
    double y0 = cellRow(c.cell) * CELL_SIZE;
    double x1 = x0 + CELL_SIZE;
    double y1 = y0 + CELL_SIZE;
    double a = rem * ANGLE_PER_PIXEL;
    double ca = RADIUS * std::cos(a);
    double sa = RADIUS * std::sin(a);
    switch (c.entry * SIDE_COUNT + c.exit) {
    case DIR_LEFT * SIDE_COUNT + DIR_RIGHT: return {x1 - rem, y0 + HALF_CELL};
    case DIR_RIGHT * SIDE_COUNT + DIR_LEFT: return {x0 + rem, y0 + HALF_CELL};
    case DIR_UP * SIDE_COUNT + DIR_DOWN: return {x0 + HALF_CELL, y1 - rem};
    case DIR_DOWN * SIDE_COUNT + DIR_UP: return {x0 + HALF_CELL, y0 + rem};
    case DIR_LEFT * SIDE_COUNT + DIR_UP: return {x0 + ca, y0 + sa};
    case DIR_LEFT * SIDE_COUNT + DIR_DOWN: return {x0 + ca, y1 - sa};
    case DIR_RIGHT * SIDE_COUNT + DIR_UP: return {x1 - ca, y0 + sa};
    case DIR_RIGHT * SIDE_COUNT + DIR_DOWN: return {x1 - ca, y1 - sa};
    case DIR_UP * SIDE_COUNT + DIR_LEFT: return {x0 + sa, y0 + ca};
    case DIR_UP * SIDE_COUNT + DIR_RIGHT: return {x1 - sa, y0 + ca};
    case DIR_DOWN * SIDE_COUNT + DIR_LEFT: return {x0 + sa, y1 - ca};
    default: return {x1 - sa, y1 - ca};
    }
}

double squaredDistance(Point a, Point b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// The locomotive's front axle against both axles of every other element.
bool crashes(const SimState& s) {
    Point front = positionAt(s, s.head - AXLE_INSET);
    double offset = ENGINE_LENGTH + s.gap;
    for (int i = 1; i < s.elements; ++i) {
        double length = i == 1 ? TENDER_LENGTH : WAGON_LENGTH;
        Point a = positionAt(s, s.head - (offset + AXLE_INSET));
        Point b = positionAt(s, s.head - (offset + length - AXLE_INSET));
        if (squaredDistance(a, front) < CRASH_SQUARED || squaredDistance(b, front) <= CRASH_SQUARED) {
            return true;
        }
        offset += length + s.gap;
    }
    return false;
}

// The items of one cell, then the crash test, as the front passes its middle.
Outcome cellEvent(SimState& s, int cell) {
    uint8_t& code = s.board[cell];
    switch (code) {
    case CELL_WAGON:
        code = CELL_RAIL;
        if (s.elements < MAX_ELEMENTS) {
            ++s.elements;
        }
        if (--s.wagonsLeft == 0) {
            return OUTCOME_WON;
        }
        break;
    case CELL_STRETCH:
        code = CELL_RAIL;
        if (s.time < s.shrinkUntil) {
            s.shrinkUntil = s.time - 1;
        } else {
            s.stretchUntil = s.time + EFFECT_MS;
        }
        break;
    case CELL_SHRINK:
        code = CELL_RAIL;
        if (s.time < s.stretchUntil) {
            s.stretchUntil = s.time - 1;
        } else {
            s.shrinkUntil = s.time + EFFECT_MS;
        }
        break;
    case CELL_SPEED:
        code = CELL_RAIL;
        s.speedUntil = s.time + EFFECT_MS;
        break;
    default:
        break;
    }
    return crashes(s) ? OUTCOME_LOST : OUTCOME_JUNCTION;
}

void evolveGapAndSpeed(SimState& s, double baseSpeed) {
    double v = s.speed;
    double n = s.elements;
    double grow = GAP_RATE * v / n * TICK_SECONDS;
    double close = GAP_RATE * v / (n - 1) * TICK_SECONDS;
    if (s.time < s.shrinkUntil) {
        s.gap = s.gap > SHRUNK_GAP ? std::fmax(SHRUNK_GAP, s.gap - close) : s.gap;
    } else if (s.gap < NORMAL_GAP) {
        s.gap = std::fmin(NORMAL_GAP, s.gap + grow);
    }
    if (s.time < s.stretchUntil) {
        s.gap = s.gap < STRETCHED_GAP ? std::fmin(STRETCHED_GAP, s.gap + grow) : s.gap;
    } else if (s.gap > NORMAL_GAP) {
        s.gap = std::fmax(NORMAL_GAP, s.gap - close);
    }
    if (s.time < s.speedUntil) {
        s.speed = std::fmin(2 * baseSpeed, v + TICK_MS * SPEED_RATE);
    } else {
        s.speed = std::fmax(baseSpeed, v - TICK_MS * SPEED_RATE);
    }
}

// Runs the middle events of every cell the front has passed.
Outcome passMiddles(SimState& s) {
    while (s.eventsDone < s.newest) {
        long index = s.eventsDone + 1;
        double middle = (at(s, index - 1).end + at(s, index).end) / 2;
        if (middle > s.head) {
            break;
        }
        s.eventsDone = index;
        Outcome outcome = cellEvent(s, at(s, index).cell);
        if (outcome != OUTCOME_JUNCTION) {
            return outcome;
        }
    }
    return OUTCOME_JUNCTION;
}

// Moves the front by `step`, stopping on the edge of a cell whose exit the
// player chooses; `pendingStep` then keeps the rest of the step.
Outcome move(SimState& s, double step, bool& atJunction) {
    atJunction = false;
    while (step > 0) {
        const SimCell& newest = at(s, s.newest);
        double room = newest.end - s.head;
        if (step <= room) {
            s.head += step;
            return passMiddles(s);
        }
        s.head = newest.end;
        step -= room;
        Outcome outcome = passMiddles(s);
        if (outcome != OUTCOME_JUNCTION) {
            return outcome;
        }
        int next = newest.cell + directionStep(newest.exit);
        int entry = oppositeSide(newest.exit);
        int exits = openExitCount(s.board, next, entry);
        if (exits == 0) {
            return OUTCOME_LOST;
        }
        if (exits > 1) {
            s.pendingStep = step;
            atJunction = true;
            return OUTCOME_JUNCTION;
        }
        for (int d = 0; d < SIDE_COUNT; ++d) {
            if (exitOpen(s.board, next, entry, d)) {
                appendCell(s, d);
                break;
            }
        }
    }
    return passMiddles(s);
}

}  // namespace

const SimCell& pathAt(const SimState& s, long index) { return at(s, index); }

void appendCell(SimState& s, int exit) {
    const SimCell& last = at(s, s.newest);
    SimCell next;
    next.cell = last.cell + directionStep(last.exit);
    next.entry = oppositeSide(last.exit);
    next.exit = exit;
    next.end = last.end + (oppositeSide(next.entry) == exit ? STRAIGHT : CURVE);
    ++s.newest;
    at(s, s.newest) = next;
    ++s.cellsTravelled;
}

Outcome run(SimState& s, const PlayOptions& options) {
    bool atJunction = false;
    double step = s.pendingStep;
    s.pendingStep = 0;
    for (;;) {
        if (step > 0) {
            Outcome outcome = move(s, step, atJunction);
            if (outcome != OUTCOME_JUNCTION || atJunction) {
                return outcome;
            }
        }
        if (s.cellsTravelled > options.maxCells) {
            return OUTCOME_LOST;
        }
        s.time += TICK_MS;
        step = s.speed * TICK_SECONDS;
        evolveGapAndSpeed(s, options.baseSpeed);
    }
}

std::unique_ptr<SimState> startState(const Level& level, const PlayOptions& options) {
    auto s = std::make_unique<SimState>();
    for (int cell = 0; cell < CELL_COUNT; ++cell) {
        uint8_t code = level.cells[cell];
        s->board[cell] = code == CELL_LIFE ? uint8_t{CELL_RAIL} : code;
        s->wagonsLeft += code == CELL_WAGON;
    }
    int d = level.startDirection;
    int start = level.startRow * BOARD_COLUMNS + level.startColumn;
    s->path[0] = {start - directionStep(d), STRAIGHT, oppositeSide(d), d};
    s->newest = 0;
    appendCell(*s, d);
    appendCell(*s, d);
    s->eventsDone = 1;
    s->cellsTravelled = 0;
    s->head = START_HEAD;
    s->gap = NORMAL_GAP;
    s->speed = options.baseSpeed;
    s->elements = ENGINE_AND_TENDER;
    return s;
}

}  // namespace packtools

// The train's body: every element at its distance behind the front tip,
// its axle points, its heading and picture frame, and the ends its
// couplings join.
#include <cmath>
#include <cstring>

#include "game/rules/rules.h"
#include "game/rules/rules_local.h"

namespace {
constexpr float REM_AT_EXIT_EDGE = 0.04f;
constexpr double DEGREES_PER_RADIAN = 57.29577951308232;
constexpr double PI = 3.14159265358979323846;

// Frames of an element sprite: 40 per axis heading, chosen by position,
// then one per 2.25 degrees for every other heading.
constexpr int32_t FRAMES_PER_AXIS = 40;
constexpr int32_t FRAME_UP = 0;
constexpr int32_t FRAME_DOWN = 40;
constexpr int32_t FRAME_LEFT = 80;
constexpr int32_t FRAME_RIGHT = 120;
constexpr int32_t FRAME_ANGLED = 160;
constexpr int32_t ANGLED_FRAME_LAST = 159;
constexpr double ANGLED_FRAMES_NUMERATOR = 4.0;  // 4/9 frame per degree
constexpr double ANGLED_FRAMES_DENOMINATOR = 9.0;
constexpr float HEADING_LEFT = 90.0f;
constexpr float HEADING_RIGHT = 270.0f;
constexpr float HALF_TURN = 180.0f;
constexpr int32_t T_UP = 0;
constexpr int32_t T_LEFT = 90;
constexpr int32_t T_DOWN = 180;
constexpr int32_t T_RIGHT = 270;

// Whether f == 0.0f, told by its bits: true for both zeros and for nothing
// else (a NaN is not zero either way), without the library call a float
// comparison costs where floating point is emulated.
bool isZero(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return (bits << 1) == 0;
}

// The frame of an axis group, counted from a position that may lie off the
// board's left or top edge.
int32_t axisFrame(int32_t coordinate) {
    int32_t f = (coordinate + HALF_CELL) % FRAMES_PER_AXIS;
    return f < 0 ? f + FRAMES_PER_AXIS : f;
}

ScreenPoint pointInCell(const PathCell& p, float rem) {
    const int32_t x0 = cellColumn(p.cell) * CELL_SIZE;
    const int32_t y0 = cellRow(p.cell) * CELL_SIZE;
    const int32_t x1 = x0 + CELL_SIZE;
    const int32_t y1 = y0 + CELL_SIZE;
    const int32_t in = p.entrySide;
    const int32_t out = p.exitSide;
    if (!isDirection(in) || !isDirection(out) || in == out) {
        return {x0 + HALF_CELL, y0 + HALF_CELL};
    }
    if (out == oppositeOf(in)) {
        switch (in) {
        case DIR_LEFT:
            return {static_cast<int32_t>(static_cast<float>(x1) - rem), y0 + HALF_CELL};
        case DIR_RIGHT:
            return {static_cast<int32_t>(static_cast<float>(x0) + rem), y0 + HALF_CELL};
        case DIR_UP:
            return {x0 + HALF_CELL, static_cast<int32_t>(static_cast<float>(y1) - rem)};
        default:
            return {x0 + HALF_CELL, static_cast<int32_t>(static_cast<float>(y0) + rem)};
        }
    }
    const bool entersSideways = in == DIR_LEFT || in == DIR_RIGHT;
    const int32_t horizontalSide = entersSideways ? in : out;
    const int32_t verticalSide = entersSideways ? out : in;
#if defined(__SOFTFP__)
    // Without floating point, the same pixels in whole numbers where they
    // are certain: a point strictly between two whole pixels lies at the
    // lower one from the cell's top or left and below the upper one from
    // its bottom or right.
    int32_t cosinePixels, sinePixels;
    if (x0 >= 0 && y0 >= 0 && curvePixels(rem, cosinePixels, sinePixels)) {
        const int32_t across = entersSideways ? cosinePixels : sinePixels;
        const int32_t along = entersSideways ? sinePixels : cosinePixels;
        return {horizontalSide == DIR_LEFT ? x0 + across : x1 - across - 1,
                verticalSide == DIR_UP ? y0 + along : y1 - along - 1};
    }
#endif
    const double a = rem * CURVE_ANGLE_PER_PIXEL;
    const double r = CURVE_RADIUS;
    const double across = r * (entersSideways ? std::cos(a) : std::sin(a));
    const double along = r * (entersSideways ? std::sin(a) : std::cos(a));
    const double x = horizontalSide == DIR_LEFT ? x0 + across : x1 - across;
    const double y = verticalSide == DIR_UP ? y0 + along : y1 - along;
    return {static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

// Distance at which the oldest kept path cell begins; the train is not
// drawn before it.
double keptHistoryStart(const Train& train) {
    return static_cast<double>(train.path[0].endDistance) - wayLength(train.path[0]);
}

// The point `behind` pixels back from the middle of the oldest kept cell's
// entry side, on the straight line the train came in by.
ScreenPoint pointBehindHistory(const PathCell& oldest, double behind) {
    const int32_t x0 = cellColumn(oldest.cell) * CELL_SIZE;
    const int32_t y0 = cellRow(oldest.cell) * CELL_SIZE;
    const int32_t back = static_cast<int32_t>(behind);
    switch (oldest.entrySide) {
    case DIR_LEFT:
        return {x0 - back, y0 + HALF_CELL};
    case DIR_RIGHT:
        return {x0 + CELL_SIZE + back, y0 + HALF_CELL};
    case DIR_UP:
        return {x0 + HALF_CELL, y0 - back};
    default:
        return {x0 + HALF_CELL, y0 + CELL_SIZE + back};
    }
}
}  // namespace

ScreenPoint elementEnd(int32_t mx, int32_t my, int32_t half, double angle) {
    return {mx - static_cast<int32_t>(half * std::sin(angle)),
            my - static_cast<int32_t>(half * std::cos(angle))};
}

ScreenPoint elementRearEnd(int32_t mx, int32_t my, int32_t half, float angle) {
    return elementEnd(mx, my, half, static_cast<double>(angle) + PI);
}

float headingRadians(float degrees) {
    return static_cast<float>(static_cast<double>(degrees) * PI / HALF_TURN);
}

int32_t elementLength(const TrainRules& rules, int32_t kind) {
    return kind == KIND_TENDER ? rules.tenderLength : rules.elementLength;
}

float headingDegrees(ScreenPoint front, ScreenPoint rear) {
    const int32_t fx = front.x, fy = front.y, rx = rear.x, ry = rear.y;
    float theta;
    if (fx <= rx) {
        if (fy == ry) {
            return HEADING_LEFT;
        }
        float q = static_cast<float>(rx - fx) / static_cast<float>(ry - fy);
        theta = static_cast<float>(std::atan(static_cast<double>(q)) * DEGREES_PER_RADIAN);
        if (ry - fy < 0) {
            theta += HALF_TURN;
        }
    } else {
        if (fy == ry) {
            return HEADING_RIGHT;
        }
        float q = static_cast<float>(fx - rx) / static_cast<float>(fy - ry);
        theta = static_cast<float>(std::atan(static_cast<double>(q)) * DEGREES_PER_RADIAN + HALF_TURN);
        if (fy - ry < 0) {
            theta += HALF_TURN;
        }
    }
    return theta;
}

int32_t elementFrame(float theta, int32_t mx, int32_t my) {
    switch (static_cast<int32_t>(theta)) {
    case T_UP:
        return FRAME_UP + axisFrame(my);
    case T_DOWN:
        return FRAME_DOWN + axisFrame(my);
    case T_LEFT:
        return FRAME_LEFT + axisFrame(mx);
    case T_RIGHT:
        return FRAME_RIGHT + axisFrame(mx);
    default:
        break;
    }
    int32_t n = static_cast<int32_t>(static_cast<double>(theta) * ANGLED_FRAMES_NUMERATOR /
                                     ANGLED_FRAMES_DENOMINATOR);
    return n > ANGLED_FRAME_LAST ? FRAME_ANGLED : FRAME_ANGLED + n;
}

// positionAt with its walk down the path starting at cell k instead of the
// newest one; k must not lie before d's cell, and is left on it. The path's
// end distances only grow, so a walk from any such k stops on the same
// cell, and the train's points, placed from the front tip backwards, can
// each start where the one before stopped: the whole train costs one walk
// down the path rather than one per point.
static ScreenPoint positionFrom(const Train& train, float d, int32_t& k) {
    if (k < train.headIndex && train.path[k].endDistance <= d) {
        k = train.headIndex;  // a start past d's cell: walk from the newest
    }
    while (k > 0 && train.path[k - 1].endDistance > d) {
        --k;
    }
    const PathCell& p = train.path[k];
    float rem = p.endDistance - d;
    if (isZero(rem)) {
        rem = REM_AT_EXIT_EDGE;
    }
    return pointInCell(p, rem);
}

ScreenPoint positionAt(const Train& train, float d) {
    int32_t k = train.headIndex;
    return positionFrom(train, d, k);
}

void placeBodies(Train& train, const TrainRules& rules, float gap) {
    const double historyStart = keptHistoryStart(train);
    float s = 0.0f;
    int32_t pathCell = train.headIndex;
    for (int32_t i = 0; i < train.elementCount; ++i) {
        const int32_t length = elementLength(rules, train.elementKinds[i]);
        ElementBody& body = train.bodies[i];
        const float frontDistance = train.headDistance - (s + static_cast<float>(rules.axleInset));
        const float rearDistance =
            train.headDistance - (s + static_cast<float>(length) - static_cast<float>(rules.axleInset));
        s = s + static_cast<float>(length) + gap;
        if (rearDistance < historyStart) {
            // Beyond the kept path: it cannot be hit (placeBehindKeptPath
            // says where it is drawn right after the start).
            body.frontX = body.frontY = body.rearX = body.rearY = UNPLACED;
            continue;
        }
        const ScreenPoint front = positionFrom(train, frontDistance, pathCell);
        const ScreenPoint rear = positionFrom(train, rearDistance, pathCell);
        body.frontX = front.x;
        body.frontY = front.y;
        body.rearX = rear.x;
        body.rearY = rear.y;
    }
}

bool placeBehindKeptPath(const Train& train, const TrainRules& rules, float gap, int32_t index,
                         ScreenPoint& front, ScreenPoint& rear) {
    // Once the path has forgotten its first cells, the cars beyond it are
    // hidden under the rails that are no longer kept.
    if (train.path[0].endDistance != FIRST_PATH_END_DISTANCE) {
        return false;
    }
    float s = 0.0f;
    for (int32_t i = 0; i < index; ++i) {
        s = s + static_cast<float>(elementLength(rules, train.elementKinds[i])) + gap;
    }
    const int32_t length = elementLength(rules, train.elementKinds[index]);
    const double historyStart = keptHistoryStart(train);
    const float frontDistance = train.headDistance - (s + static_cast<float>(rules.axleInset));
    const float rearDistance =
        train.headDistance - (s + static_cast<float>(length) - static_cast<float>(rules.axleInset));
    if (rearDistance >= historyStart) {
        return false;
    }
    int32_t pathCell = train.headIndex;
    front = frontDistance >= historyStart ? positionFrom(train, frontDistance, pathCell)
                                          : pointBehindHistory(train.path[0], historyStart - frontDistance);
    rear = pointBehindHistory(train.path[0], historyStart - rearDistance);
    return true;
}

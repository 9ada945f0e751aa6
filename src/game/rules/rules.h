// The rules of the train, in one place for the game and the level checker's
// search player: the cells and their exits, the path
// and the positions along it, the measures of the train, the gap and speed
// items, the items of each cell and the crash test. Nothing here reads a
// clock, a global or the sound: the time comes in as arguments, and what
// happens (an item collected, a crash, a level won) goes out to whoever
// runs the rules.
#pragma once

#include <cstdint>

#include "data/data.h"
#include "game/rules/items.h"

constexpr int PATH_CAPACITY = 256;
constexpr int MAX_TRAIN_ELEMENTS = 256;

// The measures and timings of play. The game plays GAME_RULES; the level
// checker's player takes a copy, so that a test can change one of them.
struct TrainRules {
    float normalGap;  // pixels of path between two elements
    float shrunkGap;
    float stretchedGap;
    double gapRate;            // share of the speed the gap changes by
    double speedChangePerMs;   // pixels per second gained or lost per ms
    double speedCapFactor;     // the speed item's top speed, times the base
    int32_t effectDurationMs;  // of the stretch, shrink and speed items
    int32_t endPhaseMs;        // after a crash or the last wagon
    float crashDistance;       // axle points closer than this touch
    int32_t elementLength;     // the locomotive and every wagon
    int32_t tenderLength;
    int32_t axleInset;  // from each end of an element to its axle
};

// Each value under its field's name; the order is the struct's.
constexpr TrainRules GAME_RULES = {
    /* normalGap */ 13.0f,
    /* shrunkGap */ 4.0f,
    /* stretchedGap */ 27.0f,
    /* gapRate */ 0.8,
    /* speedChangePerMs */ 0.025,
    /* speedCapFactor */ 2.0,
    /* effectDurationMs */ 10000,
    /* endPhaseMs */ 3000,
    /* crashDistance */ 32.0f,
    /* elementLength */ 40,
    /* tenderLength */ 36,
    /* axleInset */ 11,
};

// One frame of play: the game stretches every frame of every loop to at
// least this (at most 62.5 frames per second), and the level checker's
// player moves the train by exactly this each tick.
constexpr int32_t PLAY_FRAME_MS = 16;

// The look-ahead walks at most this many cells to the next junction: a
// closed loop of rails has none.
constexpr int32_t LOOK_AHEAD_LIMIT = 255;

// What each difficulty changes: the train's base speed, and the odds of the
// extra lives (they stay on the board in one attempt out of this many).
struct Difficulty {
    double speed;  // pixels per second
    int32_t extraLifeOdds;
};
constexpr Difficulty DIFFICULTIES[DIFFICULTY_COUNT] = {
    {80.0, 5},    // DIFFICULTY_EASY
    {120.0, 9},   // DIFFICULTY_MEDIUM
    {180.0, 15},  // DIFFICULTY_HARD
};
// The preference record starts the train as a medium level starts it.
static_assert(DIFFICULTIES[DIFFICULTY_MEDIUM].speed == DEFAULT_SPEED, "the record's speed at start-up");
static_assert(GAME_RULES.normalGap == DEFAULT_WAGON_GAP, "the record's gap at start-up");
// A stored value that is no difficulty (a hand-edited preference file)
// plays at the medium speed with the hard odds.
constexpr Difficulty UNKNOWN_DIFFICULTY = {DIFFICULTIES[DIFFICULTY_MEDIUM].speed,
                                           DIFFICULTIES[DIFFICULTY_HARD].extraLifeOdds};
constexpr const Difficulty& difficultyOf(int32_t stored) {
    return stored >= 0 && stored < DIFFICULTY_COUNT ? DIFFICULTIES[stored] : UNKNOWN_DIFFICULTY;
}

// Lengths of the way through one cell, edge midpoint to edge midpoint.
constexpr double STRAIGHT_WAY_LENGTH = 40.0;
constexpr double CURVED_WAY_LENGTH = 31.416;  // a quarter circle of radius 20
constexpr int32_t HALF_CELL = CELL_SIZE / 2;

// A fresh train: the cell behind the start ends at 40, and the front tip
// stands 0.4 pixels before the far edge of the start cell.
constexpr float FIRST_PATH_END_DISTANCE = 40.0f;
constexpr float FRESH_HEAD_DISTANCE = 79.6f;
constexpr int32_t FRESH_TRAIN_ELEMENTS = 2;
constexpr int32_t KIND_LOCOMOTIVE = 0;
constexpr int32_t KIND_TENDER = 1;
// The four kinds of wagon, which are also their pictures' SpriteIds.
constexpr int32_t KIND_WAGON_FIRST = 2;
constexpr int32_t KIND_WAGON_LAST = 5;
constexpr float APPEAR_DONE = 50.0f;
// Coordinate of a body point never placed: off the board.
constexpr int32_t UNPLACED = -10;

// When the path ring is full the oldest 50 cells are dropped at once.
constexpr int32_t PATH_DROP_ON_COMPACT = 50;

// ---------------------------------------------------------------------------
// Cells and directions.

inline int32_t cellColumn(int32_t cell) { return cell % BOARD_COLUMNS; }
inline int32_t cellRow(int32_t cell) { return cell / BOARD_COLUMNS; }
inline int32_t cellCentreX(int32_t cell) { return cellColumn(cell) * CELL_SIZE + HALF_CELL; }
inline int32_t cellCentreY(int32_t cell) { return cellRow(cell) * CELL_SIZE + HALF_CELL; }
inline bool isBoardCell(int32_t cell) { return cell >= 0 && cell < CELL_COUNT; }
inline bool isDirection(int32_t d) { return d >= DIR_LEFT && d <= DIR_DOWN; }

// The change of cell index one step in `direction` makes: -1, +1, -17, +17
// (0 for a value that is no direction).
int32_t cellStep(int32_t direction);
// The opposite direction (a value that is no direction comes back as is).
int32_t oppositeOf(int32_t direction);
// The neighbour of a board cell in direction d, or -1 when it lies off the
// board (no wrap across the edges).
int32_t neighbourCell(int32_t cell, int32_t d);
// The train runs onto every cell that is not empty, whatever its code: a
// code no item has is rail to it.
template <typename Code>
constexpr bool trainRunsOnto(Code code) {
    return code != CELL_EMPTY;
}
// True when a train standing in `cell`, entered through `entrySide`, may
// leave towards d: never back, never off the board, only onto a rail. The
// game asks it of its board, the level checker of a level's cells.
template <typename Code>
bool isExitOpen(const Code board[CELL_COUNT], int32_t cell, int32_t entrySide, int32_t d) {
    if (d == entrySide) {
        return false;
    }
    int32_t next = neighbourCell(cell, d);
    return next >= 0 && trainRunsOnto(board[next]);
}
// The first open exit of turnOrder, or -1 for none.
int32_t firstOpenExit(const int32_t turnOrder[4], const int32_t board[CELL_COUNT], int32_t cell,
                      int32_t entrySide);

// Which of a cell's four neighbours on the board are rail, as the rail
// pieces are chosen by: up 8, down 4, left 2, right 1.
constexpr int32_t NEIGHBOUR_UP = 8;
constexpr int32_t NEIGHBOUR_DOWN = 4;
constexpr int32_t NEIGHBOUR_LEFT = 2;
constexpr int32_t NEIGHBOUR_RIGHT = 1;
template <typename Code>
int32_t railNeighbourMask(const Code board[CELL_COUNT], int32_t cell) {
    auto railAt = [board](int32_t c) { return c >= 0 && isRailCode(board[c]); };
    int32_t mask = 0;
    if (railAt(neighbourCell(cell, DIR_UP))) mask |= NEIGHBOUR_UP;
    if (railAt(neighbourCell(cell, DIR_DOWN))) mask |= NEIGHBOUR_DOWN;
    if (railAt(neighbourCell(cell, DIR_LEFT))) mask |= NEIGHBOUR_LEFT;
    if (railAt(neighbourCell(cell, DIR_RIGHT))) mask |= NEIGHBOUR_RIGHT;
    return mask;
}

// ---------------------------------------------------------------------------
// The train record.

// One entered cell of the train's path.
struct PathCell {
    int32_t cell;       // row * 17 + column
    float endDistance;  // path distance at which the train leaves the cell
    uint8_t entrySide;  // Direction code of the side entered through
    uint8_t exitSide;
};

// One train element: its two axle points as last placed, and its
// appearance animation (0 to 50; 50 = finished).
struct ElementBody {
    int32_t frontX;
    int32_t frontY;
    int32_t rearX;
    int32_t rearY;
    float appear;
};

struct Train {
    int32_t shrinkUntil;  // playTime deadlines of the effects; 0 = none
    int32_t stretchUntil;
    int32_t speedUntil;
    int32_t headIndex;     // newest entry of path
    int32_t junctionCell;  // next junction ahead, -1 until computed
    int32_t junctionEntrySide;
    int32_t endTime;  // tick at which the end phase is over; -1 running
    uint8_t levelWon;
    float headDistance;  // path distance of the locomotive's front tip
    PathCell path[PATH_CAPACITY];
    int32_t elementCount;                      // 2 to 256
    int32_t elementKinds[MAX_TRAIN_ELEMENTS];  // also the element's SpriteId
    ElementBody bodies[MAX_TRAIN_ELEMENTS];
    float lastStepMs;

    // Places a fresh locomotive and tender on `startCell`, heading `direction`.
    void reset(int32_t startCell, int32_t direction);
    // Adds the cell after the newest one, compacting the ring when full.
    void appendPathCell(int32_t exitSide);
};

// The gap and the speed of a train in play; the game keeps them in the
// preference record.
struct TrainMotion {
    float gap;
    double speed;      // pixels per second
    double baseSpeed;  // the difficulty's speed
};

inline bool isStraightWay(const PathCell& p) { return p.exitSide == oppositeOf(p.entrySide); }
inline double wayLength(const PathCell& p) {
    return isStraightWay(p) ? STRAIGHT_WAY_LENGTH : CURVED_WAY_LENGTH;
}

// Only a train reset can put a newest cell that is not really next to the
// one before it: the cell ahead of a start that faces the board's edge.
inline bool newestCellIsAdjacent(const Train& train) {
    const PathCell& before = train.path[train.headIndex - 1];
    return neighbourCell(before.cell, before.exitSide) == train.path[train.headIndex].cell;
}

inline bool isPlaced(const ElementBody& b) {
    return !(b.frontX == UNPLACED && b.frontY == UNPLACED && b.rearX == UNPLACED && b.rearY == UNPLACED);
}

// ---------------------------------------------------------------------------
// Running the rules.

enum RuleEventKind : int32_t {
    EVENT_ITEM,   // `item` is the cell code collected
    EVENT_CRASH,  // a dead end or the train's own cars
    EVENT_WON,    // the last wagon is collected
};

struct RuleEvent {
    RuleEventKind kind;
    int32_t item;
};

// Whoever runs the rules: steers the train and hears what happens.
class TrainDriver {
public:
    virtual ~TrainDriver() = default;
    // Asked for the exit of every cell the front enters; -1 for a dead end.
    virtual int32_t chooseExit(const Train& train, const int32_t board[CELL_COUNT], int32_t cell,
                               int32_t entrySide) = 0;
    // Told after every cell the front enters.
    virtual void enteredCell(Train& train, const int32_t board[CELL_COUNT]) = 0;
    // Told of every item collected, crash and level won, in their order.
    virtual void happened(const RuleEvent& event) = 0;
    // A number of 0 or more, as std::rand gives: the kind of a new wagon.
    virtual int32_t roll() = 0;
};

// One running of the rules: the train's world and the moment. `playTime`
// is the play time the items' deadlines count in; `now` is the clock the
// end phase counts in.
struct RulesRun {
    const TrainRules& rules;
    int32_t* board;
    TrainMotion& motion;
    int32_t playTime;
    int32_t now;
    TrainDriver& driver;
};

// Once per running frame: one movement step of elapsedMs. A dead end, or a
// start facing the board's edge, wrecks the train on the edge it cannot
// pass.
void advanceTrain(Train& train, RulesRun& run, int32_t elapsedMs);
// Called by advanceTrain for every stretch of `step` pixels the front tip
// travels: the item of the newest cell when its middle is passed, then the
// crash test against the cars as placed last.
void passCellMiddle(Train& train, RulesRun& run, float step);
// The locomotive has run into a dead end or into its own cars: a crash and
// the end phase, unless an end phase already runs.
void crashTrain(Train& train, RulesRun& run);
// Appends a wagon of a kind other than the car before it (picked by `roll`);
// a train of 256 elements takes no more.
void addWagon(Train& train, int32_t roll);

// At the start of every attempt at `level`, in the game and in the level
// checker alike: `board` gets the level's cells, its extra lives kept only
// when `extraLivesStay` (the caller rolls the difficulty's odds), and a
// fresh train stands on the level's start. A start direction outside the
// four (never written by the editor) heads left. Returns the direction the
// train heads.
int32_t setUpAttempt(const Level& level, bool extraLivesStay, int32_t board[CELL_COUNT], Train& train);
// The gap and the speeds of the train at an attempt's start.
TrainMotion freshMotion(const TrainRules& rules, double baseSpeed);

// ---------------------------------------------------------------------------
// The train's body.

struct ScreenPoint {
    int32_t x;
    int32_t y;
};
// The LogicalScreen point at path distance d; never reads before the
// oldest kept path cell.
ScreenPoint positionAt(const Train& train, float d);
// Once per drawn frame, before the next step tests a crash: the axle points
// of every element `gap` pixels apart; cars beyond the kept path get
// off-board points and cannot be hit.
void placeBodies(Train& train, const TrainRules& rules, float gap);
// Called by the drawing for an element placeBodies left unplaced: while the
// kept path still begins where the train was set up (a wagon picked up
// right after the start), sets where the element stands on the straight
// line behind the oldest kept cell, the way the train came in, and returns
// true; it stays off the rails the crash test knows. False otherwise.
bool placeBehindKeptPath(const Train& train, const TrainRules& rules, float gap, int32_t index,
                         ScreenPoint& front, ScreenPoint& rear);
// The length of an element of `kind`.
int32_t elementLength(const TrainRules& rules, int32_t kind);
// The heading of an element in degrees (0 up, 90 left, 180 down, 270
// right), from its rear axle point towards its front one.
float headingDegrees(ScreenPoint front, ScreenPoint rear);
// The heading in radians, as the couplings are drawn.
float headingRadians(float degrees);
// The picture frame of an element sprite for a heading and a midpoint.
int32_t elementFrame(float theta, int32_t mx, int32_t my);
// The end of an element, half its length from its midpoint towards angle.
ScreenPoint elementEnd(int32_t mx, int32_t my, int32_t half, double angle);
// The other end of an element.
ScreenPoint elementRearEnd(int32_t mx, int32_t my, int32_t half, float angle);

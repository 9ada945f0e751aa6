// The game: the records of the game being played and the level set-up,
// steering at junctions, movement along the rails, the rules of each cell,
// the train's body, the drawing of the board and of each frame, and the
// play loop.
#pragma once

#include <cstdint>

#include "app/app.h"
#include "data/data.h"

struct DrawList;

constexpr int PATH_CAPACITY = 256;
constexpr int MAX_TRAIN_ELEMENTS = 256;

// One entered cell of the train's path.
struct PathCell {
    int32_t cell;        // row * 17 + column
    float endDistance;   // path distance at which the train leaves the cell
    uint8_t entrySide;   // Direction code of the side entered through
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
    int32_t shrinkUntil;       // playTime deadlines of the effects; 0 = none
    int32_t stretchUntil;
    int32_t speedUntil;
    int32_t headIndex;         // newest entry of path
    int32_t junctionCell;      // next junction ahead, -1 until computed
    int32_t junctionEntrySide;
    int32_t endTime;           // tick at which the end phase is over; -1 running
    uint8_t levelWon;
    float headDistance;        // path distance of the locomotive's front tip
    PathCell path[PATH_CAPACITY];
    int32_t elementCount;      // 2 to 256
    int32_t elementKinds[MAX_TRAIN_ELEMENTS];  // also the element's SpriteId
    ElementBody bodies[MAX_TRAIN_ELEMENTS];
    float lastStepMs;

    // Places a fresh locomotive and tender on `startCell`, heading `direction`.
    void reset(int32_t startCell, int32_t direction);
    // Adds the cell after the newest one, compacting the ring when full.
    void appendPathCell(int32_t exitSide);
};

struct GameSession {
    uint8_t paused;
    int32_t playTime;       // ms of running play in this attempt
    int32_t heldKey;        // SDL key symbol counted as held, 0 for none
    int32_t turnOrder[4];   // Directions in the order the train tries them
    int32_t board[CELL_COUNT];
    Train train;
    int32_t screenshotCounter;
    int32_t page;
    uint8_t showHelp;
};

// The game being played; set up as by constructGameSession before the
// program's entry point runs.
extern GameSession gameSession;
// Arrow keys held in play: up 1, down 2, left 4, right 8.
extern uint32_t arrowKeysHeld;

// ---------------------------------------------------------------------------
// Records and level set-up.

// The change of cell index one step in `direction` makes: -1, +1, -17, +17
// (0 for a value that is no direction).
int32_t cellStep(int32_t direction);
// The opposite direction (a value that is no direction comes back as is).
int32_t oppositeOf(int32_t direction);
// Puts d first in turnOrder; the other entries keep their order.
void moveToFront(int32_t turnOrder[4], int32_t d);
// Puts d last in turnOrder; the other entries keep their order.
void moveToBack(int32_t turnOrder[4], int32_t d);
// The state at program start (a train on cell 127 heading right); also
// sets the preferences' wagonGap to 13.
void constructGameSession(GameSession& game);
// Called by the play loop before every attempt: copies level `levelIndex`
// of the pack into the session and starts a fresh attempt at it with the
// difficulty's speed and extra-life roll; draws the board canvas. An index
// outside the pack's slots uses slot 0.
void setUpLevel(GameSession& game, int32_t levelIndex);

// ---------------------------------------------------------------------------
// Steering and junction look-ahead.

// True when a train standing in `cell`, entered through `entrySide`, may
// leave towards d: never back, never off the board, only onto a rail.
bool isExitOpen(const int32_t board[CELL_COUNT], int32_t cell, int32_t entrySide, int32_t d);
// The first open exit of turnOrder, or -1 for none.
int32_t firstOpenExit(const int32_t turnOrder[4], const int32_t board[CELL_COUNT],
                      int32_t cell, int32_t entrySide);
// An arrow key held in play: d first in turnOrder, its opposite last.
void steerWithArrow(GameSession& game, int32_t d);
// A pointer click in play: the next junction's exit one step clockwise;
// nothing before the first junction is known or at a dead end.
void cycleJunctionExit(GameSession& game);
// After every entered cell: finds the next junction ahead and, unless an
// arrow is held, makes straight on there the first choice. Gives up after
// 255 cells of rail without a junction, leaving the junction as it was.
void lookAhead(Train& train, const int32_t board[CELL_COUNT], int32_t turnOrder[4]);
// Frame 0-11 of the junction arrow for the next junction.
int32_t junctionArrowFrame(const GameSession& game);

// ---------------------------------------------------------------------------
// Movement, cell events, body geometry and drawing.

// Called by the play loop once per running frame: one movement step of
// elapsedMs (playTime already includes it). A dead end, or a start facing
// the board's edge, wrecks the train on the edge it cannot pass.
void moveTrain(GameSession& game, int32_t elapsedMs, int32_t playTime);
// Called by moveTrain for every stretch of `step` pixels the front tip
// travels: the item of the newest cell when its middle is passed, then the
// crash test against the cars as drawn last.
void checkCellEvents(GameSession& game, float step, int32_t playTime);
// Appends a wagon of a kind other than the car before it; a train of 256
// elements takes no more.
void addWagon(Train& train);

struct ScreenPoint {
    int32_t x;
    int32_t y;
};
// The LogicalScreen point at path distance d; never reads before the
// oldest kept path cell.
ScreenPoint positionAt(const Train& train, float d);
// Called by renderGame: places every element, stores its axle points and
// draws the train; cars beyond the kept path are not drawn and keep
// off-board points.
void placeAndDrawTrain(Train& train, DrawList& list);
// Called by the level set-up and after the in-game menu: the static layer
// of the current level onto the game canvas (nothing before the pictures
// are loaded).
void drawBoard(GameSession& game);
// Called once per frame of play: the moving layer through the current
// page's draw list.
void renderGame(GameSession& game);

// ---------------------------------------------------------------------------
// Play loop.

// The screen of STATE_PLAY: one game from preferences.currentLevel (the
// first level when it lies outside the pack); returns STATE_NEW_SCORE or
// STATE_QUIT.
GameState runPlayLoop(GameSession& game);
// Called every frame while a key counts as held: resume, pause, help arrow,
// steering and numbered screenshots.
void handleGameKey(GameSession& game, int32_t key);
// Copies the whole game canvas to the screen on both pages.
void redrawAll(GameSession& game);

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

extern GameSession gameSession;
// Arrow keys held in play: up 1, down 2, left 4, right 8.
extern uint32_t arrowKeysHeld;

// ---------------------------------------------------------------------------
// Records and level set-up.

int32_t cellStep(int32_t direction);
int32_t oppositeOf(int32_t direction);
void moveToFront(int32_t turnOrder[4], int32_t d);
void moveToBack(int32_t turnOrder[4], int32_t d);
// The state at program start (a train on cell 127 heading right).
void constructGameSession(GameSession& game);
// Copies level `levelIndex` of the pack into the session and starts a fresh
// attempt at it with the difficulty applied; draws the board canvas.
void setUpLevel(GameSession& game, int32_t levelIndex);

// ---------------------------------------------------------------------------
// Steering and junction look-ahead.

bool isExitOpen(const int32_t board[CELL_COUNT], int32_t cell, int32_t entrySide, int32_t d);
// The first open exit of turnOrder, or -1 for none.
int32_t firstOpenExit(const int32_t turnOrder[4], const int32_t board[CELL_COUNT],
                      int32_t cell, int32_t entrySide);
void steerWithArrow(GameSession& game, int32_t d);
// A pointer click in play: the next junction's exit one step clockwise.
void cycleJunctionExit(GameSession& game);
void lookAhead(Train& train, const int32_t board[CELL_COUNT], int32_t turnOrder[4]);
// Frame 0-11 of the junction arrow for the next junction.
int32_t junctionArrowFrame(const GameSession& game);

// ---------------------------------------------------------------------------
// Movement, cell events, body geometry and drawing.

// One movement step of elapsedMs; playTime already includes it.
void moveTrain(GameSession& game, int32_t elapsedMs, int32_t playTime);
void checkCellEvents(GameSession& game, float step, int32_t playTime);
void addWagon(Train& train);

struct ScreenPoint {
    int32_t x;
    int32_t y;
};
// The LogicalScreen point at path distance d.
ScreenPoint positionAt(const Train& train, float d);
// Places every element, stores its axle points and draws the train.
void placeAndDrawTrain(Train& train, DrawList& list);
// The static layer of the current level onto the game canvas.
void drawBoard(GameSession& game);
// The moving layer of one frame through the current page's draw list.
void renderGame(GameSession& game);

// ---------------------------------------------------------------------------
// Play loop.

// One game from preferences.currentLevel; returns STATE_NEW_SCORE or
// STATE_QUIT.
GameState runPlayLoop(GameSession& game);
void handleGameKey(GameSession& game, int32_t key);
void redrawAll(GameSession& game);

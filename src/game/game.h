// The game: the records of the game being played and the level set-up,
// steering at junctions, movement along the rails, the rules of each cell,
// the train's body, the drawing of the board and of each frame, and the
// play loop.
#pragma once

#include <cstdint>

#include "data/data.h"
#include "game/rules/rules.h"
#include "platform/platform.h"

struct DrawList;

struct GameSession {
    uint8_t paused;
    int32_t playTime;      // ms of running play in this attempt
    int32_t heldKey;       // SDL key symbol counted as held, 0 for none
    int32_t turnOrder[4];  // Directions in the order the train tries them
    int32_t board[CELL_COUNT];
    Train train;
    int32_t screenshotCounter;
    int32_t page;
    uint8_t showHelp;
    uint8_t helpPage;   // the help page shows; the game is paused meanwhile
    uint8_t pauseSign;  // paused by P or a lost focus, not waiting at a start
    // Where and why the last crash of this attempt happened: a SignFrame
    // drawn at (crashX, crashY) through the end phase, -1 for none.
    int32_t crashSign;
    int32_t crashX;
    int32_t crashY;
};

// The game being played; set up as by constructGameSession before the
// program's entry point runs.
extern GameSession gameSession;
// Arrow keys held in play: up 1, down 2, left 4, right 8.
extern uint32_t arrowKeysHeld;

// ---------------------------------------------------------------------------
// Records and level set-up.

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
// elapsedMs (playTime already includes it) under the game's rules, with
// their sounds, points and lives. A dead end, or a start facing the
// board's edge, wrecks the train on the edge it cannot pass.
void moveTrain(GameSession& game, int32_t elapsedMs, int32_t playTime);
// One stretch of `step` pixels of the front tip's travel, as the rules'
// passCellMiddle takes it within every movement step: the item of the
// newest cell when its middle is passed, then the crash test against the
// cars as drawn last. The game's own steps run through moveTrain; the
// tests call it to land the front on a cell's middle.
void checkCellEvents(GameSession& game, float step, int32_t playTime);
// Appends a wagon of a kind other than the car before it; a train of 256
// elements takes no more.
void addWagon(Train& train);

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
// Called every frame while a key counts as held: resume (which also closes
// the help page), pause, help arrow, steering and numbered screenshots.
void handleGameKey(GameSession& game, int32_t key);
// Copies the whole game canvas to the screen on both pages.
void redrawAll(GameSession& game);
// F1 or the pad's help button in play, and the first play of a new
// player: pauses the game under the help page, which the next resuming key
// closes as it resumes the game.
void openHelpPage(GameSession& game);
// Called by the crash of the train's rules, with the cars as they were
// last placed: marks the point of contact with the train's own cars, or
// the dead end the locomotive ran into.
void markCrash(GameSession& game);

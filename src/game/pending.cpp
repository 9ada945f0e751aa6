// Placeholder bodies until the game subsystem lands; delete this file when
// each function below has its real definition.
#include "game/game.h"

// Supplies the linker with the session, the held-arrow mask and do-nothing bodies for the game's
// functions. No body reads its arguments or the two globals, so the calls keep no state between
// them. A body here cannot be linked beside a real definition of the same signature.
GameSession gameSession;
// 0 means no arrow is down; up and left held together give 1 | 4 = 5.
uint32_t arrowKeysHeld = 0;

int32_t cellStep(int32_t) { return 0; }
int32_t oppositeOf(int32_t) { return 0; }
void moveToFront(int32_t[4], int32_t) {}
void moveToBack(int32_t[4], int32_t) {}
void constructGameSession(GameSession&) {}
void setUpLevel(GameSession&, int32_t) {}
void Train::reset(int32_t, int32_t) {}
void Train::appendPathCell(int32_t) {}
bool isExitOpen(const int32_t[CELL_COUNT], int32_t, int32_t, int32_t) { return false; }
int32_t firstOpenExit(const int32_t[4], const int32_t[CELL_COUNT], int32_t, int32_t) { return -1; }
void steerWithArrow(GameSession&, int32_t) {}
void cycleJunctionExit(GameSession&) {}
void lookAhead(Train&, const int32_t[CELL_COUNT], int32_t[4]) {}
int32_t junctionArrowFrame(const GameSession&) { return 0; }
void moveTrain(GameSession&, int32_t, int32_t) {}
void checkCellEvents(GameSession&, float, int32_t) {}
void addWagon(Train&) {}
ScreenPoint positionAt(const Train&, float) { return {0, 0}; }
void placeAndDrawTrain(Train&, DrawList&) {}
void drawBoard(GameSession&) {}
void renderGame(GameSession&) {}
// Returns at once with the state that also ends a finished game, so a caller is never held in a
// loop.
GameState runPlayLoop(GameSession&) { return STATE_NEW_SCORE; }
void handleGameKey(GameSession&, int32_t) {}
void redrawAll(GameSession&) {}

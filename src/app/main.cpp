// The entry point: start-up, the screens one after another, and the orderly
// shutdown.
#include "app/app.h"

int main(int argc, char** argv) {
    startUp(argc, argv);
    runStateMachine(STATE_MAIN_MENU);
    shutDown();
}

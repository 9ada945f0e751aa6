// The roof of the application shell: start-up, the state machine of
// screens and shutdown, which call every other subsystem. Only the entry
// point, the shell itself and the tools that run the whole game include
// it; the other subsystems stand on platform/platform.h.
#pragma once

#include "platform/platform.h"

// ---------------------------------------------------------------------------
// Start-up, the state machine and shutdown.

// Called first by start-up, and by the tests' headless start: tells the
// floor the length of a frame of play and what it calls back (the orderly
// shutdown, the full-screen keys, the pointer held through a mode switch).
void connectFloor();
// Called once by the entry point: preferences, SDL, video, sound, pictures,
// levels, music, pointer, clock, first-start language screen. Ends the
// process with status 255 after a fatal error, and before anything else
// when the first argument is longer than 255 characters.
void startUp(int argc, char** argv);
// Runs one screen for `state` and returns the state it asks for next.
GameState runScreen(GameState state);
// Runs screens from `first` until a state that ends the program.
void runStateMachine(GameState first);
// The orderly shutdown: halts the music, releases the pictures, writes the
// preferences and exits with status 0.
[[noreturn]] void shutDown();
// The process-exit handler registered during start-up: quits SDL and, on
// the handheld, hands over to its menu program.
void returnToConsoleMenu();

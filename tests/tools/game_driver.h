// Runs the real game (its start-up, screens and shutdown) with a scripted
// clock and scripted input, for the valgrind run and the soak.
#pragma once

#include <string>

#include "support/harness.h"

// The scripted clock and input of the whole run. Created before start-up so
// that the first-start language screen already reads the script; it lives
// until the process ends.
ScriptedPlatform& scriptedPlatform();

// The game's own start-up on the data in `dataDirectory` (given as the
// first argument, like the real program), with SDL's dummy drivers unless
// the environment names others.
void startScriptedGame(const std::string& dataDirectory);

// Copies the data directory with its folders into `target`, so a run that
// saves levels leaves the shipped ones alone.
bool copyGameData(const std::string& from, const std::string& target);

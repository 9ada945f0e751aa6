#pragma once
// The level pack the build ships, for the tests that play or check it.
#include <memory>

#include "data/data.h"

// Reads build/gamedata/levels.dat.gz; a test fails (the pack then stays
// empty) when it cannot be read or parsed.
std::unique_ptr<LevelPack> loadShippedPack();

// The sound effects of the game (data/sound_table.h), one recipe each.
#pragma once

#include <string>
#include <vector>

#include "data/sound_table.h"
#include "synth.h"

namespace soundgen {

struct Effect {
    SoundId sound;
    Buffer (*make)();
    // Level against the others, in dB: the menu click is heard at every key
    // press and stays in the background.
    float trimDb;
};

// In SoundId order, one per row of SOUND_KINDS.
const std::vector<Effect>& effectRecipes();

// Each effect is brought to this loudest 50 ms RMS, and never above the
// peak limit, so no event jumps out of the mix and nothing clips.
constexpr float EFFECT_TARGET_RMS = 0.2f;
constexpr float EFFECT_PEAK_LIMIT = 0.89f;

// Renders, levels and writes every effect into `directory` (ending in /).
void writeEffects(const std::string& directory);

}  // namespace soundgen

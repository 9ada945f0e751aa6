// The menu tune as a ProTracker module: our own instrument samples and the
// score turned into patterns.
#pragma once

#include "modfile.h"
#include "score.h"

namespace soundgen {

// Channels of the module: the melody, the chords (ProTracker arpeggios),
// the bass and the drums, from the score's tracks of these names.
extern const char* const MODULE_TRACKS[MOD_CHANNELS - 1];

// The instruments, synthesized: lead, harmony, bass, kick, snare, hat,
// open hat.
std::vector<ModSample> moduleInstruments();
// The score's 64-step slices become patterns; the song must fill whole
// patterns. Repeated slices share a pattern, and the last row jumps back
// to the start.
ModSong scoreToModule(const Song& song, const std::string& title);

}  // namespace soundgen

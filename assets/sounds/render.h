// The game tunes: a score played by our synthesized band into one loop of
// audio whose end runs straight into its start.
#pragma once

#include "score.h"
#include "synth.h"

namespace soundgen {

// Tracks the band knows: "lead" (the tune), "counter" (a softer second
// voice), "arp" (plucked chord tones), "harmony" (a pad playing the whole
// chord from each note), "bass", and the drums.
//
// Exactly the song's length; what rings on past the end (held notes,
// echoes, cymbals) is laid over the start, so playing the result again
// and again sounds like one endless performance. Levels are the band's
// own; scaleToPeak sets the loudness of the file.
Buffer renderLoop(const Song& song);

}  // namespace soundgen

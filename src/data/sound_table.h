// Every sound effect of the game, one row each: its SoundId and the data
// file it is played from. The sound manager, the sound builder (and the
// build's list of the files it writes) and the items' table of the rules
// read it; plain numbers and names only, so that the rules and the asset
// builders include it without SDL_mixer.
#pragma once

#include <cstdint>

enum SoundId : int32_t {
    SND_CLIC,
    SND_SPEED,
    SND_CRASH,
    SND_END,
    SND_LOSE,
    SND_ETIRE,
    SND_WAGON,
    SND_REDUIT,
    SND_LIVE,
    SOUND_ID_COUNT,  // not a sound: one more than the last
};

// The folder of the effects' files, beside the other data files.
constexpr const char* SOUND_FOLDER = "Sounds/";

struct SoundKind {
    SoundId id;
    const char* file;  // its name in SOUND_FOLDER
};

constexpr SoundKind SOUND_KINDS[] = {
    {SND_CLIC, "clic.wav"},   {SND_SPEED, "speed.wav"},   {SND_CRASH, "crash.wav"},
    {SND_END, "end.wav"},     {SND_LOSE, "lose.wav"},     {SND_ETIRE, "etire.wav"},
    {SND_WAGON, "wagon.wav"}, {SND_REDUIT, "reduit.wav"}, {SND_LIVE, "live.wav"},
};
constexpr int SOUND_EFFECT_COUNT = sizeof SOUND_KINDS / sizeof SOUND_KINDS[0];

// Row k is SoundId k, and every SoundId has its row: a new row can neither
// take another's number nor leave one unused.
constexpr bool soundsFollowTheSoundIds() {
    for (int k = 0; k < SOUND_EFFECT_COUNT; ++k) {
        if (SOUND_KINDS[k].id != k) {
            return false;
        }
    }
    return SOUND_EFFECT_COUNT == SOUND_ID_COUNT;
}
static_assert(soundsFollowTheSoundIds(), "one row per SoundId, in SoundId order");

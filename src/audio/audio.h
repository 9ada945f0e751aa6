// Audio: the sound effects (data/sound_table.h), the menu music and the
// two alternating game musics, and their volumes, on top of SDL_mixer.
#pragma once

#include <SDL_mixer.h>
#include <cstdint>

#include "data/sound_table.h"

// Music modes.
constexpr int32_t MUSIC_MENU = 0;
constexpr int32_t MUSIC_GAME_FIRST = 1;
constexpr int32_t MUSIC_GAME_SECOND = 2;

// The last stage of the mix: its gain, a fraction of 1 << 15, carried from
// one block of samples to the next.
struct MixLimiter {
    int32_t gain = 1 << 15;
};

class SoundManager {
public:
    int32_t effectCount = 0;  // SOUND_EFFECT_COUNT once init succeeded; 0 = silent run
    int32_t musicMode = 0;
    int32_t lastClickTicks = 0;
    Mix_Chunk** effects = nullptr;
    Mix_Music* music = nullptr;
    // The last stage of the mix; the audio thread alone touches it.
    MixLimiter limiter;

    // Tests listen here: called with every effect the game asks for, played
    // or not (a silent run, a throttled click).
    void (*effectListener)(SoundId id) = nullptr;
    // Called with every music mode selected.
    void (*musicListener)(int32_t mode) = nullptr;

    SoundManager() = default;
    // Halts the channels, frees the effects and closes the device.
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Called once at start-up: opens the device, loads the effects and the
    // menu music. False (silent run) when no device opens.
    bool init();
    // Called by the options screen after each change of a volume.
    void applyVolumes();
    // Plays one effect on a free channel; clicks closer than 121 ms apart
    // are dropped.
    void playEffect(SoundId id);
    // Called once at start-up: the loaded music in an endless loop.
    void startMusic();
    // Menu music (0) or game music 1 or 2, playing at once.
    void selectMusic(int32_t mode);
    // Game music 1 -> 2 -> 1 ...; called before every attempt but the first.
    void nextGameMusic();
    // Pause or resume the music alone, or the whole audio output.
    void pauseMusic(bool paused);
    void pauseAudio(bool paused);
    // Called by the orderly shutdown: halts and frees the music, leaving
    // `music` null, so the destructor cannot free it a second time.
    void releaseMusic();
};

extern SoundManager soundManager;

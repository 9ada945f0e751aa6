// The audio device and the effects of the sound table: opening, playing, volumes, release.
#include <cmath>
#include <cstdio>

#include "audio/audio.h"
#include "audio/audio_local.h"
#include "data/data.h"
#include "platform/platform.h"

SoundManager soundManager;

// A key repeat or a sweep of the pointer over the menu would otherwise
// stack clicks into a buzz; one click per 121 ms at most.
constexpr int64_t CLICK_SPACING_MS = 120;

// Every free channel, played once, however long it is.
constexpr int FIRST_FREE_CHANNEL = -1;
constexpr int PLAY_ONCE = 0;
constexpr int NO_TIME_LIMIT = -1;
constexpr int ALL_CHANNELS = -1;

int32_t mixerVolume(float volume) {
    if (!(volume > 0.0f)) {
        return 0;
    }
    if (volume >= static_cast<float>(MIX_MAX_VOLUME)) {
        return MIX_MAX_VOLUME;
    }
    return static_cast<int32_t>(volume);
}

bool SoundManager::init() {
    if (Mix_OpenAudio(AUDIO_RATE, AUDIO_SAMPLE_FORMAT, AUDIO_CHANNELS, AUDIO_CHUNK_SAMPLES) < 0) {
        std::fprintf(stderr, "Enable to init Sound card ! %s\n", SDL_GetError());
        return false;
    }
    effectCount = SOUND_EFFECT_COUNT;
    // Empty until loaded: a missing file ends the game from inside this
    // loop, and the destructor then frees only what was loaded.
    effects = new Mix_Chunk*[SOUND_EFFECT_COUNT]();
    for (int id = 0; id < SOUND_EFFECT_COUNT; ++id) {
        const std::string name = std::string(SOUND_FOLDER) + SOUND_KINDS[id].file;
        std::string path = findDataFile(name.c_str());
        // An undecodable file, or one that is no plain file, leaves a null
        // chunk that SDL_mixer refuses to play.
        effects[id] =
            isPlainDataFile(path.c_str()) ? Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1) : nullptr;
        if (effects[id] != nullptr) {
            Mix_VolumeChunk(effects[id], EFFECT_CHUNK_VOLUME);
        }
    }
    Mix_SetPostMix(limitMix, &limiter);
    std::string path = findDataFile(MENU_MUSIC_FILE);
    music = isPlainDataFile(path.c_str()) ? Mix_LoadMUS(path.c_str()) : nullptr;
    return true;
}

SoundManager::~SoundManager() {
    if (effectCount != 0) {
        Mix_HaltChannel(ALL_CHANNELS);
        for (int id = 0; id < effectCount; ++id) {
            if (effects[id] != nullptr) {
                Mix_FreeChunk(effects[id]);
            }
        }
        delete[] effects;
        effects = nullptr;
        releaseMusic();
        effectCount = 0;
    }
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
}

void SoundManager::playEffect(SoundId id) {
    if (effectListener != nullptr) {
        effectListener(id);
    }
    if (effectCount == 0 || id < 0 || id >= effectCount) {
        return;
    }
    if (id == SND_CLIC) {
        int32_t now = frameClock.current;
        if (static_cast<int64_t>(now) - lastClickTicks <= CLICK_SPACING_MS) {
            return;
        }
        lastClickTicks = now;
    }
    // No free channel or a null chunk: SDL_mixer refuses and the game goes on.
    Mix_PlayChannelTimed(FIRST_FREE_CHANNEL, effects[id], PLAY_ONCE, NO_TIME_LIMIT);
}

void SoundManager::applyVolumes() {
    if (effectCount == 0) {
        return;
    }
    Mix_Volume(ALL_CHANNELS, mixerVolume(preferences.effectsVolume));
    int32_t musicVolume = mixerVolume(preferences.musicVolume);
    // The menu tune stays in the background, under the clicks.
    Mix_VolumeMusic(musicMode == MUSIC_MENU ? musicVolume / 2 : musicVolume);
}

void SoundManager::pauseAudio(bool paused) {
    if (effectCount == 0) {
        return;
    }
    SDL_PauseAudio(paused ? 1 : 0);
}

// The three musics: the menu tune and the two game tunes that take turns
// at every new attempt.
#include <string>

#include "audio/audio.h"
#include "audio/audio_local.h"
#include "data/data.h"

// Each attempt gets the other game tune, so a level tried many times does
// not repeat the same music.
static const char GAME_MUSIC_PATTERN[] = "Sounds/jeu1.ogg";
constexpr size_t GAME_MUSIC_DIGIT = 10;
constexpr int LOOP_FOREVER = -1;

void SoundManager::startMusic() {
    if (music == nullptr || effectCount == 0) {
        return;
    }
    Mix_PlayMusic(music, LOOP_FOREVER);
    applyVolumes();
}

void SoundManager::releaseMusic() {
    if (music == nullptr) {
        return;
    }
    Mix_PauseMusic();
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    music = nullptr;
}

void SoundManager::selectMusic(int32_t mode) {
    if (musicListener != nullptr) {
        musicListener(mode);
    }
    // Only the three musics exist; another number would name a file that
    // is nowhere and end the game.
    if (mode < MUSIC_MENU || mode > MUSIC_GAME_SECOND) {
        return;
    }
    // Kept in a silent run as well, so the turns of the game tunes go on.
    musicMode = mode;
    if (effectCount == 0) {
        return;
    }
    releaseMusic();
    std::string name = MENU_MUSIC_FILE;
    if (mode != MUSIC_MENU) {
        name = GAME_MUSIC_PATTERN;
        name[GAME_MUSIC_DIGIT] = static_cast<char>('0' + mode);
    }
    std::string path = findDataFile(name.c_str());
    music = isPlainDataFile(path.c_str()) ? Mix_LoadMUS(path.c_str()) : nullptr;
    if (music == nullptr) {
        return;
    }
    Mix_PlayMusic(music, LOOP_FOREVER);
    applyVolumes();
}

void SoundManager::nextGameMusic() {
    int32_t next = musicMode + 1;
    if (next > MUSIC_GAME_SECOND) {
        next = MUSIC_GAME_FIRST;
    }
    selectMusic(next);
}

void SoundManager::pauseMusic(bool paused) {
    if (effectCount == 0) {
        return;
    }
    if (paused) {
        Mix_PauseMusic();
    } else {
        Mix_ResumeMusic();
    }
}

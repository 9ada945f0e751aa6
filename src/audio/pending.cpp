// Placeholder bodies until the sound manager lands; delete this file when
// each function below has its real definition.
#include "audio/audio.h"

SoundManager soundManager;

SoundManager::~SoundManager() {}
bool SoundManager::init() { return false; }
void SoundManager::applyVolumes() {}
void SoundManager::playEffect(SoundId id) { if (effectListener) effectListener(id); }
void SoundManager::startMusic() {}
void SoundManager::selectMusic(int32_t mode) { if (musicListener) musicListener(mode); }
void SoundManager::nextGameMusic() {}
void SoundManager::pauseMusic(bool) {}
void SoundManager::pauseAudio(bool) {}

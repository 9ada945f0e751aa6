// Shared between the sound manager's files: the mixer's device format and
// the volume rule both halves apply.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>

// The device the game always asks for: 22050 Hz, signed 16-bit
// little-endian, mono, 1024-sample chunks (short enough for effects to
// start with the event that caused them).
constexpr int AUDIO_RATE = 22050;
constexpr uint16_t AUDIO_SAMPLE_FORMAT = AUDIO_S16LSB;
constexpr int AUDIO_CHANNELS = 1;
constexpr int AUDIO_CHUNK_SAMPLES = 1024;

// A stored volume as the mixer takes it: truncated toward zero and kept in
// 0 ... MIX_MAX_VOLUME, so a damaged preference value (negative, huge or
// not a number) can neither be taken as a query nor overflow.
int32_t mixerVolume(float volume);

// The tune of every menu, loaded at start-up and again after each game.
inline constexpr char MENU_MUSIC_FILE[] = "Sounds/menu.mod";

// Shared between the sound manager's files: the mixer's device format and
// the volume rule both halves apply.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>

#include "audio/audio.h"

// The device the game always asks for: 22050 Hz, signed 16-bit
// little-endian, mono, 1024-sample chunks (short enough for effects to
// start with the event that caused them).
constexpr int AUDIO_RATE = 22050;
constexpr uint16_t AUDIO_SAMPLE_FORMAT = AUDIO_S16LSB;
constexpr int AUDIO_CHANNELS = 1;
constexpr int AUDIO_CHUNK_SAMPLES = 1024;

// Headroom: each effect is played at half its level (a chunk volume beside
// the player's channel volume) and the tunes are stored at half theirs, so
// that the mixer's sum of the tune and two effects stays under full scale;
// the limiter doubles the sum back and keeps it under the ceiling when
// more meets at once. The ceiling is 1.5 dB below full scale: resampling
// after the game (SDL 2 turns the mix into the desktop's 44100 Hz stereo)
// overshoots between samples by a quarter of a dB.
constexpr int EFFECT_CHUNK_VOLUME = MIX_MAX_VOLUME / 2;
constexpr int32_t MIX_MAKEUP_FACTOR = 2;
constexpr int32_t MIX_CEILING = 27570;
// The limiter's gain is a fraction of 1 << LIMITER_GAIN_BITS; after a loud
// moment it comes back by 1/1024 of the way per sample, about 46 ms at
// the device's rate.
constexpr int LIMITER_GAIN_BITS = 15;
constexpr int LIMITER_RELEASE_SHIFT = 10;

static_assert(MixLimiter{}.gain == 1 << LIMITER_GAIN_BITS, "the limiter starts at unity gain");

// The limiter on `count` mixed samples, in place; the gain carries over to
// the next call.
void limitSamples(MixLimiter& limiter, int16_t* samples, int count);
// The mixer's last stage (Mix_SetPostMix), on the audio thread; `limiter`
// is the sound manager's MixLimiter.
void limitMix(void* limiter, Uint8* stream, int bytes);

// A stored volume as the mixer takes it: truncated toward zero and kept in
// 0 ... MIX_MAX_VOLUME, so a damaged preference value (negative, huge or
// not a number) can neither be taken as a query nor overflow.
int32_t mixerVolume(float volume);

// The tune of every menu, loaded at start-up and again after each game.
inline constexpr char MENU_MUSIC_FILE[] = "Sounds/menu.mod";

// ProTracker modules ("M.K.", 4 channels, 31 samples): the structure of
// the menu tune and its byte layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int MOD_CHANNELS = 4;
constexpr int MOD_ROWS = 64;
constexpr int MOD_SAMPLE_SLOTS = 31;
constexpr int MOD_ORDER_SLOTS = 128;
constexpr int MOD_MAX_PATTERNS = 64;
constexpr int MOD_MAX_VOLUME = 64;
// The lowest and highest of the 36 notes of ProTracker, C-1 ... B-3.
constexpr int MOD_NOTE_COUNT = 36;

// Effects the menu tune uses.
constexpr uint8_t MOD_FX_ARPEGGIO = 0x0;
constexpr uint8_t MOD_FX_POSITION_JUMP = 0xB;
constexpr uint8_t MOD_FX_SET_VOLUME = 0xC;
constexpr uint8_t MOD_FX_SET_SPEED = 0xF;

struct ModSample {
    std::string name;          // at most 22 characters
    std::vector<int8_t> data;  // even length, at most 131070 bytes
    int finetune = 0;          // -8 ... 7, eighths of a semitone
    int volume = MOD_MAX_VOLUME;
    // In bytes, even; a loop length of 0 means the sample plays once.
    uint32_t loopStart = 0;
    uint32_t loopLength = 0;
};

struct ModCell {
    uint8_t sample = 0;   // 1 ... 31, 0 keeps the channel's sample
    uint16_t period = 0;  // 0: no new note
    uint8_t effect = 0;
    uint8_t param = 0;
};

struct ModPattern {
    ModCell cells[MOD_ROWS][MOD_CHANNELS];
};

struct ModSong {
    std::string title;  // at most 20 characters
    std::vector<ModSample> samples;
    std::vector<ModPattern> patterns;
    std::vector<uint8_t> order;  // pattern numbers, 1 ... 128 entries
    uint8_t restart = 0;
};

// The Amiga period of note 0 (C-1) ... 35 (B-3) at finetune 0.
uint16_t modPeriod(int note);
// The whole file; throws std::invalid_argument when the song does not fit
// the format.
std::vector<uint8_t> modBytes(const ModSong& song);

}  // namespace soundgen

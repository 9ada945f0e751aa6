// Ogg Vorbis files for the game tunes, made the same byte for byte at
// every build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "synth.h"

namespace soundgen {

// Mono at the game's rate; `serial` names the stream (fixed, so the file
// never changes between builds), `quality` is libvorbisenc's -0.1 ... 1.
std::vector<uint8_t> encodeVorbis(const Buffer& samples, int serial, float quality, const std::string& title);

}  // namespace soundgen

// The sound builder's instruments: oscillators, envelopes, filters and
// seeded noise, all on float buffers at the game's mixing rate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// The rate the game opens its device at, so nothing is resampled.
constexpr int SAMPLE_RATE = 22050;
constexpr double PI = 3.14159265358979323846;
constexpr double TWO_PI = 2.0 * PI;

using Buffer = std::vector<float>;

// Same seed, same noise: the build gives the same bytes every time.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    // Uniform in [-1, 1).
    float next();

private:
    uint32_t state_;
};

// MIDI note number to frequency (A4 = 69 = 440 Hz).
double noteFrequency(double note);
double secondsToSamples(double seconds);

// Band-limited waveforms (PolyBLEP), phase in cycles [0, 1).
float sawWave(double phase, double increment);
float pulseWave(double phase, double increment, double width);
float triangleWave(double phase);

// A state-variable filter, cutoff changeable every sample.
class Filter {
public:
    // Cutoff in Hz, resonance 0 (none) ... 0.95 (ringing), for samples at
    // `rate` per second.
    void set(double cutoff, double resonance, double rate = SAMPLE_RATE);
    float lowPass(float in);
    float bandPass(float in);
    float highPass(float in);

private:
    void step(float in);
    float f_ = 0.1f;
    float damping_ = 1.4f;
    float low_ = 0.0f;
    float band_ = 0.0f;
    float high_ = 0.0f;
};

// Attack-decay-sustain-release level at time t of a note held `hold` seconds.
struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.08;
    double level(double t, double hold) const;
    double length(double hold) const { return hold + release; }
};

// Exponential glide from `from` to `to` over `seconds`.
double glide(double from, double to, double t, double seconds);

void mixInto(Buffer& target, const Buffer& source, size_t offset, float gain);
float peakOf(const Buffer& buffer);
// The loudest RMS over windows of `window` samples: the level a listener
// hears, whatever the length of the sound.
float loudestRms(const Buffer& buffer, size_t window);
// Scales to `targetRms` (loudest window), then lowers the whole sound if
// its peak would pass `peakLimit`.
void normalize(Buffer& buffer, float targetRms, float peakLimit);
// Scales the whole sound so its highest peak is `peak`; throws
// std::runtime_error for a silent one.
void scaleToPeak(Buffer& buffer, float peak);
// Ramps the first and last samples to silence so a sound starts and stops
// without a click.
void fadeEdges(Buffer& buffer, size_t fadeIn, size_t fadeOut);

// 16-bit signed, rounded and clamped.
std::vector<int16_t> toPcm16(const Buffer& buffer);
// A RIFF/WAVE file: PCM, 16 bits, mono. Throws std::runtime_error on failure.
std::vector<uint8_t> wavBytes(const std::vector<int16_t>& samples, int rate);
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace soundgen

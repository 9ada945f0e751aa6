// Oscillators, filters and levels shared by the effects and the tunes.
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace soundgen {

// The three shifts can never turn a non-zero state into zero, and zero would stay zero forever,
// which is why the constructor replaces a zero seed.
float Noise::next() {
    // xorshift32: fast, and identical on every machine.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(static_cast<double>(state_) / 2147483648.0 - 1.0);
}

// Twelve notes double the frequency: 69 gives 440 Hz, 57 gives 220 Hz. The note may be fractional,
// for detuning or vibrato.
double noteFrequency(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

double secondsToSamples(double seconds) { return seconds * SAMPLE_RATE; }

// Smooths the jump of a discontinuous wave over one sample on each side,
// which removes most of the aliasing a naive wave would fold back.
static double polyBlep(double t, double dt) {
    // t is the phase since the jump and dt the phase step per sample. The result runs from -1 just
    // after the jump to +1 just before it, and is 0 further away.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// At phase 0 the raw value -1 minus a correction of -1 gives 0, the middle of the jump from +1
// down to -1.
float sawWave(double phase, double increment) {
    return static_cast<float>(2.0 * phase - 1.0 - polyBlep(phase, increment));
}

float pulseWave(double phase, double increment, double width) {
    double value = phase < width ? 1.0 : -1.0;
    value += polyBlep(phase, increment);
    // The wave rises at phase 0 and falls at phase width, so the second correction needs a phase
    // that wraps to 0 at the fall. With width 0.25 and phase 0.25, shifted is 1.0, wrapped to 0,
    // and the output is -1 + 1 = 0.
    double shifted = phase + (1.0 - width);
    shifted -= std::floor(shifted);
    value -= polyBlep(shifted, increment);
    return static_cast<float>(value);
}

float triangleWave(double phase) {
    return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
}

void Filter::set(double cutoff, double resonance, double rate) {
    // The cutoff is held between 10 Hz and a fifth of the rate, 4410 Hz at 22050. Higher requests
    // are lowered without notice.
    double limited = std::min(cutoff, rate * 0.2);
    limited = std::max(limited, 10.0);
    f_ = static_cast<float>(2.0 * std::sin(PI * limited / rate));
    // Less damping means more ringing: resonance 0 gives 2.0 and the top value 0.95 gives 0.1, so
    // damping never reaches zero.
    damping_ = static_cast<float>(2.0 * (1.0 - std::clamp(resonance, 0.0, 0.95)));
}

void Filter::step(float in) {
    // Two passes per sample keep the filter stable up to its top cutoff.
    for (int pass = 0; pass < 2; ++pass) {
        // f_ is halved because the step runs twice per sample. The order matters: high_ uses the
        // new low_, and band_ the new high_.
        low_ += f_ * 0.5f * band_;
        high_ = in - low_ - damping_ * band_;
        band_ += f_ * 0.5f * high_;
    }
}

// Each call of lowPass, bandPass or highPass advances the shared state by one sample, so one
// Filter should serve one output of one signal.
float Filter::lowPass(float in) {
    step(in);
    return low_;
}

float Filter::bandPass(float in) {
    step(in);
    return band_;
}

float Filter::highPass(float in) {
    step(in);
    return high_;
}

double Envelope::level(double t, double hold) const {
    // Level while the note is held, u seconds after its start. A zero attack or decay skips its
    // branch and so never divides by zero.
    auto held = [this](double u) {
        if (u < attack) {
            return u / attack;
        }
        u -= attack;
        if (u < decay) {
            return 1.0 - (1.0 - sustain) * (u / decay);
        }
        return sustain;
    };
    if (t < 0.0) {
        return 0.0;
    }
    if (t < hold) {
        return held(t);
    }
    double released = t - hold;
    if (released >= release) {
        return 0.0;
    }
    // The release starts from the level reached at hold, not from sustain, so a short note doesn't
    // jump. With the defaults and hold 0.055 the decay is half done at 0.85; 0.04 s later, half
    // the release, the level is 0.425.
    return held(hold) * (1.0 - released / release);
}

double glide(double from, double to, double t, double seconds) {
    double x = std::clamp(t / seconds, 0.0, 1.0);
    // Equal times give equal ratios: 200 to 800 passes 400 halfway. Both ends must be non-zero and
    // of the same sign. Outside the glide the nearer end holds.
    return from * std::pow(to / from, x);
}

void mixInto(Buffer& target, const Buffer& source, size_t offset, float gain) {
    if (target.size() < offset + source.size()) {
        // The target only ever grows, and the new samples are silent, so adding to them is a plain
        // copy with gain.
        target.resize(offset + source.size(), 0.0f);
    }
    for (size_t i = 0; i < source.size(); ++i) {
        target[offset + i] += source[i] * gain;
    }
}

float peakOf(const Buffer& buffer) {
    float peak = 0.0f;
    for (float s : buffer) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

float loudestRms(const Buffer& buffer, size_t window) {
    if (buffer.empty()) {
        return 0.0f;
    }
    // A sound shorter than the window is measured over its own length. The window must be at least
    // 1, as the sum is divided by it.
    window = std::min(window, buffer.size());
    double sum = 0.0;
    for (size_t i = 0; i < window; ++i) {
        sum += static_cast<double>(buffer[i]) * buffer[i];
    }
    double best = sum;
    for (size_t i = window; i < buffer.size(); ++i) {
        // The sum of squares slides along instead of being recomputed: for 0, 3, 4, 0 and a window
        // of 2 it goes 9, 25, 16, and the result is the root of 25 / 2.
        sum += static_cast<double>(buffer[i]) * buffer[i];
        sum -= static_cast<double>(buffer[i - window]) * buffer[i - window];
        best = std::max(best, sum);
    }
    return static_cast<float>(std::sqrt(std::max(best, 0.0) / static_cast<double>(window)));
}

void normalize(Buffer& buffer, float targetRms, float peakLimit) {
    const size_t window = static_cast<size_t>(secondsToSamples(0.05));
    float rms = loudestRms(buffer, window);
    // Silence has no level to scale from and is left as it is, whereas scaleToPeak throws.
    if (rms <= 0.0f) {
        return;
    }
    float gain = targetRms / rms;
    float peak = peakOf(buffer) * gain;
    if (peak > peakLimit) {
        // With RMS 0.1, target 0.2 and peak 0.8, the gain 2 would give a peak of 1.6; a limit of
        // 0.9 cuts the gain to 1.125, so the sound ends quieter than the target.
        gain *= peakLimit / peak;
    }
    for (float& s : buffer) {
        s *= gain;
    }
}

void scaleToPeak(Buffer& buffer, float peak) {
    float highest = peakOf(buffer);
    if (highest <= 0.0f) {
        throw std::runtime_error("a silent sound");
    }
    for (float& s : buffer) {
        s *= peak / highest;
    }
}

void fadeEdges(Buffer& buffer, size_t fadeIn, size_t fadeOut) {
    size_t n = buffer.size();
    for (size_t i = 0; i < fadeIn && i < n; ++i) {
        buffer[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    }
    for (size_t i = 0; i < fadeOut && i < n; ++i) {
        // Counts back from the end, so the very last sample becomes 0. In a buffer shorter than
        // both fades together the ramps overlap and multiply.
        buffer[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
    }
}

std::vector<int16_t> toPcm16(const Buffer& buffer) {
    std::vector<int16_t> out(buffer.size());
    for (size_t i = 0; i < buffer.size(); ++i) {
        double v = std::round(static_cast<double>(buffer[i]) * 32767.0);
        // Clamping comes before the cast, since an out-of-range value would not convert properly
        // to 16 bits.
        out[i] = static_cast<int16_t>(std::clamp(v, -32767.0, 32767.0));
    }
    return out;
}

static void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

static void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Byte by byte: GCC's overflow check misreads a range insert of four.
static void putTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(tag[i]));
    }
}

std::vector<uint8_t> wavBytes(const std::vector<int16_t>& samples, int rate) {
    constexpr uint16_t PCM = 1;
    constexpr uint16_t MONO = 1;
    constexpr uint16_t BITS = 16;
    constexpr uint32_t FMT_SIZE = 16;
    // Bytes between the RIFF size field and the samples: 4 for WAVE, 24 for the fmt chunk and 8
    // for the data chunk's header.
    constexpr uint32_t HEADER_AFTER_RIFF = 36;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    putTag(out, "RIFF");
    put32(out, HEADER_AFTER_RIFF + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, FMT_SIZE);
    put16(out, PCM);
    put16(out, MONO);
    put32(out, static_cast<uint32_t>(rate));
    put32(out, static_cast<uint32_t>(rate) * MONO * BITS / 8);
    put16(out, MONO * BITS / 8);
    put16(out, BITS);
    putTag(out, "data");
    put32(out, dataBytes);
    for (int16_t s : samples) {
        put16(out, static_cast<uint16_t>(s));
    }
    return out;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        throw std::runtime_error("cannot create " + path);
    }
    size_t written = std::fwrite(bytes.data(), 1, bytes.size(), f);
    // fclose comes first in the test so the file is closed even after a short write; it also
    // reports errors in data still buffered.
    if (std::fclose(f) != 0 || written != bytes.size()) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace soundgen

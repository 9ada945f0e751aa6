// Every effect is built from a few synthesized voices: pitched tones with a
// pitch curve and an envelope, and filtered seeded noise.
#include "effects.h"

#include <cmath>
#include <functional>
#include <iterator>

namespace soundgen {

namespace {

enum Wave { WAVE_SINE, WAVE_TRIANGLE, WAVE_SAW, WAVE_PULSE };

using Curve = std::function<double(double t)>;

// Every voice dies away over its last 5 ms, so cutting it never clicks.
const size_t VOICE_FADE = static_cast<size_t>(secondsToSamples(0.005));

// A tone whose frequency and level follow curves of the time in seconds.
Buffer tone(double seconds, Wave wave, const Curve& frequency, const Curve& level, double pulseWidth = 0.5) {
    Buffer out(static_cast<size_t>(secondsToSamples(seconds)));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double inc = frequency(t) / SAMPLE_RATE;
        float v = 0.0f;
        switch (wave) {
        case WAVE_SINE:
            v = static_cast<float>(std::sin(TWO_PI * phase));
            break;
        case WAVE_TRIANGLE:
            v = triangleWave(phase);
            break;
        case WAVE_SAW:
            v = sawWave(phase, inc);
            break;
        case WAVE_PULSE:
            v = pulseWave(phase, inc, pulseWidth);
            break;
        }
        out[i] = v * static_cast<float>(level(t));
        phase += inc;
        phase -= std::floor(phase);
    }
    fadeEdges(out, 0, VOICE_FADE);
    return out;
}

// Noise through a band-pass whose centre follows a curve.
Buffer noiseBand(double seconds, uint32_t seed, const Curve& centre, double resonance, const Curve& level) {
    Noise noise(seed);
    Filter filter;
    Buffer out(static_cast<size_t>(secondsToSamples(seconds)));
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        filter.set(centre(t), resonance);
        out[i] = filter.bandPass(noise.next()) * static_cast<float>(level(t));
    }
    fadeEdges(out, 0, VOICE_FADE);
    return out;
}

Curve constant(double value) {
    return [value](double) { return value; };
}

// Falls by e every `tau` seconds after a short attack.
Curve decaying(double tau, double attack = 0.002) {
    return [tau, attack](double t) { return t < attack ? t / attack : std::exp(-(t - attack) / tau); };
}

size_t at(double seconds) { return static_cast<size_t>(secondsToSamples(seconds)); }

// A bell-like note: sine with a little octave and twelfth, for jingles.
Buffer bell(double note, double seconds, double tau) {
    double f = noteFrequency(note);
    Buffer out = tone(seconds, WAVE_SINE, constant(f), decaying(tau));
    mixInto(out, tone(seconds, WAVE_SINE, constant(2.0 * f), decaying(tau * 0.5)), 0, 0.35f);
    mixInto(out, tone(seconds, WAVE_SINE, constant(3.0 * f), decaying(tau * 0.3)), 0, 0.15f);
    return out;
}

// A bright chip note: a narrow pulse with a quick decay to a held level.
Buffer chip(double note, double seconds, double width) {
    double f = noteFrequency(note);
    Envelope env{0.003, 0.05, 0.55, 0.04};
    double hold = seconds - env.release;
    return tone(
        seconds, WAVE_PULSE, constant(f), [env, hold](double t) { return env.level(t, hold); }, width);
}

Buffer makeClic() {
    // A soft wooden tick: two damped partials and a breath of noise.
    Buffer out = tone(0.045, WAVE_SINE, constant(1320.0), decaying(0.006));
    mixInto(out, tone(0.045, WAVE_SINE, constant(2710.0), decaying(0.003)), 0, 0.4f);
    mixInto(out, noiseBand(0.01, 11, constant(3000.0), 0.3, decaying(0.002)), 0, 0.5f);
    return out;
}

Buffer makeSpeed() {
    // Air rushing faster and faster: noise whose band climbs, with a
    // rising tone under it.
    const double length = 0.7;
    Curve swell = [](double t) { return std::sin(PI * std::pow(t / 0.7, 0.6)); };
    Buffer out = noiseBand(
        length, 23, [](double t) { return glide(350.0, 5200.0, t, 0.6); }, 0.55, swell);
    mixInto(out,
            tone(
                length, WAVE_SAW, [](double t) { return glide(180.0, 1400.0, t, 0.62); },
                [swell](double t) { return 0.35 * swell(t); }),
            0, 1.0f);
    return out;
}

Buffer makeCrash() {
    // The impact (a thump and a burst of noise), then the train's tone
    // falling away and a few rattling bits of metal.
    const double length = 1.2;
    Buffer out = tone(
        length, WAVE_SINE, [](double t) { return glide(120.0, 40.0, t, 0.3); }, decaying(0.12));
    Noise noise(37);
    Filter filter;
    Buffer burst(at(length));
    for (size_t i = 0; i < burst.size(); ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        filter.set(glide(7000.0, 400.0, t, 0.8), 0.2);
        burst[i] = filter.lowPass(noise.next()) * static_cast<float>(decaying(0.18, 0.001)(t));
    }
    mixInto(out, burst, 0, 1.1f);
    mixInto(out,
            tone(
                1.0, WAVE_PULSE, [](double t) { return glide(620.0, 70.0, t, 0.9); },
                [](double t) { return 0.45 * std::exp(-t / 0.45) * (t < 0.01 ? t / 0.01 : 1.0); }, 0.3),
            at(0.05), 0.8f);
    const double rattleTimes[] = {0.13, 0.21, 0.34, 0.47};
    const double rattlePitches[] = {2300.0, 3100.0, 1900.0, 2700.0};
    for (int k = 0; k < 4; ++k) {
        mixInto(out, tone(0.12, WAVE_SINE, constant(rattlePitches[k]), decaying(0.02)), at(rattleTimes[k]),
                0.25f / static_cast<float>(1 + k));
    }
    return out;
}

Buffer makeEnd() {
    // Level complete: a quick rising arpeggio landing on a bright chord.
    const double notes[] = {72, 76, 79, 84};
    Buffer out;
    for (int k = 0; k < 4; ++k) {
        mixInto(out, bell(notes[k], 0.5, 0.25), at(0.085 * k), 0.6f);
        mixInto(out, chip(notes[k], 0.08, 0.25), at(0.085 * k), 0.25f);
    }
    const double chord[] = {72, 76, 79, 84, 88};
    for (double n : chord) {
        mixInto(out, bell(n, 0.9, 0.35), at(0.36), 0.3f);
    }
    mixInto(out, chip(84, 0.5, 0.125), at(0.36), 0.15f);
    return out;
}

Buffer makeLose() {
    // A falling, drooping phrase of four notes, the last one sagging.
    const double notes[] = {70, 69, 68};
    Buffer out;
    for (int k = 0; k < 3; ++k) {
        double f = noteFrequency(notes[k]);
        Envelope env{0.01, 0.08, 0.7, 0.06};
        mixInto(out,
                tone(
                    0.26, WAVE_PULSE, constant(f), [env](double t) { return env.level(t, 0.2); }, 0.4),
                at(0.27 * k), 0.5f);
    }
    double last = noteFrequency(67);
    Envelope env{0.01, 0.1, 0.8, 0.25};
    mixInto(out,
            tone(
                0.9, WAVE_PULSE,
                [last](double t) {
                    return last *
                           std::pow(2.0, (-1.5 * t * t + 0.25 * std::sin(TWO_PI * 6.0 * t) * t) / 12.0);
                },
                [env](double t) { return env.level(t, 0.65); }, 0.4),
            at(0.81), 0.5f);
    // Darker through a low-pass, like a muted horn.
    Filter filter;
    filter.set(1800.0, 0.3);
    for (float& s : out) {
        s = filter.lowPass(s);
    }
    return out;
}

Buffer makeEtire() {
    // The train stretches: an elastic glide upward that wobbles faster as
    // it is pulled.
    const double length = 0.6;
    Curve pitch = [](double t) {
        double wobble = 1.0 + 0.06 * std::sin(TWO_PI * (8.0 * t + 14.0 * t * t));
        return glide(220.0, 880.0, t, 0.5) * wobble;
    };
    Envelope env{0.01, 0.1, 0.85, 0.1};
    Curve level = [env](double t) { return env.level(t, 0.5); };
    Buffer out = tone(length, WAVE_TRIANGLE, pitch, level);
    mixInto(out,
            tone(
                length, WAVE_SINE, [pitch](double t) { return 2.0 * pitch(t); }, level),
            0, 0.3f);
    return out;
}

Buffer makeReduit() {
    // The train shrinks: a glide downward whose tone narrows, as if squeezed.
    const double length = 0.6;
    Curve pitch = [](double t) { return glide(900.0, 210.0, t, 0.5); };
    Envelope env{0.01, 0.1, 0.85, 0.1};
    Buffer out(at(length));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double inc = pitch(t) / SAMPLE_RATE;
        double width = 0.5 - 0.42 * std::min(t / 0.5, 1.0);
        out[i] = pulseWave(phase, inc, width) * static_cast<float>(env.level(t, 0.5)) * 0.6f;
        phase += inc;
        phase -= std::floor(phase);
    }
    Filter filter;
    for (size_t i = 0; i < out.size(); ++i) {
        filter.set(glide(4000.0, 900.0, static_cast<double>(i) / SAMPLE_RATE, 0.5), 0.5);
        out[i] = filter.lowPass(out[i]);
    }
    return out;
}

// One hit of steel on steel: inharmonic partials ringing down at
// different rates, over a short noise crack.
Buffer clank(double scale, uint32_t seed) {
    const double partials[] = {523.0, 1187.0, 1942.0, 2861.0, 3907.0};
    const double taus[] = {0.12, 0.08, 0.05, 0.035, 0.02};
    const float gains[] = {1.0f, 0.7f, 0.5f, 0.35f, 0.25f};
    Buffer out;
    for (int k = 0; k < 5; ++k) {
        mixInto(out, tone(0.3, WAVE_SINE, constant(partials[k] * scale), decaying(taus[k], 0.0005)), 0,
                gains[k]);
    }
    mixInto(out, noiseBand(0.03, seed, constant(4500.0 * scale), 0.2, decaying(0.004, 0.0005)), 0, 1.2f);
    return out;
}

Buffer makeWagon() {
    // Couplers meeting: a clank, its smaller echo, and the thud of the car.
    Buffer out = clank(1.0, 51);
    mixInto(out, clank(0.82, 53), at(0.075), 0.6f);
    mixInto(out,
            tone(
                0.25, WAVE_SINE, [](double t) { return glide(140.0, 70.0, t, 0.15); }, decaying(0.06)),
            0, 0.9f);
    return out;
}

Buffer makeLive() {
    // One more life: a bright climbing run and a sparkling high finish.
    const double run[] = {79, 84, 88, 91};
    Buffer out;
    for (int k = 0; k < 4; ++k) {
        mixInto(out, chip(run[k], 0.07, 0.25), at(0.065 * k), 0.45f);
        mixInto(out, bell(run[k], 0.3, 0.12), at(0.065 * k), 0.3f);
    }
    for (int k = 0; k < 6; ++k) {
        double n = (k % 2 == 0) ? 96 : 100;
        mixInto(out, chip(n, 0.06, 0.125), at(0.26 + 0.06 * k),
                0.35f * (1.0f - 0.12f * static_cast<float>(k)));
    }
    mixInto(out, bell(96, 0.6, 0.2), at(0.26), 0.35f);
    return out;
}

}  // namespace

namespace {

constexpr Effect EFFECT_RECIPES[] = {
    {SND_CLIC, makeClic, -5.0f},  {SND_SPEED, makeSpeed, 0.0f},   {SND_CRASH, makeCrash, 0.0f},
    {SND_END, makeEnd, 0.0f},     {SND_LOSE, makeLose, 0.0f},     {SND_ETIRE, makeEtire, 0.0f},
    {SND_WAGON, makeWagon, 0.0f}, {SND_REDUIT, makeReduit, 0.0f}, {SND_LIVE, makeLive, 0.0f},
};

constexpr bool recipesFollowTheSounds() {
    int k = 0;
    for (const Effect& effect : EFFECT_RECIPES) {
        if (k >= SOUND_EFFECT_COUNT || effect.sound != SOUND_KINDS[k++].id) {
            return false;
        }
    }
    return k == SOUND_EFFECT_COUNT;
}
static_assert(recipesFollowTheSounds(), "one recipe per row of the game's sound table, in its order");

}  // namespace

const std::vector<Effect>& effectRecipes() {
    static const std::vector<Effect> recipes(std::begin(EFFECT_RECIPES), std::end(EFFECT_RECIPES));
    return recipes;
}

void writeEffects(const std::string& directory) {
    const size_t fade = at(0.004);
    for (const Effect& effect : effectRecipes()) {
        Buffer sound = effect.make();
        float target = EFFECT_TARGET_RMS * std::pow(10.0f, effect.trimDb / 20.0f);
        normalize(sound, target, EFFECT_PEAK_LIMIT);
        fadeEdges(sound, 0, fade);
        writeFile(directory + SOUND_KINDS[effect.sound].file, wavBytes(toPcm16(sound), SAMPLE_RATE));
    }
}

}  // namespace soundgen

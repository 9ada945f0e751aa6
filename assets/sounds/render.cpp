// The band: one voice function per track, notes laid out on the step grid,
// echo on the tune, and the loop folded over itself.
#include "render.h"

#include <cmath>
#include <functional>

namespace soundgen {

namespace {

// Time the last notes and echoes need to die away before the fold.
constexpr double TAIL_SECONDS = 4.0;

// A note on the step grid; step + steps may lie past the end of the song when the note is held
// over the loop point.
struct Note {
    int step;
    int steps;
    int note;
};

// Notes of a track with their lengths; a track that starts with held steps
// continues the last note of the song, as it does when the tune loops.
std::vector<Note> notesOf(const std::vector<Step>& steps) {
    std::vector<Note> notes;
    int leadingHolds = 0;
    while (leadingHolds < static_cast<int>(steps.size()) && steps[leadingHolds].kind == STEP_HOLD) {
        ++leadingHolds;
    }
    // A hold counts only while it touches the last note. Note, hold, hold, rest, hold gives one
    // note of 3 steps; the hold after the rest adds nothing.
    for (int s = 0; s < static_cast<int>(steps.size()); ++s) {
        if (steps[s].kind == STEP_NOTE) {
            notes.push_back(Note{s, 1, steps[s].note});
        } else if (steps[s].kind == STEP_HOLD && !notes.empty() &&
                   notes.back().step + notes.back().steps == s) {
            ++notes.back().steps;
        }
    }
    // Only a last note that reaches the final step takes the leading holds. In 16 steps with 2
    // leading holds, a note on step 14 held through 15 gets 4 steps; renderLoop then folds the
    // part past the end onto the start.
    if (!notes.empty() && notes.back().step + notes.back().steps == static_cast<int>(steps.size())) {
        notes.back().steps += leadingHolds;
    }
    return notes;
}

// A voice renders one note of `seconds` held length (plus its release).
using Voice = std::function<Buffer(double note, double seconds)>;

// Two saws and a pulse, detuned by 0.4 percent up and down so that they beat against each other,
// then a low-pass that follows the `bright` envelope. The buffer is longer than `seconds`, because
// amp.length adds the release.
Buffer leadVoice(double note, double seconds) {
    Envelope amp{0.008, 0.25, 0.65, 0.12};
    Envelope bright{0.005, 0.3, 0.35, 0.12};
    size_t n = static_cast<size_t>(secondsToSamples(amp.length(seconds)));
    Buffer out(n);
    double f = noteFrequency(note);
    // The oscillators start at different phases, so their jumps do not all fall on the first
    // sample.
    double a = 0.0, b = 0.31, c = 0.67;
    Filter filter;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        // Vibrato grows in once the note has settled.
        double depth = std::clamp((t - 0.18) / 0.25, 0.0, 1.0) * 0.0045;
        double fm = f * (1.0 + depth * std::sin(TWO_PI * 5.2 * t));
        double ia = fm / SAMPLE_RATE, ib = fm * 1.004 / SAMPLE_RATE, ic = fm * 0.996 / SAMPLE_RATE;
        double raw = 0.45 * sawWave(a, ia) + 0.3 * sawWave(b, ib) + 0.35 * pulseWave(c, ic, 0.4);
        // The cutoff rises with the pitch so high notes keep their overtones: at 440 Hz it is 1360
        // Hz plus 3200 times the envelope.
        filter.set(700.0 + f * 1.5 + 3200.0 * bright.level(t, seconds), 0.15);
        out[i] = filter.lowPass(static_cast<float>(raw)) * static_cast<float>(amp.level(t, seconds));
        // The phase is summed step by step because the vibrato changes the frequency; computing it
        // as fm * t would make it jump. Dropping the whole part keeps it in 0 ... 1.
        a += ia;
        a -= std::floor(a);
        b += ib;
        b -= std::floor(b);
        c += ic;
        c -= std::floor(c);
    }
    return out;
}

Buffer counterVoice(double note, double seconds) {
    // Soft and round: a triangle with a touch of its octave.
    Envelope amp{0.02, 0.3, 0.7, 0.2};
    size_t n = static_cast<size_t>(secondsToSamples(amp.length(seconds)));
    Buffer out(n);
    double f = noteFrequency(note);
    double p = 0.0;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double fm = f * (1.0 + 0.003 * std::sin(TWO_PI * 4.6 * t));
        // The octave is taken from the same phase, so it follows the vibrato exactly, and wrapping
        // p by 1 moves it by two whole turns, which makes no click.
        double v = triangleWave(p) + 0.25 * std::sin(2.0 * TWO_PI * p);
        out[i] = static_cast<float>(v * amp.level(t, seconds));
        p += fm / SAMPLE_RATE;
        p -= std::floor(p);
    }
    return out;
}

Buffer arpVoice(double note, double seconds) {
    // A pluck: bright at the attack, closing and fading quickly, exactly
    // in tune with the other voices.
    double f = noteFrequency(note);
    // However long the note is held, the pluck lasts at most 0.55 s; a note of 0.1 s gets 0.4 s.
    double length = std::min(seconds, 0.25) + 0.3;
    size_t n = static_cast<size_t>(secondsToSamples(length));
    Buffer out(n);
    double a = 0.0, b = 0.5;
    Filter filter;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double ia = f / SAMPLE_RATE, ib = f * 2.002 / SAMPLE_RATE;
        double raw = 0.7 * sawWave(a, ia) + 0.3 * pulseWave(b, ib, 0.5);
        filter.set(f * 1.2 + 3500.0 * std::exp(-t / 0.05), 0.2);
        // After the held length the sound drops to zero within 0.06 s. Notes held for 0.55 s or
        // more never get here and rely on the decay alone.
        double release = t < seconds ? 1.0 : std::max(0.0, 1.0 - (t - seconds) / 0.06);
        out[i] = filter.lowPass(static_cast<float>(raw)) * static_cast<float>(std::exp(-t / 0.16) * release);
        a += ia;
        a -= std::floor(a);
        b += ib;
        b -= std::floor(b);
    }
    // For long notes the decay still leaves about 3 percent at the cut, which would click without
    // this fade.
    fadeEdges(out, 0, static_cast<size_t>(secondsToSamples(0.01)));
    return out;
}

Buffer bassVoice(double note, double seconds) {
    Envelope amp{0.004, 0.12, 0.75, 0.05};
    Envelope bright{0.002, 0.12, 0.2, 0.05};
    size_t n = static_cast<size_t>(secondsToSamples(amp.length(seconds)));
    Buffer out(n);
    double f = noteFrequency(note);
    double p = 0.0;
    Filter filter;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        double inc = f / SAMPLE_RATE;
        // Saw and sine share one phase, so they stay locked together on every note instead of
        // drifting apart.
        double raw = 0.6 * sawWave(p, inc) + 0.7 * std::sin(TWO_PI * p);
        filter.set(180.0 + 1400.0 * bright.level(t, seconds), 0.3);
        out[i] = filter.lowPass(static_cast<float>(raw)) * static_cast<float>(amp.level(t, seconds));
        p += inc;
        p -= std::floor(p);
    }
    return out;
}

// The pad: every tone of the chord built on `root`, slow to swell.
Buffer padVoice(double root, const Chord& chord, double seconds) {
    Envelope amp{0.12, 0.4, 0.8, 0.35};
    size_t n = static_cast<size_t>(secondsToSamples(amp.length(seconds)));
    Buffer out(n, 0.0f);
    for (size_t k = 0; k < chord.tones.size(); ++k) {
        double f = noteFrequency(root + chord.tones[k]);
        // Each tone starts its two saws half a cycle apart and a tenth of a cycle after those of
        // the tone before, so the attacks do not pile up.
        double p1 = 0.1 * static_cast<double>(k), p2 = 0.5 + 0.1 * static_cast<double>(k);
        for (size_t i = 0; i < n; ++i) {
            double i1 = f * 1.003 / SAMPLE_RATE, i2 = f * 0.997 / SAMPLE_RATE;
            // Adds to what the earlier tones left in `out`; filter and envelope run once, over the
            // finished sum.
            out[i] += 0.5f * (sawWave(p1, i1) + sawWave(p2, i2));
            p1 += i1;
            p1 -= std::floor(p1);
            p2 += i2;
            p2 -= std::floor(p2);
        }
    }
    Filter filter;
    filter.set(1300.0, 0.1);
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / SAMPLE_RATE;
        // Divided by the number of tones, so a four-note chord is not louder than a triad.
        out[i] = filter.lowPass(out[i]) *
                 static_cast<float>(amp.level(t, seconds) / static_cast<double>(chord.tones.size()));
    }
    return out;
}

// One hit of a lower-case drum letter. `seed` starts the noise, so hits with different seeds
// differ a little while the same seed repeats the same sound.
Buffer drumVoice(char kind, uint32_t seed) {
    Noise noise(seed);
    Filter filter;
    auto samples = [](double s) { return static_cast<size_t>(secondsToSamples(s)); };
    Buffer out;
    switch (kind) {
    case 'k': {
        out.resize(samples(0.35));
        double p = 0.0;
        for (size_t i = 0; i < out.size(); ++i) {
            double t = static_cast<double>(i) / SAMPLE_RATE;
            // The falling pitch is summed into a phase, as in the voices above; sin(f * t) with a
            // changing f would give the wrong pitch.
            p += glide(150.0, 46.0, t, 0.1) / SAMPLE_RATE;
            double click = t < 0.003 ? noise.next() * (1.0 - t / 0.003) * 0.3 : 0.0;
            out[i] = static_cast<float>(std::sin(TWO_PI * p) * std::exp(-t / 0.11) + click);
        }
        break;
    }
    case 's':
        out.resize(samples(0.25));
        filter.set(3200.0, 0.25);
        for (size_t i = 0; i < out.size(); ++i) {
            double t = static_cast<double>(i) / SAMPLE_RATE;
            double body = std::sin(TWO_PI * 190.0 * t) * std::exp(-t / 0.035);
            out[i] =
                static_cast<float>(0.5 * body + 1.1 * filter.bandPass(noise.next()) * std::exp(-t / 0.07));
        }
        break;
    case 't': {
        out.resize(samples(0.3));
        double p = 0.0;
        for (size_t i = 0; i < out.size(); ++i) {
            double t = static_cast<double>(i) / SAMPLE_RATE;
            p += glide(220.0, 140.0, t, 0.2) / SAMPLE_RATE;
            out[i] = static_cast<float>(0.8 * std::sin(TWO_PI * p) * std::exp(-t / 0.12));
        }
        break;
    }
    default: {
        // Hats and the cymbal: bright noise, shorter or longer.
        double tau = kind == 'h' ? 0.018 : kind == 'o' ? 0.12 : 0.6;
        out.resize(samples(kind == 'c' ? 2.0 : tau * 6.0));
        filter.set(kind == 'c' ? 5000.0 : 7000.0, 0.1);
        for (size_t i = 0; i < out.size(); ++i) {
            double t = static_cast<double>(i) / SAMPLE_RATE;
            out[i] = static_cast<float>(0.55 * filter.highPass(noise.next()) * std::exp(-t / tau));
        }
        break;
    }
    }
    fadeEdges(out, 0, samples(0.005));
    return out;
}

// Notes on the beat a little stronger than those between: the band
// plays with a pulse instead of like a machine.
float accentOf(int step) {
    if (step % STEPS_PER_BEAT == 0) {
        return 1.0f;
    }
    return step % 2 == 0 ? 0.88f : 0.78f;
}

constexpr float PAD_GAIN = 0.3f;

// How one melodic track is played: `name` is its key in song.tracks, `gain` its level in the
// master, and `echo` tells whether its bus goes through addEcho.
struct TrackMix {
    const char* name;
    Voice voice;
    float gain;
    bool echo;
};

// A dotted-eighth echo, fading with each repeat.
void addEcho(Buffer& bus, size_t delay, float feedback, float wet) {
    // The echoes build up in their own buffer, since each one feeds the next. With wet 0.3 and
    // feedback 0.35 the repeats of a note come at 0.3, 0.105 and about 0.037.
    Buffer echoes(bus.size(), 0.0f);
    // Starting at `delay` keeps i - delay from going below zero; a bus no longer than the delay
    // gets no echo.
    for (size_t i = delay; i < bus.size(); ++i) {
        echoes[i] = wet * bus[i - delay] + feedback * echoes[i - delay];
    }
    for (size_t i = 0; i < bus.size(); ++i) {
        bus[i] += echoes[i];
    }
}

}  // namespace

// Renders into a master that is TAIL_SECONDS longer than the loop: first the melodic tracks, each
// over its own bus, then the pad, then the drums. Only at the end is the tail folded back, so it
// holds everything that rings on.
Buffer renderLoop(const Song& song) {
    const double stepSamples = secondsToSamples(song.stepSeconds());
    const size_t loopLength = static_cast<size_t>(std::lround(song.steps * stepSamples));
    const size_t total = loopLength + static_cast<size_t>(secondsToSamples(TAIL_SECONDS));
    // Each start is rounded from the song's beginning, so errors do not add up. With 5512.5
    // samples per step, step 2 lands on 11025, where adding rounded steps would give 11026.
    auto startOf = [stepSamples](int step) { return static_cast<size_t>(std::lround(step * stepSamples)); };

    const TrackMix mixes[] = {
        {"lead", leadVoice, 0.36f, true},
        {"counter", counterVoice, 0.26f, true},
        {"arp", arpVoice, 0.22f, false},
        {"bass", bassVoice, 0.42f, false},
    };
    Buffer master(total, 0.0f);
    for (const TrackMix& mix : mixes) {
        auto track = song.tracks.find(mix.name);
        if (track == song.tracks.end()) {
            continue;
        }
        // A bus for each track, so the echo hears that track alone.
        Buffer bus(total, 0.0f);
        for (const Note& n : notesOf(track->second)) {
            Buffer voice = mix.voice(n.note, n.steps * song.stepSeconds());
            float accent = accentOf(n.step);
            size_t at = startOf(n.step);
            for (size_t i = 0; i < voice.size() && at + i < total; ++i) {
                bus[at + i] += accent * voice[i];
            }
        }
        if (mix.echo) {
            // Three steps, the dotted eighth, measured in samples, so the echo keeps to the tempo
            // of the song.
            addEcho(bus, static_cast<size_t>(std::lround(3 * stepSamples)), 0.35f, 0.3f);
        }
        mixInto(master, bus, 0, mix.gain);
    }
    auto harmony = song.tracks.find("harmony");
    if (harmony != song.tracks.end()) {
        for (const Note& n : notesOf(harmony->second)) {
            // The chord is the one at the step where the note starts; a chord change under a held
            // note is not heard until the next note.
            Buffer voice = padVoice(n.note, song.chords[n.step], n.steps * song.stepSeconds());
            size_t at = startOf(n.step);
            for (size_t i = 0; i < voice.size() && at + i < total; ++i) {
                master[at + i] += PAD_GAIN * voice[i];
            }
        }
    }
    // Counted up with each hit in song order: repeated hats do not sound stamped, yet the same
    // score gives the same audio every time.
    uint32_t seed = 1;
    for (int s = 0; s < song.steps; ++s) {
        for (const DrumHit& hit : song.drums[s]) {
            Buffer voice = drumVoice(hit.kind, seed++);
            // Hats are held back on top of the accent: an accented one gets 0.5 * 0.45 = 0.225, a
            // plain kick 0.3.
            float gain = (hit.accent ? 0.5f : 0.3f) * (hit.kind == 'h' || hit.kind == 'o' ? 0.45f : 1.0f);
            size_t at = startOf(s);
            for (size_t i = 0; i < voice.size() && at + i < total; ++i) {
                master[at + i] += gain * voice[i];
            }
        }
    }

    Buffer loop(master.begin(), master.begin() + loopLength);
    for (size_t i = loopLength; i < total; ++i) {
        // The modulo lets the tail wrap more than once: with a 3 s loop its fourth second falls on
        // the start again. The loop must not be empty; parseScore sees to that by demanding an
        // order entry and at least one bar per section.
        loop[(i - loopLength) % loopLength] += master[i];
    }
    return loop;
}

}  // namespace soundgen

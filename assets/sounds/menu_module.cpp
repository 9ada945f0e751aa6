// Synthesized 8-bit instruments and the conversion of a score into
// ProTracker patterns.
#include "menu_module.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "synth.h"

namespace soundgen {

const char* const MODULE_TRACKS[MOD_CHANNELS - 1] = {"lead", "harmony", "bass"};

namespace {

enum Instrument {
    INSTRUMENT_LEAD = 1,
    INSTRUMENT_HARMONY,
    INSTRUMENT_BASS,
    INSTRUMENT_KICK,
    INSTRUMENT_SNARE,
    INSTRUMENT_HAT,
    INSTRUMENT_OPEN_HAT,
};

// A pitched sample holds `CYCLE` samples per period of its note, so at
// C-2 (period 428, 8287 samples a second) it sounds near middle C; the
// bass holds twice as many and sounds an octave lower.
constexpr int CYCLE = 32;
constexpr int BASS_CYCLE = 64;
// MIDI note that ProTracker's C-1 gives with each kind of sample.
constexpr int LEAD_BASE_NOTE = 48;
constexpr int BASS_BASE_NOTE = 36;
// 32 samples at 8287 Hz make 259 Hz, an eighth of a semitone under C4:
// a finetune of +1 brings every pitched sample into tune with the rest.
constexpr int PITCHED_FINETUNE = 1;
// Two oscillators, one making one cycle more than the other over the
// loop, beat slowly against each other (a chorus) and still loop cleanly.
constexpr int CHORUS_CYCLES = 128;
// Drums are made for C-3, where ProTracker plays 16574 samples a second.
constexpr double DRUM_RATE = 16574.0;
constexpr int DRUM_NOTE = 24;
constexpr uint8_t VIBRATO = 0x4;
constexpr uint8_t LEAD_VIBRATO = 0x42;  // slow and shallow
constexpr int VIBRATO_AFTER_ROWS = 3;
// Every volume below is halved in the file: the game doubles its mix back
// at the end, after the effects are added (src/audio/mix_limiter.cpp).
constexpr int HEADROOM_DIVISOR = 2;
constexpr uint8_t QUIET_HAT = 40 / HEADROOM_DIVISOR;

int8_t toByte(double v) {
    double scaled = std::round(std::clamp(v, -1.0, 1.0) * 127.0);
    return static_cast<int8_t>(scaled);
}

// `attack` samples that fade from `peak` to 1, then a seamless loop of
// `loop` samples; `wave` gives the raw sound at sample index i.
template <typename Wave>
ModSample looped(const char* name, int volume, int attack, int loop, double peak, Wave wave) {
    ModSample s;
    s.name = name;
    s.volume = volume / HEADROOM_DIVISOR;
    s.finetune = PITCHED_FINETUNE;
    s.loopStart = static_cast<uint32_t>(attack);
    s.loopLength = static_cast<uint32_t>(loop);
    std::vector<double> raw(attack + loop);
    double biggest = 0.0;
    for (int i = 0; i < attack + loop; ++i) {
        double level = i < attack ? peak + (1.0 - peak) * i / attack : 1.0;
        raw[i] = wave(i) * level;
        biggest = std::max(biggest, std::fabs(raw[i]));
    }
    for (double v : raw) {
        s.data.push_back(toByte(v / biggest));
    }
    return s;
}

double cyclePhase(int i, double cycles, double length) {
    double p = i * cycles / length;
    return p - std::floor(p);
}

ModSample lead() {
    const int loop = CYCLE * CHORUS_CYCLES;
    const double dt = 1.0 / CYCLE;
    return looped("navro lead", 34, CYCLE * 32, loop, 1.3, [=](int i) {
        double a = cyclePhase(i, 1.0, CYCLE);
        double b = cyclePhase(i, CHORUS_CYCLES + 1.0, loop);
        return 0.6 * pulseWave(a, dt, 0.3) + 0.45 * sawWave(b, dt * (CHORUS_CYCLES + 1.0) / CHORUS_CYCLES);
    });
}

ModSample harmony() {
    const int loop = CYCLE * CHORUS_CYCLES;
    return looped("navro chords", 20, CYCLE * 64, loop, 1.8, [=](int i) {
        double a = cyclePhase(i, 1.0, CYCLE);
        double b = cyclePhase(i, CHORUS_CYCLES - 1.0, loop);
        // Soft: mostly the first few partials.
        return std::sin(TWO_PI * a) + 0.3 * std::sin(2 * TWO_PI * a) + 0.5 * triangleWave(b);
    });
}

ModSample bass() {
    const int loop = BASS_CYCLE * 8;
    return looped("navro bass", 40, BASS_CYCLE * 12, loop, 1.6, [=](int i) {
        double a = cyclePhase(i, 1.0, BASS_CYCLE);
        // The pluck's brightness dies away into a round tone.
        double bright = i < BASS_CYCLE * 12 ? 1.0 - static_cast<double>(i) / (BASS_CYCLE * 12) : 0.0;
        return triangleWave(a) + (0.15 + 0.35 * bright) * pulseWave(a, 1.0 / BASS_CYCLE, 0.5) +
               0.2 * std::sin(TWO_PI * a);
    });
}

template <typename Voice>
ModSample drum(const char* name, int volume, double seconds, Voice voice) {
    ModSample s;
    s.name = name;
    s.volume = volume / HEADROOM_DIVISOR;
    size_t n = static_cast<size_t>(seconds * DRUM_RATE) & ~size_t{1};
    std::vector<double> raw(n);
    double biggest = 0.0;
    for (size_t i = 0; i < n; ++i) {
        raw[i] = voice(static_cast<double>(i) / DRUM_RATE);
        biggest = std::max(biggest, std::fabs(raw[i]));
    }
    for (size_t i = 0; i < n; ++i) {
        double fade = std::min(1.0, static_cast<double>(n - i) / (0.004 * DRUM_RATE));
        s.data.push_back(toByte(raw[i] / biggest * fade));
    }
    // ProTracker players treat the first word of a one-shot sample as its
    // idle loop: keep it silent.
    s.data[0] = s.data[1] = 0;
    return s;
}

ModSample kick() {
    double phase = 0.0;
    return drum("navro kick", 40, 0.3, [phase](double t) mutable {
        phase += glide(170.0, 48.0, t, 0.12) / DRUM_RATE;
        return std::sin(TWO_PI * phase) * std::exp(-t / 0.09);
    });
}

ModSample snare() {
    Noise noise(71);
    Filter filter;
    filter.set(2600.0, 0.2, DRUM_RATE);
    return drum("navro snare", 36, 0.2, [=](double t) mutable {
        double body = std::sin(TWO_PI * 185.0 * t) * std::exp(-t / 0.04);
        return 0.55 * body + filter.bandPass(noise.next()) * 1.6 * std::exp(-t / 0.06);
    });
}

ModSample hat(const char* name, double seconds, double tau, uint32_t seed) {
    Noise noise(seed);
    Filter filter;
    filter.set(5500.0, 0.1, DRUM_RATE);
    return drum(name, 22, seconds,
                [=](double t) mutable { return filter.highPass(noise.next()) * std::exp(-t / tau); });
}

struct Channel {
    int instrument;
    int baseNote;
    bool sounding = false;
    int heldRows = 0;
    uint8_t arpeggio = 0;
};

int moduleNote(int midi, int base) {
    int n = midi - base;
    while (n < 0) n += 12;
    while (n >= MOD_NOTE_COUNT) n -= 12;
    return n;
}

uint8_t arpeggioOf(const Chord& chord) {
    int third = chord.tones.size() > 1 ? std::min(chord.tones[1], 15) : 0;
    int fifth = chord.tones.size() > 2 ? std::min(chord.tones[2], 15) : 0;
    return static_cast<uint8_t>(third << 4 | fifth);
}

bool sameCells(const ModPattern& a, const ModPattern& b) {
    for (int r = 0; r < MOD_ROWS; ++r) {
        for (int c = 0; c < MOD_CHANNELS; ++c) {
            const ModCell& x = a.cells[r][c];
            const ModCell& y = b.cells[r][c];
            if (x.sample != y.sample || x.period != y.period || x.effect != y.effect || x.param != y.param) {
                return false;
            }
        }
    }
    return true;
}

// The drum sounding on a step: only one fits the drum channel.
void drumCell(const std::vector<DrumHit>& hits, ModCell& cell) {
    static const char PRIORITY[] = "ksoh";
    static const int SAMPLES[] = {INSTRUMENT_KICK, INSTRUMENT_SNARE, INSTRUMENT_OPEN_HAT, INSTRUMENT_HAT};
    for (int k = 0; k < 4; ++k) {
        for (const DrumHit& hit : hits) {
            if (hit.kind != PRIORITY[k]) {
                continue;
            }
            cell.sample = static_cast<uint8_t>(SAMPLES[k]);
            cell.period = modPeriod(DRUM_NOTE);
            if (!hit.accent && (hit.kind == 'h' || hit.kind == 'o')) {
                cell.effect = MOD_FX_SET_VOLUME;
                cell.param = QUIET_HAT;
            }
            return;
        }
    }
}

}  // namespace

std::vector<ModSample> moduleInstruments() {
    return {lead(),
            harmony(),
            bass(),
            kick(),
            snare(),
            hat("navro hat", 0.06, 0.015, 73),
            hat("navro open hat", 0.3, 0.09, 79)};
}

ModSong scoreToModule(const Song& song, const std::string& title) {
    if (song.steps % MOD_ROWS != 0) {
        throw std::runtime_error("the menu score must fill whole 64-row patterns");
    }
    Channel channels[MOD_CHANNELS - 1] = {{INSTRUMENT_LEAD, LEAD_BASE_NOTE},
                                          {INSTRUMENT_HARMONY, LEAD_BASE_NOTE},
                                          {INSTRUMENT_BASS, BASS_BASE_NOTE}};
    std::vector<ModPattern> slices(song.steps / MOD_ROWS);
    for (int step = 0; step < song.steps; ++step) {
        ModCell* row = slices[step / MOD_ROWS].cells[step % MOD_ROWS];
        for (int c = 0; c < MOD_CHANNELS - 1; ++c) {
            auto track = song.tracks.find(MODULE_TRACKS[c]);
            if (track == song.tracks.end()) {
                continue;
            }
            const Step& s = track->second[step];
            Channel& ch = channels[c];
            ModCell& cell = row[c];
            if (s.kind == STEP_NOTE) {
                cell.sample = static_cast<uint8_t>(ch.instrument);
                cell.period = modPeriod(moduleNote(s.note, ch.baseNote));
                ch.sounding = true;
                ch.heldRows = 0;
                ch.arpeggio = ch.instrument == INSTRUMENT_HARMONY ? arpeggioOf(song.chords[step]) : 0;
            } else if (s.kind == STEP_REST && ch.sounding) {
                cell.effect = MOD_FX_SET_VOLUME;
                cell.param = 0;
                ch.sounding = false;
            } else if (s.kind == STEP_HOLD && ch.sounding) {
                ++ch.heldRows;
            }
            if (ch.sounding && ch.instrument == INSTRUMENT_HARMONY) {
                // An arpeggio lasts one row: repeat it while the chord sounds.
                cell.effect = MOD_FX_ARPEGGIO;
                cell.param = ch.arpeggio;
            } else if (ch.sounding && ch.instrument == INSTRUMENT_LEAD && ch.heldRows >= VIBRATO_AFTER_ROWS) {
                cell.effect = VIBRATO;
                cell.param = LEAD_VIBRATO;
            }
        }
        drumCell(song.drums[step], row[MOD_CHANNELS - 1]);
    }

    // The tempo is set where the tune starts, on a channel free of effects.
    ModCell* first = slices[0].cells[0];
    ModCell* free = nullptr;
    for (int c = MOD_CHANNELS - 1; c >= 0 && free == nullptr; --c) {
        if (first[c].effect == 0 && first[c].param == 0) {
            free = &first[c];
        }
    }
    if (free == nullptr) {
        throw std::runtime_error("the menu score's first row leaves no channel for the tempo");
    }
    free->effect = MOD_FX_SET_SPEED;
    free->param = static_cast<uint8_t>(std::lround(song.tempo));
    // The last row leads back to the first (the song's own loop).
    ModCell& last = slices.back().cells[MOD_ROWS - 1][MOD_CHANNELS - 1];
    last.effect = MOD_FX_POSITION_JUMP;
    last.param = 0;

    ModSong module;
    module.title = title;
    module.samples = moduleInstruments();
    for (size_t i = 0; i < slices.size(); ++i) {
        size_t found = module.patterns.size();
        for (size_t p = 0; p + 1 < slices.size() && p < module.patterns.size() && i + 1 < slices.size();
             ++p) {
            if (sameCells(module.patterns[p], slices[i])) {
                found = p;
                break;
            }
        }
        if (found == module.patterns.size()) {
            module.patterns.push_back(slices[i]);
        }
        module.order.push_back(static_cast<uint8_t>(found));
    }
    return module;
}

}  // namespace soundgen

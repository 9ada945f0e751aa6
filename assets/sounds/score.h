// The small score format the tunes are written in, and the song it reads
// into: a grid of sixteenth-note steps per track.
//
//   # a comment (a "#" that begins a word)
//   tempo 132                    beats per minute, four beats a bar
//   section verse 8              a section of 8 bars
//   chords:1  Am F C G           a line: track name, ':' tokens per bar
//   lead:8    E5 . D5 C5 - A4 . .
//   bass:8@2  1 . 1^ . 3 . 1 .   '@2': chord tones counted from octave 2
//   drums:16  k - h - s - h -
//   order intro verse verse      the sections in playing order
//
// Tokens: a note (C4, F#5, Bb3), '.' holds the note before, '-' is
// silence, '|' only helps the eye. On tracks with '@', 1 to 4 are the
// tones of the chord sounding (root, third, fifth, seventh or the octave),
// each '^' lifting and each '_' lowering one octave. Chord symbols: a root
// and one of "" m 7 m7 maj7 6 m6 sus2 sus4 dim add9. Drum tokens name hits
// by letter (k kick, s snare, h closed hat, o open hat, c cymbal, t tom),
// several in one token play together, capitals are accented. A line
// shorter than its section repeats; lines of one track add up.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace soundgen {

constexpr int STEPS_PER_BAR = 16;
constexpr int STEPS_PER_BEAT = 4;

enum StepKind { STEP_HOLD, STEP_REST, STEP_NOTE };

struct Step {
    StepKind kind = STEP_HOLD;
    int note = 0;  // MIDI note when kind is STEP_NOTE
};

struct Chord {
    int root = 0;            // pitch class, C = 0
    std::vector<int> tones;  // semitones above the root, root first
};

struct DrumHit {
    char kind;  // lower-case letter
    bool accent;
};

struct Section {
    std::string name;
    int firstStep;
    int steps;
};

struct Song {
    double tempo = 120.0;
    int steps = 0;
    std::vector<Chord> chords;                        // one per step
    std::map<std::string, std::vector<Step>> tracks;  // each `steps` long
    std::vector<std::vector<DrumHit>> drums;          // one list per step
    std::vector<Section> order;                       // as played

    double stepSeconds() const { return 60.0 / tempo / STEPS_PER_BEAT; }
    double seconds() const { return steps * stepSeconds(); }
};

// Reads a score; throws std::runtime_error naming the line of a mistake.
Song parseScore(const std::string& text, const std::string& name);
Song loadScore(const std::string& path);

}  // namespace soundgen

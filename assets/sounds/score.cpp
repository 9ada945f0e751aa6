// Reading the score format into per-step tracks.
#include "score.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace soundgen {

namespace {

// A note as written, kept until the chords are known.
struct Token {
    std::string text;
    // Kept for error messages, since notes are parsed only after the whole score has been read.
    int line;
};

// All lines of one track within a section, joined: a second line with the same heading adds its
// tokens to the first.
struct TrackLine {
    int tokensPerBar = STEPS_PER_BAR;
    int octave = -1;  // -1: notes are written out
    std::vector<Token> tokens;
};

struct SectionSource {
    int bars = 0;
    std::map<std::string, TrackLine> tracks;
};

[[noreturn]] void fail(const std::string& score, int line, const std::string& what) {
    throw std::runtime_error(score + ":" + std::to_string(line) + ": " + what);
}

// "C" ... "B" with an optional sharp or flat to a pitch class; -1 if not one.
int pitchClass(const std::string& text, size_t& used) {
    // Semitones above C, indexed by letter, so the table starts at A.
    static const int NATURAL[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (text.empty() || text[0] < 'A' || text[0] > 'G') {
        return -1;
    }
    int pc = NATURAL[text[0] - 'A'];
    used = 1;
    if (text.size() > 1 && (text[1] == '#' || text[1] == 'b')) {
        pc += text[1] == '#' ? 1 : -1;
        used = 2;
    }
    // Wraps flats and sharps over the octave's edge: Cb is -1 and becomes 11, B# is 12 and becomes
    // 0.
    return (pc + 12) % 12;
}

// Takes a letter, an optional sharp or flat and exactly one octave digit. Returns false for
// anything else and leaves `note` alone.
bool parseNote(const std::string& text, int& note) {
    size_t used = 0;
    int pc = pitchClass(text, used);
    if (pc < 0 || used >= text.size()) {
        return false;
    }
    std::string octave = text.substr(used);
    if (octave.size() != 1 || !std::isdigit(static_cast<unsigned char>(octave[0]))) {
        return false;
    }
    // Written pitch class and octave: B#4 is C5, Cb4 is B3.
    int natural = 0;
    std::string letter = text.substr(0, 1);
    size_t one = 0;
    natural = pitchClass(letter, one);
    // The wrapped pitch class no longer tells which octave it came from, so the distance to the
    // plain letter is brought back to -1, 0 or 1. For B#4 it is 0 - 11 = -11, corrected to 1, and
    // the note is 12 * 5 + 11 + 1 = 72.
    int shift = pc - natural;
    if (shift > 6) shift -= 12;
    if (shift < -6) shift += 12;
    note = 12 * (octave[0] - '0' + 1) + natural + shift;
    return true;
}

// A root and a quality that must match the table exactly; the tones are semitones above the root.
// "Bb7" gives root 10 and {0, 4, 7, 10}. On failure `chord` keeps its old value.
bool parseChord(const std::string& text, Chord& chord) {
    static const std::map<std::string, std::vector<int>> QUALITIES = {
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},    {"7", {0, 4, 7, 10}},    {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"6", {0, 4, 7, 9}}, {"m6", {0, 3, 7, 9}},    {"sus2", {0, 2, 7}},
        {"sus4", {0, 5, 7}},     {"dim", {0, 3, 6}},  {"add9", {0, 4, 7, 14}},
    };
    size_t used = 0;
    int root = pitchClass(text, used);
    if (root < 0) {
        return false;
    }
    auto quality = QUALITIES.find(text.substr(used));
    if (quality == QUALITIES.end()) {
        return false;
    }
    chord.root = root;
    chord.tones = quality->second;
    return true;
}

// Chord tone `degree` (1-based) with octave marks, from the root in `octave`.
bool chordTone(const std::string& text, const Chord& chord, int octave, int& note) {
    if (text.empty() || text[0] < '1' || text[0] > '4') {
        return false;
    }
    size_t degree = static_cast<size_t>(text[0] - '1');
    // Degree 4 of a triad is the root an octave up, so one pattern fits all chords. In octave 4,
    // "4" gives 72 over C and 70 over C7.
    int above = degree < chord.tones.size() ? chord.tones[degree] : 12;
    int shift = 0;
    // Marks add up: "1^^" is two octaves above the root, and "1^_" is back where it began.
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '^') {
            shift += 12;
        } else if (text[i] == '_') {
            shift -= 12;
        } else {
            return false;
        }
    }
    note = 12 * (octave + 1) + chord.root + above + shift;
    return true;
}

// One token can hold several hits for the same step, such as "Kh"; capitals are the accented ones.
// Every letter must be a known drum.
bool isDrumToken(const std::string& text) {
    for (char c : text) {
        if (std::string("kshoctKSHOCT").find(c) == std::string::npos) {
            return false;
        }
    }
    return !text.empty();
}

// Spreads a line's tokens over a section's steps; each token covers its
// share of a bar, and the line repeats until the section is full.
std::vector<Token> spread(const TrackLine& line, int steps, const std::string& score, int sectionLine) {
    // A heading without tokens gives holds, not rests, so a note from the section before rings on
    // through this one.
    if (line.tokens.empty()) {
        return std::vector<Token>(steps, Token{".", sectionLine});
    }
    if (STEPS_PER_BAR % line.tokensPerBar != 0) {
        fail(score, line.tokens[0].line, "tokens per bar must divide 16");
    }
    int width = STEPS_PER_BAR / line.tokensPerBar;
    int lineSteps = static_cast<int>(line.tokens.size()) * width;
    // Only whole repeats are accepted. Four tokens at 4 per bar are 16 steps and fill a 64-step
    // section four times; five are 20 steps and fail.
    if (lineSteps > steps || steps % lineSteps != 0) {
        fail(score, line.tokens[0].line, "line does not fit its section evenly");
    }
    std::vector<Token> out;
    out.reserve(steps);
    while (static_cast<int>(out.size()) < steps) {
        for (const Token& token : line.tokens) {
            out.push_back(token);
            // Only the first step of a token's share starts something; the rest are holds. At 8
            // tokens per bar each token is followed by one ".".
            for (int k = 1; k < width; ++k) {
                out.push_back(Token{".", token.line});
            }
        }
    }
    return out;
}

// A comment starts at a '#' that begins a word, so sharps stay notes.
std::string withoutComment(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
            return line.substr(0, i);
        }
    }
    return line;
}

}  // namespace

// Works in two passes. The lines are first sorted into sections as raw tokens; then the sections
// are laid end to end in play order, and only there are tokens turned into chords, notes and hits,
// because a chord degree needs the chord at its step.
Song parseScore(const std::string& text, const std::string& score) {
    std::map<std::string, SectionSource> sections;
    std::map<std::string, int> sectionLines;
    std::vector<std::string> order;
    Song song;
    // Points into the `sections` map, whose elements stay in place when later sections are added.
    SectionSource* current = nullptr;
    std::istringstream lines(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(lines, raw)) {
        ++lineNumber;
        std::string body = withoutComment(raw);
        std::istringstream words(body);
        std::string head;
        if (!(words >> head)) {
            continue;
        }
        if (head == "tempo") {
            if (!(words >> song.tempo) || song.tempo < 40.0 || song.tempo > 300.0) {
                fail(score, lineNumber, "tempo must be 40 to 300");
            }
        } else if (head == "section") {
            std::string name;
            int bars = 0;
            if (!(words >> name >> bars) || bars < 1 || sections.count(name)) {
                fail(score, lineNumber, "section needs a new name and a bar count");
            }
            current = &sections[name];
            current->bars = bars;
            sectionLines[name] = lineNumber;
        } else if (head == "order") {
            std::string name;
            while (words >> name) {
                // A section must be defined above the order line that names it. Several order
                // lines join into one list.
                if (!sections.count(name)) {
                    fail(score, lineNumber, "unknown section " + name);
                }
                order.push_back(name);
            }
        } else {
            if (current == nullptr) {
                fail(score, lineNumber, "track line outside a section");
            }
            std::string track = head;
            int perBar = STEPS_PER_BAR;
            int octave = -1;
            size_t colon = head.find(':');
            if (colon != std::string::npos) {
                track = head.substr(0, colon);
                std::string rest = head.substr(colon + 1);
                size_t at = rest.find('@');
                // "arp:8@4" means 8 tokens per bar as chord degrees in octave 4; "arp:8" leaves
                // the octave at -1, for written notes. Text without a number becomes 0 and is
                // caught by the check below.
                perBar = std::atoi(rest.substr(0, at).c_str());
                if (at != std::string::npos) {
                    octave = std::atoi(rest.substr(at + 1).c_str());
                }
            }
            if (perBar < 1 || perBar > STEPS_PER_BAR || octave > 8) {
                fail(score, lineNumber, "bad track heading " + head);
            }
            TrackLine& line = current->tracks[track];
            // Joined lines share one width and one octave, so a different heading would change the
            // meaning of tokens already read.
            if (!line.tokens.empty() && (line.tokensPerBar != perBar || line.octave != octave)) {
                fail(score, lineNumber, "track " + track + " changes its heading");
            }
            line.tokensPerBar = perBar;
            line.octave = octave;
            std::string word;
            while (words >> word) {
                // Bar lines are only for the reader's eye and take no step.
                if (word != "|") {
                    line.tokens.push_back(Token{word, lineNumber});
                }
            }
        }
    }
    if (order.empty()) {
        fail(score, lineNumber, "no order line");
    }

    // Every track of any section, so each track runs through the whole song.
    std::map<std::string, std::vector<Token>> grid;
    std::map<std::string, int> octaves;
    for (const auto& [name, source] : sections) {
        for (const auto& [track, line] : source.tracks) {
            // Creates the empty entry. Tracks must all be known before the first section is laid
            // out, or one that first appears later would start too early in the song.
            grid[track];
            octaves[track] = line.octave;
        }
    }
    for (const std::string& name : order) {
        const SectionSource& source = sections[name];
        int steps = source.bars * STEPS_PER_BAR;
        // The section records its first step before song.steps moves on.
        song.order.push_back(Section{name, song.steps, steps});
        song.steps += steps;
        for (auto& [track, tokens] : grid) {
            auto found = source.tracks.find(track);
            // A track a section leaves out is silent there.
            TrackLine silent;
            // A rest ends a note held over from the section before, while the "." for chords lets
            // the last chord go on. One token per bar then covers the section bar by bar.
            silent.tokens.push_back(Token{track == "chords" ? "." : "-", sectionLines[name]});
            silent.tokensPerBar = 1;
            const TrackLine& line = found != source.tracks.end() ? found->second : silent;
            std::vector<Token> part = spread(line, steps, score, sectionLines[name]);
            tokens.insert(tokens.end(), part.begin(), part.end());
        }
    }

    song.chords.assign(song.steps, Chord{0, {0, 4, 7}});
    if (grid.count("chords")) {
        // Kept outside the loop, so a chord stays until the next one; before the first it is C
        // major.
        Chord chord{0, {0, 4, 7}};
        for (int s = 0; s < song.steps; ++s) {
            const Token& token = grid["chords"][s];
            if (token.text != "." && token.text != "-" && !parseChord(token.text, chord)) {
                fail(score, token.line, "bad chord " + token.text);
            }
            song.chords[s] = chord;
        }
        // Taken out once read, or the loop below would try to parse the chord names as notes.
        grid.erase("chords");
    }
    song.drums.assign(song.steps, {});
    for (const auto& [track, tokens] : grid) {
        bool drumTrack = track == "drums";
        std::vector<Step> steps(song.steps);
        for (int s = 0; s < song.steps; ++s) {
            const Token& token = tokens[s];
            if (token.text == ".") {
                steps[s].kind = STEP_HOLD;
            } else if (token.text == "-") {
                steps[s].kind = STEP_REST;
            } else if (drumTrack) {
                if (!isDrumToken(token.text)) {
                    fail(score, token.line, "bad drum hit " + token.text);
                }
                for (char c : token.text) {
                    // The case becomes the accent flag and the letter is stored in lower case, the
                    // form drumVoice expects: "Kh" is an accented kick and a plain hat.
                    song.drums[s].push_back(
                        DrumHit{static_cast<char>(std::tolower(c)), std::isupper(c) != 0});
                }
            } else {
                steps[s].kind = STEP_NOTE;
                // The heading's octave picks the reading: with one, tokens are degrees of the
                // chord at this step, otherwise written notes. song.chords must be filled by now.
                bool ok = octaves[track] >= 0
                              ? chordTone(token.text, song.chords[s], octaves[track], steps[s].note)
                              : parseNote(token.text, steps[s].note);
                if (!ok) {
                    fail(score, token.line, "bad note " + token.text);
                }
            }
        }
        // Drum hits already went into song.drums, so their steps are dropped and no "drums" entry
        // appears among the tracks.
        if (!drumTrack) {
            song.tracks[track] = steps;
        }
    }
    return song;
}

// Reads the whole file at once; the path also serves as the score's name in parseScore's error
// messages.
Song loadScore(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::stringstream text;
    text << in.rdbuf();
    return parseScore(text.str(), path);
}

}  // namespace soundgen

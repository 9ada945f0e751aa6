// The byte layout of a ProTracker module: title, 31 sample headers, song
// length, restart, order table, "M.K.", patterns, then the sample data.
#include "modfile.h"

#include <algorithm>
#include <stdexcept>

namespace soundgen {

namespace {

// Checks a ModSong against the limits of the format and appends it to a byte vector from front to
// back, so the offset of a field follows from the order of the calls. modBytes does this through
// putText, putWord and check; a failed check throws, and the bytes built so far are dropped.
// modPeriod stands apart and turns a note index into the number a ModCell carries as its period.
constexpr size_t TITLE_SIZE = 20;
constexpr size_t SAMPLE_NAME_SIZE = 22;
// The header stores the length as a 16-bit count of words: 65535 * 2 = 131070 bytes.
constexpr uint32_t MAX_SAMPLE_BYTES = 131070;
constexpr uint16_t NO_LOOP_WORDS = 1;

// Lower numbers are higher notes; twelve entries on, the period is halved: 856, 428, 214.
const uint16_t PERIODS[MOD_NOTE_COUNT] = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453, 428, 404, 381, 360, 339, 320,
    302, 285, 269, 254, 240, 226, 214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,
};

// Writes exactly `size` bytes: longer text is cut without an error, shorter text is padded with
// zeros.
void putText(std::vector<uint8_t>& out, const std::string& text, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
    }
}

// High byte first, as the Amiga stores words; bits above the lowest 16 are lost.
void putWord(std::vector<uint8_t>& out, uint32_t words) {
    out.push_back(static_cast<uint8_t>(words >> 8));
    out.push_back(static_cast<uint8_t>(words));
}

void check(bool ok, const char* what) {
    if (!ok) {
        throw std::invalid_argument(what);
    }
}

}  // namespace

uint16_t modPeriod(int note) {
    check(note >= 0 && note < MOD_NOTE_COUNT, "note outside C-1 ... B-3");
    return PERIODS[note];
}

std::vector<uint8_t> modBytes(const ModSong& song) {
    check(song.samples.size() <= MOD_SAMPLE_SLOTS, "more than 31 samples");
    check(!song.order.empty() && song.order.size() <= MOD_ORDER_SLOTS, "order list of 1 to 128 entries");
    check(!song.patterns.empty() && song.patterns.size() <= MOD_MAX_PATTERNS, "1 to 64 patterns");
    check(song.restart < song.order.size(), "restart outside the order list");
    uint8_t highest = *std::max_element(song.order.begin(), song.order.end());
    // The format has no pattern count. Players take the highest order entry plus one, and a
    // mismatch would make them look for the sample data in the wrong place.
    check(highest + 1u == song.patterns.size(), "every pattern must be in the order list");

    std::vector<uint8_t> out;
    putText(out, song.title, TITLE_SIZE);
    for (int slot = 0; slot < MOD_SAMPLE_SLOTS; ++slot) {
        if (slot >= static_cast<int>(song.samples.size())) {
            // An unused slot still takes its full 30 bytes, or everything behind it would shift.
            putText(out, "", SAMPLE_NAME_SIZE);
            putWord(out, 0);
            out.push_back(0);
            out.push_back(0);
            putWord(out, 0);
            putWord(out, NO_LOOP_WORDS);
            continue;
        }
        const ModSample& s = song.samples[slot];
        check(s.data.size() % 2 == 0 && s.data.size() <= MAX_SAMPLE_BYTES, "sample length");
        check(s.loopStart % 2 == 0 && s.loopLength % 2 == 0, "loop points on words");
        check(s.loopStart + s.loopLength <= s.data.size(), "loop past the sample's end");
        check(s.finetune >= -8 && s.finetune <= 7, "finetune");
        check(s.volume >= 0 && s.volume <= MOD_MAX_VOLUME, "sample volume");
        putText(out, s.name, SAMPLE_NAME_SIZE);
        putWord(out, static_cast<uint32_t>(s.data.size() / 2));
        // A signed nibble: -1 is stored as 0x0F, -8 as 0x08.
        out.push_back(static_cast<uint8_t>(s.finetune & 0x0F));
        out.push_back(static_cast<uint8_t>(s.volume));
        if (s.loopLength == 0) {
            putWord(out, 0);
            putWord(out, NO_LOOP_WORDS);
        } else {
            putWord(out, s.loopStart / 2);
            putWord(out, s.loopLength / 2);
        }
    }
    out.push_back(static_cast<uint8_t>(song.order.size()));
    out.push_back(song.restart);
    for (int i = 0; i < MOD_ORDER_SLOTS; ++i) {
        out.push_back(i < static_cast<int>(song.order.size()) ? song.order[i] : 0);
    }
    putText(out, "M.K.", 4);
    for (const ModPattern& pattern : song.patterns) {
        for (int row = 0; row < MOD_ROWS; ++row) {
            for (int channel = 0; channel < MOD_CHANNELS; ++channel) {
                const ModCell& c = pattern.cells[row][channel];
                check(c.sample <= MOD_SAMPLE_SLOTS && c.period < 0x1000 && c.effect < 0x10, "pattern cell");
                // The sample number is split over two bytes. Sample 17, period 428 (0x1AC), effect
                // 0xC and parameter 32 give 11 AC 1C 20.
                out.push_back(static_cast<uint8_t>((c.sample & 0xF0) | (c.period >> 8)));
                out.push_back(static_cast<uint8_t>(c.period));
                out.push_back(static_cast<uint8_t>((c.sample & 0x0F) << 4 | c.effect));
                out.push_back(c.param);
            }
        }
    }
    for (const ModSample& s : song.samples) {
        for (int8_t v : s.data) {
            out.push_back(static_cast<uint8_t>(v));
        }
    }
    return out;
}

}  // namespace soundgen

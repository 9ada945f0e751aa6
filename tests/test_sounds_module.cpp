// The menu tune's ProTracker writer, checked byte by byte on a small
// hand-made song, and the built menu.mod as SDL_mixer plays it.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "menu_module.h"
#include "modfile.h"
#include "score.h"
#include "support/harness.h"

namespace {

using soundgen::ModCell;
using soundgen::ModPattern;
using soundgen::ModSample;
using soundgen::ModSong;

constexpr size_t HEADER_BYTES = 1084;  // title, samples, order, "M.K."
constexpr size_t PATTERN_BYTES = 1024;
constexpr size_t SAMPLE_HEADER = 30;

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

unsigned be16(const std::vector<uint8_t>& b, size_t at) { return b[at] << 8 | b[at + 1]; }

// One looped sample, one one-shot, two patterns played 0 1 0.
ModSong smallSong() {
    ModSong song;
    song.title = "tiny";
    ModSample tone;
    tone.name = "square";
    tone.data = {0, 0, 100, 100, -100, -100, 100, -100};
    tone.finetune = -1;
    tone.volume = 40;
    tone.loopStart = 2;
    tone.loopLength = 4;
    ModSample hit;
    hit.name = "hit";
    hit.data = {0, 0, 127, -128};
    song.samples = {tone, hit};
    song.patterns.resize(2);
    song.patterns[0].cells[0][0] = ModCell{1, 428, 0xF, 0x70};
    song.patterns[0].cells[1][3] = ModCell{2, 214, 0xC, 0x20};
    song.patterns[1].cells[63][2] = ModCell{17, 0x356, 0x0, 0x47};
    song.order = {0, 1, 0};
    return song;
}

TEST(ModWriter, LaysOutHeaderSampleTableOrderAndPatterns) {
    std::vector<uint8_t> b = soundgen::modBytes(smallSong());
    ASSERT_EQ(b.size(), HEADER_BYTES + 2 * PATTERN_BYTES + 8 + 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()), 5), std::string("tiny\0", 5));
    EXPECT_EQ(b[19], 0);
    // Sample 1: name, length in words, finetune nibble, volume, loop in words.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[20]), 6), "square");
    EXPECT_EQ(be16(b, 42), 4u);
    EXPECT_EQ(b[44], 0x0F);
    EXPECT_EQ(b[45], 40);
    EXPECT_EQ(be16(b, 46), 1u);
    EXPECT_EQ(be16(b, 48), 2u);
    // Sample 2 plays once: loop of one word at 0.
    size_t two = 20 + SAMPLE_HEADER;
    EXPECT_EQ(be16(b, two + 22), 2u);
    EXPECT_EQ(b[two + 25], 64);
    EXPECT_EQ(be16(b, two + 26), 0u);
    EXPECT_EQ(be16(b, two + 28), 1u);
    // Unused slots are empty with the one-word loop.
    size_t last = 20 + 30 * SAMPLE_HEADER;
    EXPECT_EQ(be16(b, last + 22), 0u);
    EXPECT_EQ(be16(b, last + 28), 1u);
    // Song length, restart, order table, signature.
    EXPECT_EQ(b[950], 3);
    EXPECT_EQ(b[951], 0);
    EXPECT_EQ(b[952], 0);
    EXPECT_EQ(b[953], 1);
    EXPECT_EQ(b[954], 0);
    EXPECT_EQ(b[955], 0);
    EXPECT_EQ(std::memcmp(&b[1080], "M.K.", 4), 0);
    // Cells: sample high nibble and period, sample low nibble and effect, parameter.
    const uint8_t first[] = {0x01, 0xAC, 0x1F, 0x70};
    EXPECT_EQ(std::memcmp(&b[HEADER_BYTES], first, 4), 0);
    const uint8_t hitCell[] = {0x00, 0xD6, 0x2C, 0x20};
    EXPECT_EQ(std::memcmp(&b[HEADER_BYTES + 16 + 12], hitCell, 4), 0);
    const uint8_t high[] = {0x13, 0x56, 0x10, 0x47};
    EXPECT_EQ(std::memcmp(&b[HEADER_BYTES + PATTERN_BYTES + 63 * 16 + 8], high, 4), 0);
    // Then the signed 8-bit sample data, in table order.
    const uint8_t data[] = {0, 0, 100, 100, 156, 156, 100, 156, 0, 0, 127, 128};
    EXPECT_EQ(std::memcmp(&b[HEADER_BYTES + 2 * PATTERN_BYTES], data, sizeof data), 0);
}

TEST(ModWriter, RefusesWhatTheFormatCannotHold) {
    ModSong song = smallSong();
    song.samples[0].loopLength = 8;
    EXPECT_THROW(soundgen::modBytes(song), std::invalid_argument);
    song = smallSong();
    song.samples[1].data.push_back(1);
    EXPECT_THROW(soundgen::modBytes(song), std::invalid_argument);
    song = smallSong();
    song.order = {0};
    EXPECT_THROW(soundgen::modBytes(song), std::invalid_argument);
    song = smallSong();
    song.samples.resize(32);
    EXPECT_THROW(soundgen::modBytes(song), std::invalid_argument);
    EXPECT_THROW(soundgen::modPeriod(36), std::invalid_argument);
    EXPECT_EQ(soundgen::modPeriod(0), 856);
    EXPECT_EQ(soundgen::modPeriod(35), 113);
}

TEST(ModWriter, TurnsAScoreIntoPatternsArpeggiosAndTheLoopJump) {
    soundgen::Song song = soundgen::parseScore(
        "tempo 100\n"
        "section a 4\n"
        "chords:1 C Am F G\n"
        "lead:4 C5 . - E5\n"
        "harmony:1@4 1\n"
        "bass:4@2 1 - 3 -\n"
        "drums:4 K h s H\n"
        "order a\n",
        "test");
    ModSong module = soundgen::scoreToModule(song, "t");
    ASSERT_EQ(module.patterns.size(), 1u);
    const ModPattern& p = module.patterns[0];
    // C5 is C-3 for the lead; the tempo shares no cell with another effect.
    EXPECT_EQ(p.cells[0][0].period, 214);
    EXPECT_EQ(p.cells[8][0].effect, soundgen::MOD_FX_SET_VOLUME);
    EXPECT_EQ(p.cells[8][0].param, 0);
    // C major then A minor as arpeggios: third and fifth above the root.
    EXPECT_EQ(p.cells[0][1].effect, soundgen::MOD_FX_ARPEGGIO);
    EXPECT_EQ(p.cells[5][1].param, 0x47);
    EXPECT_EQ(p.cells[16][1].param, 0x37);
    EXPECT_EQ(p.cells[16][1].period, soundgen::modPeriod(21));
    // The bass's rest silences it; its fifth of C is G2.
    EXPECT_EQ(p.cells[4][2].param, 0);
    EXPECT_EQ(p.cells[8][2].period, soundgen::modPeriod(7));
    EXPECT_EQ(p.cells[0][3].sample, 4);
    EXPECT_EQ(p.cells[4][3].effect, soundgen::MOD_FX_SET_VOLUME);
    EXPECT_EQ(p.cells[0][3].effect, soundgen::MOD_FX_SET_SPEED);
    EXPECT_EQ(p.cells[0][3].param, 100);
    EXPECT_EQ(p.cells[63][3].effect, soundgen::MOD_FX_POSITION_JUMP);
}

TEST(ScoreReader, NamesTheLineOfAMistake) {
    try {
        soundgen::parseScore("tempo 120\nsection a 1\nlead:4 C5 H5 . .\norder a\n", "tune.score");
        FAIL() << "accepted a bad note";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "tune.score:3: bad note H5");
    }
    EXPECT_THROW(soundgen::parseScore("section a 1\nlead:4 C5 C5 C5\norder a\n", "t"), std::runtime_error);
    EXPECT_THROW(soundgen::parseScore("section a 1\nlead:4 C5\n", "t"), std::runtime_error);
}

TEST(ScoreReader, ReadsNotesChordTonesAndRepeats) {
    soundgen::Song song = soundgen::parseScore(
        "tempo 150\nsection a 2\nchords:1 Dm7 Bb\nbass:2@2 1 4^\nlead:1 F#4\norder a a\n", "t");
    EXPECT_EQ(song.steps, 64);
    EXPECT_DOUBLE_EQ(song.seconds(), 64 * 60.0 / 150 / 4);
    const auto& bass = song.tracks.at("bass");
    EXPECT_EQ(bass[0].note, 38);        // D2
    EXPECT_EQ(bass[8].note, 38 + 22);   // C4, the seventh lifted
    EXPECT_EQ(bass[16].note, 46);       // Bb2
    EXPECT_EQ(bass[24].note, 46 + 24);  // a triad's fourth tone is the octave
    EXPECT_EQ(song.tracks.at("lead")[16].note, 66);
    EXPECT_EQ(song.tracks.at("lead")[17].kind, soundgen::STEP_HOLD);
}

TEST(MenuModule, IsAFourChannelProTrackerSongOfAMinuteAndMore) {
    std::vector<uint8_t> b = readBytes(std::string(NAVRO_GAMEDATA_DIR) + "Sounds/menu.mod");
    ASSERT_GT(b.size(), HEADER_BYTES);
    EXPECT_EQ(std::memcmp(&b[1080], "M.K.", 4), 0);
    int orders = b[950];
    int patterns = 0;
    for (int i = 0; i < orders; ++i) {
        patterns = std::max(patterns, b[952 + i] + 1);
    }
    size_t sampleBytes = 0;
    int looped = 0;
    for (int s = 0; s < 31; ++s) {
        size_t h = 20 + s * SAMPLE_HEADER;
        sampleBytes += 2 * be16(b, h + 22);
        EXPECT_LE(b[h + 25], 64);
        if (be16(b, h + 28) > 1) {
            ++looped;
            EXPECT_LE(be16(b, h + 26) + be16(b, h + 28), be16(b, h + 22));
        }
    }
    EXPECT_GE(looped, 3);
    EXPECT_EQ(b.size(), HEADER_BYTES + patterns * PATTERN_BYTES + sampleBytes);
    // 64 rows of 6 ticks at the tempo of the first row's Fxx effect.
    int tempo = 0;
    for (int c = 0; c < 4; ++c) {
        size_t cell = HEADER_BYTES + b[952] * PATTERN_BYTES + c * 4;
        if ((b[cell + 2] & 0x0F) == 0xF && b[cell + 3] >= 32) {
            tempo = b[cell + 3];
        }
    }
    ASSERT_GT(tempo, 0);
    // Every row plays: no speed change, no break or jump until the very
    // last row, which leads back to the first order.
    for (int o = 0; o < orders; ++o) {
        for (int row = 0; row < 64; ++row) {
            for (int c = 0; c < 4; ++c) {
                size_t cell = HEADER_BYTES + b[952 + o] * PATTERN_BYTES + row * 16 + c * 4;
                int effect = b[cell + 2] & 0x0F;
                int param = b[cell + 3];
                bool last = o == orders - 1 && row == 63;
                EXPECT_FALSE(effect == 0xF && param < 32 && param != 6) << "order " << o << " row " << row;
                EXPECT_NE(effect, 0xD) << "order " << o << " row " << row;
                if (effect == 0xB) {
                    EXPECT_TRUE(last && param == 0) << "order " << o << " row " << row;
                }
            }
        }
    }
    size_t lastCell = HEADER_BYTES + b[952 + orders - 1] * PATTERN_BYTES + 63 * 16 + 3 * 4;
    EXPECT_EQ(b[lastCell + 2] & 0x0F, 0xB);
    double seconds = orders * 64 * 6 * 2.5 / tempo;
    EXPECT_GE(seconds, 60.0);
}

TEST(MenuModule, SdlMixerLoadsAndPlaysIt) {
    initHeadlessVideo();
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16LSB, 1, 1024), 0) << SDL_GetError();
    Mix_Music* music = Mix_LoadMUS((std::string(NAVRO_GAMEDATA_DIR) + "Sounds/menu.mod").c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), MUS_MOD);
    EXPECT_EQ(Mix_PlayMusic(music, -1), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    Mix_CloseAudio();
}

}  // namespace

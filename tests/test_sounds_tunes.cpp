// The two game tunes as the build writes them: Ogg Vorbis that decodes to
// a minute and a half and more, never clipping, and whose end runs into
// its start; and the loop renderer and encoder behind them.
#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "render.h"
#include "score.h"
#include "support/harness.h"
#include "vorbis_out.h"

namespace {

// Checks the finished tune files through two decoders, and the code that makes them on small
// inputs built in memory. Each parameterised test decodes its file afresh with vorbisfile into
// mono samples, then measures length, peak, the seam between end and start, or playback through
// SDL_mixer. The remaining tests compare the two files, render a one-bar score and encode a sine
// tone. The rate here is both what the files must have and what sample counts are turned into
// seconds with.
constexpr int RATE = 22050;

struct Decoded {
    int channels = 0;
    long rate = 0;
    // Length the stream itself claims, in samples per channel; it equals samples.size() only for a
    // complete mono decode.
    ogg_int64_t declared = 0;
    std::vector<int16_t> samples;
};

// A file that can't be opened gives an empty result, which callers must check for before
// measuring.
Decoded decode(const std::string& path) {
    Decoded d;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        return d;
    }
    vorbis_info* info = ov_info(&file, -1);
    d.channels = info->channels;
    d.rate = info->rate;
    d.declared = ov_pcm_total(&file, -1);
    char buffer[8192];
    int section = 0;
    long got = 0;
    // Asks for little-endian, 16-bit, signed output. The count returned is in bytes, hence the
    // halving below. Zero means the end and a negative value an error, so a damaged stream stops
    // early and comes out shorter than declared.
    while ((got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) > 0) {
        const int16_t* s = reinterpret_cast<const int16_t*>(buffer);
        d.samples.insert(d.samples.end(), s, s + got / 2);
    }
    ov_clear(&file);
    return d;
}

// Root mean square of `count` samples from `from`; the range must lie inside the vector and
// `count` must not be zero.
double rms(const std::vector<int16_t>& s, size_t from, size_t count) {
    double sum = 0.0;
    for (size_t i = from; i < from + count; ++i) {
        sum += static_cast<double>(s[i]) * s[i];
    }
    return std::sqrt(sum / static_cast<double>(count));
}

struct TuneCase {
    const char* file;
    double minSeconds;
};

class GameTuneTest : public ::testing::TestWithParam<TuneCase> {
protected:
    void SetUp() override {
        tune = decode(std::string(NAVRO_GAMEDATA_DIR) + "Sounds/" + GetParam().file);
        // A fatal failure here keeps the test body from running on an empty tune.
        ASSERT_FALSE(tune.samples.empty());
    }
    Decoded tune;
};

TEST_P(GameTuneTest, DecodesToItsFullLengthInTheDeviceFormat) {
    EXPECT_EQ(tune.channels, 1);
    EXPECT_EQ(tune.rate, RATE);
    EXPECT_EQ(static_cast<ogg_int64_t>(tune.samples.size()), tune.declared);
    EXPECT_GE(static_cast<double>(tune.samples.size()) / static_cast<double>(RATE), GetParam().minSeconds);
}

// Stored at half the level the player hears (the game doubles its mix back
// after the effects are added): near 0.4 of full scale.
TEST_P(GameTuneTest, StaysBelowFullScale) {
    int peak = 0;
    for (int16_t s : tune.samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    EXPECT_LT(peak, 16000);
    EXPECT_GT(peak, 8000);
}

TEST_P(GameTuneTest, EndsWhereItStartsInLevelAndWithoutAJump) {
    const std::vector<int16_t>& s = tune.samples;
    size_t window = 2 * RATE;
    double start = rms(s, 0, window);
    double end = rms(s, s.size() - window, window);
    // Level difference in decibels: 3000 at the start against 4500 at the end gives about 3.5 and
    // passes; the limit of 4 is a ratio of about 1.58 either way.
    double db = 20.0 * std::log10(end / start);
    EXPECT_LT(std::fabs(db), 4.0) << "start " << start << " end " << end;
    // The step from the last sample back to the first is no bigger than
    // the steps the music itself makes.
    std::vector<int> steps;
    for (size_t i = 1; i < s.size(); ++i) {
        steps.push_back(std::abs(s[i] - s[i - 1]));
    }
    // Puts the 99.9th percentile step in its place without a full sort. For 90 seconds, 1,984,499
    // steps give index 1,982,514, so a few isolated big steps can't loosen the limit.
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
    int usual = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::abs(s.front() - s.back()), usual);
}

TEST_P(GameTuneTest, SdlMixerPlaysItAsOggMusic) {
    initHeadlessVideo();
    ASSERT_EQ(Mix_OpenAudio(RATE, AUDIO_S16LSB, 1, 1024), 0) << SDL_GetError();
    Mix_Music* music = Mix_LoadMUS((std::string(NAVRO_GAMEDATA_DIR) + "Sounds/" + GetParam().file).c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), MUS_OGG);
    EXPECT_EQ(Mix_PlayMusic(music, -1), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    Mix_CloseAudio();
}

INSTANTIATE_TEST_SUITE_P(Sounds, GameTuneTest,
                         ::testing::Values(TuneCase{"jeu1.ogg", 90.0}, TuneCase{"jeu2.ogg", 90.0}),
                         [](const ::testing::TestParamInfo<TuneCase>& param) {
                             // Test names may not contain a dot, so "jeu1.ogg" becomes "jeu1".
                             std::string name = param.param.file;
                             return name.substr(0, name.find('.'));
                         });

TEST(GameTunes, AreTwoDifferentTunes) {
    Decoded one = decode(NAVRO_GAMEDATA_DIR "Sounds/jeu1.ogg");
    Decoded two = decode(NAVRO_GAMEDATA_DIR "Sounds/jeu2.ogg");
    // The lengths may differ, so only the common part is compared; a failed decode makes it zero.
    size_t n = std::min(one.samples.size(), two.samples.size());
    ASSERT_GT(n, 0u);
    EXPECT_FALSE(std::equal(one.samples.begin(), one.samples.begin() + n, two.samples.begin()));
}

// One bar at 120 beats a minute: a pad chord held from the middle of the
// bar to its end goes on ringing at the start once the loop is folded.
TEST(LoopRenderer, LaysTheRingingEndOverTheStart) {
    soundgen::Song song =
        soundgen::parseScore("tempo 120\nsection a 1\nchords:1 C\nharmony:2@3 - 1\norder a\n", "t");
    soundgen::Buffer loop = soundgen::renderLoop(song);
    soundgen::scaleToPeak(loop, 0.5f);
    ASSERT_EQ(loop.size(), static_cast<size_t>(2 * RATE));
    EXPECT_NEAR(soundgen::peakOf(loop), 0.5f, 1e-6);
    // The first half was silent in the score; it now holds the release.
    float early = 0.0f;
    for (size_t i = 0; i < 200; ++i) {
        early = std::max(early, std::fabs(loop[i]));
    }
    EXPECT_GT(early, 0.05f);
    EXPECT_LT(std::fabs(loop.front() - loop.back()), 0.05f);
}

TEST(VorbisEncoder, GivesTheSameBytesEveryTimeWithItsSerial) {
    soundgen::Buffer tone(RATE / 2);
    for (size_t i = 0; i < tone.size(); ++i) {
        tone[i] =
            0.4f * static_cast<float>(std::sin(2.0 * 3.14159265 * 440.0 * static_cast<double>(i) / RATE));
    }
    std::vector<uint8_t> a = soundgen::encodeVorbis(tone, 0x12345678, 0.3f, "t");
    std::vector<uint8_t> b = soundgen::encodeVorbis(tone, 0x12345678, 0.3f, "t");
    ASSERT_GT(a.size(), 58u);
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::memcmp(a.data(), "OggS", 4), 0);
    const uint8_t serial[] = {0x78, 0x56, 0x34, 0x12};
    EXPECT_EQ(std::memcmp(a.data() + 14, serial, 4), 0);
}

}  // namespace

// The mixed sound as the speaker gets it: SDL's disk driver records what the
// mixer hands to the device while the tunes and the effects play together
// at full volume, the way a player meets them, and every sample of that
// mix stays below full scale.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "audio/audio.h"
#include "audio/audio_local.h"
#include "data/data.h"
#include "support/harness.h"
#include "support/programs.h"

namespace {

// The loudest sample the recording may hold: half a dB under full scale,
// after SDL 2 has resampled the game's mix for the desktop. The limiter
// holds the mix 1.5 dB under it; the resampler's overshoot at a sharp
// limit depends on where the loud moments fall between the device's
// buffers, and was measured up to 0.7 dB on a busy machine.
constexpr int FULL_SCALE = 32767;
constexpr double HEADROOM_DB = 0.5;

// One thing heard at a moment of the recording.
struct Cue {
    int atMs;
    SoundId effect;
};

struct MixCase {
    const char* name;
    int32_t music;
    std::vector<Cue> cues;
    int lengthMs;
};

// The menu: its tune under a click at every key repeat, and the sample the
// options play at each change of the effects volume. In play: the game
// tune under every item the train takes, one close after the other, the
// level's end (the last wagon and the fanfare at once) and a crash.
const std::vector<Cue> menuCues() {
    std::vector<Cue> cues;
    constexpr int CLICK_SPACING = 130;
    for (int t = 0; t < 2000; t += CLICK_SPACING) {
        cues.push_back({t, SND_CLIC});
    }
    for (int t = 0; t < 2000; t += 600) {
        cues.push_back({t + 40, SND_LIVE});
    }
    std::stable_sort(cues.begin(), cues.end(), [](const Cue& a, const Cue& b) { return a.atMs < b.atMs; });
    return cues;
}

const std::vector<Cue> playCues() {
    return {{0, SND_SPEED},    {150, SND_WAGON},  {300, SND_ETIRE},  {450, SND_WAGON},  {600, SND_REDUIT},
            {750, SND_LIVE},   {900, SND_WAGON},  {1050, SND_SPEED}, {1500, SND_WAGON}, {1500, SND_END},
            {2300, SND_CRASH}, {2400, SND_SPEED}, {2400, SND_WAGON}};
}

const MixCase MIX_CASES[] = {
    {"MenuTuneAndClicks", MUSIC_MENU, menuCues(), 2400},
    {"FirstGameTuneAndItems", MUSIC_GAME_FIRST, playCues(), 3600},
    {"SecondGameTuneAndItems", MUSIC_GAME_SECOND, playCues(), 3600},
};

constexpr char MIX_FILE_VARIABLE[] = "NAVRO_TEST_MIX_FILE";

void sleepMs(int ms) { usleep(static_cast<useconds_t>(ms) * 1000u); }

// Runs in a process of its own, where the audio device is SDL's disk
// driver writing into `file`.
void recordMix(const MixCase& mix, const std::string& file) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    initHeadlessVideo();
    if (chdir(NAVRO_GAMEDATA_DIR) != 0) {
        std::exit(2);
    }
    std::strncpy(baseDirectory, NAVRO_GAMEDATA_DIR, sizeof baseDirectory - 1);
    preferences.effectsVolume = 128.0f;
    preferences.musicVolume = 128.0f;
    {
        SoundManager manager;
        if (!manager.init()) {
            std::exit(3);
        }
        manager.startMusic();
        manager.selectMusic(mix.music);
        int now = 0;
        frameClock.current = 10000;
        for (const Cue& cue : mix.cues) {
            sleepMs(cue.atMs - now);
            now = cue.atMs;
            frameClock.current = 10000 + now;
            manager.playEffect(cue.effect);
        }
        sleepMs(mix.lengthMs - now);
        manager.releaseMusic();
    }
    std::exit(0);
}

std::vector<int16_t> readSamples(const std::string& file) {
    std::vector<int16_t> samples;
    FILE* f = std::fopen(file.c_str(), "rb");
    if (f == nullptr) {
        return samples;
    }
    int16_t block[4096];
    size_t n;
    while ((n = std::fread(block, sizeof block[0], sizeof block / sizeof block[0], f)) > 0) {
        samples.insert(samples.end(), block, block + n);
    }
    std::fclose(f);
    return samples;
}

class MixTest : public ::testing::TestWithParam<MixCase> {};

TEST_P(MixTest, TheLoudestMomentStaysUnderFullScale) {
    if (startedProgramSlowdown() > 1) {
        GTEST_SKIP() << "the recording starts this test program again, which the emulator cannot run "
                        "as a program of its own; the mix is the same whole-number arithmetic here";
    }
    // The recording runs in a fresh process, started again from this test,
    // whose sound starts on the disk driver; it finds its file here.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* given = std::getenv(MIX_FILE_VARIABLE);
    std::string file = given != nullptr ? given : makeTempDir() + "mix.raw";
    setenv(MIX_FILE_VARIABLE, file.c_str(), 1);
    EXPECT_EXIT(recordMix(GetParam(), file), ::testing::ExitedWithCode(0), "");
    unsetenv(MIX_FILE_VARIABLE);
    GTEST_FLAG_SET(death_test_style, style);
    std::vector<int16_t> samples = readSamples(file);
    // The device ran while the cues played (SDL 2 records its own rate and
    // channels, at least the game's).
    ASSERT_GT(samples.size(),
              static_cast<size_t>(AUDIO_RATE) * static_cast<size_t>(GetParam().lengthMs) / 2000u);
    int peak = 0;
    int atFullScale = 0;
    for (int16_t s : samples) {
        int magnitude = std::abs(static_cast<int>(s));
        peak = std::max(peak, magnitude);
        atFullScale += magnitude >= FULL_SCALE ? 1 : 0;
    }
    double peakDb = 20.0 * std::log10(std::max(peak, 1) / static_cast<double>(FULL_SCALE));
    std::printf("%s: peak %d (%.2f dBFS), %d samples at full scale, %zu samples\n", GetParam().name, peak,
                peakDb, atFullScale, samples.size());
    EXPECT_EQ(atFullScale, 0);
    EXPECT_LE(peakDb, -HEADROOM_DB);
    // And the mix is still heard: the game is not simply turned down.
    EXPECT_GT(peakDb, -9.0);
}

INSTANTIATE_TEST_SUITE_P(Moments, MixTest, ::testing::ValuesIn(MIX_CASES),
                         [](const ::testing::TestParamInfo<MixCase>& param) { return param.param.name; });

}  // namespace

namespace {

// The limiter alone, on made-up blocks of samples.
struct LimiterCase {
    const char* name;
    int16_t level;  // of a square wave entering the stage
    int blocks;     // of 1024 samples, one after the other
    bool limited;   // else each sample is just doubled
};

class LimiterTest : public ::testing::TestWithParam<LimiterCase> {};

std::vector<int16_t> squareWave(int16_t level, int count) {
    std::vector<int16_t> v(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        v[static_cast<size_t>(i)] = static_cast<int16_t>((i / 25) % 2 == 0 ? level : -level);
    }
    return v;
}

TEST_P(LimiterTest, DoublesWhatFitsAndHoldsTheRestUnderTheCeiling) {
    MixLimiter limiter;
    int highest = 0;
    bool exact = true;
    for (int b = 0; b < GetParam().blocks; ++b) {
        std::vector<int16_t> in = squareWave(GetParam().level, AUDIO_CHUNK_SAMPLES);
        std::vector<int16_t> out = in;
        limitSamples(limiter, out.data(), static_cast<int>(out.size()));
        for (size_t i = 0; i < in.size(); ++i) {
            highest = std::max(highest, std::abs(static_cast<int>(out[i])));
            exact = exact && out[i] == in[i] * MIX_MAKEUP_FACTOR;
        }
    }
    if (GetParam().limited) {
        // Held at the ceiling, give or take the rounding of the gain.
        EXPECT_LE(highest, MIX_CEILING);
        EXPECT_GE(highest, MIX_CEILING - 2);
        EXPECT_FALSE(exact);
    } else {
        EXPECT_EQ(highest, std::abs(GetParam().level * MIX_MAKEUP_FACTOR));
        EXPECT_TRUE(exact);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LimiterTest,
                         ::testing::Values(LimiterCase{"Silence", 0, 2, false},
                                           // A lone effect or the tune: the volume steps stay even.
                                           LimiterCase{"UnderTheCeiling", MIX_CEILING / 2, 3, false},
                                           LimiterCase{"JustOver", MIX_CEILING / 2 + 1, 3, true},
                                           LimiterCase{"FullScaleSum", 32767, 3, true},
                                           LimiterCase{"FullScaleNegative", -32768, 3, true}),
                         [](const ::testing::TestParamInfo<LimiterCase>& param) { return param.param.name; });

TEST(Limiter, ComesBackToUnityGainAfterALoudMoment) {
    MixLimiter limiter;
    std::vector<int16_t> loud = squareWave(32767, AUDIO_CHUNK_SAMPLES);
    limitSamples(limiter, loud.data(), static_cast<int>(loud.size()));
    EXPECT_LT(limiter.gain, 1 << LIMITER_GAIN_BITS);
    // Half a second of quiet later a sound is doubled, nothing else.
    for (int b = 0; b < AUDIO_RATE / 2 / AUDIO_CHUNK_SAMPLES + 1; ++b) {
        std::vector<int16_t> quiet(AUDIO_CHUNK_SAMPLES, 0);
        limitSamples(limiter, quiet.data(), static_cast<int>(quiet.size()));
    }
    std::vector<int16_t> after = squareWave(8000, AUDIO_CHUNK_SAMPLES);
    limitSamples(limiter, after.data(), static_cast<int>(after.size()));
    EXPECT_EQ(after.front(), 16000);
    EXPECT_EQ(after.back(), (AUDIO_CHUNK_SAMPLES - 1) / 25 % 2 == 0 ? 16000 : -16000);
}

TEST(Limiter, EveryEffectEntersTheMixAtHalfItsLevel) {
    initHeadlessVideo();
    char* before = getcwd(nullptr, 0);
    ASSERT_NE(before, nullptr);
    ASSERT_EQ(chdir(NAVRO_GAMEDATA_DIR), 0);
    std::strncpy(baseDirectory, NAVRO_GAMEDATA_DIR, sizeof baseDirectory - 1);
    {
        SoundManager manager;
        ASSERT_TRUE(manager.init());
        for (int id = 0; id < SOUND_EFFECT_COUNT; ++id) {
            ASSERT_NE(manager.effects[id], nullptr);
            EXPECT_EQ(Mix_VolumeChunk(manager.effects[id], -1), MIX_MAX_VOLUME / MIX_MAKEUP_FACTOR) << id;
        }
    }
    baseDirectory[0] = '\0';
    EXPECT_EQ(chdir(before), 0);
    std::free(before);
}

}  // namespace

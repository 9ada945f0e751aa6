// The sound manager on SDL's dummy audio device: clicks rate-limited on the
// frame clock, the game tunes taking turns, the menu tune at half volume,
// and a run without a sound card staying silent and harmless.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "audio/audio.h"
#include "data/data.h"
#include "support/harness.h"

namespace {

// Drives SoundManager through its own calls and checks the outcome from three sides: the mixer's
// state, the manager's fields and the requests its listeners report. All but the last test build a
// local manager, and either call init to get a device and loaded effects or leave it out to see
// what still works without them. Time is frameClock.current, set by hand, so gaps between clicks
// need no real waiting. The volumes, the base directory and the two vectors here are global, and
// the fixture sets them afresh before each test.
std::vector<SoundId> heardEffects;
std::vector<int32_t> heardMusics;

// A listener is handed only the id or mode, with no pointer to the test, so what it hears has to
// go into a global.
void recordEffect(SoundId id) { heardEffects.push_back(id); }
void recordMusic(int32_t mode) { heardMusics.push_back(mode); }

// The game's own data, found through the search path as at start-up.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        initHeadlessVideo();
        ASSERT_EQ(chdir(NAVRO_GAMEDATA_DIR), 0);
        std::strncpy(baseDirectory, NAVRO_GAMEDATA_DIR, sizeof baseDirectory - 1);
        heardEffects.clear();
        heardMusics.clear();
        // The tests that do not set a music volume count on this 128: the menu tune's expected 64
        // is half of it.
        preferences.effectsVolume = 128.0f;
        preferences.musicVolume = 128.0f;
    }
    // Only the base directory is put back. The working directory stays where the test left it, and
    // the next SetUp changes it again.
    void TearDown() override { baseDirectory[0] = '\0'; }
};

// Channels playing now; the output is paused so nothing finishes meanwhile.
int playingChannels() { return Mix_Playing(-1); }

TEST_F(SoundManagerTest, InitOpensTheDeviceAndLoadsEveryEffect) {
    SoundManager manager;
    ASSERT_TRUE(manager.init());
    EXPECT_EQ(manager.effectCount, SOUND_EFFECT_COUNT);
    EXPECT_EQ(manager.musicMode, MUSIC_MENU);
    // The device is opened in the files' own format (22050 Hz, 16 bits,
    // mono), so the click is kept exactly as stored: 44 header bytes, then
    // its samples.
    SDL_RWops* file = SDL_RWFromFile("Sounds/clic.wav", "rb");
    ASSERT_NE(file, nullptr);
    int fileBytes = SDL_RWseek(file, 0, RW_SEEK_END);
    SDL_RWclose(file);
    // A conversion to another rate, width or channel count would change the length, so equal byte
    // counts show that none took place.
    EXPECT_EQ(manager.effects[SND_CLIC]->alen, static_cast<Uint32>(fileBytes - 44));
    for (int id = 0; id < SOUND_EFFECT_COUNT; ++id) {
        ASSERT_NE(manager.effects[id], nullptr) << "effect " << id;
        EXPECT_GT(manager.effects[id]->alen, 400u) << "effect " << id;
    }
}

struct ClickCase {
    int32_t gapMs;
    int expectedClicks;
};

class ClickRateTest : public SoundManagerTest, public ::testing::WithParamInterface<ClickCase> {};

// The limit lies between 120 and 121 ms: after a click at 5000, one at 5120 is dropped and one at
// 5121 sounds on a second channel.
TEST_P(ClickRateTest, ClicksCloserThan121MsAreDropped) {
    SoundManager manager;
    ASSERT_TRUE(manager.init());
    manager.pauseAudio(true);
    manager.effectListener = recordEffect;
    frameClock.current = 5000;
    manager.playEffect(SND_CLIC);
    frameClock.current = 5000 + GetParam().gapMs;
    manager.playEffect(SND_CLIC);
    EXPECT_EQ(playingChannels(), GetParam().expectedClicks);
    // A dropped click leaves lastClickTicks at 5000, so the gap is measured from the last click
    // that sounded, and a steady stream of requests cannot hold clicks back for good.
    EXPECT_EQ(manager.lastClickTicks, GetParam().expectedClicks == 2 ? 5000 + GetParam().gapMs : 5000);
    // Both requests reach the listener, the dropped one too.
    EXPECT_EQ(heardEffects, (std::vector<SoundId>{SND_CLIC, SND_CLIC}));
}

INSTANTIATE_TEST_SUITE_P(Gaps, ClickRateTest,
                         ::testing::Values(ClickCase{100, 1}, ClickCase{120, 1}, ClickCase{121, 2},
                                           ClickCase{130, 2}),
                         [](const ::testing::TestParamInfo<ClickCase>& param) {
                             return "gap" + std::to_string(param.param.gapMs) + "ms";
                         });

// Two wagons in the same frame take two channels and the click a third. Only the click sets
// lastClickTicks; with a fresh manager's 0 there, a click at 9000 is far outside the limit.
TEST_F(SoundManagerTest, OtherEffectsAreNeverThrottled) {
    SoundManager manager;
    ASSERT_TRUE(manager.init());
    manager.pauseAudio(true);
    frameClock.current = 9000;
    manager.playEffect(SND_WAGON);
    manager.playEffect(SND_WAGON);
    manager.playEffect(SND_CLIC);
    EXPECT_EQ(playingChannels(), 3);
    EXPECT_EQ(manager.lastClickTicks, 9000);
}

struct VolumeCase {
    float musicVolume;
    int32_t mode;
    int expectedMusic;
};

class VolumeTest : public SoundManagerTest, public ::testing::WithParamInterface<VolumeCase> {};

// The fraction is cut off, not rounded: an effects volume of 12.8 gives 12, and a music volume of
// 12.8 gives 12 in play but 6 in the menu, from 6.4. Out-of-range values are clamped to 0 and 128.
// Passing -1 as the volume asks the mixer for its current one without changing it.
TEST_P(VolumeTest, MenuMusicPlaysAtHalfTheMusicVolume) {
    SoundManager manager;
    ASSERT_TRUE(manager.init());
    manager.musicMode = GetParam().mode;
    preferences.musicVolume = GetParam().musicVolume;
    preferences.effectsVolume = 12.8f;
    manager.applyVolumes();
    EXPECT_EQ(Mix_VolumeMusic(-1), GetParam().expectedMusic);
    EXPECT_EQ(Mix_Volume(-1, -1), 12);
}

INSTANTIATE_TEST_SUITE_P(
    Volumes, VolumeTest,
    ::testing::Values(VolumeCase{100.0f, MUSIC_MENU, 50}, VolumeCase{100.0f, MUSIC_GAME_FIRST, 100},
                      VolumeCase{100.0f, MUSIC_GAME_SECOND, 100}, VolumeCase{12.8f, MUSIC_GAME_FIRST, 12},
                      VolumeCase{12.8f, MUSIC_MENU, 6}, VolumeCase{0.0f, MUSIC_MENU, 0},
                      VolumeCase{128.0f, MUSIC_MENU, 64},
                      // A damaged preference file cannot
                      // turn a volume into a query.
                      VolumeCase{-40.0f, MUSIC_GAME_FIRST, 0}, VolumeCase{1.0e9f, MUSIC_GAME_FIRST, 128}),
    [](const ::testing::TestParamInfo<VolumeCase>& param) {
        // The index keeps names unique, as googletest requires, even if two cases share a mode and
        // a result. The float volume is left out because a name may not hold a dot.
        return "case" + std::to_string(param.index) + "_mode" + std::to_string(param.param.mode) + "_gives" +
               std::to_string(param.param.expectedMusic);
    });

TEST_F(SoundManagerTest, ChangingTheVolumeDuringTheMenuTuneKeepsItAtHalf) {
    SoundManager manager;
    ASSERT_TRUE(manager.init());
    ASSERT_NE(manager.music, nullptr);
    manager.startMusic();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    preferences.musicVolume = 76.8f;
    manager.applyVolumes();
    // Half of 76.8 is 38.4, cut to 38.
    EXPECT_EQ(Mix_VolumeMusic(-1), 38);
}

// Without init no tune is loaded, yet the mode still advances and the listener still hears it.
// From the menu the turn starts at tune 1, then goes 2, 1; going back through the menu starts it
// at 1 again, whichever tune came last.
TEST_F(SoundManagerTest, GameTunesTakeTurnsFromTheMenu) {
    SoundManager manager;
    manager.musicListener = recordMusic;
    manager.nextGameMusic();
    manager.nextGameMusic();
    manager.nextGameMusic();
    EXPECT_EQ(heardMusics, (std::vector<int32_t>{1, 2, 1}));
    EXPECT_EQ(manager.musicMode, MUSIC_GAME_FIRST);
    manager.selectMusic(MUSIC_MENU);
    manager.nextGameMusic();
    EXPECT_EQ(heardMusics.back(), MUSIC_GAME_FIRST);
}

TEST_F(SoundManagerTest, EachAttemptGetsTheOtherGameTuneAtFullVolume) {
    SoundManager manager;
    ASSERT_TRUE(manager.init());
    manager.musicListener = recordMusic;
    preferences.musicVolume = 100.0f;
    manager.startMusic();
    EXPECT_EQ(Mix_VolumeMusic(-1), 50);
    manager.selectMusic(MUSIC_GAME_FIRST);
    // Each pass checks the tune now playing and then switches, so the passes see tunes 1, 2 and 1.
    // The last switch, to 2, shows up only in the listener's list.
    for (int attempt = 0; attempt < 3; ++attempt) {
        ASSERT_NE(manager.music, nullptr);
        EXPECT_EQ(Mix_GetMusicType(manager.music), MUS_OGG);
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        EXPECT_EQ(Mix_VolumeMusic(-1), 100);
        manager.nextGameMusic();
    }
    // The list opens with the 1 from selectMusic: startMusic played the menu tune without telling
    // the listener.
    EXPECT_EQ(heardMusics, (std::vector<int32_t>{1, 2, 1, 2}));
    manager.selectMusic(MUSIC_MENU);
    EXPECT_EQ(Mix_GetMusicType(manager.music), MUS_MOD);
    EXPECT_EQ(Mix_VolumeMusic(-1), 50);
    manager.releaseMusic();
    EXPECT_EQ(manager.music, nullptr);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

// Two separate switches: pauseMusic holds only the tune, as the mixer reports, while pauseAudio
// stops the whole device, effects included, as SDL reports.
TEST_F(SoundManagerTest, PausingTheMusicAndTheOutput) {
    SoundManager manager;
    ASSERT_TRUE(manager.init());
    manager.startMusic();
    manager.pauseMusic(true);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    manager.pauseMusic(false);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    manager.pauseAudio(true);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PAUSED);
    manager.pauseAudio(false);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PLAYING);
}

// The listener hears a request before the mode is accepted or refused, so 7 and -1 are in the list
// although musicMode stays at 2, the last valid choice.
TEST_F(SoundManagerTest, UnknownMusicModesChangeNothing) {
    SoundManager manager;
    manager.musicListener = recordMusic;
    manager.selectMusic(2);
    manager.selectMusic(7);
    manager.selectMusic(-1);
    EXPECT_EQ(manager.musicMode, 2);
    EXPECT_EQ(heardMusics, (std::vector<int32_t>{2, 7, -1}));
}

TEST_F(SoundManagerTest, ASilentManagerDoesNothingButReport) {
    SoundManager manager;
    manager.effectListener = recordEffect;
    // A marker: 77 must still be there at the end, which shows that applyVolumes left the mixer
    // alone.
    Mix_VolumeMusic(77);
    // Far past the click limit, so lastClickTicks can stay at 0 only because the manager is
    // silent, not because the click came too soon.
    frameClock.current = 100000;
    for (int id = 0; id < SOUND_EFFECT_COUNT; ++id) {
        manager.playEffect(static_cast<SoundId>(id));
    }
    manager.applyVolumes();
    manager.startMusic();
    manager.selectMusic(MUSIC_GAME_FIRST);
    manager.pauseMusic(true);
    manager.pauseAudio(true);
    EXPECT_EQ(heardEffects.size(), static_cast<size_t>(SOUND_EFFECT_COUNT));
    EXPECT_EQ(manager.lastClickTicks, 0);
    EXPECT_EQ(manager.music, nullptr);
    EXPECT_EQ(manager.effects, nullptr);
    EXPECT_EQ(Mix_VolumeMusic(-1), 77);
}

TEST_F(SoundManagerTest, NoSoundCardGivesTheMessageAndASilentRun) {
    // The block runs in a child process, so closing the audio subsystem and changing the driver
    // variable do not reach the other tests. Audio has to be shut down first, since SDL reads the
    // variable when the subsystem starts. The exit code carries the checks back to the parent.
    EXPECT_EXIT(
        {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            setenv("SDL_AUDIODRIVER", "no_such_sound_card", 1);
            SoundManager manager;
            bool opened = manager.init();
            manager.playEffect(SND_CRASH);
            manager.selectMusic(MUSIC_GAME_SECOND);
            std::exit(!opened && manager.effectCount == 0 && manager.music == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^Enable to init Sound card ! .+\n$");
}

TEST_F(SoundManagerTest, AMissingEffectEndsTheGameCleanly) {
    std::string dir = makeTempDir();
    ASSERT_EQ(mkdir((dir + "Sounds").c_str(), 0755), 0);
    // The directory macro and the file name are joined as string literals, so the macro has to end
    // in a slash. With only this file linked, loading gets past the click and stops at speed.wav.
    ASSERT_EQ(symlink(NAVRO_GAMEDATA_DIR "Sounds/clic.wav", (dir + "Sounds/clic.wav").c_str()), 0);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // The base directory has to move along with the working directory: SetUp pointed it at the
    // full game data, where the missing effect could still be found.
    std::strncpy(baseDirectory, dir.c_str(), sizeof baseDirectory - 1);
    // The global manager: its destructor runs at that exit, with one
    // effect loaded and the others never reached. Only the start of the
    // output is matched: a leak checker may add lines of its own.
    EXPECT_EXIT(soundManager.init(), ::testing::ExitedWithCode(255),
                "^Impossible de trouver le fichier 'Sounds/speed.wav\n");
}

}  // namespace

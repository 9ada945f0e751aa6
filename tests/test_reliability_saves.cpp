// Crash safety of the two files the game writes: a process saving the
// preference record and the level pack with the game's own code is killed
// (SIGKILL) at a thousand random moments, and every time the files it
// leaves hold either the previous content or the new one, whole, as the
// game's own loaders read them.
#include <gtest/gtest.h>

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/app.h"
#include "data/data.h"
#include "support/harness.h"
#include "support/programs.h"
#include "tools/save_patterns.h"

namespace {

constexpr int KILLS = 1000;
constexpr unsigned KILL_SEED = 20261221;
// Kill moments are spread over the first few saves of each run: a save
// flushed to the disk takes a few milliseconds, more on a busy disk. Where a
// save takes longer (under an emulator, ten times as long), the moments are
// spread over two measured rounds of saves instead.
constexpr int LATEST_KILL_US = 20000;
constexpr int MEASURED_ROUNDS = 2;

struct Figures {
    int kills = 0;
    int killedInsideSave = 0;  // a temporary file was left behind
    long savesFinished = 0;
    // [file][0: the content before the saver ran, 1: another]
    int oldOrNew[2][2] = {};
};

// Which of the two preference contents the file holds, -1 for neither.
int preferenceVariant() {
    std::memset(&preferences, 0, sizeof preferences);
    if (!readPreferenceFile()) {
        return -1;
    }
    for (int v = 0; v < savepatterns::VARIANTS; ++v) {
        Preferences expected;
        savepatterns::fillPreferences(expected, v);
        if (std::memcmp(&expected, &preferences, sizeof expected) == 0) {
            return v;
        }
    }
    return -1;
}

// Which of the two level packs the file holds, -1 for neither.
int levelVariant(LevelPack& loaded, const std::vector<uint8_t> expected[]) {
    uint8_t* data = nullptr;
    const int32_t length = loadFile("./levels.dat", data);
    if (length < 0) {
        return -1;
    }
    loaded.levelCount = -1;
    const bool parsed = parseLevels(data, length, loaded, "./levels.dat");
    delete[] data;
    if (!parsed) {
        return -1;
    }
    const std::vector<uint8_t> bytes = savepatterns::levelFileBytes(loaded);
    for (int v = 0; v < savepatterns::VARIANTS; ++v) {
        if (bytes == expected[v]) {
            return v;
        }
    }
    return -1;
}

// Names in the directory other than the two saved files; counts the
// temporaries a killed save left among them.
std::vector<std::string> strayFiles(const std::string& dir, int& temporaries) {
    std::vector<std::string> strays;
    temporaries = 0;
    DIR* listing = opendir(dir.c_str());
    while (dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || name == "navro.pref.gz" || name == "levels.dat.gz") {
            continue;
        }
        if (name.find(".gz.tmp-") != std::string::npos) {
            ++temporaries;
        } else {
            strays.push_back(name);
        }
    }
    closedir(listing);
    return strays;
}

// The saving helper, started once; it forks a saver on request.
struct SaverServer {
    pid_t pid = -1;
    int commands = -1;  // to its standard input
    int replies = -1;   // from its standard output
    int progress = -1;  // the savers' progress bytes

    bool start(const std::string& dir) {
        int in[2], out[2], prog[2];
        if (pipe(in) != 0 || pipe(out) != 0 || pipe(prog) != 0) {
            return false;
        }
        const BuiltProgramLine line("navro-save-loop", {dir});
        pid = fork();
        if (pid == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            dup2(prog[1], 3);
            for (int fd : {in[0], in[1], out[0], out[1], prog[0], prog[1]}) {
                if (fd > 3) {
                    close(fd);
                }
            }
            line.exec();
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        close(prog[1]);
        commands = in[1];
        replies = out[0];
        progress = prog[0];
        return pid > 0;
    }

    bool readNumber(int32_t& value) { return read(replies, &value, sizeof value) == sizeof value; }

    // Starts a saver, told which content each file holds now, and waits
    // until it is saving; its process id.
    pid_t startSaver(int preferencesNow, int levelsNow) {
        int32_t saver = -1;
        char first = 0;
        const char command = static_cast<char>('0' | preferencesNow | (levelsNow << 1));
        if (write(commands, &command, 1) != 1 || !readNumber(saver) || read(progress, &first, 1) != 1 ||
            first != 'r') {
            return -1;
        }
        return saver;
    }

    // Starts a saver on files holding content 0 and lets it finish one
    // preference and one level save: how long that took, in microseconds
    // (-1 when it failed); the saver is then killed.
    long timeOneRound() {
        const pid_t saver = startSaver(0, 0);
        if (saver <= 0) {
            return -1;
        }
        const auto start = std::chrono::steady_clock::now();
        char done = 0;
        for (int saves = 0; saves < 2; ++saves) {
            if (read(progress, &done, 1) != 1) {
                return -1;
            }
        }
        const auto took = std::chrono::steady_clock::now() - start;
        int32_t status = 0;
        if (kill(saver, SIGKILL) != 0 || !readNumber(status)) {
            return -1;
        }
        finishedSaves();
        return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(took).count());
    }

    // The saves the last saver finished, read once it is dead.
    long finishedSaves() {
        long saves = 0;
        pollfd waiting = {progress, POLLIN, 0};
        char piece[256];
        while (poll(&waiting, 1, 0) > 0 && (waiting.revents & POLLIN)) {
            ssize_t got = read(progress, piece, sizeof piece);
            if (got <= 0) {
                break;
            }
            saves += got;
        }
        return saves;
    }

    void stop() {
        close(commands);
        close(replies);
        close(progress);
        waitpid(pid, nullptr, 0);
    }
};

TEST(ReliabilitySaves, AKilledSaveLeavesTheOldFileOrTheNewOneWhole) {
    const std::string dir = makeTempDir();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    baseDirectory[0] = '\0';

    std::unique_ptr<LevelPack> loaded(new LevelPack);
    std::vector<uint8_t> expectedLevels[savepatterns::VARIANTS];
    for (int v = 0; v < savepatterns::VARIANTS; ++v) {
        std::unique_ptr<LevelPack> pack(new LevelPack);
        savepatterns::fillLevels(*pack, v);
        expectedLevels[v] = savepatterns::levelFileBytes(*pack);
    }
    // The saver replaces files that are there already, as the game does.
    savepatterns::fillPreferences(preferences, 0);
    ASSERT_TRUE(savePreferences());
    ASSERT_EQ(
        saveFile("./levels.dat", expectedLevels[0].data(), static_cast<int32_t>(expectedLevels[0].size())),
        1);

    Figures figures;
    SaverServer server;
    ASSERT_TRUE(server.start(dir)) << "the saving helper did not start";
    // On a tmpfs the saver may finish both saves before the clock is read:
    // 0 microseconds is a round; only -1 is a failure.
    const long round = server.timeOneRound();
    ASSERT_GE(round, 0) << "the saving helper did not finish a round of saves";
    int preferencesNow = preferenceVariant();
    int levelsNow = levelVariant(*loaded, expectedLevels);
    ASSERT_GE(preferencesNow, 0);
    ASSERT_GE(levelsNow, 0);
    // The timing saver was killed too: its temporary goes as at a start.
    removeStaleTemporaries("./navro.pref");
    removeStaleTemporaries("./levels.dat");
    std::mt19937 random(KILL_SEED);
    std::uniform_int_distribution<long> killDelay(0, std::max<long>(LATEST_KILL_US, MEASURED_ROUNDS * round));
    for (int k = 0; k < KILLS; ++k) {
        const pid_t saver = server.startSaver(preferencesNow, levelsNow);
        ASSERT_GT(saver, 0) << "the saving helper did not start a saver";
        usleep(static_cast<useconds_t>(killDelay(random)));
        ASSERT_EQ(kill(saver, SIGKILL), 0);
        int32_t status = 0;
        ASSERT_TRUE(server.readNumber(status));
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the saver stopped by itself at kill " << k << ", status " << status;
        figures.savesFinished += server.finishedSaves();
        ++figures.kills;

        const int prefs = preferenceVariant();
        ASSERT_GE(prefs, 0) << "kill " << k << ": the preference file is neither the old nor the new one";
        const int levels = levelVariant(*loaded, expectedLevels);
        ASSERT_GE(levels, 0) << "kill " << k << ": the levels file is neither the old nor the new one";
        figures.oldOrNew[0][prefs == preferencesNow ? 0 : 1]++;
        figures.oldOrNew[1][levels == levelsNow ? 0 : 1]++;
        preferencesNow = prefs;
        levelsNow = levels;

        int temporaries = 0;
        const std::vector<std::string> strays = strayFiles(dir, temporaries);
        // cppcheck-suppress containerOutOfBounds ; the message is built only when strays is not empty
        ASSERT_TRUE(strays.empty()) << "kill " << k << " left " << strays.front();
        ASSERT_LE(temporaries, 1) << "kill " << k;
        figures.killedInsideSave += temporaries;
        // What the next start does: the killed saver's temporary goes.
        removeStaleTemporaries("./navro.pref");
        removeStaleTemporaries("./levels.dat");
        ASSERT_TRUE(strayFiles(dir, temporaries).empty());
        ASSERT_EQ(temporaries, 0) << "kill " << k << ": the next start left a killed save's temporary file";
    }

    std::printf(
        "kills: %d (seed %u, within %ld us of a start; a round of saves took %ld us), %d inside a save, "
        "%ld saves finished; preference file found unchanged %d / replaced %d times, levels file unchanged "
        "%d / replaced %d times\n",
        figures.kills, KILL_SEED, killDelay.max(), round, figures.killedInsideSave, figures.savesFinished,
        figures.oldOrNew[0][0], figures.oldOrNew[0][1], figures.oldOrNew[1][0], figures.oldOrNew[1][1]);
    server.stop();
    std::filesystem::remove_all(dir);
    // The kills must really fall inside saves, not only before the first.
    EXPECT_GE(figures.killedInsideSave, KILLS / 10);
    // Both outcomes must occur: the old file whole, and the new one whole.
    EXPECT_GT(figures.oldOrNew[0][0], 0);
    EXPECT_GT(figures.oldOrNew[0][1], 0);
    EXPECT_GT(figures.oldOrNew[1][0], 0);
    EXPECT_GT(figures.oldOrNew[1][1], 0);
}

}  // namespace

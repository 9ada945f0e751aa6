// Crash safety of the two files the game writes: a process saving the
// preference record and the level pack with the game's own code is killed
// (SIGKILL) at a thousand random moments, and every time the files it
// leaves hold either the previous content or the new one, whole, as the
// game's own loaders read them.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/app.h"
#include "data/data.h"
#include "support/harness.h"
#include "tools/save_patterns.h"

namespace {

constexpr int KILLS = 1000;
constexpr unsigned KILL_SEED = 20261221;
// Kill moments are spread over the first few saves of each run: a level
// save of the large patterns takes about a millisecond or two.
constexpr int LATEST_KILL_US = 6000;

struct Figures {
    int kills = 0;
    int killedInsideSave = 0;  // a temporary file was left behind
    long savesFinished = 0;
    int oldOrNew[2][savepatterns::VARIANTS] = {};  // [file][variant]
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

// Names in the directory other than the two saved files; removes the
// temporaries a killed save leaves so the next run starts as clean.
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
            std::remove((dir + name).c_str());
        } else {
            strays.push_back(name);
        }
    }
    closedir(listing);
    return strays;
}

// Starts the saving loop in `dir` and waits until it says it is saving.
pid_t startSaver(const std::string& dir, int& output) {
    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    pid_t child = fork();
    if (child == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        const char* program = NAVRO_BINARY_DIR "navro-save-loop";
        execl(program, program, dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    output = fds[0];
    char first = 0;
    if (read(output, &first, 1) != 1 || first != 'r') {
        close(output);
        return -1;
    }
    return child;
}

long countFinishedSaves(int output) {
    long saves = 0;
    char piece[256];
    ssize_t got;
    while ((got = read(output, piece, sizeof piece)) > 0) {
        saves += got;
    }
    close(output);
    return saves;
}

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
    ASSERT_EQ(saveFile("./levels.dat", expectedLevels[0].data(), static_cast<int32_t>(expectedLevels[0].size())), 1);

    std::mt19937 random(KILL_SEED);
    std::uniform_int_distribution<int> killDelay(0, LATEST_KILL_US);
    Figures figures;
    for (int k = 0; k < KILLS; ++k) {
        int output = -1;
        pid_t saver = startSaver(dir, output);
        ASSERT_GT(saver, 0) << "the saving helper did not start";
        usleep(static_cast<useconds_t>(killDelay(random)));
        ASSERT_EQ(kill(saver, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(saver, &status, 0), saver);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself at kill " << k << ", status " << status;
        figures.savesFinished += countFinishedSaves(output);
        ++figures.kills;

        const int prefs = preferenceVariant();
        ASSERT_GE(prefs, 0) << "kill " << k << ": the preference file is neither the old nor the new one";
        const int levels = levelVariant(*loaded, expectedLevels);
        ASSERT_GE(levels, 0) << "kill " << k << ": the levels file is neither the old nor the new one";
        figures.oldOrNew[0][prefs]++;
        figures.oldOrNew[1][levels]++;

        int temporaries = 0;
        const std::vector<std::string> strays = strayFiles(dir, temporaries);
        ASSERT_TRUE(strays.empty()) << "kill " << k << " left " << strays.front();
        ASSERT_LE(temporaries, 1) << "kill " << k;
        figures.killedInsideSave += temporaries;
    }

    std::printf("kills: %d (seed %u), %d inside a save, %ld saves finished; preference file found as content "
                "A %d / B %d times, levels file A %d / B %d times\n",
                figures.kills, KILL_SEED, figures.killedInsideSave, figures.savesFinished, figures.oldOrNew[0][0],
                figures.oldOrNew[0][1], figures.oldOrNew[1][0], figures.oldOrNew[1][1]);
    // The kills must really fall inside saves, not only before the first.
    EXPECT_GE(figures.killedInsideSave, KILLS / 10);
    EXPECT_GT(figures.oldOrNew[0][1], 0);
    EXPECT_GT(figures.oldOrNew[1][1], 0);
}

}  // namespace

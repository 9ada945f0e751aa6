// Saves the preference record and the level pack over and over in the given
// directory, alternating between two contents, with the game's own saving
// code, until it is killed. The crash-safety test kills savers at random
// moments and then reads what they left.
//
//   navro-save-loop <directory holding levels.dat.gz>
//
// Starting a program a thousand times costs more than the saves themselves,
// so the helper starts once and serves: for every byte read on standard
// input it forks a saver, writes the saver's process id to standard output
// (a 32-bit number), waits until the test has killed it, and writes its
// wait status (another 32-bit number). The byte's two low bits give the
// content each file holds now (bit 0 the preferences, bit 1 the levels), so
// that every save, the first one too, replaces a file by the other content.
// A saver writes 'r' on file descriptor 3 when it starts and 's' after
// every completed save.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include "data/data.h"
#include "tools/save_patterns.h"

static_assert(savepatterns::VARIANTS == 2, "a save always writes the other content");

constexpr int PROGRESS_FD = 3;

static void report(char what) {
    // The test may have stopped reading; the saves go on all the same.
    [[maybe_unused]] ssize_t written = write(PROGRESS_FD, &what, 1);
}

static bool reply(int32_t value) { return write(STDOUT_FILENO, &value, sizeof value) == sizeof value; }

[[noreturn]] static void saveUntilKilled(std::unique_ptr<LevelPack> packs[], int preferencesNow,
                                         int levelsNow) {
    report('r');
    for (;;) {
        preferencesNow = 1 - preferencesNow;
        savepatterns::fillPreferences(preferences, preferencesNow);
        if (!savePreferences()) {
            _exit(1);
        }
        report('s');
        levelsNow = 1 - levelsNow;
        if (!saveLevels(*packs[levelsNow])) {
            _exit(1);
        }
        report('s');
    }
}

int main(int argc, char** argv) {
    if (argc != 2 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: navro-save-loop <directory holding levels.dat.gz>\n");
        return 2;
    }
    std::unique_ptr<LevelPack> packs[savepatterns::VARIANTS];
    for (int v = 0; v < savepatterns::VARIANTS; ++v) {
        packs[v].reset(new LevelPack);
        savepatterns::fillLevels(*packs[v], v);
    }
    char command;
    while (read(STDIN_FILENO, &command, 1) == 1) {
        const pid_t saver = fork();
        if (saver == 0) {
            saveUntilKilled(packs, command & 1, (command >> 1) & 1);
        }
        int status = 0;
        if (saver < 0 || !reply(saver) || waitpid(saver, &status, 0) != saver || !reply(status)) {
            return 1;
        }
    }
    return 0;
}

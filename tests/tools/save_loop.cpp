// Saves the preference record and the level pack over and over in the given
// directory, alternating between two contents, with the game's own saving
// code, until it is killed. The crash-safety test kills it at random
// moments and then reads what it left.
//
// It writes one byte to standard output when it starts saving ('r') and
// after every completed save ('s'), so the test knows the loop is under way
// and how many saves each run finished.
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "data/data.h"
#include "tools/save_patterns.h"

static void report(char what) {
    // The test may have stopped reading; the saves go on all the same.
    [[maybe_unused]] ssize_t written = write(STDOUT_FILENO, &what, 1);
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
    report('r');
    for (long n = 0;; ++n) {
        const int variant = static_cast<int>(n % savepatterns::VARIANTS);
        savepatterns::fillPreferences(preferences, variant);
        if (!savePreferences()) {
            return 1;
        }
        report('s');
        if (!saveLevels(*packs[variant])) {
            return 1;
        }
        report('s');
    }
}

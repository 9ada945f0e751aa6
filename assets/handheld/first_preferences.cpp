// Writes the preference file a handheld bundle starts with: the game's own
// defaults with no language chosen yet (so the language screen comes
// first), and full screen, which the game otherwise only takes from a
// preference file and a handheld has no desktop to open a window on.
//
//   navro_first_preferences OUTPUT_DIR      writes OUTPUT_DIR/navro.pref.gz
#include <unistd.h>

#include <cstdio>

#include "data/data.h"

int main(int argc, char** argv) {
    if (argc != 2 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: navro_first_preferences <output directory>\n");
        return 2;
    }
    // The defaults, not an earlier run's file.
    std::remove("navro.pref.gz");
    loadPreferences();
    preferences.fullScreen = 1;
    return savePreferences() ? 0 : 1;
}

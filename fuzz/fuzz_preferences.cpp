// The preference file: any content leaves a record the game can use — both
// volumes within 0 to 128, every name terminated, the reset fields reset.
#include <cmath>
#include <cstring>

#include "data/data.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    writeFuzzFile("navro.pref.gz", data, size);
    std::memset(&preferences, 0, sizeof preferences);
    {
        LoaderRun run;
        countInput(readPreferenceFile());
        loadPreferences();
    }
    FUZZ_CHECK(preferences.effectsVolume >= 0.0f && preferences.effectsVolume <= 128.0f);
    FUZZ_CHECK(preferences.musicVolume >= 0.0f && preferences.musicVolume <= 128.0f);
    FUZZ_CHECK(preferences.difficulty == 1 && preferences.lives == 3);
    for (const ScoreEntry& row : preferences.scores) {
        FUZZ_CHECK(std::memchr(row.name, '\0', sizeof row.name) != nullptr);
    }
    return 0;
}

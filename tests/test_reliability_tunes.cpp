// The game tunes are looked up only when a game starts: a missing one ends
// the program there, like any data file found nowhere, and the settings of
// the run are not written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/app.h"
#include "audio/audio.h"
#include "tools/program_runner.h"

namespace fs = std::filesystem;
using namespace reliability;

namespace {

TEST(ReliabilityGameTunes, AMissingFirstGameTuneEndsTheProgramWhenAGameStarts) {
    Scene scene = makeScene();
    fs::remove(scene.work + "navro.pref.gz");
    removeFile(scene, "Sounds/jeu1.ogg");
    // The scripted game: the first-start language screen, the main menu,
    // Play, the first level, the difficulty, and so into the game.
    Outcome run = runProgram(scene, "navro-scripted-game", {scene.data}, Ending::BY_ITSELF);
    ASSERT_TRUE(run.exited) << run.errors;
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.errors.rfind("Impossible de trouver le fichier 'Sounds/jeu1.ogg\n", 0), 0u) << run.errors;
    EXPECT_TRUE(snapshot(scene.work).empty());
}

TEST(ReliabilityGameTunes, AMissingSecondGameTuneEndsTheProgramAtTheSecondAttempt) {
    Scene scene = makeScene();
    removeFile(scene, "Sounds/jeu2.ogg");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::strcpy(baseDirectory, scene.data.c_str());
    EXPECT_EXIT(
        {
            soundManager.init();
            soundManager.selectMusic(MUSIC_GAME_FIRST);
            soundManager.nextGameMusic();
            std::exit(0);
        },
        ::testing::ExitedWithCode(255), "^Impossible de trouver le fichier 'Sounds/jeu2.ogg\n$");
    baseDirectory[0] = '\0';
}

}  // namespace

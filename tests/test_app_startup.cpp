// The real program started with bad surroundings: it must say what is wrong
// in French, end with status 255, and leave the preference file alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "data/data.h"
#include "gfx/gfx.h"
#include "support/harness.h"
#include "support/programs.h"

namespace {

struct Outcome {
    int status;  // exit status, or -1 when the program did not exit by itself
    std::string errors;
};

// Runs the game in `workDir` with `argument` (none when null), SDL's dummy
// drivers and its standard error stream captured.
Outcome runGame(const std::string& workDir, const char* argument) {
    std::string errorFile = makeTempDir() + "stderr";
    const BuiltProgramLine line(
        "navro", argument != nullptr ? std::vector<std::string>{argument} : std::vector<std::string>{});
    pid_t child = fork();
    if (child == 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        int fd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, STDERR_FILENO);
        if (chdir(workDir.c_str()) != 0) {
            _exit(100);
        }
        line.exec();
        _exit(101);
    }
    // A program that waits for input it never gets is stopped, not waited
    // for without end.
    int status = 0;
    bool ended = false;
    for (int tries = 0; tries < 600 && !ended; ++tries) {
        ended = waitpid(child, &status, WNOHANG) == child;
        if (!ended) {
            usleep(50 * 1000);
        }
    }
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    std::ifstream in(errorFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return {ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

bool exists(const std::string& path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0;
}

TEST(StartUp, AnOverLongDirectoryIsRefusedFirst) {
    std::string dir = makeTempDir();
    std::string argument(300, 'a');
    Outcome outcome = runGame(dir, argument.c_str());
    EXPECT_EQ(outcome.status, 255);
    EXPECT_EQ(outcome.errors, "ERREUR: Chemin trop long (255 caract\xE8res au plus)\n");
    EXPECT_FALSE(exists(dir + "navro.pref.gz"));
}

TEST(StartUp, A256CharacterDirectoryIsAlreadyTooLong) {
    std::string dir = makeTempDir();
    std::string argument(256, 'b');
    Outcome outcome = runGame(dir, argument.c_str());
    EXPECT_EQ(outcome.status, 255);
    EXPECT_EQ(outcome.errors, "ERREUR: Chemin trop long (255 caract\xE8res au plus)\n");
}

TEST(StartUp, AnEmptyDataDirectoryNamesTheFirstMissingFile) {
    std::string dir = makeTempDir();
    Outcome outcome = runGame(dir, dir.c_str());
    EXPECT_EQ(outcome.status, 255);
    // The sound effects are looked up first when a sound device opens;
    // without one the language file is the first.
    const std::string prefix = "Impossible de trouver le fichier '";
    EXPECT_TRUE(outcome.errors == prefix + "Sounds/clic.wav\n" || outcome.errors == prefix + "language.dat\n")
        << outcome.errors;
    EXPECT_FALSE(exists(dir + "navro.pref.gz"));
    EXPECT_FALSE(exists(dir + "navro.pref"));
}

TEST(StartUp, A255CharacterDirectoryIsAccepted) {
    std::string dir = makeTempDir();
    std::string argument = dir + std::string(255 - dir.size() - 1, 'c') + "/";
    ASSERT_EQ(argument.size(), 255u);
    Outcome outcome = runGame(dir, argument.c_str());
    // It names no directory that holds the data, so the start still fails,
    // but later and for that reason.
    EXPECT_EQ(outcome.status, 255);
    EXPECT_EQ(outcome.errors.find("Chemin trop long"), std::string::npos) << outcome.errors;
}

// The game's own start-up on the shipped data, called as the entry point
// calls it.
void startOnTheShippedData() {
    char program[] = "navro";
    char data[] = NAVRO_GAMEDATA_DIR;
    char* argv[] = {program, data, nullptr};
    startUp(2, argv);
}

// The whole start-up on the game's own data, with the window closed on the
// first-start language screen and then on the menu; runs in a child. The
// start-up opens SDL itself, as in the game: opening it a second time over
// the test's own display would lose one of SDL's locks to the leak check.
[[noreturn]] void startAndCloseTwice() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ScriptedPlatform script(1000);
    script.quitAt(1000);
    script.deadline = 1000;
    startOnTheShippedData();
    // No language was chosen, yet the menus have their words.
    if (preferences.language != -1 || SpriteBank[SPRITE_WORD_PLAY].frameCount == 0 || script.pending() != 0) {
        std::_Exit(3);
    }
    runStateMachine(STATE_MAIN_MENU);
    shutDown();
}

TEST(StartUp, ClosingTheFirstLanguageScreenLeadsToAMenuWithWords) {
    std::string dir = makeTempDir();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    EXPECT_EXIT(startAndCloseTwice(), ::testing::ExitedWithCode(0), "");
    // The preferences were written, still without a language, so that the
    // next start asks again.
    uint8_t* content = nullptr;
    int32_t length = loadFile("navro.pref", content);
    ASSERT_EQ(length, PREFERENCES_SIZE);
    int32_t language = 0;
    std::memcpy(&language, content + offsetof(Preferences, language), sizeof language);
    EXPECT_EQ(language, -1);
    delete[] content;
}

// A sound server that does not answer leaves the game silent, and its
// clock, video and joystick start all the same; runs in a child.
[[noreturn]] void startWithoutItsSoundServer(const std::string& nowhere) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    setenv("PULSE_SERVER", ("unix:" + nowhere).c_str(), 1);
    setenv("XDG_RUNTIME_DIR", nowhere.c_str(), 1);
    setenv("PULSE_RUNTIME_PATH", nowhere.c_str(), 1);
    ScriptedPlatform script(1000);
    script.quitAt(1000);
    script.deadline = 1000;
    startOnTheShippedData();
    constexpr Uint32 STARTED = SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK;
    std::_Exit(SDL_WasInit(STARTED) == STARTED && SDL_WasInit(SDL_INIT_AUDIO) == 0 ? 0 : 4);
}

TEST(StartUp, WithoutItsSoundServerTheGameStartsEverythingButTheSound) {
    std::string dir = makeTempDir();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    EXPECT_EXIT(startWithoutItsSoundServer(dir + "no-sound-server"), ::testing::ExitedWithCode(0), "");
}

// The whole game in a child, from the start-up on the game's own data to
// the shutdown, driven by keys: the start-up itself takes the first
// `takenByStartUp` of them (on the language screen of a first start), the
// main menu the rest. The child exits with 0 only when each took its share.
struct WholeRun {
    const char* name;
    std::vector<SDLKey> keys;
    size_t takenByStartUp;
};

[[noreturn]] void playWholeRun(const WholeRun& run) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    constexpr Uint32 KEY_SPACING_MS = 300;
    ScriptedPlatform script(1000);
    Uint32 at = 1100;
    for (SDLKey key : run.keys) {
        script.keyPress(at, key);
        at += KEY_SPACING_MS;
    }
    script.deadline = at + 5000;
    startOnTheShippedData();
    // A key press is two events; the release of the last key the start-up
    // took is still queued when its screen has left.
    const size_t left = 2 * (run.keys.size() - run.takenByStartUp) + (run.takenByStartUp > 0 ? 1 : 0);
    if (script.pending() != left) {
        std::_Exit(3);
    }
    // The main menu ends the game on the press of the last key, long
    // before the script runs out.
    runStateMachine(STATE_MAIN_MENU);
    if (script.pending() != 1 || script.now >= script.deadline) {
        std::_Exit(4);
    }
    shutDown();
}

// The language the preference file in the working directory holds.
std::string storedLanguage() {
    uint8_t* content = nullptr;
    int32_t length = loadFile("navro.pref", content);
    std::string text = length == PREFERENCES_SIZE
                           ? preferenceFieldText(content, *findPreferenceField("language"), 0)
                           : "no preference file";
    delete[] content;
    return text;
}

// A first start asks for the language, and Return there leads to the main
// menu, where Escape ends the game with the choice kept; the next start
// opens on the main menu, and the same Escape ends it at once.
TEST(StartUp, TheLanguageIsAskedOnceThenTheMainMenuOpensAtOnce) {
    std::string dir = makeTempDir();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    const WholeRun runs[] = {
        {"first start", {SDLK_RETURN, SDLK_ESCAPE}, 1},
        {"second start", {SDLK_ESCAPE}, 0},
    };
    for (const WholeRun& run : runs) {
        SCOPED_TRACE(run.name);
        EXPECT_EXIT(playWholeRun(run), ::testing::ExitedWithCode(0), "");
        EXPECT_EQ(storedLanguage(), "1");
    }
}

}  // namespace

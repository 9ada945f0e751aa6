// The game as the system treats it: two copies started in one folder, a
// copy killed outright, the signals of a closed terminal, a logout and
// Ctrl-C (during loading too), a file-size limit, an audio driver that
// cannot start, and no display to show the game on. Each case runs the real
// program in a real process.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "data/data.h"
#include "tools/program_runner.h"

namespace fs = std::filesystem;
using namespace reliability;

namespace {

constexpr auto END_TIMEOUT = std::chrono::seconds(20);
const char SECOND_COPY[] = "ERREUR: Navro est d\xE9j\xE0 lanc\xE9 dans ce dossier\n";

// The game started by hand, for the cases that need its process id.
struct RunningGame {
    pid_t pid = -1;
    int errors = -1;
    int inotify = -1;
    std::vector<std::string> opened;  // data files in the order of opening

    // Waits for the data file `name` to be opened; false after `ms`.
    bool waitForOpen(const std::string& name, int ms) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!hasOpened(name) && std::chrono::steady_clock::now() < giveUp) {
            pollfd fd = {inotify, POLLIN, 0};
            if (poll(&fd, 1, 20) > 0) {
                takeEvents();
            }
        }
        return hasOpened(name);
    }
    void takeEvents() {
        alignas(inotify_event) char buffer[4096];
        ssize_t got;
        while ((got = read(inotify, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < got;) {
                const inotify_event* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0) {
                    opened.emplace_back(e->name);
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    }
    bool hasOpened(const std::string& name) const {
        for (const std::string& n : opened) {
            if (n == name) {
                return true;
            }
        }
        return false;
    }

    // Waits for the end (killing a game that does not end) and collects
    // what it said.
    Outcome finish() {
        Outcome run;
        std::string text;
        int status = 0;
        const auto giveUp = std::chrono::steady_clock::now() + END_TIMEOUT;
        bool ended = false;
        while (!(ended = waitpid(pid, &status, WNOHANG) == pid) &&
               std::chrono::steady_clock::now() < giveUp) {
            readErrors(text, 50);
        }
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        while (readErrors(text, 1000)) {
        }
        takeEvents();
        close(errors);
        close(inotify);
        run.exited = ended && WIFEXITED(status);
        run.status = run.exited ? WEXITSTATUS(status) : -1;
        run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        run.errors = text;
        return run;
    }
    bool readErrors(std::string& text, int ms) {
        pollfd fd = {errors, POLLIN, 0};
        if (poll(&fd, 1, ms) <= 0) {
            return false;
        }
        char piece[4096];
        ssize_t got = read(errors, piece, sizeof piece);
        if (got <= 0) {
            return false;
        }
        text.append(piece, static_cast<size_t>(got));
        return true;
    }
};

RunningGame startGame(const Scene& scene) {
    RunningGame game;
    game.inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(game.inotify, scene.data.c_str(), IN_OPEN);
    int errorPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) != 0) {
        return game;
    }
    const std::string path = std::string(NAVRO_BINARY_DIR) + "navro";
    game.pid = fork();
    if (game.pid == 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dup2(errorPipe[1], STDERR_FILENO);
        if (chdir(scene.work.c_str()) != 0) {
            _exit(127);
        }
        execl(path.c_str(), path.c_str(), scene.data.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(errorPipe[1]);
    game.errors = errorPipe[0];
    return game;
}

const std::string PREFERENCES = "navro.pref.gz";

// The preferences as the game left them, read with the game's own code.
bool preferencesWritten(const Scene& scene, int32_t& language) {
    uint8_t* content = nullptr;
    const std::string name = scene.work + "navro.pref";
    const int32_t length = loadFile(name.c_str(), content);
    if (length != PREFERENCES_SIZE) {
        delete[] content;
        return false;
    }
    std::memcpy(&language, content + offsetof(Preferences, language), sizeof language);
    delete[] content;
    return true;
}

// ---------------------------------------------------------------------------
// One copy per folder.

TEST(ReliabilityProcess, ASecondCopyInTheSameFolderSaysSoAndLeavesTheFirstAlone) {
    Scene scene = makeScene();
    Outcome second;
    bool firstStillRuns = false;
    const auto firstRun = runGame(scene, Ending::ON_REQUEST, nullptr, [&] {
        const auto before = snapshot(scene.work);
        second = runGame(scene, Ending::BY_ITSELF);
        EXPECT_TRUE(snapshot(scene.work) == before) << "the second copy wrote in the folder";
        firstStillRuns = true;
    });
    ASSERT_TRUE(second.exited) << second.errors;
    EXPECT_EQ(second.status, 255);
    EXPECT_EQ(second.errors, SECOND_COPY);
    EXPECT_TRUE(firstStillRuns);
    ASSERT_TRUE(firstRun.exited) << firstRun.errors;
    EXPECT_EQ(firstRun.status, 0) << firstRun.errors;
    EXPECT_EQ(firstRun.errors, "");
}

TEST(ReliabilityProcess, ACopyInAnotherFolderRunsBesideTheFirst) {
    Scene scene = makeScene();
    Scene elsewhere = makeScene();
    Outcome second;
    const auto firstRun =
        runGame(scene, Ending::ON_REQUEST, nullptr, [&] { second = runGame(elsewhere, Ending::ON_REQUEST); });
    EXPECT_EQ(second.status, 0) << second.errors;
    EXPECT_EQ(firstRun.status, 0) << firstRun.errors;
}

// A game killed while writing a screenshot leaves it under its temporary
// name: the next game in the folder removes it, and nothing else.
TEST(ReliabilityProcess, AScreenshotLeftUnfinishedIsRemovedByTheNextGame) {
    Scene scene = makeScene();
    // A screenshot's temporary name while it is written, by a game that
    // has gone.
    const pid_t gone = fork();
    if (gone == 0) {
        _exit(0);
    }
    ASSERT_GT(gone, 0);
    waitpid(gone, nullptr, 0);
    const std::string unfinished = ".screenshot.tmp-" + std::to_string(static_cast<long>(gone)) + "-Ab12Cd";
    writeBytes(scene.work + unfinished, Bytes(1000, 'B'));
    writeBytes(scene.work + ".screenshot-notes", Bytes(10, 'N'));
    writeBytes(scene.work + "screenshot.bmp", Bytes(10, 'S'));
    writeBytes(scene.root + "elsewhere.bmp", Bytes(10, 'E'));
    fs::create_symlink(scene.root + "elsewhere.bmp", scene.work + ".screenshot-Zz99Yy");
    Outcome run = runGame(scene, Ending::ON_REQUEST);
    ASSERT_TRUE(run.exited) << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_FALSE(fs::exists(scene.work + unfinished));
    EXPECT_EQ(readBytes(scene.work + ".screenshot-notes"), Bytes(10, 'N'));
    EXPECT_EQ(readBytes(scene.work + "screenshot.bmp"), Bytes(10, 'S'));
    EXPECT_TRUE(fs::is_symlink(scene.work + ".screenshot-Zz99Yy"));
    EXPECT_EQ(readBytes(scene.root + "elsewhere.bmp"), Bytes(10, 'E'));
}

TEST(ReliabilityProcess, ACopyKilledOutrightLeavesTheFolderFreeForTheNext) {
    Scene scene = makeScene();
    RunningGame first = startGame(scene);
    ASSERT_TRUE(first.waitForOpen("levels.dat.gz", 30000));
    kill(first.pid, SIGKILL);
    Outcome killed = first.finish();
    EXPECT_EQ(killed.signal, SIGKILL);

    Outcome next = runGame(scene, Ending::ON_REQUEST);
    ASSERT_TRUE(next.exited) << next.errors;
    EXPECT_EQ(next.status, 0) << next.errors;
    EXPECT_EQ(next.errors, "");
}

// ---------------------------------------------------------------------------
// Signals: each ends the game through the orderly shutdown, which writes
// the preference file.

struct SignalCase {
    const char* name;
    int signalNumber;
    bool firstStart;  // no preference file: the language screen comes first
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

// Every signal whose default action ends a process, but the faults,
// SIGKILL and SIGSTOP; SIGXFSZ and SIGPIPE sent by another process too.
const SignalCase SIGNAL_CASES[] = {
    {"HangUpOnTheMainMenu", SIGHUP, false},
    {"InterruptOnTheMainMenu", SIGINT, false},
    {"TerminateOnTheMainMenu", SIGTERM, false},
    {"QuitOnTheMainMenu", SIGQUIT, false},
    {"PowerFailureOnTheMainMenu", SIGPWR, false},
    {"ProcessorTimeLimitOnTheMainMenu", SIGXCPU, false},
    {"FileSizeLimitSentByAnotherProcess", SIGXFSZ, false},
    {"BrokenPipeSentByAnotherProcess", SIGPIPE, false},
    {"UserSignal1OnTheMainMenu", SIGUSR1, false},
    {"UserSignal2OnTheMainMenu", SIGUSR2, false},
    {"AlarmOnTheMainMenu", SIGALRM, false},
    {"VirtualAlarmOnTheMainMenu", SIGVTALRM, false},
    {"ProfilingTimerOnTheMainMenu", SIGPROF, false},
    {"StackFaultOnTheMainMenu", SIGSTKFLT, false},
    {"PollableEventOnTheMainMenu", SIGIO, false},
    {"FirstRealTimeSignalOnTheMainMenu", SIGRTMIN, false},
    {"LastRealTimeSignalOnTheMainMenu", SIGRTMAX, false},
    {"QuitOnTheFirstLanguageScreen", SIGQUIT, true},
    {"PowerFailureOnTheFirstLanguageScreen", SIGPWR, true},
    // Closing the window there leads to the main menu; a signal ends the
    // game.
    {"HangUpOnTheFirstLanguageScreen", SIGHUP, true},
    {"TerminateOnTheFirstLanguageScreen", SIGTERM, true},
};

class SignalTable : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalTable, EndsTheGameWithThePreferencesWritten) {
    const SignalCase& c = GetParam();
    Scene scene = makeScene();
    if (c.firstStart) {
        fs::remove(scene.work + PREFERENCES);
    }
    RunningGame game = startGame(scene);
    ASSERT_TRUE(game.waitForOpen("levels.dat.gz", 30000));
    // The screen is up a moment after the levels are read.
    usleep(300000);
    kill(game.pid, c.signalNumber);
    Outcome run = game.finish();
    ASSERT_TRUE(run.exited) << "signal " << run.signal << "; said: " << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    int32_t language = -2;
    ASSERT_TRUE(preferencesWritten(scene, language));
    EXPECT_EQ(language, c.firstStart ? -1 : 0);
}

INSTANTIATE_TEST_SUITE_P(ReliabilityProcess, SignalTable, ::testing::ValuesIn(SIGNAL_CASES),
                         [](const ::testing::TestParamInfo<SignalCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(ReliabilityProcess, ATerminateRequestDuringLoadingEndsTheGameBeforeTheMenus) {
    Scene scene = makeScene();
    fs::remove(scene.work + PREFERENCES);
    RunningGame game = startGame(scene);
    // Held still as soon as it opens its first picture file, so that the
    // request surely arrives while it loads.
    ASSERT_TRUE(game.waitForOpen("language.dat.gz", 30000));
    kill(game.pid, SIGSTOP);
    usleep(20000);
    game.takeEvents();
    if (game.hasOpened("levels.dat.gz")) {
        kill(game.pid, SIGKILL);
        game.finish();
        GTEST_SKIP() << "the game had finished loading before it could be held";
    }
    kill(game.pid, SIGTERM);
    kill(game.pid, SIGCONT);
    Outcome run = game.finish();
    ASSERT_TRUE(run.exited) << "signal " << run.signal << "; said: " << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    // It ended there: the level pack, read after every picture, never was.
    EXPECT_FALSE(game.hasOpened("levels.dat.gz"));
    int32_t language = -2;
    EXPECT_TRUE(preferencesWritten(scene, language));
}

// ---------------------------------------------------------------------------
// A file-size limit fails the save instead of killing the game.

TEST(ReliabilityProcess, AFileSizeLimitFailsTheSaveAndTheGameEndsNormally) {
    Scene scene = makeScene();
    const auto before = snapshot(scene.work);
    // Unlike the full-disk case, SIGXFSZ keeps its default action here:
    // the game itself must not die of it.
    Outcome run = runGame(scene, Ending::ON_REQUEST, [] {
        signal(SIGXFSZ, SIG_DFL);
        rlimit tiny = {8, 8};
        return setrlimit(RLIMIT_FSIZE, &tiny) == 0;
    });
    if (run.skipped) {
        GTEST_SKIP() << "no file-size limit can be set here";
    }
    ASSERT_TRUE(run.exited) << "signal " << run.signal << "; said: " << run.errors;
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors.rfind("ERREUR d'ecriture du fichier './navro.pref.gz'\n", 0), 0u) << run.errors;
    EXPECT_NE(run.errors.find("File too large"), std::string::npos) << run.errors;
    // The SIGXFSZ of the shutdown's own save asked for no second shutdown.
    EXPECT_EQ(run.errors.find("navro.pref.gz", run.errors.find("File too large")), std::string::npos)
        << run.errors;
    // The earlier preference file is whole, and no piece of the failed save
    // is left beside it.
    EXPECT_TRUE(snapshot(scene.work) == before);
}

// The game's messages going into a pipe nobody reads any more (a closed
// terminal program's): each write raises SIGPIPE in the game itself, which
// neither ends it nor loops its shutdown.
TEST(ReliabilityProcess, AnErrorStreamNobodyReadsNeitherKillsNorLoopsTheShutdown) {
    Scene scene = makeScene();
    const auto before = snapshot(scene.work);
    Outcome run = runGame(scene, Ending::ON_REQUEST, [] {
        signal(SIGPIPE, SIG_DFL);
        int unread[2];
        if (pipe(unread) != 0 || dup2(unread[1], STDERR_FILENO) < 0) {
            return false;
        }
        close(unread[0]);
        close(unread[1]);
        // The shutdown's save fails, and says so on that stream.
        rlimit tiny = {8, 8};
        signal(SIGXFSZ, SIG_DFL);
        return setrlimit(RLIMIT_FSIZE, &tiny) == 0;
    });
    if (run.skipped) {
        GTEST_SKIP() << "no file-size limit can be set here";
    }
    ASSERT_TRUE(run.exited) << "signal " << run.signal;
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(snapshot(scene.work) == before);
}

// ---------------------------------------------------------------------------
// An audio driver named in the environment that cannot start.

TEST(ReliabilityProcess, AnAudioDriverWithoutItsServerLeavesTheGameSilent) {
    Scene scene = makeScene();
    const std::string noServer = scene.root + "no-sound-server";
    Outcome run = runGame(scene, Ending::ON_REQUEST, [&] {
        setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
        // Nowhere a sound server could answer.
        setenv("PULSE_SERVER", ("unix:" + noServer).c_str(), 1);
        setenv("XDG_RUNTIME_DIR", noServer.c_str(), 1);
        setenv("PULSE_RUNTIME_PATH", noServer.c_str(), 1);
        return true;
    });
    ASSERT_TRUE(run.exited) << "signal " << run.signal << "; said: " << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors.find("Impossible d'initialiser SDL"), std::string::npos) << run.errors;
    int32_t language = -2;
    EXPECT_TRUE(preferencesWritten(scene, language));
}

// ---------------------------------------------------------------------------
// No display to show the game on.

// A display number no X server holds: no socket file, lock or listening
// socket of that number exists.
std::string displayWithoutServer() {
    std::ifstream sockets("/proc/net/unix");
    const std::string listening((std::istreambuf_iterator<char>(sockets)), std::istreambuf_iterator<char>());
    for (int n = 4000 + getpid() % 1000;; ++n) {
        const std::string name = "/tmp/.X11-unix/X" + std::to_string(n);
        if (!fs::exists(name) && !fs::exists("/tmp/.X" + std::to_string(n) + "-lock") &&
            listening.find(name + "\n") == std::string::npos) {
            return ":" + std::to_string(n);
        }
    }
}

// SDL 2 under the SDL 1.2 layer falls back to drawing into memory when no
// display answers: the game would run unseen, holding its folder's lock,
// until killed. It ends at once instead, as when SDL cannot start, leaves
// the preference file alone, and the next start in the folder plays.
TEST(ReliabilityProcess, WithoutADisplayTheGameEndsInsteadOfRunningUnseen) {
    struct Case {
        const char* what;
        bool named;
    };
    for (const Case c : {Case{"no display named", false}, Case{"a display no server answers", true}}) {
        SCOPED_TRACE(c.what);
        Scene scene = makeScene();
        const std::map<std::string, Bytes> before = snapshot(scene.work);
        const std::string display = displayWithoutServer();
        Outcome run = runGame(scene, Ending::BY_ITSELF, [&] {
            // Looking for a display, SDL opens the session bus, whose
            // library keeps a buffer for good: the leak check of a
            // sanitizer build would lay it at the game's door.
            setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
            unsetenv("SDL_VIDEODRIVER");
            unsetenv("WAYLAND_DISPLAY");
            if (c.named) {
                setenv("DISPLAY", display.c_str(), 1);
            } else {
                unsetenv("DISPLAY");
            }
            return true;
        });
        ASSERT_TRUE(run.exited) << "signal " << run.signal << "; said: " << run.errors;
        EXPECT_EQ(run.status, 255) << run.errors;
        EXPECT_NE(run.errors.find("Impossible d'initialiser SDL:No available video device\n"),
                  std::string::npos)
            << run.errors;
        EXPECT_TRUE(snapshot(scene.work) == before);
        Outcome next = runGame(scene, Ending::ON_REQUEST);
        ASSERT_TRUE(next.exited) << "signal " << next.signal << "; said: " << next.errors;
        EXPECT_EQ(next.status, 0) << next.errors;
        EXPECT_EQ(next.errors.find(SECOND_COPY), std::string::npos) << next.errors;
    }
}

}  // namespace

// Measures the real game from outside: start-up time from the moment it is
// launched to its first menu frame, and the peak memory of a scripted game.
//
//   navro_probe GAME DATA_DIR SHIM startup RUNS  -> startup_ms: <median>
//   navro_probe GAME DATA_DIR SHIM scripted      -> peak_rss_mb: <value>
//   navro_probe GAME DATA_DIR SHIM count LOG     -> the game under callgrind,
//       ended at its first menu frame; callgrind's summary goes to LOG (an
//       absolute path) and its counts to LOG.<pid>-<thread>
//
// Each run happens in a fresh working directory holding a preference file
// with a language chosen (written by the game's own code), so the game goes
// straight to the main menu as it does on every start but the first.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "data/data.h"

extern char** environ;

namespace {

struct RunResult {
    double startupMs = -1.0;
    double peakRssMb = -1.0;
    int status = -1;
};

int64_t monotonicNs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::string makeWorkDir() {
    char pattern[] = "/tmp/navro-probe-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (dir == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return dir;
}

// The game's defaults with the first language chosen, saved by the game's
// own preference writer into `dir`.
void writePreferences(const std::string& dir) {
    char here[4096];
    if (getcwd(here, sizeof here) == nullptr || chdir(dir.c_str()) != 0) {
        std::perror("chdir");
        std::exit(1);
    }
    loadPreferences();
    preferences.language = 0;
    preferences.fullScreen = 0;
    if (!savePreferences() || chdir(here) != 0) {
        std::exit(1);
    }
}

RunResult runGame(const std::string& game, const std::string& dataDir, const std::string& shim,
                  const char* mode, const std::vector<std::string>& launcher = {}) {
    const std::string dir = makeWorkDir();
    writePreferences(dir);

    int channel[2];
    if (pipe(channel) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    std::vector<std::string> settings = {
        "LD_PRELOAD=" + shim,
        "SDL_VIDEODRIVER=dummy",
        "SDL_AUDIODRIVER=dummy",
        std::string("NAVRO_PROBE_MODE=") + mode,
        "NAVRO_PROBE_FD=" + std::to_string(channel[1]),
    };
    std::vector<char*> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const bool replaced = std::strncmp(*e, "LD_PRELOAD=", 11) == 0 || std::strncmp(*e, "SDL_", 4) == 0 ||
                              std::strncmp(*e, "NAVRO_PROBE_", 12) == 0;
        if (!replaced) {
            environment.push_back(*e);
        }
    }
    for (std::string& s : settings) {
        environment.push_back(s.data());
    }
    environment.push_back(nullptr);
    std::vector<char*> arguments;
    for (const std::string& word : launcher) {
        arguments.push_back(const_cast<char*>(word.c_str()));
    }
    arguments.push_back(const_cast<char*>(game.c_str()));
    arguments.push_back(const_cast<char*>(dataDir.c_str()));
    arguments.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addclose(&actions, channel[0]);

    RunResult result;
    pid_t child = 0;
    const int64_t launched = monotonicNs();
    if (posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environment.data()) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(channel[1]);
    int64_t firstFrame = 0;
    if (read(channel[0], &firstFrame, sizeof firstFrame) == static_cast<ssize_t>(sizeof firstFrame)) {
        result.startupMs = static_cast<double>(firstFrame - launched) / 1e6;
    }
    close(channel[0]);

    int status = 0;
    rusage usage;
    if (wait4(child, &status, 0, &usage) == child) {
        result.status = status;
        result.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes
    }
    std::string clean = "rm -rf '" + dir + "'";
    [[maybe_unused]] int removed = std::system(clean.c_str());
    return result;
}

std::string absolute(const char* path) {
    char* resolved = realpath(path, nullptr);
    if (resolved == nullptr) {
        std::perror(path);
        std::exit(1);
    }
    std::string result(resolved);
    std::free(resolved);
    return result;
}

bool exitedCleanly(const RunResult& r) { return WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s GAME DATA_DIR SHIM startup RUNS | scripted\n", argv[0]);
        return 2;
    }
    // The game starts in its own working directory: every path is made
    // absolute first.
    const std::string game = absolute(argv[1]), dataDir = absolute(argv[2]) + "/", shim = absolute(argv[3]);
    const std::string mode = argv[4];
    if (mode == "startup") {
        const int runs = argc > 5 ? std::atoi(argv[5]) : 9;
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            RunResult r = runGame(game, dataDir, shim, "startup");
            if (r.startupMs < 0 || !exitedCleanly(r)) {
                std::fprintf(stderr, "probe: run %d did not reach the main menu (status %d)\n", i, r.status);
                return 1;
            }
            times.push_back(r.startupMs);
        }
        std::sort(times.begin(), times.end());
        std::printf("startup_ms: %.1f\n", times[times.size() / 2]);
        return 0;
    }
    if (mode == "scripted") {
        RunResult r = runGame(game, dataDir, shim, "scripted");
        if (!exitedCleanly(r)) {
            std::fprintf(stderr, "probe: the scripted game did not end normally (status %d)\n", r.status);
            return 1;
        }
        std::printf("peak_rss_mb: %.1f\n", r.peakRssMb);
        return 0;
    }
    if (mode == "count" && argc > 5) {
        // Separate threads: the main thread is the start-up, the others
        // are SDL's audio mixing and the like.
        const std::vector<std::string> callgrind = {"valgrind", "--tool=callgrind", "--separate-threads=yes",
                                                    "--callgrind-out-file=" + std::string(argv[5]) + ".%p",
                                                    "--log-file=" + std::string(argv[5])};
        RunResult r = runGame(game, dataDir, shim, "count", callgrind);
        if (!exitedCleanly(r)) {
            std::fprintf(stderr, "probe: the counted start-up did not end normally (status %d)\n", r.status);
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "probe: unknown mode %s\n", mode.c_str());
    return 2;
}

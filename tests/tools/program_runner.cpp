// Runs the real program on a copy of the shipped data, with SDL's dummy
// drivers, and collects what it says and how it ends.
//
// A game that starts is ended by SIGTERM, as a logout ends it: every screen
// returns STATE_QUIT and the orderly shutdown runs. The signal is sent only
// once the game has opened its level pack, the last file it loads before
// its first screen (a signal during loading ends it there).
#include "tools/program_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <fstream>

#include "data/data.h"
#include "support/harness.h"
#include "support/programs.h"

namespace fs = std::filesystem;

namespace reliability {

const char LOCK_FILE[] = "navro.lock";

Scene::~Scene() {
    std::error_code ignored;
    if (!root.empty()) {
        fs::remove_all(root, ignored);
    }
}

void Scene::alterContent(const std::string& name, const std::function<void(Bytes&)>& change) const {
    Bytes content = gunzip(data + name + ".gz");
    change(content);
    gzipTo(data + name + ".gz", content);
}

Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes gunzip(const std::string& path) {
    Bytes out;
    gzFile f = gzopen(path.c_str(), "r");
    if (f == nullptr) {
        return out;
    }
    uint8_t piece[65536];
    int got;
    while ((got = gzread(f, piece, sizeof piece)) > 0) {
        out.insert(out.end(), piece, piece + got);
    }
    gzclose(f);
    return out;
}

void gzipTo(const std::string& path, const Bytes& bytes) {
    gzFile f = gzopen(path.c_str(), "w");
    if (!bytes.empty()) {
        gzwrite(f, bytes.data(), static_cast<unsigned>(bytes.size()));
    }
    gzclose(f);
}

std::map<std::string, Bytes> snapshot(const std::string& dir) {
    std::map<std::string, Bytes> files;
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ignored)) {
        if (entry.is_regular_file()) {
            files[entry.path().string()] = readBytes(entry.path().string());
        }
    }
    return files;
}

static std::string firstLanguageName(const std::string& data) {
    Bytes index = gunzip(data + "language.dat.gz");
    const size_t nameStart = 6;
    if (index.size() <= nameStart) {
        return "";
    }
    return std::string(reinterpret_cast<const char*>(index.data() + nameStart));
}

static void writePreferencesWithLanguage(const std::string& work, int32_t language) {
    std::memset(&preferences, 0, sizeof preferences);
    preferences.effectsVolume = 128.0f;
    preferences.musicVolume = 128.0f;
    preferences.language = language;
    preferences.languageCount = 5;
    const std::string path = work + "navro.pref";
    uint8_t image[PREFERENCES_SIZE];
    encodePreferences(preferences, image);
    ASSERT_EQ(saveFile(path.c_str(), image, PREFERENCES_SIZE), 1);
}

Scene makeScene() {
    Scene scene;
    scene.root = makeTempDir();
    scene.data = scene.root + "data/";
    scene.work = scene.root + "work/";
    fs::copy(NAVRO_GAMEDATA_DIR, scene.data, fs::copy_options::recursive);
    fs::create_directory(scene.work);
    scene.firstLanguage = firstLanguageName(scene.data);
    writePreferencesWithLanguage(scene.work, 0);
    return scene;
}

// ---------------------------------------------------------------------------
// Running the program.

constexpr int SETUP_IMPOSSIBLE = 77;
constexpr auto START_TIMEOUT = std::chrono::seconds(60);
constexpr int QUIT_RETRY_MS = 2000;
constexpr int MAX_QUIT_REQUESTS = 20;
// The start-up reads the level pack after every picture: once it is open
// the game is about to show its first screen. A request that came earlier
// would end the game while it loads, before what the case looks at.
const char LAST_LOADED[] = "levels.dat";
// What the name of a file the game set aside at start-up holds.
const char SET_ASIDE_MARK[] = ".damaged";
// A game that never gets that far is asked to end this long after it
// opened its first data file.
constexpr auto LOADING_PATIENCE = std::chrono::seconds(10);

namespace {
struct Watch {
    int inotify = -1;
    int dataWatch = -1;
    int errors = -1;  // read end of the program's standard error
    std::string text;

    // Where the text stood when the last quit request was sent.
    size_t textAtRequest = std::string::npos;
    bool wroteInWork = false;
    bool lastLoaded = false;

    // Waits up to `ms` for the next sign and takes it in: a data file
    // opened, a file written in the working directory, words said. False
    // when none came.
    bool wait(int ms, bool& dataOpened) {
        pollfd fds[2] = {{inotify, POLLIN, 0}, {errors, POLLIN, 0}};
        if (poll(fds, errors >= 0 ? 2 : 1, ms) <= 0) {
            return false;
        }
        if (fds[0].revents & POLLIN) {
            alignas(inotify_event) char buffer[4096];
            ssize_t got = read(inotify, buffer, sizeof buffer);
            for (ssize_t at = 0; at < got;) {
                const inotify_event* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->wd == dataWatch && (e->mask & IN_OPEN)) {
                    dataOpened = true;
                    if (e->len > 0 && std::strncmp(e->name, LAST_LOADED, std::strlen(LAST_LOADED)) == 0) {
                        lastLoaded = true;
                    }
                } else if (e->wd != dataWatch && (e->mask & (IN_CREATE | IN_MOVED_TO)) &&
                           !(e->len > 0 && std::strstr(e->name, SET_ASIDE_MARK) != nullptr)) {
                    // A damaged preference file set aside at start-up is no
                    // sign of the end.
                    wroteInWork = true;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        if (errors >= 0 && (fds[1].revents & (POLLIN | POLLHUP))) {
            char piece[4096];
            ssize_t got = read(errors, piece, sizeof piece);
            if (got > 0) {
                text.append(piece, static_cast<size_t>(got));
            } else {
                close(errors);
                errors = -1;
            }
        }
        return true;
    }

    // Takes in every sign already there.
    void drain(bool& dataOpened) {
        while (wait(0, dataOpened)) {
        }
    }

    // The orderly shutdown has begun once the game writes its preference
    // file, or says after a quit request that it could not: from then on
    // SDL may have put the default action of SIGTERM back.
    bool shuttingDown() const {
        return wroteInWork || (textAtRequest != std::string::npos &&
                               text.find("navro.pref", textAtRequest) != std::string::npos);
    }
};
}  // namespace

static bool hasEnded(pid_t child, Outcome& run) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) != child) {
        return false;
    }
    run.exited = WIFEXITED(status);
    run.status = run.exited ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return true;
}

Outcome runProgram(const Scene& scene, const char* program, const std::vector<std::string>& arguments,
                   Ending ending, const std::function<bool()>& inChild,
                   const std::function<void()>& whenPlaying) {
    Watch watch;
    watch.inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    watch.dataWatch = inotify_add_watch(watch.inotify, scene.data.c_str(), IN_OPEN);
    inotify_add_watch(watch.inotify, scene.work.c_str(), IN_CREATE | IN_MOVED_TO);
    int errorPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) != 0) {
        return {};
    }
    const BuiltProgramLine line(program, arguments);
    pid_t child = fork();
    if (child == 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dup2(errorPipe[1], STDERR_FILENO);
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        if (chdir(scene.work.c_str()) != 0) {
            _exit(SETUP_IMPOSSIBLE);
        }
        if (inChild && !inChild()) {
            _exit(SETUP_IMPOSSIBLE);
        }
        line.exec();
        _exit(127);
    }
    close(errorPipe[1]);
    watch.errors = errorPipe[0];

    Outcome run;
    const auto giveUp = std::chrono::steady_clock::now() + START_TIMEOUT * startedProgramSlowdown();
    bool dataOpened = false;
    bool ended = false;
    auto firstOpen = std::chrono::steady_clock::time_point::max();
    const auto loaded = [&] {
        if (dataOpened && firstOpen == std::chrono::steady_clock::time_point::max()) {
            firstOpen = std::chrono::steady_clock::now();
        }
        return watch.lastLoaded ||
               (dataOpened && std::chrono::steady_clock::now() - firstOpen > LOADING_PATIENCE);
    };
    while (!(ended = hasEnded(child, run)) && std::chrono::steady_clock::now() < giveUp &&
           !(ending == Ending::ON_REQUEST && loaded())) {
        watch.wait(50, dataOpened);
    }
    if (!ended && ending == Ending::ON_REQUEST) {
        // Give the game a moment to reach its menu, as a player would.
        for (int i = 0; i < 10 && !(ended = hasEnded(child, run)); ++i) {
            watch.wait(50, dataOpened);
        }
        if (!ended && whenPlaying) {
            whenPlaying();
        }
        // The first request may land on a screen that leads to another
        // (the first-start language screen leads to the main menu).
        for (int request = 0; !ended && request < MAX_QUIT_REQUESTS; ++request) {
            watch.drain(dataOpened);
            if (watch.shuttingDown() || (ended = hasEnded(child, run))) {
                break;
            }
            if (watch.textAtRequest == std::string::npos) {
                watch.textAtRequest = watch.text.size();
            }
            kill(child, SIGTERM);
            for (int waited = 0;
                 waited < QUIT_RETRY_MS && !watch.shuttingDown() && !(ended = hasEnded(child, run));
                 waited += 50) {
                watch.wait(50, dataOpened);
            }
        }
    }
    while (!ended && std::chrono::steady_clock::now() < giveUp) {
        watch.wait(50, dataOpened);
        ended = hasEnded(child, run);
    }
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    while (watch.errors >= 0) {
        watch.wait(1000, dataOpened);
    }
    close(watch.inotify);
    run.errors = watch.text;
    run.skipped = run.exited && run.status == SETUP_IMPOSSIBLE;
    return run;
}

Outcome runGame(const Scene& scene, Ending ending, const std::function<bool()>& inChild,
                const std::function<void()>& whenPlaying) {
    return runProgram(scene, "navro", {scene.data}, ending, inChild, whenPlaying);
}

std::string substitute(std::string text, const Scene& scene) {
    const std::pair<std::string, std::string> names[] = {{"{data}", scene.data},
                                                         {"{language}", scene.firstLanguage}};
    for (const auto& name : names) {
        for (size_t at; (at = text.find(name.first)) != std::string::npos;) {
            text.replace(at, name.first.size(), name.second);
        }
    }
    return text;
}

::testing::AssertionResult saysExactly(const std::string& text, const std::string& expected) {
    const std::string any = "{any}";
    size_t at = 0;     // in text
    size_t piece = 0;  // in expected
    bool matches = true;
    for (;;) {
        const size_t next = expected.find(any, piece);
        const std::string literal =
            expected.substr(piece, next == std::string::npos ? std::string::npos : next - piece);
        if (text.compare(at, literal.size(), literal) != 0) {
            matches = false;
            break;
        }
        at += literal.size();
        if (next == std::string::npos) {
            matches = at == text.size();
            break;
        }
        const size_t digits = text.find_first_not_of("0123456789", at);
        if (digits == at || digits == std::string::npos) {
            matches = false;
            break;
        }
        at = digits;
        piece = next + any.size();
    }
    if (matches) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "said \"" << text << "\" instead of \"" << expected << "\"";
}

void removeFile(const Scene& scene, const std::string& name) {
    std::error_code ignored;
    fs::remove(scene.data + name, ignored);
    fs::remove(scene.data + name + ".gz", ignored);
}

}  // namespace reliability

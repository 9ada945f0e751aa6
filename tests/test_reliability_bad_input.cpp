// Bad input from outside, met as a player meets it: the real program, run on
// a copy of the shipped data with SDL's dummy drivers, with one data file
// missing or damaged, a damaged preference file, a working directory it
// cannot write, an over-long first argument. Each row of the table says
// what the player sees; the test holds the program to it: its exact words
// on the standard error stream, its exit status, and what it wrote.
//
// A game that starts is ended the way a closed window ends it: SDL turns
// SIGTERM into SDL_QUIT, every screen returns STATE_QUIT and the orderly
// shutdown runs. The signal is sent only once the game has opened a data
// file, which it does after SDL has set up its handlers.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/app.h"
#include "audio/audio.h"
#include "data/data.h"
#include "game/game.h"
#include "support/harness.h"
#include "test_game_support.h"
#include "test_screens_support.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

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

// What a directory holds: every file below it with its bytes.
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

// The places one run uses: a copy of the shipped data, a working directory
// with a preference file that has a language chosen (so no first-start
// screen waits), and the first language's name.
struct Scene {
    std::string root;  // removed with everything in it when the case ends
    std::string data;
    std::string work;
    std::string firstLanguage;

    Scene() = default;
    Scene(Scene&& other) = default;
    Scene(const Scene&) = delete;
    ~Scene() {
        std::error_code ignored;
        if (!root.empty()) {
            fs::remove_all(root, ignored);
        }
    }

    void alterContent(const std::string& name, const std::function<void(Bytes&)>& change) const {
        Bytes content = gunzip(data + name + ".gz");
        change(content);
        gzipTo(data + name + ".gz", content);
    }
};

std::string firstLanguageName(const std::string& data) {
    Bytes index = gunzip(data + "language.dat.gz");
    const size_t nameStart = 6;
    if (index.size() <= nameStart) {
        return "";
    }
    return std::string(reinterpret_cast<const char*>(index.data() + nameStart));
}

void writePreferencesWithLanguage(const std::string& work, int32_t language) {
    std::memset(&preferences, 0, sizeof preferences);
    preferences.effectsVolume = 128.0f;
    preferences.musicVolume = 128.0f;
    preferences.language = language;
    preferences.languageCount = 5;
    const std::string path = work + "navro.pref";
    ASSERT_EQ(saveFile(path.c_str(), &preferences, PREFERENCES_SIZE), 1);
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

enum class Ending {
    BY_ITSELF,   // a fatal error ends it
    ON_REQUEST,  // it plays until the window is closed
};

struct Outcome {
    bool exited = false;
    int status = -1;
    int signal = 0;
    bool skipped = false;  // the set-up the case needs is not possible here
    std::string errors;
};

constexpr int SETUP_IMPOSSIBLE = 77;
constexpr auto START_TIMEOUT = std::chrono::seconds(60);
constexpr int QUIT_RETRY_MS = 1000;
constexpr int MAX_QUIT_REQUESTS = 20;

struct Watch {
    int inotify = -1;
    int dataWatch = -1;
    int errors = -1;  // read end of the program's standard error
    std::string text;

    // Waits up to `ms` for the next sign; answers whether the program said
    // something or wrote in its working directory (the shutdown has begun),
    // and sets `dataOpened` when it opened a data file.
    bool wait(int ms, bool& dataOpened) {
        pollfd fds[2] = {{inotify, POLLIN, 0}, {errors, POLLIN, 0}};
        if (poll(fds, errors >= 0 ? 2 : 1, ms) <= 0) {
            return false;
        }
        bool shutdownSign = false;
        if (fds[0].revents & POLLIN) {
            alignas(inotify_event) char buffer[4096];
            ssize_t got = read(inotify, buffer, sizeof buffer);
            for (ssize_t at = 0; at < got;) {
                const inotify_event* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->wd == dataWatch && (e->mask & IN_OPEN)) {
                    dataOpened = true;
                } else if (e->wd != dataWatch && (e->mask & (IN_CREATE | IN_MOVED_TO))) {
                    shutdownSign = true;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        if (errors >= 0 && (fds[1].revents & (POLLIN | POLLHUP))) {
            char piece[4096];
            ssize_t got = read(errors, piece, sizeof piece);
            if (got > 0) {
                text.append(piece, static_cast<size_t>(got));
                shutdownSign = true;
            } else {
                close(errors);
                errors = -1;
            }
        }
        return shutdownSign;
    }
};

bool hasEnded(pid_t child, Outcome& run) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) != child) {
        return false;
    }
    run.exited = WIFEXITED(status);
    run.status = run.exited ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return true;
}

// Runs NAVRO_BINARY_DIR `program` with `arguments` in scene.work.
// `inChild` runs in the child just before the program starts (limits,
// mounts); `whenPlaying` runs in the test once the game is up.
Outcome runProgram(const Scene& scene, const char* program, const std::vector<std::string>& arguments, Ending ending,
               const std::function<bool()>& inChild = nullptr, const std::function<void()>& whenPlaying = nullptr) {
    Watch watch;
    watch.inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    watch.dataWatch = inotify_add_watch(watch.inotify, scene.data.c_str(), IN_OPEN);
    inotify_add_watch(watch.inotify, scene.work.c_str(), IN_CREATE | IN_MOVED_TO);
    int errorPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) != 0) {
        return {};
    }
    const std::string path = std::string(NAVRO_BINARY_DIR) + program;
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
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const std::string& a : arguments) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    close(errorPipe[1]);
    watch.errors = errorPipe[0];

    Outcome run;
    const auto giveUp = std::chrono::steady_clock::now() + START_TIMEOUT;
    bool dataOpened = false;
    bool ended = false;
    while (!(ended = hasEnded(child, run)) && std::chrono::steady_clock::now() < giveUp &&
           !(ending == Ending::ON_REQUEST && dataOpened)) {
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
        // The first request may land on a screen that leads to another;
        // once the game says something or writes its preferences it is
        // shutting down, and SDL has put the default signal action back.
        bool shuttingDown = false;
        for (int request = 0; !ended && !shuttingDown && request < MAX_QUIT_REQUESTS; ++request) {
            kill(child, SIGTERM);
            for (int waited = 0; waited < QUIT_RETRY_MS && !shuttingDown && !(ended = hasEnded(child, run));
                 waited += 50) {
                shuttingDown = watch.wait(50, dataOpened);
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

Outcome runGame(const Scene& scene, Ending ending, const std::function<bool()>& inChild = nullptr,
            const std::function<void()>& whenPlaying = nullptr) {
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

// The text matches the expected one, where {any} stands for digits.
::testing::AssertionResult saysExactly(const std::string& text, const std::string& expected) {
    const size_t any = expected.find("{any}");
    if (any == std::string::npos) {
        if (text == expected) {
            return ::testing::AssertionSuccess();
        }
    } else {
        const std::string before = expected.substr(0, any);
        const std::string after = expected.substr(any + 5);
        if (text.size() > before.size() + after.size() && text.compare(0, before.size(), before) == 0 &&
            text.compare(text.size() - after.size(), after.size(), after) == 0) {
            const std::string middle = text.substr(before.size(), text.size() - before.size() - after.size());
            if (middle.find_first_not_of("0123456789") == std::string::npos) {
                return ::testing::AssertionSuccess();
            }
        }
    }
    return ::testing::AssertionFailure() << "said \"" << text << "\" instead of \"" << expected << "\"";
}

// ---------------------------------------------------------------------------
// Damage done to one file.

void cutInHalf(Bytes& b) { b.resize(b.size() / 2); }
void emptyOut(Bytes& b) { b.clear(); }
void replaceByGarbage(Bytes& b) {
    std::mt19937 random(7);
    b.assign(4096, 0);
    for (uint8_t& byte : b) {
        byte = static_cast<uint8_t>(random());
    }
}
void putU16(Bytes& b, size_t at, unsigned value) {
    if (b.size() >= at + 2) {
        b[at] = static_cast<uint8_t>(value >> 8);
        b[at + 1] = static_cast<uint8_t>(value);
    }
}
unsigned getU16(const Bytes& b, size_t at) { return b.size() >= at + 2 ? (b[at] << 8 | b[at + 1]) : 0; }

// The compressed file itself cut short, as a copy that stopped midway.
void cutCompressedFile(const Scene& scene, const std::string& name) {
    const std::string path = scene.data + name + ".gz";
    Bytes raw = readBytes(path);
    raw.resize(raw.size() / 2);
    writeBytes(path, raw);
}

void removeFile(const Scene& scene, const std::string& name) {
    std::error_code ignored;
    fs::remove(scene.data + name, ignored);
    fs::remove(scene.data + name + ".gz", ignored);
}

constexpr size_t FIRST_LEVEL_DECORATIONS = 2 + CELL_COUNT + 6;

// ---------------------------------------------------------------------------
// The table.

struct FatalInput {
    const char* name;
    const char* playerSees;
    std::function<void(Scene&)> prepare;
    int status;
    // The whole standard error stream, with {data} for the data directory,
    // {language} for the first language's name, and {any} for a number that
    // depends on the shipped files (which picture or level is cut).
    std::string errors;
};

const std::string MISSING = "Impossible de trouver le fichier '";
const std::string DAMAGED = "ERREUR: Fichier '{data}";
const std::string ENDOMMAGE = "' endommag\xE9 (";

FatalInput missing(const char* name, const std::string& file, const char* playerSees) {
    return {name, playerSees, [file](Scene& s) { removeFile(s, substitute(file, s)); }, 255,
            MISSING + file + "\n"};
}

FatalInput damaged(const char* name, const std::string& file, std::function<void(Bytes&)> change,
                 const std::string& detail) {
    return {name, "the game stops before any screen, naming the damaged file",
            [file, change](Scene& s) { s.alterContent(substitute(file, s), change); }, 255,
            DAMAGED + file + ENDOMMAGE + detail + ")\n"};
}

FatalInput cutShort(const char* name, const std::string& file) {
    return {name, "the game stops before any screen: the file cannot be read to its end",
            [file](Scene& s) { cutCompressedFile(s, substitute(file, s)); }, 255,
            "ERREUR de lecture du fichier '{data}" + file + "'\ngzread: unexpected end of file\n"};
}

const FatalInput FATAL_INPUTS[] = {
    missing("MissingLanguageFile", "language.dat", "the game stops at once, naming the missing file"),
    missing("MissingSpriteArchive", "sprites.dat", "the game stops at once, naming the missing file"),
    missing("MissingLevels", "levels.dat", "the game stops at once, naming the missing file"),
    missing("MissingWordPictures", "{language}", "the game stops at once, naming the chosen language's file"),
    missing("MissingClick", "Sounds/clic.wav", "the game stops at once, naming the missing sound"),
    missing("MissingSpeedSound", "Sounds/speed.wav", "the game stops at once, naming the missing sound"),
    missing("MissingCrashSound", "Sounds/crash.wav", "the game stops at once, naming the missing sound"),
    missing("MissingEndSound", "Sounds/end.wav", "the game stops at once, naming the missing sound"),
    missing("MissingLoseSound", "Sounds/lose.wav", "the game stops at once, naming the missing sound"),
    missing("MissingStretchSound", "Sounds/etire.wav", "the game stops at once, naming the missing sound"),
    missing("MissingWagonSound", "Sounds/wagon.wav", "the game stops at once, naming the missing sound"),
    missing("MissingShrinkSound", "Sounds/reduit.wav", "the game stops at once, naming the missing sound"),
    missing("MissingLifeSound", "Sounds/live.wav", "the game stops at once, naming the missing sound"),
    missing("MissingMenuTune", "Sounds/menu.mod", "the game stops at once, naming the missing tune"),

    damaged("LanguageFileCut", "language.dat", cutInHalf, "image {any}"),
    damaged("LanguageFileEmpty", "language.dat", emptyOut, "en-t\xEAte"),
    damaged("LanguageFileGarbage", "language.dat", replaceByGarbage, "en-t\xEAte"),
    damaged("LanguageFileCountsTooManyPictures", "language.dat", [](Bytes& b) { putU16(b, 0, 37); }, "en-t\xEAte"),
    damaged("LanguageFileCountsTooManyLanguages", "language.dat", [](Bytes& b) { putU16(b, 4, 200); },
            "en-t\xEAte"),
    damaged("LanguageFileNameRunsOn", "language.dat",
            [](Bytes& b) { std::memset(b.data() + 6, 'x', 40); }, "nom de langue 1"),
    cutShort("LanguageFileCompressedCut", "language.dat"),

    damaged("SpriteArchiveCut", "sprites.dat", cutInHalf, "image {any}"),
    damaged("SpriteArchiveEmpty", "sprites.dat", emptyOut, "image 1"),
    damaged("SpriteArchiveGarbage", "sprites.dat", replaceByGarbage, "image 1"),
    damaged("SpriteArchiveFrameCount", "sprites.dat", [](Bytes& b) { putU16(b, 0, 0xFFFF); }, "image 1"),
    damaged("SpriteArchiveFrameSize", "sprites.dat", [](Bytes& b) { putU16(b, 2, 0); }, "image 1"),
    cutShort("SpriteArchiveCompressedCut", "sprites.dat"),

    damaged("LevelsCut", "levels.dat", cutInHalf, "niveau {any}"),
    damaged("LevelsEmpty", "levels.dat", emptyOut, "en-t\xEAte"),
    damaged("LevelsGarbage", "levels.dat", replaceByGarbage, "nombre de niveaux"),
    damaged("LevelsCountOneTooMany", "levels.dat", [](Bytes& b) { putU16(b, 0, getU16(b, 0) + 1); },
            "niveau {any}"),
    damaged("LevelsCountAboveTheLimit", "levels.dat", [](Bytes& b) { putU16(b, 0, 257); }, "nombre de niveaux"),
    damaged("LevelsTooManyDecorations", "levels.dat", [](Bytes& b) { putU16(b, FIRST_LEVEL_DECORATIONS, 33); },
            "niveau 1"),
    damaged("LevelsUnknownCell", "levels.dat", [](Bytes& b) { b[2] = 7; }, "niveau 1"),
    damaged("LevelsStartOffTheBoard", "levels.dat", [](Bytes& b) { putU16(b, 2 + CELL_COUNT, 17); }, "niveau 1"),
    damaged("LevelsTrailingBytes", "levels.dat", [](Bytes& b) { b.push_back(0); },
            "donn\xE9" "es apr\xE8s le dernier niveau"),
    cutShort("LevelsCompressedCut", "levels.dat"),

    {"OverLongDirectoryArgument", "the game stops at once: the directory name is too long",
     [](Scene&) {}, 255, "ERREUR: Chemin trop long (255 caract\xE8res au plus)\n"},
};

void PrintTo(const FatalInput& c, std::ostream* os) { *os << c.name << " (" << c.playerSees << ")"; }

class FatalInputTable : public ::testing::TestWithParam<FatalInput> {};

TEST_P(FatalInputTable, ThePlayerSeesTheStatedOutcome) {
    const FatalInput& c = GetParam();
    RecordProperty("player_sees", c.playerSees);
    Scene scene = makeScene();
    ASSERT_FALSE(scene.firstLanguage.empty()) << "no language in the shipped data";
    c.prepare(scene);
    const auto workBefore = snapshot(scene.work);
    const auto dataBefore = snapshot(scene.data);

    Outcome run;
    if (std::string(c.name) == "OverLongDirectoryArgument") {
        run = runProgram(scene, "navro", {std::string(300, 'd')}, Ending::BY_ITSELF);
    } else {
        run = runGame(scene, Ending::BY_ITSELF);
    }
    ASSERT_TRUE(run.exited) << c.playerSees << "; signal " << run.signal << "; said: " << run.errors;
    EXPECT_EQ(run.status, c.status) << run.errors;
    EXPECT_TRUE(saysExactly(run.errors, substitute(c.errors, scene)));
    // A game that stops at start-up writes nothing, anywhere.
    EXPECT_TRUE(snapshot(scene.work) == workBefore);
    EXPECT_TRUE(snapshot(scene.data) == dataBefore);
}

INSTANTIATE_TEST_SUITE_P(Reliability, FatalInputTable, ::testing::ValuesIn(FATAL_INPUTS),
                         [](const ::testing::TestParamInfo<FatalInput>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Bad input the game lives with: it runs, and the closed window still ends
// it through the orderly shutdown with status 0.

enum class Saved {
    WHOLE,    // the shutdown wrote a preference file the game reads back whole
    NOTHING,  // it could not write: the working directory is as it was
    GONE,     // the working directory was removed and stays so
};

struct PlayableInput {
    const char* name;
    const char* playerSees;
    std::function<void(Scene&)> prepare;
    std::string errors;  // as in the table above
    Saved saved;
    std::function<bool()> inChild = nullptr;
    std::function<void(const Scene&)> whenPlaying = nullptr;
};

void garbageFile(const std::string& path, size_t length) {
    std::mt19937 random(11);
    Bytes bytes(length);
    for (uint8_t& b : bytes) {
        b = static_cast<uint8_t>(random());
    }
    writeBytes(path, bytes);
}

// The working directory becomes read-only in a mount namespace of the
// program's own; root is refused like anyone else there.
bool makeWorkReadOnly() {
    char here[4096];
    if (getcwd(here, sizeof here) == nullptr || unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(here, here, nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, here, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        return false;
    }
    return chdir(here) == 0;
}

// Every file the program writes may hold no byte, as on a full disk; the
// signal that would end it for trying is ignored, so its writes fail.
bool forbidFileGrowth() {
    signal(SIGXFSZ, SIG_IGN);
    rlimit none = {0, 0};
    return setrlimit(RLIMIT_FSIZE, &none) == 0;
}

const std::string CANNOT_OPEN_PREFERENCES = "ERREUR: Impossible d'ouvrir './navro.pref.gz'\ngzopen: ";

const PlayableInput PLAYABLE_INPUTS[] = {
    {"WordPicturesCut", "the language screen opens, as at a first start, and the game runs in the language chosen",
     [](Scene& s) { s.alterContent(s.firstLanguage, cutInHalf); },
     DAMAGED + "{language}" + ENDOMMAGE + "image {any})\n", Saved::WHOLE},
    {"WordPicturesGarbage", "the language screen opens, as at a first start, and the game runs in the language chosen",
     [](Scene& s) { s.alterContent(s.firstLanguage, replaceByGarbage); },
     DAMAGED + "{language}" + ENDOMMAGE + "image 1)\n", Saved::WHOLE},
    {"DamagedClickSound", "the game runs; the menus' click is silent",
     [](Scene& s) { garbageFile(s.data + "Sounds/clic.wav", 3000); }, "", Saved::WHOLE},
    {"DamagedMenuTune", "the game runs without its menu tune",
     [](Scene& s) { garbageFile(s.data + "Sounds/menu.mod", 3000); }, "", Saved::WHOLE},
    {"PreferencesGarbage", "the game runs with whatever the bytes said, brought back within bounds",
     [](Scene& s) { garbageFile(s.work + "navro.pref.gz", PREFERENCES_SIZE); }, "", Saved::WHOLE},
    {"PreferencesTooLong", "the game runs with the settings of the file's first 736 bytes",
     [](Scene& s) {
         Bytes content = gunzip(s.work + "navro.pref.gz");
         content.resize(2000, 0x55);
         gzipTo(s.work + "navro.pref.gz", content);
     },
     "", Saved::WHOLE},
    {"PreferencesCompressedCut", "the game says the settings could not be read and starts as a first start",
     // A gzip header and the first bytes of a compressed stream.
     [](Scene& s) { writeBytes(s.work + "navro.pref.gz", Bytes{0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3, 0x63, 0x60}); },
     "ERREUR de lecture du fichier './navro.pref'\ngzread: unexpected end of file\n", Saved::WHOLE},
    {"PreferencesUncompressed", "the game says it cannot open the compressed file, starts as a first start and "
     "writes the compressed file at the end",
     [](Scene& s) {
         fs::rename(s.work + "navro.pref.gz", s.work + "navro.pref");
         writeBytes(s.work + "navro.pref", gunzip(s.work + "navro.pref"));
     },
     CANNOT_OPEN_PREFERENCES + "No such file or directory\n", Saved::WHOLE},
    {"ReadOnlyWorkingDirectory", "the game runs; at the end it says it cannot write its settings and ends normally",
     [](Scene&) {}, CANNOT_OPEN_PREFERENCES + "Read-only file system\n", Saved::NOTHING, makeWorkReadOnly},
    {"WorkingDirectoryRemoved", "the game runs; at the end it says it cannot write its settings and ends normally",
     [](Scene&) {}, CANNOT_OPEN_PREFERENCES + "No such file or directory\n", Saved::GONE, nullptr,
     [](const Scene& s) { fs::remove_all(s.work); }},
    {"NoRoomForFiles", "the game runs; at the end it says its settings could not be written and ends normally",
     [](Scene&) {}, "ERREUR d'ecriture du fichier './navro.pref.gz'\ngzclose: File too large\n", Saved::NOTHING,
     forbidFileGrowth},
};

void PrintTo(const PlayableInput& c, std::ostream* os) { *os << c.name << " (" << c.playerSees << ")"; }

class PlayableInputTable : public ::testing::TestWithParam<PlayableInput> {};

TEST_P(PlayableInputTable, TheGameRunsAndEndsNormally) {
    const PlayableInput& c = GetParam();
    RecordProperty("player_sees", c.playerSees);
    Scene scene = makeScene();
    c.prepare(scene);
    const auto workBefore = snapshot(scene.work);
    Outcome run = runGame(scene, Ending::ON_REQUEST, c.inChild,
                          c.whenPlaying ? [&] { c.whenPlaying(scene); } : std::function<void()>());
    if (run.skipped) {
        GTEST_SKIP() << "this machine does not let the test set the case up";
    }
    ASSERT_TRUE(run.exited) << c.playerSees << "; signal " << run.signal << "; said: " << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(saysExactly(run.errors, substitute(c.errors, scene)));
    switch (c.saved) {
    case Saved::WHOLE: {
        uint8_t* content = nullptr;
        const std::string name = scene.work + "navro.pref";
        EXPECT_EQ(loadFile(name.c_str(), content), PREFERENCES_SIZE);
        delete[] content;
        break;
    }
    case Saved::NOTHING:
        EXPECT_TRUE(snapshot(scene.work) == workBefore);
        break;
    case Saved::GONE:
        EXPECT_FALSE(fs::exists(scene.work));
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Reliability, PlayableInputTable, ::testing::ValuesIn(PLAYABLE_INPUTS),
                         [](const ::testing::TestParamInfo<PlayableInput>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

// ---------------------------------------------------------------------------
// The game tunes are looked up only when a game starts: a missing one ends
// the program there, like any data file found nowhere, and the settings of
// the run are not written.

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

// ---------------------------------------------------------------------------
// A pad with more buttons than the handheld: the buttons the game has no
// use for (19 to 255) give no key, so no screen reacts to them.

constexpr int FIRST_UNKNOWN_BUTTON = 19;
constexpr int LAST_BUTTON_NUMBER = 255;

SDL_Event joystickButton(Uint8 type, int button) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.jbutton.which = 0;
    e.jbutton.button = static_cast<Uint8>(button);
    e.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

TEST(ReliabilityJoystick, UnknownButtonsPushNoKey) {
    initHeadlessVideo();
    SDL_Event left;
    while (SDL_PollEvent(&left)) {
    }
    for (int button = FIRST_UNKNOWN_BUTTON; button <= LAST_BUTTON_NUMBER; ++button) {
        translateJoystickButton(joystickButton(SDL_JOYBUTTONDOWN, button));
        translateJoystickButton(joystickButton(SDL_JOYBUTTONUP, button));
        SDL_Event pushed;
        ASSERT_EQ(SDL_PollEvent(&pushed), 0) << "button " << button << " gave event type " << int(pushed.type);
    }
}

class UnknownButtonsOnScreens : public ScreenTest {
protected:
    // Every unknown button pressed and released, 20 ms apart.
    void pressEveryUnknownButton() {
        catchUp();
        for (int button = FIRST_UNKNOWN_BUTTON; button <= LAST_BUTTON_NUMBER; ++button) {
            script.at(clock, joystickButton(SDL_JOYBUTTONDOWN, button));
            script.at(clock + 10, joystickButton(SDL_JOYBUTTONUP, button));
            clock += 20;
        }
        finishBy(clock);
    }
};

TEST_F(UnknownButtonsOnScreens, TheMainMenuDoesNothing) {
    pressEveryUnknownButton();
    // Only the closed window at the end of the script ends the menu, still
    // on the item it opens with.
    EXPECT_EQ(runMainMenu(menuState), STATE_QUIT);
    EXPECT_EQ(menuState.selection, 0);
    EXPECT_TRUE(requestedEffects().empty());
}

TEST_F(UnknownButtonsOnScreens, APausedGameStaysPaused) {
    gametest::putLevel(0, 2, 1, DIR_RIGHT, {".....", "#####"});
    levelPack.levelCount = 1;
    preferences.currentLevel = 0;
    pressEveryUnknownButton();
    EXPECT_EQ(runPlayLoop(gameSession), STATE_QUIT);
    EXPECT_EQ(gameSession.paused, 1);
    EXPECT_EQ(gameSession.playTime, 0);
    EXPECT_EQ(preferences.lives, 3);
}

// Bad input from outside, met as a player meets it: the real program, run on
// a copy of the shipped data, with one data file missing or damaged, a
// damaged preference file, a working directory it cannot write, an
// over-long first argument. Each row of the tables says what the player
// sees; the test holds the program to it: its exact words on the standard
// error stream, its exit status, and what it wrote.
#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "data/data.h"
#include "gfx/gfx.h"
#include "support/programs.h"
#include "tools/program_runner.h"

namespace fs = std::filesystem;
using namespace reliability;

namespace {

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
    std::string removed = "";  // the data file the case takes away
};

// The directories searched after the game's own, where an installed copy of
// the game keeps its data.
const char* const INSTALLED_DATA[] = {"/usr/local/share/Navro/", "/usr/share/Navro/",
                                      "/usr/share/games/Navro/"};

bool installedCopyHolds(const std::string& name) {
    for (const char* dir : INSTALLED_DATA) {
        if (dataFileExists((dir + name).c_str())) {
            return true;
        }
    }
    return false;
}

const std::string MISSING = "Impossible de trouver le fichier '";
const std::string DAMAGED = "ERREUR: Fichier '{data}";
const std::string ENDOMMAGE = "' endommag\xE9 (";

FatalInput missing(const char* name, const std::string& file, const char* playerSees) {
    return {name,
            playerSees,
            [file](Scene& s) { removeFile(s, substitute(file, s)); },
            255,
            MISSING + file + "\n",
            file};
}

FatalInput damaged(const char* name, const std::string& file, std::function<void(Bytes&)> change,
                   const std::string& detail) {
    return {name, "the game stops before any screen, naming the damaged file",
            [file, change](Scene& s) { s.alterContent(substitute(file, s), change); }, 255,
            DAMAGED + file + ENDOMMAGE + detail + ")\n"};
}

// Puts something other than a plain file where the compressed data file
// was: a FIFO, or a link to the endless /dev/zero.
void replaceByFifo(const Scene& s, const std::string& name) {
    const std::string path = s.data + name + ".gz";
    fs::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
}
void replaceByZeroDevice(const Scene& s, const std::string& name) {
    const std::string path = s.data + name + ".gz";
    fs::remove(path);
    fs::create_symlink("/dev/zero", path);
}

FatalInput notPlain(const char* name, const std::string& file,
                    void (*replace)(const Scene&, const std::string&)) {
    return {name, "the game stops before any screen, at once, naming the file that is no plain file",
            [file, replace](Scene& s) { replace(s, substitute(file, s)); }, 255,
            DAMAGED + file + ENDOMMAGE + "pas un fichier ordinaire)\n"};
}

// Content appended after what the file holds, all zeros: a few hundred
// kilobytes compressed stand for many megabytes.
std::function<void(Bytes&)> padWithZeros(size_t bytes) {
    return [bytes](Bytes& b) { b.resize(b.size() + bytes, 0); };
}

const std::string AFTER_THE_PICTURES =
    "donn\xE9"
    "es apr\xE8s la derni\xE8re image";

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
    damaged(
        "LanguageFileCountsTooManyPictures", "language.dat",
        [](Bytes& b) { putU16(b, 0, SPRITE_FILE_COUNT + 1); }, "en-t\xEAte"),
    damaged(
        "LanguageFileCountsTooManyLanguages", "language.dat", [](Bytes& b) { putU16(b, 4, 200); },
        "en-t\xEAte"),
    damaged(
        "LanguageFileNameRunsOn", "language.dat", [](Bytes& b) { std::memset(b.data() + 6, 'x', 40); },
        "nom de langue 1"),
    cutShort("LanguageFileCompressedCut", "language.dat"),

    damaged("SpriteArchiveCut", "sprites.dat", cutInHalf, "image {any}"),
    damaged("SpriteArchiveEmpty", "sprites.dat", emptyOut, "image 1"),
    damaged("SpriteArchiveGarbage", "sprites.dat", replaceByGarbage, "image 1"),
    damaged(
        "SpriteArchiveFrameCount", "sprites.dat", [](Bytes& b) { putU16(b, 0, 0xFFFF); }, "image 1"),
    damaged(
        "SpriteArchiveFrameSize", "sprites.dat", [](Bytes& b) { putU16(b, 2, 0); }, "image 1"),
    cutShort("SpriteArchiveCompressedCut", "sprites.dat"),
    damaged(
        "SpriteArchiveWithoutFrames", "sprites.dat", [](Bytes& b) { b.assign(SPRITE_FILE_COUNT * 2, 0); },
        "image 1 incompl\xE8te"),
    damaged("SpriteArchiveTwentyMegabytesMore", "sprites.dat", padWithZeros(20 << 20), AFTER_THE_PICTURES),
    damaged("LanguageFileOneByteMore", "language.dat", padWithZeros(1), AFTER_THE_PICTURES),
    notPlain("SpriteArchiveFifo", "sprites.dat", replaceByFifo),
    notPlain("SpriteArchiveLinkToDevZero", "sprites.dat", replaceByZeroDevice),
    notPlain("LanguageFileLinkToDevZero", "language.dat", replaceByZeroDevice),
    notPlain("LevelsFifo", "levels.dat", replaceByFifo),

    damaged("LevelsCut", "levels.dat", cutInHalf, "niveau {any}"),
    damaged("LevelsEmpty", "levels.dat", emptyOut, "en-t\xEAte"),
    damaged("LevelsGarbage", "levels.dat", replaceByGarbage, "nombre de niveaux"),
    damaged(
        "LevelsCountOneTooMany", "levels.dat", [](Bytes& b) { putU16(b, 0, getU16(b, 0) + 1); },
        "niveau {any}"),
    damaged(
        "LevelsCountAboveTheLimit", "levels.dat", [](Bytes& b) { putU16(b, 0, 257); }, "nombre de niveaux"),
    damaged(
        "LevelsTooManyDecorations", "levels.dat", [](Bytes& b) { putU16(b, FIRST_LEVEL_DECORATIONS, 33); },
        "niveau 1"),
    damaged(
        "LevelsUnknownCell", "levels.dat", [](Bytes& b) { b[2] = CELL_CODE_COUNT; }, "niveau 1"),
    damaged(
        "LevelsStartOffTheBoard", "levels.dat", [](Bytes& b) { putU16(b, 2 + CELL_COUNT, 17); }, "niveau 1"),
    damaged(
        "LevelsTrailingBytes", "levels.dat", [](Bytes& b) { b.push_back(0); },
        "donn\xE9"
        "es apr\xE8s le dernier niveau"),
    cutShort("LevelsCompressedCut", "levels.dat"),
    damaged("LevelsAMegabyteLong", "levels.dat", padWithZeros(1 << 20),
            "plus de " + std::to_string(LEVELS_FILE_LIMIT) + " octets"),

    {"OverLongDirectoryArgument", "the game stops at once: the directory name is too long", [](Scene&) {},
     255, "ERREUR: Chemin trop long (255 caract\xE8res au plus)\n"},
};

void PrintTo(const FatalInput& c, std::ostream* os) { *os << c.name << " (" << c.playerSees << ")"; }

class FatalInputTable : public ::testing::TestWithParam<FatalInput> {};

TEST_P(FatalInputTable, ThePlayerSeesTheStatedOutcome) {
    const FatalInput& c = GetParam();
    RecordProperty("player_sees", c.playerSees);
    Scene scene = makeScene();
    ASSERT_FALSE(scene.firstLanguage.empty()) << "no language in the shipped data";
    if (!c.removed.empty() && installedCopyHolds(substitute(c.removed, scene))) {
        GTEST_SKIP() << "an installed copy of the game supplies " << c.removed;
    }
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
                         [](const ::testing::TestParamInfo<FatalInput>& param) {
                             return std::string(param.param.name);
                         });

// ---------------------------------------------------------------------------
// Bad input the game lives with: it runs, and the closed window still ends
// it through the orderly shutdown with status 0.

enum class Saved {
    WHOLE,      // the shutdown wrote a preference file the game reads back whole
    WITH_TAIL,  // the same, followed by the TAIL_LENGTH bytes TAIL_BYTE the file held after the record
    NOTHING,    // it could not write: the working directory is as it was
    ASIDE,      // the file found was set aside as navro.pref.gz.damaged, as it was; a fresh one written whole
    GONE,       // the working directory was removed and stays so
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

constexpr size_t TAIL_LENGTH = 2000 - PREFERENCES_SIZE;
constexpr uint8_t TAIL_BYTE = 0x55;

const std::string CANNOT_OPEN_PREFERENCES = "ERREUR: Impossible d'ouvrir './navro.pref.gz'\ngzopen: ";
const std::string SET_ASIDE =
    "ERREUR: Fichier './navro.pref.gz' mis de c\xF4t\xE9 sous le nom "
    "'./navro.pref.gz.damaged', r\xE9glages par d\xE9"
    "faut\n";
const std::string KEPT =
    "ERREUR: Fichier './navro.pref.gz' gard\xE9 tel quel, rien ne sera enregistr\xE9 "
    "par-dessus\n";
const std::string NOT_SAVED =
    "ERREUR: R\xE9glages et scores non enregistr\xE9s, './navro.pref.gz' est gard\xE9 "
    "tel quel\n";

const PlayableInput PLAYABLE_INPUTS[] = {
    // Closing the window on that screen leaves the first language's words
    // for the run, which are the damaged ones here: the game says so again.
    {"WordPicturesCut",
     "the language screen opens, as at a first start, so the player can choose a language "
     "whose words can be read",
     [](Scene& s) { s.alterContent(s.firstLanguage, cutInHalf); },
     DAMAGED + "{language}" + ENDOMMAGE + "image {any})\n" + DAMAGED + "{language}" + ENDOMMAGE +
         "image {any})\n",
     Saved::WHOLE},
    {"WordPicturesGarbage",
     "the language screen opens, as at a first start, so the player can choose a language "
     "whose words can be read",
     [](Scene& s) { s.alterContent(s.firstLanguage, replaceByGarbage); },
     DAMAGED + "{language}" + ENDOMMAGE + "image 1)\n" + DAMAGED + "{language}" + ENDOMMAGE + "image 1)\n",
     Saved::WHOLE},
    {"WordPicturesWithoutFrames", "the language screen opens, as for a damaged file",
     [](Scene& s) {
         s.alterContent(s.firstLanguage, [](Bytes& b) { b.assign(LANGUAGE_SPRITE_COUNT * 2, 0); });
     },
     DAMAGED + "{language}" + ENDOMMAGE + "image 1 incompl\xE8te)\n" + DAMAGED + "{language}" + ENDOMMAGE +
         "image 1 incompl\xE8te)\n",
     Saved::WHOLE},
    {"WordPicturesFifo", "the language screen opens, as for a damaged file",
     [](Scene& s) { replaceByFifo(s, s.firstLanguage); },
     DAMAGED + "{language}" + ENDOMMAGE + "pas un fichier ordinaire)\n" + DAMAGED + "{language}" + ENDOMMAGE +
         "pas un fichier ordinaire)\n",
     Saved::WHOLE},
    {"ClickSoundFifo", "the game runs; the menus' click is silent",
     [](Scene& s) {
         fs::remove(s.data + "Sounds/clic.wav");
         ASSERT_EQ(mkfifo((s.data + "Sounds/clic.wav").c_str(), 0644), 0);
     },
     DAMAGED + "Sounds/clic.wav" + ENDOMMAGE + "pas un fichier ordinaire)\n", Saved::WHOLE},
    {"MenuTuneLinkToDevZero", "the game runs without its menu tune",
     [](Scene& s) {
         fs::remove(s.data + "Sounds/menu.mod");
         fs::create_symlink("/dev/zero", s.data + "Sounds/menu.mod");
     },
     DAMAGED + "Sounds/menu.mod" + ENDOMMAGE + "pas un fichier ordinaire)\n", Saved::WHOLE},
    {"PreferencesFifo",
     "the game says its settings are no plain file, sets the FIFO aside, shows the "
     "failed-save sign, starts as a first start and writes a plain file at the end",
     [](Scene& s) {
         fs::remove(s.work + "navro.pref.gz");
         ASSERT_EQ(mkfifo((s.work + "navro.pref.gz").c_str(), 0644), 0);
     },
     "ERREUR: Fichier './navro.pref' endommag\xE9 (pas un fichier ordinaire)\n" + SET_ASIDE, Saved::ASIDE},
    {"PreferencesLinkToDevZero",
     "the game says its settings are no plain file, sets the link aside, starts as "
     "a first start and writes a plain file in place of the link at the end",
     [](Scene& s) {
         fs::remove(s.work + "navro.pref.gz");
         fs::create_symlink("/dev/zero", s.work + "navro.pref.gz");
     },
     "ERREUR: Fichier './navro.pref' endommag\xE9 (pas un fichier ordinaire)\n" + SET_ASIDE, Saved::ASIDE},
    {"PreferencesBomb",
     "the game says its settings file is too long, at once, starts as a first start, and "
     "writes nothing over the file at the end",
     [](Scene& s) { gzipTo(s.work + "navro.pref.gz", Bytes(16 << 20, 0)); },
     "ERREUR: Fichier './navro.pref' endommag\xE9 (plus de " + std::to_string(PREFERENCE_FILE_LIMIT) +
         " octets)\n" + KEPT + NOT_SAVED,
     Saved::NOTHING},
    {"DamagedClickSound", "the game runs; the menus' click is silent",
     [](Scene& s) { garbageFile(s.data + "Sounds/clic.wav", 3000); }, "", Saved::WHOLE},
    {"DamagedMenuTune", "the game runs without its menu tune",
     [](Scene& s) { garbageFile(s.data + "Sounds/menu.mod", 3000); }, "", Saved::WHOLE},
    {"PreferencesGarbage", "the game runs with whatever the bytes said, brought back within bounds",
     [](Scene& s) { garbageFile(s.work + "navro.pref.gz", PREFERENCES_SIZE); }, "", Saved::WHOLE},
    {"PreferencesTooLong",
     "the game runs with the settings of the file's first 736 bytes and writes the rest "
     "back unchanged",
     [](Scene& s) {
         Bytes content = gunzip(s.work + "navro.pref.gz");
         content.resize(PREFERENCES_SIZE + TAIL_LENGTH, TAIL_BYTE);
         gzipTo(s.work + "navro.pref.gz", content);
     },
     "", Saved::WITH_TAIL},
    {"PreferencesCompressedCut", "the game says the settings could not be read and starts as a first start",
     // A gzip header and the first bytes of a compressed stream.
     [](Scene& s) {
         writeBytes(s.work + "navro.pref.gz", Bytes{0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3, 0x63, 0x60});
     },
     "ERREUR de lecture du fichier './navro.pref'\ngzread: unexpected end of file\n" + SET_ASIDE,
     Saved::ASIDE},
    {"PreferencesUncompressed",
     "the game says it cannot open the compressed file, starts as a first start and "
     "writes the compressed file at the end",
     [](Scene& s) {
         fs::rename(s.work + "navro.pref.gz", s.work + "navro.pref");
         writeBytes(s.work + "navro.pref", gunzip(s.work + "navro.pref"));
     },
     CANNOT_OPEN_PREFERENCES + "No such file or directory\n", Saved::WHOLE},
    {"ReadOnlyWorkingDirectory",
     "the game runs; at the end it says it cannot write its settings and ends normally", [](Scene&) {},
     CANNOT_OPEN_PREFERENCES + "Read-only file system\n", Saved::NOTHING, makeWorkReadOnly},
    {"WorkingDirectoryRemoved",
     "the game runs; at the end it says it cannot write its settings and ends normally", [](Scene&) {},
     CANNOT_OPEN_PREFERENCES + "No such file or directory\n", Saved::GONE, nullptr,
     [](const Scene& s) { fs::remove_all(s.work); }},
    {"NoRoomForFiles",
     "the game runs; at the end it says its settings could not be written and ends normally", [](Scene&) {},
     "ERREUR d'ecriture du fichier './navro.pref.gz'\ngzclose: File too large\n", Saved::NOTHING,
     forbidFileGrowth},
};

void PrintTo(const PlayableInput& c, std::ostream* os) { *os << c.name << " (" << c.playerSees << ")"; }

class PlayableInputTable : public ::testing::TestWithParam<PlayableInput> {};

// The scene's preference file asks for full screen (the record's fields lie
// in the file at their offsets, little-endian).
bool asksForFullScreen(const Scene& scene) {
    const std::string path = scene.work + "navro.pref.gz";
    if (!fs::is_regular_file(fs::symlink_status(path))) {
        return false;
    }
    const Bytes content = gunzip(path);
    const size_t at = offsetof(Preferences, fullScreen);
    if (content.size() < at + sizeof(int32_t)) {
        return false;
    }
    return (content[at] | content[at + 1] | content[at + 2] | content[at + 3]) != 0;
}

TEST_P(PlayableInputTable, TheGameRunsAndEndsNormally) {
    const PlayableInput& c = GetParam();
    RecordProperty("player_sees", c.playerSees);
    Scene scene = makeScene();
    c.prepare(scene);
    // Under an emulator a full-screen start takes many minutes: SDL's dummy
    // display scales every frame in software, and once a frame takes longer
    // than the loading animation's 40 ms, it presents one for every
    // kilobyte read.
    if (startedProgramSlowdown() > 1 && asksForFullScreen(scene)) {
        GTEST_SKIP() << "a full-screen start is far too slow under the emulator";
    }
    const auto workBefore = snapshot(scene.work);
    const std::string found = scene.work + "navro.pref.gz";
    const fs::file_type foundType = fs::symlink_status(found).type();
    const Bytes foundBytes = foundType == fs::file_type::regular ? readBytes(found) : Bytes();
    Outcome run = runGame(scene, Ending::ON_REQUEST, c.inChild,
                          c.whenPlaying ? [&] { c.whenPlaying(scene); } : std::function<void()>());
    if (run.skipped) {
        GTEST_SKIP() << "this machine does not let the test set the case up";
    }
    ASSERT_TRUE(run.exited) << c.playerSees << "; signal " << run.signal << "; said: " << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(saysExactly(run.errors, substitute(c.errors, scene)));
    switch (c.saved) {
    case Saved::ASIDE: {
        const std::string aside = found + ".damaged";
        EXPECT_EQ(fs::symlink_status(aside).type(), foundType);
        if (foundType == fs::file_type::regular) {
            EXPECT_EQ(readBytes(aside), foundBytes);
        }
        [[fallthrough]];
    }
    case Saved::WHOLE: {
        uint8_t* content = nullptr;
        const std::string name = scene.work + "navro.pref";
        EXPECT_EQ(loadFile(name.c_str(), content), PREFERENCES_SIZE);
        delete[] content;
        break;
    }
    case Saved::WITH_TAIL: {
        const Bytes content = gunzip(scene.work + "navro.pref.gz");
        ASSERT_EQ(content.size(), PREFERENCES_SIZE + TAIL_LENGTH);
        EXPECT_EQ(std::count(content.begin() + PREFERENCES_SIZE, content.end(), TAIL_BYTE),
                  static_cast<long>(TAIL_LENGTH));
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
                         [](const ::testing::TestParamInfo<PlayableInput>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace

// The files the game saves, on a real file system: flushed to the disk
// around the rename, with the replaced file's mode and links kept, through
// temporary files nobody can plant a link for, and the temporaries of
// killed saves cleared at the next start while a running save keeps its
// own. The durability is seen in the real game's system calls (strace).
#include <gtest/gtest.h>

#include <dirent.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "data/data.h"
#include "data/data_local.h"
#include "support/gz_files.h"
#include "support/harness.h"
#include "tools/program_runner.h"

namespace fs = std::filesystem;
using namespace reliability;

namespace {

// Names come back sorted because readdir promises no order, so a caller can compare the result
// with a literal list. A folder that can't be opened gives an empty list, just like an empty
// folder.
std::vector<std::string> entries(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") {
                names.push_back(n);
            }
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// stat follows links, so for a linked name this is the target's mode. The mask drops the file type
// and keeps the permission, set-id and sticky bits. A file that can't be read gives 0, which no
// test here expects, so a missing file fails the comparison.
mode_t modeOf(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// lstat looks at the name itself where stat would look at its target, so a dangling link still
// counts as a link, and a missing name does not.
bool isLink(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Differs from the bytes the tests put in the old files, so finding it after a save shows that the
// new content arrived.
const Bytes CONTENT = {'n', 'e', 'w', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't'};

// Gives each test a temporary folder of its own and makes it the working directory, so a bare name
// such as "prefs" is saved there. The working directory and gzCalls belong to the whole process,
// so tests of this fixture can't share a process in parallel threads.
class SavedFiles : public ::testing::Test {
protected:
    // Used as a prefix, with names appended directly, so it has to end in a slash.
    std::string dir;
    void SetUp() override {
        dir = makeTempDir();
        ASSERT_EQ(chdir(dir.c_str()), 0);
        // Some tests put their own function in gzCalls, which outlives them. Resetting both before
        // and after keeps such a function from running in another test.
        resetGzCalls();
    }
    void TearDown() override {
        resetGzCalls();
        // With an error code remove_all doesn't throw, so a failed clean-up does not fail the
        // test.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    // The name goes in without its ending: save("prefs") produces prefs.gz. The tests take 1 as
    // success and 0 as failure.
    int32_t save(const std::string& name) {
        return saveFile(name.c_str(), CONTENT.data(), static_cast<int32_t>(CONTENT.size()));
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// Modes.

TEST_F(SavedFiles, ASaveKeepsTheModeOfTheFileItReplaces) {
    // Under the common umask 022 a new file would get 0644, which is not in this list, so a save
    // that forgot the old mode would show. 0444 adds a file its owner can't open for writing:
    // replacing it by a rename needs write permission on the folder only.
    for (mode_t mode : {0600, 0444, 0640, 0664, 0755}) {
        SCOPED_TRACE(mode);
        writeGz("prefs.gz", {1, 2, 3});
        ASSERT_EQ(chmod("prefs.gz", mode), 0);
        ASSERT_EQ(save("prefs"), 1);
        EXPECT_EQ(modeOf("prefs.gz"), mode);
        EXPECT_EQ(gunzip("prefs.gz"), CONTENT);
        EXPECT_EQ(entries(dir), std::vector<std::string>{"prefs.gz"});
        // The next round has to start from a new file, since one left at 0444 would refuse an
        // ordinary user's write.
        std::remove("prefs.gz");
    }
}

TEST_F(SavedFiles, ANewFileGetsThePlayersUsualMode) {
    // The expected modes are 0666 without the mask's bits: 022 gives 0644, 077 gives 0600 and 002
    // gives 0664.
    for (mode_t mask : {022, 077, 002}) {
        SCOPED_TRACE(mask);
        const mode_t saved = umask(mask);
        const int32_t result = save("fresh");
        // The mask belongs to the whole process, so it is put back before the first assertion that
        // could leave the test.
        umask(saved);
        ASSERT_EQ(result, 1);
        EXPECT_EQ(modeOf("fresh.gz"), 0666 & ~mask);
        std::remove("fresh.gz");
    }
}

// ---------------------------------------------------------------------------
// Symbolic links.

TEST_F(SavedFiles, ALinkedFileIsUpdatedWhereItLivesAndStaysLinked) {
    struct Case {
        const char* what;
        std::string link;    // made in dir/here/, to...
        std::string target;  // ...this file, under dir/
    };
    // A relative link is resolved from the folder that holds it, here/, while the working
    // directory is dir. A save that resolved "../store/prefs.gz" from the working directory would
    // look outside dir and miss the target. An empty link text stands for the absolute path, put
    // together when the link is made.
    const Case cases[] = {
        {"a relative link", "../store/prefs.gz", "store/prefs.gz"},
        {"an absolute link", "", "store/prefs.gz"},
        {"a chain of two links", "chain.gz", "store/prefs.gz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(dir + "here");
        fs::create_directories(dir + "store");
        writeGz(dir + c.target, {9, 9, 9});
        ASSERT_EQ(chmod((dir + c.target).c_str(), 0600), 0);
        const std::string link = dir + "here/prefs.gz";
        // Here prefs.gz names chain.gz, which names ../store/prefs.gz. Both links lie in here/, so
        // the save has to take two steps to reach the plain file.
        if (std::string(c.what) == "a chain of two links") {
            fs::create_symlink("../store/prefs.gz", dir + "here/chain.gz");
            fs::create_symlink(c.link, link);
        } else {
            fs::create_symlink(c.link.empty() ? dir + c.target : c.link, link);
        }
        ASSERT_EQ(save(dir + "here/prefs"), 1);
        // A rename onto the link's own name would put a plain file in its place and leave the old
        // bytes in store/. This check and the next one catch the two halves of that.
        EXPECT_TRUE(isLink(link));
        EXPECT_EQ(gunzip(dir + c.target), CONTENT);
        EXPECT_EQ(modeOf(dir + c.target), 0600u);
        EXPECT_EQ(entries(dir + "store"), std::vector<std::string>{"prefs.gz"});
        fs::remove_all(dir + "here");
        fs::remove_all(dir + "store");
    }
}

// The temporary file lies beside the target, so that the rename stays
// inside one folder (one file system) and replaces the target itself.
TEST_F(SavedFiles, TheTemporaryFileLiesBesideTheLinkedTarget) {
    fs::create_directories(dir + "store");
    writeGz(dir + "store/prefs.gz", {1});
    fs::create_symlink(dir + "store/prefs.gz", dir + "prefs.gz");
    // The function put in gzCalls captures nothing and can reach these only because they are
    // static. They keep their values between runs in one process, so they are set afresh here.
    static std::vector<std::string> seen;
    static std::string store;
    seen.clear();
    store = dir + "store";
    // Lists the folder while the save is still writing, the moment when the temporary file exists
    // beside the old one, then passes the call on to zlib so that the save goes through.
    gzCalls.write = [](gzFile file, voidpc buffer, unsigned length) {
        seen = entries(store);
        return gzwrite(file, buffer, length);
    };
    ASSERT_EQ(save("prefs"), 1);
    // The old target and one temporary. The list is sorted and "prefs.gz" is the beginning of the
    // temporary's name, so the target comes first.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "prefs.gz");
    EXPECT_EQ(seen[1].rfind("prefs.gz.tmp-", 0), 0u) << seen[1];
}

TEST_F(SavedFiles, ALinkToSomethingOtherThanAPlainFileIsReplacedItself) {
    // Two links with no plain file behind them: one names a device, the other a file in a folder
    // that does not exist. Writing through the first would lose the data, and the second has
    // nowhere to write, so in both cases the link itself gives way to the saved file.
    fs::create_symlink("/dev/null", dir + "prefs.gz");
    fs::create_symlink(dir + "nowhere/prefs.gz", dir + "dangling.gz");
    ASSERT_EQ(save("prefs"), 1);
    ASSERT_EQ(save("dangling"), 1);
    EXPECT_FALSE(isLink(dir + "prefs.gz"));
    EXPECT_EQ(gunzip(dir + "prefs.gz"), CONTENT);
    EXPECT_EQ(gunzip(dir + "dangling.gz"), CONTENT);
    EXPECT_FALSE(fs::exists(dir + "nowhere"));
    struct stat info;
    // Run as root, a rename onto the link's target would have turned the device into a plain file
    // for the whole system, so the test makes sure it is still a character device.
    ASSERT_EQ(stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

TEST_F(SavedFiles, ALinkThatLoopsIsRefusedAndNothingIsWritten) {
    // a.gz names b.gz and b.gz names a.gz, so following them never reaches a file.
    fs::create_symlink("b.gz", dir + "a.gz");
    fs::create_symlink("a.gz", dir + "b.gz");
    testing::internal::CaptureStderr();
    EXPECT_EQ(save("a"), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    // rfind with position 0 can match only at the start, so this tests a prefix. The system's own
    // wording after "gzopen: " is left open.
    EXPECT_EQ(said.rfind("ERREUR: Impossible d'ouvrir 'a.gz'\ngzopen: ", 0), 0u) << said;
    EXPECT_EQ(entries(dir), (std::vector<std::string>{"a.gz", "b.gz"}));
}

// The editor saves the pack where it was found: through a linked levels
// file, into the file it names.
TEST_F(SavedFiles, TheEditorSavesALinkedLevelsFileIntoItsTarget) {
    fs::create_directories(dir + "data");
    fs::create_directories(dir + "packs");
    std::unique_ptr<LevelPack> pack(new LevelPack);
    pack->levelCount = 2;
    pack->levels[1].cells[40] = CELL_WAGON;
    // The target starts as a default pack, while the saved one has two levels and a wagon, so the
    // last comparison is with content the file did not hold before.
    writeGz(dir + "packs/mine.dat.gz", serializeLevels(LevelPack()));
    fs::create_symlink("../packs/mine.dat.gz", dir + "data/levels.dat.gz");
    // saveLevels takes no path, so this global is what points it at the test's data folder. It is
    // emptied again after the call so that later code in this process does not use the folder.
    std::snprintf(baseDirectory, sizeof baseDirectory, "%sdata/", dir.c_str());
    ASSERT_TRUE(saveLevels(*pack));
    baseDirectory[0] = '\0';
    EXPECT_TRUE(isLink(dir + "data/levels.dat.gz"));
    EXPECT_EQ(gunzip(dir + "packs/mine.dat.gz"), serializeLevels(*pack));
}

// ---------------------------------------------------------------------------
// Temporary files.

// The name the game once used, "<file>.tmp-<pid>", can be foreseen: a link
// planted there by someone who may write in the folder must not be
// followed into one of the player's files.
TEST_F(SavedFiles, ALinkPlantedAtAForeseeableTemporaryNameIsNeverFollowed) {
    fs::create_directories(dir + "mine");
    const std::string victim = dir + "mine/letter.txt";
    // The stream is a temporary object, closed at the end of this statement, so the text is in the
    // file before the save runs.
    std::ofstream(victim) << "dear diary";
    const std::string pid = std::to_string(static_cast<long>(getpid()));
    // The save runs in this very process, so its process id is the one the older form of the name
    // would carry. The second link tries the name without any id.
    for (const std::string& name : {"prefs.gz.tmp-" + pid, std::string("prefs.gz.tmp")}) {
        fs::create_symlink(victim, dir + name);
    }
    ASSERT_EQ(save("prefs"), 1);
    EXPECT_EQ(gunzip("prefs.gz"), CONTENT);
    std::ifstream in(victim);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "dear diary");
}

TEST_F(SavedFiles, EverySaveTakesAFreshUnforeseeableTemporaryName) {
    static std::vector<std::string> names;
    static std::string folder;
    names.clear();
    folder = dir;
    gzCalls.write = [](gzFile file, voidpc buffer, unsigned length) {
        // Records each temporary present at the moment of a write. Three saves must give exactly
        // three names: if the temporaries stayed behind, the second save would see two and the
        // third three, six in all.
        for (const std::string& n : entries(folder)) {
            if (n.find(".tmp-") != std::string::npos) {
                names.push_back(n);
            }
        }
        return gzwrite(file, buffer, length);
    };
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(save("prefs"), 1);
    }
    ASSERT_EQ(names.size(), 3u);
    // prefs.gz.tmp-<pid>-XXXXXX, the last six letters or digits.
    const std::string stem = "prefs.gz.tmp-" + std::to_string(static_cast<long>(getpid())) + "-";
    for (const std::string& n : names) {
        // The length is tested first, so the step past the stem stays inside the string when the
        // last six characters are looked at. The cast is needed because isalnum is undefined for
        // negative char values.
        const bool shaped =
            n.size() == stem.size() + 6 && n.compare(0, stem.size(), stem) == 0 &&
            std::all_of(n.begin() + static_cast<std::ptrdiff_t>(stem.size()), n.end(),
                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
        EXPECT_TRUE(shaped) << n;
    }
    EXPECT_NE(names[0], names[1]);
    EXPECT_NE(names[1], names[2]);
    EXPECT_EQ(entries(dir), std::vector<std::string>{"prefs.gz"});
}

// Two real processes: one that has ended (its save was killed) and one that
// is still running (a save in progress, or another copy's).
TEST_F(SavedFiles, AtTheNextStartOnlyTheTemporariesOfEndedSavesAreRemoved) {
    // waitpid matters here: until it is reaped, an ended child keeps its process id and would
    // still seem to exist. Both children leave by _exit, so they don't run the test program's exit
    // handlers.
    const pid_t ended = fork();
    if (ended == 0) {
        _exit(0);
    }
    ASSERT_GT(ended, 0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const pid_t running = fork();
    if (running == 0) {
        pause();
        _exit(0);
    }
    ASSERT_GT(running, 0);
    const std::string gone = std::to_string(static_cast<long>(ended));
    const std::string alive = std::to_string(static_cast<long>(running));
    fs::create_directories(dir + "data");
    const std::vector<std::string> stale = {
        "navro.pref.gz.tmp-" + gone + "-a1B2c3",
        "data/levels.dat.gz.tmp-" + gone + "-Zz9yX8",
    };
    // Each name breaks one condition for removal: no random ending, a writer still running, no
    // number where the id belongs, a file the game does not save, or no temporary form at all.
    const std::vector<std::string> kept = {
        // The older form of the name, which a player's own file may have.
        "navro.pref.gz.tmp-" + gone,
        "navro.pref.gz.tmp-" + alive + "-q1W2e3",
        "data/levels.dat.gz.tmp-" + alive + "-r4T5y6",
        "navro.pref.gz.tmp-notanumber",
        "other.gz.tmp-" + gone + "-u7I8o9",
        "data/keep.txt",
    };
    for (const std::string& name : stale) writeBytes(dir + name, {1});
    for (const std::string& name : kept) writeBytes(dir + name, {2});
    writeGz(dir + "data/levels.dat.gz", serializeLevels(LevelPack()));

    std::snprintf(baseDirectory, sizeof baseDirectory, "%sdata/", dir.c_str());
    // Loading the preferences and the levels are the only calls into the game between planting the
    // files and checking them, so the clean-up has to happen inside these two.
    loadPreferences();
    std::unique_ptr<LevelPack> pack(new LevelPack);
    EXPECT_TRUE(loadLevels(*pack));
    baseDirectory[0] = '\0';
    // The child may end only after both loads, otherwise its files would belong to an ended
    // process too and could rightly be removed.
    kill(running, SIGKILL);
    waitpid(running, nullptr, 0);

    for (const std::string& name : stale) EXPECT_FALSE(fs::exists(dir + name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dir + name)) << name;
}

// ---------------------------------------------------------------------------
// Durability, seen in the real game's system calls: at the shutdown the
// preference file's temporary is flushed before the rename, and the folder
// after it.

namespace {

// The game started by the runner: the child of this process named navro.
pid_t findGame() {
    // Tries up to 100 times, 20 ms apart, so about two seconds, because a freshly forked child
    // carries this program's name until it has started the game. Returns -1 if the game never
    // shows up.
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (const auto& entry : fs::directory_iterator("/proc")) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos) {
                continue;
            }
            std::ifstream stat(entry.path() / "stat");
            std::string line;
            std::getline(stat, line);
            // The line reads like "1234 (navro) S 1200 ...". A process name may itself contain
            // spaces and brackets, so the fields are counted from the last bracket: two characters
            // further on come the state and then the parent's id. A process that ended since the
            // listing gives an empty line and is passed over.
            const size_t close = line.rfind(')');
            if (close == std::string::npos || line.find("(navro)") == std::string::npos) {
                continue;
            }
            std::istringstream rest(line.substr(close + 2));
            char state;
            long parent = 0;
            rest >> state >> parent;
            // The parent tells this test's game from another copy running on the machine.
            if (parent == static_cast<long>(getpid())) {
                return static_cast<pid_t>(std::stol(name));
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

// A file that does not exist yet reads as empty, which lets the strace test poll for its output
// before strace has created it.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(Durability, TheShutdownSaveIsFlushedBeforeTheRenameAndTheFolderAfter) {
    if (access("/usr/bin/strace", X_OK) != 0) {
        GTEST_FAIL() << "strace is missing: scripts/install-deps installs it";
    }
    Scene scene = makeScene();
    const std::string log = scene.root + "calls.log";
    const std::string said = scene.root + "strace.err";
    // A failed assertion inside the function given to runGame leaves only that function, so -1
    // stays here and the check after the run stops the test.
    pid_t tracer = -1;
    // The leak check stops the process's threads the way a tracer does and
    // cannot while strace holds it; leaks are the other tests' business.
    const auto withoutLeakCheck = [] {
        // Options already set are kept in front: "a=1" becomes "a=1:detect_leaks=0", and with none
        // set the result is "detect_leaks=0" alone.
        const char* options = std::getenv("ASAN_OPTIONS");
        const std::string kept = options != nullptr ? std::string(options) + ":" : std::string();
        setenv("ASAN_OPTIONS", (kept + "detect_leaks=0").c_str(), 1);
        return true;
    };
    Outcome run = runGame(scene, Ending::ON_REQUEST, withoutLeakCheck, [&] {
        const pid_t game = findGame();
        ASSERT_GT(game, 0) << "the game's process was not found";
        tracer = fork();
        if (tracer == 0) {
            const std::string pid = std::to_string(static_cast<long>(game));
            // strace reports on its standard error whether it could attach, so that goes to a file
            // the parent can read. The traced calls go to a separate log.
            freopen(said.c_str(), "w", stderr);
            // -f follows every thread, and -y prints the path behind each descriptor, without
            // which an fsync line would not tell which file was flushed.
            execl("/usr/bin/strace", "strace", "-f", "-y", "-e",
                  "trace=fsync,fdatasync,rename,renameat,renameat2", "-o", log.c_str(), "-p", pid.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        // Holds on for up to five seconds until strace is attached. A game that shut down before
        // that would save without its calls being logged.
        for (int waited = 0; waited < 5000 && readText(said).find("attached") == std::string::npos;
             waited += 20) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    ASSERT_GT(tracer, 0);
    // strace ends when the process it traces does, so the log is complete once this returns.
    waitpid(tracer, nullptr, 0);
    if (readText(said).find("attached") == std::string::npos) {
        GTEST_SKIP() << "strace may not attach to a process here: " << readText(said);
    }
    ASSERT_TRUE(run.exited) << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;

    // Lines such as:  fsync(5</tmp/.../work/navro.pref.gz.tmp-123-AbC123>) = 0
    std::istringstream lines(readText(log));
    // strace prints a folder's path without the final slash, so it is cut off before the
    // comparison.
    const std::string work = scene.work.substr(0, scene.work.size() - 1);
    int step = 0;  // 0: before the flush, 1: flushed, 2: renamed, 3: folder flushed
    for (std::string line; std::getline(lines, line);) {
        const bool flush =
            line.find("fsync(") != std::string::npos || line.find("fdatasync(") != std::string::npos;
        // Each step counts only after the one before it, so the right calls in the wrong order
        // stop short of 3. A folder flush before the rename, for example, changes nothing. The
        // result ") = 0" is required so that a failed flush of the temporary does not count.
        if (step == 0 && flush && line.find("navro.pref.gz.tmp-") != std::string::npos &&
            line.find(") = 0") != std::string::npos) {
            step = 1;
        } else if (step == 1 && line.find("rename") != std::string::npos &&
                   line.find("navro.pref.gz.tmp-") != std::string::npos) {
            step = 2;
        } else if (step == 2 && flush && line.find("<" + work + ">") != std::string::npos) {
            // The brackets on both sides demand the folder itself; a file inside it would have
            // more path before the closing one.
            step = 3;
        }
    }
    EXPECT_EQ(step, 3) << "system calls seen:\n" << readText(log);
    EXPECT_EQ(gunzip(scene.work + "navro.pref.gz").size(), static_cast<size_t>(PREFERENCES_SIZE));
}

// ---------------------------------------------------------------------------
// The real game with a linked preference file and one of mode 0600.

TEST(LinkedPreferences, TheGameKeepsUpdatingALinkedPreferenceFileAndItsMode) {
    Scene scene = makeScene();
    const std::string store = scene.root + "settings/";
    fs::create_directories(store);
    fs::rename(scene.work + "navro.pref.gz", store + "navro.pref.gz");
    ASSERT_EQ(chmod((store + "navro.pref.gz").c_str(), 0600), 0);
    fs::create_symlink("../settings/navro.pref.gz", scene.work + "navro.pref.gz");
    const auto before = fs::last_write_time(store + "navro.pref.gz");
    // File times advance in coarse steps, so a save too soon after the reading could carry the
    // same time.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Outcome run = runGame(scene, Ending::ON_REQUEST);
    ASSERT_TRUE(run.exited) << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(isLink(scene.work + "navro.pref.gz"));
    // Without this, a game that saved nothing would pass, since the link, the mode and the size
    // would all be as they were.
    EXPECT_NE(fs::last_write_time(store + "navro.pref.gz"), before);
    EXPECT_EQ(modeOf(store + "navro.pref.gz"), 0600u);
    EXPECT_EQ(gunzip(store + "navro.pref.gz").size(), static_cast<size_t>(PREFERENCES_SIZE));
    EXPECT_EQ(entries(store), std::vector<std::string>{"navro.pref.gz"});
}

// ---------------------------------------------------------------------------
// A short level pack (one edited in the editor, say) and the stored
// progress on the longer shipped one: the real game plays the short pack
// and gives the progress back unchanged at its shutdown.

TEST(LevelProgress, AShorterPackLeavesTheStoredProgressAsItWas) {
    static constexpr int32_t PROGRESS = 20;
    static constexpr int32_t SHORT_PACK = 3;
    const size_t MAX_LEVEL_OFFSET = static_cast<size_t>(findPreferenceField("maxLevel")->fileOffset);
    Scene scene = makeScene();
    scene.alterContent("levels.dat", [](Bytes& b) {
        std::unique_ptr<LevelPack> pack(new LevelPack);
        ASSERT_TRUE(parseLevels(b.data(), static_cast<int32_t>(b.size()), *pack, "levels.dat"));
        // The progress must be possible on the shipped pack and lie beyond the short one, 20
        // against 3, or the test would prove nothing.
        ASSERT_GT(pack->levelCount, PROGRESS);
        pack->levelCount = SHORT_PACK;
        b = serializeLevels(*pack);
    });
    Bytes settings = gunzip(scene.work + "navro.pref.gz");
    ASSERT_EQ(settings.size(), static_cast<size_t>(PREFERENCES_SIZE));
    settings[MAX_LEVEL_OFFSET] = PROGRESS;
    gzipTo(scene.work + "navro.pref.gz", settings);

    Outcome run = runGame(scene, Ending::ON_REQUEST);
    ASSERT_TRUE(run.exited) << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    const Bytes saved = gunzip(scene.work + "navro.pref.gz");
    ASSERT_EQ(saved.size(), static_cast<size_t>(PREFERENCES_SIZE));
    // A game that cut the progress down to the pack it had loaded would store a value no higher
    // than 3 here.
    EXPECT_EQ(saved[MAX_LEVEL_OFFSET], PROGRESS);
}

// ---------------------------------------------------------------------------
// A really full disk: a small tmpfs of our own, filled up, in a mount
// namespace of a child process. The save fails with its message and the
// previous file stays whole, with no temporary file left behind.

namespace {

// Single bits, so that one exit status can report several faults at once: 2 and 8 arrive as 10.
// All of them together make 31, well within the eight bits a status has. The set-up fault is
// returned alone.
enum FullDiskFault {
    FULL_DISK_SET_UP = 1,
    FULL_DISK_SAVED = 2,
    FULL_DISK_OLD_FILE_CHANGED = 4,
    FULL_DISK_LEFT_FILES = 8,
    FULL_DISK_SILENT = 16,
};

// Meant for a forked child: the mount namespace, the working directory and the redirected stderr
// all change for the process and go away with it.
int saveOnAFullDisk(const std::string& mountPoint, const std::string& saidPath) {
    // The new namespace starts as a copy whose mounts may still be shared with the old one. They
    // are made private before the tmpfs is mounted, or it could appear in the rest of the system
    // as well.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("navro-full", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0 ||
        chdir(mountPoint.c_str()) != 0) {
        return FULL_DISK_SET_UP;
    }
    const Bytes old = {1, 2, 3, 4};
    // Has to be written before the filler, while there is still room.
    gzipTo("prefs.gz", old);
    {
        std::ofstream filler("filler", std::ios::binary);
        const std::string piece(4096, 'f');
        // Writes until the stream fails. The 64k hold at most sixteen pieces of 4096 bytes, fewer
        // with prefs.gz already there. The block around it closes the file before the save is
        // tried.
        while (filler.write(piece.data(), static_cast<std::streamsize>(piece.size()))) {
        }
    }
    // Bytes that hardly compress, so the save needs nearly 20000 bytes on the disk; a repeated
    // pattern would shrink to very little. The fixed start value gives the same bytes on every
    // run, and the top byte is used because the low bits of such a generator repeat quickly.
    std::vector<uint8_t> noise(20000);
    uint32_t state = 99;
    for (uint8_t& b : noise) {
        state = state * 1103515245u + 12345u;
        b = static_cast<uint8_t>(state >> 24);
    }
    // This file lies beside the mount point, not on the full disk, where the message itself would
    // find no room.
    if (freopen(saidPath.c_str(), "w", stderr) == nullptr) {
        return FULL_DISK_SET_UP;
    }
    int faults = 0;
    if (saveFile("prefs", noise.data(), static_cast<int32_t>(noise.size())) != 0) {
        faults |= FULL_DISK_SAVED;
    }
    // The child leaves by _exit, which does not write out stdio's buffers.
    std::fflush(stderr);
    if (gunzip("prefs.gz") != old) {
        faults |= FULL_DISK_OLD_FILE_CHANGED;
    }
    if (entries(".") != std::vector<std::string>{"filler", "prefs.gz"}) {
        faults |= FULL_DISK_LEFT_FILES;
    }
    return faults;
}

}  // namespace

TEST(FullDisk, ASaveOnAFullFileSystemFailsAndKeepsThePreviousFile) {
    const std::string dir = makeTempDir();
    fs::create_directories(dir + "disk");
    const std::string said = dir + "said.txt";
    const pid_t child = fork();
    if (child == 0) {
        _exit(saveOnAFullDisk(dir + "disk", said));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    const int faults = WEXITSTATUS(status);
    // Compared as a whole, not as a bit, because a failed set-up returns before anything else is
    // tested.
    if (faults == FULL_DISK_SET_UP) {
        fs::remove_all(dir);
        GTEST_SKIP() << "this machine does not let the test mount a tmpfs";
    }
    // Read before the folder is removed, since the file with the message lies in it.
    const std::string text = readText(said);
    fs::remove_all(dir);
    EXPECT_EQ(faults & FULL_DISK_SAVED, 0) << "the save said it succeeded";
    EXPECT_EQ(faults & FULL_DISK_OLD_FILE_CHANGED, 0) << "the previous file was changed";
    EXPECT_EQ(faults & FULL_DISK_LEFT_FILES, 0) << "files were left beside it";
    // Only the beginning is compared, up to the name without its ending; the system's reason is
    // looked for separately, anywhere in the text.
    EXPECT_EQ(text.rfind("ERREUR d'ecriture du fichier 'prefs", 0), 0u) << text;
    EXPECT_NE(text.find("No space left on device"), std::string::npos) << text;
}

// The start-up clean-up removes what a killed game left under its
// temporary names, and nothing else: a file of the player's that only
// looks like one, a link, a folder, another user's file and the file of a
// writer still running all stay. The real game on real files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/accounts.h"
#include "tools/program_runner.h"

namespace fs = std::filesystem;
using namespace reliability;

namespace {

const char OTHER_ACCOUNT[] = "navro-rival";

enum class Kind { PLAIN_FILE, LINK, FOLDER, OTHER_USERS_FILE };

struct LeftName {
    const char*
        name;  // in the working folder, "data/" for the data folder; {gone} and {alive} are process ids
    Kind kind;
    bool removed;
};

// {gone}: a process that has ended; {alive}: one still running.
const LeftName LEFT_NAMES[] = {
    {".screenshot.tmp-{gone}-Ab12Cd", Kind::PLAIN_FILE, true},
    {"navro.pref.gz.tmp-{gone}-a1B2c3", Kind::PLAIN_FILE, true},
    {"data/levels.dat.gz.tmp-{gone}-Zz9yX8", Kind::PLAIN_FILE, true},
    // A player's own files that only look like temporaries.
    {".screenshot-backup", Kind::PLAIN_FILE, false},
    {".screenshot-Ab12Cd", Kind::PLAIN_FILE, false},
    {"navro.pref.gz.tmp-2024", Kind::PLAIN_FILE, false},
    {"navro.pref.gz.tmp-{gone}", Kind::PLAIN_FILE, false},
    {"navro.pref.gz.tmp-{gone}-Ab12C", Kind::PLAIN_FILE, false},
    {"navro.pref.gz.tmp-{gone}-Ab12Cd.old", Kind::PLAIN_FILE, false},
    {"navro.pref.gz.tmp-{gone}-Ab.2Cd", Kind::PLAIN_FILE, false},
    {"navro.pref.gz.tmp-0{gone}-Ab12Cd", Kind::PLAIN_FILE, false},
    {"navro.pref.gz.tmp--{gone}-Ab12Cd", Kind::PLAIN_FILE, false},
    {"screenshot.bmp.tmp-{gone}-Ab12Cd", Kind::PLAIN_FILE, false},
    {"other.gz.tmp-{gone}-u7I8o9", Kind::PLAIN_FILE, false},
    // The exact form, but no plain file of the player's, or its writer
    // still runs.
    {".screenshot.tmp-{gone}-Link01", Kind::LINK, false},
    {"navro.pref.gz.tmp-{gone}-Link02", Kind::LINK, false},
    {"navro.pref.gz.tmp-{gone}-Fold01", Kind::FOLDER, false},
    {".screenshot.tmp-{gone}-Rival1", Kind::OTHER_USERS_FILE, false},
    {"navro.pref.gz.tmp-{gone}-Rival2", Kind::OTHER_USERS_FILE, false},
    {".screenshot.tmp-{alive}-Alive1", Kind::PLAIN_FILE, false},
    {"navro.pref.gz.tmp-{alive}-Alive2", Kind::PLAIN_FILE, false},
};

std::string withIds(std::string name, pid_t gone, pid_t alive) {
    const std::pair<std::string, pid_t> ids[] = {{"{gone}", gone}, {"{alive}", alive}};
    for (const auto& id : ids) {
        for (size_t at; (at = name.find(id.first)) != std::string::npos;) {
            name.replace(at, id.first.size(), std::to_string(static_cast<long>(id.second)));
        }
    }
    return name;
}

TEST(ReliabilityCleanup, OnlyWhatAKilledGameLeftUnderItsOwnNamesIsRemoved) {
    Scene scene = makeScene();
    Account other;
    std::string why;
    const bool withOtherUser = testAccount(OTHER_ACCOUNT, other, why);
    const pid_t gone = fork();
    if (gone == 0) {
        _exit(0);
    }
    ASSERT_GT(gone, 0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const pid_t alive = fork();
    if (alive == 0) {
        pause();
        _exit(0);
    }
    ASSERT_GT(alive, 0);
    writeBytes(scene.root + "elsewhere", Bytes(10, 'E'));

    std::vector<std::string> paths;
    for (const LeftName& left : LEFT_NAMES) {
        std::string name = withIds(left.name, gone, alive);
        const std::string path =
            name.rfind("data/", 0) == 0 ? scene.data + name.substr(5) : scene.work + name;
        paths.push_back(path);
        switch (left.kind) {
        case Kind::PLAIN_FILE:
            writeBytes(path, Bytes(10, 'P'));
            break;
        case Kind::LINK:
            fs::create_symlink(scene.root + "elsewhere", path);
            break;
        case Kind::FOLDER:
            fs::create_directory(path);
            break;
        case Kind::OTHER_USERS_FILE:
            writeBytes(path, Bytes(10, 'R'));
            if (withOtherUser) {
                ASSERT_EQ(chown(path.c_str(), other.uid, other.gid), 0);
            }
            break;
        }
    }

    const Outcome run = runGame(scene, Ending::ON_REQUEST);
    kill(alive, SIGKILL);
    waitpid(alive, nullptr, 0);
    ASSERT_TRUE(run.exited) << "signal " << run.signal << "; said: " << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    for (size_t i = 0; i < paths.size(); ++i) {
        const LeftName& left = LEFT_NAMES[i];
        if (left.kind == Kind::OTHER_USERS_FILE && !withOtherUser) {
            continue;
        }
        std::error_code ignored;
        EXPECT_EQ(!fs::exists(fs::symlink_status(paths[i], ignored)), left.removed) << paths[i];
    }
    EXPECT_EQ(readBytes(scene.root + "elsewhere"), Bytes(10, 'E'));
    if (!withOtherUser) {
        GTEST_SKIP() << "another user's files were not tried: " << why;
    }
}

}  // namespace

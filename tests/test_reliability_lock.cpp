// One copy per folder, whatever was planted in it: a second copy started
// while the first plays is turned away, with a link, a folder, a FIFO or
// another user's private file under the name an older game locked, and
// after that name was removed during play. Real processes, a real second
// user account; a folder that cannot be locked still plays.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "support/accounts.h"
#include "tools/program_runner.h"

namespace fs = std::filesystem;
using namespace reliability;

namespace {

const char SECOND_COPY[] = "ERREUR: Navro est d\xE9j\xE0 lanc\xE9 dans ce dossier\n";
const char UNLOCKED[] = "ATTENTION: Impossible de verrouiller le dossier (";
const char PLAYER_ACCOUNT[] = "navro-player";
const char OTHER_ACCOUNT[] = "navro-rival";
constexpr mode_t PRIVATE_FILE = 0600;
constexpr mode_t SHARED_FOLDER = 01777;
// Written and searched, never listed.
constexpr mode_t UNLISTABLE_FOLDER = 0311;

enum class Planted {
    NOTHING,
    DANGLING_LINK,
    LINK_TO_A_FILE,
    FOLDER,
    FIFO,
    OTHER_USERS_PRIVATE_FILE,
    REMOVED_WHILE_PLAYING,
};

struct LockCase {
    const char* name;
    Planted planted;
};

void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

const LockCase LOCK_CASES[] = {
    {"NothingPlanted", Planted::NOTHING},
    {"ADanglingLink", Planted::DANGLING_LINK},
    {"ALinkToAFileElsewhere", Planted::LINK_TO_A_FILE},
    {"AFolder", Planted::FOLDER},
    {"AFifo", Planted::FIFO},
    {"AnotherUsersPrivateFile", Planted::OTHER_USERS_PRIVATE_FILE},
    {"TheLockFileRemovedWhileTheGamePlays", Planted::REMOVED_WHILE_PLAYING},
};

// What the name holds, to see that no game changed it.
std::string describe(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        return "nothing";
    }
    std::string what = std::to_string(info.st_mode) + " " + std::to_string(info.st_uid);
    if (S_ISLNK(info.st_mode)) {
        what += " -> " + fs::read_symlink(path).string();
    }
    return what;
}

class LockTable : public ::testing::TestWithParam<LockCase> {};

TEST_P(LockTable, ASecondCopyIsTurnedAwayAndTheFirstPlaysOn) {
    const LockCase& c = GetParam();
    Scene scene = makeScene();
    const std::string planted = scene.work + LOCK_FILE;
    Account player;
    bool asPlayer = false;
    switch (c.planted) {
    case Planted::NOTHING:
        break;
    case Planted::DANGLING_LINK:
        fs::create_symlink(scene.root + "nowhere", planted);
        break;
    case Planted::LINK_TO_A_FILE:
        writeBytes(scene.root + "notes.txt", Bytes(10, 'N'));
        fs::create_symlink(scene.root + "notes.txt", planted);
        break;
    case Planted::FOLDER:
        fs::create_directory(planted);
        break;
    case Planted::FIFO:
        ASSERT_EQ(mkfifo(planted.c_str(), PRIVATE_FILE), 0);
        break;
    case Planted::OTHER_USERS_PRIVATE_FILE: {
        // Root reads every file: the player must be someone else.
        Account other;
        std::string why;
        if (!testAccount(PLAYER_ACCOUNT, player, why) || !testAccount(OTHER_ACCOUNT, other, why)) {
            GTEST_SKIP() << why;
        }
        ASSERT_TRUE(giveTree(scene.root, player));
        ASSERT_EQ(chmod(scene.work.c_str(), SHARED_FOLDER), 0);
        writeBytes(planted, Bytes());
        ASSERT_EQ(chown(planted.c_str(), other.uid, other.gid), 0);
        ASSERT_EQ(chmod(planted.c_str(), PRIVATE_FILE), 0);
        asPlayer = true;
        break;
    }
    case Planted::REMOVED_WHILE_PLAYING:
        writeBytes(planted, Bytes());
        break;
    }
    const std::string before = describe(planted);
    const auto inChild = [&] { return !asPlayer || becomeAccount(player); };

    Outcome second;
    bool firstPlayed = false;
    const Outcome first = runGame(scene, Ending::ON_REQUEST, inChild, [&] {
        if (c.planted == Planted::REMOVED_WHILE_PLAYING) {
            fs::remove(planted);
        }
        const auto files = snapshot(scene.work);
        second = runGame(scene, Ending::BY_ITSELF, inChild);
        EXPECT_TRUE(snapshot(scene.work) == files) << "the second copy wrote in the folder";
        firstPlayed = true;
    });
    ASSERT_TRUE(firstPlayed) << first.errors;
    ASSERT_TRUE(second.exited) << "signal " << second.signal << "; said: " << second.errors;
    EXPECT_EQ(second.status, 255) << second.errors;
    EXPECT_EQ(second.errors, SECOND_COPY);
    ASSERT_TRUE(first.exited) << "signal " << first.signal << "; said: " << first.errors;
    EXPECT_EQ(first.status, 0) << first.errors;
    EXPECT_EQ(first.errors, "");
    if (c.planted != Planted::REMOVED_WHILE_PLAYING) {
        EXPECT_EQ(describe(planted), before) << "a game changed what was planted";
    }
    if (c.planted == Planted::LINK_TO_A_FILE) {
        EXPECT_EQ(readBytes(scene.root + "notes.txt"), Bytes(10, 'N'));
    }

    // Once the first has ended, the folder is free again.
    const Outcome next = runGame(scene, Ending::ON_REQUEST, inChild);
    EXPECT_EQ(next.status, 0) << next.errors;
    EXPECT_EQ(next.errors, "");
}

INSTANTIATE_TEST_SUITE_P(ReliabilityLock, LockTable, ::testing::ValuesIn(LOCK_CASES),
                         [](const ::testing::TestParamInfo<LockCase>& row) {
                             return std::string(row.param.name);
                         });

// A folder the player may write in but not list cannot be locked: the game
// plays and saves as before, and says once that a second copy would not be
// kept out.
TEST(ReliabilityLock, AFolderThatCannotBeLockedStillPlaysAndSaysSoOnce) {
    Scene scene = makeScene();
    Account player;
    std::string why;
    if (!testAccount(PLAYER_ACCOUNT, player, why)) {
        GTEST_SKIP() << why;
    }
    ASSERT_TRUE(giveTree(scene.root, player));
    ASSERT_EQ(chmod(scene.work.c_str(), UNLISTABLE_FOLDER), 0);
    const auto before = fs::last_write_time(scene.work + "navro.pref.gz");
    const Outcome run = runGame(scene, Ending::ON_REQUEST, [&] { return becomeAccount(player); });
    chmod(scene.work.c_str(), S_IRWXU);
    ASSERT_TRUE(run.exited) << "signal " << run.signal << "; said: " << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors.rfind(UNLOCKED, 0), 0u) << run.errors;
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
    EXPECT_NE(fs::last_write_time(scene.work + "navro.pref.gz"), before) << "the settings were not saved";
}

}  // namespace

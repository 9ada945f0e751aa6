// The player's files and the machine's other accounts, with a real second
// account: a link another account planted in a shared folder is never
// followed, where the kernel's rule for such folders would not follow it
// either, and a preference file left by root that the player cannot read
// is kept as it is, with nothing saved over it.
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "data/data.h"
#include "tools/program_runner.h"

namespace fs = std::filesystem;
using namespace reliability;

namespace {

// The account the tests act as the machine's other user with: a system
// account without a home or a shell, made the first time it is needed.
const char OTHER_ACCOUNT[] = "navro-test";
const char USERADD[] = "/usr/sbin/useradd";
// useradd's status while another useradd (another test) holds the account
// files; once it has made the account, the next try finds it there.
constexpr int USERADD_LOCKED = 10;
constexpr int USERADD_TRIES = 50;

struct Account {
    uid_t uid = 0;
    gid_t gid = 0;
    std::string missing;  // why there is none here; empty when there is
};

bool lookUp(Account& account) {
    const passwd* entry = getpwnam(OTHER_ACCOUNT);
    if (entry == nullptr) {
        return false;
    }
    account.uid = entry->pw_uid;
    account.gid = entry->pw_gid;
    return true;
}

Account otherAccount() {
    Account account;
    if (lookUp(account)) {
        return account;
    }
    if (geteuid() != 0) {
        account.missing = "a second account can only be made as root";
        return account;
    }
    if (access(USERADD, X_OK) != 0) {
        account.missing = "useradd is missing: scripts/install-deps --test installs it";
        return account;
    }
    const std::string command =
        std::string(USERADD) +
        " --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin " + OTHER_ACCOUNT +
        " 2>/dev/null";
    for (int tried = 0; tried < USERADD_TRIES; ++tried) {
        const int status = std::system(command.c_str());
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (code != USERADD_LOCKED) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!lookUp(account)) {
        account.missing = std::string("useradd could not make the account ") + OTHER_ACCOUNT;
    }
    return account;
}

// Called in a forked child: from here on it is the other account.
bool become(const Account& account) {
    return setgroups(0, nullptr) == 0 && setgid(account.gid) == 0 && setuid(account.uid) == 0;
}

// Whether `account` may start the game of this build on `data`: a build
// inside a private home is out of its reach.
bool mayStartTheGame(const Account& account, const std::string& data) {
    const std::string game = std::string(NAVRO_BINARY_DIR) + "navro";
    const pid_t child = fork();
    if (child == 0) {
        _exit(become(account) && access(game.c_str(), X_OK) == 0 && access(data.c_str(), R_OK | X_OK) == 0
                  ? 0
                  : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool isLink(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// The link `at` to `target`, owned by `account`: planted by the account
// itself where it may write, given to it (lchown) where it may not.
::testing::AssertionResult plantLink(const Account& account, const std::string& target,
                                     const std::string& at) {
    const pid_t child = fork();
    if (child == 0) {
        _exit(become(account) && symlink(target.c_str(), at.c_str()) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return ::testing::AssertionSuccess();
    }
    if (symlink(target.c_str(), at.c_str()) != 0 || lchown(at.c_str(), account.uid, account.gid) != 0) {
        return ::testing::AssertionFailure() << "the link " << at << " could not be made";
    }
    return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------------------
// Links in shared folders.

enum class LinkOwner { PLAYER, ANOTHER_ACCOUNT };
enum class FolderOwner { PLAYER, ANOTHER_ACCOUNT };

struct LinkCase {
    const char* name;
    mode_t folderMode;
    FolderOwner folderOwner;
    LinkOwner linkOwner;
    bool followed;  // the save goes through the link into its target
};

const LinkCase LINK_CASES[] = {
    // The attack: the link may lead anywhere the player may write.
    {"AnotherAccountsLinkInASharedFolder", 01777, FolderOwner::PLAYER, LinkOwner::ANOTHER_ACCOUNT, false},
    {"AnotherAccountsLinkInAFolderOnlyThePlayerWrites", 0755, FolderOwner::PLAYER, LinkOwner::ANOTHER_ACCOUNT,
     true},
    {"ThePlayersOwnLinkInASharedFolder", 01777, FolderOwner::PLAYER, LinkOwner::PLAYER, true},
    {"TheFolderOwnersLinkInTheirSharedFolder", 01777, FolderOwner::ANOTHER_ACCOUNT,
     LinkOwner::ANOTHER_ACCOUNT, true},
};

class SharedFolderLinks : public ::testing::TestWithParam<LinkCase> {};

}  // namespace

TEST_P(SharedFolderLinks, AreFollowedOnlyWhereTheKernelsRuleWould) {
    const LinkCase& c = GetParam();
    const Account other = otherAccount();
    if (!other.missing.empty()) {
        GTEST_SKIP() << other.missing;
    }
    Scene scene = makeScene();
    ASSERT_EQ(chmod(scene.root.c_str(), 0755), 0);
    // A file of the player's that the link leads to: here a preference
    // file kept elsewhere, whose record the game must read and keep up to
    // date only when the link is followed.
    const std::string store = scene.root + "store/";
    fs::create_directories(store);
    const std::string target = store + "navro.pref.gz";
    fs::rename(scene.work + "navro.pref.gz", target);
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    const Bytes before = readBytes(target);
    const std::string link = scene.work + "navro.pref.gz";
    if (c.linkOwner == LinkOwner::PLAYER) {
        fs::create_symlink(target, link);
    } else {
        ASSERT_EQ(chmod(scene.work.c_str(), 01777), 0);
        ASSERT_TRUE(plantLink(other, target, link));
    }
    if (c.folderOwner == FolderOwner::ANOTHER_ACCOUNT) {
        ASSERT_EQ(chown(scene.work.c_str(), other.uid, other.gid), 0);
    }
    ASSERT_EQ(chmod(scene.work.c_str(), c.folderMode), 0);
    const auto written = fs::last_write_time(target);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

    Outcome run = runGame(scene, Ending::ON_REQUEST);
    ASSERT_TRUE(run.exited) << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    if (c.followed) {
        EXPECT_EQ(run.errors, "");
        EXPECT_TRUE(isLink(link));
        EXPECT_NE(fs::last_write_time(target), written);
        EXPECT_EQ(gunzip(target).size(), static_cast<size_t>(PREFERENCES_SIZE));
    } else {
        EXPECT_EQ(run.errors, "ERREUR: Lien './navro.pref.gz' d'un autre utilisateur, non suivi\n");
        EXPECT_EQ(readBytes(target), before) << "the save wrote through the planted link";
        EXPECT_FALSE(isLink(link));
        EXPECT_EQ(gunzip(link).size(), static_cast<size_t>(PREFERENCES_SIZE));
    }
}

INSTANTIATE_TEST_SUITE_P(OtherAccounts, SharedFolderLinks, ::testing::ValuesIn(LINK_CASES),
                         [](const ::testing::TestParamInfo<LinkCase>& named) { return named.param.name; });

// ---------------------------------------------------------------------------
// A preference file left by one run as root (sudo), mode 0600: the player's
// game cannot read it, says so, and leaves it as it is.

TEST(OtherAccounts, APreferenceFileThePlayerCannotReadIsKeptAndNeverSavedOver) {
    const Account player = otherAccount();
    if (!player.missing.empty()) {
        GTEST_SKIP() << player.missing;
    }
    Scene scene = makeScene();
    ASSERT_EQ(chmod(scene.root.c_str(), 0755), 0);
    ASSERT_EQ(chown(scene.work.c_str(), player.uid, player.gid), 0);
    const std::string file = scene.work + "navro.pref.gz";
    ASSERT_EQ(chown(file.c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(file.c_str(), 0600), 0);
    const Bytes before = readBytes(file);
    if (!mayStartTheGame(player, scene.data)) {
        GTEST_SKIP() << OTHER_ACCOUNT << " may not start the game in " << NAVRO_BINARY_DIR;
    }

    Outcome run = runGame(scene, Ending::ON_REQUEST, [&] { return become(player); });
    ASSERT_FALSE(run.skipped) << "the game could not be started as " << OTHER_ACCOUNT;
    ASSERT_TRUE(run.exited) << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors,
              "ERREUR: Impossible d'ouvrir './navro.pref.gz'\n"
              "gzopen: Permission denied\n"
              "ERREUR: Fichier './navro.pref.gz' gard\xE9 tel quel, rien ne sera enregistr\xE9 par-dessus\n"
              "ERREUR: R\xE9glages et scores non enregistr\xE9s, './navro.pref.gz' est gard\xE9 tel quel\n");
    struct stat info;
    ASSERT_EQ(lstat(file.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_uid, 0u) << "the file was replaced";
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(readBytes(file), before);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(scene.work)) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"navro.pref.gz"}));
}

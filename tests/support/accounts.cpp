/*
 * Looks up a system account, makes it when it is missing, and lets a process or a directory tree
 * take on its ids. Account carries the uid and gid between these steps, so testAccount must
 * succeed before its result is used.
 */
#include "support/accounts.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

static bool findAccount(const char* name, Account& account) {
    // getpwnam returns storage that a later call may overwrite, so the ids are copied out at once.
    const passwd* entry = getpwnam(name);
    if (entry == nullptr) {
        return false;
    }
    account.uid = entry->pw_uid;
    account.gid = entry->pw_gid;
    return true;
}

bool testAccount(const char* name, Account& account, std::string& why) {
    if (geteuid() != 0) {
        why = "the tests do not run as root: no second user account can be made or become";
        return false;
    }
    if (findAccount(name, account)) {
        return true;
    }
    // Two test programs may create it at once: whichever fails finds the
    // other's.
    const std::string command = std::string(
                                    "useradd --system --no-create-home --user-group --shell "
                                    "/usr/sbin/nologin ") +
                                name + " >/dev/null 2>&1";
    [[maybe_unused]] const int made = std::system(command.c_str());
    if (findAccount(name, account)) {
        return true;
    }
    why = std::string("useradd could not create the account ") + name;
    return false;
}

bool becomeAccount(const Account& account) {
    // The order matters: groups and gid change while still root, since setuid gives up the right
    // to change them.
    return setgroups(0, nullptr) == 0 && setgid(account.gid) == 0 && setuid(account.uid) == 0 &&
           geteuid() == account.uid;
}

bool giveTree(const std::string& path, const Account& account) {
    namespace fs = std::filesystem;
    std::error_code failed;
    // lchown changes a symbolic link itself, not its target, which may lie outside the tree.
    if (lchown(path.c_str(), account.uid, account.gid) != 0) {
        return false;
    }
    for (const auto& entry : fs::recursive_directory_iterator(path, failed)) {
        if (lchown(entry.path().c_str(), account.uid, account.gid) != 0) {
            return false;
        }
    }
    return !failed;
}

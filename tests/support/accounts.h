// Real user accounts for the cases where another user's files or a player
// who is not root matter: the kernel's own permission checks decide, as
// they do on a shared machine.
#pragma once

#include <sys/types.h>

#include <string>

struct Account {
    uid_t uid = 0;
    gid_t gid = 0;
};

// Called by a test that needs the account `name`: finds it, or creates it
// (a system account without a home or a login). False, with the reason in
// `why`, when the tests do not run as root or useradd fails.
bool testAccount(const char* name, Account& account, std::string& why);

// Called in a forked child before it starts the program: becomes `account`
// for good, supplementary groups dropped. False when the kernel refused.
bool becomeAccount(const Account& account);

// Gives the tree under `path` (and `path` itself) to `account`.
bool giveTree(const std::string& path, const Account& account);

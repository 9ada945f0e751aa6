// One copy of the game per folder: two copies in the same working
// directory would each write back their own settings, scores and levels at
// exit, and the one that quits last would undo the other's.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "app/app_local.h"

static const char LOCK_FILE[] = "navro.lock";
static constexpr mode_t LOCK_FILE_MODE = 0644;

// Held open for the whole run: the kernel drops the lock when the process
// ends in any way, so a crash never leaves the folder locked.
static int lockDescriptor = -1;

static int openLockFile() {
    // Never through a link someone planted, and never waiting on a FIFO.
    const int common = O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int fd = open(LOCK_FILE, O_RDWR | O_CREAT | common, LOCK_FILE_MODE);
    if (fd < 0) {
        // A folder the player cannot write to may still hold the file.
        fd = open(LOCK_FILE, O_RDONLY | common);
    }
    return fd;
}

bool holdsWorkingDirectory() { return lockDescriptor >= 0; }

bool claimWorkingDirectory() {
    if (lockDescriptor >= 0) {
        return true;
    }
    const int fd = openLockFile();
    if (fd < 0) {
        // Nothing can be written here anyway: every save will fail and
        // say so, whatever another copy does.
        return true;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return true;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool heldElsewhere = errno == EWOULDBLOCK;
        close(fd);
        // A file system without locks cannot tell; the game runs as before.
        return !heldElsewhere;
    }
    lockDescriptor = fd;
    return true;
}

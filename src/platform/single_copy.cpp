// One copy of the game per folder: two copies in the same working
// directory would each write back their own settings, scores and levels at
// exit, and the one that quits last would undo the other's.
//
// The lock is taken on the working directory itself, not on a file in it:
// no name planted there (a link, a folder, a FIFO, another user's private
// file) can stand in for it, and removing a name while a game plays frees
// nothing. Local file systems, FAT through the kernel or FUSE, and tmpfs
// all lock a directory.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/platform_local.h"

static const char WORKING_DIRECTORY[] = ".";

// Held open for the whole run: the kernel drops the lock when the process
// ends in any way, so a crash never leaves the folder locked.
static int lockDescriptor = -1;

// A folder that cannot be read (mode 0311) or a file system without locks
// (some network ones): the game plays as before, and the player learns
// that a second copy would not be kept out.
static void sayUnlocked(int error) {
    std::fprintf(stderr,
                 "ATTENTION: Impossible de verrouiller le dossier (%s): un second Navro pourrait y jouer en "
                 "m\xEAme temps\n",
                 std::strerror(error));
}

bool holdsWorkingDirectory() { return lockDescriptor >= 0; }

bool claimWorkingDirectory() {
    if (lockDescriptor >= 0) {
        return true;
    }
    const int fd = open(WORKING_DIRECTORY, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        sayUnlocked(errno);
        return true;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) {
            return false;
        }
        sayUnlocked(error);
        return true;
    }
    lockDescriptor = fd;
    return true;
}

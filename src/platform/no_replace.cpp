// Naming a file without ever taking the name of another: a numbered
// screenshot, a damaged preference file set aside.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/platform.h"

// What the system says when a file system has no way to refuse a rename
// that would replace, or no second links: FAT through FUSE answers
// renameat2's flag with EINVAL and link with EPERM, other file systems
// with ENOSYS or EOPNOTSUPP.
static bool notOfferedHere(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EPERM;
}

bool renameWithoutReplacing(const char* from, const char* to) {
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (!notOfferedHere(errno)) {
        return false;
    }
    // A second link cannot replace either.
    if (link(from, to) == 0) {
        unlink(from);
        return true;
    }
    if (errno == EEXIST || !notOfferedHere(errno)) {
        return false;
    }
    // Neither: the name is claimed by an empty file created exclusively,
    // then replaced by the file itself. Such file systems have no links,
    // so nothing can be planted under the claimed name in between.
    const int claim = open(to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (claim < 0) {
        return false;
    }
    close(claim);
    if (std::rename(from, to) != 0) {
        const int error = errno;
        unlink(to);
        errno = error;
        return false;
    }
    return true;
}

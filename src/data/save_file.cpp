// Writing a whole gzip file so that the player's settings, scores and levels
// survive anything that can happen during a save. The new content goes to a
// temporary file beside the file it replaces, is flushed to the disk, and
// only then renamed over it; the folder is flushed after the rename. A full
// disk, a killed process or a power cut therefore leaves either the previous
// file or the new one, whole.
#include "data/data.h"
#include "data/data_local.h"

#include "platform/platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

static const char* const COMPRESSED_SUFFIX = ".gz";
constexpr int32_t WRITE_BLOCK = 512;
// As many links as the system itself follows in one path.
constexpr int32_t MAX_LINK_HOPS = 40;
// What a file created without a mode of its own gets, before the umask.
constexpr mode_t NEW_FILE_MODE = 0666;
constexpr mode_t MODE_BITS = 07777;

// The folder part of a path, with its final '/'; empty for a bare name.
static std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

static std::string leafOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The kernel's rule for links in shared folders (fs.protected_symlinks),
// made stricter for folders others may write without the sticky bit: a
// link is the player's own, or lies in a folder nobody else can write, or
// in a sticky folder whose owner also owns the link. Any other link may
// have been planted by another user to make the save write over a file of
// the player's.
static bool trustedLink(const std::string& link, const struct stat& linkInfo) {
    if (linkInfo.st_uid == geteuid()) {
        return true;
    }
    const std::string folder = folderOf(link);
    struct stat folderInfo;
    if (stat(folder.empty() ? "." : folder.c_str(), &folderInfo) != 0) {
        return false;
    }
    if ((folderInfo.st_mode & (S_IWGRP | S_IWOTH)) == 0) {
        return true;
    }
    return (folderInfo.st_mode & S_ISVTX) != 0 && folderInfo.st_uid == linkInfo.st_uid;
}

LinkChain resolveLinks(const std::string& path) {
    LinkChain chain;
    chain.target = path;
    std::string current = path;
    for (int32_t hop = 0; hop < MAX_LINK_HOPS; ++hop) {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0) {
            chain.end = hop == 0 ? ChainEnd::NOTHING : ChainEnd::DANGLING;
            return chain;
        }
        if (!S_ISLNK(info.st_mode)) {
            if (S_ISREG(info.st_mode)) {
                chain.target = current;
                chain.end = ChainEnd::PLAIN_FILE;
            } else {
                chain.end = ChainEnd::NOT_PLAIN;
            }
            return chain;
        }
        if (!trustedLink(current, info)) {
            chain.end = ChainEnd::UNTRUSTED;
            return chain;
        }
        std::vector<char> text(PATH_MAX + 1);
        const ssize_t got = readlink(current.c_str(), text.data(), text.size());
        if (got <= 0 || static_cast<size_t>(got) >= text.size()) {
            chain.end = ChainEnd::DANGLING;
            return chain;
        }
        const std::string next(text.data(), static_cast<size_t>(got));
        current = next[0] == '/' ? next : folderOf(current) + next;
    }
    chain.end = ChainEnd::LOOP;
    return chain;
}

bool followLinks(const std::string& path, std::string& target) {
    const LinkChain chain = resolveLinks(path);
    target = chain.target;
    if (chain.end == ChainEnd::LOOP) {
        errno = ELOOP;
        return false;
    }
    return true;
}

// The replaced file's own mode, or for a new file the one any program of
// the player's would give it.
static mode_t modeForReplacement(const std::string& target) {
    struct stat info;
    if (stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        return info.st_mode & MODE_BITS;
    }
    const mode_t mask = umask(0);
    umask(mask);
    return NEW_FILE_MODE & ~mask;
}

// A power cut after the rename must not bring back the temporary name's
// entry. A file system that cannot flush a folder (EINVAL) has nothing to flush;
// the new file is in place and whole either way, so nothing is reported.
static void flushFolder(const std::string& folder) {
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// What fchmod says on a file the save has just created, and so owns, where
// the file system keeps no modes (FAT: EPERM from the kernel's driver,
// ENOSYS through FUSE): the file is saved with whatever mode the mount
// gives every file.
static bool keepsNoModes(int error) { return error == EPERM || error == ENOSYS || error == EOPNOTSUPP; }

namespace {

// The temporary file of one save; removed unless it was renamed.
struct Temporary {
    std::string path;
    int fd = -1;
    bool renamed = false;
    ~Temporary() {
        if (fd >= 0) {
            close(fd);
        }
        if (!path.empty() && !renamed) {
            unlink(path.c_str());
        }
    }
};

// The file a save replaces, open until the new one's entry is on the disk.
struct Replaced {
    int fd = -1;
    void close() {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~Replaced() { close(); }
};

}  // namespace

static int32_t failOpen(const std::string& compressed) {
    std::fprintf(stderr, "ERREUR: Impossible d'ouvrir '%s'\n", compressed.c_str());
    std::perror("gzopen");
    return 0;
}

static int32_t failWrite(const std::string& quotedName, const char* call, gzFile file) {
    std::fprintf(stderr, "ERREUR d'ecriture du fichier '%s'\n", quotedName.c_str());
    std::perror(call);
    if (file != nullptr) {
        gzCalls.close(file);
    }
    return 0;
}

int32_t saveFile(const char* name, const void* data, int32_t length) {
    return saveCompressedFile(std::string(name) + COMPRESSED_SUFFIX, data, length);
}

int32_t saveCompressedFile(const std::string& compressed, const void* data, int32_t length) {
    const std::string name = compressed.substr(0, compressed.size() - std::strlen(COMPRESSED_SUFFIX));
    std::string target;
    if (!followLinks(compressed, target)) {
        return failOpen(compressed);
    }
    const mode_t mode = modeForReplacement(target);

    // Created exclusively under a name nobody can guess: a link planted in
    // a folder others can write to is never followed.
    Temporary temporary;
    // Named after the file it will replace (temporaryTemplate): the saver's
    // id tells a later start whether the save still runs, the random part
    // makes the name impossible to guess for someone who would plant a
    // link there.
    std::string pattern = temporaryTemplate(target);
    std::vector<char> templateName(pattern.begin(), pattern.end());
    templateName.push_back('\0');
    temporary.fd = mkostemp(templateName.data(), O_CLOEXEC);
    if (temporary.fd < 0) {
        return failOpen(compressed);
    }
    temporary.path = templateName.data();
    if (fchmod(temporary.fd, mode) != 0 && !keepsNoModes(errno)) {
        return failWrite(compressed, "fchmod", nullptr);
    }
    // zlib closes the descriptor it is given; the save keeps its own to
    // flush the file once zlib is done with it.
    const int zlibFd = dup(temporary.fd);
    gzFile file = zlibFd >= 0 ? gzdopen(zlibFd, "w") : nullptr;
    if (file == nullptr) {
        if (zlibFd >= 0) {
            close(zlibFd);
        }
        return failOpen(compressed);
    }

    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    int32_t remaining = length > 0 ? length : 0;
    while (remaining > WRITE_BLOCK) {
        if (gzCalls.write(file, bytes, WRITE_BLOCK) != WRITE_BLOCK) {
            return failWrite(compressed, "gzwrite", file);
        }
        bytes += WRITE_BLOCK;
        remaining -= WRITE_BLOCK;
    }
    if (remaining > 0 && gzCalls.write(file, bytes, static_cast<unsigned>(remaining)) != remaining) {
        return failWrite(name, "gzwrite", file);
    }
    if (gzCalls.close(file) != Z_OK) {
        return failWrite(compressed, "gzclose", nullptr);
    }
    // On FAT the file's flush writes its entry, which names its first
    // cluster, before the table that gives it its clusters: the folder's
    // flush writes the table first.
    flushFolder(folderOf(target));
    if (fsync(temporary.fd) != 0) {
        return failWrite(compressed, "fsync", nullptr);
    }
    // The order in which the card learns of the replacement matters on FAT,
    // where a file's first cluster is kept in its folder entry and vfat
    // moves the renamed file into the replaced one's entry only when it
    // writes the file back. The temporary name goes first (the folder's
    // flush), then the entry names the new clusters (the file's flush),
    // and only then may the replaced file's clusters be freed: the
    // replaced file is held open until that, so that a power cut at any
    // moment leaves one name for each file and no name for freed
    // clusters, at worst a few clusters that no file names (a check of
    // the card gives them back).
    // Only a plain file has clusters to keep, and opening anything else
    // could wait for a writer or wake a device.
    Replaced replaced;
    struct stat replacedInfo;
    if (stat(target.c_str(), &replacedInfo) == 0 && S_ISREG(replacedInfo.st_mode)) {
        replaced.fd = open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    }
    if (std::rename(temporary.path.c_str(), target.c_str()) != 0) {
        return failWrite(compressed, "rename", nullptr);
    }
    temporary.renamed = true;
    flushFolder(folderOf(target));
    fsync(temporary.fd);
    // The replaced file's clusters are freed now, and the table that says
    // so goes to the disk at once rather than with the next save.
    replaced.close();
    flushFolder(folderOf(target));
    return 1;
}

void removeStaleTemporaries(const char* name) {
    std::string target;
    if (followLinks(std::string(name) + COMPRESSED_SUFFIX, target)) {
        removeLeftTemporaries(folderOf(target), leafOf(target));
    }
}

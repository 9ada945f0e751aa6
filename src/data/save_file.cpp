// Writing a whole gzip file so that the player's settings, scores and levels
// survive anything that can happen during a save. The new content goes to a
// temporary file beside the file it replaces, is flushed to the disk, and
// only then renamed over it; the folder is flushed after the rename. A full
// disk, a killed process or a power cut therefore leaves either the previous
// file or the new one, whole.
#include "data/data.h"
#include "data/data_local.h"

#include "app/floor.h"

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

// The file a save really replaces: the plain file at the end of the chain
// of symbolic links that starts at `path`, so that a linked preference or
// levels file goes on being updated where it lives. A chain that ends
// nowhere, or at a device, a FIFO or a folder, is not followed: the save
// then replaces `path` itself and never writes beside such a thing. False
// (errno ELOOP) for a chain that does not end.
static bool followLinks(const std::string& path, std::string& target) {
    target = path;
    std::string current = path;
    for (int32_t hop = 0; hop < MAX_LINK_HOPS; ++hop) {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0) {
            return true;
        }
        if (!S_ISLNK(info.st_mode)) {
            if (S_ISREG(info.st_mode)) {
                target = current;
            }
            return true;
        }
        std::vector<char> text(PATH_MAX + 1);
        const ssize_t got = readlink(current.c_str(), text.data(), text.size());
        if (got <= 0 || static_cast<size_t>(got) >= text.size()) {
            return true;
        }
        const std::string next(text.data(), static_cast<size_t>(got));
        current = next[0] == '/' ? next : folderOf(current) + next;
    }
    errno = ELOOP;
    return false;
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

// A power cut after the rename must not bring back the old name's entry.
// A file system that cannot flush a folder (EINVAL) has nothing to flush;
// the new file is in place and whole either way, so nothing is reported.
static void flushFolder(const std::string& folder) {
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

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
    const std::string compressed = std::string(name) + COMPRESSED_SUFFIX;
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
    if (fchmod(temporary.fd, mode) != 0) {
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
    if (fsync(temporary.fd) != 0) {
        return failWrite(compressed, "fsync", nullptr);
    }
    if (std::rename(temporary.path.c_str(), target.c_str()) != 0) {
        return failWrite(compressed, "rename", nullptr);
    }
    temporary.renamed = true;
    flushFolder(folderOf(target));
    return 1;
}

void removeStaleTemporaries(const char* name) {
    std::string target;
    if (followLinks(std::string(name) + COMPRESSED_SUFFIX, target)) {
        removeLeftTemporaries(folderOf(target), leafOf(target));
    }
}

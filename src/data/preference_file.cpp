// Reading the preference file, which holds every best score: a file the game
// cannot use is never written over. A damaged one is set aside under a name
// of its own before the game goes on with the defaults; one it cannot read
// at all, or a later version's that passes the limit, stays as it is and
// nothing is saved over it.
#include "data/data.h"
#include "data/data_local.h"

#include "platform/platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

static const char* const COMPRESSED_SUFFIX = ".gz";
static const char* const SET_ASIDE_MARK = ".damaged";
// Names tried for a damaged file before it is kept where it is instead.
constexpr int32_t SET_ASIDE_NAMES = 1000;
static const char* const NOT_A_PLAIN_FILE = "pas un fichier ordinaire";

static void reportKept(const std::string& compressed) {
    std::fprintf(stderr, "ERREUR: Fichier '%s' gard\xE9 tel quel, rien ne sera enregistr\xE9 par-dessus\n",
                 compressed.c_str());
}

static void reportUnopenable(const std::string& compressed, int error) {
    std::fprintf(stderr, "ERREUR: Impossible d'ouvrir '%s'\n", compressed.c_str());
    std::fprintf(stderr, "gzopen: %s\n", std::strerror(error));
}

// The first of "<file>.damaged", "<file>.damaged.2", ... that no file has,
// taken by the damaged file itself; the name it got, or empty after the
// message.
static std::string setAside(const std::string& path) {
    int error = EEXIST;
    for (int32_t n = 1; n <= SET_ASIDE_NAMES && error == EEXIST; ++n) {
        std::string aside = path + SET_ASIDE_MARK;
        if (n > 1) {
            aside += "." + std::to_string(n);
        }
        if (renameWithoutReplacing(path.c_str(), aside.c_str())) {
            return aside;
        }
        error = errno;
    }
    std::fprintf(stderr, "ERREUR: Impossible de mettre de c\xF4t\xE9 le fichier '%s'\n", path.c_str());
    std::fprintf(stderr, "rename: %s\n", std::strerror(error));
    return "";
}

static PreferenceFileState setAsideOrKeep(const std::string& path, const std::string& compressed) {
    const std::string aside = setAside(path);
    if (aside.empty()) {
        reportKept(compressed);
        return PreferenceFileState::KEPT;
    }
    std::fprintf(stderr,
                 "ERREUR: Fichier '%s' mis de c\xF4t\xE9 sous le nom '%s', r\xE9glages par d\xE9"
                 "faut\n",
                 path.c_str(), aside.c_str());
    return PreferenceFileState::SET_ASIDE;
}

// The chain's end is read through one descriptor, opened without waiting
// and without following a link that would have been swapped in since.
static PreferenceFileState readThroughDescriptor(const char* name, const std::string& compressed,
                                                 const std::string& target, std::vector<uint8_t>& content) {
    const int fd = open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) {
            return PreferenceFileState::ABSENT;
        }
        if (error == ELOOP) {
            reportDamagedFile(name, NOT_A_PLAIN_FILE);
            return setAsideOrKeep(target, compressed);
        }
        reportUnopenable(compressed, error);
        reportKept(compressed);
        return PreferenceFileState::KEPT;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        reportDamagedFile(name, NOT_A_PLAIN_FILE);
        return setAsideOrKeep(target, compressed);
    }
    InflatedFile file = inflateDescriptor(fd, PREFERENCE_FILE_LIMIT, true);
    close(fd);
    switch (file.end) {
    case StreamEnd::WHOLE:
        content = std::move(file.content);
        return PreferenceFileState::READ;
    case StreamEnd::TRAILER_CUT:
        std::fprintf(
            stderr,
            "ATTENTION: Fichier '%s' coup\xE9 dans ses 8 derniers octets, son contenu entier est repris\n",
            compressed.c_str());
        content = std::move(file.content);
        return PreferenceFileState::READ;
    case StreamEnd::TOO_LONG:
        reportTooLong(name, PREFERENCE_FILE_LIMIT);
        reportKept(compressed);
        return PreferenceFileState::KEPT;
    case StreamEnd::READ_FAILED:
        std::fprintf(stderr, "ERREUR de lecture du fichier '%s'\n", name);
        std::fprintf(stderr, "read: %s\n", std::strerror(file.error));
        reportKept(compressed);
        return PreferenceFileState::KEPT;
    case StreamEnd::DAMAGED:
        break;
    }
    std::fprintf(stderr, "ERREUR de lecture du fichier '%s'\n", name);
    std::fprintf(stderr, "gzread: %s\n",
                 file.detail.empty() ? "unexpected end of file" : file.detail.c_str());
    return setAsideOrKeep(target, compressed);
}

PreferenceFileState readPreferenceContent(const char* name, std::vector<uint8_t>& content,
                                          std::string& target) {
    content.clear();
    const std::string compressed = std::string(name) + COMPRESSED_SUFFIX;
    const LinkChain chain = resolveLinks(compressed);
    target = chain.target;
    switch (chain.end) {
    case ChainEnd::NOTHING:
        // The settings are only ever read compressed.
        if (access(name, F_OK) == 0) {
            reportUnopenable(compressed, ENOENT);
        }
        return PreferenceFileState::ABSENT;
    case ChainEnd::DANGLING:
        return PreferenceFileState::ABSENT;
    case ChainEnd::UNTRUSTED:
        std::fprintf(stderr, "ERREUR: Lien '%s' d'un autre utilisateur, non suivi\n", compressed.c_str());
        return PreferenceFileState::ABSENT;
    case ChainEnd::LOOP:
        reportUnopenable(compressed, ELOOP);
        reportKept(compressed);
        return PreferenceFileState::KEPT;
    case ChainEnd::NOT_PLAIN:
        reportDamagedFile(name, NOT_A_PLAIN_FILE);
        return setAsideOrKeep(compressed, compressed);
    case ChainEnd::PLAIN_FILE:
        break;
    }
    return readThroughDescriptor(name, compressed, chain.target, content);
}

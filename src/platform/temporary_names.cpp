// The one form of the game's temporary file names, for the writers that
// make them and the start-up that removes those left behind. A file of the
// player's that merely looks like one (".screenshot-backup",
// "navro.pref.gz.tmp-2024") never has this exact form, and is kept.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

static const char MARK[] = ".tmp-";
static const char SEPARATOR = '-';
static const char RANDOM_PART[] = "XXXXXX";
static constexpr size_t MARK_LENGTH = sizeof MARK - 1;
static constexpr size_t RANDOM_LENGTH = sizeof RANDOM_PART - 1;
// A process id has at most this many digits (the kernel's pid_max is at
// most 4194304).
static constexpr size_t PID_DIGITS_MAX = 7;
static constexpr int DECIMAL = 10;

std::string temporaryTemplate(const std::string& stem) {
    return stem + MARK + std::to_string(static_cast<long>(getpid())) + SEPARATOR + RANDOM_PART;
}

static bool isDigit(char c) { return c >= '0' && c <= '9'; }

// mkstemp's letters: the 26 capitals, the 26 small letters and the digits.
static bool isRandomLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || isDigit(c); }

// The writer's process id when `name` is a temporary of `stem`, 0 when it
// has any other form.
static pid_t writerOf(const char* name, const std::string& stem) {
    if (std::strncmp(name, stem.c_str(), stem.size()) != 0) {
        return 0;
    }
    const char* at = name + stem.size();
    if (std::strncmp(at, MARK, MARK_LENGTH) != 0) {
        return 0;
    }
    const char* digits = at + MARK_LENGTH;
    at = digits;
    while (isDigit(*at)) {
        ++at;
    }
    const size_t length = static_cast<size_t>(at - digits);
    if (length == 0 || length > PID_DIGITS_MAX || *digits == '0' || *at != SEPARATOR) {
        return 0;
    }
    const char* letters = at + 1;
    for (size_t i = 0; i < RANDOM_LENGTH; ++i) {
        if (!isRandomLetter(letters[i])) {
            return 0;
        }
    }
    if (letters[RANDOM_LENGTH] != '\0') {
        return 0;
    }
    return static_cast<pid_t>(std::strtol(digits, nullptr, DECIMAL));
}

// A writer still running (or a process of someone else's, which the game
// may not signal) keeps its file; only one that has gone left it for good.
static bool hasEnded(pid_t writer) { return kill(writer, 0) != 0 && errno == ESRCH; }

void removeLeftTemporaries(const std::string& folder, const std::string& stem) {
    const int folderFd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        return;
    }
    DIR* listing = fdopendir(folderFd);
    if (listing == nullptr) {
        close(folderFd);
        return;
    }
    while (const dirent* entry = readdir(listing)) {
        const pid_t writer = writerOf(entry->d_name, stem);
        if (writer == 0 || !hasEnded(writer)) {
            continue;
        }
        struct stat info {};
        if (fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == geteuid()) {
            unlinkat(folderFd, entry->d_name, 0);
        }
    }
    closedir(listing);
}

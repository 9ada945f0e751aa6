// Screenshots: the 800 x 600 picture as a BMP file in the working
// directory. A picture is written whole to a fresh file of its own and only
// then given its name, so a link planted under that name is never followed,
// a full disk or a file-size limit leaves no cut or empty picture behind,
// and a numbered picture never takes the name of a file already there.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/app_local.h"
#include "app/floor.h"

static const char MENU_SCREENSHOT[] = "screenshot.bmp";
static const char NUMBERED_SCREENSHOT[] = "screenshot%i.bmp";
// A picture being written is hidden from a folder's ordinary listing.
static const char TEMPORARY_STEM[] = ".screenshot";
static constexpr mode_t CREATED_FILE_MODE = 0666;
// Numbers tried past the first taken one before giving up.
static constexpr int32_t NUMBERS_TRIED = 100000;

// The temporary file starts private (mkstemp); the picture gets the mode
// any new file of the player's gets.
static void giveUsualMode(int fd) {
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, CREATED_FILE_MODE & ~mask);
}

// Writes LogicalScreen to a new temporary file created exclusively in the
// working directory; its name in `temporary`. False, with nothing left
// behind, when it could not be written whole.
static bool writeTemporaryPicture(std::string& temporary) {
    if (LogicalScreen == nullptr) {
        return false;
    }
    const std::string pattern = temporaryTemplate(TEMPORARY_STEM);
    std::vector<char> letters(pattern.begin(), pattern.end());
    letters.push_back('\0');
    char* name = letters.data();
    const int fd = mkstemp(name);
    if (fd < 0) {
        return false;
    }
    giveUsualMode(fd);
    FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        close(fd);
        unlink(name);
        return false;
    }
    bool written = false;
    if (SDL_RWops* stream = SDL_RWFromFP(file, 0)) {
        written = SDL_SaveBMP_RW(LogicalScreen, stream, 0) == 0;
        SDL_RWclose(stream);
    }
    written = written && std::fflush(file) == 0 && !std::ferror(file);
    if (std::fclose(file) != 0 || !written) {
        unlink(name);
        return false;
    }
    temporary = name;
    return true;
}

// Gives the finished picture `name` only when no file has it yet. False
// with errno EEXIST when one has.
static bool nameWithoutReplacing(const std::string& temporary, const char* name) {
    if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, name, RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // A file system that cannot rename without replacing: a second link
    // cannot replace either.
    if (link(temporary.c_str(), name) != 0) {
        return false;
    }
    unlink(temporary.c_str());
    return true;
}

void saveScreenshot() {
    std::string temporary;
    if (!writeTemporaryPicture(temporary)) {
        return;
    }
    // The menus' picture replaces the previous one; a link of that name is
    // replaced itself, its target is left alone.
    if (std::rename(temporary.c_str(), MENU_SCREENSHOT) != 0) {
        unlink(temporary.c_str());
    }
}

bool saveNumberedScreenshot(int32_t& number) {
    std::string temporary;
    if (!writeTemporaryPicture(temporary)) {
        return false;
    }
    for (int32_t tried = 0; tried < NUMBERS_TRIED && number >= 0; ++tried) {
        char name[32];
        std::snprintf(name, sizeof name, NUMBERED_SCREENSHOT, static_cast<int>(number));
        number += 1;
        if (nameWithoutReplacing(temporary, name)) {
            return true;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    unlink(temporary.c_str());
    return false;
}

void removeUnfinishedScreenshots() {
    // Without the lock another copy may be writing one of them.
    if (holdsWorkingDirectory()) {
        removeLeftTemporaries("", TEMPORARY_STEM);
    }
}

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

#include "platform/platform.h"
#include "platform/platform_local.h"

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

// The BMP writer goes back to fill in its header once the pixels are out,
// and some file systems refuse to grow a file after a write inside it (FAT
// through FUSE answers EPERM): the picture is made in memory, in room for
// the largest header, a full palette and four bytes a pixel, and written
// from front to back.
static constexpr size_t BMP_HEADER_ROOM = 14 + 124;
static constexpr size_t BMP_PALETTE_ROOM = 256 * 4;
static constexpr size_t BMP_PIXEL_ROOM = 4;

static std::vector<uint8_t> pictureBytes() {
    std::vector<uint8_t> bytes(BMP_HEADER_ROOM + BMP_PALETTE_ROOM +
                               static_cast<size_t>(LogicalScreen->w) * static_cast<size_t>(LogicalScreen->h) *
                                   BMP_PIXEL_ROOM);
    SDL_RWops* stream = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr) {
        return {};
    }
    const bool made = SDL_SaveBMP_RW(LogicalScreen, stream, 0) == 0;
    const int length = SDL_RWtell(stream);
    SDL_RWclose(stream);
    bytes.resize(made && length > 0 ? static_cast<size_t>(length) : 0);
    return bytes;
}

static bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// Writes LogicalScreen to a new temporary file created exclusively in the
// working directory; its name in `temporary`. False, with nothing left
// behind, when it could not be written whole.
static bool writeTemporaryPicture(std::string& temporary) {
    if (LogicalScreen == nullptr) {
        return false;
    }
    if (sampledPictureHooks.complete != nullptr) {
        sampledPictureHooks.complete();
    }
    const std::vector<uint8_t> bytes = pictureBytes();
    if (bytes.empty()) {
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
    const bool written = writeAll(fd, bytes);
    if (close(fd) != 0 || !written) {
        unlink(name);
        return false;
    }
    temporary = name;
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
        if (renameWithoutReplacing(temporary.c_str(), name)) {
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

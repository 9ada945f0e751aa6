/*
 * Prepares one process for many fuzz inputs and runs the game's loaders on files written into a
 * private temporary folder. fuzzSetUp has to come first, since it creates that folder and the copy
 * of the error stream that the rest relies on. A target then writes its input with writeFuzzFile,
 * holds a LoaderRun around the loader call and passes the outcome to countInput. The two counters
 * add up over the whole process and are printed at exit.
 */
#include "fuzz_support.h"

#include <SDL.h>
#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "data/data.h"
#include "gfx/gfx.h"

#include <cerrno>
#include <string>
#include <vector>

// Stays -1 until fuzzSetUp duplicates descriptor 2; the copy keeps pointing at the original stream
// while a LoaderRun has descriptor 2 on /dev/null.
static int realStderr = -1;
static std::string workDirectory;
static long inputsRun = 0;
static long inputsLoaded = 0;

static void reportInputs() {
    dprintf(realStderr, "%s: loaded %ld of %ld inputs\n", program_invocation_short_name, inputsLoaded,
            inputsRun);
}

void fuzzSetUp() {
    static bool done = false;
    if (done) {
        return;
    }
    // Set before the work below, so the folder, the screens and the exit handler are made once
    // however many inputs follow.
    done = true;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    realStderr = dup(STDERR_FILENO);
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(realStderr)));
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) < 0) {
        std::abort();
    }
    VideoSurface = SDL_SetVideoMode(VIDEO_WIDTH, VIDEO_HEIGHT, VIDEO_DEPTH, SDL_SWSURFACE);
    const SDL_PixelFormat* f = VideoSurface->format;
    LogicalScreen = SDL_CreateRGBSurface(SDL_SWSURFACE, LOGICAL_WIDTH, LOGICAL_HEIGHT, f->BitsPerPixel,
                                         f->Rmask, f->Gmask, f->Bmask, 0);
    char pattern[] = "/tmp/navro-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::abort();
    }
    workDirectory = pattern;
    baseDirectory[0] = '\0';
    std::atexit(reportInputs);
}

void countInput(bool loaded) {
    ++inputsRun;
    if (loaded) {
        ++inputsLoaded;
    }
}

bool copyCompanionFile(const char* name) {
    const char* folder = std::getenv("NAVRO_FUZZ_COMPANIONS");
    if (folder == nullptr || folder[0] == '\0') {
        return false;
    }
    const std::string path = std::string(folder) + "/" + name;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t piece[4096];
    size_t got;
    while ((got = std::fread(piece, 1, sizeof piece, file)) > 0) {
        bytes.insert(bytes.end(), piece, piece + got);
    }
    // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart,
    // and a partly read companion is not written.
    const bool read = std::ferror(file) == 0;
    std::fclose(file);
    if (read) {
        writeFuzzFile(name, bytes.data(), bytes.size());
    }
    return read;
}

void writeFuzzFile(const char* name, const uint8_t* data, size_t size) {
    const std::string path = workDirectory + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::abort();
    }
    // An empty input skips fwrite but still leaves an empty file, because "wb" has already
    // truncated the previous input's content.
    if (size > 0 && std::fwrite(data, 1, size, file) != size) {
        std::abort();
    }
    std::fclose(file);
}

LoaderRun::LoaderRun()
    : savedStderr_(dup(STDERR_FILENO)), savedDirectory_(open(".", O_RDONLY | O_DIRECTORY)) {
    if (savedDirectory_ < 0 || chdir(workDirectory.c_str()) != 0) {
        std::abort();
    }
    // Text buffered so far belongs to the real stream, so it is flushed before descriptor 2
    // changes; the destructor flushes again before switching back, which sends the loader's
    // messages to /dev/null.
    std::fflush(stderr);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    close(null);
}

LoaderRun::~LoaderRun() {
    std::fflush(stderr);
    dup2(savedStderr_, STDERR_FILENO);
    close(savedStderr_);
    if (fchdir(savedDirectory_) != 0) {
        std::abort();
    }
    close(savedDirectory_);
}

std::vector<uint8_t> completeSpriteFile() {
    // A frame of 1 x 1 pixel, hot spot 0,0, RGB, and its three bytes.
    const uint8_t frame[] = {0, 1, 0, 1, 0, 0, 0, 0, 0, 3, 0x20, 0x40, 0x60};
    std::vector<uint8_t> bytes;
    for (int32_t id = 0; id < SPRITE_FILE_COUNT; ++id) {
        const int32_t frames = framesDrawn(id);
        // The frame count is stored high byte first: 300 frames would give the bytes 1 and 44.
        bytes.push_back(static_cast<uint8_t>(frames >> 8));
        bytes.push_back(static_cast<uint8_t>(frames));
        for (int32_t f = 0; f < frames; ++f) {
            bytes.insert(bytes.end(), frame, frame + sizeof frame);
        }
    }
    return bytes;
}

bool loadGraphicsWithFuzzedFile(const char* fuzzed, const char* companion, std::vector<uint8_t> (*fallback)(),
                                const uint8_t* data, size_t size) {
    fuzzSetUp();
    static bool companionWritten = false;
    if (!companionWritten) {
        if (!copyCompanionFile(companion)) {
            const std::vector<uint8_t> content = fallback();
            writeFuzzFile(companion, content.data(), content.size());
        }
        companionWritten = true;
    }
    writeFuzzFile(fuzzed, data, size);
    // Set again for each input, so no language value left by the previous one carries over.
    preferences.language = -1;
    bool loaded;
    {
        LoaderRun run;
        loaded = loadGraphics();
    }
    countInput(loaded);
    return loaded;
}

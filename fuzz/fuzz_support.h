// Shared set-up of the fuzz targets: a headless display, a private working
// directory the loaders read from, and a quiet error stream while a loader
// refuses yet another damaged file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Once per process: dummy SDL video, LogicalScreen, a fresh temporary
// folder for the loaders to read from, and no search prefix.
void fuzzSetUp();

// Writes bytes as a file in that folder (the loaders read name + ".gz",
// which zlib also reads as plain data).
void writeFuzzFile(const char* name, const uint8_t* data, size_t size);

// A "sprites.dat" content the game accepts: every picture with the frames
// the game draws of it, each one opaque pixel.
std::vector<uint8_t> completeSpriteFile();

// Copies `name` from the folder that NAVRO_FUZZ_COMPANIONS names (fuzz/run
// fills it with complete files) into the loaders' folder; false when the
// variable is unset or the file cannot be copied.
bool copyCompanionFile(const char* name);

// Counts one input and whether the reader loaded it; at exit the program
// says how many it loaded, so a run shows that it reached the paths where
// a file is taken.
void countInput(bool loaded);

// While alive, the working directory is that folder (where the game looks
// for its files first) and the game's one-line messages go nowhere;
// sanitizer reports still reach the real error stream. The fuzzer's own
// files are read and written outside it, in the directory it started in.
class LoaderRun {
public:
    LoaderRun();
    ~LoaderRun();
    LoaderRun(const LoaderRun&) = delete;
    LoaderRun& operator=(const LoaderRun&) = delete;

private:
    int savedStderr_;
    int savedDirectory_;
};

// The body both graphics targets share: once per process the other graphics
// file (`companion`: fuzz/run's complete one, or `fallback`'s content),
// then `data` as the file `fuzzed`, and the game's graphics loader on the
// two. Returns whether it loaded them; the input is counted.
bool loadGraphicsWithFuzzedFile(const char* fuzzed, const char* companion, std::vector<uint8_t> (*fallback)(),
                                const uint8_t* data, size_t size);

// Ends the run as a crash when an invariant of the loaders is broken.
#define FUZZ_CHECK(condition) \
    do {                      \
        if (!(condition)) {   \
            __builtin_trap(); \
        }                     \
    } while (0)

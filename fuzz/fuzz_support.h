// Shared set-up of the fuzz targets: a headless display, a private working
// directory the loaders read from, and a quiet error stream while a loader
// refuses yet another damaged file.
#pragma once

#include <cstddef>
#include <cstdint>

// Once per process: dummy SDL video, LogicalScreen, and the working
// directory moved to a fresh temporary folder with no search prefix.
void fuzzSetUp();

// Writes bytes as a file in the working directory (the loaders read
// name + ".gz", which zlib also reads as plain data).
void writeFuzzFile(const char* path, const uint8_t* data, size_t size);

// While alive, the game's one-line messages go nowhere; sanitizer reports
// still reach the real error stream.
class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

// Ends the run as a crash when an invariant of the loaders is broken.
#define FUZZ_CHECK(condition) \
    do {                      \
        if (!(condition)) {   \
            __builtin_trap(); \
        }                     \
    } while (0)

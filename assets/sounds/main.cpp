// The sound builder run by the build: writes every effect and tune of the
// game into the directory given as first argument (ending in /), reading
// the scores from the directory given as second argument.
#include <cstdio>
#include <exception>
#include <string>

#include "effects.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR/ SCORE_DIR/\n", argv[0]);
        return 2;
    }
    try {
        soundgen::writeEffects(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}

// navro-check-levels [--play] [levels file or folder]: prints one line per
// level at fault and fails when any is. Without a file it checks the
// levels file the game itself would load; with --play it also searches a
// winning run for every level.
#include <cstdio>
#include <cstring>
#include <iostream>

#include "level_rules.h"

using namespace packtools;

namespace {

constexpr const char* PLAY_OPTION = "--play";
constexpr int EXIT_USAGE = 2;

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    bool play = argc > first && std::strcmp(argv[first], PLAY_OPTION) == 0;
    first += play;
    if (argc > first + 1) {
        std::fprintf(stderr, "usage : %s [--play] [fichier de niveaux ou dossier]\n", argv[0]);
        return EXIT_USAGE;
    }
    std::string path = argc == first + 1 ? std::string(argv[first]) : findDataFile("levels.dat");
    return checkLevelsFile(path, std::cout, std::cerr, play);
}

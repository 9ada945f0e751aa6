// navro-check-levels [levels file or folder]: prints one line per level at
// fault and fails when any is. Without an argument it checks the levels
// file the game itself would load.
#include <cstdio>
#include <iostream>

#include "level_rules.h"

using namespace packtools;

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage : %s [fichier de niveaux ou dossier]\n", argv[0]);
        return 2;
    }
    std::string path = argc == 2 ? std::string(argv[1]) : findDataFile("levels.dat");
    return checkLevelsFile(path, std::cout, std::cerr);
}

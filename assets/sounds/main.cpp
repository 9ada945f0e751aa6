// The sound builder run by the build: writes every effect and tune of the
// game into the directory given as first argument (ending in /), reading
// the scores from the directory given as second argument.
#include <cstdio>
#include <exception>
#include <string>

#include "effects.h"
#include "menu_module.h"
#include "score.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR/ SCORE_DIR/\n", argv[0]);
        return 2;
    }
    try {
        const std::string out = argv[1];
        const std::string scores = argv[2];
        soundgen::writeEffects(out);
        soundgen::Song menu = soundgen::loadScore(scores + "menu.score");
        soundgen::writeFile(out + "menu.mod", soundgen::modBytes(soundgen::scoreToModule(menu, "Navro station")));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}

// The sound builder run by the build: writes every effect and tune of the
// game into the directory given as first argument (ending in /), reading
// the scores from the directory given as second argument.
#include <cstdio>
#include <exception>
#include <string>

#include "effects.h"
#include "menu_module.h"
#include "render.h"
#include "score.h"
#include "vorbis_out.h"

namespace {

struct GameTune {
    const char* score;
    const char* file;
    const char* title;
    int serial;  // the Ogg stream's number, fixed so the file is too
};

const GameTune GAME_TUNES[] = {
    {"jeu1.score", "jeu1.ogg", "Navro - Running Line", 0x4E415631},
    {"jeu2.score", "jeu2.ogg", "Navro - Valley Ride", 0x4E415632},
};

// Half the level the player hears: the game doubles its mix back at the
// end, after the effects are added (src/audio/mix_limiter.cpp).
constexpr float TUNE_PEAK = 0.4f;
// About 45 kbit/s for mono at 22050 Hz: clean, and small on the handheld.
constexpr float TUNE_QUALITY = 0.3f;

}  // namespace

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
        soundgen::writeFile(out + "menu.mod",
                            soundgen::modBytes(soundgen::scoreToModule(menu, "Navro station")));
        for (const GameTune& tune : GAME_TUNES) {
            soundgen::Song song = soundgen::loadScore(scores + tune.score);
            soundgen::Buffer loop = soundgen::renderLoop(song);
            soundgen::scaleToPeak(loop, TUNE_PEAK);
            soundgen::writeFile(out + tune.file,
                                soundgen::encodeVorbis(loop, tune.serial, TUNE_QUALITY, tune.title));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}

// The sound builder gives the same twelve files, byte for byte, at every
// run: its noise is seeded and its Ogg streams carry fixed serials.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/programs.h"

namespace {

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(SoundBuilder, MakesTheSameBytesAgain) {
    std::string dir = makeTempDir();
    std::string command = builtProgramCommand("assets/sounds/make_sounds") + " " + dir + " " +
                          NAVRO_SOURCE_DIR "assets/sounds/";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const char* files[] = {"clic.wav", "speed.wav",  "crash.wav", "end.wav",  "lose.wav", "etire.wav",
                           "wagon.wav", "reduit.wav", "live.wav",  "menu.mod", "jeu1.ogg", "jeu2.ogg"};
    for (const char* file : files) {
        std::vector<uint8_t> again = readBytes(dir + file);
        ASSERT_FALSE(again.empty()) << file;
        EXPECT_EQ(again, readBytes(std::string(NAVRO_GAMEDATA_DIR "Sounds/") + file)) << file;
    }
}

TEST(SoundBuilder, ExplainsAMissingScoreAndFails) {
    std::string dir = makeTempDir();
    std::string errors = dir + "errors";
    std::string command = builtProgramCommand("assets/sounds/make_sounds") + " " + dir + " " + dir +
                          " 2>" + errors;
    EXPECT_NE(std::system(command.c_str()), 0);
    std::vector<uint8_t> text = readBytes(errors);
    EXPECT_NE(std::string(text.begin(), text.end()).find("cannot read " + dir + "menu.score"), std::string::npos);
}

}  // namespace

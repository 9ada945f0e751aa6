// The sound builder gives the same twelve files, byte for byte, at every
// run: its noise is seeded and its Ogg streams carry fixed serials.
#include <gtest/gtest.h>

#include <cstdio>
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

const char* const SOUND_FILES[] = {"clic.wav", "speed.wav", "crash.wav", "end.wav",
                                   "lose.wav", "etire.wav", "wagon.wav", "reduit.wav",
                                   "live.wav", "menu.mod",  "jeu1.ogg",  "jeu2.ogg"};

// Runs this build's sound builder into a fresh directory.
std::string buildSounds() {
    std::string dir = makeTempDir();
    std::string command = builtProgramCommand("assets/sounds/make_sounds") + " " + dir + " " +
                          NAVRO_SOURCE_DIR "assets/sounds/";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return dir;
}

TEST(SoundBuilder, MakesTheSameBytesAgain) {
    const std::string dir = buildSounds();
    std::vector<std::string> differing;
    for (const char* file : SOUND_FILES) {
        std::vector<uint8_t> again = readBytes(dir + file);
        ASSERT_FALSE(again.empty()) << file;
        if (again != readBytes(std::string(NAVRO_GAMEDATA_DIR "Sounds/") + file)) {
            differing.push_back(file);
        }
    }
#ifdef NAVRO_HOST_TOOLS_DIR
    // A build for another processor plays the host's files. Its maths
    // library may round a sine or an exponential in the last bit otherwise
    // (arm64's does, armhf's does not): the builder must then at least give
    // its own bytes again at every run there.
    if (!differing.empty()) {
        std::printf("these files differ from the host's, as this processor rounds otherwise:");
        for (const std::string& file : differing) {
            std::printf(" %s", file.c_str());
        }
        std::printf("\n");
        const std::string second = buildSounds();
        for (const std::string& file : differing) {
            EXPECT_EQ(readBytes(dir + file), readBytes(second + file)) << file << " differs between two runs";
        }
        return;
    }
#endif
    for (const std::string& file : differing) {
        ADD_FAILURE() << file << " differs from the shipped file";
    }
}

TEST(SoundBuilder, ExplainsAMissingScoreAndFails) {
    std::string dir = makeTempDir();
    std::string errors = dir + "errors";
    std::string command =
        builtProgramCommand("assets/sounds/make_sounds") + " " + dir + " " + dir + " 2>" + errors;
    EXPECT_NE(std::system(command.c_str()), 0);
    std::vector<uint8_t> text = readBytes(errors);
    EXPECT_NE(std::string(text.begin(), text.end()).find("cannot read " + dir + "menu.score"),
              std::string::npos);
}

}  // namespace

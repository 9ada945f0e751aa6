// Runs the real program (or a helper beside it) on a copy of the shipped
// data with SDL's dummy drivers, as a player would start it, and gives back
// its exit, what it said on the standard error stream, and ways to look at
// what it wrote.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace reliability {

using Bytes = std::vector<uint8_t>;

Bytes readBytes(const std::string& path);
void writeBytes(const std::string& path, const Bytes& bytes);
// The content of a gzip file (or of a plain one), empty when unreadable.
Bytes gunzip(const std::string& path);
void gzipTo(const std::string& path, const Bytes& bytes);
// The name in the working directory that older games locked, and that
// someone may still plant there.
extern const char LOCK_FILE[];
// What a directory holds: every file below it with its bytes.
std::map<std::string, Bytes> snapshot(const std::string& dir);

// The places one run uses: a copy of the shipped data, a working directory
// with a preference file that has a language chosen (so no first-start
// screen waits), and the first language's name.
struct Scene {
    std::string root;  // removed with everything in it when the case ends
    std::string data;
    std::string work;
    std::string firstLanguage;

    Scene() = default;
    Scene(Scene&& other) = default;
    Scene(const Scene&) = delete;
    ~Scene();

    // Rewrites the compressed data file `name` with its content changed.
    void alterContent(const std::string& name, const std::function<void(Bytes&)>& change) const;
};

// A fresh scene: the data copied, the working directory made, and a
// preference file there with the first language chosen.
Scene makeScene();

enum class Ending {
    BY_ITSELF,   // a fatal error ends it
    ON_REQUEST,  // it plays until the window is closed
};

struct Outcome {
    bool exited = false;
    int status = -1;
    int signal = 0;
    bool skipped = false;  // the set-up the case needs is not possible here
    std::string errors;
};

// Runs NAVRO_BINARY_DIR `program` with `arguments` in scene.work.
// `inChild` runs in the child just before the program starts (limits,
// mounts; false skips the case); `whenPlaying` runs in the test once the
// game is up.
Outcome runProgram(const Scene& scene, const char* program, const std::vector<std::string>& arguments,
                   Ending ending, const std::function<bool()>& inChild = nullptr,
                   const std::function<void()>& whenPlaying = nullptr);
// The game itself, given the data directory as its first argument.
Outcome runGame(const Scene& scene, Ending ending, const std::function<bool()>& inChild = nullptr,
                const std::function<void()>& whenPlaying = nullptr);

// Puts the scene's data directory for {data} and the first language's name
// for {language}.
std::string substitute(std::string text, const Scene& scene);
// The text matches the expected one, where each {any} stands for a number.
::testing::AssertionResult saysExactly(const std::string& text, const std::string& expected);

// Removes a data file, plain and compressed.
void removeFile(const Scene& scene, const std::string& name);

}  // namespace reliability

/*
 * Builds command lines in two forms: shell text with each word quoted, and an argument array for
 * execv. Both start with the words emulatorWords splits from NAVRO_TEST_EMULATOR, or with the
 * program itself when there are none; host tools never take them.
 */
#include "support/programs.h"

#include <unistd.h>

#ifndef NAVRO_TEST_EMULATOR
#define NAVRO_TEST_EMULATOR ""
#endif
#ifndef NAVRO_HOST_TOOLS_DIR
#define NAVRO_HOST_TOOLS_DIR NAVRO_BINARY_DIR
#endif

namespace {

// The emulator's command line, its words separated by spaces.
std::vector<std::string> emulatorWords() {
    std::vector<std::string> words;
    std::string word;
    for (const char* c = NAVRO_TEST_EMULATOR; *c != '\0'; ++c) {
        // Repeated spaces yield no empty words.
        if (*c == ' ') {
            if (!word.empty()) {
                words.push_back(word);
            }
            word.clear();
        } else {
            word += *c;
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

std::string shellQuoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) {
        // Nothing can be escaped inside single quotes, so a'b becomes 'a'\''b': close, escaped
        // quote, reopen.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

}  // namespace

int startedProgramSlowdown() {
    // qemu runs the game about ten times slower.
    constexpr int EMULATED_SLOWDOWN = 5;
    return emulatorWords().empty() ? 1 : EMULATED_SLOWDOWN;
}

std::string builtProgramCommand(const std::string& program) {
    std::string command;
    for (const std::string& word : emulatorWords()) {
        command += shellQuoted(word) + " ";
    }
    return command + shellQuoted(NAVRO_BINARY_DIR + program);
}

std::string hostToolCommand(const std::string& tool) { return shellQuoted(NAVRO_HOST_TOOLS_DIR + tool); }

BuiltProgramLine::BuiltProgramLine(const std::string& program, const std::vector<std::string>& arguments)
    : words_(emulatorWords()) {
    words_.push_back(NAVRO_BINARY_DIR + program);
    words_.insert(words_.end(), arguments.begin(), arguments.end());
    // argv_ points into the strings of words_, so words_ must be complete by now and stay
    // unchanged afterwards.
    for (std::string& word : words_) {
        argv_.push_back(word.data());
    }
    argv_.push_back(nullptr);
}

void BuiltProgramLine::exec() const { execv(argv_[0], argv_.data()); }

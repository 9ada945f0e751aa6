// Starting this build's own programs from a test. A build for another
// processor runs its tests under an emulator, and a program it starts must
// go through the same emulator (NAVRO_TEST_EMULATOR, empty for a build for
// this machine); the asset builders that made the data are this machine's
// own programs in NAVRO_HOST_TOOLS_DIR.
#pragma once

#include <string>
#include <vector>

// The shell command that starts NAVRO_BINARY_DIR `program`; the caller
// appends the arguments.
std::string builtProgramCommand(const std::string& program);

// The shell command that starts the asset builder `tool` of the build that
// made the data.
std::string hostToolCommand(const std::string& tool);

// How many times longer than natively a started program may take to reach a
// point: 1 for a build for this machine, more under an emulator. Only
// bounds on waiting use it, never a figure a test holds a program to.
int startedProgramSlowdown();

// The command line of NAVRO_BINARY_DIR `program` given `arguments`, made
// before a fork so that the child only has to call execv.
class BuiltProgramLine {
public:
    BuiltProgramLine(const std::string& program, const std::vector<std::string>& arguments);
    BuiltProgramLine(const BuiltProgramLine&) = delete;
    BuiltProgramLine& operator=(const BuiltProgramLine&) = delete;

    // Called in the forked child: replaces it with the program; returns
    // only when the program could not be started.
    void exec() const;

private:
    std::vector<std::string> words_;
    std::vector<char*> argv_;
};

#include "tools/game_driver.h"

#include <cstdlib>
#include <filesystem>

#include "app/app.h"

ScriptedPlatform& scriptedPlatform() {
    // Never destroyed: the orderly shutdown ends the process with exit(),
    // and the clock must keep answering until then.
    static ScriptedPlatform* scripted = new ScriptedPlatform(1000);
    return *scripted;
}

void startScriptedGame(const std::string& dataDirectory) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    scriptedPlatform();
    std::string program = "navro";
    std::string argument = dataDirectory;
    char* argv[] = {&program[0], &argument[0], nullptr};
    startUp(2, argv);
}

bool copyGameData(const std::string& from, const std::string& target) {
    std::error_code failed;
    std::filesystem::copy(from, target, std::filesystem::copy_options::recursive, failed);
    return !failed;
}

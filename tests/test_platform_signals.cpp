// A signal asking the game to end reaches every loop as a quit request,
// one per drain of the queue, and the loaders honour it unless held.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <ostream>
#include <string>

#include "app/app.h"
#include "platform/platform_local.h"
#include "support/harness.h"

namespace {

// Run in a child: the request stays set for the rest of the process.
[[noreturn]] void drainAfterSignal(int signalNumber) {
    installSignalHandlers();
    ScriptedPlatform script(1000);
    script.keyPress(1000, SDLK_a);
    if (quitRequested()) {
        std::_Exit(2);
    }
    raise(signalNumber);
    SDL_Event event;
    int quits = 0;
    for (int drain = 0; drain < 3; ++drain) {
        while (platformPollEvent(&event)) {
            quits += event.type == SDL_QUIT ? 1 : 100;
        }
    }
    // Held, the loaders go on; released, they end the game (status 0).
    holdQuitRequests(true);
    shutDownIfSignalled();
    holdQuitRequests(false);
    if (!quitRequested() || quits != 3) {
        std::_Exit(3);
    }
    shutDownIfSignalled();
    std::_Exit(4);
}

struct SignalName {
    int number;
    const char* name;
};

void PrintTo(const SignalName& c, std::ostream* os) { *os << c.name; }

const SignalName QUIT_SIGNALS[] = {{SIGHUP, "HangUp"}, {SIGTERM, "Terminate"}, {SIGINT, "Interrupt"}};

class QuitSignal : public ::testing::TestWithParam<SignalName> {};

TEST_P(QuitSignal, EveryDrainOfTheQueueGetsOneQuitRequest) {
    initHeadlessVideo();
    std::string dir = makeTempDir();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    EXPECT_EXIT(drainAfterSignal(GetParam().number), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(App, QuitSignal, ::testing::ValuesIn(QUIT_SIGNALS),
                         [](const ::testing::TestParamInfo<SignalName>& row) {
                             return std::string(row.param.name);
                         });

// Run in a child: the game's own write past the file-size limit, and its
// write into a pipe nobody reads, fail (EFBIG, EPIPE) without asking the
// game to end; the same signals sent from outside do ask.
[[noreturn]] void writeFailuresThenSignal(int signalNumber) {
    installSignalHandlers();
    const rlimit none = {0, 0};
    const int file = open("limited", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int unread[2];
    if (file < 0 || setrlimit(RLIMIT_FSIZE, &none) != 0 || pipe(unread) != 0) {
        std::_Exit(2);
    }
    close(unread[0]);
    const char bytes[] = "navro";
    const bool tooLarge = write(file, bytes, sizeof bytes) < 0 && errno == EFBIG;
    const bool broken = write(unread[1], bytes, sizeof bytes) < 0 && errno == EPIPE;
    if (!tooLarge || !broken) {
        std::_Exit(3);
    }
    if (quitRequested()) {
        std::_Exit(4);
    }
    raise(signalNumber);
    std::_Exit(quitRequested() ? 0 : 5);
}

const SignalName WRITE_SIGNALS[] = {{SIGXFSZ, "FileSizeLimit"}, {SIGPIPE, "BrokenPipe"}};

class WriteSignal : public ::testing::TestWithParam<SignalName> {};

TEST_P(WriteSignal, OnlyASignalFromOutsideAsksTheGameToEnd) {
    std::string dir = makeTempDir();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    EXPECT_EXIT(writeFailuresThenSignal(GetParam().number), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(App, WriteSignal, ::testing::ValuesIn(WRITE_SIGNALS),
                         [](const ::testing::TestParamInfo<SignalName>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace

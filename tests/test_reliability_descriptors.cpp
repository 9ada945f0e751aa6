// The game under a limit on open files (`ulimit -n`): whichever file the
// limit stops, from the preference file to the last data file, the game
// says what the system said, never that a file is cut short. The real
// game in a real process, under each limit from the lowest that lets it
// start to the first under which it plays.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "support/programs.h"
#include "tools/program_runner.h"

using namespace reliability;

namespace {

// The game starts with the standard three descriptors only, as from a
// terminal; one more lets the dynamic loader open the libraries one at a
// time, and far more than the game holds with SDL's dummy drivers lets it
// play.
constexpr int STANDARD_DESCRIPTORS = 3;
constexpr int FEWEST_SPARE = 1;
constexpr int MOST_SPARE = 36;
// Past any descriptor a test runner hands down.
constexpr int INHERITED_DESCRIPTORS_BELOW = 1024;

// In the child: closes what the test runner left open to the program.
void keepOnlyTheStandardDescriptors() {
    for (int fd = STANDARD_DESCRIPTORS; fd < INHERITED_DESCRIPTORS_BELOW; ++fd) {
        const int flags = fcntl(fd, F_GETFD);
        if (flags >= 0 && (flags & FD_CLOEXEC) == 0) {
            close(fd);
        }
    }
}

const char CUT_SHORT[] = "unexpected end of file";

}  // namespace

TEST(ReliabilityDescriptors, EveryFileTheLimitStopsSaysWhatTheSystemSaid) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers open descriptors of their own (a pipe to test memory before a type "
                    "check, files for the leak report), which the limit refuses them";
#endif
    if (startedProgramSlowdown() > 1) {
        GTEST_SKIP()
            << "the emulator opens descriptors of its own, so the limit does not fall on the game's files";
    }
    const std::string systemSaid = std::strerror(EMFILE);
    int stopped = 0;
    bool played = false;
    for (int spare = FEWEST_SPARE; spare <= MOST_SPARE && !played; ++spare) {
        Scene scene = makeScene();
        Outcome run = runGame(scene, Ending::ON_REQUEST, [spare] {
            keepOnlyTheStandardDescriptors();
            const rlim_t limit = static_cast<rlim_t>(STANDARD_DESCRIPTORS + spare);
            rlimit files = {limit, limit};
            return setrlimit(RLIMIT_NOFILE, &files) == 0;
        });
        if (run.skipped) {
            GTEST_SKIP() << "no limit on open files can be set here";
        }
        ASSERT_TRUE(run.exited) << "ulimit -n (first free + " << spare << "): signal " << run.signal
                                << "; said: " << run.errors;
        EXPECT_EQ(run.errors.find(CUT_SHORT), std::string::npos)
            << "ulimit -n " << STANDARD_DESCRIPTORS + spare << ": " << run.errors;
        if (run.status == 0) {
            played = true;
        } else {
            ++stopped;
            EXPECT_EQ(run.status, 255) << "ulimit -n " << STANDARD_DESCRIPTORS + spare << ": " << run.errors;
            EXPECT_NE(run.errors.find(systemSaid), std::string::npos)
                << "ulimit -n " << STANDARD_DESCRIPTORS + spare << ": " << run.errors;
        }
    }
    EXPECT_TRUE(played) << "the game never started, even with " << MOST_SPARE << " descriptors to spare";
    // The lowest limits stop the game in its first files, the higher ones
    // in the ones it opens a second time to check them.
    EXPECT_GT(stopped, 1);
}

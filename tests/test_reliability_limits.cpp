// The real game reading files it is handed over the edge: a whole
// compressed stream followed by gigabytes of a sparse file's nothing, under
// a memory limit (ulimit -v), and a FIFO swapped in for the preference file
// just after the game opened it, the moment widened by strace holding the
// open. Each file is read through the one descriptor that was opened and
// checked, and never further than the end of its last stream.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "data/data.h"
#include "support/programs.h"
#include "tools/program_runner.h"

namespace fs = std::filesystem;
using namespace reliability;

namespace {

constexpr int64_t GIGABYTE = int64_t{1} << 30;
// The address space the game is given, in bytes (ulimit -v 3000000): far
// more than it needs, far less than the tails below.
constexpr rlim_t MEMORY_LIMIT = rlim_t{3000000} * 1024;

struct SparseTail {
    const char* name;
    bool inWork;       // the preference file in the working folder, or a data file
    const char* file;  // its compressed name
    int64_t tail;      // bytes of nothing after its last stream
};

const SparseTail SPARSE_TAILS[] = {
    {"PreferenceFile", true, "navro.pref.gz", 6 * GIGABYTE},
    {"LevelsFile", false, "levels.dat.gz", 3 * GIGABYTE},
};

// The language the preference file at `path` holds, or NO_RECORD. The
// scene's file has the first language (0) chosen; the defaults have none.
constexpr int32_t NO_RECORD = -2;
int32_t storedLanguage(const std::string& path) {
    const Bytes content = gunzip(path);
    if (content.size() < static_cast<size_t>(PREFERENCES_SIZE)) {
        return NO_RECORD;
    }
    Preferences stored;
    decodePreferences(content.data(), stored);
    return stored.language;
}

class SparseTails : public ::testing::TestWithParam<SparseTail> {};

bool limitMemory() {
    const rlimit limit = {MEMORY_LIMIT, MEMORY_LIMIT};
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

}  // namespace

TEST_P(SparseTails, AreNeverReadUnderAMemoryLimit) {
    const SparseTail& c = GetParam();
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit under a memory limit";
#endif
    if (startedProgramSlowdown() > 1) {
        GTEST_SKIP() << "the emulator's own memory does not fit under a memory limit";
    }
    Scene scene = makeScene();
    const std::string path = (c.inWork ? scene.work : scene.data) + c.file;
    {
        std::error_code error;
        fs::resize_file(path, fs::file_size(path) + static_cast<uintmax_t>(c.tail), error);
        ASSERT_FALSE(error) << "a sparse file could not be made here: " << error.message();
    }
    Outcome run = runGame(scene, Ending::ON_REQUEST, limitMemory);
    ASSERT_FALSE(run.skipped) << "the memory limit could not be set";
    ASSERT_TRUE(run.exited) << "signal " << run.signal << ": " << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    if (c.inWork) {
        // The settings were read, and the save wrote the record alone.
        EXPECT_EQ(storedLanguage(path), 0);
        EXPECT_LT(fs::file_size(path), static_cast<uintmax_t>(PREFERENCES_SIZE));
    }
}

INSTANTIATE_TEST_SUITE_P(Reliability, SparseTails, ::testing::ValuesIn(SPARSE_TAILS),
                         [](const ::testing::TestParamInfo<SparseTail>& named) { return named.param.name; });

// ---------------------------------------------------------------------------
// The FIFO swapped in. The player's preference file is a link into a folder
// of theirs; once the game has opened the file there, a FIFO takes its
// place. strace holds every open of the link's name a while after the
// kernel has opened it, so a second open of that name would find the FIFO
// and wait for a writer for good.

namespace {

const char STRACE[] = "/usr/bin/strace";
// How long strace holds the game in each open of the preference file's
// name, in microseconds: ample for the test to swap the FIFO in.
const char HOLD_OPEN[] = "inject=openat:delay_exit=500000";
const char OPENED_NAME[] = "./navro.pref.gz";
constexpr auto ATTACH_PATIENCE = std::chrono::seconds(5);
constexpr int SWAP_PATIENCE_MS = 30000;

int tracerOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(static_cast<long>(pid)) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("TracerPid:", 0) == 0) {
            return std::atoi(line.c_str() + std::strlen("TracerPid:"));
        }
    }
    return 0;
}

// Swaps a FIFO in for `file` in `folder` as soon as the game has opened it.
class FifoSwap {
public:
    FifoSwap(const std::string& folder, const std::string& file, const std::string& scratch)
        : folder_(folder), file_(file), scratch_(scratch) {
        inotify_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        inotify_add_watch(inotify_, folder.c_str(), IN_OPEN);
        thread_ = std::thread([this] { run(); });
    }
    ~FifoSwap() {
        stop_ = true;
        thread_.join();
        close(inotify_);
    }
    bool swapped() const { return swapped_; }

private:
    void run() {
        const std::string fifo = scratch_ + "swapped-in";
        if (mkfifo(fifo.c_str(), 0644) != 0) {
            return;
        }
        for (int waited = 0; waited < SWAP_PATIENCE_MS && !stop_; waited += 20) {
            pollfd fd = {inotify_, POLLIN, 0};
            if (poll(&fd, 1, 20) <= 0) {
                continue;
            }
            alignas(inotify_event) char buffer[4096];
            const ssize_t got = read(inotify_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < got;) {
                const inotify_event* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0 && file_ == e->name) {
                    swapped_ = std::rename(fifo.c_str(), (folder_ + file_).c_str()) == 0;
                    return;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    }

    std::string folder_, file_, scratch_;
    int inotify_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<bool> swapped_{false};
    std::thread thread_;
};

}  // namespace

TEST(SwappedFifo, ThePreferenceFileIsReadThroughTheOneDescriptorOpened) {
    if (access(STRACE, X_OK) != 0) {
        GTEST_FAIL() << "strace is missing: scripts/install-deps --test installs it";
    }
    if (startedProgramSlowdown() > 1) {
        GTEST_SKIP() << "strace would hold the emulator's opens, not the game's";
    }
    Scene scene = makeScene();
    const std::string store = scene.root + "store/";
    fs::create_directories(store);
    fs::rename(scene.work + "navro.pref.gz", store + "navro.pref.gz");
    fs::create_symlink("../store/navro.pref.gz", scene.work + "navro.pref.gz");
    const std::string said = scene.root + "strace.err";

    // The game is traced from its start: the child attaches strace to
    // itself before it becomes the game.
    const auto traced = [&] {
        const pid_t self = getpid();
        const std::string selfText = std::to_string(static_cast<long>(self));
        const pid_t tracer = fork();
        if (tracer == 0) {
            if (freopen(said.c_str(), "w", stderr) == nullptr) {
                _exit(127);
            }
            execl(STRACE, "strace", "-f", "-qq", "-o", "/dev/null", "-P", OPENED_NAME, "-e", "trace=openat",
                  "-e", HOLD_OPEN, "-p", selfText.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto giveUp = std::chrono::steady_clock::now() + ATTACH_PATIENCE;
        while (tracerOf(self) == 0 && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The leak check stops the process's threads the way a tracer does
        // and cannot while strace holds it.
        const char* options = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS",
               ((options != nullptr ? std::string(options) + ":" : "") + "detect_leaks=0").c_str(), 1);
        return tracerOf(self) != 0;
    };
    Outcome run;
    bool swapped = false;
    {
        FifoSwap swap(store, "navro.pref.gz", scene.root);
        run = runGame(scene, Ending::ON_REQUEST, traced);
        swapped = swap.swapped();
    }
    if (run.skipped) {
        std::ifstream in(said);
        GTEST_SKIP() << "strace may not attach to a process here: " << in.rdbuf();
    }
    ASSERT_TRUE(swapped) << "the game never opened its preference file";
    ASSERT_TRUE(run.exited) << "the game did not end: " << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    // The record read is the one the file held: the game saves it back
    // where the link stood, beside the FIFO it will not write into.
    const std::string saved = scene.work + "navro.pref.gz";
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(saved)));
    EXPECT_EQ(storedLanguage(saved), 0);
    EXPECT_TRUE(fs::is_fifo(store + "navro.pref.gz"));
}

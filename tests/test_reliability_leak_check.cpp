// The leak check of the sanitizer build: memory the game has SDL allocate
// and then loses is reported, though SDL's own code allocated it, and the
// suppressions the suite runs with do not hide it. Outside the sanitizer
// build there is no leak check to hold to this.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tools/program_runner.h"

using namespace reliability;

namespace {

// The options the sanitizer suite runs with, except that a leak ends the
// program with its own status instead of an abort.
constexpr int LEAK_STATUS = 23;

bool useTheSuiteLeakCheck() {
    const std::string suppressions = std::string("suppressions=") + NAVRO_SOURCE_DIR + "tests/lsan.supp";
    setenv("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0", 1);
    setenv("LSAN_OPTIONS",
           (suppressions + ":print_suppressions=0:exitcode=" + std::to_string(LEAK_STATUS)).c_str(), 1);
    return true;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool LEAK_CHECKED = true;
#else
constexpr bool LEAK_CHECKED = false;
#endif

// The word pictures of the first language, each one SDL surface.
int lostSurfaces(const std::string& errors) {
    const std::string said = "language change: ";
    const size_t at = errors.find(said);
    return at == std::string::npos ? -1 : std::atoi(errors.c_str() + at + said.size());
}

TEST(LeakCheck, WordPicturesLostAtALanguageChangeAreReported) {
    if (!LEAK_CHECKED) {
        GTEST_SKIP() << "only the AddressSanitizer build checks for leaks";
    }
    Scene scene = makeScene();
    Outcome run = runProgram(scene, "navro-language-change", {scene.data, "forget"}, Ending::BY_ITSELF,
                             useTheSuiteLeakCheck);
    ASSERT_TRUE(run.exited) << run.errors;
    const int lost = lostSurfaces(run.errors);
    ASSERT_EQ(lost, 18) << run.errors;
    EXPECT_EQ(run.status, LEAK_STATUS) << run.errors;
    EXPECT_NE(run.errors.find("ERROR: LeakSanitizer: detected memory leaks"), std::string::npos)
        << run.errors;
    // Each lost surface is one 1.2 surface record, with what it holds below.
    EXPECT_NE(run.errors.find("Direct leak of "), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(" in " + std::to_string(lost) + " object(s)"), std::string::npos) << run.errors;
}

TEST(LeakCheck, ALanguageChangeThatReleasesTheOldPicturesIsClean) {
    if (!LEAK_CHECKED) {
        GTEST_SKIP() << "only the AddressSanitizer build checks for leaks";
    }
    Scene scene = makeScene();
    Outcome run = runProgram(scene, "navro-language-change", {scene.data, "keep"}, Ending::BY_ITSELF,
                             useTheSuiteLeakCheck);
    ASSERT_TRUE(run.exited) << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(lostSurfaces(run.errors), 0) << run.errors;
    EXPECT_EQ(run.errors.find("LeakSanitizer"), std::string::npos) << run.errors;
}

}  // namespace

// The frame clock's pacing, the shrinking of the picture onto the display,
// and the menus' screenshot.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include <ostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "gfx/gfx.h"
#include "support/harness.h"

namespace {

// One frame to pace: work and sleep together make 16 ms, or sleep is 0 once the work alone reaches
// that.
struct PaceCase {
    Uint32 work;   // ms the loop's own work took since the last stamp
    Uint32 sleep;  // ms paceFrame is expected to wait
};

// GoogleTest finds this by its name and argument type and uses it to print the case when a test
// fails.
void PrintTo(const PaceCase& c, std::ostream* os) { *os << "work " << c.work << " ms"; }

class Pacing : public ::testing::TestWithParam<PaceCase> {};

TEST_P(Pacing, StretchesShortFramesTo16AndNeverShortensLongOnes) {
    initHeadlessVideo();
    ScriptedPlatform script(1000);
    // The current stamp is 1000 and the previous one 984. paceFrame has to move the 1000 into
    // previous: with 3 ms of work the script's clock goes to 1003, the wait adds 13, and current
    // becomes 1016.
    frameClock = {1000, 984};
    script.now += GetParam().work;
    paceFrame();
    EXPECT_EQ(frameClock.previous, 1000);
    // A frame that is long enough must not call the delay at all, not even with 0.
    EXPECT_EQ(script.delays, GetParam().sleep == 0 ? 0 : 1);
    EXPECT_EQ(script.now, 1000 + GetParam().work + GetParam().sleep);
    // The stamp is taken after the wait.
    EXPECT_EQ(frameClock.current, static_cast<int32_t>(script.now));
    EXPECT_GE(frameClock.current - frameClock.previous, 16);
}

INSTANTIATE_TEST_SUITE_P(Frames, Pacing,
                         ::testing::Values(PaceCase{0, 16}, PaceCase{3, 13}, PaceCase{15, 1}, PaceCase{16, 0},
                                           PaceCase{40, 0}));

TEST(Pacing, ALongFrameIsNotMadeUpByAShortOne) {
    initHeadlessVideo();
    ScriptedPlatform script(1000);
    frameClock = {1000, 984};
    script.now += 40;
    paceFrame();
    EXPECT_EQ(frameClock.current - frameClock.previous, 40);
    script.now += 3;
    paceFrame();
    // The second frame counts from 1040: its work ends at 1043 and a wait of 13 takes it to 1056.
    // The 24 ms overrun of the first is not caught up.
    EXPECT_EQ(frameClock.current - frameClock.previous, 16);
    EXPECT_EQ(script.delays, 1);
}

TEST(Pacing, AClockThatWentBackWaitsOneOrdinaryFrame) {
    initHeadlessVideo();
    ScriptedPlatform script(1000);
    // The stamp is ahead of the script's clock at 1000. Waiting until the stamp is 16 old would
    // stall for over 4 seconds.
    frameClock = {5000, 4984};
    paceFrame();
    EXPECT_EQ(script.now, 1016u);
    EXPECT_EQ(frameClock.current, 1016);
}

TEST(Present, ShrinksTheWholePictureByTwoAndAHalf) {
    initHeadlessVideo();
    fillRGB(LogicalScreen, 0x000000);
    SDL_Rect square = {100, 50, 100, 100};
    SDL_FillRect(LogicalScreen, &square, SDL_MapRGB(LogicalScreen->format, 0xF8, 0, 0));
    // The display starts green, so a pixel that presentFrame leaves out can't pass for the black
    // of the picture.
    fillRGB(VideoSurface, 0x00FC00);
    presentFrame();
    // The expected red is read back from the surface, since its pixel format may not hold 0xF8
    // exactly.
    const uint32_t red = pixelRGB(LogicalScreen, 100, 50);
    ASSERT_NE(red, 0u);
    // The square lands on video pixels 40..79 by 20..59.
    EXPECT_EQ(pixelRGB(VideoSurface, 40, 20), red);
    EXPECT_EQ(pixelRGB(VideoSurface, 79, 59), red);
    EXPECT_EQ(pixelRGB(VideoSurface, 39, 20), 0x000000u);
    EXPECT_EQ(pixelRGB(VideoSurface, 80, 59), 0x000000u);
    EXPECT_EQ(pixelRGB(VideoSurface, 40, 60), 0x000000u);
    // The whole display is covered.
    EXPECT_EQ(pixelRGB(VideoSurface, 319, 239), 0x000000u);
    EXPECT_EQ(pixelRGB(VideoSurface, 0, 0), 0x000000u);
}

// Lists the directory, hidden names included, so a leftover temporary file would show up. The
// directory must exist; readdir promises no order.
std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    closedir(d);
    return names;
}

TEST(Screenshot, PressedTwiceLeavesOneFullSizePictureOfTheLaterFrame) {
    initHeadlessVideo();
    std::string dir = makeTempDir();
    // saveScreenshot takes no path, so the test moves into its own directory to find the file.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    fillRGB(LogicalScreen, 0x0000F8);
    saveScreenshot();
    // The second frame has another colour, so the comparison with LogicalScreen below tells which
    // of the two was kept.
    fillRGB(LogicalScreen, 0x00FC00);
    saveScreenshot();
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"screenshot.bmp"});
    SDL_Surface* shot = SDL_LoadBMP((dir + "screenshot.bmp").c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 800);
    EXPECT_EQ(shot->h, 600);
    EXPECT_EQ(pixelRGB(shot, 400, 300), pixelRGB(LogicalScreen, 400, 300));
    SDL_FreeSurface(shot);
}

TEST(Screenshot, AnUnwritableDirectoryIsIgnored) {
    initHeadlessVideo();
    std::string dir = makeTempDir();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    ASSERT_EQ(mkdir("screenshot.bmp", 0755), 0);  // the name is taken by a directory
    saveScreenshot();
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"screenshot.bmp"});
}

TEST(Screenshot, ALinkUnderTheNameIsReplacedAndItsTargetLeftAlone) {
    initHeadlessVideo();
    std::string dir = makeTempDir();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    std::ofstream(dir + "target") << "the player's file";
    ASSERT_EQ(symlink((dir + "target").c_str(), "screenshot.bmp"), 0);
    saveScreenshot();
    struct stat info {};
    // lstat looks at the name itself; stat would follow a link and report a regular file even if
    // the link were still there.
    ASSERT_EQ(lstat("screenshot.bmp", &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    std::ifstream in(dir + "target");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "the player's file");
}

// Run in a child: the limit and the ignored signal stay there.
[[noreturn]] void screenshotsPastAFileSizeLimit(const std::string& dir) {
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error that the saving code can handle.
    signal(SIGXFSZ, SIG_IGN);
    // An 800 x 600 picture has 480000 pixels, far beyond 4096 bytes, so the file can't be
    // completed.
    rlimit small = {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &small);
    saveScreenshot();
    int32_t number = 0;
    const bool saved = saveNumberedScreenshot(number);
    // Leaves without running exit handlers or static destructors in the child. The code is 0 only
    // if the numbered save reported failure and neither save left a file.
    std::_Exit(!saved && filesIn(dir).empty() ? 0 : 1);
}

TEST(Screenshot, APictureBeyondTheFileSizeLimitLeavesNoFileBehind) {
    initHeadlessVideo();
    std::string dir = makeTempDir();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // The empty pattern accepts whatever the child prints; the exit code alone decides.
    EXPECT_EXIT(screenshotsPastAFileSizeLimit(dir), ::testing::ExitedWithCode(0), "");
}

}  // namespace

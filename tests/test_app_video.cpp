// Switching between window and full screen from the options screen.
#include <gtest/gtest.h>

#include "app/app.h"
#include "data/data.h"
#include "support/harness.h"

namespace {

// Paints the logical screen, toggles to full screen and back on a headless display, and checks
// after each switch that the flag flips and the picture drawn before is still there.
TEST(FullScreen, TogglesBothWaysAndKeepsAPictureToDrawOn) {
    initHeadlessVideo();
    preferences.fullScreen = 0;
    fillRGB(LogicalScreen, 0x00FC00);
    // The colour is read back rather than compared with 0x00FC00, so rounding by the surface's
    // pixel format cannot make the later checks fail.
    const uint32_t green = pixelRGB(LogicalScreen, 10, 10);

    ASSERT_TRUE(toggleFullScreen());
    EXPECT_EQ(preferences.fullScreen, 1);
    ASSERT_NE(VideoSurface, nullptr);
    EXPECT_EQ(VideoSurface->w, VIDEO_WIDTH);
    EXPECT_EQ(VideoSurface->h, VIDEO_HEIGHT);
    ASSERT_NE(LogicalScreen, nullptr);
    EXPECT_EQ(LogicalScreen->w, LOGICAL_WIDTH);
    EXPECT_EQ(LogicalScreen->format->BitsPerPixel, VideoSurface->format->BitsPerPixel);
    EXPECT_EQ(LogicalScreen->format->Rmask, VideoSurface->format->Rmask);
    EXPECT_EQ(pixelRGB(LogicalScreen, 10, 10), green);

    // The picture still reaches the display in the new mode.
    presentFrame();
    EXPECT_EQ(pixelRGB(VideoSurface, 4, 4), pixelRGB(LogicalScreen, 10, 10));

    ASSERT_TRUE(toggleFullScreen());
    EXPECT_EQ(preferences.fullScreen, 0);
    EXPECT_EQ(VideoSurface->w, VIDEO_WIDTH);
    EXPECT_EQ(pixelRGB(LogicalScreen, 10, 10), green);
}

}  // namespace

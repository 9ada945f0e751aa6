// What the full-detail window itself holds, read from SDL 2's window under
// the SDL 1.2 layer: the picture 1:1, sharp at a whole scale, smoothed at
// one and a half times as a linear filter smooths it, and after a frame
// that changed only a small part, still the whole picture everywhere.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "data/data.h"
#include "platform/platform_local.h"
#include "support/harness.h"

namespace {

// The first members of SDL 2's surface, as far as the pixels.
struct Sdl2Surface {
    uint32_t flags;
    const void* format;
    int w;
    int h;
    int pitch;
    void* pixels;
};

// SDL 2 numbers its windows from 1; the game has one.
constexpr uint32_t WINDOW_IDS_SEARCHED = 64;
// A pixel's colour, without the byte SDL leaves aside.
constexpr uint32_t RGB = 0xFFFFFF;

// The pixels of the game's window, as SDL 2 holds them (0xRRGGBB each).
struct WindowPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;
    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

WindowPixels readWindow() {
    WindowPixels seen;
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) {
        return seen;
    }
    auto fromId = reinterpret_cast<void* (*)(uint32_t)>(dlsym(library, "SDL_GetWindowFromID"));
    auto surfaceOf = reinterpret_cast<Sdl2Surface* (*)(void*)>(dlsym(library, "SDL_GetWindowSurface"));
    for (uint32_t id = 1; id <= WINDOW_IDS_SEARCHED && seen.width == 0; ++id) {
        void* window = fromId(id);
        const Sdl2Surface* s = window == nullptr ? nullptr : surfaceOf(window);
        if (s == nullptr) {
            continue;
        }
        seen.width = s->w;
        seen.height = s->h;
        for (int y = 0; y < s->h; ++y) {
            const auto* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                seen.rgb.push_back(row[x] & RGB);
            }
        }
    }
    dlclose(library);
    return seen;
}

// A picture no smoothing could pass off as another: every pixel its own,
// from a plain linear congruential sequence.
constexpr uint32_t NOISE_MULTIPLIER = 1103515245u;
constexpr uint32_t NOISE_INCREMENT = 12345u;
constexpr int NOISE_SHIFT = 8;
uint32_t noise = NOISE_INCREMENT;
void paintNoise(SDL_Surface* picture, const SDL_Rect& area) {
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            noise = noise * NOISE_MULTIPLIER + NOISE_INCREMENT;
            auto* row =
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(picture->pixels) + y * picture->pitch);
            row[x] = (noise >> NOISE_SHIFT) & RGB;
        }
    }
}

// One channel of a window pixel as a linear filter over pixel centres
// makes it, the edge pixels standing for what lies beyond.
double filtered(SDL_Surface* picture, double scale, int wx, int wy, int shift) {
    const auto coordinate = [scale](int w, int size, int& first, double& part) {
        double c = (w + 0.5) / scale - 0.5;
        c = c < 0 ? 0 : c;
        first = static_cast<int>(std::floor(c));
        part = c - first;
        if (first >= size - 1) {
            first = size - 1;
            part = 0;
        }
    };
    int x = 0;
    int y = 0;
    double fx = 0;
    double fy = 0;
    coordinate(wx, picture->w, x, fx);
    coordinate(wy, picture->h, y, fy);
    const int x1 = x + 1 < picture->w ? x + 1 : x;
    const int y1 = y + 1 < picture->h ? y + 1 : y;
    const auto level = [&](int px, int py) {
        return static_cast<double>((pixelRGB(picture, px, py) >> shift) & 0xFF);
    };
    return (level(x, y) * (1 - fx) + level(x1, y) * fx) * (1 - fy) +
           (level(x, y1) * (1 - fx) + level(x1, y1) * fx) * fy;
}

// The window pixels that differ from `picture` scaled `scale` times,
// sharply or smoothed (by more than one level of a channel).
int pixelsAmiss(SDL_Surface* picture, const WindowPixels& window, double scale, bool smoothed) {
    int amiss = 0;
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            const uint32_t seen = window.at(x, y);
            if (!smoothed) {
                const auto source = [scale](int w) { return static_cast<int>(w / scale); };
                amiss += seen != pixelRGB(picture, source(x), source(y)) ? 1 : 0;
                continue;
            }
            for (int shift = 0; shift <= 16; shift += 8) {
                if (std::fabs(static_cast<double>((seen >> shift) & 0xFF) -
                              filtered(picture, scale, x, y, shift)) > 1.0) {
                    ++amiss;
                    break;
                }
            }
        }
    }
    return amiss;
}

struct WindowCase {
    const char* scale;
    double factor;
    const char* method;
};

class FullDetailWindow : public ::testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override {
        VideoSwitchUnchecked unchecked;
        initHeadlessVideo();
        preferences.fullScreen = 0;
        presentation = PRESENT_FULL_DETAIL;
        setenv("SDL12COMPAT_WINDOW_SCALING", GetParam().scale, 1);
        setenv("SDL12COMPAT_SCALE_METHOD", GetParam().method, 1);
        ASSERT_TRUE(scaleNextModeWith(GetParam().method));
        ASSERT_NE(openVideoMode(false), nullptr);
        ASSERT_TRUE(matchLogicalScreenToVideo());
    }
    void TearDown() override {
        VideoSwitchUnchecked unchecked;
        unsetenv("SDL12COMPAT_WINDOW_SCALING");
        setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 1);
        scaleNextModeWith("nearest");
        presentation = PRESENT_HANDHELD;
        openVideoMode(false);
        matchLogicalScreenToVideo();
    }
};

TEST_P(FullDetailWindow, HoldsTheWholePictureAfterEveryFrame) {
    const WindowCase& c = GetParam();
    const bool smoothed = std::strcmp(c.method, "linear") == 0;
    const SDL_Rect whole = {0, 0, LOGICAL_WIDTH, LOGICAL_HEIGHT};
    paintNoise(LogicalScreen, whole);
    presentFrame();
    WindowPixels window = readWindow();
    ASSERT_EQ(window.width, static_cast<int>(LOGICAL_WIDTH * c.factor));
    ASSERT_EQ(window.height, static_cast<int>(LOGICAL_HEIGHT * c.factor));
    EXPECT_EQ(pixelsAmiss(LogicalScreen, window, c.factor, smoothed), 0);

    // Frames that change a little, at odd places, at the corners, across
    // and along the edges of the pieces the game compares, or nothing at all: each leaves exactly what
    // a frame drawn whole leaves.
    const SDL_Rect changes[] = {
        {101, 57, 5, 3}, {799, 599, 1, 1}, {0, 0, 1, 1}, {31, 23, 2, 2},
        {32, 24, 1, 1},  {63, 47, 1, 1},   {0, 0, 0, 0}, {250, 100, 400, 300},
    };
    for (const SDL_Rect& change : changes) {
        paintNoise(LogicalScreen, change);
        presentFrame();
        const WindowPixels afterChange = readWindow();
        presentWholeNextFrame();
        presentFrame();
        const WindowPixels drawnWhole = readWindow();
        EXPECT_TRUE(afterChange.rgb == drawnWhole.rgb)
            << "after a change at " << change.x << "," << change.y << " " << change.w << "x" << change.h;
        EXPECT_EQ(pixelsAmiss(LogicalScreen, afterChange, c.factor, smoothed), 0)
            << "after a change at " << change.x << "," << change.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, FullDetailWindow,
                         ::testing::Values(WindowCase{"1", 1.0, "nearest"}, WindowCase{"2", 2.0, "nearest"},
                                           WindowCase{"1.5", 1.5, "linear"}));

// The handheld display in a sharp window of a whole number of times its
// size, drawn by the game: the same pixels as SDL_Flip shows, after frames
// that change a few pixels, a large part or nothing.
constexpr int DISPLAY_PIXEL_BITS = 16;
void paintDisplayNoise(SDL_Surface* display, const SDL_Rect& area) {
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(display->pixels) + y * display->pitch);
        for (int x = area.x; x < area.x + area.w; ++x) {
            noise = noise * NOISE_MULTIPLIER + NOISE_INCREMENT;
            row[x] = static_cast<uint16_t>(noise >> DISPLAY_PIXEL_BITS);
        }
    }
}

// Every 565 pixel as SDL itself converts it to 24 bits (which is not
// quite each channel's high bits repeated into its low ones: SDL's green
// differs at some levels).
constexpr int PIXEL_VALUES = 1 << DISPLAY_PIXEL_BITS;
constexpr int VALUES_SIDE = 256;
std::vector<uint32_t> convertedBySdl() {
    SDL_Surface* from = SDL_CreateRGBSurface(SDL_SWSURFACE, VALUES_SIDE, VALUES_SIDE, DISPLAY_PIXEL_BITS,
                                             0xF800, 0x07E0, 0x001F, 0);
    SDL_Surface* to =
        SDL_CreateRGBSurface(SDL_SWSURFACE, VALUES_SIDE, VALUES_SIDE, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    std::vector<uint32_t> converted(PIXEL_VALUES);
    for (int value = 0; value < PIXEL_VALUES; ++value) {
        auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(from->pixels) +
                                                (value / VALUES_SIDE) * from->pitch);
        row[value % VALUES_SIDE] = static_cast<uint16_t>(value);
    }
    SDL_BlitSurface(from, nullptr, to, nullptr);
    for (int value = 0; value < PIXEL_VALUES; ++value) {
        converted[value] = pixelRGB(to, value % VALUES_SIDE, value / VALUES_SIDE);
    }
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    return converted;
}

int pixelsAmissFromDisplay(const SDL_Surface* display, const WindowPixels& window, int scale) {
    static const std::vector<uint32_t> converted = convertedBySdl();
    int amiss = 0;
    for (int y = 0; y < window.height; ++y) {
        const auto* row = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(display->pixels) +
                                                            (y / scale) * display->pitch);
        for (int x = 0; x < window.width; ++x) {
            amiss += window.at(x, y) != converted[row[x / scale]] ? 1 : 0;
        }
    }
    return amiss;
}

class HandheldWindow : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        VideoSwitchUnchecked unchecked;
        initHeadlessVideo();
        preferences.fullScreen = 0;
        presentation = PRESENT_HANDHELD;
        setenv("SDL12COMPAT_WINDOW_SCALING", std::to_string(GetParam()).c_str(), 1);
        setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 1);
        ASSERT_TRUE(scaleNextModeWith("nearest"));
        ASSERT_NE(openVideoMode(false), nullptr);
        ASSERT_TRUE(matchLogicalScreenToVideo());
    }
    void TearDown() override {
        VideoSwitchUnchecked unchecked;
        unsetenv("SDL12COMPAT_WINDOW_SCALING");
        openVideoMode(false);
        matchLogicalScreenToVideo();
    }
};

TEST_P(HandheldWindow, ShowsWhatTheFlipShowsAfterEveryFrame) {
    const int scale = GetParam();
    SDL_Surface* display = VideoSurface;
    // Every pixel value once, then noise.
    paintDisplayNoise(display, {0, 0, VIDEO_WIDTH, VIDEO_HEIGHT});
    for (int value = 0; value < PIXEL_VALUES; ++value) {
        auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(display->pixels) +
                                                (value / VIDEO_WIDTH) * display->pitch);
        row[value % VIDEO_WIDTH] = static_cast<uint16_t>(value);
    }
    presentWholeNextFrame();
    ASSERT_TRUE(presentHandheldWindow(display));
    const WindowPixels drawn = readWindow();
    ASSERT_EQ(SDL_Flip(display), 0);
    const WindowPixels flipped = readWindow();
    ASSERT_EQ(flipped.width, VIDEO_WIDTH * scale);
    ASSERT_EQ(flipped.height, VIDEO_HEIGHT * scale);
    EXPECT_EQ(pixelsAmissFromDisplay(display, flipped, scale), 0);
    EXPECT_TRUE(drawn.rgb == flipped.rgb);

    const SDL_Rect changes[] = {
        {101, 57, 5, 3}, {319, 239, 1, 1}, {0, 0, 1, 1}, {0, 0, 0, 0}, {20, 10, 300, 200},
    };
    for (const SDL_Rect& change : changes) {
        paintDisplayNoise(display, change);
        ASSERT_TRUE(presentHandheldWindow(display));
        const WindowPixels afterChange = readWindow();
        ASSERT_EQ(SDL_Flip(display), 0);
        const WindowPixels byFlip = readWindow();
        presentWholeNextFrame();
        ASSERT_TRUE(presentHandheldWindow(display));
        const WindowPixels drawnWhole = readWindow();
        EXPECT_TRUE(afterChange.rgb == byFlip.rgb)
            << "after a change at " << change.x << "," << change.y << " " << change.w << "x" << change.h;
        EXPECT_TRUE(afterChange.rgb == drawnWhole.rgb)
            << "after a change at " << change.x << "," << change.y << " " << change.w << "x" << change.h;
    }

    // Through the frame itself, the window follows the display.
    paintDisplayNoise(display, {40, 30, 8, 8});
    presentFrame();
    EXPECT_EQ(pixelsAmissFromDisplay(display, readWindow(), scale), 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, HandheldWindow, ::testing::Values(2, 4));

}  // namespace

// The game's own shrink, its blits by runs and its drawing through the
// display's samples show the player exactly the picture SDL's own calls
// give: a scripted tour of the real game on the shipped data (menus, play
// on the largest level, the in-game menu, the options, the scores, the
// editor) is played three ways, each in a fresh process: drawing only the
// display's samples, drawing the whole picture with the fast ways, and
// with SDL_SoftStretch and SDL_UpperBlit alone. Every frame on the display
// and every screenshot the tour takes (whole 800 x 600 pictures) are
// compared. ctest runs this test a second time on the classic SDL 1.2
// library.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/app.h"
#include "data/data.h"
#include "editor/editor.h"
#include "game/game.h"
#include "gfx/gfx.h"
#include "platform/platform_local.h"
#include "screens/screens.h"
#include "support/harness.h"

namespace {

constexpr Uint32 START = 1000;
// The largest level of the pack, with the most items on its board.
constexpr int32_t LARGEST_LEVEL = 31;
constexpr uint64_t FNV_OFFSET = 14695981039346656037ull;
constexpr uint64_t FNV_PRIME = 1099511628211ull;

std::vector<uint64_t>* shownFrames = nullptr;
void (*scriptedDelay)(Uint32) = nullptr;

uint64_t hashBytes(const std::vector<char>& bytes) {
    uint64_t h = FNV_OFFSET;
    for (char c : bytes) {
        h = (h ^ static_cast<uint8_t>(c)) * FNV_PRIME;
    }
    return h;
}

// The screenshots the leg took in the working directory, by name, hashed
// and then removed, so that the next leg's are its own.
void takeScreenshots(std::vector<uint64_t>& pictures) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(".")) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.rfind("screenshot", 0) == 0 && name.size() > 4 &&
                name.substr(name.size() - 4) == ".bmp") {
                names.push_back(name);
            }
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::ifstream in(name, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        pictures.push_back(hashBytes(bytes) ^ bytes.size());
        std::remove(name.c_str());
    }
}

uint64_t hashDisplay() {
    uint64_t h = FNV_OFFSET;
    SDL_Surface* s = VideoSurface;
    const int rowBytes = s->w * s->format->BytesPerPixel;
    for (int y = 0; y < s->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < rowBytes; ++x) {
            h = (h ^ row[x]) * FNV_PRIME;
        }
    }
    return h;
}

// Every loop sleeps once per frame after the frame before was presented:
// the display is read there.
void hashingDelay(Uint32 ms) {
    shownFrames->push_back(hashDisplay());
    scriptedDelay(ms);
}

// One screen of the tour: its keys and clicks are put on the script, the
// screen runs until the script's window closes, and its frames are kept.
struct Leg {
    GameState (*run)();
    void (*script)(ScriptedPlatform& p, Uint32 t);
};

void arrows(ScriptedPlatform& p, Uint32 t, std::initializer_list<SDLKey> keys) {
    for (SDLKey k : keys) {
        p.keyPress(t, k);
        t += 180;
    }
}

const Leg TOUR[] = {
    {[] { return runMainMenu(menuState); },
     [](ScriptedPlatform& p, Uint32 t) {
         arrows(p, t + 200, {SDLK_DOWN, SDLK_DOWN, SDLK_UP, SDLK_DOWN, SDLK_DOWN});
         p.keyPress(t + 1300, SDLK_F12);
         p.mouseMove(t + 1400, 160, 90);
         p.mouseMove(t + 1700, 160, 150);
         p.quitAt(t + 2200);
     }},
    {[] { return runStartChoice(menuState); },
     [](ScriptedPlatform& p, Uint32 t) {
         arrows(p, t + 200, {SDLK_DOWN, SDLK_RIGHT, SDLK_RIGHT, SDLK_LEFT});
         p.quitAt(t + 1400);
     }},
    {[] { return runDifficultyMenu(menuState); },
     [](ScriptedPlatform& p, Uint32 t) {
         arrows(p, t + 200, {SDLK_DOWN, SDLK_DOWN});
         p.quitAt(t + 900);
     }},
    {[] {
         preferences.currentLevel = LARGEST_LEVEL;
         return runPlayLoop(gameSession);
     },
     [](ScriptedPlatform& p, Uint32 t) {
         p.keyPress(t + 300, SDLK_RETURN);
         arrows(p, t + 1500, {SDLK_LEFT, SDLK_UP, SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT, SDLK_UP});
         p.keyPress(t + 2600, SDLK_F12);
         p.keyPress(t + 4000, SDLK_h, 'h');
         p.keyPress(t + 4200, SDLK_F12);
         p.mouseDown(t + 4500, 100, 100);
         p.mouseUp(t + 4550, 100, 100);
         // The in-game menu over the game, then back to play.
         p.keyPress(t + 6000, SDLK_ESCAPE);
         arrows(p, t + 6400, {SDLK_DOWN, SDLK_DOWN, SDLK_UP, SDLK_UP});
         p.keyPress(t + 7400, SDLK_RETURN, 13);
         p.keyPress(t + 7800, SDLK_SPACE, ' ');
         p.keyPress(t + 9000, SDLK_F12);
         p.quitAt(t + 11000);
     }},
    {[] { return runInGameMenu(menuState); },
     [](ScriptedPlatform& p, Uint32 t) {
         arrows(p, t + 200, {SDLK_DOWN, SDLK_UP});
         p.keyPress(t + 600, SDLK_F12);
         p.quitAt(t + 800);
     }},
    {[] { return runOptionsMenu(menuState); },
     [](ScriptedPlatform& p, Uint32 t) {
         arrows(p, t + 200, {SDLK_LEFT, SDLK_DOWN, SDLK_RIGHT, SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT});
         p.quitAt(t + 1800);
     }},
    {[] { return runScoreScreen(menuState, false); },
     [](ScriptedPlatform& p, Uint32 t) { p.quitAt(t + 800); }},
    {[] {
         preferences.score = 1234;
         return runScoreScreen(menuState, true);
     },
     [](ScriptedPlatform& p, Uint32 t) {
         p.typeText(t + 300, "Navro");
         p.quitAt(t + 1500);
     }},
    {[] { return runLevelEditor(levelEditor, LARGEST_LEVEL); },
     [](ScriptedPlatform& p, Uint32 t) {
         p.keyPress(t + 200, SDLK_a, 'a');
         p.mouseDown(t + 400, 40, 40);
         p.mouseMove(t + 500, 80, 40);
         p.mouseMove(t + 600, 80, 80);
         p.mouseUp(t + 700, 80, 80);
         p.keyPress(t + 900, SDLK_z, 'z');
         p.mouseDown(t + 1000, 120, 120);
         p.mouseUp(t + 1050, 120, 120);
         p.keyPress(t + 1200, SDLK_p, 'p');
         p.keyPress(t + 1300, SDLK_p, 'p');
         arrows(p, t + 1400, {SDLK_LEFT, SDLK_DOWN});
         p.keyPress(t + 1800, SDLK_PAGEDOWN);
         p.quitAt(t + 2400);
     }},
};

// The three ways of drawing the tour.
enum Way { SAMPLES_ONLY, WHOLE_PICTURE, SDL_ALONE };

// The whole tour in this process, drawn one way; the hashes of every frame
// shown, then those of the screenshots taken.
std::vector<uint64_t> playTour(Way way) {
    enableOwnShrink(way != SDL_ALONE);
    enableRunBlits(way != SDL_ALONE);
    initHeadlessVideo();
    enableSampledDrawing(way == SAMPLES_ONLY);
    const std::string dir = makeTempDir();
    if (chdir(dir.c_str()) != 0) {
        return {};
    }
    std::snprintf(baseDirectory, sizeof baseDirectory, "%s", NAVRO_GAMEDATA_DIR);
    loadPreferences();
    preferences.language = 0;
    if (!loadGraphics() || !loadLevels(levelPack)) {
        return {};
    }
    std::vector<uint64_t> frames, pictures;
    shownFrames = &frames;
    Uint32 t = START;
    for (const Leg& leg : TOUR) {
        ScriptedPlatform p(t);
        scriptedDelay = platform.delay;
        platform.delay = hashingDelay;
        leg.script(p, t);
        p.deadline = t + 60000;
        resetPointer();
        frameClock.current = frameClock.previous = static_cast<int32_t>(t);
        std::srand(t);
        leg.run();
        frames.push_back(hashDisplay());
        takeScreenshots(pictures);
        t = p.now + 1000;
    }
    shownFrames = nullptr;
    // Their count first, so that the parent can tell them apart.
    frames.push_back(pictures.size());
    frames.insert(frames.end(), pictures.begin(), pictures.end());
    return frames;
}

struct Tour {
    std::vector<uint64_t> frames;
    std::vector<uint64_t> pictures;
};

// Plays the tour in a child process and reads its hashes back.
Tour tourInChild(Way way) {
    int channel[2];
    if (pipe(channel) != 0) {
        return {};
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const std::vector<uint64_t> frames = playTour(way);
        const size_t bytes = frames.size() * sizeof(uint64_t);
        [[maybe_unused]] ssize_t written = write(channel[1], frames.data(), bytes);
        _exit(0);
    }
    close(channel[1]);
    std::vector<uint64_t> frames;
    uint64_t h;
    while (read(channel[0], &h, sizeof h) == static_cast<ssize_t>(sizeof h)) {
        frames.push_back(h);
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Tour tour;
    size_t pictures = 0;
    // The count of the screenshots stands before their hashes.
    for (size_t k = 0; k < frames.size(); ++k) {
        if (frames.size() - k - 1 == frames[k]) {
            pictures = static_cast<size_t>(frames[k]);
            tour.frames.assign(frames.begin(), frames.begin() + static_cast<ptrdiff_t>(k));
            tour.pictures.assign(frames.begin() + static_cast<ptrdiff_t>(k) + 1, frames.end());
            break;
        }
    }
    EXPECT_EQ(tour.pictures.size(), pictures);
    return tour;
}

// The frames where two ways differ: how many, and the first.
struct Difference {
    size_t count = 0;
    size_t first = 0;
};

Difference differences(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
    Difference d;
    d.first = b.size();
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i]) {
            ++d.count;
            d.first = d.first < i ? d.first : i;
        }
    }
    return d;
}

}  // namespace

TEST(PictureIdentity, EveryFrameAndScreenshotOfATourIsTheSameDrawnThroughTheSamplesWholeOrBySdlAlone) {
    const SDL_version* linked = SDL_Linked_Version();
    std::printf("linked SDL %d.%d.%d\n", linked->major, linked->minor, linked->patch);
    const Tour sampled = tourInChild(SAMPLES_ONLY);
    const Tour whole = tourInChild(WHOLE_PICTURE);
    const Tour plain = tourInChild(SDL_ALONE);
    // One figure for the whole tour, to compare builds and processors by.
    uint64_t digest = FNV_OFFSET;
    for (const std::vector<uint64_t>* part : {&plain.frames, &plain.pictures}) {
        for (uint64_t h : *part) {
            digest = (digest ^ h) * FNV_PRIME;
        }
    }
    std::printf("tour digest %016llx\n", static_cast<unsigned long long>(digest));
    // Menus, some seconds of play and the editor: hundreds of frames.
    ASSERT_GT(plain.frames.size(), 500u);
    ASSERT_EQ(whole.frames.size(), plain.frames.size());
    ASSERT_EQ(sampled.frames.size(), plain.frames.size());
    const Difference fast = differences(whole.frames, plain.frames);
    EXPECT_EQ(fast.count, 0u) << "whole picture, first differing frame: " << fast.first << " of "
                              << plain.frames.size();
    const Difference samples = differences(sampled.frames, plain.frames);
    EXPECT_EQ(samples.count, 0u) << "through the samples, first differing frame: " << samples.first << " of "
                                 << plain.frames.size();
    // The F12 pictures of the menus and of play, byte for byte.
    EXPECT_EQ(plain.pictures.size(), 5u);
    EXPECT_EQ(whole.pictures, plain.pictures);
    EXPECT_EQ(sampled.pictures, plain.pictures);
    // The tour is not a still picture.
    std::vector<uint64_t> distinct = plain.frames;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_GT(distinct.size(), 200u);
}

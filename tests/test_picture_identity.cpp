// The game's own shrink and its blits by runs show the player exactly the
// picture SDL's own calls give: a scripted tour of the real game on the
// shipped data (menus, play on the largest level, the in-game menu, the
// options, the scores, the editor) is played twice, once with the fast
// ways and once with SDL_SoftStretch and SDL_UpperBlit alone, each in a
// fresh process, and every frame on the display is compared. ctest runs
// this test a second time on the classic SDL 1.2 library.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/app.h"
#include "app/app_local.h"
#include "data/data.h"
#include "editor/editor.h"
#include "game/game.h"
#include "gfx/gfx.h"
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
         p.keyPress(t + 4000, SDLK_h, 'h');
         p.mouseDown(t + 4500, 100, 100);
         p.mouseUp(t + 4550, 100, 100);
         // The in-game menu over the game, then back to play.
         p.keyPress(t + 6000, SDLK_ESCAPE);
         arrows(p, t + 6400, {SDLK_DOWN, SDLK_DOWN, SDLK_UP, SDLK_UP});
         p.keyPress(t + 7400, SDLK_RETURN, 13);
         p.keyPress(t + 7800, SDLK_SPACE, ' ');
         p.quitAt(t + 11000);
     }},
    {[] { return runInGameMenu(menuState); },
     [](ScriptedPlatform& p, Uint32 t) {
         arrows(p, t + 200, {SDLK_DOWN, SDLK_UP});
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

// The whole tour in this process, the fast ways on or off; the hashes of
// every frame shown.
std::vector<uint64_t> playTour(bool fast) {
    enableOwnShrink(fast);
    enableRunBlits(fast);
    initHeadlessVideo();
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
    std::vector<uint64_t> frames;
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
        t = p.now + 1000;
    }
    shownFrames = nullptr;
    return frames;
}

// Plays the tour in a child process and reads its hashes back.
std::vector<uint64_t> tourInChild(bool fast) {
    int channel[2];
    if (pipe(channel) != 0) {
        return {};
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const std::vector<uint64_t> frames = playTour(fast);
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
    return frames;
}

}  // namespace

TEST(PictureIdentity, EveryFrameOfAToursIsTheSameWithTheFastWaysAsWithSdlAlone) {
    const SDL_version* linked = SDL_Linked_Version();
    std::printf("linked SDL %d.%d.%d\n", linked->major, linked->minor, linked->patch);
    const std::vector<uint64_t> fast = tourInChild(true);
    const std::vector<uint64_t> plain = tourInChild(false);
    // Menus, some seconds of play and the editor: hundreds of frames.
    ASSERT_GT(plain.size(), 500u);
    ASSERT_EQ(fast.size(), plain.size());
    size_t differing = 0, first = plain.size();
    for (size_t i = 0; i < plain.size(); ++i) {
        if (fast[i] != plain[i]) {
            ++differing;
            first = first < i ? first : i;
        }
    }
    EXPECT_EQ(differing, 0u) << "first differing frame: " << first << " of " << plain.size();
    // The tour is not a still picture.
    std::vector<uint64_t> distinct = plain;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_GT(distinct.size(), 200u);
}

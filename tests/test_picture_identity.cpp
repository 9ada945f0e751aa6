// The game's own shrink and its blits by runs show the player exactly the
// picture SDL's own calls give: a scripted tour of the real game on the
// shipped data (menus, play on the largest level, the in-game menu, the
// options, the scores, the editor) is played twice, once with the fast
// ways and once with SDL_SoftStretch and SDL_UpperBlit alone, each in a
// fresh process, and every frame on the display is compared. With
// sdl12-compat, SDL 2's dummy display can also save every picture it is
// handed as a file, which holds the presents of only the changed
// rectangles to what the display holds: every picture the window shows
// must be one of the display's frames, in the same order. (sdl12-compat
// hands pictures on at most once per screen refresh and the rest at the
// next poll of the queue, so on the quick tour the window skips many
// frames; a frame where nothing changed is not presented at all.) ctest
// runs this test a second time on the classic SDL 1.2 library.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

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

// SDL 2's dummy display writes each picture it shows as
// SDL_window<id>-<number>.bmp in the working directory when asked to.
const char SAVE_FRAMES_HINT[] = "SDL_VIDEO_DUMMY_SAVE_FRAMES";
const char WINDOW_FRAME_PREFIX[] = "SDL_window";

struct Tour {
    std::vector<uint64_t> display;  // every frame of VideoSurface
    // Every state of VideoSurface any present could have shown: it is read
    // at every poll of the queue too, where sdl12-compat presents what it
    // held back, and right after the screens' own extra presents.
    std::vector<uint64_t> states;
    std::vector<uint64_t> window;  // every picture the window was shown
};

Tour* tour = nullptr;
void (*scriptedDelay)(Uint32) = nullptr;
int (*scriptedPoll)(SDL_Event*) = nullptr;

uint64_t hashBytes(uint64_t h, const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        h = (h ^ bytes[i]) * FNV_PRIME;
    }
    return h;
}

uint64_t hashDisplay() {
    uint64_t h = FNV_OFFSET;
    SDL_Surface* s = VideoSurface;
    const size_t rowBytes = static_cast<size_t>(s->w) * s->format->BytesPerPixel;
    for (int y = 0; y < s->h; ++y) {
        h = hashBytes(h, static_cast<const uint8_t*>(s->pixels) + y * s->pitch, rowBytes);
    }
    return h;
}

// A saved window picture, taken back to the display's 565 layout (the
// window holds each channel's bits at its top) and hashed as hashDisplay
// hashes the display; 0 when it cannot be read.
uint64_t hashWindowPicture(const char* name) {
    SDL_Surface* picture = SDL_LoadBMP(name);
    if (picture == nullptr || VideoSurface == nullptr || picture->w != VideoSurface->w ||
        picture->h != VideoSurface->h) {
        SDL_FreeSurface(picture);
        return 0;
    }
    SDL_Surface* shown = SDL_ConvertSurface(picture, VideoSurface->format, SDL_SWSURFACE);
    SDL_FreeSurface(picture);
    if (shown == nullptr) {
        return 0;
    }
    uint64_t h = FNV_OFFSET;
    const size_t rowBytes = static_cast<size_t>(shown->w) * shown->format->BytesPerPixel;
    for (int y = 0; y < shown->h; ++y) {
        h = hashBytes(h, static_cast<const uint8_t*>(shown->pixels) + y * shown->pitch, rowBytes);
    }
    SDL_FreeSurface(shown);
    return h;
}

// Hashes, in order, and removes the window's pictures saved so far.
void collectWindowFrames() {
    std::vector<std::string> names;
    if (DIR* dir = opendir(".")) {
        while (dirent* entry = readdir(dir)) {
            if (std::strncmp(entry->d_name, WINDOW_FRAME_PREFIX, sizeof WINDOW_FRAME_PREFIX - 1) == 0) {
                names.push_back(entry->d_name);
            }
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        tour->window.push_back(hashWindowPicture(name.c_str()));
        std::remove(name.c_str());
    }
}

// Every loop sleeps once per frame after the frame before was presented:
// the display is read there.
void noteState(uint64_t state) {
    if (tour->states.empty() || tour->states.back() != state) {
        tour->states.push_back(state);
    }
}

void hashingDelay(Uint32 ms) {
    tour->display.push_back(hashDisplay());
    noteState(tour->display.back());
    collectWindowFrames();
    scriptedDelay(ms);
}

int hashingPoll(SDL_Event* event) {
    noteState(hashDisplay());
    const int got = scriptedPoll(event);
    collectWindowFrames();
    return got;
}

// The same pictures in a row count once.
std::vector<uint64_t> withoutRepeats(std::vector<uint64_t> frames) {
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    return frames;
}

// Whether every picture of `part` comes in `whole`, in the same order.
bool inOrderWithin(const std::vector<uint64_t>& part, const std::vector<uint64_t>& whole) {
    size_t at = 0;
    for (uint64_t picture : part) {
        while (at < whole.size() && whole[at] != picture) {
            ++at;
        }
        if (at == whole.size()) {
            return false;
        }
        ++at;
    }
    return true;
}

bool compatLinked() {
    const SDL_version* linked = SDL_Linked_Version();
    return linked->major == 1 && linked->minor == 2 && linked->patch >= 50;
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
Tour playTour(bool fast) {
    enableOwnShrink(fast);
    enableRunBlits(fast);
    initHeadlessVideo();
    const std::string dir = makeTempDir();
    if (chdir(dir.c_str()) != 0) {
        return {};
    }
    // Only the fast ways present less than the whole display.
    if (fast) {
        setenv(SAVE_FRAMES_HINT, "1", 1);
    }
    std::snprintf(baseDirectory, sizeof baseDirectory, "%s", NAVRO_GAMEDATA_DIR);
    loadPreferences();
    preferences.language = 0;
    if (!loadGraphics() || !loadLevels(levelPack)) {
        return {};
    }
    Tour frames;
    tour = &frames;
    // The loading animation's pictures came before the display is read.
    collectWindowFrames();
    frames.window.clear();
    Uint32 t = START;
    for (const Leg& leg : TOUR) {
        ScriptedPlatform p(t);
        scriptedDelay = platform.delay;
        platform.delay = hashingDelay;
        scriptedPoll = platform.pollEvent;
        platform.pollEvent = hashingPoll;
        leg.script(p, t);
        p.deadline = t + 60000;
        resetPointer();
        frameClock.current = frameClock.previous = static_cast<int32_t>(t);
        std::srand(t);
        leg.run();
        frames.display.push_back(hashDisplay());
        collectWindowFrames();
        t = p.now + 1000;
    }
    unsetenv(SAVE_FRAMES_HINT);
    tour = nullptr;
    return frames;
}

void writeHashes(int fd, const std::vector<uint64_t>& hashes) {
    const uint64_t count = hashes.size();
    [[maybe_unused]] ssize_t a = write(fd, &count, sizeof count);
    [[maybe_unused]] ssize_t b = write(fd, hashes.data(), hashes.size() * sizeof(uint64_t));
}

std::vector<uint64_t> readHashes(int fd) {
    uint64_t count = 0;
    std::vector<uint64_t> hashes;
    if (read(fd, &count, sizeof count) != static_cast<ssize_t>(sizeof count)) {
        return hashes;
    }
    uint64_t h;
    while (hashes.size() < count && read(fd, &h, sizeof h) == static_cast<ssize_t>(sizeof h)) {
        hashes.push_back(h);
    }
    return hashes;
}

// Plays the tour in a child process and reads its hashes back.
Tour tourInChild(bool fast) {
    int channel[2];
    if (pipe(channel) != 0) {
        return {};
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const Tour frames = playTour(fast);
        writeHashes(channel[1], frames.display);
        writeHashes(channel[1], frames.states);
        writeHashes(channel[1], frames.window);
        _exit(0);
    }
    close(channel[1]);
    Tour frames;
    frames.display = readHashes(channel[0]);
    frames.states = readHashes(channel[0]);
    frames.window = readHashes(channel[0]);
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
    const Tour fastTour = tourInChild(true);
    const Tour plainTour = tourInChild(false);
    const std::vector<uint64_t>& fast = fastTour.display;
    const std::vector<uint64_t>& plain = plainTour.display;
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

    // What the window was shown: the presents of the changed rectangles
    // must only ever show it what the display held.
    if (compatLinked()) {
        const std::vector<uint64_t> shown = withoutRepeats(fastTour.window);
        EXPECT_GT(shown.size(), 20u);
        EXPECT_TRUE(inOrderWithin(shown, fastTour.states));
    }
}

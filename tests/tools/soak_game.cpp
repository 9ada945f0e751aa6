// The soak: the real game, from its own start-up on a copy of the shipped
// data, played by seeded random input (keys, typed letters, pointer moves
// and clicks, focus changes, unknown joystick buttons, the editor's code,
// closing the window) for an hour of game time on the scripted clock. Each
// time the screens end (Quit, Escape on the main menu, the window closed)
// the main menu is opened again, until the hour is over; then the orderly
// shutdown runs.
//
// The memory in use (mallinfo2) and the resident size are sampled each time
// the screens have ended, after a warm-up; the run fails when the heap
// grows by more than a small bound between the first and the last samples
// taken with the same language (the word pictures differ in size between
// languages).
//
//   navro-soak <data directory ending in /> [game minutes]
//
// NAVRO_SOAK_MINUTES, when set, gives the minutes; else the argument, else
// 60. NAVRO_SOAK_VERBOSE prints every sample.
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/app.h"
#include "audio/audio.h"
#include "data/data.h"
#include "screens/screens.h"
#include "tools/game_driver.h"

namespace {

constexpr unsigned SOAK_SEED = 4242;
constexpr Uint32 MS_PER_MINUTE = 60 * 1000;
constexpr int DEFAULT_MINUTES = 60;
// Samples from the first part of the run only warm the heap up: every
// screen, music and language must have been met once. SDL keeps a small
// record for each picture frame last drawn onto a surface, so the heap
// rises while new frames are first drawn, and levels off.
constexpr double WARM_UP_SHARE = 0.2;
constexpr Uint32 SHORTEST_WARM_UP_MS = 60 * 1000;
constexpr size_t HEAP_GROWTH_LIMIT = 64 * 1024;
// Events are scripted this far ahead of the clock, a little at a time.
constexpr Uint32 SCRIPT_AHEAD_MS = 2000;
constexpr Uint32 MEAN_EVENT_GAP_MS = 180;

std::mt19937 randomSource(SOAK_SEED);
int (*scriptedPoll)(SDL_Event*) = nullptr;
Uint32 scriptedUntil = 0;
Uint32 playMs = 0;
Uint32 playStartedAt = 0;
bool inPlay = false;
int gamesStarted = 0;

int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(randomSource); }

struct Weighted {
    int weight;
    void (*add)(ScriptedPlatform& s, Uint32 t);
};

const SDLKey ARROWS[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN};
const SDLKey EDITOR_KEYS[] = {SDLK_PAGEUP, SDLK_PAGEDOWN, SDLK_INSERT, SDLK_c,
                              SDLK_o,      SDLK_p,        SDLK_z,      SDLK_a};
const char LETTERS[] = "azertyuiophjklmnbvcxwq ABCDEF0123456789";

void addArrow(ScriptedPlatform& s, Uint32 t) { s.keyPress(t, ARROWS[pick(4)], 0, 20 + pick(600)); }
void addReturn(ScriptedPlatform& s, Uint32 t) { s.keyPress(t, pick(2) ? SDLK_RETURN : SDLK_SPACE, ' '); }
void addEscape(ScriptedPlatform& s, Uint32 t) { s.keyPress(t, SDLK_ESCAPE, 27); }
void addLetter(ScriptedPlatform& s, Uint32 t) {
    const char c = LETTERS[pick(sizeof LETTERS - 1)];
    s.typeText(t, std::string(1, c));
}
void addEditorKey(ScriptedPlatform& s, Uint32 t) { s.keyPress(t, EDITOR_KEYS[pick(8)]); }
void addRareEditorKey(ScriptedPlatform& s, Uint32 t) {
    s.keyPress(t, pick(2) ? SDLK_DELETE : SDLK_DOLLAR, '$');
}
void addPauseOrHelp(ScriptedPlatform& s, Uint32 t) {
    s.keyPress(t, pick(2) ? SDLK_p : SDLK_h, pick(2) ? 'p' : 'h');
}
void addMove(ScriptedPlatform& s, Uint32 t) { s.mouseMove(t, pick(VIDEO_WIDTH), pick(VIDEO_HEIGHT)); }
void addClick(ScriptedPlatform& s, Uint32 t) {
    const int x = pick(VIDEO_WIDTH);
    const int y = pick(VIDEO_HEIGHT);
    s.mouseMove(t, x, y);
    s.mouseDown(t + 10, x, y, static_cast<Uint8>(1 + pick(3)));
    // Sometimes a drag: the editor paints, a decoration follows.
    const int x2 = pick(2) ? x : pick(VIDEO_WIDTH);
    s.mouseMove(t + 60, x2, y);
    s.mouseUp(t + 90 + pick(300), x2, y, SDL_BUTTON_LEFT);
}
void addFocus(ScriptedPlatform& s, Uint32 t) {
    s.focus(t, false);
    s.focus(t + 50 + pick(500), true);
}
void addJoystickButton(ScriptedPlatform& s, Uint32 t) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_JOYBUTTONDOWN;
    e.jbutton.state = SDL_PRESSED;
    e.jbutton.button = static_cast<Uint8>(pick(256));
    s.at(t, e);
    e.type = SDL_JOYBUTTONUP;
    e.jbutton.state = SDL_RELEASED;
    s.at(t + 40, e);
}
void addEditorCode(ScriptedPlatform& s, Uint32 t) { s.typeText(t, pick(2) ? "prov" : "PROV"); }
void addScreenshot(ScriptedPlatform& s, Uint32 t) { s.keyPress(t, SDLK_F12); }
void addQuit(ScriptedPlatform& s, Uint32 t) { s.quitAt(t); }

// Weights per thousand events.
const Weighted EVENTS[] = {
    {300, addArrow},         {130, addReturn},     {25, addEscape},    {90, addLetter}, {20, addEditorKey},
    {3, addRareEditorKey},   {30, addPauseOrHelp}, {200, addMove},     {120, addClick}, {15, addFocus},
    {50, addJoystickButton}, {10, addEditorCode},  {1, addScreenshot}, {6, addQuit},
};

void scriptAhead(ScriptedPlatform& s) {
    int total = 0;
    for (const Weighted& w : EVENTS) {
        total += w.weight;
    }
    std::exponential_distribution<double> gap(1.0 / MEAN_EVENT_GAP_MS);
    while (scriptedUntil < s.now + SCRIPT_AHEAD_MS) {
        scriptedUntil += 1 + static_cast<Uint32>(gap(randomSource));
        int roll = pick(total);
        for (const Weighted& w : EVENTS) {
            if (roll < w.weight) {
                w.add(s, scriptedUntil);
                break;
            }
            roll -= w.weight;
        }
    }
}

int soakPoll(SDL_Event* event) {
    scriptAhead(scriptedPlatform());
    return scriptedPoll(event);
}

void trackMusic(int32_t mode) {
    const Uint32 now = scriptedPlatform().now;
    if (mode != MUSIC_MENU && !inPlay) {
        ++gamesStarted;
        inPlay = true;
        playStartedAt = now;
    } else if (mode == MUSIC_MENU && inPlay) {
        inPlay = false;
        playMs += now - playStartedAt;
    }
}

struct Sample {
    Uint32 gameMs;
    size_t heap;
    size_t residentKiB;
    int32_t language;
};

size_t residentKiB() {
    long pages = 0;
    long resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm != nullptr) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE)) / 1024;
}

// Bytes in use, from the heap and in blocks mapped on their own: malloc
// moves large blocks from one to the other as it tunes itself, so only the
// sum tells whether more is held.
size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

Sample takeSample() { return {scriptedPlatform().now, heapInUse(), residentKiB(), preferences.language}; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: navro-soak <data directory ending in /> [game minutes]\n");
        return 2;
    }
    const char* fromEnvironment = std::getenv("NAVRO_SOAK_MINUTES");
    const int minutes = fromEnvironment != nullptr ? std::atoi(fromEnvironment)
                        : argc > 2                 ? std::atoi(argv[2])
                                                   : DEFAULT_MINUTES;
    const bool verbose = std::getenv("NAVRO_SOAK_VERBOSE") != nullptr;

    // The editor may save the pack: it works on a copy, in a directory of
    // its own that also takes the preference file and the screenshots.
    const std::string work = makeTempDir();
    if (!copyGameData(argv[1], work + "data/") || chdir(work.c_str()) != 0) {
        std::fprintf(stderr, "navro-soak: cannot copy %s to %s\n", argv[1], work.c_str());
        return 2;
    }

    // Runs after the orderly shutdown has written the preferences there.
    static std::string workToRemove = work;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(workToRemove, ignored);
    });

    ScriptedPlatform& script = scriptedPlatform();
    scriptedUntil = script.now;
    scriptedPoll = platform.pollEvent;
    platform.pollEvent = soakPoll;
    soundManager.musicListener = trackMusic;
    const Uint32 startMs = script.now;
    const Uint32 endMs = startMs + static_cast<Uint32>(minutes) * MS_PER_MINUTE;
    // The script never runs dry, so the deadline never answers for it.
    script.deadline = UINT32_MAX;

    startScriptedGame(work + "data/");
    // SDL makes the machinery of the full-screen mode the first time it is
    // entered and keeps it (some megabytes); entering and leaving it once
    // here keeps that out of the growth the samples look for.
    toggleFullScreen();
    toggleFullScreen();
    Uint32 warmUpMs = static_cast<Uint32>(WARM_UP_SHARE * (endMs - startMs));
    if (warmUpMs < SHORTEST_WARM_UP_MS) {
        warmUpMs = SHORTEST_WARM_UP_MS;
    }
    const Uint32 warmUpEnd = startMs + warmUpMs;
    // Reserved before any sample so that the record itself does not grow
    // the heap it measures.
    constexpr size_t SAMPLE_CAPACITY = 1 << 16;
    std::vector<Sample> samples;
    samples.reserve(SAMPLE_CAPACITY);
    const auto wallStart = std::chrono::steady_clock::now();
    int sessions = 0;
    while (script.now < endMs) {
        runStateMachine(STATE_MAIN_MENU);
        ++sessions;
        // Samples compare like with like: the player goes back to the
        // window before the next session.
        if (preferences.fullScreen != 0) {
            toggleFullScreen();
        }
        if (script.now >= warmUpEnd && samples.size() < SAMPLE_CAPACITY) {
            samples.push_back(takeSample());
        }
        if (verbose) {
            const Sample s = takeSample();
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            std::printf(
                "  minute %u (%.1f s of wall time): heap %zu, resident %zu KiB, language %d, full screen %d, "
                "%d games\n",
                (s.gameMs - startMs) / MS_PER_MINUTE, wall, s.heap, s.residentKiB, s.language,
                preferences.fullScreen, gamesStarted);
        }
    }

    bool grew = false;
    std::map<int32_t, std::pair<Sample, Sample>> byLanguage;  // first and last
    for (const Sample& s : samples) {
        auto found = byLanguage.find(s.language);
        if (found == byLanguage.end()) {
            byLanguage.emplace(s.language, std::make_pair(s, s));
        } else {
            found->second.second = s;
        }
    }
    std::printf(
        "soak: %d game minutes (seed %u), %d sessions of screens, %d games started, %u s in play, "
        "%zu memory samples after warm-up\n",
        minutes, SOAK_SEED, sessions, gamesStarted, static_cast<unsigned>(playMs / 1000), samples.size());
    for (const auto& entry : byLanguage) {
        const Sample& first = entry.second.first;
        const Sample& last = entry.second.second;
        const long growth = static_cast<long>(last.heap) - static_cast<long>(first.heap);
        std::printf(
            "  language %d: heap %zu -> %zu bytes (%+ld) from minute %u to %u; resident %zu -> %zu KiB\n",
            entry.first, first.heap, last.heap, growth, (first.gameMs - startMs) / MS_PER_MINUTE,
            (last.gameMs - startMs) / MS_PER_MINUTE, first.residentKiB, last.residentKiB);
        if (growth > static_cast<long>(HEAP_GROWTH_LIMIT)) {
            grew = true;
        }
    }
    // Under valgrind or a sanitizer their own allocator answers for the
    // heap, and mallinfo2 sees none of it: only crashes and their reports
    // count then.
    if (!samples.empty() && samples.front().heap == 0) {
        std::printf("  the heap is not measurable with this allocator\n");
    }
    std::fflush(stdout);
    if (samples.empty() || grew) {
        std::fprintf(stderr, "navro-soak: %s\n", samples.empty() ? "no sample taken" : "the heap grew");
        return 1;
    }
    shutDown();
}

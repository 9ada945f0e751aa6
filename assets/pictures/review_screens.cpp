#include "review_screens.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/app.h"
#include "data/data.h"
#include "tools/game_driver.h"
#include "tools/surface_png.h"

namespace pictures {

namespace {

// The handheld's picture is small: each pixel is doubled for viewing.
constexpr int HANDHELD_VIEW_SCALE = 2;
const char FULL_DETAIL_VARIABLE[] = "NAVRO_FULL_DETAIL";

// Time for a screen to open, and between two keys.
constexpr Uint32 OPEN = 400;
constexpr Uint32 KEY_GAP = 200;
// Between two screens, so their frames never meet.
constexpr Uint32 BETWEEN_SCREENS = 1000;

// Where the game is played for its pictures: level 25 (counted from 0), a
// network with many wagons, steered now and then as a player does.
constexpr int32_t SHOWN_LEVEL = 24;
constexpr Uint32 PLAY_TIME = 9000;
constexpr Uint32 STEER_EVERY = 500;
// The player's progress, so the start choice offers a level of its own.
constexpr int32_t REACHED_LEVEL = 11;
// The editor opens on the first level; this many Page Up show a busier one.
constexpr int EDITOR_LEVELS_ON = 7;

// A score table with room for a new entry in its middle, and rows the
// players left without a name.
struct ShownScore {
    int32_t points;
    const char* name;
};
const ShownScore SHOWN_SCORES[] = {{548210, "Marie"},    {444444, "JEAN-LUC"}, {31900, "Ada & Bob"},
                                   {27455, "tom, ZOE!"}, {15000, "Max 2"},     {1200, "Lou"}};
constexpr int32_t NEW_SCORE = 29000;

struct Capture {
    Uint32 at;
    std::string name;
};

// What one child does: its presentation's file suffix and scale, and the
// pictures still to take, in time order.
struct Run {
    std::string dir;
    const char* suffix;
    int scale;
    std::vector<Capture> pending;
    bool failed;
};
Run run;
void (*scriptedDelay)(Uint32) = nullptr;

void take(Uint32 at, const char* name) { run.pending.push_back({at, name}); }

Uint32 press(ScriptedPlatform& p, Uint32 t, SDLKey key, int times = 1, Uint16 unicode = 0) {
    for (int i = 0; i < times; ++i) {
        p.keyPress(t, key, unicode);
        t += KEY_GAP;
    }
    return t;
}

// Every loop sleeps once per frame, after the frame was presented: the
// display holds what the player sees there.
void capturingDelay(Uint32 ms) {
    const Uint32 now = platformTicks();
    while (!run.pending.empty() && run.pending.front().at <= now) {
        const std::string path = run.dir + "/" + run.pending.front().name + run.suffix + ".png";
        if (!writeSurfacePng(VideoSurface, path, run.scale)) {
            std::fprintf(stderr, "navro_contact_sheet: cannot write %s\n", path.c_str());
            run.failed = true;
        }
        run.pending.erase(run.pending.begin());
    }
    scriptedDelay(ms);
}

// One screen: what is set before it opens, then its script from time t,
// which puts its keys and pictures on the script and returns when the
// screen is closed.
struct Leg {
    GameState state;
    void (*prepare)();
    Uint32 (*script)(ScriptedPlatform& p, Uint32 t);
};

void nothing() {}

Uint32 stillScreen(Uint32 t, const char* name) {
    take(t + OPEN, name);
    return t + OPEN + KEY_GAP;
}

void fillScores() {
    std::memset(preferences.scores, 0, sizeof preferences.scores);
    int row = 0;
    for (const ShownScore& s : SHOWN_SCORES) {
        preferences.scores[row].points = s.points;
        std::snprintf(preferences.scores[row].name, SCORE_NAME_SIZE, "%s", s.name);
        ++row;
    }
}

const Leg TOUR[] = {
    {STATE_MAIN_MENU, nothing, [](ScriptedPlatform&, Uint32 t) { return stillScreen(t, "main-menu"); }},
    {STATE_START_CHOICE, [] { preferences.maxLevel = REACHED_LEVEL; },
     [](ScriptedPlatform&, Uint32 t) { return stillScreen(t, "start-choice"); }},
    {STATE_DIFFICULTY, nothing, [](ScriptedPlatform&, Uint32 t) { return stillScreen(t, "difficulty"); }},
    {STATE_OPTIONS, nothing,
     [](ScriptedPlatform& p, Uint32 t) {
         take(t + OPEN, "options");
         t = press(p, t + OPEN + KEY_GAP, SDLK_UP, 4);  // from Back up to the effects row
         take(t, "options-effects");
         t = press(p, t + KEY_GAP, SDLK_DOWN);
         take(t, "options-music");
         return t + KEY_GAP;
     }},
    {STATE_SCORES, fillScores, [](ScriptedPlatform&, Uint32 t) { return stillScreen(t, "scores"); }},
    {STATE_NEW_SCORE, [] { preferences.score = NEW_SCORE; },
     [](ScriptedPlatform& p, Uint32 t) {
         t = p.typeText(t + OPEN, "Navro");
         take(t + KEY_GAP, "new-score");
         return t + 2 * KEY_GAP;
     }},
    {STATE_PLAY,
     [] {
         preferences.currentLevel = SHOWN_LEVEL;
         preferences.difficulty = DIFFICULTY_MEDIUM;
     },
     [](ScriptedPlatform& p, Uint32 t) {
         take(t + OPEN, "game-waiting");
         t = press(p, t + OPEN + KEY_GAP, SDLK_SPACE, 1, ' ');
         const SDLKey steering[] = {SDLK_LEFT, SDLK_UP, SDLK_RIGHT, SDLK_DOWN};
         for (Uint32 held = 0; held < PLAY_TIME; held += STEER_EVERY) {
             p.keyPress(t + held, steering[(held / STEER_EVERY) % 4], 0, STEER_EVERY / 2);
         }
         t += PLAY_TIME;
         take(t, "game");
         t = press(p, t + KEY_GAP, SDLK_ESCAPE);
         take(t + OPEN, "in-game-menu");
         return t + OPEN + KEY_GAP;
     }},
    {STATE_EDITOR, nothing,
     [](ScriptedPlatform& p, Uint32 t) {
         t = press(p, t + OPEN, SDLK_PAGEUP, EDITOR_LEVELS_ON);
         take(t + OPEN, "editor");
         return t + OPEN + KEY_GAP;
     }},
};

// The child's whole run: the game's own start-up with its first-start
// language screen, then each screen of the tour.
bool playTour(const std::string& gameDataDir, int language) {
    ScriptedPlatform& p = scriptedPlatform();
    scriptedDelay = platform.delay;
    platform.delay = capturingDelay;
    Uint32 t = p.now;
    take(t + OPEN, "languages");
    press(p, t + OPEN + KEY_GAP, SDLK_RETURN);
    startScriptedGame(gameDataDir);
    if (language < 0 || language >= preferences.languageCount) {
        std::fprintf(stderr, "navro_contact_sheet: no language %d\n", language);
        return false;
    }
    if (preferences.language != language) {
        preferences.language = language;
        if (!loadLanguage()) return false;
    }
    for (const Leg& leg : TOUR) {
        t = p.now + BETWEEN_SCREENS;
        leg.prepare();
        const Uint32 end = leg.script(p, t);
        p.quitAt(end);
        p.deadline = end;
        runScreen(leg.state);
    }
    if (!run.pending.empty()) {
        std::fprintf(stderr, "navro_contact_sheet: the screen for %s%s never showed\n",
                     run.pending.front().name.c_str(), run.suffix);
        return false;
    }
    return !run.failed;
}

// Plays the tour in a child of its own, in a fresh working folder.
bool tourInChild(const std::string& gameDataDir, const std::string& dir, int language, bool fullDetail) {
    char work[] = "/tmp/navro-review-XXXXXX";
    if (mkdtemp(work) == nullptr) {
        std::perror("mkdtemp");
        return false;
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return false;
    }
    if (child == 0) {
        run = {dir, fullDetail ? "" : "-320", fullDetail ? 1 : HANDHELD_VIEW_SCALE, {}, false};
        if (fullDetail) {
            setenv(FULL_DETAIL_VARIABLE, "1", 1);
        } else {
            unsetenv(FULL_DETAIL_VARIABLE);
        }
        const bool ok = chdir(work) == 0 && playTour(gameDataDir, language);
        std::fflush(nullptr);
        std::_Exit(ok ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    int status = 0;
    const bool waited = waitpid(child, &status, 0) == child;
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
    return waited && WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS;
}

}  // namespace

bool writeReviewScreens(const std::string& gameDataDir, const std::string& dir, int language) {
    // The children play in folders of their own: both paths must hold from there.
    std::string data = std::filesystem::absolute(gameDataDir).string();
    if (data.back() != '/') data += '/';
    const std::string out = std::filesystem::absolute(dir).string();
    std::error_code failed;
    std::filesystem::create_directories(out, failed);
    if (failed) {
        std::fprintf(stderr, "navro_contact_sheet: cannot make %s: %s\n", out.c_str(),
                     failed.message().c_str());
        return false;
    }
    const bool ok = tourInChild(data, out, language, true) && tourInChild(data, out, language, false);
    if (ok) std::printf("review screens written to %s\n", dir.c_str());
    return ok;
}

}  // namespace pictures

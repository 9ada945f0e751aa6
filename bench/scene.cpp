#include "scene.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "data/data.h"
#include "game/game.h"
#include "gfx/gfx.h"
#include "level_play.h"
#include "level_rules.h"
#include "platform/platform_local.h"
#include "screens/screens.h"

namespace {

// A crash ends the attempt in the game; the benchmark wants the train to
// keep running, so it gives the life back and clears the end phase.
constexpr int32_t BENCH_LIVES = 3;
// Enough rendered frames for every new wagon's 750 ms appearance to end.
constexpr int32_t APPEARANCE_FRAMES = 60;
// Path pixels per element (40 long, 13 apart) and a margin, so that the
// whole train has left the start before measuring.
constexpr int32_t PIXELS_PER_ELEMENT = 53;
constexpr int32_t LAYING_MARGIN = 400;
// The base speed of the easy difficulty the benchmark plays.
constexpr double EASY_SPEED = 80.0;
// Far more frames than any winning run of a shipped level takes.
constexpr int32_t MAX_REPLAY_FRAMES = 200000;

bool opened = false;
Uint32 fakeNow = 1000;
std::function<bool()> frameWanted;
// Time added to each frame on top of its pacing (see runStillMenuFrames).
Uint32 extraFrameMs = 0;
// The menus' selection arrows come back to the same picture after this
// long: a menu frame that lasts it shows what the frame before showed.
constexpr Uint32 ARROW_TURN_MS = 1000;

Uint32 fakeTicks() { return fakeNow; }
void fakeDelay(Uint32 ms) { fakeNow += ms; }
int scriptedPoll(SDL_Event* event) {
    // The real queue is still pumped, as every frame of the game does.
    if (SDL_PollEvent(event)) {
        return 1;
    }
    if (frameWanted && frameWanted()) {
        fakeNow += extraFrameMs;
        return 0;
    }
    std::memset(event, 0, sizeof *event);
    event->type = SDL_QUIT;
    return 1;
}

// Board of the loop level, row by row: eight rows of rail joined at
// alternate ends and a return column on the left, 144 cells and about 5500
// pixels of track, with no two pieces of rail side by side except where
// they join, so the train never meets a junction it could turn off at
// except beside the items. Sixteen items stand between the rows, each
// beside a straight piece: the train passes them without picking them up,
// so every frame draws them as a fresh level does.
const char* const LOOP_BOARD[BOARD_ROWS] = {
    "#################", "#...W...S...W...#", "#.###############", "#.#.W...R...W....", "#.###############",
    "#...W...V...W...#", "#.###############", "#.#.W...L...W....", "#.###############", "#...W.......W...#",
    "#.###############", "#.#.W.......W....", "#.###############", "#...............#", "#################",
};
constexpr int32_t LOOP_START_COLUMN = 8;
constexpr int32_t LOOP_START_ROW = 0;

// The loop is written in the level sources' characters.
uint8_t cellCode(char c) {
    const int32_t code = cellCodeOfSource(c);
    return code < 0 ? uint8_t{CELL_EMPTY} : static_cast<uint8_t>(code);
}

// The loop goes into the first free slot of the pack, past the shipped
// levels, so that setUpLevel finds it as it finds any level.
int32_t installLoopLevel() {
    const int32_t slot = levelPack.levelCount < MAX_LEVELS ? levelPack.levelCount : MAX_LEVELS - 1;
    Level& level = levelPack.levels[slot];
    for (int32_t row = 0; row < BOARD_ROWS; ++row) {
        for (int32_t column = 0; column < BOARD_COLUMNS; ++column) {
            level.cells[row * BOARD_COLUMNS + column] = cellCode(LOOP_BOARD[row][column]);
        }
    }
    level.startColumn = LOOP_START_COLUMN;
    level.startRow = LOOP_START_ROW;
    level.startDirection = DIR_RIGHT;
    level.decorationCount = 0;
    return slot;
}

void startAttempt(int32_t levelIndex) {
    // Play frames poll and sleep through the benchmark's clock and queue.
    scriptFrames([] { return true; });
    preferences.difficulty = 0;
    preferences.lives = BENCH_LIVES;
    preferences.score = 0;
    gameSession.showHelp = 1;
    setUpLevel(gameSession, levelIndex);
    redrawAll(gameSession);
    gameSession.paused = 0;
    gameSession.playTime = 0;
    gameSession.heldKey = 0;
    frameClock.current = static_cast<int32_t>(fakeNow);
    frameClock.previous = frameClock.current;
}

void forgiveEnd() {
    Train& train = gameSession.train;
    if (train.endTime != -1) {
        train.endTime = -1;
        preferences.lives = BENCH_LIVES;
    }
}

void moveOneFrame() {
    fakeNow += PLAY_FRAME_MS;
    frameClock.previous = frameClock.current;
    frameClock.current = static_cast<int32_t>(fakeNow);
    gameSession.playTime += PLAY_FRAME_MS;
    moveTrain(gameSession, PLAY_FRAME_MS, gameSession.playTime);
    forgiveEnd();
}

}  // namespace

void openHeadlessGame(const char* dataDir) {
    if (opened) {
        return;
    }
    connectFloor();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_JOYSTICK | SDL_INIT_NOPARACHUTE) < 0) {
        std::fprintf(stderr, "bench: SDL_Init: %s\n", SDL_GetError());
        std::exit(1);
    }
    SDL_EnableUNICODE(1);
    videoInfo = SDL_GetVideoInfo();
    // NAVRO_FULL_DETAIL=1 measures the desktop's presentation, as in the game.
    presentation = presentationFromEnvironment();
    if (openVideoMode(false) == nullptr || !matchLogicalScreenToVideo()) {
        std::fprintf(stderr, "bench: no video mode: %s\n", SDL_GetError());
        std::exit(1);
    }
    std::snprintf(baseDirectory, sizeof baseDirectory, "%s", dataDir);
    loadPreferences();
    preferences.language = 0;
    opened = true;
}

bool loadGameData() { return loadGraphics() && loadLevels(levelPack); }

void scriptFrames(std::function<bool()> nextFrame) {
    frameWanted = std::move(nextFrame);
    platform = {fakeTicks, fakeDelay, scriptedPoll};
}

void releaseFrames() {
    frameWanted = nullptr;
    resetPlatformHooks();
}

void runMenuFrames(std::function<bool()> nextFrame) {
    scriptFrames(std::move(nextFrame));
    resetPointer();
    frameClock.current = static_cast<int32_t>(fakeNow);
    frameClock.previous = frameClock.current;
    runMainMenu(menuState);
    releaseFrames();
}

void runStillMenuFrames(std::function<bool()> nextFrame) {
    extraFrameMs = ARROW_TURN_MS;
    runMenuFrames(std::move(nextFrame));
    extraFrameMs = 0;
}

void growTrain(int32_t elements) {
    Train& train = gameSession.train;
    while (train.elementCount < elements && train.elementCount < MAX_TRAIN_ELEMENTS) {
        addWagon(train);
    }
    for (int32_t i = 0; i < APPEARANCE_FRAMES; ++i) {
        playFrame();
    }
}

void setUpPlayScene(int32_t elements) {
    startAttempt(installLoopLevel());
    Train& train = gameSession.train;
    while (train.elementCount < elements && train.elementCount < MAX_TRAIN_ELEMENTS) {
        addWagon(train);
    }
    const float laid = train.headDistance + static_cast<float>(elements * PIXELS_PER_ELEMENT + LAYING_MARGIN);
    while (train.headDistance < laid) {
        moveOneFrame();
    }
    for (int32_t i = 0; i < APPEARANCE_FRAMES; ++i) {
        playFrame();
    }
}

void setUpShippedLevelScene(int32_t levelIndex) {
    startAttempt(levelIndex);
    for (int32_t i = 0; i < APPEARANCE_FRAMES; ++i) {
        playFrame();
    }
}

int32_t setUpLongestTrainScene(int32_t levelIndex) {
    if (levelIndex < 0 || levelIndex >= levelPack.levelCount) {
        return 0;
    }
    packtools::PlayOptions options;
    options.baseSpeed = EASY_SPEED;
    const packtools::PlayResult run = packtools::findWinningRun(levelPack.levels[levelIndex], options);
    startAttempt(levelIndex);
    Train& train = gameSession.train;
    // The winning run is played with the game's own steering up to the
    // last wagon, where the train is at its longest; the junctions are
    // counted as the replay test counts them.
    size_t junctions = 0;
    float lastEnd = train.path[train.headIndex].endDistance;
    const uint8_t* cells = levelPack.levels[levelIndex].cells;
    for (int32_t frame = 0; frame < MAX_REPLAY_FRAMES && train.levelWon == 0; ++frame) {
        if (junctions < run.exits.size()) {
            steerWithArrow(gameSession, run.exits[junctions]);
        }
        moveOneFrame();
        int32_t first = train.headIndex;
        while (first > 0 && train.path[first - 1].endDistance > lastEnd) {
            --first;
        }
        for (int32_t k = first; k <= train.headIndex; ++k) {
            const PathCell& entered = train.path[k];
            if (entered.endDistance > lastEnd &&
                packtools::openExitCount(cells, entered.cell, entered.entrySide) > 1) {
                ++junctions;
            }
        }
        lastEnd = train.path[train.headIndex].endDistance;
    }
    for (int32_t i = 0; i < APPEARANCE_FRAMES; ++i) {
        playFrame();
    }
    return train.elementCount;
}

void playFrame() {
    // As the play loop does: the stick, the queue drained, the pacing, then
    // the moves of the time that passed, the moving layer and the present.
    pumpJoystickAxes();
    SDL_Event event;
    while (platformPollEvent(&event)) {
        translateJoystickButton(event);
    }
    paceFrame();
    const int32_t elapsed = frameClock.current - frameClock.previous;
    gameSession.playTime += elapsed;
    moveTrain(gameSession, elapsed, gameSession.playTime);
    forgiveEnd();
    renderGame(gameSession);
    presentFrame();
    gameSession.page = 1 - gameSession.page;
}

// Start-up of the game, in the order the subsystems depend on each other,
// and the hand-over to the handheld's menu program at every later exit.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/app.h"
#include "app/app_local.h"
#include "audio/audio.h"
#include "data/data.h"
#include "platform/setup.h"
#include "screens/screens.h"

char baseDirectory[256];
SDL_Joystick* joystick = nullptr;
const SDL_VideoInfo* videoInfo = nullptr;
SDL_Surface* VideoSurface = nullptr;
SDL_Surface* LogicalScreen = nullptr;

static constexpr size_t BASE_DIRECTORY_MAX = sizeof baseDirectory - 1;
// Everything but the sound, which starts after them and may fail.
static constexpr Uint32 SDL_SUBSYSTEMS =
    SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_NOPARACHUTE;
static constexpr int UNUSABLE_DEPTH = 8;
static constexpr int NO_LANGUAGE = -1;
static constexpr int FIRST_LANGUAGE = 0;
static const char NO_VIDEO_DEVICE[] = "No available video device";
static const char CONSOLE_MENU_DIRECTORY[] = "/usr/gp2x";
static const char CONSOLE_MENU_PROGRAM[] = "/usr/gp2x/gp2xmenu";

[[noreturn]] static void fail(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    std::exit(EXIT_STATUS_FATAL);
}

// The window was closed on the first-start language screen: the menus that
// follow still need their words, so they come in the first language; as no
// language was chosen, the next start asks again.
static void showFirstLanguageForThisRun() {
    if (preferences.languageCount <= 0) {
        return;
    }
    // A request to end that came in between would write the borrowed
    // language as the player's choice: it waits for the main menu.
    holdQuitRequests(true);
    preferences.language = FIRST_LANGUAGE;
    loadLanguage();
    preferences.language = NO_LANGUAGE;
    holdQuitRequests(false);
}

void startUp(int argc, char** argv) {
    const char* argument = argc > 1 ? argv[1] : nullptr;
    // The directory is prefixed to every data-file name; a longer one than
    // the game keeps would silently name another directory.
    if (argument != nullptr && std::strlen(argument) > BASE_DIRECTORY_MAX) {
        fail("ERREUR: Chemin trop long (255 caract\xE8res au plus)");
    }

    connectFloor();
    installSignalHandlers();
    if (!claimWorkingDirectory()) {
        fail("ERREUR: Navro est d\xE9j\xE0 lanc\xE9 dans ce dossier");
    }
    removeUnfinishedScreenshots();

    baseDirectory[0] = '\0';
    loadPreferences();
    if (argument != nullptr) {
        std::strcpy(baseDirectory, argument);
    }

    chooseScaling(preferences.fullScreen != 0);
    [[maybe_unused]] const bool controllerLayout = chooseButtonLayout();
    if (SDL_Init(SDL_SUBSYSTEMS) < 0) {
        std::fprintf(stderr, "Impossible d'initialiser SDL:%s\n", SDL_GetError());
        std::exit(EXIT_STATUS_FATAL);
    }
    // What SDL says when it has no video driver at all: a driver that
    // shows nothing is no better for a player.
    if (!startVideoThatShows()) {
        std::fprintf(stderr, "Impossible d'initialiser SDL:%s\n", NO_VIDEO_DEVICE);
        SDL_Quit();
        std::exit(EXIT_STATUS_FATAL);
    }
    // An audio driver that cannot start (one named in the environment
    // whose sound server is not running) leaves the game silent, as a
    // missing sound card does, rather than keeping it from starting. The
    // sound starts on its own: after a failed SDL_Init the SDL 1.2 layer
    // over SDL 2 starts nothing more, and the game would run without its
    // timer and joystick, its video left to start by itself.
    [[maybe_unused]] const int sound = SDL_InitSubSystem(SDL_INIT_AUDIO);
    watchForLostDisplay();
    SDL_JoystickEventState(SDL_ENABLE);
    joystick = SDL_JoystickOpen(0);
    std::atexit(returnToConsoleMenu);

    videoInfo = SDL_GetVideoInfo();
    if (videoInfo != nullptr && videoInfo->vfmt != nullptr &&
        videoInfo->vfmt->BitsPerPixel == UNUSABLE_DEPTH) {
        fail("Impossible d'utiliser 8bits pour la vid\xE9o !");
    }
    presentation = presentationFromEnvironment();
    if (openVideoMode(preferences.fullScreen != 0) == nullptr) {
        const VideoGeometry mode = videoGeometry();
        std::fprintf(stderr, "Impossible de passer dans le mode vid\xE9o %dx%d !\n", mode.width, mode.height);
        std::exit(-1);
    }
    if (!matchLogicalScreenToVideo()) {
        fail(
            "Impossible de cr\xE9"
            "er une Surface SDL!");
    }
    dressWindow();
    // The settings and scores of the damaged file are gone for this run:
    // the player sees it before anything else.
    if (preferencesWereSetAside()) {
        showFailedSave();
    }

    // Without a sound card the game runs silent.
    soundManager.init();
    // The loaders have written their messages.
    if (!loadGraphics()) {
        std::exit(EXIT_STATUS_FATAL);
    }
    if (!loadLevels(levelPack)) {
        std::exit(EXIT_STATUS_FATAL);
    }
#if defined(__GLIBC__)
    // The loading read its files through buffers of up to a few MB that the
    // C library keeps for later once freed; the handheld has better use for
    // them.
    malloc_trim(0);
#endif
    soundManager.startMusic();
    resetPointer();

    frameClock.current = static_cast<int32_t>(platformTicks());
    frameClock.previous = frameClock.current;
    std::srand(platformTicks());

    // A first start asks for the language before anything is shown in one;
    // closing the window there still leads to the main menu.
    if (preferences.language == NO_LANGUAGE) {
        runLanguageMenu(menuState);
        if (preferences.language == NO_LANGUAGE) {
            showFirstLanguageForThisRun();
        }
    }
}

void returnToConsoleMenu() {
    // Without its display SDL would wait for ever for the X server.
    if (!isDisplayLost()) {
        SDL_Quit();
    }
    // On a desktop neither exists: both calls fail and the exit goes on as
    // usual.
    [[maybe_unused]] int moved = chdir(CONSOLE_MENU_DIRECTORY);
    execl(CONSOLE_MENU_PROGRAM, CONSOLE_MENU_PROGRAM, static_cast<char*>(nullptr));
}

// How the game ends when the system, not the player, asks it to: a closed
// terminal, a logout or a kill request, a display that goes away, a file
// grown past its limit.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "app/app.h"
#include "app/app_local.h"

// The signal that asked the game to end, 0 while none has.
static volatile sig_atomic_t quitSignal = 0;
static volatile sig_atomic_t displayLost = 0;
// While set, the loaders leave the request for the next screen.
static bool quitHeld = false;

static const int QUIT_SIGNALS[] = {SIGHUP, SIGTERM, SIGINT};

// Xlib's hook for a connection that broke; the game links no X library
// itself and finds the one SDL loaded.
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler handler);
static const char X_LIBRARY[] = "libX11.so.6";
static const char X_SET_IO_ERROR_HANDLER[] = "XSetIOErrorHandler";

static void onQuitSignal(int signalNumber) { quitSignal = signalNumber; }

void installSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // A read or a wait that the signal interrupts goes on; the loops look
    // at the request at their next step.
    action.sa_flags = SA_RESTART;
    for (int signalNumber : QUIT_SIGNALS) {
        sigaction(signalNumber, &action, nullptr);
    }
    // A save or a screenshot beyond the file-size limit fails with EFBIG
    // and says so, instead of killing the game with the player's work; a
    // write to a closed connection fails the same way.
    signal(SIGXFSZ, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
}

void holdQuitRequests(bool hold) { quitHeld = hold; }

bool quitRequested() { return quitSignal != 0; }

void shutDownIfSignalled() {
    if (quitRequested() && !quitHeld && !shutDownHasBegun()) {
        shutDown();
    }
}

bool isDisplayLost() { return displayLost != 0; }

// Xlib calls this once the connection to the X server is gone, from within
// whatever call found out; it must not return (Xlib would end the process
// without the preferences), and no later call may touch the display.
static int onDisplayLost(void*) {
    if (displayLost) {
        // Lost again while the game was already ending that way.
        _exit(EXIT_STATUS_FATAL);
    }
    displayLost = 1;
    std::fputs("ERREUR: Connexion \xE0 l'affichage perdue\n", stderr);
    if (shutDownHasBegun()) {
        // The preferences are written or being written; what is left of
        // the exit needs no display.
        _exit(shutDownStatus());
    }
    shutDownWithStatus(EXIT_STATUS_FATAL);
}

void watchForLostDisplay() {
    void* library = dlopen(X_LIBRARY, RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) {
        // SDL shows the game some other way (the dummy driver, a console).
        return;
    }
    auto setHandler = reinterpret_cast<SetIoErrorHandler>(dlsym(library, X_SET_IO_ERROR_HANDLER));
    if (setHandler != nullptr) {
        setHandler(onDisplayLost);
    }
    dlclose(library);
}

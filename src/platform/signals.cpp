// How the game ends when the system, not the player, asks it to: a closed
// terminal, a logout or a kill request, a failing battery, a time limit,
// any signal that would otherwise end it, a display that goes away.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/platform_local.h"

// The signal that asked the game to end, 0 while none has.
static volatile sig_atomic_t quitSignal = 0;
static volatile sig_atomic_t displayLost = 0;
// While set, the loaders leave the request for the next screen.
static bool quitHeld = false;
// Set by the orderly shutdown as it begins, with the status it ends with.
static bool shutDownBegun = false;
static int endingStatus = EXIT_STATUS_FATAL;

// Every signal whose default action ends the process, but the faults
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS: the game
// cannot go on safely) and SIGKILL and SIGSTOP (no program can catch
// them); the real-time signals follow from SIGRTMIN to SIGRTMAX.
static const int ENDING_SIGNALS[] = {
    SIGHUP,   // a closed terminal
    SIGINT,   // Ctrl-C
    SIGQUIT,  // Ctrl-backslash
    SIGTERM,  // a logout, kill
    SIGUSR1,  // a script's own requests
    SIGUSR2,
    SIGALRM,  // timeout(1) and other timers
    SIGVTALRM, SIGPROF,
    SIGXCPU,  // a processor-time limit (ulimit -t)
    SIGXFSZ,  // sent by another process; see isOwnWriteFailure
    SIGPIPE,  // sent by another process; see isOwnWriteFailure
    SIGIO,    // also named SIGPOLL
#ifdef SIGPWR
    SIGPWR,  // the power is failing: a handheld's battery
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// Xlib's hook for a connection that broke; the game links no X library
// itself and finds the one SDL loaded.
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler handler);
static const char X_LIBRARY[] = "libX11.so.6";
static const char X_SET_IO_ERROR_HANDLER[] = "XSetIOErrorHandler";

// The kernel raises SIGXFSZ and SIGPIPE in the process whose write went
// past the file-size limit or into a closed pipe, as if that process had
// sent them to itself. That write then fails (EFBIG, EPIPE), and the save
// or the screenshot says so and goes without: the game plays on, and a
// save during the shutdown cannot ask for another shutdown.
static bool isOwnWriteFailure(int signalNumber, const siginfo_t* info) {
    return (signalNumber == SIGXFSZ || signalNumber == SIGPIPE) && info != nullptr &&
           info->si_code == SI_USER && info->si_pid == getpid();
}

static void onEndingSignal(int signalNumber, siginfo_t* info, void*) {
    if (!isOwnWriteFailure(signalNumber, info)) {
        quitSignal = signalNumber;
    }
}

// A profiler linked into the game (gprof's) counts its ticks with SIGPROF:
// its handler stays. Every other handler found is replaced, the one SDL
// installs for SIGINT and SIGTERM when it starts first included.
static bool isProfilerTick(int signalNumber) {
    struct sigaction current {};
    if (signalNumber != SIGPROF || sigaction(signalNumber, nullptr, &current) != 0) {
        return false;
    }
    return (current.sa_flags & SA_SIGINFO) != 0 ||
           (current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN);
}

static void endThroughShutdown(int signalNumber, sigset_t& unblocked) {
    if (isProfilerTick(signalNumber)) {
        return;
    }
    struct sigaction action {};
    action.sa_sigaction = onEndingSignal;
    sigemptyset(&action.sa_mask);
    // A read or a wait that the signal interrupts goes on; the loops look
    // at the request at their next step.
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    if (sigaction(signalNumber, &action, nullptr) == 0) {
        sigaddset(&unblocked, signalNumber);
    }
}

void installSignalHandlers() {
    // Ignored or blocked by whoever started the game (a script's background
    // job ignores SIGINT and SIGQUIT), a signal would still end it without
    // its files: each ends it through the shutdown instead.
    sigset_t unblocked;
    sigemptyset(&unblocked);
    for (int signalNumber : ENDING_SIGNALS) {
        endThroughShutdown(signalNumber, unblocked);
    }
    for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
        endThroughShutdown(signalNumber, unblocked);
    }
    // Before SDL starts its threads, which take this thread's mask.
    sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
}

void holdQuitRequests(bool hold) { quitHeld = hold; }

bool quitRequested() { return quitSignal != 0; }

void noteShutDown(int status) {
    shutDownBegun = true;
    endingStatus = status;
}

bool shutDownHasBegun() { return shutDownBegun; }
int shutDownStatus() { return endingStatus; }

[[noreturn]] static void runOrderlyShutdown(int status) {
    if (floorCallbacks.shutDown != nullptr) {
        floorCallbacks.shutDown(status);
    }
    std::exit(status);
}

void shutDownIfSignalled() {
    if (quitRequested() && !quitHeld && !shutDownHasBegun()) {
        runOrderlyShutdown(0);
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
    runOrderlyShutdown(EXIT_STATUS_FATAL);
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

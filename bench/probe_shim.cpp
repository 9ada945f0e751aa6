// Preloaded into the real game by navro_probe. The game drains SDL's event
// queue at the start of every frame of every screen, and nothing before the
// main menu's first frame polls it; so the game's first SDL_PollEvent marks
// the moment that frame is on the display. (Classic SDL 1.2 polls its own
// queue while it sets the joystick up; those calls come from inside the
// library and are not the game's.) The shim never changes what the game
// draws or reads from its files; it only adds events, like a player would.
//
// NAVRO_PROBE_FD: a descriptor that receives, at the first poll, the
//   CLOCK_MONOTONIC time in nanoseconds (8 bytes).
// NAVRO_PROBE_MODE: "startup" closes the window at the first poll;
//   "count" ends the process there at once, so that an instruction count
//   of the run is the start-up alone; "scripted" plays a short game with
//   the keys (below), then closes it.
//
// In "count" the game's clock is scripted, as in the benchmark's scenes:
// time stands still but for the game's own sleeps, which pass at once, so
// the count does not depend on how slowly the game runs under callgrind
// (the loading animation would show a frame every 40 ms of that slow
// time). SDL's and the mixer's own calls keep the real clock.
//
// Classic SDL 1.2's dummy display says it is 8-bit, which the game refuses
// at start-up; the handheld's display is 16-bit, so the shim reports the
// dummy display as the 16-bit 565 display the game then opens.
#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

using PollFunction = int (*)(SDL_Event*);
using TicksFunction = Uint32 (*)();
using DelayFunction = void (*)(Uint32);
using VideoInfoFunction = const SDL_VideoInfo* (*)();

constexpr Uint8 DUMMY_DEPTH = 8;
constexpr Uint8 HANDHELD_DEPTH = 16;
constexpr Uint32 HANDHELD_RED = 0xF800, HANDHELD_GREEN = 0x07E0, HANDHELD_BLUE = 0x001F;

struct ScriptStep {
    Uint32 atMs;  // after the first poll
    Uint8 type;   // SDL_KEYDOWN, SDL_KEYUP or SDL_QUIT
    SDLKey key;
    Uint16 unicode;
};

// Main menu -> start choice -> difficulty -> play, a key to start, then
// steering now and then for about fifteen seconds of play, and the window
// closed in the middle of the game.
const ScriptStep SCRIPT[] = {
    {400, SDL_KEYDOWN, SDLK_RETURN, 13},  {450, SDL_KEYUP, SDLK_RETURN, 0},
    {800, SDL_KEYDOWN, SDLK_RETURN, 13},  {850, SDL_KEYUP, SDLK_RETURN, 0},
    {1200, SDL_KEYDOWN, SDLK_RETURN, 13}, {1250, SDL_KEYUP, SDLK_RETURN, 0},
    {1800, SDL_KEYDOWN, SDLK_RETURN, 13}, {1850, SDL_KEYUP, SDLK_RETURN, 0},
    {3000, SDL_KEYDOWN, SDLK_LEFT, 0},    {3300, SDL_KEYUP, SDLK_LEFT, 0},
    {5000, SDL_KEYDOWN, SDLK_UP, 0},      {5300, SDL_KEYUP, SDLK_UP, 0},
    {7000, SDL_KEYDOWN, SDLK_RIGHT, 0},   {7300, SDL_KEYUP, SDLK_RIGHT, 0},
    {9000, SDL_KEYDOWN, SDLK_DOWN, 0},    {9300, SDL_KEYUP, SDLK_DOWN, 0},
    {11000, SDL_KEYDOWN, SDLK_LEFT, 0},   {11300, SDL_KEYUP, SDLK_LEFT, 0},
    {13000, SDL_KEYDOWN, SDLK_h, 'h'},    {13050, SDL_KEYUP, SDLK_h, 0},
    {15000, SDL_KEYDOWN, SDLK_UP, 0},     {15300, SDL_KEYUP, SDLK_UP, 0},
    {17000, SDL_QUIT, SDLK_UNKNOWN, 0},
};
constexpr size_t SCRIPT_LENGTH = sizeof SCRIPT / sizeof SCRIPT[0];

PollFunction realPoll = nullptr;
bool started = false;
bool scripted = false;
Uint32 startTicks = 0;
size_t nextStep = 0;

void reportFirstPoll() {
    const char* fd = std::getenv("NAVRO_PROBE_FD");
    if (fd == nullptr) {
        return;
    }
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t ns = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    const int descriptor = std::atoi(fd);
    [[maybe_unused]] ssize_t written = write(descriptor, &ns, sizeof ns);
    close(descriptor);
}

// True when the call came from inside the SDL library itself.
bool calledBySdl(const void* caller) {
    Dl_info from, sdl;
    return dladdr(caller, &from) != 0 && dladdr(reinterpret_cast<const void*>(realPoll), &sdl) != 0 &&
           from.dli_fbase == sdl.dli_fbase;
}

int closeWindow(SDL_Event* event) {
    std::memset(event, 0, sizeof *event);
    event->type = SDL_QUIT;
    return 1;
}

// Where the scripted clock starts: the game's own clock never reads 0.
constexpr Uint32 SCRIPTED_START_MS = 1000;

struct GameImage {
    uintptr_t first = 0;
    uintptr_t last = 0;
};

int findProgram(dl_phdr_info* info, size_t, void* data) {
    GameImage& image = *static_cast<GameImage*>(data);
    image.first = UINTPTR_MAX;
    for (int k = 0; k < info->dlpi_phnum; ++k) {
        const ElfW(Phdr)& header = info->dlpi_phdr[k];
        if (header.p_type == PT_LOAD) {
            const uintptr_t start = info->dlpi_addr + header.p_vaddr;
            image.first = start < image.first ? start : image.first;
            image.last = start + header.p_memsz > image.last ? start + header.p_memsz : image.last;
        }
    }
    return 1;  // the first object is the program itself
}

// True when the call came from the game's own code (not a library).
bool calledByGame(const void* caller) {
    static GameImage image;
    if (image.last == 0) {
        dl_iterate_phdr(findProgram, &image);
    }
    const uintptr_t at = reinterpret_cast<uintptr_t>(caller);
    return at >= image.first && at < image.last;
}

bool clockScripted() {
    static const bool scriptedClock = [] {
        const char* mode = std::getenv("NAVRO_PROBE_MODE");
        return mode != nullptr && std::strcmp(mode, "count") == 0;
    }();
    return scriptedClock;
}
Uint32 scriptedNow = SCRIPTED_START_MS;

}  // namespace

extern "C" Uint32 SDL_GetTicks() {
    static TicksFunction real = reinterpret_cast<TicksFunction>(dlsym(RTLD_NEXT, "SDL_GetTicks"));
    if (clockScripted() && calledByGame(__builtin_return_address(0))) {
        return scriptedNow;
    }
    return real();
}

extern "C" void SDL_Delay(Uint32 ms) {
    static DelayFunction real = reinterpret_cast<DelayFunction>(dlsym(RTLD_NEXT, "SDL_Delay"));
    if (clockScripted() && calledByGame(__builtin_return_address(0))) {
        scriptedNow += ms;
        return;
    }
    real(ms);
}

extern "C" int SDL_PollEvent(SDL_Event* event) {
    if (realPoll == nullptr) {
        realPoll = reinterpret_cast<PollFunction>(dlsym(RTLD_NEXT, "SDL_PollEvent"));
    }
    if (!started && calledBySdl(__builtin_return_address(0))) {
        return realPoll(event);
    }
    if (!started) {
        started = true;
        reportFirstPoll();
        const char* mode = std::getenv("NAVRO_PROBE_MODE");
        if (mode != nullptr && std::strcmp(mode, "count") == 0) {
            _exit(0);
        }
        scripted = mode != nullptr && std::strcmp(mode, "scripted") == 0;
        if (!scripted) {
            return closeWindow(event);
        }
        startTicks = SDL_GetTicks();
    }
    if (event == nullptr) {
        return realPoll(event);
    }
    if (realPoll(event)) {
        return 1;
    }
    if (nextStep < SCRIPT_LENGTH && SDL_GetTicks() - startTicks >= SCRIPT[nextStep].atMs) {
        const ScriptStep& step = SCRIPT[nextStep++];
        if (step.type == SDL_QUIT) {
            return closeWindow(event);
        }
        std::memset(event, 0, sizeof *event);
        event->type = step.type;
        event->key.state = step.type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event->key.keysym.sym = step.key;
        event->key.keysym.unicode = step.unicode;
        return 1;
    }
    if (nextStep >= SCRIPT_LENGTH) {
        return closeWindow(event);
    }
    return 0;
}

extern "C" const SDL_VideoInfo* SDL_GetVideoInfo() {
    static VideoInfoFunction real = nullptr;
    static SDL_VideoInfo reported;
    static SDL_PixelFormat format;
    if (real == nullptr) {
        real = reinterpret_cast<VideoInfoFunction>(dlsym(RTLD_NEXT, "SDL_GetVideoInfo"));
    }
    const SDL_VideoInfo* info = real();
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (info == nullptr || info->vfmt == nullptr || info->vfmt->BitsPerPixel != DUMMY_DEPTH ||
        driver == nullptr || std::strcmp(driver, "dummy") != 0) {
        return info;
    }
    reported = *info;
    format = SDL_PixelFormat();
    format.BitsPerPixel = HANDHELD_DEPTH;
    format.BytesPerPixel = HANDHELD_DEPTH / 8;
    format.Rloss = 3;
    format.Gloss = 2;
    format.Bloss = 3;
    format.Aloss = 8;
    format.Rshift = 11;
    format.Gshift = 5;
    format.Rmask = HANDHELD_RED;
    format.Gmask = HANDHELD_GREEN;
    format.Bmask = HANDHELD_BLUE;
    format.alpha = SDL_ALPHA_OPAQUE;
    reported.vfmt = &format;
    return &reported;
}

// A window the window manager may resize and maximise. The SDL 1.2 layer
// over SDL 2 opens a window of fixed size, but already shows its picture
// through SDL 2's renderer at a fixed logical size: in a window of any
// other size the renderer keeps the picture's proportions, with bars where
// the shapes differ, and brings the pointer back to picture pixels. SDL 2
// is asked directly, in the library the layer has loaded; under classic
// SDL 1.2 (the handheld) there is none, and nothing changes.
#include "app/app_local.h"

#include <dlfcn.h>

#include <cstdint>

namespace {

// SDL 2's library as the SDL 1.2 layer loads it.
constexpr const char SDL2_LIBRARY[] = "libSDL2-2.0.so.0";
// SDL 2 numbers its windows from 1 as it opens them, again from 1 each time
// its video starts; the game has one window, and restarts its video only
// at a switch of full screen.
constexpr uint32_t WINDOW_IDS_SEARCHED = 64;
constexpr int SDL2_TRUE = 1;

using WindowFromId = void* (*)(uint32_t);
using SetResizable = void (*)(void*, int);
using SetMinimumSize = void (*)(void*, int, int);

template <typename Function>
Function sdl2Function(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

}  // namespace

bool letWindowBeResized(int minimumWidth, int minimumHeight) {
    // Only a library already loaded: the game never brings SDL 2 in itself.
    void* library = dlopen(SDL2_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) {
        return false;
    }
    const auto fromId = sdl2Function<WindowFromId>(library, "SDL_GetWindowFromID");
    const auto setResizable = sdl2Function<SetResizable>(library, "SDL_SetWindowResizable");
    const auto setMinimum = sdl2Function<SetMinimumSize>(library, "SDL_SetWindowMinimumSize");
    bool found = false;
    if (fromId != nullptr && setResizable != nullptr && setMinimum != nullptr) {
        for (uint32_t id = 1; id <= WINDOW_IDS_SEARCHED; ++id) {
            void* window = fromId(id);
            if (window != nullptr) {
                // Smaller than the picture, its pixels would be lost.
                setMinimum(window, minimumWidth, minimumHeight);
                setResizable(window, SDL2_TRUE);
                found = true;
            }
        }
    }
    dlclose(library);
    return found;
}

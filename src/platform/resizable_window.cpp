// A window the window manager may resize and maximise. The SDL 1.2 layer
// over SDL 2 opens a window of fixed size, but already shows its picture
// through SDL 2's renderer at a fixed logical size: in a window of any
// other size the renderer keeps the picture's proportions, with bars where
// the shapes differ, and brings the pointer back to picture pixels. SDL 2
// is asked directly, in the library the layer has loaded; under classic
// SDL 1.2 (the handheld) there is none, and nothing changes.
#include "platform/platform_local.h"

#include <dlfcn.h>

#include <cstdint>

namespace {

constexpr int SDL2_TRUE = 1;

using WindowFromId = void* (*)(uint32_t);
using SetResizable = void (*)(void*, int);
using SetMinimumSize = void (*)(void*, int, int);
using GetSize = void (*)(void*, int*, int*);
using GetFlags = uint32_t (*)(void*);
using Maximise = void (*)(void*);
using SetHintWithPriority = int (*)(const char*, const char*, int);

// SDL 2's own names and numbers for what the game asks of it.
constexpr uint32_t SDL2_WINDOW_MAXIMISED = 0x80;
constexpr int SDL2_HINT_OVERRIDE = 2;
constexpr const char SDL2_SCALE_QUALITY_HINT[] = "SDL_RENDER_SCALE_QUALITY";

// The game's one window in SDL 2, with the library it lives in; both null
// without SDL 2 or before the first mode is set.
struct Sdl2Window {
    void* library = nullptr;
    void* window = nullptr;
    Sdl2Window() : library(dlopen(SDL2_LIBRARY, RTLD_NOW | RTLD_NOLOAD)) {
        const auto fromId =
            library == nullptr ? nullptr : sdl2Function<WindowFromId>(library, "SDL_GetWindowFromID");
        for (uint32_t id = 1; fromId != nullptr && window == nullptr && id <= SDL2_WINDOW_IDS_SEARCHED;
             ++id) {
            window = fromId(id);
        }
    }
    ~Sdl2Window() {
        if (library != nullptr) {
            dlclose(library);
        }
    }
    Sdl2Window(const Sdl2Window&) = delete;
    Sdl2Window& operator=(const Sdl2Window&) = delete;
    template <typename Function>
    Function function(const char* name) const {
        return window == nullptr ? nullptr : sdl2Function<Function>(library, name);
    }
};

}  // namespace

bool readWindowShape(WindowShape& shape) {
    const Sdl2Window sdl2;
    const auto getSize = sdl2.function<GetSize>("SDL_GetWindowSize");
    const auto getFlags = sdl2.function<GetFlags>("SDL_GetWindowFlags");
    if (getSize == nullptr || getFlags == nullptr) {
        return false;
    }
    getSize(sdl2.window, &shape.width, &shape.height);
    shape.maximised = (getFlags(sdl2.window) & SDL2_WINDOW_MAXIMISED) != 0;
    return shape.width > 0 && shape.height > 0;
}

bool scaleNextModeWith(const char* method) {
    const Sdl2Window sdl2;
    const auto setHint = sdl2.library == nullptr
                             ? nullptr
                             : sdl2Function<SetHintWithPriority>(sdl2.library, "SDL_SetHintWithPriority");
    // The SDL 1.2 layer sets the scaling again at each mode set, from what
    // it read when it started; only an override outlasts that.
    return setHint != nullptr && setHint(SDL2_SCALE_QUALITY_HINT, method, SDL2_HINT_OVERRIDE) != 0;
}

bool holdWindowShape(const WindowShape& shape) {
    const Sdl2Window sdl2;
    const auto setMinimum = sdl2.function<SetMinimumSize>("SDL_SetWindowMinimumSize");
    if (setMinimum == nullptr) {
        return false;
    }
    // A mode set gives the window the mode's size, never less than its
    // minimum: at the window's own size, it stays as it is.
    setMinimum(sdl2.window, shape.width, shape.height);
    return true;
}

void restoreWindowShape(const WindowShape& shape) {
    const Sdl2Window sdl2;
    const auto maximise = sdl2.function<Maximise>("SDL_MaximizeWindow");
    if (shape.maximised && maximise != nullptr) {
        maximise(sdl2.window);
    }
}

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
        for (uint32_t id = 1; id <= SDL2_WINDOW_IDS_SEARCHED; ++id) {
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

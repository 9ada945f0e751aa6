// The full-detail picture shown through SDL 2's software renderer by the
// game itself. The SDL 1.2 layer keeps its picture in a texture of the
// renderer's first format, with an alpha channel: each flip converts the
// whole 32-bit picture into it, and each present blends it onto a cleared
// window through a window-sized picture of its own, which at a smoothed
// half scale costs more than the smoothing itself. A texture in the
// window's own layout and without blending takes the picture as it is and
// is scaled straight into the window, by the same scaling of SDL's, the
// same pixels. A window of exactly one and a half times the picture,
// smoothed (the launcher's own), is drawn by the game: only the parts of
// the picture that changed since the last frame are smoothed again into
// the window's pixels. The handheld display in a sharp window of a whole
// number of times its size is drawn by the game likewise, row by changed
// row. Under classic SDL 1.2, through another renderer, or in another
// layout, the flip stays as it was.
#include "platform/platform.h"
#include "platform/platform_local.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// SDL 2's own names, numbers and structures for what the game asks of it.
constexpr uint32_t SDL2_PIXELFORMAT_XRGB8888 = 0x16161804;
constexpr int SDL2_TEXTUREACCESS_STREAMING = 1;
constexpr int SDL2_BLENDMODE_NONE = 0;
constexpr int SDL2_SCALEMODE_NEAREST = 0;
constexpr int SDL2_SCALEMODE_LINEAR = 1;
constexpr const char SOFTWARE_RENDERER[] = "software";
constexpr size_t RENDERER_FORMATS = 16;
struct Sdl2RendererInfo {
    const char* name;
    uint32_t flags;
    uint32_t formatCount;
    uint32_t formats[RENDERER_FORMATS];
    int maximumWidth;
    int maximumHeight;
};
struct Sdl2Rect {
    int x;
    int y;
    int w;
    int h;
};
// The first members of SDL 2's surface and of its pixel format.
struct Sdl2PixelFormat {
    uint32_t format;
};
struct Sdl2Surface {
    uint32_t flags;
    const Sdl2PixelFormat* format;
    int w;
    int h;
    int pitch;
    void* pixels;
};

// The layout of the window's picture, as the SDL 1.2 layer gives a 32-bit
// mode.
constexpr uint32_t RED_MASK = 0x00FF0000;
constexpr uint32_t GREEN_MASK = 0x0000FF00;
constexpr uint32_t BLUE_MASK = 0x000000FF;
constexpr int PICTURE_DEPTH = 32;
constexpr int BYTES_PER_PIXEL = 4;
// How the picture is scaled, as the SDL 1.2 layer reads it when its video
// starts (video_mode.cpp keeps it true for the mode in use).
constexpr const char SCALE_METHOD_VARIABLE[] = "SDL12COMPAT_SCALE_METHOD";
constexpr const char SMOOTH_SCALING[] = "linear";

// The picture is compared with the one shown in tiles of this size (even,
// so that a tile makes whole window pixels at one and a half times).
constexpr int TILE_WIDTH = 32;
constexpr int TILE_HEIGHT = 24;
constexpr int MAX_TILE_COLUMNS = LOGICAL_WIDTH / TILE_WIDTH + 1;
// A window pixel blends picture pixels up to one away (see half_scale.cpp),
// so the window pixels just around a changed tile change too: the runs of
// changed tiles are smoothed widened by two picture pixels, a whole period
// of the scaling, so that they still make whole window pixels.
constexpr int SMOOTHING_MARGIN = 2;
constexpr int SHOWN_PER_SOURCE_NUMERATOR = 3;
constexpr int SHOWN_PER_SOURCE_DENOMINATOR = 2;
constexpr int MAX_RUNS = (LOGICAL_HEIGHT / TILE_HEIGHT + 1) * MAX_TILE_COLUMNS;

using WindowFromId = void* (*)(uint32_t);
using GetRenderer = void* (*)(void*);
using GetRendererInfo = int (*)(void*, Sdl2RendererInfo*);
using GetOutputSize = int (*)(void*, int*, int*);
using CreateTexture = void* (*)(void*, uint32_t, int, int, int);
using SetTextureBlendMode = int (*)(void*, int);
using SetTextureScaleMode = int (*)(void*, int);
using UpdateTexture = int (*)(void*, const void*, const void*, int);
using RenderClear = int (*)(void*);
using RenderCopy = int (*)(void*, void*, const void*, const void*);
using RenderPresent = void (*)(void*);
using GetWindowSurface = Sdl2Surface* (*)(void*);
using UpdateWindowSurfaceRects = int (*)(void*, const Sdl2Rect*, int);

struct Sdl2Presenter {
    WindowFromId windowFromId = nullptr;
    GetRenderer getRenderer = nullptr;
    GetRendererInfo getRendererInfo = nullptr;
    GetOutputSize getOutputSize = nullptr;
    CreateTexture createTexture = nullptr;
    SetTextureBlendMode setBlendMode = nullptr;
    SetTextureScaleMode setScaleMode = nullptr;
    UpdateTexture updateTexture = nullptr;
    RenderClear clear = nullptr;
    RenderCopy copy = nullptr;
    RenderPresent present = nullptr;
    GetWindowSurface windowSurface = nullptr;
    UpdateWindowSurfaceRects updateWindowRects = nullptr;
    bool looked = false;
    bool complete = false;
    // The texture belongs to the renderer, which frees it with itself at
    // every mode set: it is made again for each mode, never freed here.
    void* window = nullptr;
    void* renderer = nullptr;
    void* texture = nullptr;
    uint32_t madeForMode = 0;
    bool refused = false;
    bool smoothed = false;
    // The window's own pixels as the game last drew them whole; anything
    // else (another surface, another size, a frame through the texture)
    // makes the next frame whole again.
    const Sdl2Surface* drawnWindow = nullptr;
    const void* drawnPixels = nullptr;
    bool wholeNext = true;
};

Sdl2Presenter presenter;

// SDL 2's functions, looked up once in the library the SDL 1.2 layer has
// loaded; the handle is kept, so that they stay valid until the game ends.
bool lookUpSdl2() {
    if (presenter.looked) {
        return presenter.complete;
    }
    presenter.looked = true;
    void* library = dlopen(SDL2_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) {
        return false;
    }
    Sdl2Presenter& p = presenter;
    p.windowFromId = sdl2Function<WindowFromId>(library, "SDL_GetWindowFromID");
    p.getRenderer = sdl2Function<GetRenderer>(library, "SDL_GetRenderer");
    p.getRendererInfo = sdl2Function<GetRendererInfo>(library, "SDL_GetRendererInfo");
    p.getOutputSize = sdl2Function<GetOutputSize>(library, "SDL_GetRendererOutputSize");
    p.createTexture = sdl2Function<CreateTexture>(library, "SDL_CreateTexture");
    p.setBlendMode = sdl2Function<SetTextureBlendMode>(library, "SDL_SetTextureBlendMode");
    p.setScaleMode = sdl2Function<SetTextureScaleMode>(library, "SDL_SetTextureScaleMode");
    p.updateTexture = sdl2Function<UpdateTexture>(library, "SDL_UpdateTexture");
    p.clear = sdl2Function<RenderClear>(library, "SDL_RenderClear");
    p.copy = sdl2Function<RenderCopy>(library, "SDL_RenderCopy");
    p.present = sdl2Function<RenderPresent>(library, "SDL_RenderPresent");
    p.windowSurface = sdl2Function<GetWindowSurface>(library, "SDL_GetWindowSurface");
    p.updateWindowRects = sdl2Function<UpdateWindowSurfaceRects>(library, "SDL_UpdateWindowSurfaceRects");
    p.complete = p.windowFromId != nullptr && p.getRenderer != nullptr && p.getRendererInfo != nullptr &&
                 p.getOutputSize != nullptr && p.createTexture != nullptr && p.setBlendMode != nullptr &&
                 p.setScaleMode != nullptr && p.updateTexture != nullptr && p.clear != nullptr &&
                 p.copy != nullptr && p.present != nullptr && p.windowSurface != nullptr &&
                 p.updateWindowRects != nullptr;
    return p.complete;
}

// The game's one window, null when there is none.
void* gameWindow() {
    for (uint32_t id = 1; id <= SDL2_WINDOW_IDS_SEARCHED; ++id) {
        void* window = presenter.windowFromId(id);
        if (window != nullptr) {
            return window;
        }
    }
    return nullptr;
}

bool takesPictureAsItIs(const SDL_Surface* picture) {
    const SDL_PixelFormat* f = picture->format;
    return f->BitsPerPixel == PICTURE_DEPTH && f->Rmask == RED_MASK && f->Gmask == GREEN_MASK &&
           f->Bmask == BLUE_MASK;
}

bool smoothedScaling() {
    const char* method = std::getenv(SCALE_METHOD_VARIABLE);
    return method != nullptr && std::strcmp(method, SMOOTH_SCALING) == 0;
}

// The texture for the mode in use, made once per mode; null where the
// flip must stay (see the top of the file).
void* textureFor(const SDL_Surface* picture) {
    Sdl2Presenter& p = presenter;
    void* window = gameWindow();
    void* renderer = window == nullptr ? nullptr : p.getRenderer(window);
    if (p.madeForMode != videoModeCount || renderer != p.renderer || window != p.window) {
        p.madeForMode = videoModeCount;
        p.window = window;
        p.renderer = renderer;
        p.texture = nullptr;
        p.refused = false;
        p.wholeNext = true;
        p.smoothed = smoothedScaling();
        Sdl2RendererInfo info = {};
        if (renderer == nullptr || !takesPictureAsItIs(picture) || p.getRendererInfo(renderer, &info) != 0 ||
            info.name == nullptr || std::strcmp(info.name, SOFTWARE_RENDERER) != 0) {
            p.refused = true;
            return nullptr;
        }
        p.texture = p.createTexture(renderer, SDL2_PIXELFORMAT_XRGB8888, SDL2_TEXTUREACCESS_STREAMING,
                                    picture->w, picture->h);
        if (p.texture == nullptr || p.setBlendMode(p.texture, SDL2_BLENDMODE_NONE) != 0 ||
            p.setScaleMode(p.texture, p.smoothed ? SDL2_SCALEMODE_LINEAR : SDL2_SCALEMODE_NEAREST) != 0) {
            p.refused = true;
            return nullptr;
        }
    }
    return p.refused ? nullptr : p.texture;
}

// The window's pixels when the game draws them itself: a smoothed window
// of exactly one and a half times the picture, in the picture's layout.
Sdl2Surface* ownDrawnWindow(const SDL_Surface* picture) {
    Sdl2Presenter& p = presenter;
    int width = 0;
    int height = 0;
    if (!p.smoothed || p.getOutputSize(p.renderer, &width, &height) != 0 ||
        width * SHOWN_PER_SOURCE_DENOMINATOR != picture->w * SHOWN_PER_SOURCE_NUMERATOR ||
        height * SHOWN_PER_SOURCE_DENOMINATOR != picture->h * SHOWN_PER_SOURCE_NUMERATOR) {
        return nullptr;
    }
    Sdl2Surface* surface = p.windowSurface(p.window);
    if (surface == nullptr || surface->w != width || surface->h != height || surface->format == nullptr ||
        surface->format->format != SDL2_PIXELFORMAT_XRGB8888) {
        return nullptr;
    }
    return surface;
}

// The changed parts of the picture, as rectangles of whole tiles, each run
// of changed tiles in a row of tiles one rectangle; `shown` takes the
// changes, so that it holds the picture again. Whole, every tile is one.
int changedRuns(const SDL_Surface* picture, SDL_Surface* shown, bool whole, SDL_Rect* runs) {
    const int width = picture->w;
    const int height = picture->h;
    const int columns = (width + TILE_WIDTH - 1) / TILE_WIDTH;
    const auto* from = static_cast<const uint8_t*>(picture->pixels);
    auto* to = static_cast<uint8_t*>(shown->pixels);
    const size_t rowBytes = static_cast<size_t>(width) * BYTES_PER_PIXEL;
    int count = 0;
    for (int top = 0; top < height; top += TILE_HEIGHT) {
        const int rows = top + TILE_HEIGHT <= height ? TILE_HEIGHT : height - top;
        bool changed[MAX_TILE_COLUMNS] = {};
        bool any = whole;
        for (int column = 0; whole && column < columns; ++column) {
            changed[column] = true;
        }
        for (int y = top; !whole && y < top + rows; ++y) {
            const uint8_t* a = from + y * picture->pitch;
            const uint8_t* b = to + y * shown->pitch;
            if (std::memcmp(a, b, rowBytes) == 0) {
                continue;
            }
            for (int column = 0; column < columns; ++column) {
                const int left = column * TILE_WIDTH;
                const int pixels = left + TILE_WIDTH <= width ? TILE_WIDTH : width - left;
                const size_t offset = static_cast<size_t>(left) * BYTES_PER_PIXEL;
                if (!changed[column] &&
                    std::memcmp(a + offset, b + offset, static_cast<size_t>(pixels) * BYTES_PER_PIXEL) != 0) {
                    changed[column] = true;
                    any = true;
                }
            }
        }
        if (!any) {
            continue;
        }
        for (int column = 0; column < columns;) {
            if (!changed[column]) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < columns && changed[column]) {
                ++column;
            }
            const int left = first * TILE_WIDTH;
            const int right = column * TILE_WIDTH < width ? column * TILE_WIDTH : width;
            const size_t bytes = static_cast<size_t>(right - left) * BYTES_PER_PIXEL;
            for (int y = top; y < top + rows; ++y) {
                std::memcpy(to + y * shown->pitch + left * BYTES_PER_PIXEL,
                            from + y * picture->pitch + left * BYTES_PER_PIXEL, bytes);
            }
            runs[count++] = {static_cast<Sint16>(left), static_cast<Sint16>(top),
                             static_cast<Uint16>(right - left), static_cast<Uint16>(rows)};
        }
    }
    return count;
}

// A run widened by the smoothing's reach, inside the picture.
SDL_Rect widened(const SDL_Rect& run, const SDL_Surface* picture) {
    const int left = run.x - SMOOTHING_MARGIN < 0 ? 0 : run.x - SMOOTHING_MARGIN;
    const int top = run.y - SMOOTHING_MARGIN < 0 ? 0 : run.y - SMOOTHING_MARGIN;
    const int right =
        run.x + run.w + SMOOTHING_MARGIN > picture->w ? picture->w : run.x + run.w + SMOOTHING_MARGIN;
    const int bottom =
        run.y + run.h + SMOOTHING_MARGIN > picture->h ? picture->h : run.y + run.h + SMOOTHING_MARGIN;
    return {static_cast<Sint16>(left), static_cast<Sint16>(top), static_cast<Uint16>(right - left),
            static_cast<Uint16>(bottom - top)};
}

// The smoothed window drawn by the game, only where the picture changed.
// The whole window still goes to the display every frame, as SDL's present
// sends it: a display that lost part of it (a window above it, no backing
// store) has it all again at the next frame.
bool presentOwnDrawn(SDL_Surface* picture, SDL_Surface* shown, Sdl2Surface* window) {
    Sdl2Presenter& p = presenter;
    const bool whole = p.wholeNext || window != p.drawnWindow || window->pixels != p.drawnPixels;
    SDL_Rect runs[MAX_RUNS];
    const int count = changedRuns(picture, shown, whole, runs);
    for (int i = 0; i < count; ++i) {
        scaleUpByHalf(shown, widened(runs[i], picture), static_cast<uint8_t*>(window->pixels), window->pitch);
    }
    p.drawnWindow = window;
    p.drawnPixels = window->pixels;
    const Sdl2Rect all = {0, 0, window->w, window->h};
    p.wholeNext = p.updateWindowRects(p.window, &all, 1) != 0;
    return true;
}

// The handheld display in a window of a whole number of times its size,
// sharp, drawn by the game: each display pixel becomes a square of window
// pixels, in the colours SDL itself makes of the display's, and only the
// display rows that changed since the last frame are drawn again.
constexpr Uint32 DISPLAY_RED_MASK = 0xF800;
constexpr Uint32 DISPLAY_GREEN_MASK = 0x07E0;
constexpr Uint32 DISPLAY_BLUE_MASK = 0x001F;
constexpr int DISPLAY_RED_SHIFT = 11;
constexpr int DISPLAY_GREEN_SHIFT = 5;
constexpr int FIVE_BIT_LEVELS = 32;
constexpr int SIX_BIT_LEVELS = 64;
constexpr int MAX_DISPLAY_SCALE = 8;
constexpr int WINDOW_ROW_PIXELS = VIDEO_WIDTH * MAX_DISPLAY_SCALE;

struct HandheldWindow {
    uint32_t madeForMode = 0;
    bool refused = true;
    bool learnt = false;
    // Each display level as a window colour, channel by channel.
    uint32_t red[FIVE_BIT_LEVELS] = {};
    uint32_t green[SIX_BIT_LEVELS] = {};
    uint32_t blue[FIVE_BIT_LEVELS] = {};
    // The display as last drawn into the window's pixels.
    std::unique_ptr<uint16_t[]> shown;
    const Sdl2Surface* drawnWindow = nullptr;
    const void* drawnPixels = nullptr;
    bool ownDrawingWanted = true;
};

HandheldWindow handheld;

bool isHandheldDisplay(const SDL_Surface* display) {
    const SDL_PixelFormat* f = display->format;
    return display->w == VIDEO_WIDTH && display->h == VIDEO_HEIGHT && f->BitsPerPixel == VIDEO_DEPTH &&
           f->Rmask == DISPLAY_RED_MASK && f->Gmask == DISPLAY_GREEN_MASK && f->Bmask == DISPLAY_BLUE_MASK;
}

// The colours SDL's own conversion gives every level of each channel,
// learnt from it: the window then shows what the flip would have shown.
bool learnExpansion() {
    SDL_Surface* levels = SDL_CreateRGBSurface(SDL_SWSURFACE, SIX_BIT_LEVELS, 1, VIDEO_DEPTH,
                                               DISPLAY_RED_MASK, DISPLAY_GREEN_MASK, DISPLAY_BLUE_MASK, 0);
    SDL_Surface* colours = SDL_CreateRGBSurface(SDL_SWSURFACE, SIX_BIT_LEVELS, 1, PICTURE_DEPTH, RED_MASK,
                                                GREEN_MASK, BLUE_MASK, 0);
    bool learnt = levels != nullptr && colours != nullptr;
    if (learnt) {
        auto* from = static_cast<uint16_t*>(levels->pixels);
        for (int level = 0; level < SIX_BIT_LEVELS; ++level) {
            const int five = level % FIVE_BIT_LEVELS;
            from[level] =
                static_cast<uint16_t>((five << DISPLAY_RED_SHIFT) | (level << DISPLAY_GREEN_SHIFT) | five);
        }
        learnt = SDL_BlitSurface(levels, nullptr, colours, nullptr) == 0;
    }
    if (learnt) {
        const auto* to = static_cast<const uint32_t*>(colours->pixels);
        for (int level = 0; level < SIX_BIT_LEVELS; ++level) {
            if (level < FIVE_BIT_LEVELS) {
                handheld.red[level] = to[level] & RED_MASK;
                handheld.blue[level] = to[level] & BLUE_MASK;
            }
            handheld.green[level] = to[level] & GREEN_MASK;
        }
    }
    SDL_FreeSurface(levels);
    SDL_FreeSurface(colours);
    return learnt;
}

// The window's pixels and the display's scale in it, when the game draws
// them itself; null otherwise.
Sdl2Surface* handheldWindowSurface(int& scale) {
    Sdl2Presenter& p = presenter;
    HandheldWindow& h = handheld;
    void* window = gameWindow();
    void* renderer = window == nullptr ? nullptr : p.getRenderer(window);
    if (h.madeForMode != videoModeCount || renderer != p.renderer || window != p.window) {
        h.madeForMode = videoModeCount;
        p.window = window;
        p.renderer = renderer;
        p.texture = nullptr;
        p.madeForMode = 0;
        h.drawnWindow = nullptr;
        Sdl2RendererInfo info = {};
        h.refused = renderer == nullptr || smoothedScaling() || p.getRendererInfo(renderer, &info) != 0 ||
                    info.name == nullptr || std::strcmp(info.name, SOFTWARE_RENDERER) != 0;
        if (!h.refused && !h.learnt) {
            h.learnt = learnExpansion();
        }
        if (!h.refused && h.shown == nullptr) {
            h.shown.reset(new (std::nothrow) uint16_t[static_cast<size_t>(VIDEO_WIDTH) * VIDEO_HEIGHT]);
        }
        h.refused = h.refused || !h.learnt || h.shown == nullptr;
    }
    int width = 0;
    int height = 0;
    if (h.refused || p.getOutputSize(p.renderer, &width, &height) != 0 || width % VIDEO_WIDTH != 0) {
        return nullptr;
    }
    scale = width / VIDEO_WIDTH;
    if (scale < 1 || scale > MAX_DISPLAY_SCALE || height != scale * VIDEO_HEIGHT) {
        return nullptr;
    }
    Sdl2Surface* surface = p.windowSurface(p.window);
    if (surface == nullptr || surface->w != width || surface->h != height || surface->format == nullptr ||
        surface->format->format != SDL2_PIXELFORMAT_XRGB8888) {
        return nullptr;
    }
    return surface;
}

void drawDisplayRow(const uint16_t* from, int scale, uint32_t* row) {
    const HandheldWindow& h = handheld;
    for (int x = 0; x < VIDEO_WIDTH; ++x) {
        const uint16_t pixel = from[x];
        const uint32_t colour = h.red[pixel >> DISPLAY_RED_SHIFT] |
                                h.green[(pixel & DISPLAY_GREEN_MASK) >> DISPLAY_GREEN_SHIFT] |
                                h.blue[pixel & DISPLAY_BLUE_MASK];
        for (int i = 0; i < scale; ++i) {
            *row++ = colour;
        }
    }
}

}  // namespace

bool presentHandheldWindow(SDL_Surface* display) {
    int scale = 0;
    if (!handheld.ownDrawingWanted || !isHandheldDisplay(display) || !lookUpSdl2()) {
        return false;
    }
    Sdl2Surface* window = handheldWindowSurface(scale);
    if (window == nullptr) {
        return false;
    }
    HandheldWindow& h = handheld;
    const bool whole = presenter.wholeNext || window != h.drawnWindow || window->pixels != h.drawnPixels;
    const size_t rowBytes = static_cast<size_t>(VIDEO_WIDTH) * sizeof(uint16_t);
    uint32_t drawn[WINDOW_ROW_PIXELS];
    const size_t windowRowBytes = static_cast<size_t>(VIDEO_WIDTH) * scale * BYTES_PER_PIXEL;
    for (int y = 0; y < VIDEO_HEIGHT; ++y) {
        const auto* from = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(display->pixels) +
                                                             y * display->pitch);
        uint16_t* last = h.shown.get() + static_cast<size_t>(y) * VIDEO_WIDTH;
        if (!whole && std::memcmp(from, last, rowBytes) == 0) {
            continue;
        }
        std::memcpy(last, from, rowBytes);
        drawDisplayRow(from, scale, drawn);
        auto* to = static_cast<uint8_t*>(window->pixels) + static_cast<size_t>(y) * scale * window->pitch;
        for (int i = 0; i < scale; ++i) {
            std::memcpy(to + i * window->pitch, drawn, windowRowBytes);
        }
    }
    h.drawnWindow = window;
    h.drawnPixels = window->pixels;
    const Sdl2Rect all = {0, 0, window->w, window->h};
    presenter.wholeNext = presenter.updateWindowRects(presenter.window, &all, 1) != 0;
    return true;
}

void enableOwnHandheldWindow(bool on) { handheld.ownDrawingWanted = on; }

bool presentWindowPicture(SDL_Surface* picture, SDL_Surface* shown) {
    if (!lookUpSdl2() || picture->w != shown->w || picture->h != shown->h || picture->w > LOGICAL_WIDTH ||
        picture->h > LOGICAL_HEIGHT || !takesPictureAsItIs(picture)) {
        return false;
    }
    void* texture = textureFor(shown);
    if (texture == nullptr) {
        return false;
    }
    Sdl2Surface* window = ownDrawnWindow(shown);
    if (window != nullptr) {
        return presentOwnDrawn(picture, shown, window);
    }
    presenter.wholeNext = true;
    SDL_BlitSurface(picture, nullptr, shown, nullptr);
    if (presenter.updateTexture(texture, nullptr, shown->pixels, shown->pitch) != 0) {
        return false;
    }
    // As the SDL 1.2 layer presents: black bars where the window's shape
    // differs from the picture's, the whole picture in the renderer's
    // logical size.
    presenter.clear(presenter.renderer);
    presenter.copy(presenter.renderer, texture, nullptr, nullptr);
    presenter.present(presenter.renderer);
    return true;
}

void presentWholeNextFrame() { presenter.wholeNext = true; }

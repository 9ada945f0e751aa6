// The background canvases are composed in the pictures' own 24-bit layout
// and converted to the screen's 16 bits each time a scene is set up. SDL's
// general conversion costs about 120 instructions a pixel on classic SDL
// 1.2, a quarter of a second on the handheld for each 800 x 600 canvas; the
// game does the one conversion it always needs (R, G, B bytes to 565) in a
// few instructions a pixel instead. It keeps the top bits of each channel,
// as SDL does; before the first conversion the game checks, once, that the
// running SDL converts a probe of every channel value exactly so, and
// leaves every other case to SDL_BlitSurface.
#include <cstddef>
#include <cstdint>

#include "gfx/gfx_local.h"

namespace {

constexpr Uint32 RECORD_RED = 0x0000FF, RECORD_GREEN = 0x00FF00, RECORD_BLUE = 0xFF0000;
constexpr Uint32 RGB565_RED = 0xF800, RGB565_GREEN = 0x07E0, RGB565_BLUE = 0x001F;
constexpr int CANVAS_BYTES = 3;
constexpr int CHANNEL_VALUES = 256;
// Probe rows: each channel alone, then all three with different values.
constexpr int PROBE_ROWS = 4;

enum class Agreement { UNKNOWN, SAME, DIFFERENT };
Agreement sdlAgrees = Agreement::UNKNOWN;

Uint16 to565(const uint8_t* rgb) {
    return static_cast<Uint16>((rgb[0] >> 3) << 11 | (rgb[1] >> 2) << 5 | rgb[2] >> 3);
}

bool isRecordLayout(const SDL_PixelFormat* f) {
    return SDL_BYTEORDER == SDL_LIL_ENDIAN && f->BytesPerPixel == CANVAS_BYTES && f->Rmask == RECORD_RED &&
           f->Gmask == RECORD_GREEN && f->Bmask == RECORD_BLUE && f->Amask == 0;
}

bool is565(const SDL_PixelFormat* f) {
    return f->BytesPerPixel == 2 && f->Rmask == RGB565_RED && f->Gmask == RGB565_GREEN &&
           f->Bmask == RGB565_BLUE;
}

uint8_t probeChannel(int row, int channel, int value) {
    if (row < CANVAS_BYTES) {
        return static_cast<uint8_t>(row == channel ? value : 0);
    }
    return static_cast<uint8_t>(value * (channel + 3) + channel * 85);
}

void convertRows(const SDL_Surface* from, SDL_Surface* to) {
    for (int y = 0; y < from->h; ++y) {
        const uint8_t* source =
            static_cast<const uint8_t*>(from->pixels) + static_cast<ptrdiff_t>(y) * from->pitch;
        Uint16* target = reinterpret_cast<Uint16*>(static_cast<uint8_t*>(to->pixels) +
                                                   static_cast<ptrdiff_t>(y) * to->pitch);
        for (int x = 0; x < from->w; ++x, source += CANVAS_BYTES) {
            target[x] = to565(source);
        }
    }
}

bool sdlConvertsAsWeDo(const SDL_PixelFormat* screenFormat) {
    SDL_Surface* source = SDL_CreateRGBSurface(SDL_SWSURFACE, CHANNEL_VALUES, PROBE_ROWS, 8 * CANVAS_BYTES,
                                               RECORD_RED, RECORD_GREEN, RECORD_BLUE, 0);
    SDL_Surface* theirs =
        SDL_CreateRGBSurface(SDL_SWSURFACE, CHANNEL_VALUES, PROBE_ROWS, 16, screenFormat->Rmask,
                             screenFormat->Gmask, screenFormat->Bmask, 0);
    SDL_Surface* ours =
        SDL_CreateRGBSurface(SDL_SWSURFACE, CHANNEL_VALUES, PROBE_ROWS, 16, screenFormat->Rmask,
                             screenFormat->Gmask, screenFormat->Bmask, 0);
    bool same = source != nullptr && theirs != nullptr && ours != nullptr && isRecordLayout(source->format);
    if (same) {
        for (int y = 0; y < PROBE_ROWS; ++y) {
            uint8_t* row = static_cast<uint8_t*>(source->pixels) + static_cast<ptrdiff_t>(y) * source->pitch;
            for (int v = 0; v < CHANNEL_VALUES; ++v) {
                for (int c = 0; c < CANVAS_BYTES; ++c) {
                    row[v * CANVAS_BYTES + c] = probeChannel(y, c, v);
                }
            }
        }
        same = SDL_BlitSurface(source, nullptr, theirs, nullptr) == 0;
    }
    if (same) {
        convertRows(source, ours);
        for (int y = 0; y < PROBE_ROWS && same; ++y) {
            const Uint16* a =
                reinterpret_cast<const Uint16*>(static_cast<uint8_t*>(theirs->pixels) + y * theirs->pitch);
            const Uint16* b =
                reinterpret_cast<const Uint16*>(static_cast<uint8_t*>(ours->pixels) + y * ours->pitch);
            for (int v = 0; v < CHANNEL_VALUES && same; ++v) {
                same = a[v] == b[v];
            }
        }
    }
    SDL_FreeSurface(ours);
    SDL_FreeSurface(theirs);
    SDL_FreeSurface(source);
    return same;
}

}  // namespace

bool convertCanvas(SDL_Surface* canvas, SDL_Surface* copy) {
    if (!runBlitsEnabled() || canvas == nullptr || copy == nullptr || canvas->w != copy->w ||
        canvas->h != copy->h || !isRecordLayout(canvas->format) || !is565(copy->format) ||
        (canvas->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY | SDL_HWSURFACE)) != 0 ||
        (copy->flags & SDL_HWSURFACE) != 0 || SDL_MUSTLOCK(canvas) || SDL_MUSTLOCK(copy) ||
        copy->clip_rect.x != 0 || copy->clip_rect.y != 0 || copy->clip_rect.w != copy->w ||
        copy->clip_rect.h != copy->h) {
        return false;
    }
    if (sdlAgrees == Agreement::UNKNOWN) {
        sdlAgrees = sdlConvertsAsWeDo(copy->format) ? Agreement::SAME : Agreement::DIFFERENT;
    }
    if (sdlAgrees != Agreement::SAME) {
        return false;
    }
    convertRows(canvas, copy);
    return true;
}

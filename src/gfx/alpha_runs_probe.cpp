// The check, once, that the running SDL blends a frame with alpha onto a
// 565 screen exactly as the runs do: a probe of every alpha against
// colours from the darkest to the lightest, blended both ways.
#include "gfx/alpha_runs_local.h"

namespace alpharuns {

// The probe: every alpha against colours from the darkest to the lightest.
constexpr int PROBE_ALPHAS = 256;
constexpr int PROBE_ROWS = 24;

enum class Agreement { UNKNOWN, SAME, DIFFERENT };
static Agreement sdlAgrees = Agreement::UNKNOWN;

static Uint32 probeColour(int row, int alpha) {
    // Channels at both ends of their range and a spread between.
    const Uint32 r = static_cast<Uint32>(row * 37 + alpha * 11) & 0xFF;
    const Uint32 g = static_cast<Uint32>(row * 101 + alpha * 3 + (row & 1) * 0xFF) & 0xFF;
    const Uint32 b = static_cast<Uint32>(255 - row * 29 - alpha * 7) & 0xFF;
    return static_cast<Uint32>(alpha) << 24 | r << 16 | g << 8 | b;
}

static Uint16 probeScreen(int row, int alpha) {
    return static_cast<Uint16>(row * 2731 + alpha * 97 + (row % 3 == 0 ? 0xFFFF : 0));
}

// Blends the probe with SDL and with the game's arithmetic; true when every
// pixel agrees.
static bool sdlBlendsAsWeDo(const SDL_PixelFormat* screenFormat) {
    SDL_Surface* source = SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, PROBE_ALPHAS, PROBE_ROWS, 32,
                                               ARGB_RED, ARGB_GREEN, ARGB_BLUE, ARGB_ALPHA);
    SDL_Surface* screen =
        SDL_CreateRGBSurface(SDL_SWSURFACE, PROBE_ALPHAS, PROBE_ROWS, 16, screenFormat->Rmask,
                             screenFormat->Gmask, screenFormat->Bmask, 0);
    bool same = source != nullptr && screen != nullptr && (source->flags & SDL_SRCALPHA) != 0;
    if (same) {
        for (int y = 0; y < PROBE_ROWS; ++y) {
            Uint32* from = const_cast<Uint32*>(rowOf(source, y));
            Uint16* to = rowOf16(screen, y);
            for (int a = 0; a < PROBE_ALPHAS; ++a) {
                from[a] = probeColour(y, a);
                to[a] = probeScreen(y, a);
            }
        }
        same = SDL_BlitSurface(source, nullptr, screen, nullptr) == 0;
    }
    for (int y = 0; y < PROBE_ROWS && same; ++y) {
        const Uint16* shown = rowOf16(screen, y);
        for (int a = 0; a < PROBE_ALPHAS && same; ++a) {
            const Uint32 s = probeColour(y, a);
            const Uint16 d = probeScreen(y, a);
            const RunKind kind = kindOf(s);
            const Uint16 ours = kind == RUN_CLEAR ? d : (kind == RUN_OPAQUE ? opaque565(s) : blend565(s, d));
            same = shown[a] == ours;
        }
    }
    SDL_FreeSurface(screen);
    SDL_FreeSurface(source);
    return same;
}

bool agreesWithSdl(const SDL_PixelFormat* screenFormat) {
    if (sdlAgrees == Agreement::UNKNOWN) {
        sdlAgrees = sdlBlendsAsWeDo(screenFormat) ? Agreement::SAME : Agreement::DIFFERENT;
    }
    return sdlAgrees == Agreement::SAME;
}

}  // namespace alpharuns

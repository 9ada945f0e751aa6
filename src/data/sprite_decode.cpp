// Sprite records: a frame count, then per frame its size, hot spot, pixel
// depth and packed R, G, B (, A) rows, every number 16-bit big-endian.
#include "data/data.h"
#include "data/data_local.h"

#include "gfx/gfx.h"
#include "platform/platform.h"

#include <SDL_endian.h>

#include <cstdio>
#include <cstring>
#include <new>

constexpr int32_t COUNT_BYTES = 2;
constexpr int32_t FRAME_HEADER_BYTES = 5 * 2;
constexpr int32_t OPAQUE_BYTES = 3;
constexpr int32_t ALPHA_BYTES = 4;
constexpr int32_t MAX_FRAME_SIDE = 4096;
constexpr Uint32 RED_MASK = 0x000000FF;
constexpr Uint32 GREEN_MASK = 0x0000FF00;
constexpr Uint32 BLUE_MASK = 0x00FF0000;
constexpr Uint32 ALPHA_MASK = 0xFF000000;
// The masks above name bytes in memory order only on a little-endian host;
// elsewhere each pixel's bytes are stored reversed.
constexpr bool REVERSE_PIXEL_BYTES = SDL_BYTEORDER == SDL_BIG_ENDIAN;

static void reportNoSurface() {
    std::fprintf(stderr,
                 "Impossible de cr\xE9"
                 "er une Surface SDL!\n");
}

void copyPixelRows(uint8_t* destination, int32_t pitch, const uint8_t* source, int32_t width, int32_t height,
                   int32_t bytesPerPixel, bool reverseBytes) {
    const int32_t rowBytes = width * bytesPerPixel;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = destination + static_cast<ptrdiff_t>(y) * pitch;
        const uint8_t* from = source + static_cast<ptrdiff_t>(y) * rowBytes;
        if (!reverseBytes) {
            std::memcpy(row, from, static_cast<size_t>(rowBytes));
            continue;
        }
        for (int32_t x = 0; x < width; ++x) {
            for (int32_t b = 0; b < bytesPerPixel; ++b) {
                row[x * bytesPerPixel + b] = from[x * bytesPerPixel + bytesPerPixel - 1 - b];
            }
        }
    }
}

// Walks the frame headers of the record at `position` and answers whether
// every frame is well formed and its pixels lie inside the data; `end`
// receives the offset just past the record.
static bool recordFits(const uint8_t* data, int32_t length, int32_t position, int32_t& end) {
    const int32_t frameCount = readBigEndian16(data, position);
    int64_t p = position + COUNT_BYTES;
    for (int32_t f = 0; f < frameCount; ++f) {
        if (length - p < FRAME_HEADER_BYTES) {
            return false;
        }
        const int32_t at = static_cast<int32_t>(p);
        const int32_t width = readBigEndian16(data, at);
        const int32_t height = readBigEndian16(data, at + 2);
        const int32_t bytesPerPixel = readBigEndian16(data, at + 8);
        if (width < 1 || width > MAX_FRAME_SIDE || height < 1 || height > MAX_FRAME_SIDE ||
            (bytesPerPixel != OPAQUE_BYTES && bytesPerPixel != ALPHA_BYTES)) {
            return false;
        }
        const int64_t pixelBytes = static_cast<int64_t>(width) * height * bytesPerPixel;
        p += FRAME_HEADER_BYTES;
        if (length - p < pixelBytes) {
            return false;
        }
        p += pixelBytes;
    }
    end = static_cast<int32_t>(p);
    return true;
}

// Frames with alpha are drawn every frame onto the 16-bit picture. Kept in
// the layout SDL blends fastest onto the display (the one
// SDL_DisplayFormatAlpha gives for it), they need no conversion at every
// blit. The layout is learnt once per display from a one-pixel picture, and
// each frame is then written in it straight from the record, channel by
// channel, which gives the very pixels the conversion would. Without a video
// mode there is no display to match, and frames keep the record's layout.
namespace {
struct AlphaLayout {
    Uint8 videoDepth = 0;
    Uint32 videoRed = 0, videoGreen = 0, videoBlue = 0;
    bool usable = false;
    Uint32 masks[4] = {};  // red, green, blue, alpha
    int shifts[4] = {};
};
AlphaLayout alphaLayout;

constexpr Uint32 CHANNEL_MAX = 0xFF;

// The shift of an 8-bit channel mask, or -1 for any other mask.
int byteShift(Uint32 mask) {
    for (int shift = 0; shift <= 24; shift += 8) {
        if (mask == CHANNEL_MAX << shift) {
            return shift;
        }
    }
    return -1;
}

const AlphaLayout* displayAlphaLayout() {
    const SDL_Surface* video = SDL_GetVideoSurface();
    if (video == nullptr) {
        return nullptr;
    }
    const SDL_PixelFormat* v = video->format;
    AlphaLayout& layout = alphaLayout;
    if (layout.videoDepth != v->BitsPerPixel || layout.videoRed != v->Rmask ||
        layout.videoGreen != v->Gmask || layout.videoBlue != v->Bmask) {
        layout = AlphaLayout();
        layout.videoDepth = v->BitsPerPixel;
        layout.videoRed = v->Rmask;
        layout.videoGreen = v->Gmask;
        layout.videoBlue = v->Bmask;
        SDL_Surface* probe =
            SDL_CreateRGBSurface(SDL_SRCALPHA, 1, 1, 32, RED_MASK, GREEN_MASK, BLUE_MASK, ALPHA_MASK);
        SDL_Surface* shown = probe != nullptr ? SDL_DisplayFormatAlpha(probe) : nullptr;
        if (shown != nullptr && shown->format->BytesPerPixel == ALPHA_BYTES) {
            const SDL_PixelFormat* f = shown->format;
            const Uint32 masks[4] = {f->Rmask, f->Gmask, f->Bmask, f->Amask};
            layout.usable = true;
            for (int c = 0; c < 4; ++c) {
                layout.masks[c] = masks[c];
                layout.shifts[c] = byteShift(masks[c]);
                layout.usable = layout.usable && layout.shifts[c] >= 0;
            }
        }
        SDL_FreeSurface(shown);
        SDL_FreeSurface(probe);
    }
    return layout.usable ? &layout : nullptr;
}

SDL_Surface* makeDisplayAlphaSurface(const FrameInfo& info, const uint8_t* pixels,
                                     const AlphaLayout& layout) {
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SRCALPHA, info.width, info.height, 32, layout.masks[0],
                                                layout.masks[1], layout.masks[2], layout.masks[3]);
    if (surface == nullptr) {
        return nullptr;
    }
    if (SDL_LockSurface(surface) != 0) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    const int r = layout.shifts[0], g = layout.shifts[1], b = layout.shifts[2], a = layout.shifts[3];
    const uint8_t* from = pixels;
    // The usual display layout, A R G B from the top byte down, on a
    // little-endian host: a record pixel read as one word is A B G R, so
    // only red and blue change places.
    const bool swapRedAndBlue = SDL_BYTEORDER == SDL_LIL_ENDIAN && r == 16 && g == 8 && b == 0 && a == 24;
    for (int32_t y = 0; y < info.height && swapRedAndBlue; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(surface->pixels) +
                                                static_cast<ptrdiff_t>(y) * surface->pitch);
        for (int32_t x = 0; x < info.width; ++x, from += ALPHA_BYTES) {
            Uint32 v;
            std::memcpy(&v, from, sizeof v);
            // Turning the word by half its width swaps red and blue.
            row[x] = (v & 0xFF00FF00) | ((v << 16 | v >> 16) & 0x00FF00FF);
        }
    }
    for (int32_t y = 0; y < info.height && !swapRedAndBlue; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(surface->pixels) +
                                                static_cast<ptrdiff_t>(y) * surface->pitch);
        for (int32_t x = 0; x < info.width; ++x, from += ALPHA_BYTES) {
            row[x] = static_cast<Uint32>(from[0]) << r | static_cast<Uint32>(from[1]) << g |
                     static_cast<Uint32>(from[2]) << b | static_cast<Uint32>(from[3]) << a;
        }
    }
    SDL_UnlockSurface(surface);
    return surface;
}

SDL_Surface* makeRecordLayoutSurface(const FrameInfo& info, const uint8_t* pixels) {
    const bool alpha = info.bytesPerPixel == ALPHA_BYTES;
    SDL_Surface* surface =
        SDL_CreateRGBSurface(alpha ? SDL_SRCALPHA : 0, info.width, info.height, 8 * info.bytesPerPixel,
                             RED_MASK, GREEN_MASK, BLUE_MASK, alpha ? ALPHA_MASK : 0);
    if (surface == nullptr) {
        return nullptr;
    }
    if (SDL_LockSurface(surface) != 0) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    copyPixelRows(static_cast<uint8_t*>(surface->pixels), surface->pitch, pixels, info.width, info.height,
                  info.bytesPerPixel, REVERSE_PIXEL_BYTES);
    SDL_UnlockSurface(surface);
    return surface;
}
}  // namespace

// The frames of a picture drawn only on the screen are kept in their 16-bit
// form alone where that form draws the very pixels SDL would draw from the
// frame in the display's layout: that layout must be the one the runs take
// (A R G B), and the frames must not be hardware surfaces.
static bool screenFormsFor(bool screenOnly) {
    if (!screenOnly || (videoInfo != nullptr && videoInfo->blit_hw_A) || !screenFramesApply()) {
        return false;
    }
    const AlphaLayout* layout = displayAlphaLayout();
    return layout != nullptr && layout->shifts[0] == 16 && layout->shifts[1] == 8 && layout->shifts[2] == 0 &&
           layout->shifts[3] == 24;
}

static SDL_Surface* makeFrameSurface(const FrameInfo& info, const uint8_t* pixels) {
    const AlphaLayout* layout = info.bytesPerPixel == ALPHA_BYTES ? displayAlphaLayout() : nullptr;
    SDL_Surface* surface = layout != nullptr ? makeDisplayAlphaSurface(info, pixels, *layout)
                                             : makeRecordLayoutSurface(info, pixels);
    if (surface == nullptr) {
        return nullptr;
    }
    // Hardware surfaces only where the hardware blends alpha itself.
    if (videoInfo != nullptr && videoInfo->blit_hw_A) {
        SDL_Surface* hardware = SDL_ConvertSurface(surface, surface->format, SDL_HWSURFACE);
        if (hardware != nullptr) {
            SDL_FreeSurface(surface);
            surface = hardware;
        }
    }
    return surface;
}

DecodeResult decodeSpriteRecord(Sprite& sprite, const uint8_t* data, int32_t length, int32_t& position,
                                bool screenOnly) {
    releaseSprite(sprite);
    int32_t end = 0;
    if (data == nullptr || position < 0 || length - position < COUNT_BYTES ||
        !recordFits(data, length, position, end)) {
        return DECODE_DAMAGED;
    }
    const int32_t frameCount = readBigEndian16(data, position);
    if (frameCount == 0) {
        position = end;
        return DECODE_OK;
    }
    sprite.frames = new (std::nothrow) SDL_Surface*[frameCount]();
    sprite.frameInfo = new (std::nothrow) FrameInfo[frameCount]();
    sprite.frameCount = frameCount;
    if (sprite.frames == nullptr || sprite.frameInfo == nullptr) {
        std::fprintf(stderr, "ERREUR: Memoire insuffisante!\n");
        releaseSprite(sprite);
        return DECODE_NO_SURFACE;
    }
    const bool screenForms = screenFormsFor(screenOnly);
    int32_t p = position + COUNT_BYTES;
    for (int32_t f = 0; f < frameCount; ++f) {
        loadingTick();
        FrameInfo& info = sprite.frameInfo[f];
        info = {readBigEndian16(data, p), readBigEndian16(data, p + 2), readBigEndian16(data, p + 4),
                readBigEndian16(data, p + 6), readBigEndian16(data, p + 8)};
        p += FRAME_HEADER_BYTES;
        if (screenForms && info.bytesPerPixel == ALPHA_BYTES && addScreenFrame(sprite, f, data + p)) {
            p += info.width * info.height * info.bytesPerPixel;
            continue;
        }
        sprite.frames[f] = makeFrameSurface(info, data + p);
        if (sprite.frames[f] == nullptr) {
            reportNoSurface();
            releaseSprite(sprite);
            return DECODE_NO_SURFACE;
        }
        addFrameRuns(sprite, f);
        p += info.width * info.height * info.bytesPerPixel;
    }
    finishSpriteRuns(sprite);
    position = end;
    return DECODE_OK;
}

bool decodeSprite(Sprite& sprite, const uint8_t* data, int32_t length, int32_t& position) {
    return decodeSpriteRecord(sprite, data, length, position) == DECODE_OK;
}

bool makeBlankSprite(Sprite& sprite, int32_t width, int32_t height) {
    releaseSprite(sprite);
    SDL_Surface* surface = nullptr;
    if (width > 0 && height > 0) {
        surface =
            SDL_CreateRGBSurface(0, width, height, 8 * OPAQUE_BYTES, RED_MASK, GREEN_MASK, BLUE_MASK, 0);
    }
    if (surface == nullptr) {
        reportNoSurface();
        return false;
    }
    sprite.frames = new SDL_Surface* [1] { surface };
    sprite.frameInfo = new FrameInfo[1]{{width, height, width / 2, height / 2, OPAQUE_BYTES}};
    sprite.frameCount = 1;
    return true;
}

bool shareBlankSprite(Sprite& sprite, const Sprite& canvas) {
    releaseSprite(sprite);
    if (canvas.frameCount != 1 || canvas.frames == nullptr || canvas.frames[0] == nullptr ||
        canvas.frameInfo == nullptr) {
        reportNoSurface();
        return false;
    }
    SDL_Surface* surface = canvas.frames[0];
    // Each sprite frees its frame; SDL frees the pixels with the last one.
    ++surface->refcount;
    sprite.frames = new SDL_Surface* [1] { surface };
    sprite.frameInfo = new FrameInfo[1]{canvas.frameInfo[0]};
    sprite.frameCount = 1;
    return true;
}

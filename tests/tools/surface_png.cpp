/*
 * Turns an SDL surface into an RGB PNG, enlarged by a whole factor. The picture is expanded into
 * raw rows, deflated by zlib in one go, and wrapped in chunks in memory. The path is opened only
 * after that, so a refused argument or failed compression leaves an existing file untouched.
 */
#include "tools/surface_png.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

void putBigEndian32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void putChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    putBigEndian32(out, static_cast<uint32_t>(data.size()));
    // The checksum starts here because a PNG chunk's CRC covers the type and data but not the
    // length.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    putBigEndian32(out, static_cast<uint32_t>(crc));
}

// One row of the picture as R, G, B bytes, each pixel `scale` times.
void appendRow(SDL_Surface* surface, int y, int scale, std::vector<uint8_t>& rows) {
    const int bytes = surface->format->BytesPerPixel;
    const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < surface->w; ++x) {
        uint32_t pixel = 0;
        // Gathers the pixel lowest byte first, so one loop serves every pixel size; SDL_GetRGB
        // then applies the surface's masks or palette.
        for (int b = 0; b < bytes; ++b) pixel |= uint32_t(row[x * bytes + b]) << (8 * b);
        Uint8 r, g, bl;
        SDL_GetRGB(pixel, surface->format, &r, &g, &bl);
        for (int k = 0; k < scale; ++k) rows.insert(rows.end(), {r, g, bl});
    }
}

}  // namespace

bool writeSurfacePng(SDL_Surface* surface, const std::string& path, int scale) {
    constexpr uint8_t PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    constexpr uint8_t DEPTH = 8, COLOUR_RGB = 2, NO_FILTER = 0;
    if (surface == nullptr || scale < 1) return false;
    const int w = surface->w * scale, h = surface->h * scale;
    std::vector<uint8_t> rows;
    // Each row takes a filter byte plus three per pixel: a 2x1 surface at scale 3 needs 3 * (1 +
    // 18) = 57 bytes.
    rows.reserve(static_cast<size_t>(h) * (1 + 3 * static_cast<size_t>(w)));
    SDL_LockSurface(surface);
    for (int y = 0; y < h; ++y) {
        rows.push_back(NO_FILTER);
        // The division repeats rows: at scale 3, output rows 0 to 2 all read source row 0.
        appendRow(surface, y / scale, scale, rows);
    }
    SDL_UnlockSurface(surface);
    std::vector<uint8_t> packed(compressBound(static_cast<uLong>(rows.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        return false;
    }
    // Drops the unused worst-case space, since putChunk takes the chunk length from the vector's
    // size.
    packed.resize(packedSize);
    std::vector<uint8_t> header;
    putBigEndian32(header, static_cast<uint32_t>(w));
    putBigEndian32(header, static_cast<uint32_t>(h));
    header.insert(header.end(), {DEPTH, COLOUR_RGB, 0, 0, 0});
    std::vector<uint8_t> file(std::begin(PNG_SIGNATURE), std::end(PNG_SIGNATURE));
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", packed);
    putChunk(file, "IEND", {});
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // Closing comes first so that a short write still releases the file, and a failed final flush
    // also gives false.
    return std::fclose(out) == 0 && written;
}

// The sprite record, the unit of the game's picture files: a frame count,
// then for every frame its size, hot spot, bytes per pixel and pixels, every
// number an unsigned 16-bit big-endian value. The generator writes records
// with these functions; the review tool and the tests read them back with the
// same code, so a file that passes through both is known to be well formed.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace pictures {

// One frame: rows top to bottom, each row left to right, no padding; a pixel
// is R, G, B, and A when bytesPerPixel is 4 (straight, not premultiplied).
struct PictureFrame {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    int bytesPerPixel = 4;
    std::vector<uint8_t> pixels;
};

struct PictureSprite {
    std::vector<PictureFrame> frames;
};

// The largest value a 16-bit field of the record can hold.
constexpr int RECORD_FIELD_MAX = 0xFFFF;

inline void appendU16(std::vector<uint8_t>& out, int value) {
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
    out.push_back(static_cast<uint8_t>(value & 0xFF));
}

inline size_t framePixelBytes(const PictureFrame& f) {
    return static_cast<size_t>(f.width) * static_cast<size_t>(f.height) *
           static_cast<size_t>(f.bytesPerPixel);
}

// Appends the record of `sprite` to `out`. False (and `out` unchanged) when a
// field does not fit in 16 bits, the depth is not 3 or 4, or a frame's pixel
// block does not match its size.
inline bool appendRecord(std::vector<uint8_t>& out, const PictureSprite& sprite) {
    if (sprite.frames.size() > static_cast<size_t>(RECORD_FIELD_MAX)) return false;
    for (const PictureFrame& f : sprite.frames) {
        const int fields[] = {f.width, f.height, f.hotX, f.hotY};
        for (int v : fields) {
            if (v < 0 || v > RECORD_FIELD_MAX) return false;
        }
        if (f.bytesPerPixel != 3 && f.bytesPerPixel != 4) return false;
        if (f.pixels.size() != framePixelBytes(f)) return false;
    }
    appendU16(out, static_cast<int>(sprite.frames.size()));
    for (const PictureFrame& f : sprite.frames) {
        appendU16(out, f.width);
        appendU16(out, f.height);
        appendU16(out, f.hotX);
        appendU16(out, f.hotY);
        appendU16(out, f.bytesPerPixel);
        out.insert(out.end(), f.pixels.begin(), f.pixels.end());
    }
    return true;
}

inline bool readU16(const std::vector<uint8_t>& data, size_t& pos, int& value) {
    if (pos + 2 > data.size()) return false;
    value = (data[pos] << 8) | data[pos + 1];
    pos += 2;
    return true;
}

// Reads the record at `pos` and advances past it; false on a truncated or
// malformed record (a depth other than 3 or 4).
inline bool parseRecord(const std::vector<uint8_t>& data, size_t& pos, PictureSprite& sprite) {
    int count = 0;
    if (!readU16(data, pos, count)) return false;
    sprite.frames.assign(static_cast<size_t>(count), PictureFrame());
    for (PictureFrame& f : sprite.frames) {
        if (!readU16(data, pos, f.width) || !readU16(data, pos, f.height) || !readU16(data, pos, f.hotX) ||
            !readU16(data, pos, f.hotY) || !readU16(data, pos, f.bytesPerPixel)) {
            return false;
        }
        if (f.bytesPerPixel != 3 && f.bytesPerPixel != 4) return false;
        const size_t n = framePixelBytes(f);
        if (pos + n > data.size()) return false;
        f.pixels.assign(data.begin() + static_cast<long>(pos), data.begin() + static_cast<long>(pos + n));
        pos += n;
    }
    return true;
}

// Writes `data` gzip-compressed at maximum compression. zlib's gzip stream
// carries no time stamp and no file name, so the same bytes always give the
// same file.
inline bool writeGzipFile(const std::string& path, const std::vector<uint8_t>& data) {
    gzFile file = gzopen(path.c_str(), "wb9");
    if (file == nullptr) return false;
    size_t done = 0;
    const size_t chunk = 1u << 20;
    bool ok = true;
    while (ok && done < data.size()) {
        const size_t n = data.size() - done < chunk ? data.size() - done : chunk;
        ok = gzwrite(file, data.data() + done, static_cast<unsigned>(n)) == static_cast<int>(n);
        done += n;
    }
    return gzclose(file) == Z_OK && ok;
}

inline bool readGzipFile(const std::string& path, std::vector<uint8_t>& data) {
    data.clear();
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    uint8_t block[65536];
    int n = 0;
    while ((n = gzread(file, block, sizeof block)) > 0) {
        data.insert(data.end(), block, block + n);
    }
    const bool ok = n == 0;
    gzclose(file);
    return ok;
}

}  // namespace pictures

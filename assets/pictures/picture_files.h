// Reading the written picture files back whole, for the review tool and the
// tests: a file is accepted only when it holds exactly the records it must.
#pragma once

#include <string>
#include <vector>

#include "picture_table.h"
#include "sprite_record.h"

namespace pictures {

struct LanguageFile {
    int spriteRecords = 0;    // N0
    int languageRecords = 0;  // N1
    std::vector<std::string> names;
    std::vector<PictureSprite> namePictures;
    PictureSprite loading;
};

// Reads `count` records from the gzip file and checks nothing follows them.
inline bool readRecordFile(const std::string& path, size_t count, std::vector<PictureSprite>& sprites,
                           std::string& error) {
    std::vector<uint8_t> data;
    if (!readGzipFile(path, data)) {
        error = path + ": cannot be read";
        return false;
    }
    size_t pos = 0;
    sprites.assign(count, PictureSprite());
    for (size_t i = 0; i < count; ++i) {
        if (!parseRecord(data, pos, sprites[i])) {
            error = path + ": record " + std::to_string(i) + " is damaged";
            return false;
        }
    }
    if (pos != data.size()) {
        error = path + ": " + std::to_string(data.size() - pos) + " bytes after the last record";
        return false;
    }
    return true;
}

inline bool readLanguageFile(const std::string& path, LanguageFile& file, std::string& error) {
    std::vector<uint8_t> data;
    if (!readGzipFile(path, data)) {
        error = path + ": cannot be read";
        return false;
    }
    size_t pos = 0;
    int count = 0;
    if (!readU16(data, pos, file.spriteRecords) || !readU16(data, pos, file.languageRecords) ||
        !readU16(data, pos, count)) {
        error = path + ": header too short";
        return false;
    }
    file.names.clear();
    for (int k = 0; k < count; ++k) {
        std::string name;
        while (pos < data.size() && data[pos] != 0) name += static_cast<char>(data[pos++]);
        if (pos >= data.size()) {
            error = path + ": language name " + std::to_string(k) + " has no terminator";
            return false;
        }
        ++pos;
        file.names.push_back(name);
    }
    file.namePictures.assign(static_cast<size_t>(count), PictureSprite());
    for (PictureSprite& s : file.namePictures) {
        if (!parseRecord(data, pos, s)) {
            error = path + ": a language picture is damaged";
            return false;
        }
    }
    if (!parseRecord(data, pos, file.loading)) {
        error = path + ": the loading animation is damaged";
        return false;
    }
    if (pos != data.size()) {
        error = path + ": bytes after the loading animation";
        return false;
    }
    return true;
}

// The RGBA (or RGB) bytes of one pixel.
inline const uint8_t* pixelAt(const PictureFrame& f, int x, int y) {
    return &f.pixels[(static_cast<size_t>(y) * f.width + x) * f.bytesPerPixel];
}

inline int alphaAt(const PictureFrame& f, int x, int y) {
    return f.bytesPerPixel == 4 ? pixelAt(f, x, y)[3] : 255;
}

// Smallest rectangle holding every pixel at least `minAlpha` opaque;
// x1 < x0 when there is none.
struct PixelBox {
    int x0, y0, x1, y1;
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

inline PixelBox opaqueBox(const PictureFrame& f, int minAlpha) {
    PixelBox box{f.width, f.height, -1, -1};
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            if (alphaAt(f, x, y) < minAlpha) continue;
            if (x < box.x0) box.x0 = x;
            if (y < box.y0) box.y0 = y;
            if (x > box.x1) box.x1 = x;
            if (y > box.y1) box.y1 = y;
        }
    }
    return box;
}

}  // namespace pictures

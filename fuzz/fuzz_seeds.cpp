// Writes the seed corpus of every fuzz target: small files that each reader
// loads whole, so the fuzzer starts on the paths that succeed and mutates
// from there, instead of from files it refuses at the first record.
//
//   fuzz_seeds GAMEDATA_DIR CORPUS_DIR
//
// The picture seeds keep the shipped files' records and frame counts, so the
// bank holds every frame the game draws, but every frame shrinks to one pixel
// (of the frame's own colour and depth): the whole sprite archive becomes a
// few kilobytes. The levels seed is the first shipped levels, the preference
// seed a record as the game writes it. CORPUS_DIR/companions gets the two
// files the sprites and language targets need beside the one they fuzz.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/data.h"
#include "gfx/gfx.h"
#include "pictures/sprite_record.h"

namespace fs = std::filesystem;
using pictures::PictureFrame;
using pictures::PictureSprite;

namespace {

constexpr int HEADER_BYTES = 6;
constexpr int SEED_LEVELS = 3;
constexpr int SEED_LANGUAGE = 1;
constexpr int32_t SEED_SCORE = 1200;

bool failed(const std::string& what) {
    std::fprintf(stderr, "fuzz_seeds: %s\n", what.c_str());
    return false;
}

bool writePlain(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return failed("cannot write " + path);
    }
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

bool writeCompressed(const std::string& path, const std::vector<uint8_t>& bytes) {
    return pictures::writeGzipFile(path, bytes) || failed("cannot write " + path);
}

// The frame with its size, hot spot and pixels cut to its first pixel.
PictureFrame onePixel(const PictureFrame& frame) {
    PictureFrame small;
    small.width = 1;
    small.height = 1;
    small.bytesPerPixel = frame.bytesPerPixel;
    small.pixels.assign(frame.pixels.begin(), frame.pixels.begin() + frame.bytesPerPixel);
    return small;
}

// Reads `count` records from `data` at `position` and appends them, every
// frame one pixel, to `out`.
bool shrinkRecords(const std::vector<uint8_t>& data, size_t& position, int count, std::vector<uint8_t>& out,
                   const std::string& name) {
    for (int r = 0; r < count; ++r) {
        PictureSprite sprite;
        if (!pictures::parseRecord(data, position, sprite)) {
            return failed(name + ": record " + std::to_string(r + 1) + " unreadable");
        }
        PictureSprite small;
        for (const PictureFrame& frame : sprite.frames) {
            small.frames.push_back(onePixel(frame));
        }
        if (!pictures::appendRecord(out, small)) {
            return failed(name + ": record " + std::to_string(r + 1) + " cannot be written");
        }
    }
    return true;
}

bool readShipped(const std::string& path, std::vector<uint8_t>& data) {
    return pictures::readGzipFile(path, data) || failed("cannot read " + path);
}

// "sprites.dat": the 36 records.
bool spriteSeed(const std::string& data, std::vector<uint8_t>& out) {
    std::vector<uint8_t> shipped;
    size_t position = 0;
    return readShipped(data + "sprites.dat.gz", shipped) &&
           shrinkRecords(shipped, position, SPRITE_FILE_COUNT, out, "sprites.dat");
}

// "language.dat": the counts and names as shipped, then one record per
// language and the loading animation. The first language's name is kept
// for its word pictures.
bool languageSeed(const std::string& data, std::vector<uint8_t>& out, std::string& firstName) {
    std::vector<uint8_t> shipped;
    if (!readShipped(data + "language.dat.gz", shipped) || shipped.size() < HEADER_BYTES) {
        return failed("language.dat: no header");
    }
    const int languages = (shipped[4] << 8) | shipped[5];
    size_t position = HEADER_BYTES;
    for (int k = 0; k < languages; ++k) {
        const void* end = std::memchr(shipped.data() + position, '\0', shipped.size() - position);
        if (end == nullptr) {
            return failed("language.dat: name " + std::to_string(k + 1) + " unterminated");
        }
        const size_t length = static_cast<const uint8_t*>(end) - (shipped.data() + position);
        if (k == 0) {
            firstName.assign(reinterpret_cast<const char*>(shipped.data() + position), length);
        }
        position += length + 1;
    }
    out.assign(shipped.begin(), shipped.begin() + static_cast<long>(position));
    return languages > 0 && shrinkRecords(shipped, position, languages + 1, out, "language.dat");
}

// A language's picture file: its 18 word pictures.
bool wordSeed(const std::string& data, const std::string& name, std::vector<uint8_t>& out) {
    std::vector<uint8_t> shipped;
    size_t position = 0;
    return readShipped(data + name + ".gz", shipped) &&
           shrinkRecords(shipped, position, LANGUAGE_SPRITE_COUNT, out, name);
}

// The first few shipped levels, written again by the game's own writer.
bool levelSeed(const std::string& data, std::vector<uint8_t>& out) {
    std::vector<uint8_t> shipped;
    if (!readShipped(data + "levels.dat.gz", shipped)) {
        return false;
    }
    static LevelPack pack;
    if (!parseLevels(shipped.data(), static_cast<int32_t>(shipped.size()), pack, "levels.dat")) {
        return failed("levels.dat: refused");
    }
    if (pack.levelCount > SEED_LEVELS) {
        pack.levelCount = SEED_LEVELS;
    }
    out = serializeLevels(pack);
    return true;
}

// A record as the game writes it: a language chosen, one best score.
std::vector<uint8_t> preferenceSeed(const std::string& work) {
    const fs::path before = fs::current_path();
    fs::current_path(work);
    loadPreferences();
    preferences.language = SEED_LANGUAGE;
    preferences.languageCount = SEED_LANGUAGE + 1;
    preferences.maxLevel = SEED_LEVELS - 1;
    preferences.scores[0].points = SEED_SCORE;
    std::strcpy(preferences.scores[0].name, "Seed");
    savePreferences();
    std::vector<uint8_t> record;
    pictures::readGzipFile("navro.pref.gz", record);
    fs::current_path(before);
    return record;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seeds GAMEDATA_DIR CORPUS_DIR\n");
        return 2;
    }
    const std::string data = std::string(argv[1]) + "/";
    const std::string corpus = std::string(argv[2]) + "/";
    for (const char* folder :
         {"levels", "preferences", "language", "sprites", "language_pictures", "loadfile", "companions"}) {
        fs::create_directories(corpus + folder);
    }

    std::vector<uint8_t> sprites, language, words, levels;
    std::string firstLanguage;
    if (!spriteSeed(data, sprites) || !languageSeed(data, language, firstLanguage) ||
        !wordSeed(data, firstLanguage, words) || !levelSeed(data, levels)) {
        return 1;
    }
    const std::vector<uint8_t> record = preferenceSeed(corpus + "companions");
    fs::remove(corpus + "companions/navro.pref.gz");
    if (record.size() != PREFERENCES_SIZE) {
        return failed("the preference record was not written"), 1;
    }
    // A record cut short and one with bytes after it load as well.
    const std::vector<uint8_t> shortRecord(record.begin(), record.begin() + PREFERENCES_SIZE / 2);

    const bool written =
        writePlain(corpus + "sprites/complete", sprites) &&
        writePlain(corpus + "language/complete", language) &&
        writePlain(corpus + "language_pictures/complete", words) &&
        writePlain(corpus + "levels/first", levels) && writePlain(corpus + "levels/none", {0, 0}) &&
        writePlain(corpus + "preferences/plain", record) &&
        writeCompressed(corpus + "preferences/compressed", record) &&
        writePlain(corpus + "preferences/short", shortRecord) &&
        writeCompressed(corpus + "loadfile/compressed", levels) &&
        writePlain(corpus + "loadfile/plain", levels) && writePlain(corpus + "loadfile/empty", {}) &&
        writeCompressed(corpus + "companions/sprites.dat.gz", sprites) &&
        writeCompressed(corpus + "companions/language.dat.gz", language);
    if (!written) {
        return 1;
    }
    std::printf("fuzz_seeds: sprites %zu, language %zu, %s %zu, levels %zu, preferences %zu bytes\n",
                sprites.size(), language.size(), firstLanguage.c_str(), words.size(), levels.size(),
                record.size());
    return 0;
}

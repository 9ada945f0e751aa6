// Draws every picture of the game and writes the picture files:
//   navro_pictures WORDS_FILE OUTPUT_DIR
// "sprites.dat.gz", "language.dat.gz" and one "<language>.gz" per language.

#include <cstdio>
#include <string>
#include <vector>

#include "archive.h"
#include "canvas.h"
#include "picture_table.h"

using namespace pictures;

namespace {

// The size printed is that of the records before compression, not of the file on disk. On failure
// the message is already out, so the caller only has to stop.
bool writeFile(const std::string& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir + "/" + name;
    if (!writeGzipFile(path, bytes)) {
        std::fprintf(stderr, "navro_pictures: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("  %-18s %9zu bytes of records\n", name.c_str(), bytes.size());
    return true;
}

}  // namespace

// Exit status is 2 for a wrong argument count and 1 for any later failure. Files are written one
// by one, so a failure leaves those already written in place.
int main(int argc, char** argv) {
    // Declared first so that its destructor runs last, after the languages and sprites below are
    // gone, on every return path.
    const FontCachesRelease fontCaches;
    if (argc != 3) {
        std::fprintf(stderr, "usage: navro_pictures WORDS_FILE OUTPUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[2];
    std::vector<Language> languages;
    if (!readLanguages(argv[1], languages)) return 1;

    uint64_t decoded = 0;
    const std::vector<PictureSprite> sprites = makeSpriteFileSprites();
    // Checked before the loop below, which uses each position in the vector as a record number of
    // the sprite file.
    if (sprites.size() != static_cast<size_t>(SPRITE_FILE_RECORDS)) {
        std::fprintf(stderr, "navro_pictures: %zu pictures for the %d of sprites.dat\n", sprites.size(),
                     SPRITE_FILE_RECORDS);
        return 1;
    }
    for (size_t record = 0; record < sprites.size(); ++record) {
        const PictureKind& kind = PICTURE_KINDS[spriteOfRecord(IN_SPRITE_FILE, static_cast<int32_t>(record))];
        if (static_cast<int>(sprites[record].frames.size()) != kind.framesMade) {
            std::fprintf(stderr, "navro_pictures: the %s (SpriteId %d) has %zu frames, not %d\n", kind.name,
                         static_cast<int>(kind.id), sprites[record].frames.size(),
                         static_cast<int>(kind.framesMade));
            return 1;
        }
    }
    for (const PictureSprite& s : sprites) decoded += decodedBytes(s);
    std::vector<uint8_t> bytes;
    if (!recordsOf(sprites, bytes)) {
        std::fprintf(stderr, "navro_pictures: a sprite does not fit the record format\n");
        return 1;
    }
    if (!writeFile(dir, SPRITE_FILE, bytes)) return 1;

    // One buffer serves every file, so it is emptied before the next file's records are built.
    bytes.clear();
    if (!languageFileOf(languages, bytes)) {
        std::fprintf(stderr, "navro_pictures: a language picture does not fit the record format\n");
        return 1;
    }
    if (!writeFile(dir, LANGUAGE_FILE, bytes)) return 1;
    // These pictures are made here only to be measured; their file is already written.
    decoded += decodedBytes(makeLoadingAnimation());
    for (const Language& language : languages) decoded += decodedBytes(makeLanguagePicture(language));

    uint64_t largestWords = 0;
    for (const Language& language : languages) {
        const std::vector<PictureSprite> words = makeWordSprites(language);
        uint64_t size = 0;
        for (const PictureSprite& s : words) size += decodedBytes(s);
        // Only the largest language counts towards the total, not the sum: word pictures of 3 MB
        // and 5 MB add 5 MB.
        if (size > largestWords) largestWords = size;
        bytes.clear();
        if (!recordsOf(words, bytes)) return 1;
        if (!writeFile(dir, language.name + COMPRESSED_SUFFIX, bytes)) return 1;
    }
    decoded += largestWords;
    // The two 800 x 600 canvases the game makes at load time.
    const uint64_t canvases = 2ull * SCREEN_W * SCREEN_H * 3;
    // A megabyte here is 1048576 bytes, so the two canvases, 2 x 800 x 600 x 3 = 2880000 bytes,
    // add about 2.75 MB to the second figure.
    std::printf("  decoded pictures: %.2f MB (with one language and the two canvases: %.2f MB)\n",
                static_cast<double>(decoded) / 1048576.0,
                static_cast<double>(decoded + canvases) / 1048576.0);
    return 0;
}

// The three kinds of picture file: "language.dat" (counts, language names,
// one picture per language, the loading animation), "sprites.dat" (every
// picture that carries no words) and one file of word pictures per
// language, named by the language.
#include "data/data.h"
#include "data/data_local.h"

#include "gfx/gfx.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

char LanguageNames[MAX_LANGUAGES][LANGUAGE_NAME_SIZE];
int32_t languageSpriteCount = 0;

static const char* const LANGUAGE_FILE = "language.dat";
static const char* const SPRITE_FILE = "sprites.dat";
constexpr int32_t HEADER_BYTES = 3 * 2;
// The bank's pictures before the words that "sprites.dat" does not hold: the
// two canvases, the line mark, the animation.
constexpr int32_t MADE_SPRITES = picturesIn(MADE_BY_GAME) + picturesIn(IN_LANGUAGE_INDEX);
static_assert(SPRITE_FILE_COUNT + MADE_SPRITES == FIRST_WORD_SPRITE, "the words follow every other picture");

namespace {

// The animation runs from the moment its frames are decoded until
// loadGraphics returns, whichever way it returns.
struct AnimationRun {
    void start() { loadingAnimationOn = true; }
    ~AnimationRun() { loadingAnimationOn = false; }
};

}  // namespace

// Record `recordNumber` (from 1) of the file at `path`.
static bool decodeInto(Sprite& sprite, const uint8_t* data, int32_t length, int32_t& position,
                       const std::string& path, int32_t recordNumber, bool screenOnly = false) {
    switch (decodeSpriteRecord(sprite, data, length, position, screenOnly)) {
    case DECODE_OK:
        return true;
    case DECODE_DAMAGED:
        reportDamagedFile(path.c_str(), "image " + std::to_string(recordNumber));
        return false;
    case DECODE_NO_SURFACE:
        break;
    }
    return false;
}

int32_t framesDrawn(int32_t spriteId) { return framesDrawnOf(spriteId); }

// The first of `sprites` that lacks frames the game draws, or -1.
static int32_t firstIncomplete(const Sprite* sprites, int32_t firstId, int32_t count) {
    for (int32_t k = 0; k < count; ++k) {
        if (sprites[k].frameCount < framesDrawn(firstId + k)) {
            return k;
        }
    }
    return -1;
}

bool holdsFramesDrawn(const Sprite* sprites, int32_t firstId, int32_t count) {
    return firstIncomplete(sprites, firstId, count) < 0;
}

// Well-formed records that lack frames would give a black game or menus
// without words: the file is refused as damaged, naming the first short
// record (`firstRecord` is the number of the one for firstId).
static bool checkFramesDrawn(const Sprite* sprites, int32_t firstId, int32_t count, const std::string& path,
                             int32_t firstRecord) {
    const int32_t k = firstIncomplete(sprites, firstId, count);
    if (k < 0) {
        return true;
    }
    reportDamagedFile(path.c_str(), "image " + std::to_string(firstRecord + k) + " incompl\xE8te");
    return false;
}

// A language name becomes a file name: it must name a file beside the
// others, not a path elsewhere.
static bool isPlainName(const char* name) {
    return name[0] != '\0' && name[0] != '.' && std::strchr(name, '/') == nullptr;
}

// Each name is read up to its terminator, at most LANGUAGE_NAME_SIZE bytes.
static bool readLanguageNames(RecordStream& file, int32_t count, const std::string& path) {
    std::memset(LanguageNames, 0, sizeof LanguageNames);
    for (int32_t k = 0; k < count; ++k) {
        bool ended = false;
        for (int32_t at = 0; at < LANGUAGE_NAME_SIZE && !ended; ++at) {
            if (!file.raw(1)) {
                return false;
            }
            if (file.length() < 1) {
                break;
            }
            LanguageNames[k][at] = static_cast<char>(file.data()[0]);
            ended = file.data()[0] == '\0';
        }
        if (!ended || !isPlainName(LanguageNames[k])) {
            reportDamagedFile(path.c_str(), "nom de langue " + std::to_string(k + 1));
            std::memset(LanguageNames, 0, sizeof LanguageNames);
            return false;
        }
    }
    return true;
}

// The next record of the stream into `sprite`; record numbers from 1.
static bool decodeNext(Sprite& sprite, RecordStream& file, const std::string& path, int32_t recordNumber,
                       bool screenOnly = false) {
    int32_t position = 0;
    return file.next() &&
           decodeInto(sprite, file.data(), file.length(), position, path, recordNumber, screenOnly);
}

bool loadGraphics() {
    AnimationRun animation;
    const std::string indexPath = findDataFile(LANGUAGE_FILE);
    buildGlyphIndex();
    if (!dataFileExists(indexPath.c_str())) {
        std::fprintf(stderr, "Impossible de trouver 'language.dat'\n");
        return false;
    }
    int32_t fileSprites = 0;
    int32_t languages = 0;
    {
        RecordStream index;
        if (!index.open(indexPath) || !index.raw(HEADER_BYTES)) {
            return false;
        }
        if (index.length() < HEADER_BYTES) {
            reportDamagedFile(indexPath.c_str(), "en-t\xEAte");
            return false;
        }
        fileSprites = readBigEndian16(index.data(), 0);
        const int32_t wordSprites = readBigEndian16(index.data(), 2);
        languages = readBigEndian16(index.data(), 4);
        if (fileSprites != SPRITE_FILE_COUNT || wordSprites != LANGUAGE_SPRITE_COUNT ||
            languages > MAX_LANGUAGES) {
            reportDamagedFile(indexPath.c_str(), "en-t\xEAte");
            return false;
        }
        languageSpriteCount = wordSprites;
        preferences.languageCount = languages;
        clampLanguageChoice();
        createSpriteBank(fileSprites + MADE_SPRITES + wordSprites + languages);

        if (!readLanguageNames(index, languages, indexPath)) {
            return false;
        }
        for (int32_t k = 0; k < languages; ++k) {
            if (!decodeNext(SpriteBank[SPRITE_LANGUAGE_NAMES + k], index, indexPath, k + 1)) {
                return false;
            }
        }
        if (!decodeNext(SpriteBank[SPRITE_LOADING], index, indexPath, languages + 1,
                        drawnOnlyOnScreen(SPRITE_LOADING)) ||
            !index.finish()) {
            return false;
        }
        if (!checkFramesDrawn(SpriteBank + SPRITE_LANGUAGE_NAMES, SPRITE_LANGUAGE_NAMES, languages, indexPath,
                              1) ||
            !checkFramesDrawn(SpriteBank + SPRITE_LOADING, SPRITE_LOADING, 1, indexPath, languages + 1)) {
            return false;
        }
        animation.start();
    }

    const std::string picturesPath = findDataFile(SPRITE_FILE);
    if (!dataFileExists(picturesPath.c_str())) {
        std::fprintf(stderr, "Impossible de trouver 'sprites.dat'\n");
        return false;
    }
    {
        RecordStream pictures;
        if (!pictures.open(picturesPath)) {
            return false;
        }
        int32_t record = 0;
        loadingTick();
        for (int32_t i = 0; i < fileSprites + MADE_SPRITES; ++i) {
            if (i > 0) {
                loadingTick();
            }
            if (PICTURE_KINDS[i].source == IN_SPRITE_FILE) {
                if (!pictures.next()) {
                    return false;
                }
                int32_t position = 0;
                if (!decodeInto(SpriteBank[i], pictures.data(), pictures.length(), position, picturesPath,
                                ++record, drawnOnlyOnScreen(i))) {
                    return false;
                }
                continue;
            }
            switch (i) {
            case SPRITE_GAME_CANVAS:
                if (!makeBlankSprite(SpriteBank[i], LOGICAL_WIDTH, LOGICAL_HEIGHT)) {
                    return false;
                }
                break;
            case SPRITE_MENU_CANVAS:
                static_assert(SPRITE_GAME_CANVAS < SPRITE_MENU_CANVAS, "the game's canvas is made first");
                if (!shareBlankSprite(SpriteBank[i], SpriteBank[SPRITE_GAME_CANVAS])) {
                    return false;
                }
                break;
            case LINE_MARK:
                releaseSprite(SpriteBank[i]);
                break;
            default:
                break;
            }
        }
        static_assert(spriteOfRecord(IN_SPRITE_FILE, SPRITE_FILE_COUNT - 1) == SPRITE_FILE_COUNT - 1,
                      "the pictures of \"sprites.dat\" are the bank's first");
        if (!pictures.finish() || !checkFramesDrawn(SpriteBank, 0, SPRITE_FILE_COUNT, picturesPath, 1)) {
            return false;
        }
    }
    // Menus without their words cannot be read: when the chosen language's
    // pictures do not load, the player is asked for a language again, as at
    // a first start.
    if (preferences.language != -1 && !loadLanguage()) {
        preferences.language = -1;
    }
    return true;
}

// The new pictures are decoded aside and take the place of the old ones only
// when the whole file was good, so a damaged file keeps the words shown.
bool loadLanguage() {
    const int32_t language = preferences.language;
    if (language < 0 || language >= preferences.languageCount || language >= MAX_LANGUAGES ||
        SpriteBank == nullptr || languageSpriteCount <= 0 ||
        spriteCount < SPRITE_LABEL_LEVEL + languageSpriteCount) {
        return false;
    }
    const char* name = LanguageNames[language];
    if (!isPlainName(name)) {
        return false;
    }
    const std::string path = findDataFile(name);
    if (!dataFileExists(path.c_str())) {
        std::fprintf(stderr, "Impossible de trouver %s\n", name);
        return false;
    }
    RecordStream file;
    if (!file.open(path)) {
        return false;
    }
    std::unique_ptr<Sprite[]> fresh(new Sprite[languageSpriteCount]);
    for (int32_t k = 0; k < languageSpriteCount; ++k) {
        int32_t position = 0;
        if (!file.next() || !decodeInto(fresh[k], file.data(), file.length(), position, path, k + 1)) {
            return false;
        }
    }
    if (!file.finish() || !checkFramesDrawn(fresh.get(), SPRITE_LABEL_LEVEL, languageSpriteCount, path, 1)) {
        return false;
    }
    for (int32_t k = 0; k < languageSpriteCount; ++k) {
        Sprite& slot = SpriteBank[SPRITE_LABEL_LEVEL + k];
        releaseSprite(slot);
        std::swap(slot.frameCount, fresh[k].frameCount);
        std::swap(slot.frames, fresh[k].frames);
        std::swap(slot.frameInfo, fresh[k].frameInfo);
        std::swap(slot.runs, fresh[k].runs);
        std::swap(slot.opaquePixels, fresh[k].opaquePixels);
    }
    return true;
}

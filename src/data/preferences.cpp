// The preference record and its file "./navro.pref": 736 bytes,
// little-endian, read once at start-up and written once at shutdown.
#include "data/data.h"
#include "data/data_local.h"

#include <cmath>
#include <cstring>
#include <vector>

Preferences preferences;

// What a longer file, written by a later version of the game, holds after
// the record: kept as read and written back after it unchanged.
static std::vector<uint8_t> preferenceTail;

static_assert(sizeof(Preferences) == PREFERENCES_SIZE, "the record is the file's content");
static_assert(sizeof(ScoreEntry) == 84, "a score row takes 84 bytes in the file");

static const char* const PREFERENCE_FILE = "./navro.pref";

constexpr float FULL_VOLUME = 128.0f;
constexpr int32_t DEFAULT_DIFFICULTY = DIFFICULTY_MEDIUM;
constexpr int32_t STARTING_LIVES = 3;
constexpr double DEFAULT_SPEED = 120.0;
constexpr float NORMAL_WAGON_GAP = 13.0f;

// Byte offsets of the fields in the file.
enum PreferenceOffset : int32_t {
    OFFSET_DIFFICULTY = 0,
    OFFSET_CURRENT_LEVEL = 4,
    OFFSET_LIVES = 8,
    OFFSET_SCORE = 12,
    OFFSET_BASE_SPEED = 16,
    OFFSET_SPEED = 24,
    OFFSET_WAGON_GAP = 32,
    OFFSET_MAX_LEVEL = 36,
    OFFSET_FULL_SCREEN = 40,
    OFFSET_LANGUAGE = 44,
    OFFSET_LANGUAGE_COUNT = 48,
    OFFSET_EFFECTS_VOLUME = 52,
    OFFSET_MUSIC_VOLUME = 56,
    OFFSET_SCORES = 60,
    OFFSET_PADDING = 732,
};
constexpr int32_t SCORE_ENTRY_BYTES = 4 + SCORE_NAME_SIZE;

using Image = uint8_t[PREFERENCES_SIZE];

static void putU32(Image image, int32_t offset, uint32_t value) {
    for (int32_t b = 0; b < 4; ++b) {
        image[offset + b] = static_cast<uint8_t>(value >> (8 * b));
    }
}

static uint32_t getU32(const Image image, int32_t offset) {
    uint32_t value = 0;
    for (int32_t b = 0; b < 4; ++b) {
        value |= static_cast<uint32_t>(image[offset + b]) << (8 * b);
    }
    return value;
}

static void putU64(Image image, int32_t offset, uint64_t value) {
    putU32(image, offset, static_cast<uint32_t>(value));
    putU32(image, offset + 4, static_cast<uint32_t>(value >> 32));
}

static uint64_t getU64(const Image image, int32_t offset) {
    return getU32(image, offset) | (static_cast<uint64_t>(getU32(image, offset + 4)) << 32);
}

static void putI32(Image image, int32_t offset, int32_t value) { putU32(image, offset, static_cast<uint32_t>(value)); }
static int32_t getI32(const Image image, int32_t offset) { return static_cast<int32_t>(getU32(image, offset)); }

static void putF32(Image image, int32_t offset, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    putU32(image, offset, bits);
}

static float getF32(const Image image, int32_t offset) {
    uint32_t bits = getU32(image, offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

static void putF64(Image image, int32_t offset, double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    putU64(image, offset, bits);
}

static double getF64(const Image image, int32_t offset) {
    uint64_t bits = getU64(image, offset);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

static void encodePreferences(const Preferences& p, Image image) {
    putI32(image, OFFSET_DIFFICULTY, p.difficulty);
    putI32(image, OFFSET_CURRENT_LEVEL, p.currentLevel);
    putI32(image, OFFSET_LIVES, p.lives);
    putI32(image, OFFSET_SCORE, p.score);
    putF64(image, OFFSET_BASE_SPEED, p.baseSpeed);
    putF64(image, OFFSET_SPEED, p.speed);
    putF32(image, OFFSET_WAGON_GAP, p.wagonGap);
    putI32(image, OFFSET_MAX_LEVEL, p.maxLevel);
    putI32(image, OFFSET_FULL_SCREEN, p.fullScreen);
    putI32(image, OFFSET_LANGUAGE, p.language);
    putI32(image, OFFSET_LANGUAGE_COUNT, p.languageCount);
    putF32(image, OFFSET_EFFECTS_VOLUME, p.effectsVolume);
    putF32(image, OFFSET_MUSIC_VOLUME, p.musicVolume);
    for (int32_t row = 0; row < SCORE_ROWS; ++row) {
        const int32_t at = OFFSET_SCORES + row * SCORE_ENTRY_BYTES;
        putI32(image, at, p.scores[row].points);
        std::memcpy(image + at + 4, p.scores[row].name, SCORE_NAME_SIZE);
    }
    std::memcpy(image + OFFSET_PADDING, p.padding, sizeof p.padding);
}

static void decodePreferences(const Image image, Preferences& p) {
    p.difficulty = getI32(image, OFFSET_DIFFICULTY);
    p.currentLevel = getI32(image, OFFSET_CURRENT_LEVEL);
    p.lives = getI32(image, OFFSET_LIVES);
    p.score = getI32(image, OFFSET_SCORE);
    p.baseSpeed = getF64(image, OFFSET_BASE_SPEED);
    p.speed = getF64(image, OFFSET_SPEED);
    p.wagonGap = getF32(image, OFFSET_WAGON_GAP);
    p.maxLevel = getI32(image, OFFSET_MAX_LEVEL);
    p.fullScreen = getI32(image, OFFSET_FULL_SCREEN);
    p.language = getI32(image, OFFSET_LANGUAGE);
    p.languageCount = getI32(image, OFFSET_LANGUAGE_COUNT);
    p.effectsVolume = getF32(image, OFFSET_EFFECTS_VOLUME);
    p.musicVolume = getF32(image, OFFSET_MUSIC_VOLUME);
    for (int32_t row = 0; row < SCORE_ROWS; ++row) {
        const int32_t at = OFFSET_SCORES + row * SCORE_ENTRY_BYTES;
        p.scores[row].points = getI32(image, at);
        std::memcpy(p.scores[row].name, image + at + 4, SCORE_NAME_SIZE);
    }
    std::memcpy(p.padding, image + OFFSET_PADDING, sizeof p.padding);
}

// A volume from a damaged file must still be one the mixer accepts.
static float sanitizeVolume(float volume) {
    if (std::isnan(volume)) {
        return FULL_VOLUME;
    }
    if (volume < 0.0f) {
        return 0.0f;
    }
    return volume > FULL_VOLUME ? FULL_VOLUME : volume;
}

// Values read from the file that later code indexes or draws with are
// brought back to what the program could have written itself.
static void sanitizePreferences(Preferences& p) {
    // Only a name that runs to the end of its field is cut; what follows an
    // earlier terminator is not part of the name and goes back unchanged.
    for (ScoreEntry& entry : p.scores) {
        if (std::memchr(entry.name, '\0', SCORE_NAME_SIZE) == nullptr) {
            entry.name[SCORE_NAME_SIZE - 1] = '\0';
        }
    }
    p.effectsVolume = sanitizeVolume(p.effectsVolume);
    p.musicVolume = sanitizeVolume(p.musicVolume);
}

bool readPreferenceFile() {
    preferenceTail.clear();
    if (!dataFileExists(PREFERENCE_FILE)) {
        return false;
    }
    uint8_t* content = nullptr;
    const int32_t length = loadFile(PREFERENCE_FILE, content, PREFERENCE_FILE_LIMIT);
    if (length <= 0) {
        delete[] content;
        return false;
    }
    // The content lies over the record from its first byte; a longer file
    // gives the record its first 736 bytes and keeps the rest aside.
    Image image;
    encodePreferences(preferences, image);
    std::memcpy(image, content, length < PREFERENCES_SIZE ? length : PREFERENCES_SIZE);
    if (length > PREFERENCES_SIZE) {
        preferenceTail.assign(content + PREFERENCES_SIZE, content + length);
    }
    delete[] content;
    decodePreferences(image, preferences);
    sanitizePreferences(preferences);
    return true;
}

void loadPreferences() {
    removeStaleTemporaries(PREFERENCE_FILE);
    preferences.effectsVolume = FULL_VOLUME;
    preferences.musicVolume = FULL_VOLUME;
    preferences.maxLevel = 0;
    preferences.fullScreen = 0;
    preferences.language = -1;
    for (ScoreEntry& entry : preferences.scores) {
        entry.points = 0;
        entry.name[0] = '\0';
    }
    readPreferenceFile();
    preferences.difficulty = DEFAULT_DIFFICULTY;
    preferences.lives = STARTING_LIVES;
    preferences.baseSpeed = DEFAULT_SPEED;
    preferences.speed = DEFAULT_SPEED;
    preferences.wagonGap = NORMAL_WAGON_GAP;
}

bool savePreferences() {
    Image image;
    encodePreferences(preferences, image);
    std::vector<uint8_t> content(image, image + PREFERENCES_SIZE);
    content.insert(content.end(), preferenceTail.begin(), preferenceTail.end());
    return saveFile(PREFERENCE_FILE, content.data(), static_cast<int32_t>(content.size())) == 1;
}

void clampLanguageChoice() {
    if (preferences.language < -1 || preferences.language >= preferences.languageCount) {
        preferences.language = -1;
    }
}

// The progress stays as stored even beyond a smaller pack: the player who
// tries a short edited pack keeps their progress on the shipped one, and the
// start choice offers only the levels the pack has.
void clampLevelProgress(int32_t levelCount) {
    if (preferences.maxLevel < 0) {
        preferences.maxLevel = 0;
    }
    if (preferences.currentLevel < 0 || preferences.currentLevel >= levelCount) {
        preferences.currentLevel = 0;
    }
}

// The preference record and its file "./navro.pref": 736 bytes,
// little-endian, read once at start-up and written once at shutdown.
#include "data/data.h"
#include "data/data_local.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

Preferences preferences;

// What a longer file, written by a later version of the game, holds after
// the record: kept as read and written back after it unchanged.
static std::vector<uint8_t> preferenceTail;
// What the start-up found at the file's name, and the file it led to.
static PreferenceFileState preferenceFileState = PreferenceFileState::ABSENT;
static std::string preferenceTarget;

static_assert(sizeof(Preferences) == PREFERENCES_SIZE, "the record is the file's content");
static_assert(sizeof(ScoreEntry) == 84, "a score row takes 84 bytes in the file");

static const char* const PREFERENCE_FILE = "./navro.pref";

constexpr float FULL_VOLUME = 128.0f;
constexpr double NO_LANGUAGE_CHOSEN = -1;

// One row of the score table: its points, then its name.
constexpr int32_t SCORE_ENTRY_BYTES = 4 + SCORE_NAME_SIZE;
constexpr int32_t SCORES_OFFSET = 60;

#define FIELD(member, offset, type, size, byDefault, use) \
    { #member, offset, type, size, 1, offsetof(Preferences, member), byDefault, use }
const PreferenceField PREFERENCE_FIELDS[] = {
    FIELD(difficulty, 0, PREF_INT32, 4, DIFFICULTY_MEDIUM, PREF_RESET_AT_START),
    FIELD(currentLevel, 4, PREF_INT32, 4, 0, PREF_KEPT),
    FIELD(lives, 8, PREF_INT32, 4, STARTING_LIVES, PREF_RESET_AT_START),
    FIELD(score, 12, PREF_INT32, 4, 0, PREF_KEPT),
    FIELD(baseSpeed, 16, PREF_FLOAT64, 8, DEFAULT_SPEED, PREF_RESET_AT_START),
    FIELD(speed, 24, PREF_FLOAT64, 8, DEFAULT_SPEED, PREF_RESET_AT_START),
    FIELD(wagonGap, 32, PREF_FLOAT32, 4, DEFAULT_WAGON_GAP, PREF_RESET_AT_START),
    FIELD(maxLevel, 36, PREF_INT32, 4, 0, PREF_KEPT),
    FIELD(fullScreen, 40, PREF_INT32, 4, 0, PREF_KEPT),
    FIELD(language, 44, PREF_INT32, 4, NO_LANGUAGE_CHOSEN, PREF_KEPT),
    FIELD(languageCount, 48, PREF_INT32, 4, 0, PREF_KEPT),
    FIELD(effectsVolume, 52, PREF_FLOAT32, 4, FULL_VOLUME, PREF_KEPT),
    FIELD(musicVolume, 56, PREF_FLOAT32, 4, FULL_VOLUME, PREF_KEPT),
    {"scores.points", SCORES_OFFSET, PREF_INT32, 4, SCORE_ROWS,
     offsetof(Preferences, scores) + offsetof(ScoreEntry, points), 0, PREF_KEPT},
    {"scores.name", SCORES_OFFSET + 4, PREF_BYTES, SCORE_NAME_SIZE, SCORE_ROWS,
     offsetof(Preferences, scores) + offsetof(ScoreEntry, name), 0, PREF_KEPT},
    FIELD(padding, 732, PREF_BYTES, 3, 0, PREF_KEPT),
    FIELD(helpSeen, 735, PREF_BYTES, 1, 0, PREF_KEPT),
};
#undef FIELD
const int32_t PREFERENCE_FIELD_COUNT = sizeof PREFERENCE_FIELDS / sizeof PREFERENCE_FIELDS[0];

static_assert(SCORES_OFFSET + SCORE_ROWS * SCORE_ENTRY_BYTES == 732, "the score table ends at the padding");

const PreferenceField* findPreferenceField(const char* name) {
    for (const PreferenceField& field : PREFERENCE_FIELDS) {
        if (std::strcmp(field.name, name) == 0) {
            return &field;
        }
    }
    return nullptr;
}

// Row `row` of a field: where it lies in the file and in the record. The
// score table's rows follow each other in both.
static int32_t fileOffsetOf(const PreferenceField& field, int32_t row) {
    return field.fileOffset + row * SCORE_ENTRY_BYTES;
}
static size_t recordOffsetOf(const PreferenceField& field, int32_t row) {
    return field.recordOffset + static_cast<size_t>(row) * sizeof(ScoreEntry);
}

// The numbers are written little-endian whatever the machine: their bits
// are moved as one unsigned value of their size, low byte first.
static void putBytesOf(uint8_t* to, const uint8_t* from, const PreferenceField& field) {
    if (field.type == PREF_BYTES) {
        std::memcpy(to, from, static_cast<size_t>(field.size));
        return;
    }
    uint64_t bits = 0;
    if (field.size == 8) {
        std::memcpy(&bits, from, 8);
    } else {
        uint32_t narrow;
        std::memcpy(&narrow, from, 4);
        bits = narrow;
    }
    for (int32_t b = 0; b < field.size; ++b) {
        to[b] = static_cast<uint8_t>(bits >> (8 * b));
    }
}

static void getBytesOf(uint8_t* to, const uint8_t* from, const PreferenceField& field) {
    if (field.type == PREF_BYTES) {
        std::memcpy(to, from, static_cast<size_t>(field.size));
        return;
    }
    uint64_t bits = 0;
    for (int32_t b = 0; b < field.size; ++b) {
        bits |= static_cast<uint64_t>(from[b]) << (8 * b);
    }
    if (field.size == 8) {
        std::memcpy(to, &bits, 8);
    } else {
        const uint32_t narrow = static_cast<uint32_t>(bits);
        std::memcpy(to, &narrow, 4);
    }
}

void encodePreferences(const Preferences& p, uint8_t image[PREFERENCES_SIZE]) {
    const uint8_t* record = reinterpret_cast<const uint8_t*>(&p);
    for (const PreferenceField& field : PREFERENCE_FIELDS) {
        for (int32_t row = 0; row < field.rows; ++row) {
            putBytesOf(image + fileOffsetOf(field, row), record + recordOffsetOf(field, row), field);
        }
    }
}

void decodePreferences(const uint8_t image[PREFERENCES_SIZE], Preferences& p) {
    uint8_t* record = reinterpret_cast<uint8_t*>(&p);
    for (const PreferenceField& field : PREFERENCE_FIELDS) {
        for (int32_t row = 0; row < field.rows; ++row) {
            getBytesOf(record + recordOffsetOf(field, row), image + fileOffsetOf(field, row), field);
        }
    }
}

std::string preferenceFieldText(const uint8_t image[PREFERENCES_SIZE], const PreferenceField& field,
                                int32_t row) {
    if (row < 0 || row >= field.rows) {
        return "";
    }
    uint8_t value[SCORE_NAME_SIZE] = {};
    getBytesOf(value, image + fileOffsetOf(field, row), field);
    char text[32];
    switch (field.type) {
    case PREF_INT32: {
        int32_t v;
        std::memcpy(&v, value, sizeof v);
        std::snprintf(text, sizeof text, "%d", static_cast<int>(v));
        return text;
    }
    case PREF_FLOAT32: {
        float v;
        std::memcpy(&v, value, sizeof v);
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
        return text;
    }
    case PREF_FLOAT64: {
        double v;
        std::memcpy(&v, value, sizeof v);
        std::snprintf(text, sizeof text, "%.17g", v);
        return text;
    }
    case PREF_BYTES:
        break;
    }
    const void* end = std::memchr(value, '\0', static_cast<size_t>(field.size));
    const size_t length = end != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(end) - value)
                                         : static_cast<size_t>(field.size);
    return std::string(reinterpret_cast<const char*>(value), length);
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
    std::vector<uint8_t> content;
    preferenceFileState = readPreferenceContent(PREFERENCE_FILE, content, preferenceTarget);
    if (preferenceFileState != PreferenceFileState::READ || content.empty()) {
        return false;
    }
    const int32_t length = static_cast<int32_t>(content.size());
    // The content lies over the record from its first byte; a longer file
    // gives the record its first 736 bytes and keeps the rest aside.
    uint8_t image[PREFERENCES_SIZE];
    encodePreferences(preferences, image);
    std::memcpy(image, content.data(), length < PREFERENCES_SIZE ? length : PREFERENCES_SIZE);
    if (length > PREFERENCES_SIZE) {
        preferenceTail.assign(content.begin() + PREFERENCES_SIZE, content.end());
    }
    decodePreferences(image, preferences);
    sanitizePreferences(preferences);
    return true;
}

bool preferencesWereSetAside() { return preferenceFileState == PreferenceFileState::SET_ASIDE; }

// Gives every row of the fields that `use` selects (all of them for
// PREF_KEPT) its default value.
static void applyPreferenceDefaults(Preferences& p, PreferenceDefaultUse use) {
    uint8_t* record = reinterpret_cast<uint8_t*>(&p);
    for (const PreferenceField& field : PREFERENCE_FIELDS) {
        if (use == PREF_RESET_AT_START && field.defaultUse != PREF_RESET_AT_START) {
            continue;
        }
        for (int32_t row = 0; row < field.rows; ++row) {
            uint8_t* to = record + recordOffsetOf(field, row);
            if (field.type == PREF_INT32) {
                const int32_t value = static_cast<int32_t>(field.defaultValue);
                std::memcpy(to, &value, sizeof value);
            } else if (field.type == PREF_FLOAT32) {
                const float value = static_cast<float>(field.defaultValue);
                std::memcpy(to, &value, sizeof value);
            } else if (field.type == PREF_FLOAT64) {
                std::memcpy(to, &field.defaultValue, sizeof field.defaultValue);
            } else {
                std::memset(to, 0, static_cast<size_t>(field.size));
            }
        }
    }
}

void loadPreferences() {
    removeStaleTemporaries(PREFERENCE_FILE);
    applyPreferenceDefaults(preferences, PREF_KEPT);
    readPreferenceFile();
    applyPreferenceDefaults(preferences, PREF_RESET_AT_START);
}

bool savePreferences() {
    uint8_t image[PREFERENCES_SIZE];
    encodePreferences(preferences, image);
    std::vector<uint8_t> content(image, image + PREFERENCES_SIZE);
    content.insert(content.end(), preferenceTail.begin(), preferenceTail.end());
    if (preferenceFileState == PreferenceFileState::KEPT) {
        std::fprintf(stderr, "ERREUR: R\xE9glages et scores non enregistr\xE9s, '%s' est gard\xE9 tel quel\n",
                     preferenceTarget.c_str());
        return false;
    }
    // A set-aside file that a link led to is replaced where it lived, and
    // the link goes on leading there.
    if (preferenceFileState == PreferenceFileState::SET_ASIDE) {
        return saveCompressedFile(preferenceTarget, content.data(), static_cast<int32_t>(content.size())) ==
               1;
    }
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

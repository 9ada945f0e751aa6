// Resources and persistence: lookup of data files, compressed whole-file
// load and save, the preference record, the sprite archive and language
// pictures, the level pack, and the loading animation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Sprite;

// ---------------------------------------------------------------------------
// Data-file lookup and compressed file I/O.

// True when the file exists as named or with ".gz" appended; opens nothing,
// so a FIFO or a device there never makes it wait.
bool dataFileExists(const char* path);
// True when `path` (links followed) is a plain file; otherwise writes the
// damaged-file message. The sound manager asks before it lets SDL open a
// sound, which would wait for ever on a FIFO.
bool isPlainDataFile(const char* path);
// The path of the first search directory that holds `name`; writes the
// French message and ends the process with status 255 when none does.
std::string findDataFile(const char* name);
// Reads the whole gzip file `name` + ".gz" into a new block of length + 1
// bytes (released with delete[]). Returns the content length, or -1 after
// writing its message; on failure no block is handed over. Anything but a
// plain file, and a content longer than `limit` bytes (negative: as much
// as a block can hold), is refused as damaged without reading on.
int32_t loadFile(const char* name, uint8_t*& buffer, int32_t limit = -1);
// Writes `data` as the gzip file `name` + ".gz", replacing any earlier file
// only once the new one is complete and flushed to the disk. A symbolic
// link is followed to the file it names, which is replaced there; the
// replaced file's mode is kept. 1 on success, 0 after its message.
int32_t saveFile(const char* name, const void* data, int32_t length);
// Called at start-up for each file the game saves: removes the temporary
// files that saves killed before their end left beside it, those of
// exactly the saves' form (temporaryTemplate) whose process has gone, and
// owned by the player, only.
void removeStaleTemporaries(const char* name);

// ---------------------------------------------------------------------------
// Preferences and score table.

constexpr int SCORE_ROWS = 8;
constexpr int SCORE_NAME_SIZE = 80;  // 79 characters and the terminator

struct ScoreEntry {
    int32_t points;
    char name[SCORE_NAME_SIZE];
};

// The settings and the game in progress; its 736 bytes, little-endian, are
// the preference file's content.
// The difficulties as the preference record stores them.
enum DifficultyLevel : int32_t {
    DIFFICULTY_EASY = 0,
    DIFFICULTY_MEDIUM = 1,
    DIFFICULTY_HARD = 2,
};
constexpr int DIFFICULTY_COUNT = 3;

struct Preferences {
    int32_t difficulty;    // DifficultyLevel
    int32_t currentLevel;  // 0-based level being played
    int32_t lives;         // the game is over below 0
    int32_t score;
    double baseSpeed;  // pixels per second
    double speed;
    float wagonGap;    // pixels between train elements
    int32_t maxLevel;  // the level after the last one completed
    int32_t fullScreen;
    int32_t language;  // -1 while none is chosen
    int32_t languageCount;
    float effectsVolume;  // 0 to 128
    float musicVolume;    // 0 to 128
    ScoreEntry scores[SCORE_ROWS];
    uint8_t padding[3];
    uint8_t helpSeen;  // not 0 once the first play has shown the help page
};
constexpr int PREFERENCES_SIZE = 736;
// The most a preference file may hold: the record and 64 KiB more that a
// later version of the game may have stored after it.
constexpr int PREFERENCE_TAIL_LIMIT = 64 * 1024;
constexpr int PREFERENCE_FILE_LIMIT = PREFERENCES_SIZE + PREFERENCE_TAIL_LIMIT;

extern Preferences preferences;

// Called once at start-up before SDL starts: every field's default, the
// file, then the fields reset at every start (PREFERENCE_FIELDS says which).
void loadPreferences();
// The reading step of loadPreferences; true when the file's content was
// copied over the record.
bool readPreferenceFile();
// Called once the window is open: true when the preference file found at
// start-up could not be used and was set aside, its scores and settings
// lost to this run; the player is shown the failed-save sign.
bool preferencesWereSetAside();
// Called once by the orderly shutdown: writes the record, followed by what a
// longer file read at start-up held after it, unchanged; true on success.
// Nothing is written over a file that could not be read or set aside.
bool savePreferences();

// The fields of the preference file, one table that drives the encoding,
// the decoding and the reading of one field by its name (tests, scripts).
enum PreferenceFieldType : int32_t {
    PREF_INT32,
    PREF_FLOAT32,
    PREF_FLOAT64,
    PREF_BYTES,
};
// When a field takes its default: only where the file does not give it, or
// at every start whatever the file holds (what a game in play changes).
enum PreferenceDefaultUse : int32_t {
    PREF_KEPT,
    PREF_RESET_AT_START,
};
struct PreferenceField {
    const char* name;    // the Preferences member's name
    int32_t fileOffset;  // of its first row in the file
    PreferenceFieldType type;
    int32_t size;         // bytes of one row
    int32_t rows;         // SCORE_ROWS for the score table's columns, else 1
    size_t recordOffset;  // of its first row in Preferences
    double defaultValue;  // of every row; bytes are all zero
    PreferenceDefaultUse defaultUse;
};
// A player starts a game with this many lives; the record holds it from
// start-up on.
constexpr int32_t STARTING_LIVES = 3;
// The record's train speed and gap at start-up, which the game's rules
// start every level with at the medium difficulty.
constexpr double DEFAULT_SPEED = 120.0;
constexpr float DEFAULT_WAGON_GAP = 13.0f;
// The fields in the order of the file; every byte belongs to one of them.
extern const PreferenceField PREFERENCE_FIELDS[];
extern const int32_t PREFERENCE_FIELD_COUNT;
// The field called `name`, or nullptr.
const PreferenceField* findPreferenceField(const char* name);
// The record as the file's first 736 bytes, little-endian, and back.
void encodePreferences(const Preferences& p, uint8_t image[PREFERENCES_SIZE]);
void decodePreferences(const uint8_t image[PREFERENCES_SIZE], Preferences& p);
// Row `row` of a field of a file's first 736 bytes as text: integers in
// decimal, floats with nine significant digits, bytes up to their first
// zero. Empty for a row the field does not have.
std::string preferenceFieldText(const uint8_t image[PREFERENCES_SIZE], const PreferenceField& field,
                                int32_t row);

// ---------------------------------------------------------------------------
// Sprite archive and language pictures.

constexpr int MAX_LANGUAGES = 31;
constexpr int LANGUAGE_NAME_SIZE = 16;  // 15 characters and the terminator

// Language names, which are also the names of their picture files.
extern char LanguageNames[MAX_LANGUAGES][LANGUAGE_NAME_SIZE];
extern int32_t languageSpriteCount;

// Called once at start-up: the language file, the sprite archive and the
// current language's pictures. False after its message.
bool loadGraphics();
// Loads the pictures of the language in preferences.language into
// from FIRST_WORD_SPRITE on. Called at start-up and by the language screen.
bool loadLanguage();
// Reads the sprite record at `position` of data[0 .. length) into an empty
// sprite and advances `position` past it. False, with nothing read beyond
// `length`, when the record does not fit or a surface cannot be made.
bool decodeSprite(Sprite& sprite, const uint8_t* data, int32_t length, int32_t& position);
// The frames the game draws of SpriteBank[spriteId]: the table's count for
// the pictures of "sprites.dat", none for the three made at load time, one
// for every other picture.
int32_t framesDrawn(int32_t spriteId);
// True when `sprites`, standing for SpriteIds firstId onward, hold at least
// the frames the game draws of each; the loaders refuse a file otherwise,
// and the fuzz targets hold every accepted bank to it.
bool holdsFramesDrawn(const Sprite* sprites, int32_t firstId, int32_t count);
// Makes the sprite one blank frame of the given size (the two canvases).
bool makeBlankSprite(Sprite& sprite, int32_t width, int32_t height);

// ---------------------------------------------------------------------------
// Level pack and levels file.

constexpr int BOARD_COLUMNS = 17;
constexpr int BOARD_ROWS = 15;
constexpr int CELL_COUNT = BOARD_COLUMNS * BOARD_ROWS;
constexpr int CELL_SIZE = 40;  // pixels
constexpr int MAX_LEVELS = 256;
constexpr int MAX_DECORATIONS = 32;
constexpr int BLANK_START_COLUMN = 8;
constexpr int BLANK_START_ROW = 7;

enum CellCode : uint8_t {
    CELL_EMPTY = 0,
    CELL_RAIL = 1,
    CELL_WAGON = 2,
    CELL_STRETCH = 3,
    CELL_SHRINK = 4,
    CELL_SPEED = 5,
    CELL_LIFE = 6,
};
// The codes a levels file may hold: the empty cell, the rail, the items.
constexpr int CELL_CODE_COUNT = CELL_LIFE + 1;

enum Direction : int32_t {
    DIR_LEFT = 0,
    DIR_RIGHT = 1,
    DIR_UP = 2,
    DIR_DOWN = 3,
};

// An ornament the editor places freely: a frame of SPRITE_DECORATION drawn by its
// hot spot at (x, y). The game neither draws nor reads them.
struct Decoration {
    int32_t frame;
    int32_t x;
    int32_t y;
};

struct Level {
    uint8_t cells[CELL_COUNT];  // CellCode by row * 17 + column
    int32_t startColumn;
    int32_t startRow;
    int32_t startDirection;  // Direction
    int32_t decorationCount;
    Decoration decorations[MAX_DECORATIONS];
};

struct LevelPack {
    int32_t levelCount;
    Level levels[MAX_LEVELS];

    // No levels; every slot blank with startDirection 0.
    LevelPack();
};

extern LevelPack levelPack;

// Called once at start-up: reads "levels.dat" into the pack. False after a
// message when the file cannot be read or breaks the format.
bool loadLevels(LevelPack& pack);
// Called by the editor: writes the whole pack back where it was found,
// atomically. False after a message.
bool saveLevels(LevelPack& pack);
// Makes slot `index` blank, keeping its startDirection.
void clearLevel(LevelPack& pack, int32_t index);
// Removes level `index`; nothing when index >= levelCount.
void deleteLevel(LevelPack& pack, int32_t index);
// Inserts a blank level at `index`; nothing when index >= levelCount or the
// pack is full.
void insertLevel(LevelPack& pack, int32_t index);
// True when every cell of the level is CELL_EMPTY.
bool isLevelEmpty(const Level& level);

// The longest levels file the format allows: the count, then 256 levels of
// 255 cells, four fields and 32 decorations of three fields, two bytes a
// field.
constexpr int32_t LEVELS_FILE_LIMIT = 2 + MAX_LEVELS * (CELL_COUNT + 4 * 2 + MAX_DECORATIONS * 3 * 2);

// The levels file format, shared with the level tools. parseLevels checks
// every count and value against the bytes and the pack's limits and, on a
// fault, writes a one-line message naming `fileName` and leaves the pack
// unchanged.
bool parseLevels(const uint8_t* data, int32_t length, LevelPack& pack, const char* fileName);
std::vector<uint8_t> serializeLevels(const LevelPack& pack);

// ---------------------------------------------------------------------------
// Loading animation.

// True while the loading animation may be drawn (set once its frames are
// decoded, cleared when loadGraphics returns).
extern bool loadingAnimationOn;
// Frame drawn last; -1 at program start.
extern int32_t lastLoadingFrame;
// Called often by the loaders: draws and presents the next frame of the
// animation when one is due (one per 40 ms of the clock, and never before
// the loading has run nine times as long as the last frame took).
void loadingTick();

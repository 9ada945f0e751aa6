// Placeholder bodies until the resources subsystem lands; delete this file
// when each function below has its real definition.
#include "data/data.h"

Preferences preferences;
char LanguageNames[MAX_LANGUAGES][LANGUAGE_NAME_SIZE];
int32_t languageSpriteCount = 0;
LevelPack levelPack;
bool loadingAnimationOn = false;
int32_t lastLoadingFrame = -1;

LevelPack::LevelPack() : levelCount(0), levels() {}
bool dataFileExists(const char*) { return false; }
std::string findDataFile(const char* name) { return name; }
int32_t loadFile(const char*, uint8_t*&) { return -1; }
int32_t saveFile(const char*, const void*, int32_t) { return 0; }
void loadPreferences() {}
bool readPreferenceFile() { return false; }
bool savePreferences() { return false; }
bool loadGraphics() { return false; }
bool loadLanguage() { return false; }
bool decodeSprite(Sprite&, const uint8_t*, int32_t, int32_t&) { return false; }
bool makeBlankSprite(Sprite&, int32_t, int32_t) { return false; }
bool loadLevels(LevelPack&) { return false; }
bool saveLevels(LevelPack&) { return false; }
void clearLevel(LevelPack&, int32_t) {}
void deleteLevel(LevelPack&, int32_t) {}
void insertLevel(LevelPack&, int32_t) {}
bool isLevelEmpty(const Level&) { return true; }
bool parseLevels(const uint8_t*, int32_t, LevelPack&, const char*) { return false; }
std::vector<uint8_t> serializeLevels(const LevelPack&) { return {}; }
void loadingTick() {}

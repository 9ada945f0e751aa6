// The checker command: any levels file, such as the shipped pack or one the
// editor saved, read by the game's own loader and held to the level rules.
#include <sys/stat.h>
#include <zlib.h>

#include <memory>

#include "level_rules.h"

namespace packtools {

namespace {

constexpr const char* LEVELS_FILE_NAME = "levels.dat";
constexpr const char* COMPRESSED_SUFFIX = ".gz";
constexpr int EXIT_SOUND = 0;
constexpr int EXIT_FAULTS = 1;
constexpr int EXIT_UNREADABLE = 2;
// Bytes of a level before its decorations, and of one decoration.
constexpr int LEVEL_FIXED_BYTES = CELL_COUNT + 8;
constexpr int DECORATION_BYTES = 6;
constexpr int COUNT_BYTES = 2;
constexpr int READ_CHUNK = 65536;

bool isFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A file named without ".gz" that exists as such (an uncompressed levels
// file, say): zlib reads plain and compressed content alike.
bool readPlainFile(const std::string& path, std::vector<uint8_t>& bytes) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    uint8_t chunk[READ_CHUNK];
    int got = 0;
    while ((got = gzread(file, chunk, sizeof chunk)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    gzclose(file);
    return got == 0;
}

// Reads the file the game's way where it can: loadFile takes the name
// without its ".gz".
bool readLevelsBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& shown,
                     std::ostream& err) {
    std::string name = path;
    if (isFolder(path)) {
        name = path + (endsWith(path, "/") ? "" : "/") + LEVELS_FILE_NAME;
    }
    if (endsWith(name, COMPRESSED_SUFFIX)) {
        name.resize(name.size() - std::string(COMPRESSED_SUFFIX).size());
    }
    std::string compressed = name + COMPRESSED_SUFFIX;
    if (isFile(compressed)) {
        shown = compressed;
        uint8_t* block = nullptr;
        int32_t length = loadFile(name.c_str(), block, LEVELS_FILE_LIMIT);
        if (length < 0) {
            return false;
        }
        bytes.assign(block, block + length);
        delete[] block;
        return true;
    }
    shown = name;
    if (isFile(name) && readPlainFile(name, bytes)) {
        return true;
    }
    err << "Impossible de lire le fichier de niveaux " << path << "\n";
    return false;
}

int readCount(const std::vector<uint8_t>& bytes, size_t at) { return bytes[at] * 256 + bytes[at + 1]; }

// The counts the pack cannot hold are faults of the file itself: reported
// here, level by level, before the loader would refuse the whole file.
int reportCountFaults(const std::vector<uint8_t>& bytes, std::ostream& out) {
    if (bytes.size() < COUNT_BYTES) {
        return 0;
    }
    int levelCount = readCount(bytes, 0);
    if (levelCount > MAX_LEVELS) {
        out << "trop de niveaux (" << levelCount << ", au plus " << MAX_LEVELS << ")\n";
        return 1;
    }
    int atFault = 0;
    size_t at = COUNT_BYTES;
    for (int i = 0; i < levelCount && at + LEVEL_FIXED_BYTES <= bytes.size(); ++i) {
        int decorations = readCount(bytes, at + LEVEL_FIXED_BYTES - COUNT_BYTES);
        if (decorations > MAX_DECORATIONS) {
            out << "niveau " << i + 1
                << " : trop de d\xE9"
                   "corations ("
                << decorations << ", au plus " << MAX_DECORATIONS << ")\n";
            ++atFault;
        }
        at += LEVEL_FIXED_BYTES + static_cast<size_t>(decorations) * DECORATION_BYTES;
    }
    return atFault;
}

}  // namespace

int checkLevelsFile(const std::string& path, std::ostream& out, std::ostream& err, bool play) {
    std::vector<uint8_t> bytes;
    std::string shown;
    if (!readLevelsBytes(path, bytes, shown, err)) {
        return EXIT_UNREADABLE;
    }
    if (reportCountFaults(bytes, out) > 0) {
        return EXIT_FAULTS;
    }
    auto pack = std::make_unique<LevelPack>();
    if (!parseLevels(bytes.data(), static_cast<int32_t>(bytes.size()), *pack, shown.c_str())) {
        return EXIT_UNREADABLE;
    }
    if (reportPackFaults(*pack, out, play) > 0) {
        return EXIT_FAULTS;
    }
    out << shown << " : " << pack->levelCount << (pack->levelCount > 1 ? " niveaux" : " niveau")
        << " sans faute\n";
    return EXIT_SOUND;
}

}  // namespace packtools

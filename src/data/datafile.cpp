// Finding data files along the search path, and reading and writing whole
// gzip-compressed files.
#include "data/data.h"
#include "data/data_local.h"

#include "app/app.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

GzCalls gzCalls = {gzread, gzwrite, gzclose};

void resetGzCalls() { gzCalls = {gzread, gzwrite, gzclose}; }

static const char* const INSTALLED_DATA_FORMATS[] = {
    "/usr/local/share/Navro/%s",
    "/usr/share/Navro/%s",
    "/usr/share/games/Navro/%s",
};

static const char* const COMPRESSED_SUFFIX = ".gz";
// The length pass reads into a scratch area of this size; the content is
// then read in blocks of READ_BLOCK, one animation step before each block
// while more than a block remains, and written in blocks of WRITE_BLOCK.
constexpr int32_t SCAN_PIECE = 512;
constexpr int32_t READ_BLOCK = 1024;
constexpr int32_t WRITE_BLOCK = 512;

void reportDamagedFile(const char* fileName, const std::string& detail) {
    std::fprintf(stderr, "ERREUR: Fichier '%s' endommag\xE9 (%s)\n", fileName, detail.c_str());
}

bool dataFileExists(const char* path) {
    FILE* plain = std::fopen(path, "r");
    if (plain != nullptr) {
        std::fclose(plain);
        return true;
    }
    std::string compressed = std::string(path) + COMPRESSED_SUFFIX;
    gzFile file = gzopen(compressed.c_str(), "r");
    if (file != nullptr) {
        gzclose(file);
        return true;
    }
    return false;
}

static std::string formatCandidate(const char* format, const char* name) {
    std::string candidate(format);
    candidate.replace(candidate.find("%s"), 2, name);
    return candidate;
}

std::string findDataFile(const char* name) {
    if (baseDirectory[0] != '\0') {
        std::string candidate = std::string(baseDirectory) + name;
        if (dataFileExists(candidate.c_str())) {
            return candidate;
        }
    }
    std::string local = std::string("./") + name;
    if (dataFileExists(local.c_str())) {
        return local;
    }
    for (const char* format : INSTALLED_DATA_FORMATS) {
        std::string candidate = formatCandidate(format, name);
        if (dataFileExists(candidate.c_str())) {
            return candidate;
        }
    }
    std::fprintf(stderr, "Impossible de trouver le fichier '%s\n", name);
    std::exit(-1);
}

void reportReadFailure(gzFile file) {
    int code = Z_OK;
    const char* text = gzerror(file, &code);
    if (code != Z_OK && code != Z_ERRNO && text != nullptr && text[0] != '\0') {
        // zlib puts the file's path before its words.
        const char* words = std::strstr(text, ": ");
        while (words != nullptr && std::strstr(words + 2, ": ") != nullptr) {
            words = std::strstr(words + 2, ": ");
        }
        std::fprintf(stderr, "gzread: %s\n", words != nullptr ? words + 2 : text);
    } else {
        std::perror("gzread");
    }
}

static int32_t failRead(const char* name, gzFile file, uint8_t* block) {
    std::fprintf(stderr, "ERREUR de lecture du fichier '%s'\n", name);
    reportReadFailure(file);
    gzCalls.close(file);
    delete[] block;
    return -1;
}

// The stream is damaged when zlib has recorded an error, including a
// compressed stream that stops before its end.
static bool streamFailed(gzFile file) {
    int code = Z_OK;
    gzerror(file, &code);
    return code != Z_OK;
}

static bool readExactly(gzFile file, uint8_t* destination, int32_t count) {
    return gzCalls.read(file, destination, static_cast<unsigned>(count)) == count;
}

int32_t loadFile(const char* name, uint8_t*& buffer) {
    std::string compressed = std::string(name) + COMPRESSED_SUFFIX;
    gzFile file = gzopen(compressed.c_str(), "r");
    if (file == nullptr) {
        std::fprintf(stderr, "ERREUR: Impossible d'ouvrir '%s'\n", compressed.c_str());
        std::perror("gzopen");
        return -1;
    }

    int64_t length = 0;
    uint8_t scratch[SCAN_PIECE];
    for (;;) {
        shutDownIfSignalled();
        int got = gzCalls.read(file, scratch, SCAN_PIECE);
        if (got < 0) {
            return failRead(name, file, nullptr);
        }
        if (got == 0) {
            break;
        }
        length += got;
        if (length >= INT32_MAX) {
            std::fprintf(stderr, "ERREUR: Memoire insuffisante!\n");
            gzCalls.close(file);
            return -1;
        }
    }
    if (streamFailed(file) || gzseek(file, 0, SEEK_SET) != 0) {
        return failRead(name, file, nullptr);
    }

    const int32_t contentLength = static_cast<int32_t>(length);
    uint8_t* block = new (std::nothrow) uint8_t[contentLength + 1];
    if (block == nullptr) {
        std::fprintf(stderr, "ERREUR: Memoire insuffisante!\n");
        gzCalls.close(file);
        return -1;
    }
    block[contentLength] = 0;

    int32_t done = 0;
    while (contentLength - done > READ_BLOCK) {
        loadingTick();
        if (!readExactly(file, block + done, READ_BLOCK)) {
            return failRead(name, file, block);
        }
        done += READ_BLOCK;
    }
    if (contentLength > done && !readExactly(file, block + done, contentLength - done)) {
        return failRead(name, file, block);
    }
    gzCalls.close(file);
    buffer = block;
    return contentLength;
}

static int32_t failWrite(const std::string& quotedName, const char* call, gzFile file,
                         const std::string& temporary) {
    std::fprintf(stderr, "ERREUR d'ecriture du fichier '%s'\n", quotedName.c_str());
    std::perror(call);
    if (file != nullptr) {
        gzCalls.close(file);
    }
    std::remove(temporary.c_str());
    return 0;
}

// The new content goes to a temporary file beside the target, which is
// renamed over it only once complete: a full disk, a crash or a killed
// process during the save leaves the previous file whole.
int32_t saveFile(const char* name, const void* data, int32_t length) {
    std::string compressed = std::string(name) + COMPRESSED_SUFFIX;
    std::string temporary = compressed + ".tmp-" + std::to_string(static_cast<long>(getpid()));
    gzFile file = gzopen(temporary.c_str(), "w");
    if (file == nullptr) {
        std::fprintf(stderr, "ERREUR: Impossible d'ouvrir '%s'\n", compressed.c_str());
        std::perror("gzopen");
        std::remove(temporary.c_str());
        return 0;
    }

    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    int32_t remaining = length > 0 ? length : 0;
    while (remaining > WRITE_BLOCK) {
        if (gzCalls.write(file, bytes, WRITE_BLOCK) != WRITE_BLOCK) {
            return failWrite(compressed, "gzwrite", file, temporary);
        }
        bytes += WRITE_BLOCK;
        remaining -= WRITE_BLOCK;
    }
    if (remaining > 0 && gzCalls.write(file, bytes, static_cast<unsigned>(remaining)) != remaining) {
        return failWrite(name, "gzwrite", file, temporary);
    }
    if (gzCalls.close(file) != Z_OK) {
        return failWrite(compressed, "gzclose", nullptr, temporary);
    }
    if (std::rename(temporary.c_str(), compressed.c_str()) != 0) {
        return failWrite(compressed, "rename", nullptr, temporary);
    }
    return 1;
}

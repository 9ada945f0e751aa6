// Finding data files along the search path, and reading whole
// gzip-compressed files (saving them is in save_file.cpp).
#include "data/data.h"
#include "data/data_local.h"

#include "platform/platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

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
// while more than a block remains.
constexpr int32_t SCAN_PIECE = 512;
constexpr int32_t READ_BLOCK = 1024;
// zlib's own input buffer (its output buffer is twice as large). With its
// default of 8 KiB, "sprites.dat" took over two thousand calls to inflate,
// each ending by copying the last 32 KiB it wrote into its window; 64 KiB
// makes most pictures' pixels come out in one call, for 192 KiB held only
// while a file is open.
constexpr unsigned ZLIB_READ_BUFFER = 64 * 1024;

void reportDamagedFile(const char* fileName, const std::string& detail) {
    std::fprintf(stderr, "ERREUR: Fichier '%s' endommag\xE9 (%s)\n", fileName, detail.c_str());
}

// Asked without opening anything: opening a FIFO or some devices waits
// for ever, or does something.
bool dataFileExists(const char* path) {
    if (access(path, R_OK) == 0) {
        return true;
    }
    std::string compressed = std::string(path) + COMPRESSED_SUFFIX;
    return access(compressed.c_str(), R_OK) == 0;
}

static const char* const NOT_A_PLAIN_FILE = "pas un fichier ordinaire";

bool isPlainDataFile(const char* path) {
    struct stat info;
    if (stat(path, &info) == 0 && S_ISREG(info.st_mode)) {
        return true;
    }
    reportDamagedFile(path, NOT_A_PLAIN_FILE);
    return false;
}

// The open never waits (O_NONBLOCK), and what it opened is looked at before
// a byte is read: a FIFO, a device such as /dev/zero behind a link, or a
// folder is no data file.
gzFile openCompressed(const std::string& name, int* descriptor) {
    const std::string compressed = name + COMPRESSED_SUFFIX;
    const int fd = open(compressed.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "ERREUR: Impossible d'ouvrir '%s'\n", compressed.c_str());
        std::perror("gzopen");
        return nullptr;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        reportDamagedFile(name.c_str(), NOT_A_PLAIN_FILE);
        return nullptr;
    }
    gzFile file = gzdopen(fd, "r");
    if (file == nullptr) {
        const int error = errno;
        close(fd);
        std::fprintf(stderr, "ERREUR: Impossible d'ouvrir '%s'\n", compressed.c_str());
        errno = error;
        std::perror("gzopen");
        return nullptr;
    }
    gzbuffer(file, ZLIB_READ_BUFFER);
    if (descriptor != nullptr) {
        *descriptor = fd;
    }
    return file;
}

void reportTooLong(const char* fileName, int64_t limit) {
    reportDamagedFile(fileName, "plus de " + std::to_string(static_cast<long long>(limit)) + " octets");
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

bool streamFailed(gzFile file) {
    int code = Z_OK;
    gzerror(file, &code);
    return code != Z_OK;
}

// zlib's reader stops without a word when a compressed stream breaks off
// just as its output buffer fills, so a cut file would load cut short: the
// file is inflated once more, on its own, through the same descriptor, to
// tell. That pass stops at the end of the last stream and at the limit.
// Empty when whole; otherwise the words for the line after the read error.
static std::string compressedStreamFault(int fd, int64_t length) {
    const InflatedFile file = inflateDescriptor(fd, length, false);
    if (file.end == StreamEnd::WHOLE && file.length == length) {
        return "";
    }
    return file.end == StreamEnd::READ_FAILED ? std::strerror(file.error) : "unexpected end of file";
}

static bool readExactly(gzFile file, uint8_t* destination, int32_t count) {
    return gzCalls.read(file, destination, static_cast<unsigned>(count)) == count;
}

int32_t loadFile(const char* name, uint8_t*& buffer, int32_t limit) {
    int fd = -1;
    gzFile file = openCompressed(name, &fd);
    if (file == nullptr) {
        return -1;
    }
    if (limit < 0 || limit >= INT32_MAX) {
        limit = INT32_MAX - 1;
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
        // Refused as soon as the content passes what the file can hold,
        // without reading on: a small compressed file can stand for
        // gigabytes, or a link for the endless /dev/zero.
        if (length > limit) {
            reportTooLong(name, limit);
            gzCalls.close(file);
            return -1;
        }
    }
    if (streamFailed(file) || gzseek(file, 0, SEEK_SET) != 0) {
        return failRead(name, file, nullptr);
    }
    const std::string fault = gzdirect(file) == 0 ? compressedStreamFault(fd, length) : "";
    if (!fault.empty()) {
        std::fprintf(stderr, "ERREUR de lecture du fichier '%s'\n", name);
        std::fprintf(stderr, "gzread: %s\n", fault.c_str());
        gzCalls.close(file);
        return -1;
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

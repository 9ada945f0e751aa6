// Finding data files along the search path, and reading whole
// gzip-compressed files (saving them is in save_file.cpp).
#include "data/data.h"
#include "data/data_local.h"

#include "app/floor.h"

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
gzFile openCompressed(const std::string& name) {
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
        close(fd);
        std::fprintf(stderr, "ERREUR: Impossible d'ouvrir '%s'\n", compressed.c_str());
        std::perror("gzopen");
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
// just as its output buffer fills, so a cut file would load cut short. A
// stream that ends as it should was checked by zlib against the length in
// its last four bytes; when those do not give the length read (several
// streams one after the other, bytes after the stream, or a cut), the file
// is inflated once more, on its own, to tell.
constexpr int GZIP_WINDOW = 15 + 16;
constexpr int GZIP_LENGTH_BYTES = 4;
constexpr uInt INFLATE_PIECE = 1 << 16;

static bool startsGzipStream(const uint8_t* data, size_t size) {
    return size >= 2 && data[0] == 0x1F && data[1] == 0x8B;
}

static bool readRest(FILE* file, std::vector<uint8_t>& bytes) {
    uint8_t piece[INFLATE_PIECE];
    size_t got;
    while ((got = std::fread(piece, 1, sizeof piece, file)) > 0) {
        bytes.insert(bytes.end(), piece, piece + got);
    }
    return std::ferror(file) == 0;
}

// The length of the content of the gzip streams in `bytes`, read the way
// zlib's reader reads them; -1 when a stream breaks off or is damaged.
static int64_t inflatedLength(const std::vector<uint8_t>& bytes) {
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    if (inflateInit2(&stream, GZIP_WINDOW) != Z_OK) {
        return -1;
    }
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::vector<uint8_t> piece(INFLATE_PIECE);
    int64_t length = 0;
    int64_t whole = -1;
    for (;;) {
        stream.next_out = piece.data();
        stream.avail_out = INFLATE_PIECE;
        const int result = inflate(&stream, Z_NO_FLUSH);
        length += INFLATE_PIECE - stream.avail_out;
        if (result == Z_STREAM_END) {
            // Bytes after a stream that do not start another are ignored.
            if (!startsGzipStream(stream.next_in, stream.avail_in)) {
                whole = length;
                break;
            }
            inflateReset(&stream);
        } else if (result != Z_OK || (stream.avail_in == 0 && stream.avail_out != 0)) {
            break;
        }
    }
    inflateEnd(&stream);
    return whole;
}

// What the second look at a compressed file found. A file that could not
// be looked at (no descriptor left under `ulimit -n`, a read error) is no
// cut stream: the player is told what the system said.
enum class StreamCheck { WHOLE, CUT, UNREADABLE };

static StreamCheck unreadable(FILE* file, int& error) {
    error = errno;
    if (file != nullptr) {
        std::fclose(file);
    }
    return StreamCheck::UNREADABLE;
}

static StreamCheck compressedStreamWhole(const char* path, int64_t length, int& error) {
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return unreadable(file, error);
    }
    uint8_t tail[GZIP_LENGTH_BYTES];
    if (std::fseek(file, -GZIP_LENGTH_BYTES, SEEK_END) == 0 && std::fread(tail, 1, sizeof tail, file) == sizeof tail) {
        const uint32_t stored = static_cast<uint32_t>(tail[0]) | static_cast<uint32_t>(tail[1]) << 8 |
                                static_cast<uint32_t>(tail[2]) << 16 | static_cast<uint32_t>(tail[3]) << 24;
        if (stored == static_cast<uint32_t>(length)) {
            std::fclose(file);
            return StreamCheck::WHOLE;
        }
    }
    std::vector<uint8_t> bytes;
    if (std::fseek(file, 0, SEEK_SET) != 0 || !readRest(file, bytes)) {
        return unreadable(file, error);
    }
    std::fclose(file);
    return inflatedLength(bytes) == length ? StreamCheck::WHOLE : StreamCheck::CUT;
}

static bool readExactly(gzFile file, uint8_t* destination, int32_t count) {
    return gzCalls.read(file, destination, static_cast<unsigned>(count)) == count;
}

int32_t loadFile(const char* name, uint8_t*& buffer, int32_t limit) {
    const std::string compressed = std::string(name) + COMPRESSED_SUFFIX;
    gzFile file = openCompressed(name);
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
    int checkError = 0;
    const StreamCheck check = gzdirect(file) == 0
                                  ? compressedStreamWhole(compressed.c_str(), length, checkError)
                                  : StreamCheck::WHOLE;
    if (check != StreamCheck::WHOLE) {
        std::fprintf(stderr, "ERREUR de lecture du fichier '%s'\n", name);
        std::fprintf(stderr, "gzread: %s\n",
                     check == StreamCheck::UNREADABLE ? std::strerror(checkError) : "unexpected end of file");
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

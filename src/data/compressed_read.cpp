// Inflating a whole compressed file through the one descriptor that was
// opened and checked, never further than its limit: the file is read in
// pieces at their offsets, and the reading stops at the end of the last
// gzip stream, however many bytes (a sparse tail of gigabytes) follow it.
#include "data/data.h"
#include "data/data_local.h"

#include "platform/platform.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

constexpr int GZIP_WINDOW = 15 + 16;
constexpr size_t READ_PIECE = 1 << 14;
constexpr size_t INFLATE_PIECE = 1 << 14;
constexpr int32_t TRAILER_BYTES = 8;
constexpr uint8_t GZIP_MAGIC_FIRST = 0x1F;
constexpr uint8_t GZIP_MAGIC_SECOND = 0x8B;

namespace {

// The file as pieces read at their offsets: the descriptor's own offset,
// which zlib's reader may be using, is never moved.
struct PieceReader {
    int fd;
    off_t offset = 0;
    std::vector<uint8_t> piece = std::vector<uint8_t>(READ_PIECE);
    int error = 0;

    // The next piece's length; 0 at the end of the file, -1 with `error`.
    ssize_t next() {
        for (;;) {
            const ssize_t got = pread(fd, piece.data(), piece.size(), offset);
            if (got >= 0) {
                offset += got;
                return got;
            }
            if (errno != EINTR) {
                error = errno;
                return -1;
            }
        }
    }
};

// The 8-byte trailer that ends a gzip stream of this content.
void trailerOf(uLong crc, uLong length, uint8_t trailer[TRAILER_BYTES]) {
    for (int b = 0; b < 4; ++b) {
        trailer[b] = static_cast<uint8_t>(crc >> (8 * b));
        trailer[4 + b] = static_cast<uint8_t>(length >> (8 * b));
    }
}

// True when the stream, whose input has run out, holds its whole content
// and only the last bytes of its trailer are missing: the missing ones,
// made from the content read, then end it exactly, and the bytes present
// agree with them.
bool onlyTrailerMissing(z_stream& stream, uLong crc, uLong length) {
    uint8_t trailer[TRAILER_BYTES];
    trailerOf(crc, length, trailer);
    for (int32_t missing = 1; missing <= TRAILER_BYTES; ++missing) {
        z_stream trial;
        if (inflateCopy(&trial, &stream) != Z_OK) {
            return false;
        }
        uint8_t out[1];
        trial.next_in = trailer + (TRAILER_BYTES - missing);
        trial.avail_in = static_cast<uInt>(missing);
        trial.next_out = out;
        trial.avail_out = sizeof out;
        const int result = inflate(&trial, Z_FINISH);
        const bool ended = result == Z_STREAM_END && trial.avail_in == 0 && trial.avail_out == sizeof out;
        inflateEnd(&trial);
        if (ended) {
            return true;
        }
    }
    return false;
}

// Reads the next piece into `available`; false, with the file marked as a
// failed read carrying the system's error, when the read fails.
bool nextPiece(PieceReader& reader, ssize_t& available, InflatedFile& file) {
    available = reader.next();
    if (available < 0) {
        file.end = StreamEnd::READ_FAILED;
        file.error = reader.error;
        return false;
    }
    return true;
}

}  // namespace

InflatedFile inflateDescriptor(int fd, int64_t limit, bool keep) {
    InflatedFile file;
    PieceReader reader{fd};
    ssize_t available = 0;
    if (!nextPiece(reader, available, file)) {
        return file;
    }
    const uint8_t* input = reader.piece.data();
    // Bytes that do not begin a gzip stream are the content as they stand,
    // as zlib's reader takes them.
    if (available < 2 || input[0] != GZIP_MAGIC_FIRST || input[1] != GZIP_MAGIC_SECOND) {
        while (available > 0) {
            shutDownIfSignalled();
            file.length += available;
            if (file.length > limit) {
                file.end = StreamEnd::TOO_LONG;
                return file;
            }
            if (keep) {
                file.content.insert(file.content.end(), input, input + available);
            }
            available = reader.next();
        }
        file.end = available < 0 ? StreamEnd::READ_FAILED : StreamEnd::WHOLE;
        file.error = reader.error;
        return file;
    }

    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    if (inflateInit2(&stream, GZIP_WINDOW) != Z_OK) {
        file.end = StreamEnd::READ_FAILED;
        file.error = ENOMEM;
        return file;
    }
    stream.next_in = reader.piece.data();
    stream.avail_in = static_cast<uInt>(available);
    std::vector<uint8_t> out(INFLATE_PIECE);
    uLong crc = crc32(0L, Z_NULL, 0);
    uLong streamLength = 0;
    file.end = StreamEnd::DAMAGED;
    for (;;) {
        shutDownIfSignalled();
        if (stream.avail_in == 0) {
            if (!nextPiece(reader, available, file)) {
                break;
            }
            if (available == 0) {
                file.end = onlyTrailerMissing(stream, crc, streamLength) ? StreamEnd::TRAILER_CUT
                                                                         : StreamEnd::DAMAGED;
                break;
            }
            stream.next_in = reader.piece.data();
            stream.avail_in = static_cast<uInt>(available);
        }
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        const int result = inflate(&stream, Z_NO_FLUSH);
        const size_t produced = out.size() - stream.avail_out;
        file.length += static_cast<int64_t>(produced);
        if (file.length > limit) {
            file.end = StreamEnd::TOO_LONG;
            break;
        }
        crc = crc32(crc, out.data(), static_cast<uInt>(produced));
        streamLength += static_cast<uLong>(produced);
        if (keep) {
            file.content.insert(file.content.end(), out.data(), out.data() + produced);
        }
        if (result == Z_STREAM_END) {
            // Another stream may follow; anything else after one is ignored
            // unread. Its first two bytes may lie in the next piece.
            if (stream.avail_in == 0) {
                if (!nextPiece(reader, available, file)) {
                    break;
                }
                stream.next_in = reader.piece.data();
                stream.avail_in = static_cast<uInt>(available);
            }
            if (stream.avail_in == 1) {
                const uint8_t first = stream.next_in[0];
                if (!nextPiece(reader, available, file)) {
                    break;
                }
                if (available == 0 || first != GZIP_MAGIC_FIRST || reader.piece[0] != GZIP_MAGIC_SECOND) {
                    file.end = StreamEnd::WHOLE;
                    break;
                }
                // The header's first byte is fed alone, then the piece.
                uint8_t one[1] = {first};
                inflateReset(&stream);
                stream.next_in = one;
                stream.avail_in = 1;
                stream.next_out = out.data();
                stream.avail_out = static_cast<uInt>(out.size());
                if (inflate(&stream, Z_NO_FLUSH) != Z_OK) {
                    break;
                }
                stream.next_in = reader.piece.data();
                stream.avail_in = static_cast<uInt>(available);
                crc = crc32(0L, Z_NULL, 0);
                streamLength = 0;
                continue;
            }
            if (stream.avail_in < 2 || stream.next_in[0] != GZIP_MAGIC_FIRST ||
                stream.next_in[1] != GZIP_MAGIC_SECOND) {
                file.end = StreamEnd::WHOLE;
                break;
            }
            inflateReset(&stream);
            crc = crc32(0L, Z_NULL, 0);
            streamLength = 0;
            continue;
        }
        if (result != Z_OK && result != Z_BUF_ERROR) {
            if (stream.msg != nullptr) {
                file.detail = stream.msg;
            }
            break;
        }
    }
    inflateEnd(&stream);
    if (!keep) {
        file.content.clear();
    }
    return file;
}

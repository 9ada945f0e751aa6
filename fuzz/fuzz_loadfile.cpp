// The compressed whole-file load: any bytes, compressed or plain, load with
// their length or fail without handing over a block; what loads is exactly
// the file's content, as zlib's inflate gives it on its own.
#include <zlib.h>

#include <cstring>
#include <vector>

#include "data/data.h"
#include "fuzz_support.h"

// Every byte of the block, the one after the content included, is read and
// kept here, so the sanitizer sees each read and none is optimised away.
static volatile uint8_t fuzzSink;

constexpr int GZIP_WINDOW = 15 + 16;  // a gzip wrapper around the largest window
constexpr uInt INFLATE_PIECE = 1 << 16;

static bool startsGzipMember(const uint8_t* data, size_t size) {
    return size >= 2 && data[0] == 0x1F && data[1] == 0x8B;
}

// The content of a file as reading through zlib's gzip layer defines it: a
// file that does not begin like a gzip member is its own content; otherwise
// the members are inflated one after another, and bytes after a member that
// do not begin another are ignored. False for a damaged or unfinished member.
static bool contentOf(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
    out.clear();
    if (!startsGzipMember(data, size)) {
        out.assign(data, data + size);
        return true;
    }
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    if (inflateInit2(&stream, GZIP_WINDOW) != Z_OK) {
        return false;
    }
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    std::vector<uint8_t> piece(INFLATE_PIECE);
    bool whole = false;
    for (;;) {
        stream.next_out = piece.data();
        stream.avail_out = INFLATE_PIECE;
        const int result = inflate(&stream, Z_NO_FLUSH);
        out.insert(out.end(), piece.data(), piece.data() + (INFLATE_PIECE - stream.avail_out));
        if (result == Z_STREAM_END) {
            if (!startsGzipMember(stream.next_in, stream.avail_in)) {
                whole = true;
                break;
            }
            inflateReset(&stream);
            continue;
        }
        // Without progress the input has run out inside a member.
        if (result != Z_OK || (stream.avail_in == 0 && stream.avail_out != 0)) {
            break;
        }
    }
    inflateEnd(&stream);
    return whole;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    writeFuzzFile("blob.gz", data, size);
    uint8_t* buffer = nullptr;
    int32_t length;
    {
        LoaderRun run;
        length = loadFile("blob", buffer);
    }
    countInput(length >= 0);
    if (length < 0) {
        FUZZ_CHECK(length == -1 && buffer == nullptr);
        return 0;
    }
    FUZZ_CHECK(buffer != nullptr);
    std::vector<uint8_t> content;
    FUZZ_CHECK(contentOf(data, size, content));
    FUZZ_CHECK(content.size() == static_cast<size_t>(length));
    FUZZ_CHECK(length == 0 || std::memcmp(buffer, content.data(), content.size()) == 0);
    uint8_t sum = 0;
    for (int32_t i = 0; i <= length; ++i) {
        sum ^= buffer[i];
    }
    fuzzSink = sum;
    delete[] buffer;
    return 0;
}

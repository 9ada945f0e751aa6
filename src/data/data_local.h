// Helpers shared by the files of the resources subsystem and by its tests.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Sprite;

// The zlib calls the compressed I/O goes through; tests replace them to make
// a read or a write fail at a chosen point. By default they are zlib's own.
struct GzCalls {
    int (*read)(gzFile file, voidp buffer, unsigned length);
    int (*write)(gzFile file, voidpc buffer, unsigned length);
    int (*close)(gzFile file);
};
extern GzCalls gzCalls;
void resetGzCalls();

// How many times loadingTick was called since program start, drawn or not;
// lets tests count the animation steps a load offers.
extern int32_t loadingTickCalls;
// How the loading animation shows a frame it drew: presentFrame, unless a
// test stands in a slower display.
extern void (*loadingPresent)();

// The line after "ERREUR de lecture du fichier '...'": "gzread: " and why.
// A damaged compressed stream is zlib's finding, not the system's: errno
// then holds some unrelated earlier failure ("No such file or directory"
// for a file that is right there), so zlib's own words are given instead.
void reportReadFailure(gzFile file);
// Asked after every read of a compressed file (the whole-file reader and
// the record stream): true when zlib has recorded an error, including a
// compressed stream that stops before its end.
bool streamFailed(gzFile file);

// Opens `name` + ".gz" for reading without ever waiting; null after the
// message when it cannot be opened or is not a plain file. `descriptor`,
// when given, receives the descriptor zlib reads, open until gzclose: the
// checks read that same file, never the name again.
gzFile openCompressed(const std::string& name, int* descriptor = nullptr);

// How the reading of a whole compressed file ended.
enum class StreamEnd {
    WHOLE,        // every stream complete, or plain bytes
    TRAILER_CUT,  // the content is whole, the file ends inside the last trailer
    DAMAGED,      // a stream breaks off or does not decode
    TOO_LONG,     // more than the limit came out; the reading stopped there
    READ_FAILED,  // the system refused a read (`error`)
};
struct InflatedFile {
    StreamEnd end = StreamEnd::READ_FAILED;
    int64_t length = 0;            // of the content read, up to one piece past the limit
    std::vector<uint8_t> content;  // with `keep` only
    std::string detail;            // zlib's words for a stream that does not decode
    int error = 0;
};
// Called by the loaders on a descriptor they opened and checked: inflates
// the file from its start as zlib's reader would (several streams one after
// another, bytes after the last one ignored unread), without moving the
// descriptor's offset, and stops once more than `limit` bytes came out.
InflatedFile inflateDescriptor(int fd, int64_t limit, bool keep);

// The file a save of `path` replaces: the plain file at the end of its
// chain of symbolic links, so that a linked preference or levels file goes
// on being updated where it lives. A chain that ends nowhere, at a device,
// a FIFO or a folder, or passes a link that another user may have planted
// (another's link in a folder others can write), is not followed: the save
// then replaces `path` itself. False (errno ELOOP) for a chain that does
// not end.
bool followLinks(const std::string& path, std::string& target);
// Where the chain of links at `path` ends, and why the chain was or was
// not followed: `target` is the plain file at its end for PLAIN_FILE and
// `path` itself otherwise.
enum class ChainEnd {
    NOTHING,     // no file of that name
    PLAIN_FILE,  // a plain file, through trusted links only
    DANGLING,    // the chain ends nowhere
    NOT_PLAIN,   // it ends at a device, a FIFO or a folder
    UNTRUSTED,   // a link on the way may have been planted by another user
    LOOP,        // the chain does not end
};
struct LinkChain {
    std::string target;
    ChainEnd end = ChainEnd::NOTHING;
};
LinkChain resolveLinks(const std::string& path);
// What reading the preference file found.
enum class PreferenceFileState {
    ABSENT,     // no file: the defaults, saved at the end
    READ,       // its content is given
    SET_ASIDE,  // it could not be used and now has a name of its own
    KEPT,       // it could not be read, or set aside: nothing may replace it
};
// Called by readPreferenceFile: reads `name` + ".gz" (links followed where
// a save would follow them) into `content`, setting a damaged file aside;
// each outcome but READ and ABSENT has written its messages. `target` is
// the file a save replaces.
PreferenceFileState readPreferenceContent(const char* name, std::vector<uint8_t>& content,
                                          std::string& target);

// saveFile for the compressed file's own path (`path` ends in ".gz").
int32_t saveCompressedFile(const std::string& path, const void* data, int32_t length);

// The damaged-file message for a content longer than its file can hold.
void reportTooLong(const char* fileName, int64_t limit);

// Writes the one-line message that refuses a damaged data file:
// "ERREUR: Fichier '<fileName>' endommagé (<detail>)".
void reportDamagedFile(const char* fileName, const std::string& detail);

// Big-endian 16-bit number at data[position].
inline int32_t readBigEndian16(const uint8_t* data, int32_t position) {
    return (data[position] << 8) | data[position + 1];
}

// The outcome of decoding one sprite record, so that a loader can tell a
// damaged file (which it reports itself) from SDL refusing a surface
// (already reported).
enum DecodeResult {
    DECODE_OK,
    DECODE_DAMAGED,
    DECODE_NO_SURFACE,
};
// Makes `sprite` the very frame of the blank sprite `canvas`, sharing its
// pixels: the menus' canvas and the game's. A scene draws on one of them
// only, and play draws its board again after every menu it opens.
bool shareBlankSprite(Sprite& sprite, const Sprite& canvas);
// With `screenOnly` (a picture drawn only on LogicalScreen) its frames with
// alpha are kept in their 16-bit form alone where the screen allows.
DecodeResult decodeSpriteRecord(Sprite& sprite, const uint8_t* data, int32_t length, int32_t& position,
                                bool screenOnly = false);

// Copies `height` rows of `width` packed pixels of `bytesPerPixel` bytes
// into pixel memory whose rows are `pitch` bytes apart; with
// `reverseBytes` each pixel's bytes are stored in the opposite order.
void copyPixelRows(uint8_t* destination, int32_t pitch, const uint8_t* source, int32_t width, int32_t height,
                   int32_t bytesPerPixel, bool reverseBytes);

// Brings the preference fields that index the language list or the level
// pack back inside them once those are known; the furthest level reached is
// kept, only a negative one is brought back to 0.
void clampLanguageChoice();
void clampLevelProgress(int32_t levelCount);

// What one sprite record of a pictures file may hold: at most MOST_FRAMES
// frames (the 320 of each train element, the most any picture of the game
// has), each at most the 800 x 600 picture the game draws on, four bytes a
// pixel. With its record count this bounds every pictures file: a record
// beyond these limits is refused as damaged before its pixels are read.
constexpr int32_t MOST_FRAMES = 320;
constexpr int64_t LARGEST_FRAME_BYTES = int64_t{800} * 600 * 4;
constexpr int64_t FRAME_HEADER_SIZE = 5 * 2;
constexpr int64_t FRAME_COUNT_SIZE = 2;
constexpr int64_t LARGEST_RECORD_BYTES =
    FRAME_COUNT_SIZE + MOST_FRAMES * (FRAME_HEADER_SIZE + LARGEST_FRAME_BYTES);

// Why a pictures file with content after its last record is refused.
constexpr const char* AFTER_LAST_PICTURE =
    "donn\xE9"
    "es apr\xE8s la derni\xE8re image";

// The sprite records of a gzip file, read one at a time in a single pass.
// The messages and the animation steps are those of loadFile reading the
// whole file.
class RecordStream {
public:
    RecordStream() = default;
    ~RecordStream();
    RecordStream(const RecordStream&) = delete;
    RecordStream& operator=(const RecordStream&) = delete;

    // Opens `name` + ".gz"; false after loadFile's message.
    bool open(const std::string& name);
    // Reads up to `count` bytes that are no record (a header, a name) into
    // data(), length() telling how many came before the content ended;
    // false after loadFile's read message when zlib fails.
    bool raw(int32_t count);
    // Reads the next record's bytes into data() / length(). A record the
    // content cuts short, or with a malformed frame, is handed over as far
    // as it goes, for the decoder to refuse. False after loadFile's read
    // message when zlib fails.
    bool next();
    const uint8_t* data() const { return record_.get(); }
    int32_t length() const { return static_cast<int32_t>(length_); }
    // Checks that nothing follows the last record and closes the file;
    // false after the read message when the end of the stream is damaged,
    // or after the damaged-file message when more content follows.
    bool finish();

private:
    enum Take { TAKE_ALL, TAKE_SHORT, TAKE_FAILED };
    Take take(int32_t count);
    void reserve(size_t size);
    void countConsumed(int64_t bytes);
    bool failRead();

    gzFile file_ = nullptr;
    std::string name_;
    std::unique_ptr<uint8_t[]> record_;
    size_t length_ = 0;
    size_t capacity_ = 0;
    int64_t consumed_ = 0;
    int64_t ticksGiven_ = 0;
};

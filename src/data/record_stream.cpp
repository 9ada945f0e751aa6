// Reading a picture file one sprite record at a time, in a single pass over
// the compressed stream: "sprites.dat" is most of the game's pictures, and
// held whole beside its decoded surfaces it doubled the memory the loading
// needs. Each record still reaches the decoder whole, so a damaged record
// is refused exactly as when the file was read in one block.
#include "data/data.h"
#include "data/data_local.h"

#include <cstdio>
#include <cstring>
#include <utility>

constexpr int32_t COUNT_BYTES = 2;
constexpr int32_t FRAME_HEADER_BYTES = 5 * 2;
constexpr int32_t OPAQUE_BYTES = 3;
constexpr int32_t ALPHA_BYTES = 4;
constexpr int32_t MAX_FRAME_SIDE = 4096;
// The animation steps a whole-file read gives: one before each block of
// this size that more content follows.
constexpr int64_t READ_BLOCK = 1024;

RecordStream::~RecordStream() {
    if (file_ != nullptr) {
        gzCalls.close(file_);
    }
}

bool RecordStream::open(const std::string& name) {
    name_ = name;
    file_ = openCompressed(name);
    return file_ != nullptr;
}

bool RecordStream::failRead() {
    std::fprintf(stderr, "ERREUR de lecture du fichier '%s'\n", name_.c_str());
    reportReadFailure(file_);
    gzCalls.close(file_);
    file_ = nullptr;
    return false;
}

void RecordStream::countConsumed(int64_t bytes) {
    consumed_ += bytes;
    while (consumed_ > (ticksGiven_ + 1) * READ_BLOCK) {
        loadingTick();
        ++ticksGiven_;
    }
}

RecordStream::Take RecordStream::take(int32_t count) {
    if (count <= 0) {
        return TAKE_ALL;
    }
    const size_t start = length_;
    reserve(start + static_cast<size_t>(count));
    const int got = gzCalls.read(file_, record_.get() + start, static_cast<unsigned>(count));
    if (got < 0) {
        return TAKE_FAILED;
    }
    length_ = start + static_cast<size_t>(got);
    countConsumed(got);
    if (got < count) {
        return streamFailed(file_) ? TAKE_FAILED : TAKE_SHORT;
    }
    return TAKE_ALL;
}

// The record's bytes are all read over, so the block is not cleared first.
void RecordStream::reserve(size_t size) {
    if (size <= capacity_) {
        return;
    }
    size_t capacity = capacity_ == 0 ? size : capacity_;
    while (capacity < size) {
        capacity *= 2;
    }
    std::unique_ptr<uint8_t[]> bigger(new uint8_t[capacity]);
    if (length_ > 0) {
        std::memcpy(bigger.get(), record_.get(), length_);
    }
    record_ = std::move(bigger);
    capacity_ = capacity;
}

bool RecordStream::raw(int32_t count) {
    length_ = 0;
    if (file_ == nullptr) {
        return false;
    }
    if (take(count) == TAKE_FAILED) {
        return failRead();
    }
    return true;
}

bool RecordStream::next() {
    length_ = 0;
    if (file_ == nullptr) {
        return false;
    }
    Take t = take(COUNT_BYTES);
    if (t == TAKE_ALL) {
        const int32_t frameCount = readBigEndian16(record_.get(), 0);
        // More frames than any picture has: refused from the count alone.
        for (int32_t f = 0; f < frameCount && frameCount <= MOST_FRAMES && t == TAKE_ALL; ++f) {
            const size_t at = length_;
            t = take(FRAME_HEADER_BYTES);
            if (t != TAKE_ALL) {
                break;
            }
            const int32_t width = readBigEndian16(record_.get(), static_cast<int32_t>(at));
            const int32_t height = readBigEndian16(record_.get(), static_cast<int32_t>(at + 2));
            const int32_t bytesPerPixel = readBigEndian16(record_.get(), static_cast<int32_t>(at + 8));
            // A malformed frame, or one larger than any picture the game
            // draws, ends the record here: the decoder then refuses it as
            // cut short, and its pixels are never read.
            if (width < 1 || width > MAX_FRAME_SIDE || height < 1 || height > MAX_FRAME_SIDE ||
                (bytesPerPixel != OPAQUE_BYTES && bytesPerPixel != ALPHA_BYTES) ||
                static_cast<int64_t>(width) * height * bytesPerPixel > LARGEST_FRAME_BYTES) {
                break;
            }
            t = take(width * height * bytesPerPixel);
        }
    }
    if (t == TAKE_FAILED) {
        return failRead();
    }
    return true;
}

bool RecordStream::finish() {
    if (file_ == nullptr) {
        return false;
    }
    // One more byte is asked for: zlib then checks the end of the stream,
    // so a damaged end is still found, and any content after the records
    // is refused at once instead of being read through, however long.
    uint8_t extra = 0;
    const int got = gzCalls.read(file_, &extra, 1);
    if (got < 0 || streamFailed(file_)) {
        return failRead();
    }
    if (got > 0) {
        reportDamagedFile(name_.c_str(), AFTER_LAST_PICTURE);
        gzCalls.close(file_);
        file_ = nullptr;
        return false;
    }
    gzCalls.close(file_);
    file_ = nullptr;
    return true;
}

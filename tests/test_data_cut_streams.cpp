// A compressed file cut anywhere before its end never loads: zlib's reader
// alone lets some cuts through as a shorter content, without an error.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "data/data.h"
#include "support/gz_files.h"
#include "support/harness.h"

namespace {

// Runs of one letter, of pseudo-random lengths up to 300: the compressed
// stream is short, and some of its matches cross the 16 KB steps at which
// zlib's reader hands out what it inflated.
std::vector<uint8_t> runsOfLetters(size_t length) {
    std::vector<uint8_t> bytes;
    uint32_t state = 12345;
    while (bytes.size() < length) {
        state = state * 1103515245u + 12345u;
        const size_t run = 1 + (state >> 16) % 300;
        const uint8_t letter = static_cast<uint8_t>('a' + (state >> 8) % 20);
        for (size_t i = 0; i < run && bytes.size() < length; ++i) {
            bytes.push_back(letter);
        }
    }
    return bytes;
}

std::vector<uint8_t> readPlain(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writePlain(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(CutStreams, EveryCutOfACompressedFileIsARefusal) {
    ASSERT_EQ(chdir(makeTempDir().c_str()), 0);
    baseDirectory[0] = '\0';
    const std::vector<uint8_t> content = runsOfLetters(40000);
    writeGz("whole.gz", content);
    const std::vector<uint8_t> packed = readPlain("whole.gz");
    uint8_t* buffer = nullptr;
    ASSERT_EQ(loadFile("whole", buffer), static_cast<int32_t>(content.size()));
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + content.size()), content);
    delete[] buffer;

    // From just after the gzip header to just before the last byte.
    constexpr size_t HEADER = 10;
    int loaded = 0;
    for (size_t cut = HEADER + 1; cut < packed.size(); ++cut) {
        writePlain("cut.gz", std::vector<uint8_t>(packed.begin(), packed.begin() + static_cast<long>(cut)));
        buffer = nullptr;
        testing::internal::CaptureStderr();
        const int32_t length = loadFile("cut", buffer);
        const std::string said = testing::internal::GetCapturedStderr();
        if (length != -1) {
            ++loaded;
            ADD_FAILURE() << "cut after " << cut << " of " << packed.size() << " bytes loaded " << length
                          << " bytes";
            delete[] buffer;
            continue;
        }
        EXPECT_EQ(buffer, nullptr);
        EXPECT_EQ(said.rfind("ERREUR de lecture du fichier 'cut'\ngzread: ", 0), 0u) << said;
    }
    EXPECT_EQ(loaded, 0);
}

// Two streams one after the other, and bytes after the last one, read as
// zlib reads them: the content of both streams, the bytes after ignored.
TEST(CutStreams, StreamsOneAfterTheOtherStillLoadWhole) {
    ASSERT_EQ(chdir(makeTempDir().c_str()), 0);
    baseDirectory[0] = '\0';
    const std::vector<uint8_t> first = runsOfLetters(20000);
    const std::vector<uint8_t> second(3000, 'z');
    writeGz("first.gz", first);
    writeGz("second.gz", second);
    std::vector<uint8_t> joined = readPlain("first.gz");
    const std::vector<uint8_t> tail = readPlain("second.gz");
    joined.insert(joined.end(), tail.begin(), tail.end());
    std::vector<uint8_t> expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    for (const std::vector<uint8_t>& after :
         {std::vector<uint8_t>{}, std::vector<uint8_t>{'x', 'y', 'z', '!', '?'}}) {
        std::vector<uint8_t> file = joined;
        file.insert(file.end(), after.begin(), after.end());
        writePlain("joined.gz", file);
        uint8_t* buffer = nullptr;
        ASSERT_EQ(loadFile("joined", buffer), static_cast<int32_t>(expected.size()));
        EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + expected.size()), expected);
        delete[] buffer;
    }
}

}  // namespace

// Data-file lookup and the compressed whole-file load and save.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <dirent.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "data/data.h"
#include "data/data_local.h"
#include "support/gz_files.h"
#include "support/harness.h"

namespace {

// Checks data-file lookup, whole-file loads and whole-file saves against real files in a fresh
// directory. Tests lay down plain or gzip files, call the data functions, then compare the result,
// the bytes on disk and the captured stderr text. To reach failures that a sound disk does not
// give, some replace the read, write or close entry of the shared gzCalls table with the functions
// below, which count calls in globals. Those counters have to be reset before each run that uses
// them, while the fixture puts the table itself back around each test.
std::vector<uint8_t> patternBytes(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) {
        // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, but byte
        // 1024 is (7168 + 4) & 0xFF = 4. A block read twice or put at the wrong multiple of 256
        // therefore shows in a comparison.
        bytes[i] = static_cast<uint8_t>((i * 7 + i / 251) & 0xFF);
    }
    return bytes;
}

// Nothing is compressed here, even for a name ending in .gz. The stream closes on return, so the
// bytes can be read back at once.
void writePlain(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> readPlain(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// An empty vector stands both for a file that cannot be opened and for an empty content, and
// gzread also hands over bytes that are not gzip at all. A caller that must tell these apart has
// to look at the raw bytes too.
std::vector<uint8_t> readGz(const std::string& path) {
    std::vector<uint8_t> out;
    gzFile f = gzopen(path.c_str(), "r");
    if (f == nullptr) {
        return out;
    }
    uint8_t piece[4096];
    int got;
    while ((got = gzread(f, piece, sizeof piece)) > 0) {
        out.insert(out.end(), piece, piece + got);
    }
    gzclose(f);
    return out;
}

// The names come in the order readdir gives them, which is unspecified. The callers compare with a
// list of one name, so they need no sorting.
std::vector<std::string> directoryEntries(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") {
            names.push_back(n);
        }
    }
    closedir(d);
    return names;
}

// A message line followed by perror's line for `call`.
void expectMessageWithPerror(const std::string& captured, const std::string& line, const std::string& call) {
    // Guards the substr calls: a start beyond the end of the string would throw. A failed ASSERT
    // leaves only this helper, and the calling test goes on.
    ASSERT_GE(captured.size(), line.size() + 1);
    EXPECT_EQ(captured.substr(0, line.size() + 1), line + "\n");
    std::string rest = captured.substr(line.size() + 1);
    // Only the prefix is compared, since the text perror adds depends on errno and the system.
    EXPECT_EQ(rest.rfind(call + ": ", 0), 0u) << rest;
    EXPECT_EQ(rest.find('\n'), rest.size() - 1) << rest;
}

// Each test works in its own new directory, made current so that relative names land there. The gz
// functions and baseDirectory are process-wide, so they are put back both before and after a test;
// otherwise a replaced read or a leftover directory would reach the next one.
class DataFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = makeTempDir();
        ASSERT_EQ(chdir(dir.c_str()), 0);
        baseDirectory[0] = '\0';
        loadingAnimationOn = false;
        resetGzCalls();
    }
    void TearDown() override {
        resetGzCalls();
        baseDirectory[0] = '\0';
    }
    std::string dir;
};

// Records the size of every read the loader asks for.
std::vector<unsigned> readSizes;
int failReadAfter = -1;  // reads allowed before one answers -1
// The call is recorded before the limit is checked, so the count includes the failing call: with
// failReadAfter = 3 the fourth read answers -1, gzread's error value. The count is the size of
// readSizes, which must be cleared before each run.
int recordingRead(gzFile file, voidp buffer, unsigned length) {
    readSizes.push_back(length);
    if (failReadAfter >= 0 && static_cast<int>(readSizes.size()) > failReadAfter) {
        return -1;
    }
    return gzread(file, buffer, length);
}

// Unlike failReadAfter, a negative value here does not switch the failure off: with -1 the very
// first write already fails.
int failWriteAfter = -1;
int writeCalls = 0;
// Answers 0, which is how gzwrite reports an error, once more than failWriteAfter calls were made.
int failingWrite(gzFile file, voidpc buffer, unsigned length) {
    ++writeCalls;
    if (writeCalls > failWriteAfter) {
        return 0;
    }
    return gzwrite(file, buffer, length);
}

// Really closes the file before reporting the error, so no descriptor leaks and only the returned
// code tells of a failure.
int failingClose(gzFile file) {
    gzclose(file);
    return Z_ERRNO;
}

}  // namespace

TEST_F(DataFiles, ExistenceAcceptsThePlainAndTheCompressedName) {
    writePlain("plain.wav", {1, 2, 3});
    writeGz("packed.dat.gz", {4, 5});
    EXPECT_TRUE(dataFileExists("plain.wav"));
    EXPECT_TRUE(dataFileExists("packed.dat"));
    EXPECT_FALSE(dataFileExists("missing.dat"));
}

// Both places hold the file at first, so the path returned shows which is tried first. The result
// never carries the .gz suffix, although only compressed files exist here.
TEST_F(DataFiles, LookupTriesTheArgumentFirstThenTheWorkingDirectory) {
    ASSERT_EQ(mkdir("base", 0755), 0);
    writeGz("base/levels.dat.gz", {0, 0});
    writeGz("levels.dat.gz", {0, 0});
    std::snprintf(baseDirectory, sizeof baseDirectory, "%s/base/", dir.c_str());
    EXPECT_EQ(findDataFile("levels.dat"), dir + "/base/levels.dat");

    // Without the slash the directory and the name run together.
    std::snprintf(baseDirectory, sizeof baseDirectory, "%s/base", dir.c_str());
    EXPECT_EQ(findDataFile("levels.dat"), "./levels.dat");

    // With no base directory the lookup goes straight to the working directory, where the second
    // copy lies.
    baseDirectory[0] = '\0';
    EXPECT_EQ(findDataFile("levels.dat"), "./levels.dat");
}

TEST_F(DataFiles, LookupAcceptsAPlainFile) {
    writePlain("levels.dat", {0, 0});
    EXPECT_EQ(findDataFile("levels.dat"), "./levels.dat");
}

TEST_F(DataFiles, ANameFoundNowhereEndsTheProgram) {
    // EXPECT_EXIT runs the call in a child process, so the test program itself survives. An exit
    // status keeps eight bits, so an exit code of -1 arrives as 255.
    EXPECT_EXIT(findDataFile("nowhere-at-all.dat"), ::testing::ExitedWithCode(255),
                "^Impossible de trouver le fichier 'nowhere-at-all.dat\n$");
}

// The content is read in blocks of up to 1024 bytes, with one animation step between two blocks:
// 3000 bytes give reads of 1024, 1024 and 952 and two steps. A content of exactly 1024 needs one
// read and no step.
TEST_F(DataFiles, ContentSizesGiveTheirReadsAndAnimationSteps) {
    struct Case {
        size_t length;
        int ticks;
        std::vector<unsigned> contentReads;
    };
    const Case cases[] = {
        {0, 0, {}},
        {1024, 0, {1024}},
        {1025, 1, {1024, 1}},
        {3000, 2, {1024, 1024, 952}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::vector<uint8_t> content = patternBytes(c.length);
        writeGz("content.gz", content);
        readSizes.clear();
        failReadAfter = -1;
        gzCalls.read = recordingRead;
        // The tick counter runs on across cases, so only the difference counts.
        const int32_t ticksBefore = loadingTickCalls;
        uint8_t* buffer = nullptr;
        ASSERT_EQ(loadFile("content", buffer), static_cast<int32_t>(c.length));
        // Even an empty content hands over a block, which the caller must delete.
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(loadingTickCalls - ticksBefore, c.ticks);
        EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + c.length), content);
        // One zero byte follows the content, so the block is at least one byte longer than the
        // length returned.
        EXPECT_EQ(buffer[c.length], 0);
        // The length pass reads 512-byte pieces up to an empty read; the content
        // reads follow.
        size_t pieces = (c.length + 511) / 512 + 1;
        // For 3000 bytes the length pass takes 3511 / 512 + 1 = 7 reads: six pieces and the empty
        // one. Without this check a shorter list would put the iterator below past its end.
        ASSERT_GE(readSizes.size(), pieces);
        std::vector<unsigned> contentReads(readSizes.begin() + static_cast<long>(pieces), readSizes.end());
        EXPECT_EQ(contentReads, c.contentReads);
        delete[] buffer;
    }
}

// zlib passes bytes through unchanged when they do not begin with the gzip magic, and this pattern
// begins with 0 and 7.
TEST_F(DataFiles, PlainBytesUnderTheCompressedNameAreReadAsTheyAre) {
    std::vector<uint8_t> content = patternBytes(1500);
    writePlain("raw.dat.gz", content);
    uint8_t* buffer = nullptr;
    ASSERT_EQ(loadFile("raw.dat", buffer), 1500);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 1500), content);
    delete[] buffer;
}

// The loader adds .gz to the name and does not fall back to the plain file, although findDataFile
// accepts one.
TEST_F(DataFiles, OnlyThePlainFileFailsToOpen) {
    writePlain("levels.dat", {0, 0});
    uint8_t* buffer = nullptr;
    testing::internal::CaptureStderr();
    EXPECT_EQ(loadFile("./levels.dat", buffer), -1);
    expectMessageWithPerror(testing::internal::GetCapturedStderr(),
                            "ERREUR: Impossible d'ouvrir './levels.dat.gz'", "gzopen");
    EXPECT_EQ(buffer, nullptr);
}

TEST_F(DataFiles, DamagedCompressedStreamsAreReadFailures) {
    std::vector<uint8_t> content = patternBytes(5000);
    writeGz("good.gz", content);
    std::vector<uint8_t> packed = readPlain("good.gz");
    std::vector<uint8_t> corrupt = packed;
    // The eight-byte trailer holds the CRC-32, then the length, so the sixth byte from the end
    // lies inside the CRC.
    corrupt[corrupt.size() - 6] ^= 0x55;  // the checksum no longer matches
    std::vector<uint8_t> cut(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2));
    // Bytes 12 to 39 overwritten, built whole so that GCC's overflow check
    // sees every size.
    std::vector<uint8_t> garbled(packed.begin(), packed.begin() + 12);
    // Twenty-eight bytes replace the twenty-eight left out, so the size stays the same. The first
    // twelve remain intact, which keeps the gzip magic: zlib still tries to inflate the file
    // instead of passing it through.
    garbled.insert(garbled.end(), 28, uint8_t{0xFF});
    garbled.insert(garbled.end(), packed.begin() + 40, packed.end());
    for (const auto& bad : {corrupt, cut, garbled}) {
        writePlain("bad.gz", bad);
        uint8_t* buffer = nullptr;
        testing::internal::CaptureStderr();
        EXPECT_EQ(loadFile("bad", buffer), -1);
        expectMessageWithPerror(testing::internal::GetCapturedStderr(), "ERREUR de lecture du fichier 'bad'",
                                "gzread");
        EXPECT_EQ(buffer, nullptr);
    }
}

TEST_F(DataFiles, AReadFailingMidwayHandsNothingOver) {
    writeGz("content.gz", patternBytes(4000));
    // 8 length-pass pieces, then the first two 1024-byte blocks succeed.
    for (int allowed : {3, 9, 10, 11}) {
        SCOPED_TRACE(allowed);
        readSizes.clear();
        // The 4000 bytes take eight pieces and an empty read in the length pass. So 3 fails within
        // that pass, 9 on the first content block, and 10 and 11 on the second and third, when
        // part of the content has already been read.
        failReadAfter = allowed;
        gzCalls.read = recordingRead;
        uint8_t* buffer = nullptr;
        testing::internal::CaptureStderr();
        EXPECT_EQ(loadFile("content", buffer), -1);
        expectMessageWithPerror(testing::internal::GetCapturedStderr(),
                                "ERREUR de lecture du fichier 'content'", "gzread");
        EXPECT_EQ(buffer, nullptr);
    }
}

TEST_F(DataFiles, SaveWritesAGzipFileAndLeavesNoTemporary) {
    for (size_t length : {0u, 1u, 512u, 513u, 2000u}) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> content = patternBytes(length);
        // For length 0 the data pointer may be null; the save must still succeed and write a gzip
        // file with an empty content.
        ASSERT_EQ(saveFile("out.dat", content.data(), static_cast<int32_t>(length)), 1);
        std::vector<uint8_t> raw = readPlain("out.dat.gz");
        ASSERT_GE(raw.size(), 2u);
        // The gzip magic has to be checked on the raw bytes, because readGz would accept an
        // uncompressed file as well.
        EXPECT_EQ(raw[0], 0x1F);
        EXPECT_EQ(raw[1], 0x8B);
        EXPECT_EQ(readGz("out.dat.gz"), content);
        EXPECT_EQ(directoryEntries(dir), std::vector<std::string>{"out.dat.gz"});
    }
}

TEST_F(DataFiles, SaveIntoAMissingDirectoryFailsToOpen) {
    const int32_t value = 7;
    testing::internal::CaptureStderr();
    EXPECT_EQ(saveFile("no-such-dir/pref", &value, sizeof value), 0);
    expectMessageWithPerror(testing::internal::GetCapturedStderr(),
                            "ERREUR: Impossible d'ouvrir 'no-such-dir/pref.gz'", "gzopen");
}

TEST_F(DataFiles, AFailedSaveKeepsThePreviousFileWhole) {
    std::vector<uint8_t> old = patternBytes(300);
    writeGz("keep.gz", old);
    const std::vector<uint8_t> before = readPlain("keep.gz");
    // Differs from the old content, so a save that touched the old file would show.
    std::vector<uint8_t> fresh(2000, 0xAB);

    struct Case {
        const char* what;
        int writesAllowed;  // -1: writes succeed, gzclose fails
        size_t length;
        std::string line;
        std::string call;
    };
    // The 2000 bytes are expected to go out as three full blocks and a shorter last part. One
    // allowed write thus fails on the second full block, and three fail on the last part. The
    // message names 'keep.gz' for a full block or the close, but 'keep' for the last part.
    const Case cases[] = {
        {"a full block", 1, 2000, "ERREUR d'ecriture du fichier 'keep.gz'", "gzwrite"},
        {"the last part", 3, 2000, "ERREUR d'ecriture du fichier 'keep'", "gzwrite"},
        {"only part", 0, 100, "ERREUR d'ecriture du fichier 'keep'", "gzwrite"},
        {"the close", -1, 2000, "ERREUR d'ecriture du fichier 'keep.gz'", "gzclose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes out the failing function of the case before, so that each case has a single cause
        // of failure.
        resetGzCalls();
        writeCalls = 0;
        if (c.writesAllowed >= 0) {
            failWriteAfter = c.writesAllowed;
            gzCalls.write = failingWrite;
        } else {
            gzCalls.close = failingClose;
        }
        testing::internal::CaptureStderr();
        EXPECT_EQ(saveFile("keep", fresh.data(), static_cast<int32_t>(c.length)), 0);
        expectMessageWithPerror(testing::internal::GetCapturedStderr(), c.line, c.call);
        EXPECT_EQ(readPlain("keep.gz"), before);
        EXPECT_EQ(directoryEntries(dir), std::vector<std::string>{"keep.gz"});
    }
}

TEST_F(DataFiles, ADiskThatFillsUpDuringASaveKeepsThePreviousFile) {
    std::vector<uint8_t> old = patternBytes(300);
    writeGz("keep.gz", old);
    const std::vector<uint8_t> before = readPlain("keep.gz");
    // Data that does not compress, and a file size limit far below it.
    std::vector<uint8_t> noise(200000);
    uint32_t state = 12345;
    for (uint8_t& b : noise) {
        state = state * 1103515245u + 12345u;
        b = static_cast<uint8_t>(state >> 24);
    }
    // Passing the file size limit raises SIGXFSZ, which by default ends the process. Ignored, it
    // leaves the write to fail with an error the save can report.
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tight = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    tight.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    testing::internal::CaptureStderr();
    const int32_t result = saveFile("keep", noise.data(), static_cast<int32_t>(noise.size()));
    std::string captured = testing::internal::GetCapturedStderr();
    // The limit applies to every file the process writes, so it is lifted before any check below
    // can report something.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(result, 0);
    // The quote is left open so that both 'keep' and 'keep.gz' match: zlib buffers its output, so
    // the error may surface at a write or only at the close.
    EXPECT_EQ(captured.rfind("ERREUR d'ecriture du fichier 'keep", 0), 0u) << captured;
    EXPECT_EQ(readPlain("keep.gz"), before);
    EXPECT_EQ(directoryEntries(dir), std::vector<std::string>{"keep.gz"});
}

// A content is refused as soon as it passes its file's limit, with the
// damaged-file message that says so, and the block of a content at the
// limit is handed over.
TEST_F(DataFiles, AContentBeyondItsLimitIsRefusedWithoutReadingOn) {
    // The limit itself is still allowed: 100 bytes load under a limit of 100, and 101 do not. An
    // empty content loads even under a limit of 0.
    struct Case {
        size_t length;
        int32_t limit;
        bool loads;
    };
    for (const Case& c :
         {Case{100, 100, true}, Case{101, 100, false}, Case{0, 0, true}, Case{5000000, 736, false}}) {
        SCOPED_TRACE(c.length);
        // Zeros compress very well, so the size of the packed file says little about the content
        // the loader will meet.
        writeGz("content.gz", std::vector<uint8_t>(c.length, 0));
        resetGzCalls();
        readSizes.clear();
        gzCalls.read = recordingRead;
        uint8_t* buffer = nullptr;
        testing::internal::CaptureStderr();
        const int32_t got = loadFile("content", buffer, c.limit);
        const std::string said = testing::internal::GetCapturedStderr();
        if (c.loads) {
            EXPECT_EQ(got, static_cast<int32_t>(c.length));
            EXPECT_EQ(said, "");
            delete[] buffer;
        } else {
            EXPECT_EQ(got, -1);
            EXPECT_EQ(buffer, nullptr);
            EXPECT_EQ(said, "ERREUR: Fichier 'content' endommag\xE9 (plus de " + std::to_string(c.limit) +
                                " octets)\n");
            // The reading stopped within one piece past the limit.
            EXPECT_LE(readSizes.size(), static_cast<size_t>(c.limit / 512 + 2));
        }
    }
}

// Opening a FIFO for reading waits for a writer, for ever; a device such as
// /dev/zero never ends. Both are refused at once, without a byte read.
TEST_F(DataFiles, AFifoOrADeviceIsRefusedWithoutWaiting) {
    ASSERT_EQ(mkfifo("pipe.dat.gz", 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", "zero.dat.gz"), 0);
    ASSERT_EQ(mkdir("folder.dat.gz", 0755), 0);
    ASSERT_EQ(mkfifo("sound.wav", 0644), 0);
    // Existence says nothing of the kind of file: a FIFO exists for the lookup and is refused only
    // when it is loaded or checked.
    EXPECT_TRUE(dataFileExists("pipe.dat"));
    EXPECT_TRUE(dataFileExists("sound.wav"));
    // A loader that opened the FIFO would hang this test rather than fail it. The device is
    // reached through a symbolic link, so the check has to look at the link's target.
    for (const char* name : {"pipe.dat", "zero.dat", "folder.dat"}) {
        SCOPED_TRACE(name);
        uint8_t* buffer = nullptr;
        testing::internal::CaptureStderr();
        EXPECT_EQ(loadFile(name, buffer), -1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("ERREUR: Fichier '") + name + "' endommag\xE9 (pas un fichier ordinaire)\n");
        EXPECT_EQ(buffer, nullptr);
    }
    testing::internal::CaptureStderr();
    EXPECT_FALSE(isPlainDataFile("sound.wav"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERREUR: Fichier 'sound.wav' endommag\xE9 (pas un fichier ordinaire)\n");
    writePlain("plain.wav", {1});
    EXPECT_TRUE(isPlainDataFile("plain.wav"));
}

// A damaged preference file is never written over: a real file that the
// game wrote, cut at every length and with every single bit flipped. Each
// version the game can decode keeps its record; every other one is set
// aside, byte for byte, and the save at the end writes beside it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/data.h"
#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

const char PREFERENCE_FILE[] = "navro.pref.gz";
const char SET_ASIDE_FILE[] = "navro.pref.gz.damaged";
// A gzip file ends with the content's CRC-32 and its length, four bytes each.
constexpr size_t GZIP_TRAILER = 8;

Bytes readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// What zlib's own reader makes of the bytes: their content when it reads
// them to the end without an error.
bool zlibReads(const std::string& path, Bytes& content) {
    content.clear();
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    uint8_t piece[4096];
    int got;
    while ((got = gzread(file, piece, sizeof piece)) > 0) {
        content.insert(content.end(), piece, piece + got);
    }
    int code = Z_OK;
    gzerror(file, &code);
    gzclose(file);
    return got == 0 && code == Z_OK;
}

// The settings and scores a player has after some games.
void playedRecord() {
    std::memset(&preferences, 0, sizeof preferences);
    preferences.language = 1;
    preferences.languageCount = 4;
    preferences.maxLevel = 12;
    preferences.effectsVolume = 80.0f;
    preferences.musicVolume = 32.0f;
    for (int row = 0; row < SCORE_ROWS; ++row) {
        preferences.scores[row].points = 50000 - 4000 * row;
        std::snprintf(preferences.scores[row].name, SCORE_NAME_SIZE, "JOUEUSE %d", row);
    }
}

struct Damage {
    std::string what;
    Bytes bytes;
};

class DamagedPreferences : public ::testing::Test {
protected:
    void SetUp() override {
        folder = makeTempDir();
        ASSERT_EQ(chdir(folder.c_str()), 0);
        playedRecord();
        ASSERT_TRUE(savePreferences());
        original = readAll(PREFERENCE_FILE);
        ASSERT_GT(original.size(), GZIP_TRAILER + 20);
        encodePreferences(preferences, record);
    }

    // Loads `bytes` as the preference file, then saves; what the start
    // found is checked against what zlib's reader (or, for a cut in the
    // trailer, the whole content before it) says.
    void check(const Damage& d, bool decodes, const Bytes& content) {
        SCOPED_TRACE(d.what);
        fs::remove(SET_ASIDE_FILE);
        writeAll(PREFERENCE_FILE, d.bytes);
        std::memset(&preferences, 0, sizeof preferences);
        testing::internal::CaptureStderr();
        loadPreferences();
        const std::string said = testing::internal::GetCapturedStderr();
        if (decodes) {
            EXPECT_FALSE(fs::exists(SET_ASIDE_FILE)) << said;
            EXPECT_EQ(readAll(PREFERENCE_FILE), d.bytes);
            EXPECT_FALSE(preferencesWereSetAside());
            if (content.size() >= static_cast<size_t>(PREFERENCES_SIZE)) {
                uint8_t image[PREFERENCES_SIZE];
                encodePreferences(preferences, image);
                // Past the five fields every start resets, the record is the file's.
                constexpr size_t RESET_FIELDS_END = 36;
                EXPECT_EQ(std::memcmp(image + RESET_FIELDS_END, content.data() + RESET_FIELDS_END,
                                      PREFERENCES_SIZE - RESET_FIELDS_END),
                          0);
            }
        } else {
            EXPECT_EQ(readAll(SET_ASIDE_FILE), d.bytes) << said;
            EXPECT_FALSE(fs::exists(PREFERENCE_FILE));
            EXPECT_TRUE(preferencesWereSetAside());
            EXPECT_NE(said.find("mis de c\xF4t\xE9 sous le nom './navro.pref.gz.damaged'"), std::string::npos)
                << said;
        }
        testing::internal::CaptureStderr();
        EXPECT_TRUE(savePreferences());
        testing::internal::GetCapturedStderr();
        if (!decodes) {
            EXPECT_EQ(readAll(SET_ASIDE_FILE), d.bytes);
            Bytes saved;
            EXPECT_TRUE(zlibReads(PREFERENCE_FILE, saved));
        }
    }

    std::string folder;
    Bytes original;
    uint8_t record[PREFERENCES_SIZE];
};

}  // namespace

// Cut at every length: a file that still holds its whole compressed content
// and lacks only bytes of its trailer keeps the record, and says so; every
// shorter one is set aside. (The first byte alone is no gzip header and is
// read as the plain content it then is; nothing at all is no file.)
TEST_F(DamagedPreferences, EveryCutOfARealFileIsKeptAsideOrRead) {
    int read = 0;
    int setAside = 0;
    for (size_t length = 1; length < original.size(); ++length) {
        const Damage d{"cut at " + std::to_string(length),
                       Bytes(original.begin(), original.begin() + length)};
        const bool plain = length < 2;
        const bool trailerCut = length >= original.size() - GZIP_TRAILER;
        Bytes content;
        if (plain) {
            content = d.bytes;
        } else if (trailerCut) {
            writeAll("whole.gz", original);
            ASSERT_TRUE(zlibReads("whole.gz", content));
        }
        check(d, plain || trailerCut, content);
        (plain || trailerCut ? read : setAside) += 1;
    }
    EXPECT_EQ(read, static_cast<int>(GZIP_TRAILER) + 1);
    EXPECT_EQ(setAside, static_cast<int>(original.size() - GZIP_TRAILER) - 2);
}

TEST_F(DamagedPreferences, ACutInTheTrailerIsSaid) {
    writeAll(PREFERENCE_FILE, Bytes(original.begin(), original.end() - 3));
    testing::internal::CaptureStderr();
    loadPreferences();
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        "ATTENTION: Fichier './navro.pref.gz' coup\xE9 dans ses 8 derniers octets, son contenu entier est "
        "repris\n");
    EXPECT_EQ(preferences.scores[3].points, 38000);
    EXPECT_STREQ(preferences.scores[7].name, "JOUEUSE 7");
}

// Every single bit flipped: a flip zlib's reader still reads whole (in the
// header's time stamp, say) keeps the record it gives; any other flip,
// one in the trailer's checksum or length among them, is set aside.
TEST_F(DamagedPreferences, EverySingleBitFlipIsKeptAsideOrRead) {
    int read = 0;
    int setAside = 0;
    for (size_t at = 0; at < original.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            Damage d{"bit " + std::to_string(bit) + " of byte " + std::to_string(at), original};
            d.bytes[at] = static_cast<uint8_t>(d.bytes[at] ^ (1u << bit));
            writeAll("reference.gz", d.bytes);
            Bytes content;
            const bool decodes = zlibReads("reference.gz", content);
            check(d, decodes, content);
            (decodes ? read : setAside) += 1;
            if (HasFailure()) {
                return;
            }
        }
    }
    EXPECT_GT(read, 0);
    EXPECT_GT(setAside, static_cast<int>(original.size()) * 6);
}

// A set-aside name already taken is never replaced: the next number is.
TEST_F(DamagedPreferences, ASetAsideNameNeverReplacesAnother) {
    const Bytes cut(original.begin(), original.begin() + 20);
    writeAll(SET_ASIDE_FILE, {1, 2, 3});
    writeAll("navro.pref.gz.damaged.2", {4, 5});
    writeAll(PREFERENCE_FILE, cut);
    testing::internal::CaptureStderr();
    loadPreferences();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(readAll(SET_ASIDE_FILE), (Bytes{1, 2, 3}));
    EXPECT_EQ(readAll("navro.pref.gz.damaged.2"), (Bytes{4, 5}));
    EXPECT_EQ(readAll("navro.pref.gz.damaged.3"), cut);
    EXPECT_NE(said.find("'./navro.pref.gz.damaged.3'"), std::string::npos) << said;
}

// The preference record and its file.
#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "data/data.h"
#include "support/gz_files.h"
#include "support/harness.h"

namespace {

// A little-endian image of the record, built by hand.
struct ImageBuilder {
    // Starts at the full record size and zeroed, because the writers below index into it and never
    // grow it; a field that a test leaves out is stored as 0.
    std::vector<uint8_t> bytes = std::vector<uint8_t>(PREFERENCES_SIZE, 0);
    void u32(size_t at, uint32_t v) {
        // Shifting out the low byte first fixes the order whatever the host: 0x12345678 is stored
        // as 78 56 34 12.
        for (int b = 0; b < 4; ++b) bytes[at + b] = static_cast<uint8_t>(v >> (8 * b));
    }
    void i32(size_t at, int32_t v) { u32(at, static_cast<uint32_t>(v)); }
    void f32(size_t at, float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(at, bits);
    }
    void f64(size_t at, double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        // The low half goes first, so 120.0, whose bits are 0x405E000000000000, ends with the
        // bytes 5E 40.
        u32(at, static_cast<uint32_t>(bits));
        u32(at + 4, static_cast<uint32_t>(bits >> 32));
    }
    // Copies the terminator too, but leaves the rest of the name's bytes as they were, which is
    // what lets fullImage() plant markers behind a name.
    void text(size_t at, const char* s) { std::memcpy(&bytes[at], s, std::strlen(s) + 1); }
};

// Gives the unpacked content. A file that can't be opened gives an empty vector, just like a file
// without content, so callers compare the size or the bytes. Both the end of the data (0) and a
// read error (negative) stop the loop.
std::vector<uint8_t> readGz(const std::string& path) {
    std::vector<uint8_t> out;
    gzFile f = gzopen(path.c_str(), "r");
    if (f == nullptr) return out;
    uint8_t piece[1024];
    int got;
    while ((got = gzread(f, piece, sizeof piece)) > 0) out.insert(out.end(), piece, piece + got);
    gzclose(f);
    return out;
}

// An image with a value in every field and recognisable padding.
ImageBuilder fullImage() {
    ImageBuilder image;
    // The five fields that loading resets get values unlike their start-up ones (2 against 1, 7
    // against 3, 80 and 95.5 against 120, 21 against 13), so a value wrongly kept from the file
    // would show.
    image.i32(0, 2);
    image.i32(4, 5);
    image.i32(8, 7);
    image.i32(12, 12345);
    image.f64(16, 80.0);
    image.f64(24, 95.5);
    image.f32(32, 21.0f);
    image.i32(36, 9);
    image.i32(40, 1);
    image.i32(44, 3);
    image.i32(48, 4);
    image.f32(52, 40.0f);
    image.f32(56, 96.0f);
    for (int row = 0; row < SCORE_ROWS; ++row) {
        // A row is 84 bytes, 4 of points and 80 of name. Row 7 starts at 60 + 7 * 84 = 648 with
        // 2000 points and ends at 732, where the padding begins.
        image.i32(60 + row * 84, 9000 - row * 1000);
        image.text(64 + row * 84, ("PLAYER " + std::to_string(row)).c_str());
        image.bytes[64 + row * 84 + 70] = static_cast<uint8_t>(0xA0 + row);  // after the terminator
    }
    // Four different bytes, so a shift or a swap shows; the last one, at 735, is the byte the
    // record exposes as helpSeen.
    image.bytes[732] = 0xDE;
    image.bytes[733] = 0xAD;
    image.bytes[734] = 0xBE;
    image.bytes[735] = 0xEF;
    return image;
}

// Each test works in a new directory of its own, so the relative name "navro.pref.gz" never meets
// a file left by another test.
class PreferenceFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(chdir(makeTempDir().c_str()), 0);
        // The record is a global shared by the tests. Zero is not the expected value of the
        // language, the volumes or the five reset fields, so those checks can't pass on a record
        // that loading left alone.
        std::memset(&preferences, 0, sizeof preferences);
    }
    // These five hold the same values after a load whatever the file stores. Exact comparison
    // works because 120 and 13 have exact floating-point forms.
    void expectResetFields() {
        EXPECT_EQ(preferences.difficulty, 1);
        EXPECT_EQ(preferences.lives, 3);
        EXPECT_EQ(preferences.baseSpeed, 120.0);
        EXPECT_EQ(preferences.speed, 120.0);
        EXPECT_EQ(preferences.wagonGap, 13.0f);
    }
    // Covers fields that a file may override; the five reset ones are left to expectResetFields(),
    // so a test can check either group alone.
    void expectDefaults() {
        EXPECT_EQ(preferences.language, -1);
        EXPECT_EQ(preferences.effectsVolume, 128.0f);
        EXPECT_EQ(preferences.musicVolume, 128.0f);
        EXPECT_EQ(preferences.fullScreen, 0);
        EXPECT_EQ(preferences.maxLevel, 0);
        for (const ScoreEntry& e : preferences.scores) {
            EXPECT_EQ(e.points, 0);
            EXPECT_EQ(e.name[0], '\0');
        }
    }
};

}  // namespace

// The offsets are those of the stored file, so moving a field would make existing files read
// wrongly. The sum closes without hidden bytes: 60 + 8 * 84 = 732, and 4 bytes of padding give
// 736, a multiple of the 8 that the doubles align to.
TEST(PreferenceRecord, HasTheFileLayout) {
    EXPECT_EQ(sizeof(Preferences), 736u);
    EXPECT_EQ(offsetof(Preferences, currentLevel), 4u);
    EXPECT_EQ(offsetof(Preferences, baseSpeed), 16u);
    EXPECT_EQ(offsetof(Preferences, speed), 24u);
    EXPECT_EQ(offsetof(Preferences, wagonGap), 32u);
    EXPECT_EQ(offsetof(Preferences, maxLevel), 36u);
    EXPECT_EQ(offsetof(Preferences, language), 44u);
    EXPECT_EQ(offsetof(Preferences, musicVolume), 56u);
    EXPECT_EQ(offsetof(Preferences, scores), 60u);
    EXPECT_EQ(sizeof(ScoreEntry), 84u);
    EXPECT_EQ(offsetof(Preferences, padding), 732u);
}

TEST_F(PreferenceFile, AFirstRunGetsTheDefaults) {
    loadPreferences();
    expectDefaults();
    expectResetFields();
    EXPECT_FALSE(readPreferenceFile());
}

// The file a handheld bundle starts with (assets/handheld/): the defaults,
// the language screen first, and full screen.
TEST_F(PreferenceFile, TheHandheldsFirstStartIsFullScreenWithTheDefaults) {
    std::ifstream in(NAVRO_BINARY_DIR "handheld/navro.pref.gz", std::ios::binary);
    ASSERT_TRUE(in);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // copy before loadPreferences() opens it.
    std::ofstream("navro.pref.gz", std::ios::binary) << in.rdbuf();
    loadPreferences();
    EXPECT_EQ(preferences.fullScreen, 1);
    // Set back after its own check, since expectDefaults() wants 0 here and everything else should
    // match the defaults.
    preferences.fullScreen = 0;
    expectDefaults();
    expectResetFields();
}

TEST_F(PreferenceFile, EveryStoredFieldIsReadExceptTheFiveReset) {
    writeGz("navro.pref.gz", fullImage().bytes);
    loadPreferences();
    expectResetFields();
    EXPECT_EQ(preferences.currentLevel, 5);
    EXPECT_EQ(preferences.score, 12345);
    EXPECT_EQ(preferences.maxLevel, 9);
    EXPECT_EQ(preferences.fullScreen, 1);
    EXPECT_EQ(preferences.language, 3);
    EXPECT_EQ(preferences.languageCount, 4);
    EXPECT_EQ(preferences.effectsVolume, 40.0f);
    EXPECT_EQ(preferences.musicVolume, 96.0f);
    for (int row = 0; row < SCORE_ROWS; ++row) {
        EXPECT_EQ(preferences.scores[row].points, 9000 - row * 1000);
        EXPECT_STREQ(preferences.scores[row].name, ("PLAYER " + std::to_string(row)).c_str());
        // The string comparison above stops at the terminator, so the marker behind it needs its
        // own check. The cast matters where char is signed: 0xA0 would otherwise compare as -96.
        EXPECT_EQ(static_cast<uint8_t>(preferences.scores[row].name[70]), 0xA0 + row);
    }
    EXPECT_EQ(preferences.padding[0], 0xDE);
    EXPECT_EQ(preferences.helpSeen, 0xEF);
}

TEST_F(PreferenceFile, SaveWritesTheLittleEndianRecordBack) {
    ImageBuilder image = fullImage();
    writeGz("navro.pref.gz", image.bytes);
    loadPreferences();
    ASSERT_TRUE(savePreferences());
    // What was read comes back byte for byte, the reset fields with their
    // start-up values.
    image.i32(0, 1);
    image.i32(8, 3);
    image.f64(16, 120.0);
    image.f64(24, 120.0);
    image.f32(32, 13.0f);
    // Compares the unpacked content, not the files themselves, so the compression settings play no
    // part.
    EXPECT_EQ(readGz("navro.pref.gz"), image.bytes);
}

TEST_F(PreferenceFile, ASavedRecordReadsBackWhole) {
    loadPreferences();
    preferences.currentLevel = 17;
    preferences.score = 4242;
    preferences.maxLevel = 18;
    preferences.language = 2;
    preferences.effectsVolume = 64.5f;
    std::strcpy(preferences.scores[7].name, "LAST");
    preferences.scores[7].points = 11;
    preferences.padding[1] = 0x42;
    ASSERT_TRUE(savePreferences());
    // Copied before the global is cleared; the fields changed above avoid the five reset ones, as
    // the load would put those back and the whole-record comparison would fail.
    Preferences saved = preferences;
    std::memset(&preferences, 0, sizeof preferences);
    loadPreferences();
    EXPECT_EQ(std::memcmp(&preferences, &saved, sizeof saved), 0);
}

TEST_F(PreferenceFile, AStoredGameStillStartsAtTheDefaults) {
    ImageBuilder image;
    image.i32(0, 2);
    image.i32(8, 7);
    image.f64(16, 999.0);
    image.f32(32, 4.0f);
    writeGz("navro.pref.gz", image.bytes);
    loadPreferences();
    expectResetFields();
}

TEST_F(PreferenceFile, AShortFileOverridesOnlyWhatItHolds) {
    std::vector<uint8_t> bytes = fullImage().bytes;
    for (int i = 64; i < 100; ++i)
        bytes[i] = static_cast<uint8_t>('A' + (i % 26));  // a name cut by the end of the file
    // 100 bytes hold the fields before the table, the points of row 0 (60 to 63) and 36 bytes of
    // its name, with no terminator among them. The zero expected at name[36] therefore comes from
    // the defaults under the file's bytes.
    bytes.resize(100);
    writeGz("navro.pref.gz", bytes);
    loadPreferences();
    expectResetFields();
    EXPECT_EQ(preferences.currentLevel, 5);
    EXPECT_EQ(preferences.language, 3);
    EXPECT_EQ(preferences.musicVolume, 96.0f);
    EXPECT_EQ(preferences.scores[0].points, 9000);
    EXPECT_EQ(std::memcmp(preferences.scores[0].name, &bytes[64], 36), 0);
    EXPECT_EQ(preferences.scores[0].name[36], '\0');
    for (int row = 1; row < SCORE_ROWS; ++row) {
        EXPECT_EQ(preferences.scores[row].points, 0);
        EXPECT_EQ(preferences.scores[row].name[0], '\0');
    }
    EXPECT_EQ(preferences.padding[0], 0);
}

TEST_F(PreferenceFile, ALongerFileGivesItsFirst736Bytes) {
    std::vector<uint8_t> bytes = fullImage().bytes;
    bytes.resize(900, 0x77);
    writeGz("navro.pref.gz", bytes);
    loadPreferences();
    EXPECT_EQ(preferences.maxLevel, 9);
    EXPECT_EQ(preferences.helpSeen, 0xEF);
    EXPECT_TRUE(readPreferenceFile());
}

// A later version of the game may store more than the record: what follows
// it goes back unchanged, and the record itself is written as usual.
TEST_F(PreferenceFile, ALongerFileKeepsItsTailAtTheNextSave) {
    std::vector<uint8_t> bytes = fullImage().bytes;
    // The pattern changes from byte to byte (offset 736 gives 5152, stored as 0x20), so a tail
    // that is shifted or cut shows up.
    for (int i = PREFERENCES_SIZE; i < 1000; ++i) bytes.push_back(static_cast<uint8_t>(i * 7));
    writeGz("navro.pref.gz", bytes);
    loadPreferences();
    preferences.maxLevel = 12;
    ASSERT_TRUE(savePreferences());
    const std::vector<uint8_t> saved = readGz("navro.pref.gz");
    ASSERT_EQ(saved.size(), bytes.size());
    EXPECT_TRUE(std::equal(bytes.begin() + PREFERENCES_SIZE, bytes.end(), saved.begin() + PREFERENCES_SIZE));
    // Byte 36 is the low byte of maxLevel: the new value is written in front of the tail kept from
    // the old file.
    EXPECT_EQ(saved[36], 12);
}

TEST_F(PreferenceFile, AFileOfTheRecordAloneIsSavedWithoutTail) {
    std::vector<uint8_t> bytes = fullImage().bytes;
    bytes.resize(900, 0x77);
    writeGz("navro.pref.gz", bytes);
    loadPreferences();
    // The first load met 164 bytes beyond the record. Loading a file of exactly 736 must forget
    // them, or the save below would write 900 bytes again.
    writeGz("navro.pref.gz", fullImage().bytes);
    loadPreferences();
    ASSERT_TRUE(savePreferences());
    EXPECT_EQ(readGz("navro.pref.gz").size(), static_cast<size_t>(PREFERENCES_SIZE));
}

TEST_F(PreferenceFile, BytesAfterANamesTerminatorGoBackUnchanged) {
    ImageBuilder image = fullImage();
    // Row 5's name starts at 64 + 420 = 484, so its last byte is at 563, far behind the terminator
    // of "PLAYER 5".
    const size_t name = 64 + 5 * 84;
    image.bytes[name + SCORE_NAME_SIZE - 1] = 0x5A;  // the last byte of a name that ends earlier
    writeGz("navro.pref.gz", image.bytes);
    loadPreferences();
    EXPECT_STREQ(preferences.scores[5].name, "PLAYER 5");
    ASSERT_TRUE(savePreferences());
    const std::vector<uint8_t> saved = readGz("navro.pref.gz");
    ASSERT_EQ(saved.size(), static_cast<size_t>(PREFERENCES_SIZE));
    EXPECT_EQ(saved[name + SCORE_NAME_SIZE - 1], 0x5A);
    EXPECT_EQ(saved[name + 70], 0xA5);
}

TEST_F(PreferenceFile, AnEmptyFileKeepsTheDefaults) {
    writeGz("navro.pref.gz", {});
    loadPreferences();
    expectDefaults();
    // Content of zero length counts as nothing read, the same answer as for an absent file.
    EXPECT_FALSE(readPreferenceFile());
}

TEST_F(PreferenceFile, APlainFileIsReportedAndKeepsTheDefaults) {
    std::vector<uint8_t> bytes = fullImage().bytes;
    FILE* f = std::fopen("navro.pref", "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    testing::internal::CaptureStderr();
    loadPreferences();
    std::string captured = testing::internal::GetCapturedStderr();
    // Searching from position 0 makes this a test of the start of the text; the reason printed
    // after "gzopen: " is left open.
    EXPECT_EQ(captured.rfind("ERREUR: Impossible d'ouvrir './navro.pref.gz'\ngzopen: ", 0), 0u) << captured;
    expectDefaults();
}

TEST_F(PreferenceFile, NamesWithoutTerminatorAreCut) {
    ImageBuilder image = fullImage();
    // Fills all 80 bytes of row 3's name. The load has to give up the last one for a terminator,
    // which leaves 79 characters; without it the string would run on into the points of row 4.
    std::memset(&image.bytes[64 + 3 * 84], 'Z', SCORE_NAME_SIZE);
    writeGz("navro.pref.gz", image.bytes);
    loadPreferences();
    EXPECT_EQ(std::strlen(preferences.scores[3].name), 79u);
    EXPECT_STREQ(preferences.scores[2].name, "PLAYER 2");
}

TEST_F(PreferenceFile, VolumesAreBroughtIntoRange) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float stored, expected;
    };
    // NaN compares false with every number, so a range check has to be written with it in mind;
    // here it becomes 128, the default, as does plus infinity. Both ends, 0 and 128, stay as
    // stored.
    const Case cases[] = {
        {std::nanf(""), 128.0f}, {inf, 128.0f},  {-inf, 0.0f}, {-5.0f, 0.0f},
        {300.0f, 128.0f},        {64.5f, 64.5f}, {0.0f, 0.0f}, {128.0f, 128.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ImageBuilder image = fullImage();
        image.f32(52, c.stored);
        image.f32(56, c.stored);
        writeGz("navro.pref.gz", image.bytes);
        loadPreferences();
        EXPECT_EQ(preferences.effectsVolume, c.expected);
        EXPECT_EQ(preferences.musicVolume, c.expected);
    }
}

TEST(PreferenceFields, EveryByteOfTheFileBelongsToExactlyOneField) {
    std::vector<int> owners(PREFERENCES_SIZE, 0);
    for (int32_t i = 0; i < PREFERENCE_FIELD_COUNT; ++i) {
        const PreferenceField& field = PREFERENCE_FIELDS[i];
        for (int32_t row = 0; row < field.rows; ++row) {
            const int32_t start = field.fileOffset + row * static_cast<int32_t>(sizeof(ScoreEntry));
            for (int32_t b = 0; b < field.size; ++b) {
                // Asserted before the count is touched, so an entry reaching past the record stops
                // the test instead of writing beyond the vector.
                ASSERT_LT(start + b, PREFERENCES_SIZE) << field.name;
                owners[static_cast<size_t>(start + b)] += 1;
            }
        }
    }
    for (int32_t b = 0; b < PREFERENCES_SIZE; ++b) {
        // 0 would mean a byte that no field describes, 2 a byte claimed by two fields that
        // overlap.
        EXPECT_EQ(owners[static_cast<size_t>(b)], 1) << "byte " << b;
    }
}

TEST(PreferenceFields, EachFieldIsReadBackByItsName) {
    std::unique_ptr<Preferences> p(new Preferences{});
    p->language = 3;
    p->fullScreen = 1;
    p->maxLevel = -7;
    // 115.2 has no exact float form; the nearest one prints as 115.199997 with nine significant
    // digits, which is the text expected below.
    p->effectsVolume = 115.2f;
    p->baseSpeed = 180.0;
    p->scores[2].points = 4210;
    std::strcpy(p->scores[2].name, "ABC");
    uint8_t image[PREFERENCES_SIZE];
    encodePreferences(*p, image);
    struct Case {
        const char* name;
        int32_t row;
        const char* text;
    };
    // An unused name and a row past the table both give an empty text: row 3 has no name, and row
    // 8 lies beyond the last row, 7.
    const Case cases[] = {
        {"language", 0, "3"},      {"fullScreen", 0, "1"},
        {"maxLevel", 0, "-7"},     {"effectsVolume", 0, "115.199997"},
        {"baseSpeed", 0, "180"},   {"scores.points", 2, "4210"},
        {"scores.name", 2, "ABC"}, {"scores.name", 3, ""},
        {"scores.points", 8, ""},
    };
    for (const Case& c : cases) {
        const PreferenceField* field = findPreferenceField(c.name);
        ASSERT_NE(field, nullptr) << c.name;
        EXPECT_EQ(preferenceFieldText(image, *field, c.row), c.text) << c.name << " " << c.row;
    }
    EXPECT_EQ(findPreferenceField("colour"), nullptr);
    // The file's bytes where the scripts used to read them by hand.
    EXPECT_EQ(findPreferenceField("language")->fileOffset, 44);
    EXPECT_EQ(findPreferenceField("effectsVolume")->fileOffset, 52);
    EXPECT_EQ(findPreferenceField("musicVolume")->fileOffset, 56);

    std::unique_ptr<Preferences> back(new Preferences{});
    decodePreferences(image, *back);
    // Encoding and decoding must be exact inverses over the whole record, including the bytes of
    // the names behind their terminators.
    EXPECT_EQ(std::memcmp(back.get(), p.get(), sizeof(Preferences)), 0);
}

// The picture generator's record writer and gzip files: the exact bytes of
// the big-endian sprite record, and files that are the same at every build.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "../assets/pictures/picture_files.h"
#include "../assets/pictures/sprite_record.h"
#include "support/harness.h"
#include "support/programs.h"

using namespace pictures;

namespace {

// Nothing here checks that the pixels match width x height x depth, which lets the refusal cases
// below build frames that break the rules.
PictureFrame frameOf(int w, int h, int hotX, int hotY, int bpp, std::vector<uint8_t> pixels) {
    PictureFrame f;
    f.width = w;
    f.height = h;
    f.hotX = hotX;
    f.hotY = hotY;
    f.bytesPerPixel = bpp;
    f.pixels = std::move(pixels);
    return f;
}

// A PNG header field: width at 16, height at 20.
uint32_t bigEndian32(const std::vector<uint8_t>& bytes, size_t at) {
    // Bytes 00 00 03 20 give 3 x 256 + 32 = 800. The caller must make sure that at + 3 is inside
    // the vector.
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
           bytes[at + 3];
}

// A file that can't be opened gives an empty vector, not an error, so callers check the size
// before they index or compare.
std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// The layout this pins down: a two-byte frame count, then for each frame five two-byte fields
// (width, height, hot x, hot y, bytes per pixel) followed directly by its pixels, with no padding
// between frames.
TEST(PictureRecord, HandMadeRecordByteForByte) {
    PictureSprite sprite;
    sprite.frames.push_back(frameOf(2, 1, 1, 0, 4, {1, 2, 3, 4, 5, 6, 7, 8}));
    sprite.frames.push_back(frameOf(1, 2, 0, 1, 3, {9, 10, 11, 12, 13, 14}));
    // 300 is 0x012C and 258 is 0x0102, so swapped bytes would show; the small values above leave
    // the high byte zero. With height 0 the frame needs no pixels.
    sprite.frames.push_back(frameOf(300, 0, 258, 0, 3, {}));
    std::vector<uint8_t> out;
    ASSERT_TRUE(appendRecord(out, sprite));
    const std::vector<uint8_t> expected = {
        0x00, 0x03,                                                  // three frames
        0x00, 0x02, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x04,  // 2 x 1, hot (1, 0), RGBA
        1,    2,    3,    4,    5,    6,    7,    8,                 //
        0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x03,  // 1 x 2, hot (0, 1), RGB
        9,    10,   11,   12,   13,   14,                            //
        0x01, 0x2C, 0x00, 0x00, 0x01, 0x02, 0x00, 0x00, 0x00, 0x03,  // 300 x 0, hot (258, 0): high byte first
    };
    EXPECT_EQ(out, expected);
}

TEST(PictureRecord, EmptySpriteTakesTwoBytes) {
    // The byte already in the buffer shows that the record is added at the end and doesn't replace
    // what is there.
    std::vector<uint8_t> out = {0xAA};
    ASSERT_TRUE(appendRecord(out, PictureSprite()));
    EXPECT_EQ(out, (std::vector<uint8_t>{0xAA, 0x00, 0x00}));
}

TEST(PictureRecord, WriterRefusesWhatTheFormatCannotHold) {
    struct Case {
        const char* what;
        PictureFrame frame;
    };
    // Each case breaks one rule and keeps the others: depth 2 comes with its 1 x 1 x 2 bytes, and
    // 70000 (above 65535) has height 0, so no pixels are due. The second case needs 2 x 2 x 4 = 16
    // bytes and has 4.
    const Case cases[] = {
        {"depth 2", frameOf(1, 1, 0, 0, 2, {0, 0})},
        {"pixels missing", frameOf(2, 2, 0, 0, 4, {0, 0, 0, 0})},
        {"width above 16 bits", frameOf(70000, 0, 0, 0, 3, {})},
        {"negative hot spot", frameOf(1, 1, -1, 0, 3, {0, 0, 0})},
    };
    for (const Case& c : cases) {
        PictureSprite sprite;
        sprite.frames.push_back(c.frame);
        // A refused record must leave the buffer as it was, with no half-written count or header
        // after the 7.
        std::vector<uint8_t> out = {7};
        EXPECT_FALSE(appendRecord(out, sprite)) << c.what;
        EXPECT_EQ(out, std::vector<uint8_t>{7}) << c.what;
    }
}

TEST(PictureRecord, ReadsBackWhatItWroteAndRejectsATruncatedRecord) {
    PictureSprite sprite;
    sprite.frames.push_back(frameOf(4, 2, 2, 1, 3, std::vector<uint8_t>(24, 5)));
    sprite.frames.push_back(frameOf(4, 2, 2, 1, 4, std::vector<uint8_t>(32, 6)));
    std::vector<uint8_t> out;
    ASSERT_TRUE(appendRecord(out, sprite));
    // Two bytes of count, then per frame 10 of header and its pixels: 4 x 2 x 3 = 24 and 4 x 2 x 4
    // = 32, 78 in all.
    EXPECT_EQ(out.size(), 2u + 10 + 24 + 10 + 32);
    size_t pos = 0;
    PictureSprite back;
    ASSERT_TRUE(parseRecord(out, pos, back));
    EXPECT_EQ(pos, out.size());
    ASSERT_EQ(back.frames.size(), 2u);
    EXPECT_EQ(back.frames[1].pixels, sprite.frames[1].pixels);
    EXPECT_EQ(back.frames[0].hotX, 2);
    // The last frame now has 31 of its 32 pixel bytes. The position must go back to 0, since the
    // first parse left it at the end.
    out.pop_back();
    pos = 0;
    EXPECT_FALSE(parseRecord(out, pos, back));
}

TEST(PictureRecord, GzipFilesCarryNoTimeAndRepeatExactly) {
    // The working directory belongs to the whole process and stays changed after this test.
    ASSERT_EQ(chdir(makeTempDir().c_str()), 0);
    const std::vector<uint8_t> data(5000, 42);
    ASSERT_TRUE(writeGzipFile("a.gz", data));
    // Gzip stores its time in whole seconds, so without this wait two files with a stored time
    // could still come out equal.
    sleep(1);
    ASSERT_TRUE(writeGzipFile("b.gz", data));
    const std::vector<uint8_t> a = fileBytes("a.gz"), b = fileBytes("b.gz");
    ASSERT_GT(a.size(), 10u);
    EXPECT_EQ(a[0], 0x1F);
    EXPECT_EQ(a[1], 0x8B);
    // The two files have different names, so a stored name would also make their bytes differ.
    EXPECT_EQ(a[3] & 0x08, 0) << "no file name stored";
    EXPECT_EQ(a[4] | a[5] | a[6] | a[7], 0) << "no modification time stored";
    EXPECT_EQ(a, b);
    std::vector<uint8_t> back;
    ASSERT_TRUE(readGzipFile("a.gz", back));
    EXPECT_EQ(back, data);
}

TEST(PictureRecord, GeneratorGivesTheSameBytesAtEveryBuild) {
    const std::string dir = makeTempDir();
    const std::string command = hostToolCommand("assets/pictures/navro_pictures") + " " + NAVRO_SOURCE_DIR +
                                "assets/pictures/words.txt " + dir + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    LanguageFile languages;
    std::string error;
    ASSERT_TRUE(readLanguageFile(dir + "/" + LANGUAGE_FILE, languages, error)) << error;
    // The names come from the freshly generated language file, so an added language is compared
    // without a change here.
    std::vector<std::string> files = {SPRITE_FILE, LANGUAGE_FILE};
    for (const std::string& name : languages.names) files.push_back(name + COMPRESSED_SUFFIX);
    for (const std::string& name : files) {
        const std::vector<uint8_t> fresh = fileBytes(dir + "/" + name);
        // Two missing files would both read as empty and compare equal.
        ASSERT_FALSE(fresh.empty()) << name;
        EXPECT_TRUE(fresh == fileBytes(std::string(NAVRO_GAMEDATA_DIR) + name))
            << name << " differs between builds";
    }
}

TEST(PictureRecord, ContactSheetAndReviewScreensAreWritten) {
    const std::string dir = makeTempDir();
    const std::string command = hostToolCommand("navro_contact_sheet") + " " + NAVRO_GAMEDATA_DIR + " " +
                                dir + "/sheet.png " + dir + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* name :
         {"sheet.png", "game.png", "game-320.png", "main-menu.png", "options.png", "languages.png"}) {
        const std::vector<uint8_t> png = fileBytes(dir + "/" + name);
        ASSERT_GT(png.size(), 8u) << name;
        EXPECT_EQ(png[1], 'P') << name;
        EXPECT_EQ(png[2], 'N') << name;
        EXPECT_EQ(png[3], 'G') << name;
    }
    // Every screen the tour visits, as the desktop shows it and as the
    // handheld does (doubled for viewing); a tour that lost its way would
    // show one screen under two names.
    const char* const screens[] = {"languages", "main-menu",       "start-choice",  "difficulty",
                                   "options",   "options-effects", "options-music", "scores",
                                   "new-score", "game-waiting",    "game",          "in-game-menu",
                                   "editor"};
    // Holds whole files, so a screen that repeats any earlier one, in either size, fails to
    // insert.
    std::set<std::vector<uint8_t>> seen;
    for (const char* screen : screens) {
        for (const bool handheld : {false, true}) {
            const std::string name = std::string(screen) + (handheld ? "-320.png" : ".png");
            const std::vector<uint8_t> png = fileBytes(dir + "/" + name);
            ASSERT_GT(png.size(), 24u) << name;
            // 320 x 240 doubled is 640 x 480.
            EXPECT_EQ(bigEndian32(png, 16), handheld ? 640u : 800u) << name;
            EXPECT_EQ(bigEndian32(png, 20), handheld ? 480u : 600u) << name;
            EXPECT_TRUE(seen.insert(png).second) << name << " shows the same picture as another screen";
        }
    }
}

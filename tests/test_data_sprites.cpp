// Sprite records, the sprite archive and the language pictures.
#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/app.h"
#include "data/data.h"
#include "data/data_local.h"
#include "gfx/gfx.h"
#include "support/gz_files.h"
#include "support/harness.h"

namespace {

// Describes a frame without storing its pixels: the seed picks the pattern that channelOf()
// computes, so writer and checks work from the same few numbers.
struct FrameShape {
    int width, height, hotX, hotY, bytesPerPixel;
    int seed;
};

// The pixel bytes a fixture frame holds: R, G, B (, A) of (x, y).
uint8_t channelOf(const FrameShape& f, int x, int y, int channel) {
    // The sum wraps to a byte. With seed 7, pixel (0, 0) gives 217, 44 and 127 for its first three
    // channels, so swapped channels or pixels are noticed.
    return static_cast<uint8_t>(f.seed * 31 + x * 17 + y * 59 + channel * 83);
}

// Builds the unpacked content of a picture file in memory; tests damage the bytes before they are
// written out.
struct Writer {
    std::vector<uint8_t> bytes;
    // High byte first, unlike the preference record: 801 is stored as 03 21. To change a small
    // value in place, a test therefore patches the second byte of its pair.
    void u16(int v) {
        bytes.push_back(static_cast<uint8_t>(v >> 8));
        bytes.push_back(static_cast<uint8_t>(v));
    }
    void text(const std::string& s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        bytes.push_back(0);
    }
    // A record is a frame count, then for each frame five 16-bit values and its pixels, row after
    // row without padding. One 2 by 1 frame of 3 bytes per pixel takes 2 + 10 + 6 = 18 bytes.
    void record(const std::vector<FrameShape>& frames) {
        u16(static_cast<int>(frames.size()));
        for (const FrameShape& f : frames) {
            u16(f.width);
            u16(f.height);
            u16(f.hotX);
            u16(f.hotY);
            u16(f.bytesPerPixel);
            for (int y = 0; y < f.height; ++y)
                for (int x = 0; x < f.width; ++x)
                    for (int c = 0; c < f.bytesPerPixel; ++c) bytes.push_back(channelOf(f, x, y, c));
        }
    }
    size_t size() const { return bytes.size(); }
};

// The smallest frame that still has two different pixels, which keeps archives with many frames
// short.
FrameShape smallFrame(int seed, int bytesPerPixel = 3) { return {2, 1, 1, 0, bytesPerPixel, seed}; }

// Packs the colour as 0xRRGGBB, the form it is compared in with pixelRGB(); alpha is left out and
// needs a check of its own.
uint32_t rgbOf(const FrameShape& f, int x, int y) {
    return (channelOf(f, x, y, 0) << 16) | (channelOf(f, x, y, 1) << 8) | channelOf(f, x, y, 2);
}

// A whole set of picture files, with the offsets where each part starts so
// that tests can name what a truncation breaks.
struct Archive {
    std::vector<std::string> names;
    Writer index;
    std::vector<size_t> nameStarts, recordStarts;  // in "language.dat"
    Writer pictures;
    std::vector<size_t> pictureStarts;  // in "sprites.dat"
    std::vector<Writer> wordFiles;

    explicit Archive(std::vector<std::string> languageNames) : names(std::move(languageNames)) {
        // The three counts fill bytes 0 to 5, so the first name starts at byte 6. Tests that spoil
        // the header rely on these positions.
        index.u16(SPRITE_FILE_COUNT);
        index.u16(LANGUAGE_SPRITE_COUNT);
        index.u16(static_cast<int>(names.size()));
        for (const std::string& n : names) {
            // Noted before the name is written, so the offset is that of its first byte. The
            // offsets describe the undamaged content and don't follow later edits of the bytes.
            nameStarts.push_back(index.size());
            index.text(n);
        }
        for (size_t k = 0; k < names.size(); ++k) {
            recordStarts.push_back(index.size());
            index.record({smallFrame(200 + static_cast<int>(k))});
        }
        // The animation comes after the language pictures, so its start is recordStarts.back() and
        // its number in messages is one more than the count of languages.
        recordStarts.push_back(index.size());
        index.record({smallFrame(190, 4), smallFrame(191, 4), smallFrame(192, 4)});  // the animation
        // Each picture holds the frames the game draws of it, all alike.
        for (int i = 0; i < SPRITE_FILE_COUNT; ++i) {
            // Pictures with an even index have 3 bytes per pixel and those with an odd index 4, so
            // a load of the whole archive meets both formats.
            pictureStarts.push_back(pictures.size());
            pictures.record(std::vector<FrameShape>(static_cast<size_t>(framesDrawn(i)),
                                                    smallFrame(i, i % 2 == 0 ? 3 : 4)));
        }
        for (size_t k = 0; k < names.size(); ++k) {
            // One file per language, with the same number of records in each and no header in
            // front of them.
            Writer w;
            for (int i = 0; i < LANGUAGE_SPRITE_COUNT; ++i) w.record({wordFrame(static_cast<int>(k), i)});
            wordFiles.push_back(w);
        }
    }
    // The seeds of two languages lie 20 apart: picture 4 has seed 104 in language 0 and 124 in
    // language 1, so a picture taken from the wrong file has other colours.
    static FrameShape wordFrame(int language, int i) { return {3, 2, 1, 1, 4, 100 + language * 20 + i}; }

    // Writes into the current directory, which SpriteFiles has made a new one. Edits to the bytes
    // must come before this call to reach the loader.
    void writeAll() {
        writeGz("language.dat.gz", index.bytes);
        writeGz("sprites.dat.gz", pictures.bytes);
        for (size_t k = 0; k < names.size(); ++k) writeGz(names[k] + ".gz", wordFiles[k].bytes);
    }
};

// The whole line expected on stderr, with accented letters as single Latin-1 bytes, so a message
// in UTF-8 would not match.
std::string damaged(const std::string& file, const std::string& detail) {
    return "ERREUR: Fichier './" + file + "' endommag\xE9 (" + detail + ")\n";
}

class SpriteFiles : public ::testing::Test {
protected:
    void SetUp() override {
        initHeadlessVideo();
        ASSERT_EQ(chdir(makeTempDir().c_str()), 0);
        baseDirectory[0] = '\0';
        // -1 stands for no language chosen. A test that needs the words sets another value before
        // loadGraphics(), which may itself put -1 back.
        preferences.language = -1;
        preferences.languageCount = 0;
    }
    // Runs even when an ASSERT has ended the test body early, so the bank never carries pictures
    // into the next test.
    void TearDown() override { destroySpriteBank(); }
};

}  // namespace

TEST(SpriteRecord, NoFramesTakesTwoBytes) {
    const std::vector<uint8_t> bytes = {0, 0, 0xAA};
    Sprite sprite;
    int32_t position = 0;
    ASSERT_TRUE(decodeSprite(sprite, bytes.data(), 3, position));
    // Only the count is consumed; the 0xAA behind it belongs to whatever comes next.
    EXPECT_EQ(position, 2);
    EXPECT_EQ(sprite.frameCount, 0);
    EXPECT_EQ(sprite.frames, nullptr);
}

TEST(SpriteRecord, OpaqueAndAlphaFramesTakeTheirPixelBytes) {
    initHeadlessVideo();
    for (int bytesPerPixel : {3, 4}) {
        SCOPED_TRACE(bytesPerPixel);
        const FrameShape shape = {4, 2, 3, 1, bytesPerPixel, 7};
        Writer w;
        w.record({shape});
        // The count, one header and 4 * 2 pixels: 36 bytes at 3 bytes per pixel, 44 at 4.
        ASSERT_EQ(w.size(), 2u + 10u + 8u * bytesPerPixel);
        w.u16(0);  // the next record must stay unread
        Sprite sprite;
        // Goes in as the place to start and comes out just behind the record, which is how several
        // records in one file are read in turn.
        int32_t position = 0;
        ASSERT_TRUE(decodeSprite(sprite, w.bytes.data(), static_cast<int32_t>(w.size()), position));
        EXPECT_EQ(position, 12 + 8 * bytesPerPixel);
        ASSERT_EQ(sprite.frameCount, 1);
        const FrameInfo& info = sprite.frameInfo[0];
        EXPECT_EQ(info.width, 4);
        EXPECT_EQ(info.height, 2);
        EXPECT_EQ(info.hotX, 3);
        EXPECT_EQ(info.hotY, 1);
        EXPECT_EQ(info.bytesPerPixel, bytesPerPixel);
        SDL_Surface* s = sprite.frames[0];
        EXPECT_EQ(s->format->BytesPerPixel, bytesPerPixel);
        EXPECT_EQ((s->flags & SDL_SRCALPHA) != 0, bytesPerPixel == 4);
        // On a little-endian host this mask is the fourth byte in memory, where the file stores
        // alpha, so the pixel bytes fit in their stored order.
        EXPECT_EQ(s->format->Amask, bytesPerPixel == 4 ? 0xFF000000u : 0u);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_EQ(pixelRGB(s, x, y), rgbOf(shape, x, y)) << x << "," << y;
        if (bytesPerPixel == 4) {
            // One pitch down and two pixels of 4 bytes along is pixel (2, 1). Its alpha is 217 +
            // 34 + 59 + 249 = 559, which wraps to 47.
            const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + s->pitch + 2 * 4;
            Uint8 r, g, b, a;
            SDL_GetRGBA(*reinterpret_cast<const Uint32*>(p), s->format, &r, &g, &b, &a);
            EXPECT_EQ(a, channelOf(shape, 2, 1, 3));
        }
    }
}

TEST(SpriteRecord, OddWidthRowsFollowTheSurfacePitch) {
    initHeadlessVideo();
    // Five pixels of 3 bytes make 15 bytes a row, which SDL rounds up to 16. The second row thus
    // starts at byte 15 of the source but at byte 16 of the surface.
    const FrameShape shape = {5, 3, 2, 1, 3, 11};
    Writer w;
    w.record({shape});
    Sprite sprite;
    int32_t position = 0;
    ASSERT_TRUE(decodeSprite(sprite, w.bytes.data(), static_cast<int32_t>(w.size()), position));
    SDL_Surface* s = sprite.frames[0];
    EXPECT_NE(s->pitch, 15);  // SDL pads rows, so a single block copy would shear the picture
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(pixelRGB(s, x, y), rgbOf(shape, x, y)) << x << "," << y;
}

TEST(SpriteRecord, ABigEndianHostStoresEachPixelReversed) {
    const uint8_t source[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Two rows of 8 bytes, zeroed so that the expected values also show that the bytes between the
    // end of a row and the pitch are left alone.
    uint8_t rows[2 * 8] = {};
    // The last argument asks for the reversed order directly, so the case runs on any host. The
    // source is packed: its second row starts at byte 4 and lands at byte 8.
    copyPixelRows(rows, 8, source, 1, 2, 4, true);
    EXPECT_EQ(std::vector<uint8_t>(rows, rows + 16),
              (std::vector<uint8_t>{4, 3, 2, 1, 0, 0, 0, 0, 8, 7, 6, 5, 0, 0, 0, 0}));
    uint8_t rgb[2 * 8] = {};
    // The reversal stays within a pixel: 1 2 3 becomes 3 2 1, and the order of the two pixels in
    // the row is kept.
    copyPixelRows(rgb, 8, source, 2, 2, 3, true);
    EXPECT_EQ(std::vector<uint8_t>(rgb, rgb + 16),
              (std::vector<uint8_t>{3, 2, 1, 6, 5, 4, 0, 0, 9, 8, 7, 12, 11, 10, 0, 0}));
}

TEST(SpriteRecord, EachFrameOffersAnAnimationStep) {
    initHeadlessVideo();
    Writer w;
    w.record({smallFrame(1), smallFrame(2, 4), smallFrame(3)});
    Sprite sprite;
    int32_t position = 0;
    // The counter keeps running from test to test, so only the difference means anything.
    const int32_t before = loadingTickCalls;
    ASSERT_TRUE(decodeSprite(sprite, w.bytes.data(), static_cast<int32_t>(w.size()), position));
    EXPECT_EQ(loadingTickCalls - before, 3);
    EXPECT_EQ(sprite.frameCount, 3);
}

TEST(SpriteRecord, DamagedRecordsReadNothingBeyondTheirData) {
    initHeadlessVideo();
    Writer good;
    // Two frames, 64 bytes in all (2 + 16 + 46). A cut from byte 18 on comes after the first frame
    // is complete, and the record must still be refused as a whole.
    good.record({smallFrame(1), {3, 3, 0, 0, 4, 2}});
    // Every truncation point, from a block of exactly that size.
    for (size_t length = 0; length < good.size(); ++length) {
        SCOPED_TRACE(length);
        std::unique_ptr<uint8_t[]> block(new uint8_t[length + 1]);
        std::memcpy(block.get(), good.bytes.data(), length);
        Sprite sprite;
        int32_t position = 0;
        EXPECT_FALSE(decodeSprite(sprite, block.get(), static_cast<int32_t>(length), position));
        // A refused record leaves the position where it was and the sprite without frames, so no
        // half-read state reaches the caller.
        EXPECT_EQ(position, 0);
        EXPECT_EQ(sprite.frameCount, 0);
    }
    struct Case {
        const char* what;
        std::vector<int> header;  // frameCount, then width, height, hotX, hotY, bytesPerPixel
        size_t pixelBytes;
    };
    // Most of these come with all the pixel bytes their header asks for, so the refusal must come
    // from the value itself. The huge frame is the opposite: it asks for 4096 * 4096 * 4 =
    // 67108864 bytes and gets 64, which has to be noticed before anything is copied.
    const Case cases[] = {
        {"2 bytes per pixel", {1, 2, 2, 0, 0, 2}, 8},
        {"5 bytes per pixel", {1, 2, 2, 0, 0, 5}, 20},
        {"no width", {1, 0, 2, 0, 0, 3}, 0},
        {"no height", {1, 2, 0, 0, 0, 3}, 0},
        {"too wide", {1, 4097, 1, 0, 0, 3}, 4097 * 3},
        {"too high", {1, 1, 4097, 0, 0, 3}, 4097 * 3},
        {"huge frame, little data", {1, 4096, 4096, 0, 0, 4}, 64},
        {"65535 frames", {65535, 1, 1, 0, 0, 3}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Writer w;
        for (int v : c.header) w.u16(v);
        w.bytes.resize(w.size() + c.pixelBytes, 0x55);
        Sprite sprite;
        int32_t position = 0;
        EXPECT_FALSE(decodeSprite(sprite, w.bytes.data(), static_cast<int32_t>(w.size()), position));
        EXPECT_EQ(sprite.frameCount, 0);
        EXPECT_EQ(position, 0);
    }
    Sprite sprite;
    // A start behind the data (5 of 4 bytes) and one before it (-1) must both be turned down
    // before the first read, as the subtraction that gives the remaining length would go wrong.
    int32_t position = 5;
    EXPECT_FALSE(decodeSprite(sprite, good.bytes.data(), 4, position));
    position = -1;
    EXPECT_FALSE(decodeSprite(sprite, good.bytes.data(), static_cast<int32_t>(good.size()), position));
}

TEST(SpriteRecord, AHotSpotIsTakenAsStored) {
    initHeadlessVideo();
    Writer w;
    // The hot spot lies far outside the 2 by 2 frame. It is neither limited to the frame nor read
    // as signed, which would turn 65535 into -1.
    w.record({{2, 2, 65535, 300, 3, 1}});
    Sprite sprite;
    int32_t position = 0;
    ASSERT_TRUE(decodeSprite(sprite, w.bytes.data(), static_cast<int32_t>(w.size()), position));
    EXPECT_EQ(sprite.frameInfo[0].hotX, 65535);
    EXPECT_EQ(sprite.frameInfo[0].hotY, 300);
}

TEST(BlankSprite, IsOneOpaqueFrameWithItsHotSpotInTheCentre) {
    initHeadlessVideo();
    Sprite sprite;
    ASSERT_TRUE(makeBlankSprite(sprite, 800, 600));
    ASSERT_EQ(sprite.frameCount, 1);
    EXPECT_EQ(sprite.frameInfo[0].width, 800);
    EXPECT_EQ(sprite.frameInfo[0].height, 600);
    EXPECT_EQ(sprite.frameInfo[0].hotX, 400);
    EXPECT_EQ(sprite.frameInfo[0].hotY, 300);
    EXPECT_EQ(sprite.frameInfo[0].bytesPerPixel, 3);
    EXPECT_EQ(sprite.frames[0]->w, 800);
    EXPECT_EQ(sprite.frames[0]->format->BitsPerPixel, 24);
    // Odd sizes halve downwards: 7 by 5 gives a hot spot of (3, 2).
    ASSERT_TRUE(makeBlankSprite(sprite, 7, 5));  // replaces the earlier frame
    EXPECT_EQ(sprite.frameInfo[0].hotX, 3);
    EXPECT_EQ(sprite.frameInfo[0].hotY, 2);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(makeBlankSprite(sprite, 0, 5));
    // The literal is split behind \xE9 because a hex escape takes in every hex digit that follows,
    // and the next letter, e, is one.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Impossible de cr\xE9"
              "er une Surface SDL!\n");
    // A failed call doesn't leave the earlier 7 by 5 frame in place; the sprite ends up empty.
    EXPECT_EQ(sprite.frameCount, 0);
}

TEST_F(SpriteFiles, WithoutLanguagesTheBankHoldsEveryPictureBeforeTheLanguageNames) {
    Archive archive({});
    archive.writeAll();
    ASSERT_TRUE(loadGraphics());
    EXPECT_EQ(spriteCount, SPRITE_LANGUAGE_NAMES);
    EXPECT_EQ(preferences.languageCount, 0);
    EXPECT_EQ(languageSpriteCount, LANGUAGE_SPRITE_COUNT);
    EXPECT_FALSE(loadingAnimationOn);
    for (int i = 0; i < SPRITE_FILE_COUNT; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(SpriteBank[i].frameCount, framesDrawn(i));
        if (framesDrawn(i) > 0) {
            // The last frame is the one to look at: it is missing if the loader stops too early,
            // while the first would still be there.
            const int last = framesDrawn(i) - 1;
            // The train's, the items' and the appearance's frames with alpha
            // are kept for the 565 screen alone (what they draw there is
            // FastPictures' to check).
            if (isScreenFrame(SpriteBank[i], last)) {
                // Together with the check in the other branch this works both ways: a frame is
                // kept for the screen alone exactly when the picture is one drawn only there and
                // has alpha (an odd index). Its entry in frames is then null, so code that uses
                // frames must ask isScreenFrame() first.
                EXPECT_TRUE(drawnOnlyOnScreen(i) && i % 2 == 1);
                EXPECT_EQ(SpriteBank[i].frames[last], nullptr);
            } else {
                EXPECT_FALSE(drawnOnlyOnScreen(i) && i % 2 == 1);
                EXPECT_EQ(pixelRGB(SpriteBank[i].frames[last], 1, 0), rgbOf(smallFrame(i), 1, 0));
            }
            // The frame's information stays filled in for both kinds, even where the surface is
            // gone.
            EXPECT_EQ(SpriteBank[i].frameInfo[last].bytesPerPixel, i % 2 == 0 ? 3 : 4);
        }
    }
    // The pictures of the archive are 2 by 1, so these sizes can only come from the loader, which
    // makes the two canvases itself.
    for (int canvas : {SPRITE_GAME_CANVAS, SPRITE_MENU_CANVAS}) {
        ASSERT_EQ(SpriteBank[canvas].frameCount, 1);
        EXPECT_EQ(SpriteBank[canvas].frameInfo[0].width, 800);
        EXPECT_EQ(SpriteBank[canvas].frameInfo[0].height, 600);
    }
    EXPECT_EQ(SpriteBank[LINE_MARK].frameCount, 0);
    ASSERT_EQ(SpriteBank[SPRITE_LOADING].frameCount, 3);
    // Kept for the 565 screen alone where it allows, as the train is.
    if (isScreenFrame(SpriteBank[SPRITE_LOADING], 2)) {
        EXPECT_EQ(SpriteBank[SPRITE_LOADING].frames[2], nullptr);
    } else {
        EXPECT_EQ(pixelRGB(SpriteBank[SPRITE_LOADING].frames[2], 0, 0), rgbOf(smallFrame(192, 4), 0, 0));
    }
    for (int i = SPRITE_LABEL_LEVEL; i < SPRITE_LANGUAGE_NAMES; ++i) EXPECT_EQ(SpriteBank[i].frameCount, 0);
}

TEST_F(SpriteFiles, FiveLanguagesGiveFiveNamePicturesMoreAndTheChosenWords) {
    Archive archive({"francais", "english", "deutsch", "espanol", "italiano"});
    archive.writeAll();
    // Index 1 selects the second name, "english", so the words must come from the file of that
    // name.
    preferences.language = 1;
    ASSERT_TRUE(loadGraphics());
    EXPECT_EQ(spriteCount, SPRITE_LANGUAGE_NAMES + 5);
    EXPECT_EQ(preferences.languageCount, 5);
    EXPECT_EQ(preferences.language, 1);
    for (int k = 0; k < 5; ++k) {
        EXPECT_STREQ(LanguageNames[k], archive.names[k].c_str());
        ASSERT_EQ(SpriteBank[SPRITE_LANGUAGE_NAMES + k].frameCount, 1);
        EXPECT_EQ(pixelRGB(SpriteBank[SPRITE_LANGUAGE_NAMES + k].frames[0], 0, 0),
                  rgbOf(smallFrame(200 + k), 0, 0));
    }
    // The entry behind the last name is empty, which marks the end of the list for code that walks
    // it.
    EXPECT_EQ(LanguageNames[5][0], '\0');
    for (int i = 0; i < LANGUAGE_SPRITE_COUNT; ++i) {
        ASSERT_EQ(SpriteBank[SPRITE_LABEL_LEVEL + i].frameCount, 1);
        // (2, 1) is the last pixel of a 3 by 2 word picture, so a short or sheared copy would be
        // caught.
        EXPECT_EQ(pixelRGB(SpriteBank[SPRITE_LABEL_LEVEL + i].frames[0], 2, 1),
                  rgbOf(Archive::wordFrame(1, i), 2, 1));
    }
}

TEST_F(SpriteFiles, WithNoLanguageChosenTheWordsStayEmpty) {
    Archive archive({"francais", "english"});
    archive.writeAll();
    ASSERT_TRUE(loadGraphics());
    // Both word files are on disk, but SetUp() left the language at -1, so neither is used and the
    // label sprites have no frames to draw.
    for (int i = SPRITE_LABEL_LEVEL; i < SPRITE_LANGUAGE_NAMES; ++i) EXPECT_EQ(SpriteBank[i].frameCount, 0);
}

TEST_F(SpriteFiles, ChangingTheLanguageReloadsExactlyTheWordPictures) {
    Archive archive({"francais", "english", "deutsch", "espanol", "italiano"});
    archive.writeAll();
    preferences.language = 0;
    ASSERT_TRUE(loadGraphics());
    // The address of the frame array serves as the identity of a loaded picture: if it is
    // unchanged, the sprite was not reloaded. The words are checked by colour instead, as a new
    // array could land at an old address.
    std::vector<SDL_Surface**> before;
    for (int i = 0; i < spriteCount; ++i) before.push_back(SpriteBank[i].frames);
    preferences.language = 3;
    ASSERT_TRUE(loadLanguage());
    for (int i = 0; i < spriteCount; ++i) {
        SCOPED_TRACE(i);
        const bool word = i >= SPRITE_LABEL_LEVEL && i < SPRITE_LABEL_LEVEL + LANGUAGE_SPRITE_COUNT;
        if (word) {
            ASSERT_EQ(SpriteBank[i].frameCount, 1);
            EXPECT_EQ(pixelRGB(SpriteBank[i].frames[0], 1, 0),
                      rgbOf(Archive::wordFrame(3, i - SPRITE_LABEL_LEVEL), 1, 0));
        } else {
            EXPECT_EQ(SpriteBank[i].frames, before[i]);
        }
    }
}

TEST_F(SpriteFiles, AStoredLanguageOutsideTheListIsForgotten) {
    Archive archive({"francais", "english", "deutsch", "espanol", "italiano"});
    archive.writeAll();
    struct Case {
        int32_t stored, expected;
    };
    // Five languages make 0 to 4 valid. 5 is the first index past the end, and -1 is kept as the
    // mark for none. Each round also loads the whole bank again on top of the previous one.
    for (const Case& c : {Case{7, -1}, Case{5, -1}, Case{-5, -1}, Case{4, 4}, Case{-1, -1}, Case{0, 0}}) {
        SCOPED_TRACE(c.stored);
        preferences.language = c.stored;
        ASSERT_TRUE(loadGraphics());
        EXPECT_EQ(preferences.language, c.expected);
    }
}

TEST_F(SpriteFiles, TheAnimationRunsOnlyWhileThePicturesLoad) {
    Archive archive({"francais"});
    archive.writeAll();
    preferences.language = 0;
    // The clock stands still at 4000 during the load, so the due frame is fixed: 4000 / 40 = 100,
    // and 100 % 3 = 1.
    ScriptedPlatform clock(4000);
    lastLoadingFrame = -1;
    const int32_t before = loadingTickCalls;
    ASSERT_TRUE(loadGraphics());
    // One step per decoded frame (the language picture, the three of the
    // animation, those of "sprites.dat", one per picture of the word file),
    // one after "sprites.dat" is read, one before each of the pictures before
    // the words but the first, and one before each KiB of it that more
    // content follows.
    // The other files are below 1 KiB, so reading them adds none.
    int decodedFrames = 1 + 3 + LANGUAGE_SPRITE_COUNT;
    for (int i = 0; i < SPRITE_FILE_COUNT; ++i) decodedFrames += framesDrawn(i);
    // The subtraction leaves out a step at the very end: 1024 bytes give none, 1025 give one, 2048
    // still one and 2049 two.
    const int readingSteps = static_cast<int>((archive.pictures.size() - 1) / 1024);
    EXPECT_EQ(loadingTickCalls - before, decodedFrames + 1 + (FIRST_WORD_SPRITE - 1) + readingSteps);
    EXPECT_EQ(lastLoadingFrame, static_cast<int32_t>((4000 / 40) % 3));
    EXPECT_FALSE(loadingAnimationOn);
    loadingTick();  // switched off again
    EXPECT_EQ(lastLoadingFrame, 1);
}

TEST_F(SpriteFiles, DamagedFilesAreRefusedWithTheirMessage) {
    const std::vector<std::string> names = {"francais", "english"};
    struct Case {
        const char* what;
        // A plain function pointer is enough, since none of the lambdas below captures anything.
        void (*spoil)(Archive&);
        std::string message;
    };
    // Images and names are numbered from 1 in the messages, so pictureStarts[4] is "image 5"; the
    // 11 added there reaches the low byte of the first frame's bytes per pixel. In the index,
    // "francais" fills bytes 6 to 14 with its terminator, so 6 + 9 is the first letter of
    // "english", and eight inserted letters bring the first name to 16 characters.
    const Case cases[] = {
        {"one sprite too many", [](Archive& a) { a.index.bytes[1] = SPRITE_FILE_COUNT + 1; },
         damaged("language.dat", "en-t\xEAte")},
        {"17 word pictures", [](Archive& a) { a.index.bytes[3] = 17; },
         damaged("language.dat", "en-t\xEAte")},
        {"32 languages", [](Archive& a) { a.index.bytes[5] = 32; }, damaged("language.dat", "en-t\xEAte")},
        {"3 languages, 2 stored", [](Archive& a) { a.index.bytes[5] = 3; },
         damaged("language.dat", "nom de langue 3")},
        {"the animation missing", [](Archive& a) { a.index.bytes.resize(a.recordStarts.back()); },
         damaged("language.dat", "image 3")},
        {"a 16-character name", [](Archive& a) { a.index.bytes.insert(a.index.bytes.begin() + 6, 8, 'x'); },
         damaged("language.dat", "nom de langue 1")},
        {"a name with a path", [](Archive& a) { a.index.bytes[6 + 3] = '/'; },
         damaged("language.dat", "nom de langue 1")},
        {"a hidden name", [](Archive& a) { a.index.bytes[6 + 9] = '.'; },
         damaged("language.dat", "nom de langue 2")},
        {"an empty name", [](Archive& a) { a.index.bytes.insert(a.index.bytes.begin() + 6, 0); },
         damaged("language.dat", "nom de langue 1")},
        {"3 bytes per pixel become 2", [](Archive& a) { a.pictures.bytes[a.pictureStarts[4] + 11] = 2; },
         damaged("sprites.dat", "image 5")},
        {"a huge frame",
         [](Archive& a) {
             // These are the high bytes of the width and the height: 2 by 1 turns into 4098 by
             // 4097.
             a.pictures.bytes[a.pictureStarts[9] + 2] = 0x10;
             a.pictures.bytes[a.pictureStarts[9] + 4] = 0x10;
         },
         damaged("sprites.dat", "image 10")},
        {"a frame count too large", [](Archive& a) { a.pictures.bytes[a.pictureStarts[35]] = 0x7F; },
         damaged("sprites.dat", "image 36")},
        // Well formed, but without what the game draws.
        {"36 pictures without frames", [](Archive& a) { a.pictures.bytes.assign(SPRITE_FILE_COUNT * 2, 0); },
         damaged("sprites.dat", "image 1 incompl\xE8te")},
        {"the pointer one frame short",
         [](Archive& a) {
             Writer w;
             for (int i = 0; i < SPRITE_FILE_COUNT; ++i) {
                 // Each other picture has its full number of frames, so the message can only come
                 // from the pointer's missing one.
                 const int frames = framesDrawn(i) - (i == SPRITE_POINTER ? 1 : 0);
                 w.record(std::vector<FrameShape>(static_cast<size_t>(frames), smallFrame(i)));
             }
             a.pictures = w;
         },
         damaged("sprites.dat", "image " + std::to_string(SPRITE_POINTER + 1) + " incompl\xE8te")},
        {"a language name without its picture",
         [](Archive& a) {
             // The second language's record is replaced by two zero bytes, a valid record with no
             // frames. The animation behind it still decodes, so the fault is the missing picture
             // and not a broken file.
             a.index.bytes.erase(a.index.bytes.begin() + static_cast<long>(a.recordStarts[1]),
                                 a.index.bytes.begin() + static_cast<long>(a.recordStarts[2]));
             a.index.bytes.insert(a.index.bytes.begin() + static_cast<long>(a.recordStarts[1]), 2, 0);
         },
         damaged("language.dat", "image 2 incompl\xE8te")},
        {"an animation without frames",
         [](Archive& a) {
             a.index.bytes.resize(a.recordStarts.back());
             a.index.u16(0);
         },
         damaged("language.dat", "image 3 incompl\xE8te")},
        // Content after the last record.
        {"a byte after the pictures", [](Archive& a) { a.pictures.bytes.push_back(0); },
         damaged("sprites.dat",
                 "donn\xE9"
                 "es apr\xE8s la derni\xE8re image")},
        {"a byte after the animation", [](Archive& a) { a.index.bytes.push_back(0); },
         damaged("language.dat",
                 "donn\xE9"
                 "es apr\xE8s la derni\xE8re image")},
        // Beyond what any picture of the game holds.
        {"a frame larger than the screen",
         [](Archive& a) {
             // One column wider than the 800 by 600 screen, with all its pixels present. Were it
             // accepted, the file would end before the second picture and the message would name
             // image 2.
             Writer w;
             w.record({{801, 600, 0, 0, 4, 1}});
             a.pictures = w;
         },
         damaged("sprites.dat", "image 1")},
        {"321 frames",
         [](Archive& a) {
             Writer w;
             // The record is complete, so as with the wide frame, naming image 1 shows that the
             // count itself was refused.
             w.record(std::vector<FrameShape>(321, smallFrame(0)));
             a.pictures = w;
         },
         damaged("sprites.dat", "image 1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so one kind of damage never adds to another.
        Archive archive(names);
        c.spoil(archive);
        archive.writeAll();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(loadGraphics());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        // The flag must be cleared on the way out of a failed load too, or later ticks would go on
        // drawing the animation.
        EXPECT_FALSE(loadingAnimationOn);
    }
}

TEST_F(SpriteFiles, EveryTruncationOfTheIndexIsRefused) {
    Archive archive({"francais", "english"});
    for (size_t length = 0; length < archive.index.size(); ++length) {
        SCOPED_TRACE(length);
        // No "sprites.dat.gz" exists here, and a missing one ends the program, so the index has to
        // be refused before the pictures are opened.
        writeGz("language.dat.gz",
                std::vector<uint8_t>(archive.index.bytes.begin(),
                                     archive.index.bytes.begin() + static_cast<long>(length)));
        std::string detail = "en-t\xEAte";
        // The expected message names the last part whose start the cut has reached. With names at
        // 6 and 15 and records at 23, 41 and 59, a length of 20 gives "nom de langue 2" and 23
        // gives "image 1". Records are tested after names because they come later in the file.
        for (size_t k = 0; k < archive.nameStarts.size(); ++k)
            if (length >= archive.nameStarts[k]) detail = "nom de langue " + std::to_string(k + 1);
        for (size_t k = 0; k < archive.recordStarts.size(); ++k)
            if (length >= archive.recordStarts[k]) detail = "image " + std::to_string(k + 1);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(loadGraphics());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), damaged("language.dat", detail));
    }
}

TEST_F(SpriteFiles, EveryTruncationOfThePicturesIsRefused) {
    Archive archive({"francais"});
    archive.writeAll();
    // Every cut inside the count and the first frame of each picture, and
    // just before the next one: each place a record can end too early.
    constexpr size_t RECORD_HEAD = 2 + 10 + 8;
    // A set, since the last byte of a short record is often among the cuts already taken from its
    // start.
    std::set<size_t> cuts;
    for (size_t k = 0; k < archive.pictureStarts.size(); ++k) {
        const size_t end =
            k + 1 < archive.pictureStarts.size() ? archive.pictureStarts[k + 1] : archive.pictures.size();
        // Stops at the next record, so a picture shorter than RECORD_HEAD adds no cuts that belong
        // to its neighbour.
        for (size_t at = archive.pictureStarts[k]; at < end && at <= archive.pictureStarts[k] + RECORD_HEAD;
             ++at) {
            cuts.insert(at);
        }
        cuts.insert(end - 1);
    }
    for (size_t length : cuts) {
        SCOPED_TRACE(length);
        writeGz("sprites.dat.gz",
                std::vector<uint8_t>(archive.pictures.bytes.begin(),
                                     archive.pictures.bytes.begin() + static_cast<long>(length)));
        // Finds the record that the cut falls in. A cut exactly at the start of a record counts
        // for that record, as the one before it is then complete.
        size_t record = 0;
        while (record + 1 < archive.pictureStarts.size() && length >= archive.pictureStarts[record + 1])
            ++record;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(loadGraphics());
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  damaged("sprites.dat", "image " + std::to_string(record + 1)));
    }
}

// With French loaded, the English word file of `archive` is refused with
// `fault` and every picture shown stays as it was.
static void expectEnglishRefusedAndWordsKept(Archive& archive, const std::string& fault) {
    archive.writeAll();
    preferences.language = 0;
    ASSERT_TRUE(loadGraphics());
    std::vector<SDL_Surface**> before;
    // Taken after French is loaded and compared below for the whole bank, so both a replaced word
    // and a disturbed picture elsewhere would show.
    for (int i = 0; i < spriteCount; ++i) before.push_back(SpriteBank[i].frames);
    preferences.language = 1;
    testing::internal::CaptureStderr();
    // To pass, loadLanguage() must decode and check the complete new file before it gives up any
    // word now in the bank.
    EXPECT_FALSE(loadLanguage());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), damaged("english", fault));
    for (int i = 0; i < spriteCount; ++i) EXPECT_EQ(SpriteBank[i].frames, before[i]);
}

TEST_F(SpriteFiles, ADamagedWordFileKeepsTheWordsShown) {
    Archive archive({"francais", "english"});
    // Dropping the last byte leaves all word pictures but the last one readable. This is the
    // hardest moment to fail, when a loader that replaced words one by one would already have
    // changed the others.
    archive.wordFiles[1].bytes.resize(archive.wordFiles[1].size() - 1);
    expectEnglishRefusedAndWordsKept(archive, "image " + std::to_string(LANGUAGE_SPRITE_COUNT));
}

TEST_F(SpriteFiles, AWordFileWithAnEmptyPictureKeepsTheWordsShown) {
    Archive archive({"francais", "english"});
    Writer words;
    for (int i = 0; i < LANGUAGE_SPRITE_COUNT; ++i) {
        // The fifth record is well formed but has no frames, so the decoder accepts it and the
        // refusal has to come from the check for what the game draws.
        words.record(i == 4 ? std::vector<FrameShape>() : std::vector<FrameShape>{Archive::wordFrame(1, i)});
    }
    archive.wordFiles[1] = words;
    expectEnglishRefusedAndWordsKept(archive, "image 5 incompl\xE8te");
}

TEST_F(SpriteFiles, AnIndexThatCannotBeReadFailsTheLoad) {
    Archive archive({});
    archive.writeAll();
    // The data is still there, but not under the name with ".gz" that the loader opens.
    std::rename("language.dat.gz", "language.dat");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadGraphics());
    std::string captured = testing::internal::GetCapturedStderr();
    EXPECT_EQ(captured.rfind("ERREUR: Impossible d'ouvrir './language.dat.gz'\ngzopen: ", 0), 0u) << captured;
}

TEST_F(SpriteFiles, MissingPicturesEndTheProgram) {
    Archive archive({});
    writeGz("language.dat.gz", archive.index.bytes);
    // Runs the load in a child process, so its exit ends that process and not the test program.
    // The text is a pattern searched for in the child's stderr, where the dot stands for any
    // character.
    EXPECT_EXIT(loadGraphics(), ::testing::ExitedWithCode(255),
                "Impossible de trouver le fichier 'sprites.dat\n");
}

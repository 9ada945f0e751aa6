// The faster ways of loading and drawing show the player the same picture
// as the plain ones: frames with alpha written straight in the display's
// layout, the picture file read record by record, and restores copied from
// the canvas converted once per reset.
#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "data/data.h"
#include "data/data_local.h"
#include "gfx/gfx.h"
#include "support/gz_files.h"
#include "support/harness.h"

namespace {

// The record stores red, green, blue, alpha in that byte order; these masks pick them out of a
// 32-bit word read on a little-endian machine.
constexpr Uint32 RECORD_RED = 0x000000FF;
constexpr Uint32 RECORD_GREEN = 0x0000FF00;
constexpr Uint32 RECORD_BLUE = 0x00FF0000;
constexpr Uint32 RECORD_ALPHA = 0xFF000000;

// Record numbers are 16 bits, high byte first.
void put16(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// One frame of w x h with every alpha from fully clear to opaque.
std::vector<uint8_t> alphaRecord(int w, int h) {
    std::vector<uint8_t> r;
    put16(r, 1);
    // Width, height, the point of the frame that is placed at the drawing position, and bytes per
    // pixel. With the frame count before them the header takes 12 bytes, and the pixels follow.
    for (int v : {w, h, w / 2, h / 2, 4}) put16(r, v);
    for (int i = 0; i < w * h; ++i) {
        // The colours wrap modulo 256, which the casts make well defined, also where 255 - i * 3
        // falls below zero.
        r.push_back(static_cast<uint8_t>(i * 37));
        r.push_back(static_cast<uint8_t>(i * 11 + 5));
        r.push_back(static_cast<uint8_t>(255 - i * 3));
        // The first pixel gets 0 and the last 255; a 16 x 16 frame takes each of the 256 alphas
        // once. It divides by w * h - 1, so a frame needs at least two pixels.
        r.push_back(static_cast<uint8_t>(i * 255 / (w * h - 1)));
    }
    return r;
}

// A small surface with the screen's pixel layout and no alpha of its own. The caller frees it.
SDL_Surface* screenLike() {
    const SDL_PixelFormat* f = LogicalScreen->format;
    return SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 64, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, 0);
}

// Copies only the pixels of each row: the bytes between the row's end and the pitch are padding,
// and may differ between two equal pictures.
std::vector<uint8_t> pixelsOf(SDL_Surface* s) {
    std::vector<uint8_t> out;
    for (int y = 0; y < s->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        out.insert(out.end(), row, row + s->w * s->format->BytesPerPixel);
    }
    return out;
}

}  // namespace

TEST(FastPictures, AlphaFramesBlendOntoTheScreenAsTheConvertedRecordDoes) {
    initHeadlessVideo();
    const int w = 16, h = 16;
    std::vector<uint8_t> record = alphaRecord(w, h);
    Sprite sprite;
    int32_t position = 0;
    ASSERT_TRUE(decodeSprite(sprite, record.data(), static_cast<int32_t>(record.size()), position));

    // The plain way: the record's own layout, converted by SDL at the blit.
    SDL_Surface* plain =
        SDL_CreateRGBSurface(SDL_SRCALPHA, w, h, 32, RECORD_RED, RECORD_GREEN, RECORD_BLUE, RECORD_ALPHA);
    ASSERT_NE(plain, nullptr);
    // Starts after the 12 header bytes.
    copyPixelRows(static_cast<uint8_t*>(plain->pixels), plain->pitch, record.data() + 12, w, h, 4, false);
    SDL_Surface* converted = SDL_DisplayFormatAlpha(plain);
    ASSERT_NE(converted, nullptr);

    // Colours are compared after each has been unpacked through its own surface's format, so the
    // two frames may lay out their words differently and still match.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Uint8 a[4], b[4];
            const Uint32* p =
                reinterpret_cast<const Uint32*>(static_cast<uint8_t*>(sprite.frames[0]->pixels) +
                                                y * sprite.frames[0]->pitch) +
                x;
            const Uint32* q = reinterpret_cast<const Uint32*>(static_cast<uint8_t*>(converted->pixels) +
                                                              y * converted->pitch) +
                              x;
            SDL_GetRGBA(*p, sprite.frames[0]->format, &a[0], &a[1], &a[2], &a[3]);
            SDL_GetRGBA(*q, converted->format, &b[0], &b[1], &b[2], &b[3]);
            ASSERT_EQ(std::memcmp(a, b, 4), 0) << x << "," << y;
        }
    }
    SDL_Surface* mine = screenLike();
    SDL_Surface* theirs = screenLike();
    // A background with no zero channel, so that partly clear pixels show in the blend.
    fillRGB(mine, 0x336699);
    fillRGB(theirs, 0x336699);
    SDL_Rect at = {10, 20, 0, 0};
    // SDL writes the clipped rectangle back into the one it is given, so each blit needs its own.
    SDL_Rect at2 = at;
    SDL_BlitSurface(sprite.frames[0], nullptr, mine, &at);
    SDL_BlitSurface(converted, nullptr, theirs, &at2);
    EXPECT_EQ(pixelsOf(mine), pixelsOf(theirs));
    SDL_FreeSurface(mine);
    SDL_FreeSurface(theirs);
    SDL_FreeSurface(converted);
    SDL_FreeSurface(plain);
}

TEST(FastPictures, TheRecordStreamHandsOverEachRecordWithTheWholeReadsAnimationSteps) {
    initHeadlessVideo();
    const std::string dir = makeTempDir();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // The third record is two zero bytes, a sprite without frames: it must come out as a record of
    // its own and not be skipped or joined to the next. The four take 812, 96, 2 and 336 bytes.
    std::vector<std::vector<uint8_t>> records = {
        alphaRecord(20, 10), alphaRecord(3, 7), {0, 0}, alphaRecord(9, 9)};
    std::vector<uint8_t> file;
    for (const auto& r : records) file.insert(file.end(), r.begin(), r.end());
    writeGz("pictures.gz", file);

    // The counter runs on for the whole process, so only differences mean anything.
    int32_t before = loadingTickCalls;
    uint8_t* whole = nullptr;
    ASSERT_EQ(loadFile("pictures", whole), static_cast<int32_t>(file.size()));
    delete[] whole;
    const int32_t wholeTicks = loadingTickCalls - before;
    // With no steps at all, the comparison at the end would prove nothing.
    ASSERT_GT(wholeTicks, 0);

    before = loadingTickCalls;
    RecordStream stream;
    ASSERT_TRUE(stream.open("pictures"));
    for (const auto& r : records) {
        ASSERT_TRUE(stream.next());
        EXPECT_EQ(std::vector<uint8_t>(stream.data(), stream.data() + stream.length()), r);
    }
    // Before the ticks are compared, as the steps of open, next and finish together must add up to
    // those of the whole read.
    EXPECT_TRUE(stream.finish());
    EXPECT_EQ(loadingTickCalls - before, wholeTicks);
}

TEST(FastPictures, ADamagedStreamIsReportedAsTheWholeReadReportsIt) {
    initHeadlessVideo();
    const std::string dir = makeTempDir();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    std::vector<uint8_t> file = alphaRecord(40, 40);
    writeGz("pictures.gz", file);
    // Cut the compressed file in the middle of its data.
    FILE* f = std::fopen("pictures.gz", "rb");
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> packed(1 << 16);
    // The buffer is larger than the packed picture, whose 6412 bytes unpacked are far below 65536,
    // so one read takes the whole file.
    packed.resize(std::fread(packed.data(), 1, packed.size(), f));
    std::fclose(f);
    f = std::fopen("pictures.gz", "wb");
    std::fwrite(packed.data(), 1, packed.size() / 2, f);
    std::fclose(f);

    testing::internal::CaptureStderr();
    RecordStream stream;
    // Opening still succeeds, since the start of the file is intact; the cut only shows when the
    // data runs out inside the record.
    ASSERT_TRUE(stream.open("pictures"));
    EXPECT_FALSE(stream.next());
    const std::string message = testing::internal::GetCapturedStderr();
    // rfind from position 0 tests the beginning of the message only. What follows is zlib's own
    // text, which is left free.
    EXPECT_EQ(message.rfind("ERREUR de lecture du fichier 'pictures'\ngzread: ", 0), 0u) << message;
}

TEST(FastPictures, RestoresCopyTheCanvasPixelsTheResetShowed) {
    installTestSpriteBank();
    SDL_Surface* canvas = SpriteBank[SPRITE_MENU_CANVAS].frames[0];
    // Canvases have 24 bits per pixel, unlike the screen, so showing one takes a conversion.
    ASSERT_EQ(canvas->format->BitsPerPixel, 24);
    // A canvas of every shade, so that the conversion to 16 bits matters.
    SDL_LockSurface(canvas);
    for (int y = 0; y < canvas->h; ++y) {
        uint8_t* row = static_cast<uint8_t*>(canvas->pixels) + y * canvas->pitch;
        for (int x = 0; x < canvas->w * 3; ++x) row[x] = static_cast<uint8_t>(x * 7 + y * 13);
    }
    SDL_UnlockSurface(canvas);
    drawLists[0].reset(SPRITE_MENU_CANVAS);
    // Taken straight after the reset, with nothing drawn over the canvas yet: this is the picture
    // a restore must bring back.
    const std::vector<uint8_t> shown = pixelsOf(LogicalScreen);

    drawLists[0].pushFrame(SPRITE_POINTER, 0, 123, 234);
    // Running left, the float steps of this line overshoot its far end.
    drawLists[0].pushLine(300, 200, 280, 210);
    // Makes sure the frame and the line did mark the screen, or the restore would have nothing to
    // undo.
    EXPECT_NE(pixelsOf(LogicalScreen), shown);
    drawLists[0].restore(SPRITE_MENU_CANVAS);
    EXPECT_EQ(pixelsOf(LogicalScreen), shown);

    // A canvas composed anew is shown and restored anew after its reset.
    fillRGB(canvas, 0x208040);
    drawLists[0].reset(SPRITE_MENU_CANVAS);
    drawLists[0].pushFrame(SPRITE_POINTER, 0, 123, 234);
    drawLists[0].restore(SPRITE_MENU_CANVAS);
    // The pointer covered the first point and nothing was drawn at (5, 5). On a canvas of one
    // colour the two agree only if the restore used the new canvas. They are compared with each
    // other and not with 0x208040, which may be rounded on a 16-bit screen.
    EXPECT_EQ(pixelRGB(LogicalScreen, 123, 234), pixelRGB(LogicalScreen, 5, 5));
}

TEST(FastPictures, ALineRunningLeftStaysInsideTheBoxOfItsEnds) {
    initHeadlessVideo();
    fillRGB(LogicalScreen, 0);
    drawLine(300, 200, 280, 210);
    // Looks a few pixels beyond the box, which spans x 280 to 300 and y 200 to 210, on every side.
    for (int y = 195; y <= 215; ++y) {
        for (int x = 270; x <= 305; ++x) {
            const bool inBox = x >= 280 && x <= 300 && y >= 200 && y <= 210;
            if (!inBox) {
                ASSERT_EQ(pixelRGB(LogicalScreen, x, y), 0u) << x << "," << y;
            }
        }
    }
    // A line that drew nothing would also stay inside its box.
    EXPECT_NE(pixelRGB(LogicalScreen, 300, 200), 0u);
}

namespace {
// Alphas that put every kind of run side by side, with the edges of each
// kind (7 and 8 around clear, 247 and 248 around opaque).
constexpr uint8_t MIXED_ALPHAS[] = {0,   0,   0,   255, 255, 255, 128, 3, 8,  7,
                                    248, 247, 255, 0,   64,  255, 255, 0, 200};

// The same header and colours as alphaRecord, but the 19 alphas repeat along the row and move on
// by 3 with each row. Row 0 starts with a clear run, row 1 with an opaque one, row 2 with the
// half-clear 128, so runs meet the frame's edges and the clips in many ways.
std::vector<uint8_t> mixedAlphaRecord(int w, int h) {
    std::vector<uint8_t> r;
    put16(r, 1);
    for (int v : {w, h, w / 3, h / 2, 4}) put16(r, v);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int i = y * w + x;
            r.push_back(static_cast<uint8_t>(i * 37));
            r.push_back(static_cast<uint8_t>(i * 11 + 5));
            r.push_back(static_cast<uint8_t>(255 - i * 3));
            r.push_back(MIXED_ALPHAS[(x + 3 * y) % sizeof MIXED_ALPHAS]);
        }
    }
    return r;
}
}  // namespace

// A picture drawn only on the screen keeps its frames with alpha in their
// 16-bit form alone; drawn anywhere on the screen, clipped at any edge, that
// form gives the very pixels SDL gives from the whole 32-bit frame.
TEST(FastPictures, AFrameKeptForTheScreenAloneDrawsWhatSdlDrawsFromTheWholeFrame) {
    initHeadlessVideo();
    // Without this the decoder has no 16-bit form to keep, and the comparison below would not
    // apply.
    ASSERT_TRUE(screenFramesApply());
    const int w = 37, h = 11;
    const std::vector<uint8_t> record = mixedAlphaRecord(w, h);
    Sprite form, whole;
    int32_t position = 0;
    ASSERT_EQ(decodeSpriteRecord(form, record.data(), static_cast<int32_t>(record.size()), position, true),
              DECODE_OK);
    // Decoding moves the position past the record, so the second decoding must start from 0 again.
    position = 0;
    ASSERT_EQ(decodeSpriteRecord(whole, record.data(), static_cast<int32_t>(record.size()), position, false),
              DECODE_OK);
    ASSERT_TRUE(isScreenFrame(form, 0));
    // The 32-bit surface is not kept at all: code that reads frames directly has to ask
    // isScreenFrame first.
    EXPECT_EQ(form.frames[0], nullptr);
    ASSERT_NE(whole.frames[0], nullptr);
    EXPECT_FALSE(isScreenFrame(whole, 0));

    // Where the frame's placing point goes, and the part of the surface that may be written.
    struct Place {
        int x, y;
        SDL_Rect clip;
    };
    const SDL_Rect all = {0, 0, 64, 64};
    // The placing point lies at (12, 5) in the frame. At x 2 the frame starts at -10 and loses ten
    // columns; at x 60 it runs past the right edge, at y 1 and y 62 past the top and bottom, and
    // at x -40 it is wholly outside. The clips then cut inside the frame, down to two rows, one
    // column and nothing.
    const Place places[] = {
        {20, 30, all},
        {2, 30, all},
        {60, 30, all},
        {20, 1, all},
        {20, 62, all},
        {-40, 30, all},
        {20, 30, {15, 28, 9, 4}},
        {20, 30, {0, 31, 64, 2}},
        {12, 5, {13, 0, 1, 64}},
        {30, 40, {0, 0, 0, 0}},
    };
    SDL_Surface* mine = screenLike();
    SDL_Surface* theirs = screenLike();
    for (const Place& place : places) {
        SCOPED_TRACE(::testing::Message() << place.x << "," << place.y);
        // Both start afresh, or pixels left by the place before could mask a difference.
        fillRGB(mine, 0x336699);
        fillRGB(theirs, 0x336699);
        SDL_Rect clip = place.clip;
        SDL_SetClipRect(mine, &clip);
        SDL_SetClipRect(theirs, &clip);
        // Returns 0 also where clipping leaves nothing to draw.
        EXPECT_EQ(drawFrame(form, place.x, place.y, 0, mine), 0);
        // SDL knows nothing of the placing point, so it is taken off by hand: (20, 30) becomes the
        // corner (8, 25).
        SDL_Rect at = {static_cast<Sint16>(place.x - w / 3), static_cast<Sint16>(place.y - h / 2), 0, 0};
        SDL_UpperBlit(whole.frames[0], nullptr, theirs, &at);
        EXPECT_EQ(pixelsOf(mine), pixelsOf(theirs));
    }
    // Nowhere but on a 565 picture: a 24-bit canvas gets nothing from it.
    SDL_Surface* canvas = SDL_CreateRGBSurface(0, 64, 64, 24, 0xFF, 0xFF00, 0xFF0000, 0);
    fillRGB(canvas, 0x336699);
    EXPECT_EQ(drawFrame(form, 20, 30, 0, canvas), -1);
    // This point lies within the frame's area, so any drawing there could show; 24 bits hold the
    // colour exactly.
    EXPECT_EQ(pixelRGB(canvas, 20, 30), 0x336699u);
    SDL_FreeSurface(canvas);
    SDL_FreeSurface(mine);
    SDL_FreeSurface(theirs);
}

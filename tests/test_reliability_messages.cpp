// What the game says and does when a file it reads is damaged, where the
// plain reading of the rules would mislead or strand the player.
#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "data/data.h"
#include "gfx/gfx.h"
#include "support/harness.h"

namespace {

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> compressed(size_t length) {
    std::vector<uint8_t> content(length);
    for (size_t i = 0; i < length; ++i) {
        content[i] = static_cast<uint8_t>(i * 31 + i / 7);
    }
    gzFile f = gzopen("whole.gz", "w");
    gzwrite(f, content.data(), static_cast<unsigned>(length));
    gzclose(f);
    return readBytes("whole.gz");
}

// A copied file that stopped midway is a damaged stream: zlib knows why,
// while errno still holds whatever failed last ("No such file or
// directory" from the search along the data path).
TEST(ReliabilityMessages, ACompressedFileCutShortSaysSoInsteadOfAStaleSystemError) {
    ASSERT_EQ(chdir(makeTempDir().c_str()), 0);
    std::vector<uint8_t> packed = compressed(20000);
    packed.resize(packed.size() / 2);
    writeBytes("cut.dat.gz", packed);
    errno = ENOENT;
    uint8_t* buffer = nullptr;
    testing::internal::CaptureStderr();
    EXPECT_EQ(loadFile("cut.dat", buffer), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERREUR de lecture du fichier 'cut.dat'\ngzread: unexpected end of file\n");
    EXPECT_EQ(buffer, nullptr);
}

TEST(ReliabilityMessages, ACorruptedCompressedFileNamesTheCorruption) {
    ASSERT_EQ(chdir(makeTempDir().c_str()), 0);
    std::vector<uint8_t> packed = compressed(20000);
    packed[packed.size() - 6] ^= 0x5A;  // the checksum of the content
    writeBytes("bad.dat.gz", packed);
    errno = ENOENT;
    uint8_t* buffer = nullptr;
    testing::internal::CaptureStderr();
    EXPECT_EQ(loadFile("bad.dat", buffer), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERREUR de lecture du fichier 'bad.dat'\ngzread: incorrect data check\n");
}

// A chosen language whose word pictures are damaged would leave every menu
// without a word; the game asks for the language again instead, as at a
// first start, and the other pictures are all there.
TEST(ReliabilityMessages, DamagedWordPicturesOfTheChosenLanguageBringTheLanguageScreenBack) {
    initHeadlessVideo();
    const std::string data = makeTempDir();
    std::filesystem::copy(NAVRO_GAMEDATA_DIR, data, std::filesystem::copy_options::recursive);
    ASSERT_EQ(chdir(data.c_str()), 0);
    std::strcpy(baseDirectory, data.c_str());
    preferences.language = 0;
    ASSERT_TRUE(loadGraphics());
    ASSERT_EQ(preferences.language, 0);
    const std::string chosen = LanguageNames[0];
    ASSERT_EQ(SpriteBank[SPRITE_WORD_PLAY].frameCount, 1);

    std::vector<uint8_t> packed = readBytes(data + chosen + ".gz");
    packed.resize(packed.size() / 3);
    writeBytes(data + chosen + ".gz", packed);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(loadGraphics());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind("ERREUR de lecture du fichier '" + data + chosen + "'\n", 0), 0u) << said;
    EXPECT_EQ(preferences.language, -1);
    EXPECT_EQ(SpriteBank[SPRITE_LANGUAGE_NAMES].frameCount, 1);
    EXPECT_GT(SpriteBank[SPRITE_LOCOMOTIVE].frameCount, 0);
    baseDirectory[0] = '\0';
    destroySpriteBank();
    std::filesystem::remove_all(data);
}

}  // namespace

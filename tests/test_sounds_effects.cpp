// The nine effects as the build writes them: plain 16-bit mono PCM WAV at
// the device's rate, of a length that fits their event, evenly loud and
// never clipping.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "synth.h"

namespace {

// A file that can't be opened gives an empty vector, not an error; the size check in SetUp turns
// that into a failure.
std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The caller must make sure that four bytes follow at. The top byte is widened to unsigned before
// its shift, since 0x80 or more shifted by 24 doesn't fit a signed int.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

uint16_t le16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

struct EffectCase {
    const char* file;
    double minSeconds;
    double maxSeconds;
};

const EffectCase EFFECTS[] = {
    {"clic.wav", 0.02, 0.08}, {"speed.wav", 0.3, 1.0},  {"crash.wav", 0.6, 1.6},
    {"end.wav", 0.6, 1.6},    {"lose.wav", 0.8, 2.0},   {"etire.wav", 0.3, 0.9},
    {"wagon.wav", 0.2, 0.6},  {"reduit.wav", 0.3, 0.9}, {"live.wav", 0.4, 1.2},
};

// 12 bytes of RIFF and WAVE tags, 24 of the fmt chunk and 8 of the data chunk's head; the samples
// start right after.
constexpr size_t WAV_HEADER = 44;

class EffectFileTest : public ::testing::TestWithParam<EffectCase> {
protected:
    void SetUp() override {
        bytes = readBytes(std::string(NAVRO_GAMEDATA_DIR) + "Sounds/" + GetParam().file);
        // A fatal failure here makes GoogleTest skip the test body, so the header checks can index
        // the first 44 bytes.
        ASSERT_GT(bytes.size(), WAV_HEADER);
        for (size_t at = WAV_HEADER; at + 1 < bytes.size(); at += 2) {
            samples.push_back(static_cast<int16_t>(le16(bytes, at)));
        }
    }
    std::vector<uint8_t> bytes;
    std::vector<int16_t> samples;
};

TEST_P(EffectFileTest, IsPlainSixteenBitMonoAtTheDeviceRate) {
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    // The RIFF size leaves out its own tag and size field, hence 8 less than the file.
    EXPECT_EQ(le32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(le32(bytes, 16), 16u);
    EXPECT_EQ(le16(bytes, 20), 1u);  // PCM
    EXPECT_EQ(le16(bytes, 22), 1u);  // mono
    EXPECT_EQ(le32(bytes, 24), 22050u);
    // Bytes per second: 22050 samples of 2 bytes each.
    EXPECT_EQ(le32(bytes, 28), 44100u);
    EXPECT_EQ(le16(bytes, 32), 2u);
    EXPECT_EQ(le16(bytes, 34), 16u);
    EXPECT_EQ(std::memcmp(bytes.data() + 36, "data", 4), 0);
    EXPECT_EQ(le32(bytes, 40), bytes.size() - WAV_HEADER);
    double seconds = static_cast<double>(samples.size()) / 22050.0;
    EXPECT_GE(seconds, GetParam().minSeconds);
    EXPECT_LE(seconds, GetParam().maxSeconds);
}

TEST_P(EffectFileTest, StaysBelowFullScaleAndEndsInSilence) {
    int peak = 0;
    for (int16_t s : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    EXPECT_LT(peak, 32000);
    EXPECT_GT(peak, 4000);
    // The last sample may be at most 64 of 32767 from zero, about 0.2 percent, so that the sound
    // doesn't stop with a step.
    EXPECT_LE(std::abs(static_cast<int>(samples.back())), 64);
}

TEST_P(EffectFileTest, IsAsLoudAsTheOthers) {
    soundgen::Buffer buffer;
    for (int16_t s : samples) {
        buffer.push_back(s / 32767.0f);
    }
    float rms = soundgen::loudestRms(buffer, 1102);
    // The click is meant to sit 5 dB under the rest.
    double target = std::string(GetParam().file) == "clic.wav" ? 0.2 * std::pow(10.0, -5.0 / 20.0) : 0.2;
    // Level relative to the target: 0 dB when they match. For the target 0.2 the limits below let
    // through about 0.1 to 0.224; the click's target is about 0.112. A silent file gives minus
    // infinity and fails the lower limit.
    double db = 20.0 * std::log10(rms / target);
    EXPECT_GT(db, -6.0);
    EXPECT_LT(db, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Sounds, EffectFileTest, ::testing::ValuesIn(EFFECTS),
                         [](const ::testing::TestParamInfo<EffectCase>& param) {
                             // GoogleTest allows no dot in a test name, so clic.wav becomes clic.
                             std::string name = param.param.file;
                             return name.substr(0, name.find('.'));
                         });

TEST(WavWriter, WritesTheCanonicalHeaderAndLittleEndianSamples) {
    std::vector<uint8_t> bytes = soundgen::wavBytes({1, -2, 0x1234}, 22050);
    // Three samples make 6 data bytes, so the RIFF size is 36 + 6 = 42. 22050 is 0x5622 and is
    // stored as 0x22, 0x56; -2 becomes 0xFE, 0xFF.
    const uint8_t expected[] = {
        'R', 'I', 'F', 'F', 42,  0,   0, 0,    'W',  'A', 'V', 'E',  'f',  'm',  't',  ' ',  16,
        0,   0,   0,   1,   0,   1,   0, 0x22, 0x56, 0,   0,   0x44, 0xAC, 0,    0,    2,    0,
        16,  0,   'd', 'a', 't', 'a', 6, 0,    0,    0,   1,   0,    0xFE, 0xFF, 0x34, 0x12,
    };
    ASSERT_EQ(bytes.size(), sizeof expected);
    EXPECT_EQ(std::memcmp(bytes.data(), expected, sizeof expected), 0);
}

// The scale is 32767 both ways, so the lowest value is -32767, not -32768; 0.5 gives 16383.5,
// which rounds up to 16384.
TEST(WavWriter, ClampsInsteadOfWrappingAround) {
    std::vector<int16_t> pcm = soundgen::toPcm16({2.0f, -3.0f, 0.5f});
    EXPECT_EQ(pcm[0], 32767);
    EXPECT_EQ(pcm[1], -32767);
    EXPECT_EQ(pcm[2], 16384);
}

}  // namespace

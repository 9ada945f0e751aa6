// The last stage of the mix, on the audio thread: every sound enters the
// mixer at half its level, so that the tune and two effects at their peaks
// still add up under full scale, and this stage doubles the sum back,
// holding it under the ceiling where several loud moments meet.
#include <cstdlib>

#include "audio/audio_local.h"

namespace {

constexpr int32_t UNITY_GAIN = 1 << LIMITER_GAIN_BITS;
constexpr int32_t RELEASE_ROUNDING = (1 << LIMITER_RELEASE_SHIFT) - 1;

// A sample doubled back, whole.
int32_t madeUp(int16_t sample) { return static_cast<int32_t>(sample) * MIX_MAKEUP_FACTOR; }

}  // namespace

void limitSamples(MixLimiter& limiter, int16_t* samples, int count) {
    int32_t gain = limiter.gain;
    for (int i = 0; i < count; ++i) {
        const int32_t sample = madeUp(samples[i]);
        const int32_t magnitude = std::abs(sample);
        // The gain drops at once on a sample that would pass the ceiling,
        // and comes back gently, so a loud moment is held down whole
        // instead of being cut at its peaks.
        if ((static_cast<int64_t>(magnitude) * gain >> LIMITER_GAIN_BITS) > MIX_CEILING) {
            gain = static_cast<int32_t>((static_cast<int64_t>(MIX_CEILING) << LIMITER_GAIN_BITS) / magnitude);
        }
        // Scaled as a magnitude, so that a negative sample is not rounded
        // away from zero past the ceiling.
        const int32_t scaled =
            static_cast<int32_t>(static_cast<int64_t>(magnitude) * gain >> LIMITER_GAIN_BITS);
        samples[i] = static_cast<int16_t>(sample < 0 ? -scaled : scaled);
        // Rounded up, so that it reaches unity again rather than stopping
        // just under it.
        gain += (UNITY_GAIN - gain + RELEASE_ROUNDING) >> LIMITER_RELEASE_SHIFT;
    }
    limiter.gain = gain;
}

void limitMix(void* limiter, Uint8* stream, int bytes) {
    limitSamples(*static_cast<MixLimiter*>(limiter), reinterpret_cast<int16_t*>(stream),
                 bytes / static_cast<int>(sizeof(int16_t)));
}

// The mix's limiter: what was mixed at half level comes back at full level, and however many
// clips add up, nothing passes full scale.
#include "platform/sdl/limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kRate = 44100;

// A stereo tone of `frames` frames at `level` of full scale, as the mixer hands it over.
std::vector<int16_t> Tone(int frames, float level) {
    std::vector<int16_t> out(size_t(frames) * 2);
    for (int f = 0; f < frames; ++f) {
        const auto v = int16_t(std::lround(32767 * level * std::sin(f * 0.05)));
        out[2 * f] = out[2 * f + 1] = v;
    }
    return out;
}

int Peak(const std::vector<int16_t>& s) {
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    return peak;
}

}  // namespace

TEST(Limiter, AQuietMixComesBackAtFullLevelUntouched) {
    platform::Limiter limiter(kRate, 2);
    std::vector<int16_t> mix = Tone(4096, 0.2f);  // one clip at -9 dBFS, mixed at half level
    const std::vector<int16_t> in = mix;
    limiter.Process(mix.data(), 4096);
    for (size_t i = 0; i < mix.size(); ++i) ASSERT_EQ(mix[i], int16_t(2 * in[i])) << i;
    EXPECT_FLOAT_EQ(limiter.Gain(), 1.f);
}

TEST(Limiter, ManyClipsAtOnceNeverPassFullScaleAndTheGainRecovers) {
    platform::Limiter limiter(kRate, 2);
    for (float level : {0.6f, 0.9f, 1.0f}) {  // what several clips add up to at half level
        std::vector<int16_t> loud = Tone(2048, level);
        limiter.Process(loud.data(), 2048);
        EXPECT_LE(Peak(loud), 32767) << level;
        EXPECT_GE(Peak(loud), 32000) << "the loud part keeps its level: " << level;
    }
    EXPECT_LT(limiter.Gain(), 0.6f);
    std::vector<int16_t> quiet = Tone(kRate, 0.1f);  // a second of quiet afterwards
    limiter.Process(quiet.data(), kRate);
    EXPECT_GT(limiter.Gain(), 0.99f);
}

#include "platform/sdl/limiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {
namespace {
// The gain climbs back to 1 over about a quarter of a second once the loud part has passed.
constexpr float kReleaseSeconds = 0.25f;
constexpr float kFullScale = 32767;
}  // namespace

Limiter::Limiter(int sampleRate, int channels)
    : channels_(std::max(1, channels)),
      release_(1 - std::exp(-1 / (kReleaseSeconds * float(std::max(1, sampleRate))))) {}

void Limiter::Process(int16_t* samples, int frames) {
    for (int f = 0; f < frames; ++f) {
        int16_t* frame = samples + f * channels_;
        int peak = 0;
        for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::abs(int(frame[c])));
        const float wanted = float(peak) * kMakeUp;
        // Down at once when this frame would pass full scale, back up slowly after.
        const float allowed = wanted > kFullScale ? kFullScale / wanted : 1.f;
        gain_ = allowed < gain_ ? allowed : gain_ + (1 - gain_) * release_;
        gain_ = std::min(gain_, allowed);
        const float g = gain_ * kMakeUp;
        for (int c = 0; c < channels_; ++c) {
            const float v = std::round(float(frame[c]) * g);
            frame[c] = int16_t(std::clamp(v, -kFullScale - 1, kFullScale));
        }
    }
}

}  // namespace platform

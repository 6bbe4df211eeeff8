#pragma once
// The last step of the sound mix: every clip is mixed at half level, so that many of them
// starting together still add up below full scale, and the sum is brought back up here by
// a gain that drops at once wherever the result would pass full scale and recovers slowly.
// The mix is therefore as loud as before and never clips, whatever plays at once.
#include <cstdint>

namespace platform {

class Limiter {
  public:
    // The level clips are mixed at (a fraction of full), and what this brings the mix back up by.
    static constexpr float kMixLevel = 0.5f;
    static constexpr float kMakeUp = 1 / kMixLevel;

    // `sampleRate` in frames per second; `channels` interleaved in every frame.
    Limiter(int sampleRate, int channels);

    // Processes `frames` frames of interleaved 16-bit samples in place.
    void Process(int16_t* samples, int frames);
    int Channels() const { return channels_; }

    // The gain in force (1 when nothing was too loud lately).
    float Gain() const { return gain_; }

  private:
    int channels_;
    float release_;  // per frame: how far the gain climbs back towards 1
    float gain_ = 1;
};

}  // namespace platform

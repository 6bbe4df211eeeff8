#pragma once
// The game's one random source. Seeded from the system in play and from --seed in tests, so
// a run can be replayed exactly. Every random draw of the game goes through it.
#include <cstdint>
#include <random>
#include <vector>

namespace platform {

class Random {
  public:
    explicit Random(uint64_t seed) : gen_(seed) {}
    static uint64_t SystemSeed();

    void Reseed(uint64_t seed) { gen_.seed(seed); }
    // Uniform float in [lo, hi] (both ends included, as game engines do for floats).
    float Range(float lo, float hi);
    // Uniform integer in [lo, hiExclusive).
    int RangeInt(int lo, int hiExclusive);
    uint32_t Next() { return static_cast<uint32_t>(gen_()); }

  private:
    std::mt19937_64 gen_;
};

}  // namespace platform

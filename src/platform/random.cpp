#include "platform/random.h"

#include <chrono>

namespace platform {

uint64_t Random::SystemSeed() {
    std::random_device device;
    const uint64_t hardware = (uint64_t(device()) << 32) ^ device();
    const uint64_t now = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    return hardware ^ (now * 0x9E3779B97F4A7C15ull);
}

float Random::Range(float lo, float hi) {
    // 53 random bits over 2^53 - 1 steps: both 0 and 1 can come out, so both ends are included.
    const double unit = double(gen_() >> 11) / double((1ull << 53) - 1);
    return float(lo + (double(hi) - double(lo)) * unit);
}

int Random::RangeInt(int lo, int hiExclusive) {
    if (hiExclusive <= lo) return lo;
    // Our own rejection sampling rather than std::uniform_int_distribution, whose output
    // differs between standard libraries: a seed must replay the same game everywhere.
    const uint64_t span = uint64_t(int64_t(hiExclusive) - int64_t(lo));
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t draw;
    do {
        draw = gen_();
    } while (draw >= limit);
    return int(int64_t(lo) + int64_t(draw % span));
}

}  // namespace platform

#pragma once
// A LIKE pattern compiled once into a bit-parallel automaton: matching walks the text once,
// each character costing one AND, one shift and one OR per 64 pattern characters, however the
// pattern mixes '%', '_' and letters. Nothing backtracks, so no pattern can make it quadratic.
#include <cstdint>
#include <string_view>
#include <vector>

namespace roomserver {

class LikePattern {
  public:
    explicit LikePattern(std::string_view pattern);

    // Adds the work done (machine words touched) to `work`.
    bool Matches(std::string_view text, uint64_t& work) const;

  private:
    const uint64_t* MaskOf(std::string_view character) const;

    std::size_t words_ = 1;            // 64-bit words per state set
    std::size_t accept_ = 0;           // the state reached when every pattern character matched
    std::vector<uint64_t> selfLoops_;  // states followed by '%': they stay on any character
    // Per distinct pattern character: states it may enter. Mask 0 is '_' alone (any character).
    std::vector<uint64_t> masks_;
    uint16_t ascii_[128] = {};  // ASCII character (lower-cased) -> its mask
    struct Wide {
        uint32_t key;
        uint16_t mask;
    };
    std::vector<Wide> wide_;  // other characters, sorted by key
};

}  // namespace roomserver

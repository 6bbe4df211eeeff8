#include "like_pattern.h"

#include <algorithm>

namespace roomserver {

namespace {

// One character: a byte and the UTF-8 continuation bytes after it (at most three), so '_'
// takes a whole character. Returns its length.
std::size_t CharLength(std::string_view text, std::size_t i) {
    std::size_t n = 1;
    while (n < 4 && i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

uint32_t KeyOf(std::string_view character) {
    uint32_t key = 0;
    for (char c : character) key = (key << 8) | static_cast<unsigned char>(c);
    return key;
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

void SetBit(uint64_t* mask, std::size_t bit) {
    mask[bit / 64] |= uint64_t{1} << (bit % 64);
}

}  // namespace

LikePattern::LikePattern(std::string_view pattern) {
    // State i: the first i non-'%' pattern characters matched.
    struct Step {
        bool any;
        std::string_view character;
    };
    std::vector<Step> steps;
    std::vector<std::size_t> loops;  // states that a '%' follows
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern[i] == '%') {
            if (loops.empty() || loops.back() != steps.size()) loops.push_back(steps.size());
            ++i;
        } else if (pattern[i] == '_') {
            steps.push_back({true, {}});
            ++i;
        } else {
            std::size_t n = CharLength(pattern, i);
            steps.push_back({false, pattern.substr(i, n)});
            i += n;
        }
    }
    accept_ = steps.size();
    words_ = accept_ / 64 + 1;
    selfLoops_.assign(words_, 0);
    for (std::size_t s : loops) SetBit(selfLoops_.data(), s);

    // Mask 0 holds the '_' steps; every distinct character gets a copy of it plus its own steps.
    masks_.assign(words_, 0);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].any) SetBit(masks_.data(), i + 1);
    }
    auto maskFor = [&](std::string_view character) -> uint16_t {
        if (character.size() == 1 && static_cast<unsigned char>(character[0]) < 128) {
            uint16_t& slot = ascii_[static_cast<unsigned char>(Lower(character[0]))];
            if (slot == 0) {
                slot = static_cast<uint16_t>(masks_.size() / words_);
                masks_.insert(masks_.end(), masks_.begin(), masks_.begin() + words_);
            }
            return slot;
        }
        uint32_t key = KeyOf(character);
        auto it = std::lower_bound(wide_.begin(), wide_.end(), key,
                                   [](const Wide& w, uint32_t k) { return w.key < k; });
        if (it != wide_.end() && it->key == key) return it->mask;
        auto index = static_cast<uint16_t>(masks_.size() / words_);
        masks_.insert(masks_.end(), masks_.begin(), masks_.begin() + words_);
        wide_.insert(it, Wide{key, index});
        return index;
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].any) continue;
        std::size_t index = maskFor(steps[i].character);
        SetBit(masks_.data() + index * words_, i + 1);
    }
    // An ASCII letter matches either case: upper-case text looks up the lower-case mask.
    for (char c = 'A'; c <= 'Z'; ++c) ascii_[static_cast<unsigned char>(c)] = ascii_[c - 'A' + 'a'];
}

const uint64_t* LikePattern::MaskOf(std::string_view character) const {
    if (character.size() == 1 && static_cast<unsigned char>(character[0]) < 128)
        return masks_.data() + ascii_[static_cast<unsigned char>(character[0])] * words_;
    uint32_t key = KeyOf(character);
    auto it = std::lower_bound(wide_.begin(), wide_.end(), key,
                               [](const Wide& w, uint32_t k) { return w.key < k; });
    std::size_t index = (it != wide_.end() && it->key == key) ? it->mask : 0;
    return masks_.data() + index * words_;
}

bool LikePattern::Matches(std::string_view text, uint64_t& work) const {
    // The set of states reached so far, one bit per state; small patterns stay on the stack.
    uint64_t small[8];
    std::vector<uint64_t> large;
    uint64_t* state = small;
    if (words_ > 8) {
        large.assign(words_, 0);
        state = large.data();
    } else {
        std::fill(small, small + words_, 0);
    }
    state[0] = 1;
    std::size_t steps = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = CharLength(text, i);
        const uint64_t* mask = MaskOf(text.substr(i, n));
        i += n;
        ++steps;
        uint64_t carry = 0, any = 0;
        for (std::size_t w = 0; w < words_; ++w) {
            uint64_t s = state[w];
            uint64_t next = (((s << 1) | carry) & mask[w]) | (s & selfLoops_[w]);
            carry = s >> 63;
            state[w] = next;
            any |= next;
        }
        if (any == 0) break;  // no way left to match
    }
    work += 1 + steps * words_;
    return (state[accept_ / 64] >> (accept_ % 64)) & 1;
}

}  // namespace roomserver

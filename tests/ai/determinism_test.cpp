// The games a seed plays are pinned: every card laid in four simulated minutes of play at a
// few fixed seeds, hashed, must give the stored value. A change of compiler, of the physics
// library or of the floating-point path that moves a single card shows here.
//
// When a change of the rules or the computer's play is meant to change the games, run this
// test, check the games still look right (--selfplay), and store the new value it prints.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "support/headless_game.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/table_events.h"

namespace {

// FNV-1a over the laid cards: which card, into which place, in order.
struct MoveHash {
    std::uint64_t value = 14695981039346656037ull;
    int moves = 0;
    void Add(std::int32_t n) {
        for (int i = 0; i < 4; ++i) {
            value ^= std::uint64_t((n >> (8 * i)) & 0xff);
            value *= 1099511628211ull;
        }
    }
};

MoveHash PlaySeed(std::uint64_t seed) {
    support::HeadlessGame h(
        support::HeadlessSetup{.seed = seed, .options = {.autoplay = true, .play = true}});
    MoveHash hash;
    Subscription watch = h.game.events().Subscribe<CardAdded>([&](const CardAdded& e) {
        hash.Add(e.card->CardID);
        hash.Add(static_cast<std::int32_t>(e.slot->SlotType));
        ++hash.moves;
    });
    h.game.Start();
    h.Run(240);
    return hash;
}

}  // namespace

TEST(Determinism, FixedSeedsPlayThePinnedGames) {
    constexpr std::uint64_t kPinned = 0x1d55e704a4832fbbull;
    MoveHash all;
    for (std::uint64_t seed : {1ull, 7ull, 515ull}) {
        const MoveHash one = PlaySeed(seed);
        ASSERT_GT(one.moves, 100) << "seed " << seed << " laid too few cards to pin anything";
        all.Add(static_cast<std::int32_t>(one.value));
        all.Add(static_cast<std::int32_t>(one.value >> 32));
    }
    char printed[32];
    std::snprintf(printed, sizeof printed, "0x%016llxull",
                  static_cast<unsigned long long>(all.value));
    EXPECT_EQ(all.value, kPinned) << "the fixed seeds now play other games; their hash is "
                                  << printed;
}

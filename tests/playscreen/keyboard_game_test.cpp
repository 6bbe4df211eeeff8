// The whole game by keyboard, and the glowing places against the table's own drops.
#include <gtest/gtest.h>

#include <set>

#include "keyboard_fixture.h"
#include "playscreen/legal_places.h"
#include "settings/game_settings.h"

namespace {

constexpr int kLongestGameSteps = 30 * 60 * 4;  // 30 simulated minutes of 0.25 s steps

TEST(KeyboardGame, AWholeGameAgainstTheComputerByKeysAloneReachesAResult) {
    for (uint64_t seed : {3u, 11u}) {
        SCOPED_TRACE(seed);
        KeyboardGame g(seed);
        bool swapped = false;
        for (int i = 0; i < kLongestGameSteps && g.Step(); ++i) {
            swapped = swapped || IsDuringATurn(g.gm.gameState());
        }
        EXPECT_EQ(g.gm.gameState(), GameState::GameFinished) << g.Table();
        EXPECT_TRUE(swapped);
        Game_Settings& s = g.game.settings();
        EXPECT_EQ(s.WinCount() + s.LoseCount() + s.DrawCount(), 1);
        EXPECT_GT(g.presses, 10);
    }
}

// The places a card would land in when let go over each of the eleven places in turn, each
// tried on a fresh copy of the same game, brought to the same moment.
// Places are named by their index in the table's order of offering, so two games compare.
std::set<int> PlacesTheTableTakes(uint64_t seed, int steps, int cardId) {
    std::set<int> taken;
    for (int place = 0; place < 11; ++place) {
        KeyboardGame g(seed);
        for (int i = 0; i < steps; ++i) g.Step();
        Dealer& d = g.dealer;
        CardSlot* order[] = {d.EnemyHand,   d.EnemyMeld1,  d.EnemyMeld2, d.EnemyMeld3,
                             d.Swap,        d.Center,      d.Trash,      d.PlayerHand,
                             d.PlayerMeld1, d.PlayerMeld2, d.PlayerMeld3};
        Card& card = g.C(cardId);
        CardSlot* target = order[place];
        if (card.parentSlot == target) continue;
        g.Drag(card, target);
        if (card.parentSlot == target) taken.insert(place);
    }
    return taken;
}

TEST(KeyboardGame, TheGlowingPlacesAreThePlacesTheTableTakes) {
    int compared = 0;
    for (uint64_t seed : {2u, 5u, 8u, 13u}) {
        // A moment of the player's turn with the deck at rest, a few turns in.
        KeyboardGame g(seed);
        int steps = 0, turns = 0;  // steps: the Step() calls made
        GameState last = GameState::Idle;
        while (steps < kLongestGameSteps && g.Step()) {
            ++steps;
            const GameState now = g.gm.gameState();
            if (now == GameState::PlayersTurn && last != now) ++turns;
            last = now;
            const Card* offered = g.dealer.Pile->TopCard();
            if (turns >= int(seed % 4) + 1 && now == GameState::PlayersTurn && !g.Busy() &&
                g.dealer.TopcardPileIsFaceUp() && offered->State() == CardState::Enable) {
                break;
            }
        }
        ASSERT_EQ(g.gm.gameState(), GameState::PlayersTurn) << seed;
        Dealer& d = g.dealer;
        CardSlot* order[] = {d.EnemyHand,   d.EnemyMeld1,  d.EnemyMeld2, d.EnemyMeld3,
                             d.Swap,        d.Center,      d.Trash,      d.PlayerHand,
                             d.PlayerMeld1, d.PlayerMeld2, d.PlayerMeld3};
        // The offered card and two of the hand's.
        std::vector<Card*> cards{d.Pile->TopCard(), d.PlayerHand->CardsList.front(),
                                 d.PlayerHand->CardsList.back()};
        for (Card* card : cards) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << " card " << card->CardID);
            std::set<int> glowing;
            for (CardSlot* p : PlacesAccepting(g.game, *card)) {
                for (int i = 0; i < 11; ++i) {
                    if (order[i] == p) glowing.insert(i);
                }
            }
            EXPECT_EQ(glowing, PlacesTheTableTakes(seed, steps, card->CardID));
            ++compared;
        }
        // The glow lights exactly those places for the highlighted card.
        ASSERT_TRUE(g.Choose([&](const KeyboardPlay& k) { return k.chosenCard() == cards[0]; },
                             [](const CardSlot*) { return true; }));
        g.Run(0.05f);
        EXPECT_EQ(g.glow->Lit(), int(PlacesAccepting(g.game, *cards[0]).size()));
        g.game.settings().SetShowLegalPlaces(false);
        g.Run(0.05f);
        EXPECT_EQ(g.glow->Lit(), 0);
    }
    EXPECT_EQ(compared, 12);
}

}  // namespace

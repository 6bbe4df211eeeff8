#pragma once
// A whole game on a headless engine, with helpers to lay cards out on the table and to move
// them the way a finger does (pick up, drag over a place, drop), advancing the clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/engine.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/deck.h"
#include "table/game_manager.h"
#include "table/online_link.h"

inline platform::EngineConfig TableConfig(int width = 1280, int height = 720) {
    platform::EngineConfig config;
    config.screenWidth = width;
    config.screenHeight = height;
    config.seed = 515;
    return config;
}

// Records what the table reports to the other device, and serves a shared stock order.
struct FakeOnline : OnlineLink {
    std::vector<std::pair<int32_t, CardSlotType>> moves;
    std::vector<std::pair<int32_t, float>> sorts;
    std::vector<int32_t> order;
    void ReportCardMove(int32_t id, CardSlotType slot) override { moves.emplace_back(id, slot); }
    void ReportPlayerSortCardInHand(int32_t id, float x) override { sorts.emplace_back(id, x); }
    std::vector<int32_t> shuffledOnlineCards() const override { return order; }
};

class TableTest : public ::testing::Test {
  public:
    // Both sides are moved by the test (no computer opponent acts on a phase change) unless
    // a test sets the dealer's EnemyIsAI itself.
    explicit TableTest(platform::EngineConfig cfg = TableConfig())
        : config(cfg),
          engine(config, audio),
          quiet(Quiet(engine)),
          game(engine, GameOptions{.hotseat = true}) {}

    static bool Quiet(platform::Engine& e) {
        e.log.SetEchoToStderr(false);
        return true;
    }

    // Advances the game clock about `seconds`, one 1/60 s frame at a time.
    void Run(float seconds) {
        const int frames = int(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Step(1 / 60.f);
    }

    Card& C(int id) { return *game.deck().GetCardWithID(id); }

    // Adds the cards to a place, one after another, and lets them land.
    void Put(CardSlot* slot, std::initializer_list<int> ids) {
        for (int id : ids) slot->AddCard(&C(id));
        Run(1);
    }

    // Builds a meld the way play does: each card passes the meld rule, then joins.
    void Meld(CardSlot* slot, std::initializer_list<int> ids) {
        for (int id : ids) {
            ASSERT_TRUE(slot->canICameIn(C(id))) << "card " << id;
            slot->AddCard(&C(id));
        }
        Run(1);
    }

    // Pick-up, a drag that ends at (x, y), the drop; then `settle` seconds pass.
    void DragTo(Card& card, float x, float y, float settle = 1.5f) {
        card.OnCardPickup();
        Run(0.25f);
        card.node().SetWorldPosition({x, y, card.node().WorldPosition().z});
        card.OnCardDrag();
        card.OnCardDrop();
        Run(settle);
    }
    // The same, ending over the middle of `target`.
    void Drag(Card& card, CardSlot* target, float settle = 1.5f) {
        const platform::Rect r = target->GetRectangle();
        DragTo(card, r.x + r.width / 2, r.y + r.height / 2, settle);
    }

    // Stock cards lie face down unless a test turns one up.
    void PutFaceDown(CardSlot* slot, std::initializer_list<int> ids) {
        for (int id : ids) C(id).Facing = CardFacing::Down;
        Put(slot, ids);
    }

    // Times a clip was played since the last ClearSounds.
    int Played(const std::string& clip) const {
        return int(std::count(audio.played.begin(), audio.played.end(), clip));
    }
    void ClearSounds() { audio.played.clear(); }

    void SetState(GameState s) { game.gameManager().SetGameState(s); }

    platform::EngineConfig config;
    platform::RecordingAudio audio;
    platform::Engine engine;
    bool quiet;
    Game game;
    Deck& deck = game.deck();
    Dealer& dealer = game.dealer();
    Game_Manager& gm = game.gameManager();
};

#pragma once
// A whole game on a headless engine, with helpers to lay cards out on the table and to move
// them the way a finger does (pick up, drag over a place, drop), advancing the clock.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "support/headless_game.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/online_link.h"

// Records what the table reports to the other device, and serves a shared stock order.
struct FakeOnline : OnlineLink {
    std::vector<std::pair<int32_t, float>> sorts;
    std::vector<int32_t> order;
    void ReportPlayerSortCardInHand(int32_t id, float x) override { sorts.emplace_back(id, x); }
    std::vector<int32_t> shuffledOnlineCards() const override { return order; }
};

class TableTest : public support::HeadlessGameTest {
  public:
    // Both sides are moved by the test (no computer opponent acts on a phase change) unless
    // a test sets the dealer's EnemyIsAI itself.
    explicit TableTest(int width = 1280, int height = 720)
        : support::HeadlessGameTest(
              {.width = width, .height = height, .options = GameOptions{.hotseat = true}}) {}

    void ClearSounds() { audio.played.clear(); }

    void SetState(GameState s) { game.gameManager().SetGameState(s); }
};

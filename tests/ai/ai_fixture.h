#pragma once
// A headless game with the table laid out for a turn: helpers to put given cards into hands,
// melds, the stock and the centre, to start the computer on its side and to follow the
// states it passes through while the clock runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai/ai.h"
#include "ai/ai_player.h"
#include "support/headless_game.h"

// Card ids: Oros 1..10, Copas 11..20, Espadas 21..30, Bastos 31..40 (the rank is the last
// digit, 10 for a multiple of ten).
class AiTest : public support::HeadlessGameTest {
  protected:
    // The computer plays the opponent's side (no hotseat), on the default 1280 x 720 screen.
    AiTest() {
        ai.stateWatcher = [this](AiState s) { states.push_back(s); };
        player.stateWatcher = [this](AiState s) { playerStates.push_back(s); };
    }

    // Enters a phase without its entry action starting the computer, so that each test
    // starts it itself, and puts the places of a turn on line.
    void SetPhase(GameState state) {
        dealer.EnemyIsAI = false;
        gm.SetGameState(state);
        dealer.EnemyIsAI = true;
        for (CardSlot* slot : {dealer.EnemyHand, dealer.PlayerHand, dealer.Center,
                               dealer.EnemyMeld1, dealer.EnemyMeld2, dealer.EnemyMeld3,
                               dealer.PlayerMeld1, dealer.PlayerMeld2, dealer.PlayerMeld3}) {
            slot->OnLine();
        }
    }

    std::vector<int> Ids(const CardSlot* slot) const {
        std::vector<int> ids;
        for (const Card* c : slot->CardsList) ids.push_back(c->CardID);
        return ids;
    }
    bool Passed(AiState s) const {
        return std::find(states.begin(), states.end(), s) != states.end();
    }

    Ai& ai = game.ai();
    Ai_Player& player = game.aiPlayer();
    std::vector<AiState> states, playerStates;
};

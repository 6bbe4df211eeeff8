#pragma once
// A headless game with the table laid out for a turn: helpers to put given cards into hands,
// melds, the stock and the centre, to start the computer on its side and to follow the
// states it passes through while the clock runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "ai/ai.h"
#include "ai/ai_player.h"
#include "app/game.h"
#include "platform/engine.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/deck.h"
#include "table/game_manager.h"

// Card ids: Oros 1..10, Copas 11..20, Espadas 21..30, Bastos 31..40 (the rank is the last
// digit, 10 for a multiple of ten).
class AiTest : public ::testing::Test {
  protected:
    AiTest() : engine(Config(), audio), quiet(Quiet(engine)), game(engine) {
        ai.stateWatcher = [this](AiState s) { states.push_back(s); };
        player.stateWatcher = [this](AiState s) { playerStates.push_back(s); };
    }

    static platform::EngineConfig Config() {
        platform::EngineConfig config;
        config.seed = 515;
        return config;
    }
    static bool Quiet(platform::Engine& e) {
        e.log.SetEchoToStderr(false);
        return true;
    }

    void Run(float seconds) {
        const int frames = int(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Step(1 / 60.f);
    }

    Card& C(int id) { return *deck.GetCardWithID(id); }

    void Put(CardSlot* slot, std::initializer_list<int> ids) {
        for (int id : ids) slot->AddCard(&C(id));
        Run(1);
    }
    // A meld as play builds it: each card passes the meld rule, then joins.
    void Meld(CardSlot* slot, std::initializer_list<int> ids) {
        for (int id : ids) {
            ASSERT_TRUE(slot->canICameIn(C(id))) << "card " << id;
            slot->AddCard(&C(id));
        }
        Run(1);
    }
    void PutFaceDown(CardSlot* slot, std::initializer_list<int> ids) {
        for (int id : ids) C(id).Facing = CardFacing::Down;
        Put(slot, ids);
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

    platform::RecordingAudio audio;
    platform::Engine engine;
    bool quiet;
    Game game;
    Deck& deck = game.deck();
    Dealer& dealer = game.dealer();
    Game_Manager& gm = game.gameManager();
    Ai& ai = game.ai();
    Ai_Player& player = game.aiPlayer();
    std::vector<AiState> states, playerStates;
};

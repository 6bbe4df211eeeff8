#pragma once
// A whole local game on the headless engine, played from the play scene with both sides moved
// by hand (the opponent's cards too), through the same pick-up, drag and drop a finger uses,
// advancing the clock one 1/60 s frame at a time. Set PHASES_SHOTS to a folder to have Shot()
// save screenshots of the table there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/headless/headless_frontend.h"
#include "settings/game_settings.h"
#include "settings/scene_manager.h"
#include "support/headless_game.h"

struct Screen {
    int width = 1280;
    int height = 720;
};

class PhasesTest : public support::HeadlessGameTest {
  public:
    explicit PhasesTest(Screen screen = {}, uint64_t seed = 515)
        : support::HeadlessGameTest({.width = screen.width,
                                     .height = screen.height,
                                     .seed = seed,
                                     .options = GameOptions{.hotseat = true}}) {
        // A finger can take only a card the table lets be touched.
        dragsMustBeTouchable = true;
    }

    GameState State() const { return const_cast<Game&>(game).gameManager().gameState(); }

    // Steps until `done` holds; false if `limit` seconds pass first.
    bool RunUntil(const std::function<bool()>& done, float limit = 30) {
        for (int i = 0; i < int(limit * 60); ++i) {
            if (done()) return true;
            engine.Step(1 / 60.f);
        }
        return done();
    }
    bool RunUntilState(GameState s, float limit = 30) {
        return RunUntil([&] { return State() == s; }, limit);
    }

    // Opens the play scene, which shuffles and deals; returns once the swap is open and the
    // hands lie face up.
    void PlayToSwap(bool eightCards = false) {
        game.settings().SetDeal8Cards(eightCards);
        game.scenes().LoadScene(GameScene::_08_Playing_);
        ASSERT_TRUE(RunUntilState(GameState::Swapping)) << Name(State());
        Run(0.5f);
    }

    // Each side lays the first card of its hand on the swap place.
    void SwapFirstCards() {
        Drag(*dealer.PlayerHand->CardsList.front(), dealer.Swap);
        Drag(*dealer.EnemyHand->CardsList.front(), dealer.Swap);
        ASSERT_TRUE(RunUntilState(GameState::SwappingDone, 5)) << Name(State());
        Run(2);
    }

    // Through the deal and the swap to the first turn: the first stock card lies face up.
    void PlayToFirstTurn(bool eightCards = false) {
        PlayToSwap(eightCards);
        SwapFirstCards();
        dealer.FlipTopPileCard();
        Run(2);
        ASSERT_TRUE(IsDuringATurn(State())) << Name(State());
    }

    // Test set-up, not play: the cards are put straight into the place (a meld first asks
    // its meld rule, which fixes the meld's kind). It hides the shared Put, which settles a
    // second after: the phase and result tests' timings were written against this one, which
    // runs the clock only while a meld lays itself out.
    void Put(CardSlot* slot, std::initializer_list<int> ids) {
        for (int id : ids) {
            if (IsMeld(slot->SlotType)) {
                ASSERT_TRUE(slot->canICameIn(C(id))) << "card " << id;
            }
            slot->AddCard(&C(id));
            // Each card lands before the next: the timings of these tests expect it.
            if (IsMeld(slot->SlotType)) Run(0.4f);
        }
    }
    // Empties a side's hand and melds into the trash, so a test can lay out its own cards.
    void ClearSide(bool player) {
        for (CardSlot* slot : Side(player)) {
            while (slot->Count() > 0) dealer.Trash->AddCard(slot->CardsList.back());
        }
    }
    std::vector<CardSlot*> Side(bool player) const {
        const Dealer& d = dealer;
        if (player) return {d.PlayerHand, d.PlayerMeld1, d.PlayerMeld2, d.PlayerMeld3};
        return {d.EnemyHand, d.EnemyMeld1, d.EnemyMeld2, d.EnemyMeld3};
    }

    // Sets the turn (its entry action runs) and lets the melds come on line.
    void Turn(GameState s) {
        gm.SetGameState(s);
        Run(1.5f);
    }

    // Turns up the stock card with the given id: it is put on top of the stock first.
    Card& TurnUp(int id) {
        Card& card = C(id);
        card.Facing = CardFacing::Down;
        dealer.Pile->AddCard(&card);
        Run(1);
        // Nearest the viewer is the top of the stock.
        platform::Vec3 p = card.node().WorldPosition();
        p.z = dealer.Pile->TopCard()->node().WorldPosition().z - deck.cardsGap;
        card.node().SetWorldPosition(p);
        EXPECT_EQ(dealer.Pile->TopCard(), &card);
        dealer.FlipTopPileCard();
        Run(1);
        return card;
    }

    void Shot(const std::string& name) {
        const char* dir = std::getenv("PHASES_SHOTS");
        if (!dir) return;
        platform::HeadlessFrontend frontend;
        frontend.SaveScreenshot(engine, (std::filesystem::path(dir) / (name + ".png")).string());
    }
};

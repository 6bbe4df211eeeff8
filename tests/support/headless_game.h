#pragma once
// A whole game on a headless engine with a quiet log, stepped by hand at the game's fixed
// 1/60 s, and the set-up helpers every game-level test folder needs: find a card by id, put
// cards into a place, build a meld through the meld rule. A test can hold a HeadlessGame, and a
// folder's fixture derives from HeadlessGameTest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "app/game.h"
#include "platform/engine.h"
#include "platform/headless/headless_desktop.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/deck.h"
#include "table/game_manager.h"

namespace support {

struct HeadlessSetup {
    int width = 1280;
    int height = 720;
    // The seed the table, phase and computer tests were written against: their dealt hands
    // and shuffles depend on it.
    uint64_t seed = 515;
    GameOptions options = {};
    // Runs on the engine before the game is made (e.g. to fill the preference store).
    std::function<void(platform::Engine&)> beforeGame = {};
    // A folder holding prefs.json (empty: memory only) and a file that also gets the log.
    std::string prefsDir = {};
    std::string logFile = {};
};

class HeadlessGame {
  public:
    explicit HeadlessGame(const HeadlessSetup& setup = {})
        : config(Config(setup)),
          engine(config, audio, &desktop),
          prepared(Prepare(engine, setup)),
          game(engine, setup.options) {}
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Advances the game clock about `seconds`, one 1/60 s frame at a time.
    void Run(float seconds) {
        const int frames = int(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Step(1 / 60.f);
    }

    Card& C(int id) { return *deck.GetCardWithID(id); }

    // Adds the cards to a place, one after another, and lets them land.
    void Put(CardSlot* slot, std::initializer_list<int> ids) {
        for (int id : ids) slot->AddCard(&C(id));
        Run(1);
    }
    // Stock cards lie face down unless a test turns one up.
    void PutFaceDown(CardSlot* slot, std::initializer_list<int> ids) {
        for (int id : ids) C(id).Facing = CardFacing::Down;
        Put(slot, ids);
    }
    // A finger's drag: pick-up, a drag ending at (x, y), the drop; then `settle` seconds pass.
    // With dragsMustBeTouchable, a drag of a card the table does not let be touched fails.
    void DragTo(Card& card, float x, float y, float settle = 1.5f) {
        if (dragsMustBeTouchable) {
            EXPECT_EQ(card.State(), CardState::Enable) << card.node().name() << " is not touchable";
        }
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
    bool dragsMustBeTouchable = false;

    // Builds a meld the way play does: each card passes the meld rule, then joins.
    void Meld(CardSlot* slot, std::initializer_list<int> ids) {
        for (int id : ids) {
            ASSERT_TRUE(slot->canICameIn(C(id))) << "card " << id;
            slot->AddCard(&C(id));
        }
        Run(1);
    }

    // Times a clip was played (since the recording was last cleared).
    int Played(const std::string& clip) const {
        return int(std::count(audio.played.begin(), audio.played.end(), clip));
    }

    platform::EngineConfig config;
    platform::RecordingAudio audio;
    // Measures text with the window's fonts; records links, clipboard and cursor.
    platform::HeadlessDesktop desktop;
    platform::Engine engine;
    // Set between the engine and the game in the member order, so the game's own start-up
    // lines stay off stderr and `beforeGame` sees the engine before the game reads it.
    bool prepared;
    Game game;
    Deck& deck = game.deck();
    Dealer& dealer = game.dealer();
    Game_Manager& gm = game.gameManager();

  private:
    static platform::EngineConfig Config(const HeadlessSetup& setup) {
        platform::EngineConfig c;
        c.screenWidth = setup.width;
        c.screenHeight = setup.height;
        c.seed = setup.seed;
        c.prefsDir = setup.prefsDir;
        c.logFile = setup.logFile;
        return c;
    }
    static bool Prepare(platform::Engine& e, const HeadlessSetup& setup) {
        e.log.SetEchoToStderr(false);
        if (setup.beforeGame) setup.beforeGame(e);
        return true;
    }
};

// The same as a gtest fixture. ::testing::Test has a private Run() of its own, so the game's
// Run is named here once rather than in every folder's fixture.
class HeadlessGameTest : public ::testing::Test, public HeadlessGame {
  public:
    explicit HeadlessGameTest(const HeadlessSetup& setup = {}) : HeadlessGame(setup) {}
    using HeadlessGame::Run;
};

}  // namespace support

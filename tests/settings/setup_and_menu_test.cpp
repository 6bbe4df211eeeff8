// The set-up screen's arrival of the deck and the stand-in main menu's flying cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/scenes.h"
#include "headless_game.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/deck.h"
#include "table/setup.h"

namespace {

TEST(Setup, TheDeckEndsOnTheReadyPlaceOnPhoneAndTablet) {
    struct Case {
        int width, height;
        float handX, handScale, readyScale;
    };
    // 1280 by 720 is about 1.78, a phone; 1024 by 768 is about 1.33, a tablet. The tablet's hands
    // sit closer in, and its places are drawn smaller.
    for (const Case c : {Case{1280, 720, 5.2f, 1.25f, 1}, Case{1024, 768, 4.5f, 1, 0.75f}}) {
        HeadlessGame h(c.width, c.height);
        ::Setup setup(h.game, h.game.sceneData().setup);
        setup.Start();
        EXPECT_FLOAT_EQ(setup._initLeftHand->node().localPosition.x, -c.handX);
        EXPECT_FLOAT_EQ(setup._initRightHand->node().localPosition.x, c.handX);
        EXPECT_FLOAT_EQ(setup._initLeftHand->node().localScale.x, c.handScale);
        EXPECT_FLOAT_EQ(setup._ready->node().localScale.x, c.readyScale);
        // The deck passes through the left hand first: all 40 cards are there at 1.5 s, and by 5.5
        // s all are on the ready place with none left in the right hand.
        h.Run(1.5f);
        EXPECT_EQ(setup._initLeftHand->Count(), 40);
        h.Run(4);  // just before the scene changes
        EXPECT_EQ(setup._ready->Count(), 40);
        EXPECT_EQ(setup._initRightHand->Count(), 0);
    }
}

TEST(Setup, NoDelayPutsTheDeckOnTheReadyPlaceAndMovesOn) {
    HeadlessGame h;
    h.game.sceneData().setup.NO_DELAY = true;
    // Loads the set-up directly, without the splash, so the flag must already be set by now.
    h.game.scenes().LoadScene(GameScene::_02_Setup_);
    h.Run(0.1f);
    EXPECT_EQ(h.game.scenes().CurrentScene(), GameScene::_03_Main_Menu_);
}

TEST(Setup, LeavingBeforeTheDeckHasArrivedIsSafe) {
    // The deck's pending moves aim at places the scene change has destroyed.
    HeadlessGame h;
    h.game.scenes().LoadScene(GameScene::_02_Setup_);
    // At 1.5 s the deck is still in the left hand with its later moves pending, so the next load
    // interrupts it midway.
    h.Run(1.5f);
    h.game.scenes().LoadScene(GameScene::_04_Misc_Menu_);
    // Long enough for every pending move to come due, and for the set-up's own change to the main
    // menu. Staying on the misc menu shows that the abandoned set-up did not pull the game away.
    h.Run(6);
    EXPECT_EQ(h.game.scenes().CurrentScene(), GameScene::_04_Misc_Menu_);
    EXPECT_EQ(h.game.deck().CardsList.size(), 40u);
}

TEST(MainMenu, TheDeckTurnsUpAndFliesBetweenTheWalls) {
    HeadlessGame h;
    h.game.Start();
    h.Run(12);  // splash 5 s, set-up 6 s: the main menu is up
    ASSERT_EQ(h.game.scenes().CurrentScene(), GameScene::_03_Main_Menu_);
    Deck& deck = h.game.deck();
    EXPECT_EQ(deck.DeckState, CardState::Flying);
    EXPECT_NE(std::find(h.audio.played.begin(), h.audio.played.end(), "PopLevel1"),
              h.audio.played.end());
    // Gives the cards time to reach the walls, so the bounds below test that they are held in, not
    // just that they started inside.
    h.Run(8);
    const float w = h.engine.camera.HalfWidth(), hh = h.engine.camera.HalfHeight();
    for (Card* card : deck.CardsList) {
        EXPECT_EQ(card->Facing, CardFacing::Up);
        const platform::Vec3 p = card->node().WorldPosition();
        // The check is on the card's centre, with half a unit to spare beyond the view's edge.
        EXPECT_LE(std::abs(p.x), w + 0.5f) << card->node().name();
        EXPECT_LE(std::abs(p.y), hh + 0.5f) << card->node().name();
    }
}

TEST(MainMenu, ComingBackToTheMenuDoesNotRestartTheFlight) {
    HeadlessGame h;
    h.game.Start();
    h.Run(12);
    ASSERT_EQ(h.game.deck().DeckState, CardState::Flying);
    // Forgets the sound that the first flight made, so the count below covers only the second load
    // of the menu.
    h.audio.played.clear();
    h.game.scenes().LoadScene(GameScene::_03_Main_Menu_);
    h.Run(1);
    EXPECT_EQ(std::count(h.audio.played.begin(), h.audio.played.end(), "PopLevel1"), 0);
}

}  // namespace

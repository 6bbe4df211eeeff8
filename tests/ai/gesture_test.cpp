// The hand's gestures: the time a card move takes, the forced drop's repair of a meld's kind,
// the wag's approach and the take-over animation.
#include "ai_fixture.h"
#include "table/room.h"

TEST_F(AiTest, AMoveTakesItsFlightsWithACarryOfAtLeastHalfASecond) {
    SetPhase(GameState::EnemysTurn);
    Put(dealer.EnemyHand, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    const std::vector<Card*> byX = dealer.EnemyHand->SortCardsInX();
    struct Case {
        Card* card;
        CardSlot* slot;
        bool shortCarry;
    };
    // The hand's right-hand card down to the centre; its left-hand card across the table.
    for (const Case& c :
         {Case{byX.back(), dealer.Center, true}, Case{byX.front(), dealer.Trash, false}}) {
        Card& card = *c.card;
        const platform::Vec3 from = card.node().WorldPosition();
        // The hand waits over the card: no approach flight.
        ai.Cursor->SetWorldPosition({from.x, from.y, ai.Cursor->WorldPosition().z});
        const platform::Vec3 slot = c.slot->node().WorldPosition();
        const float carry =
            platform::Distance({from.x, from.y}, {slot.x - 0.25f, slot.y + 0.55f}) / 15;
        EXPECT_EQ(carry < 0.5f, c.shortCarry);
        const float expected = 0.333f + std::max(carry, 0.5f) + c.slot->AddSpeed + 0.01f + 0.333f;
        EXPECT_NEAR(ai.MoveCardTo(&card, c.slot, false, false, false), expected, 1e-4f);
        ai.Abort();
    }
}

TEST_F(AiTest, TheWagApproachesAnOfferedCardFromTheMachinesSide) {
    SetPhase(GameState::EnemysTurn);
    Put(dealer.Center, {5});
    const platform::Vec3 card = C(5).node().WorldPosition();
    bool wagged = false;
    ai.MoveCardTo(&C(5), dealer.Trash, true, true, false);
    // The grip comes at the end of the wag, where the hand stopped.
    for (int frame = 0; frame < 180 && !ai.HoldingCard; ++frame) {
        engine.Step(1 / 60.f);
        if (!ai.HoldingCard && ai.Cursor->parent() == ai.Pivot) wagged = true;
    }
    EXPECT_TRUE(wagged);
    ASSERT_EQ(ai.HoldingCard, &C(5));
    const platform::Vec3 hand = ai.Cursor->WorldPosition();
    EXPECT_NEAR(hand.x, card.x, 1e-3f);
    EXPECT_NEAR(hand.y, card.y + 1.2f, 1e-3f);
    ai.Abort();
}

TEST_F(AiTest, AForcedSecondCardFixesTheMeldsKind) {
    SetPhase(GameState::EnemysTurn);
    struct Case {
        int first, second;
        MeldBy kind;
    };
    for (const Case& c :
         {Case{5, 15, MeldBy::Rank}, Case{5, 9, MeldBy::Suit}, Case{5, 19, MeldBy::NA}}) {
        CardSlot& meld = *dealer.EnemyMeld2;
        meld.AddCard(&C(c.first));
        meld.cardInSlotMeldBy = MeldBy::NA;
        ai.Ahuevo(C(c.second), meld);
        Run(1);
        EXPECT_EQ(meld.cardInSlotMeldBy, c.kind) << c.first << " + " << c.second;
        dealer.Trash->AddCard(&C(c.first));
        dealer.Trash->AddCard(&C(c.second));
    }
    EXPECT_TRUE(engine.log.Contains("TARABEL515: ************************  A HUEVO!"));
    EXPECT_TRUE(engine.log.Contains("TARABEL515: ************************ Suit"));
}

TEST_F(AiTest, TheTakeOverTurnsAPersonsHandIntoTheComputers) {
    ai.OnlinePlayerToLocalAiAnimation();
    EXPECT_EQ(ai.Cursor->sprite->picture, ai.HumanHandUp);
    std::vector<std::string> pictures;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        engine.Step(1 / 60.f);
        const std::string& p = ai.Cursor->sprite->picture;
        if (pictures.empty() || pictures.back() != p) pictures.push_back(p);
    }
    // The person's hand, then seven changes ending on the computer's.
    ASSERT_EQ(pictures.size(), 8u);
    EXPECT_EQ(pictures.front(), ai.HumanHandUp);
    EXPECT_EQ(pictures.back(), ai.HandUp);
    EXPECT_GT(ai.Cursor->WorldPosition().y, game.room().Height());  // parked again
}

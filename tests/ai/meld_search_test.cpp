// The partner search (run upward, around, downward, then equal ranks), what melds can lend
// to a new meld, and the meld place a new meld goes to.
#include "ai_fixture.h"

namespace {

std::vector<int> IdsOf(const std::vector<Card*>& cards) {
    std::vector<int> ids;
    for (const Card* c : cards) ids.push_back(c->CardID);
    return ids;
}

}  // namespace

TEST_F(AiTest, PartnersAreSoughtUpwardAroundDownwardThenByRank) {
    struct Case {
        const char* what;
        int card;
        std::vector<int> candidates;
        std::vector<int> partners;  // in the order they are laid
    };
    const Case cases[] = {
        {"upward first", 5, {4, 6, 7, 3}, {6, 7}},
        {"around without the card two up", 5, {3, 4, 6}, {4, 6}},
        {"downward last of the runs", 5, {3, 4, 16}, {4, 3}},
        {"rank 9 cannot run upward", 9, {10, 8}, {8, 10}},
        {"rank 10 only downward", 10, {9, 8, 20, 30}, {9, 8}},
        {"runs before equal ranks", 5, {15, 25, 6, 7}, {6, 7}},
        // Equal ranks come in the deck's order (Bastos, Espadas, Copas, Oros) and all are taken.
        {"three equal ranks", 5, {15, 25, 35}, {35, 25, 15}},
        {"two equal ranks", 15, {5, 35}, {35, 5}},
        {"one equal rank is no meld", 5, {15, 6}, {}},
        {"a gap is no run", 5, {7, 8, 3}, {}},
        {"runs stay in their suit", 10, {11, 9}, {}},
    };
    for (const Case& c : cases) {
        std::vector<Card*> candidates;
        for (int id : c.candidates) candidates.push_back(&C(id));
        EXPECT_EQ(IdsOf(ai.FindPartners(C(c.card), candidates)), c.partners) << c.what;
    }
}

TEST_F(AiTest, OnlyMeldsThatStayCompleteLendToANewMeld) {
    Put(dealer.EnemyHand, {7, 39});
    Meld(dealer.EnemyMeld1, {6, 16, 26, 36});   // four sixes lend any of them
    Meld(dealer.EnemyMeld2, {12, 13, 14, 15});  // a run of four lends its ends
    Meld(dealer.EnemyMeld3, {31, 32, 33});      // three cards lend nothing

    const std::vector<Card*> offered = ai.CandidatesForOfferedCard();
    EXPECT_EQ(IdsOf(offered), (std::vector<int>{7, 39, 6, 16, 26, 36, 12, 15}));
    // The 8 on offer makes a run with the hand's 7 and the six lent by the rank meld.
    EXPECT_EQ(IdsOf(ai.FindPartners(C(8), offered)), (std::vector<int>{7, 6}));
    // The 11 would need the run's 13 as well, which the run cannot lend.
    EXPECT_EQ(IdsOf(ai.FindPartners(C(11), offered)), (std::vector<int>{}));
    EXPECT_EQ(IdsOf(ai.FindPartners(C(17), offered)), (std::vector<int>{16, 15}));
    // Nothing of the three-card meld: 34 would need 33 and 32.
    EXPECT_EQ(IdsOf(ai.FindPartners(C(34), offered)), (std::vector<int>{}));
    // A hand card is never its own partner.
    EXPECT_EQ(IdsOf(ai.CandidatesForHandCard(C(7))), (std::vector<int>{39, 6, 16, 26, 36, 12, 15}));
}

TEST_F(AiTest, ANewMeldGoesToTheFirstEmptyPlaceOrElseTheThird) {
    EXPECT_EQ(ai.getEmptyMeld(), dealer.EnemyMeld1);
    Meld(dealer.EnemyMeld1, {1, 2, 3});
    EXPECT_EQ(ai.getEmptyMeld(), dealer.EnemyMeld2);
    Meld(dealer.EnemyMeld3, {11, 12, 13});
    EXPECT_EQ(ai.getEmptyMeld(), dealer.EnemyMeld2);
    Meld(dealer.EnemyMeld2, {21, 22, 23});
    EXPECT_EQ(ai.getEmptyMeld(), dealer.EnemyMeld3);
    // The player's machine has places of its own.
    EXPECT_EQ(player.getEmptyMeld(), dealer.PlayerMeld1);
}

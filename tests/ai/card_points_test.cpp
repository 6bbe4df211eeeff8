// The usefulness score of each card, the spare cards of a side and the card given away.
#include "table/card_points.h"

#include <cctype>
#include <map>
#include <string>

#include "ai_fixture.h"

struct ScoreCase {
    const char* what;
    std::vector<int> hand;
    std::vector<std::vector<int>> melds;  // enemy meld places 1, 2, 3
    std::map<int, float> points;          // card id -> score
    int paid;                             // the card the computer gives away
};

class Scores : public AiTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(Scores, FollowTheWeights) {
    const ScoreCase& c = GetParam();
    CardSlot* melds[] = {dealer.EnemyMeld1, dealer.EnemyMeld2, dealer.EnemyMeld3};
    for (size_t i = 0; i < c.melds.size(); ++i) {
        for (int id : c.melds[i]) {
            ASSERT_TRUE(melds[i]->canICameIn(C(id))) << id;
            melds[i]->AddCard(&C(id));
        }
    }
    for (int id : c.hand) dealer.EnemyHand->AddCard(&C(id));
    for (const auto& [id, points] : c.points) EXPECT_FLOAT_EQ(C(id).Points(), points) << id;
    ASSERT_NE(ai.getWorstCardAiHand(), nullptr);
    EXPECT_EQ(ai.getWorstCardAiHand()->CardID, c.paid);
}

INSTANTIATE_TEST_SUITE_P(
    Hands, Scores,
    ::testing::Values(
        ScoreCase{"neighbour and equal rank", {3, 4, 13}, {}, {{3, 5}, {4, 3}, {13, 2}}, 13},
        ScoreCase{"a gap of one and of two", {5, 6, 8}, {}, {{5, 3.5f}, {6, 4}, {8, 1.5f}}, 8},
        // Three equal ranks, both neighbours, both cards two and three ranks away.
        ScoreCase{"the highest score",
                  {5, 15, 25, 35, 4, 6, 3, 7, 2, 8},
                  {},
                  {{5, 15}, {15, 6}, {2, 4.5f}, {8, 4.5f}},
                  2},
        ScoreCase{
            "equal scores go to the first in the hand", {20, 1, 39}, {}, {{20, 0}, {1, 0}}, 20},
        ScoreCase{"the first of two equal worst cards", {5, 6, 15, 16}, {}, {{5, 5}, {16, 5}}, 5},
        // A run of four lends its ends (13, 16): they score and count for the hand's 17.
        ScoreCase{"spare ends of a run",
                  {17, 1},
                  {{13, 14, 15, 16}},
                  {{17, 3}, {16, 3.5f}, {13, 0.5f}, {14, 0}, {15, 0}, {1, 0}},
                  1},
        // A rank meld of four lends all four; a meld of three lends nothing.
        ScoreCase{"spare rank cards",
                  {6, 28},
                  {{5, 15, 25, 35}, {21, 22, 23}},
                  {{6, 3}, {5, 9}, {15, 6}, {25, 6.5f}, {28, 0.5f}, {23, 0}},
                  28}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST_F(AiTest, CardsOutsideBothScoredSetsKeepZero) {
    Put(dealer.EnemyHand, {5, 6});
    Put(dealer.PlayerHand, {25, 26});
    Put(dealer.Center, {7});
    Put(dealer.Pile, {4});
    EXPECT_FLOAT_EQ(C(5).Points(), 3);
    EXPECT_FLOAT_EQ(C(25).Points(), 3);  // the player's side is scored on its own
    EXPECT_FLOAT_EQ(C(7).Points(), 0);
    EXPECT_FLOAT_EQ(C(4).Points(), 0);
    // A card leaving a scored set loses its score at the next addition anywhere.
    dealer.Center->AddCard(&C(6));
    EXPECT_FLOAT_EQ(C(6).Points(), 0);
    EXPECT_FLOAT_EQ(C(5).Points(), 0);
}

TEST_F(AiTest, SpareCardsAreWhatAMeldCanLendWithoutBreaking) {
    struct Case {
        std::vector<int> meld;
        std::vector<int> spare;
    };
    const Case cases[] = {{{5, 15, 25, 35}, {5, 15, 25, 35}},
                          {{2, 3, 4, 5}, {2, 5}},
                          {{2, 3, 4, 5, 6}, {2, 6}},
                          {{5, 15, 25}, {}},
                          {{2, 3, 4}, {}}};
    for (const Case& c : cases) {
        CardSlot& meld = *dealer.EnemyMeld2;
        for (int id : c.meld) {
            ASSERT_TRUE(meld.canICameIn(C(id)));
            meld.AddCard(&C(id));
        }
        std::vector<int> spare;
        for (const Card* card : SpareCards(*dealer.EnemyMeld1, meld, *dealer.EnemyMeld3)) {
            spare.push_back(card->CardID);
        }
        EXPECT_EQ(spare, c.spare) << "meld of " << c.meld.size();
        for (int id : c.meld) dealer.Trash->AddCard(&C(id));
        meld.cardInSlotMeldBy = MeldBy::NA;
    }
}

// Card ids, the online form, picture paths and the seven neighbour lists.
#include "table/card_identity.h"

#include <gtest/gtest.h>

TEST(CardIdentity, IdsRunFromTheLastSuitUp) {
    struct Case {
        int suitPosition, rank, id;
    };
    // The rows follow id = (3 - suitPosition) * 10 + rank, so position 1 with rank 7 gives 20 + 7
    // = 27. The rank 10 rows matter because id % 10 is 0 for them, so the way back to rank and
    // suit has to treat ids 10 and 40 as the end of their suit.
    const Case cases[] = {{3, 1, 1}, {3, 10, 10}, {2, 1, 11}, {1, 7, 27}, {0, 1, 31}, {0, 10, 40}};
    for (const Case& c : cases) {
        EXPECT_EQ(CardIdFor(c.suitPosition, c.rank), c.id);
        EXPECT_EQ(RankOfCardId(c.id), c.rank) << c.id;
        EXPECT_EQ(SuitPositionOfCardId(c.id), c.suitPosition) << c.id;
    }
}

TEST(CardIdentity, OnlineValuesAreIdsLessOne) {
    EXPECT_EQ(OnlineValueToCardId(0), 1);
    EXPECT_EQ(OnlineValueToCardId(39), 40);
    EXPECT_EQ(CardIdToOnlineValue(40), 39);
}

TEST(CardIdentity, PicturePathsWriteTheRankWithTwoDigits) {
    EXPECT_EQ(CardPicturePath("SpanishDeck", "Oros", 7), "CardSprites/SpanishDeck/Oros07");
    EXPECT_EQ(CardPicturePath("EnglishDeck", "Spades", 10), "CardSprites/EnglishDeck/Spades10");
}

TEST(CardIdentity, NeighbourListsHoldTheirRanksInEverySuit) {
    struct Case {
        NeighbourList list;
        size_t size;
        int lowRank, highRank;
    };
    // A list holds its rank range in four suits, so size is 4 * (highRank - lowRank + 1): ranks 1
    // to 9 give 36, ranks 4 to 10 give 28.
    const Case cases[] = {{NeighbourList::NextUp, 36, 1, 9},  {NeighbourList::NextDown, 36, 2, 10},
                          {NeighbourList::TwoUp, 32, 1, 8},   {NeighbourList::TwoDown, 32, 3, 10},
                          {NeighbourList::ThreeUp, 28, 1, 7}, {NeighbourList::ThreeDown, 28, 4, 10},
                          {NeighbourList::Around, 32, 2, 9}};
    for (const Case& c : cases) {
        // Checked apart from membership, which would not notice an id listed twice.
        EXPECT_EQ(NeighbourIds(c.list).size(), c.size);
        for (int id = 1; id <= 40; ++id) {
            const int rank = RankOfCardId(id);
            EXPECT_EQ(InNeighbourList(c.list, id), rank >= c.lowRank && rank <= c.highRank)
                << "list " << int(c.list) << " id " << id;
        }
    }
}

TEST(CardIdentity, RunsDoNotWrapBetweenSuits) {
    // 10 of the last suit and 1 of the next differ by one id but are not neighbours.
    EXPECT_FALSE(InNeighbourList(NeighbourList::NextUp, 10));
    // Id 11 has rank 1, and NextDown starts at rank 2.
    EXPECT_FALSE(InNeighbourList(NeighbourList::NextDown, 11));
    EXPECT_TRUE(InNeighbourList(NeighbourList::NextUp, 7));
    EXPECT_TRUE(InNeighbourList(NeighbourList::NextDown, 8));
}

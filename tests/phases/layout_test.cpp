// Each side's row of hand and melds, laid out for phones and tablets: a table of (screen, hand
// size, cards in the hand and the three melds) cases with the positions and widths the row
// takes. An empty meld whose left neighbour is incomplete is parked beside the screen (x 22 for
// meld 2, 24 for meld 3).
#include <cmath>
#include <string>
#include <vector>

#include "phases_fixture.h"

namespace {

struct LayoutCase {
    const char* name;
    Screen screen;
    int handSize;
    int n, c1, c2, c3;  // cards in the hand and the three melds
    bool swapping;      // while dealing or swapping the hand keeps a full hand's width
    // Expected: the hand's x and drawn width, each meld's x and drawn width.
    float handX, handWidth, x1, w1, x2, w2, x3, w3;
};

class LayoutTest : public PhasesTest, public ::testing::WithParamInterface<LayoutCase> {
  public:
    LayoutTest() : PhasesTest(GetParam().screen) {}

    // Cards by id, one suit a meld, so every meld is a run.
    static std::vector<int> Run(int suitBase, int count) {
        std::vector<int> ids;
        for (int i = 1; i <= count; ++i) ids.push_back(suitBase + i);
        return ids;
    }
    void Fill(CardSlot* slot, const std::vector<int>& ids) {
        for (int id : ids) {
            if (IsMeld(slot->SlotType)) {
                ASSERT_TRUE(slot->canICameIn(C(id)));
            }
            slot->AddCard(&C(id));
            PhasesTest::Run(0.4f);
        }
    }
    static float DrawnWidth(CardSlot* slot) {
        return slot->FrameSize().x * slot->node().localScale.x;
    }
};

TEST_P(LayoutTest, TheRowTakesItsPlaces) {
    const LayoutCase c = GetParam();
    game.settings().SetDeal8Cards(c.handSize == 8);
    dealer.UpdateMaxNumberOfCardsInHands();
    gm.SetGameState(c.swapping ? GameState::Swapping : GameState::PlayersTurn);
    // Hands hold at most ten cards here: Bastos fill the hand, the melds take the other suits.
    std::vector<int> hand = Run(30, c.n);
    Fill(dealer.PlayerMeld1, Run(0, c.c1));
    Fill(dealer.PlayerMeld2, Run(10, c.c2));
    Fill(dealer.PlayerMeld3, Run(20, c.c3));
    Fill(dealer.PlayerHand, hand);
    dealer.ResizeAndMovePlayerSlots();
    PhasesTest::Run(1.5f);

    const float eps = 2e-3f;
    EXPECT_NEAR(dealer.PlayerHand->node().localPosition.x, c.handX, eps);
    EXPECT_NEAR(DrawnWidth(dealer.PlayerHand), c.handWidth, eps);
    EXPECT_NEAR(dealer.PlayerMeld1->node().localPosition.x, c.x1, eps);
    EXPECT_NEAR(DrawnWidth(dealer.PlayerMeld1), c.w1, eps);
    EXPECT_NEAR(dealer.PlayerMeld2->node().localPosition.x, c.x2, eps);
    EXPECT_NEAR(DrawnWidth(dealer.PlayerMeld2), c.w2, eps);
    EXPECT_NEAR(dealer.PlayerMeld3->node().localPosition.x, c.x3, eps);
    EXPECT_NEAR(DrawnWidth(dealer.PlayerMeld3), c.w3, eps);
    Shot(std::string("layout_") + c.name);
}

constexpr Screen kPhone{1280, 720};      // S = 17.8: the narrow phone band
constexpr Screen kWidePhone{1600, 720};  // S = 22.2
constexpr Screen kTablet{1024, 768};     // S = 13.3: the narrow tablet band
constexpr Screen kTablet16{1280, 800};   // S = 16, W = 8 exactly
constexpr Screen kTablet14{1280, 900};   // S = 14.2

INSTANTIATE_TEST_SUITE_P(
    Rows, LayoutTest,
    ::testing::Values(
        // A full hand on a phone stands 0.4875 further left; no room for a second meld.
        LayoutCase{"phone_full_hand", kPhone, 9, 9, 0, 0, 0, false, -1.3875f, 14.1778f, 6.9364f,
                   1.95f, 22, 1.95f, 24, 1.95f},
        // A complete first meld opens the second.
        LayoutCase{"phone_wide_second_meld_opens", kWidePhone, 8, 5, 3, 0, 0, false, -4.2583f,
                   10.9056f, 4.4669f, 5.265f, 8.7144f, 1.95f, 24, 1.95f},
        // No hand left: the melds are centred.
        LayoutCase{"phone_empty_hand_centred", kPhone, 9, 0, 4, 3, 3, false, -7.0139f, 1.95f,
                   -4.6475f, 5.85f, 0.7312f, 4.3875f, 5.3788f, 4.3875f},
        // All of the side's cards in the hand and a complete first meld: meld 1 is drawn at
        // 0.45 of its width.
        LayoutCase{"phone_finished_side_compact", kPhone, 9, 6, 4, 0, 0, false, -3.1927f, 9.5924f,
                   3.6185f, 3.51f, 6.6085f, 1.95f, 24, 1.95f},
        // With two complete melds the two share the compact width in proportion.
        LayoutCase{"phone_two_melds_compact", kWidePhone, 8, 3, 3, 3, 0, false, -6.4972f, 6.4278f,
                   -0.669f, 3.9488f, 3.9198f, 3.9488f, 7.5092f, 1.95f},
        // An empty meld at the right edge stays on the screen: the row draws its melds a
        // little closer to make room.
        LayoutCase{"phone_push_inside", kPhone, 8, 0, 5, 3, 0, false, -7.0139f, 1.95f, -2.5737f,
                   7.7303f, 4.1152f, 4.6475f, 7.9139f, 1.95f},
        // While swapping the hand is as wide as a full hand; meld 1 keeps clear of it.
        LayoutCase{"tablet_narrow_swapping", kTablet, 9, 3, 0, 0, 0, true, -1.275f, 10.2333f,
                   5.1167f, 1.95f, 22, 1.95f, 24, 1.95f},
        // A wide tablet with at most one card in meld 1 shifts it and narrows the hand.
        LayoutCase{"tablet_wide_first_meld_single", kTablet16, 8, 5, 1, 0, 0, false, -3.3738f,
                   8.4525f, 2.1275f, 1.95f, 22, 1.95f, 24, 1.95f},
        // Meld 2 holds cards, so it stays on the screen: the row draws closer to fit it.
        LayoutCase{"tablet_middle_band", kTablet14, 9, 8, 3, 2, 0, false, -2.5908f, 8.2407f,
                   3.3572f, 3.0552f, 5.998f, 2.2263f, 24, 1.95f}),
    [](const auto& info) { return std::string(info.param.name); });

struct FixedPlaces {
    Screen screen;
    float pileX, trashX;
};

class TabletAdjustmentTest : public PhasesTest, public ::testing::WithParamInterface<FixedPlaces> {
  public:
    TabletAdjustmentTest() : PhasesTest(GetParam().screen) {}
};

// A tablet moves the stock in, further on a table exactly 16 wide; the trash stands short of
// the exit button.
TEST_P(TabletAdjustmentTest, TheStockAndTheTrashStandForTheScreen) {
    EXPECT_NEAR(dealer.Pile->node().localPosition.x, GetParam().pileX, 1e-4);
    EXPECT_NEAR(dealer.Trash->node().localPosition.x, GetParam().trashX, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Screens, TabletAdjustmentTest,
                         ::testing::Values(FixedPlaces{kTablet16, -5.25f, 3.6875f},
                                           FixedPlaces{kTablet, -4.25f, 2.5583f},
                                           FixedPlaces{kTablet14, -4.25f, 2.7986f}));

// A hand card laid on a meld: the row is laid out again, and the hand's cards spread over the
// hand's new place, as a fresh spread of the same hand would lay them.
struct RespreadCase {
    const char* name;
    Screen screen;
    std::vector<int> hand, meld1;
    int melded;  // the hand card laid on meld 1
};

class HandRespreadTest : public PhasesTest, public ::testing::WithParamInterface<RespreadCase> {
  public:
    HandRespreadTest() : PhasesTest(GetParam().screen) {}
};

TEST_P(HandRespreadTest, TheHandFillsItsNewPlace) {
    const RespreadCase& c = GetParam();
    PlayToFirstTurn();
    ClearSide(true);
    Turn(GameState::PlayersTurn);
    for (Card* card : std::vector<Card*>(dealer.Pile->CardsList)) {
        if (card->Facing == CardFacing::Up) dealer.Trash->AddCard(card);
    }
    for (int id : c.meld1) Put(dealer.PlayerMeld1, {id});
    for (int id : c.hand) Put(dealer.PlayerHand, {id});
    Turn(GameState::PlayersTurn);
    const float widthBefore = dealer.PlayerHand->FrameSize().x;

    Drag(C(c.melded), dealer.PlayerMeld1);
    ASSERT_EQ(C(c.melded).parentSlot.get(), dealer.PlayerMeld1);
    ASSERT_NE(dealer.PlayerHand->FrameSize().x, widthBefore) << "the row did not change";
    std::vector<float> laid;
    for (Card* card : dealer.PlayerHand->SortCardsInX())
        laid.push_back(card->node().WorldPosition().x);

    dealer.PlayerHand->SpreadCardsInHand(SortBy::PositionX);
    Run(1);
    const std::vector<Card*> spread = dealer.PlayerHand->SortCardsInX();
    ASSERT_EQ(spread.size(), laid.size());
    for (size_t i = 0; i < spread.size(); ++i) {
        EXPECT_NEAR(spread[i]->node().WorldPosition().x, laid[i], 1e-3) << "card " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hands, HandRespreadTest,
    ::testing::Values(
        RespreadCase{"tablet_run_grows", kTablet, {31, 32, 33, 35, 36, 37, 4}, {1, 2, 3}, 4},
        RespreadCase{"tablet_second_card", kTablet, {31, 32, 33, 35, 36, 37, 38, 2}, {1}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Once dealt, the opponent's badge lies clear of the opponent's cards and of the stock, on the
// screen, on phones and tablets alike.
class BadgeTest : public PhasesTest, public ::testing::WithParamInterface<Screen> {
  public:
    BadgeTest() : PhasesTest(GetParam()) {}
};

bool Overlap(platform::Vec3 a, float aw, float ah, platform::Vec3 b, float bw, float bh) {
    return std::abs(a.x - b.x) < (aw + bw) / 2 && std::abs(a.y - b.y) < (ah + bh) / 2;
}

TEST_P(BadgeTest, TheBadgeIsClearOfTheOpponentsCardsAndTheStock) {
    PlayToSwap();
    const platform::Node& badge = *dealer.EnemyHandIcon;
    ASSERT_TRUE(badge.sprite->visible);
    const platform::Vec3 at = badge.WorldPosition();
    const float size = badge.sprite->size.x * badge.localScale.x;
    const float W = engine.camera.HalfWidth();
    EXPECT_GE(at.x - size / 2, -W);
    EXPECT_LE(at.y + size / 2, 5);
    for (CardSlot* place : {dealer.EnemyHand, dealer.Pile}) {
        for (Card* card : place->CardsList) {
            const platform::Vec3 c = card->node().WorldPosition();
            const float s = std::abs(card->node().LossyScale().x);
            EXPECT_FALSE(Overlap(at, size, size, c, Card::kWidth * s, Card::kHeight * s))
                << card->node().name() << " in " << place->node().name();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, BadgeTest, ::testing::Values(kPhone, kTablet, kTablet16),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace

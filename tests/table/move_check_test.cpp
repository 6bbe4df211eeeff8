// The move check on plain pictures of the table: each case lays a few cards, asks about one
// move and compares the verdict. No game, no engine.
#include "table/move_check.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using T = CardSlotType;
using P = GameState;

// Card ids: 1..10 are one suit (ranks 1..10), 11..20 the next, and so on.
struct Lay {
    // Build() assigns the whole place, so a place listed twice in one case keeps the last entry
    // alone.
    T place;
    // The order need not follow the ranks: RunGrowsAtLowEnd lays 6, 4, 5 and still expects 3 to
    // fit.
    std::vector<int32_t> cards;
    // Build() copies this and does not work it out from the cards, so a meld of two or more should
    // name its kind. A single card has none yet: 6 alone becomes a Suit meld when 7 joins it, and
    // 17 alone a Rank meld.
    MeldBy kind = MeldBy::NA;
};

// One question to the move check and the answer expected. The first six fields describe the table
// and the move, the next four the verdict, and the last two add to the table. A `{}` written in a
// case gives the enum's zero value, not the default shown here, so the two agree only while the
// default is the zero value.
struct MoveCase {
    // Also used as the test's name by the lambda at the end of the list, so it must be unique and
    // hold letters, digits and underscores alone.
    std::string name;
    std::vector<Lay> table;
    // Given apart from the table and not looked up by Build(): NoWayFromNowhere asks about card 5
    // on an empty table.
    int32_t card;
    T from, to;
    P phase;
    bool allowed;
    // When several rules are broken, this fixes which one is reported. A stock card moved to the
    // swap must give SwapNotFromHand, for instance.
    MoveRefusal reason = MoveRefusal::None;
    // Pass for a card that goes to the centre, Forced for one laid on the other side's meld, None
    // when the turn stays where it is.
    TurnEffect turn = TurnEffect::None;
    // The meld's kind once the card has joined, not before. Card 4 joining 14 and 24 gives Rank,
    // while a card opening an empty meld gives NA.
    MeldBy kind = MeldBy::NA;
    // A stock card is on offer when it lies face up. DiscardWhileCardOnOffer is refused for this
    // reason although ten cards are held.
    bool stockUp = false;
    // The swap's card does not show which hand it came from, so the view carries that separately.
    // It lets a second card from the same hand be refused with SwapSameHand.
    T swapGivenFrom = T::None;
};

// Nine-card hands; a side that has taken a card holds ten.
const std::vector<int32_t> kTen{21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
// The cards as dealt, nothing taken: a discard from this hand is refused with NothingTaken, while
// the same card from kTen may go.
const std::vector<int32_t> kNine{21, 22, 23, 24, 25, 26, 27, 28, 29};

// Starts from an empty table for nine-card hands, so a side's limit is ten and places a case does
// not list hold nothing. A fresh view is built for each case, and no case can affect another.
TableView Build(const MoveCase& c) {
    TableView t = TableView::Empty(9);
    for (const Lay& lay : c.table) {
        t.In(lay.place) = lay.cards;
        t.KindOf(lay.place) = lay.kind;
    }
    t.stockTopFaceUp = c.stockUp;
    t.swapGivenFrom = c.swapGivenFrom;
    return t;
}

// Gives each entry of the list a test of its own, so one wrong verdict does not hide the others.
class MoveCheckCases : public ::testing::TestWithParam<MoveCase> {};

// All four parts are compared, not just `allowed`. A refusal must therefore also carry the right
// reason and report the turn effect and meld kind the case expects.
TEST_P(MoveCheckCases, Verdict) {
    const MoveCase& c = GetParam();
    const MoveVerdict v = CheckMove(Build(c), c.card, c.from, c.to, c.phase);
    EXPECT_EQ(v.allowed, c.allowed);
    EXPECT_EQ(v.reason, c.reason);
    EXPECT_EQ(v.turn, c.turn);
    EXPECT_EQ(v.meldKind, c.kind);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Moves, MoveCheckCases, ::testing::Values(
    // The turned-up card: passed on, laid in an own meld, forced onto the other side's.
    MoveCase{"StockToCentrePasses", {{T::Pile, {5}}, {T::PlayerHand, kNine}}, 5,
             T::Pile, T::Center, P::PlayersTurn, true, {}, TurnEffect::Pass, {}, true},
    MoveCase{"StockOpensOwnMeld", {{T::Pile, {5}}, {T::PlayerHand, kNine}}, 5,
             T::Pile, T::PlayerMeld1, P::PlayersTurn, true, {}, {}, MeldBy::NA, true},
    MoveCase{"StockJoinsRun", {{T::Pile, {5}}, {T::PlayerMeld1, {3, 4}, MeldBy::Suit}}, 5,
             T::Pile, T::PlayerMeld1, P::PlayersTurn, true, {}, {}, MeldBy::Suit, true},
    MoveCase{"StockForcedOntoOtherMeld", {{T::Pile, {5}}, {T::EnemyMeld2, {15, 25}, MeldBy::Rank}}, 5,
             T::Pile, T::EnemyMeld2, P::PlayersTurn, true, {}, TurnEffect::Forced, MeldBy::Rank, true},
    MoveCase{"EnemyForcesOntoPlayerMeld", {{T::Center, {7}}, {T::PlayerMeld1, {6}}}, 7,
             T::Center, T::PlayerMeld1, P::EnemysTurn, true, {}, TurnEffect::Forced, MeldBy::Suit},
    MoveCase{"CentreCardToOwnMeldKeepsTurn", {{T::Center, {7}}, {T::PlayerMeld1, {17}}}, 7,
             T::Center, T::PlayerMeld1, P::PlayersTurn, true, {}, {}, MeldBy::Rank},
    MoveCase{"CentreToTrash", {{T::Center, {7}}}, 7,
             T::Center, T::Trash, P::PlayersTurn, true},
    // Discards.
    MoveCase{"DiscardAfterTaking", {{T::PlayerHand, kTen}}, 21,
             T::PlayerHand, T::Center, P::PlayersTurn, true, {}, TurnEffect::Pass},
    MoveCase{"DiscardBeforeTaking", {{T::PlayerHand, kNine}}, 21,
             T::PlayerHand, T::Center, P::PlayersTurn, false, MoveRefusal::NothingTaken},
    MoveCase{"DiscardWhileCardOnOffer", {{T::PlayerHand, kTen}, {T::Pile, {5}}}, 21,
             T::PlayerHand, T::Center, P::PlayersTurn, false, MoveRefusal::CardOnOffer, {}, {}, true},
    MoveCase{"DiscardWithIncompleteMeld",
             {{T::PlayerHand, {21, 22, 23, 24, 25, 26, 27, 28}}, {T::PlayerMeld1, {1, 2}, MeldBy::Suit}}, 21,
             T::PlayerHand, T::Center, P::PlayersTurn, false, MoveRefusal::IncompleteMelds},
    // Opening and joining melds.
    MoveCase{"OpenFromHandWhileOffered", {{T::PlayerHand, kNine}, {T::Center, {5}}}, 21,
             T::PlayerHand, T::PlayerMeld1, P::PlayersTurn, false, MoveRefusal::CardOnOffer},
    MoveCase{"OpenOutOfTurn", {{T::Pile, {5}}}, 5,
             T::Pile, T::EnemyMeld1, P::PlayersTurn, false, MoveRefusal::NotOwnTurn, {}, {}, true},
    MoveCase{"OpenFromAnotherMeld", {{T::PlayerMeld1, {1, 2, 3, 4}, MeldBy::Suit}}, 4,
             T::PlayerMeld1, T::PlayerMeld2, P::PlayersTurn, false, MoveRefusal::CannotOpenFrom},
    MoveCase{"JoinFromAnotherMeld",
             {{T::PlayerMeld1, {1, 2, 3, 4}, MeldBy::Suit}, {T::PlayerMeld2, {14, 24}, MeldBy::Rank}}, 4,
             T::PlayerMeld1, T::PlayerMeld2, P::PlayersTurn, true, {}, {}, MeldBy::Rank},
    MoveCase{"GapInRun", {{T::Pile, {7}}, {T::PlayerMeld1, {4, 5}, MeldBy::Suit}}, 7,
             T::Pile, T::PlayerMeld1, P::PlayersTurn, false, MoveRefusal::MeldRule, {}, {}, true},
    MoveCase{"RunGrowsAtLowEnd", {{T::Pile, {3}}, {T::PlayerMeld1, {6, 4, 5}, MeldBy::Suit}}, 3,
             T::Pile, T::PlayerMeld1, P::PlayersTurn, true, {}, {}, MeldBy::Suit, true},
    MoveCase{"RunsDoNotWrap", {{T::Pile, {11}}, {T::PlayerMeld1, {10}}}, 11,
             T::Pile, T::PlayerMeld1, P::PlayersTurn, false, MoveRefusal::MeldRule, {}, {}, true},
    MoveCase{"OtherSideAtLimit", {{T::Pile, {5}}, {T::EnemyHand, kNine}, {T::EnemyMeld1, {15}}}, 5,
             T::Pile, T::EnemyMeld1, P::PlayersTurn, false, MoveRefusal::SideAtLimit, {}, {}, true},
    MoveCase{"ForceFromHandBeforeTaking", {{T::PlayerHand, kNine}, {T::EnemyMeld1, {11, 31}, MeldBy::Rank}}, 21,
             T::PlayerHand, T::EnemyMeld1, P::PlayersTurn, false, MoveRefusal::NothingTaken},
    MoveCase{"ForceFromHandAfterTaking", {{T::PlayerHand, kTen}, {T::EnemyMeld1, {11, 31}, MeldBy::Rank}}, 21,
             T::PlayerHand, T::EnemyMeld1, P::PlayersTurn, true, {}, TurnEffect::Forced, MeldBy::Rank},
    // The swap, the direction table and a full place.
    MoveCase{"SwapFromHand", {{T::PlayerHand, kNine}}, 21,
             T::PlayerHand, T::Swap, P::Swapping, true},
    MoveCase{"SwapSecondFromSameHand", {{T::PlayerHand, kNine}, {T::Swap, {30}}}, 21,
             T::PlayerHand, T::Swap, P::Swapping, false, MoveRefusal::SwapSameHand,
             {}, {}, false, T::PlayerHand},
    MoveCase{"SwapAfterItClosed", {{T::PlayerHand, kNine}}, 21,
             T::PlayerHand, T::Swap, P::SwappingDone, false, MoveRefusal::SwapClosed},
    MoveCase{"SwapFromStock", {{T::Pile, {5}}}, 5,
             T::Pile, T::Swap, P::Swapping, false, MoveRefusal::SwapNotFromHand},
    MoveCase{"NoWayStockToHand", {{T::Pile, {5}}}, 5,
             T::Pile, T::PlayerHand, P::PlayersTurn, false, MoveRefusal::Direction, {}, {}, true},
    MoveCase{"NoWayFromNowhere", {}, 5,
             T::None, T::Center, P::PlayersTurn, false, MoveRefusal::Direction},
    MoveCase{"FullHand", {{T::Swap, {5}}, {T::PlayerHand, kNine}}, 5,
             T::Swap, T::PlayerHand, P::SwappingDone, false, MoveRefusal::Full}
), [](const auto& info) { return info.param.name; });
// clang-format on

TEST(MoveCheck, ReorderingTheOwnHandIsAlwaysAllowed) {
    // The hand holds its full nine cards and it is the opponent's turn. Either could refuse a card
    // coming from elsewhere, but a move within one hand adds nothing, so it passes, is marked as a
    // reorder and leaves the turn alone.
    TableView t = TableView::Empty(9);
    t.In(T::PlayerHand) = kNine;
    const MoveVerdict v = CheckMove(t, 21, T::PlayerHand, T::PlayerHand, P::EnemysTurn);
    EXPECT_TRUE(v.allowed);
    EXPECT_TRUE(v.reorder);
    EXPECT_EQ(v.turn, TurnEffect::None);
}

// The hand size given to Empty() sets the limit. With eight dealt, nine cards mean one was taken,
// so the discard is allowed, while DiscardBeforeTaking refuses the same nine cards with nine
// dealt.
TEST(MoveCheck, EightCardHandsMoveTheLimit) {
    TableView t = TableView::Empty(8);
    t.In(T::PlayerHand) = kNine;  // one taken: a discard is allowed with 8-card hands
    EXPECT_TRUE(CheckMove(t, 21, T::PlayerHand, T::Center, P::PlayersTurn).allowed);
    // The same ids as in the player's hand do no harm here, because the limit depends on how many
    // cards a side holds.
    t.In(T::EnemyHand) = kNine;  // the enemy side is at its limit of 9
    t.In(T::PlayerHand).push_back(30);
    t.In(T::Pile) = {5};
    // Puts card 5 on offer in the enemy's own turn, so what is left to refuse it is the limit:
    // nine cards held, and a tenth would go past it. In StockOpensOwnMeld nine cards still leave
    // room for one more.
    t.stockTopFaceUp = true;
    EXPECT_EQ(CheckMove(t, 5, T::Pile, T::EnemyMeld1, P::EnemysTurn).reason,
              MoveRefusal::SideAtLimit);
}

}  // namespace

// Two tables that fell out of step heal: the guest takes the owner's table as it is, and the
// game goes on alike on both. One table is put out of step on purpose (the stock's last card
// moved to the trash behind the game's back) during either player's turn: the guest finds the
// difference when the owner's turn ends, the owner when the guest's does.
#include <ostream>

#include "app/online_command.h"
#include "online_fixture.h"
#include "table/card_slot.h"
#include "table/dealer.h"

namespace online_test {
namespace {

struct HealCase {
    const char* name;
    bool corruptGuest;      // else the owner's table
    bool duringOwnersTurn;  // else during the guest's
};
void PrintTo(const HealCase& c, std::ostream* os) {
    *os << c.name;
}

class HealTest : public OnlineTest, public ::testing::WithParamInterface<HealCase> {};

TEST_P(HealTest, TheGuestTakesTheOwnersTableAndBothEndAlike) {
    const HealCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Meet());
    const GameState ownersTurn =
        c.duringOwnersTurn ? GameState::PlayersTurn : GameState::EnemysTurn;
    ASSERT_TRUE(StepUntil(
        [&] {
            return owner->state() == ownersTurn && IsDuringATurn(guest->state()) &&
                   guest->state() != ownersTurn && owner->human.Idle() && guest->human.Idle();
        },
        120))
        << owner->Tail() << "----\n"
        << guest->Tail();
    Side& broken = c.corruptGuest ? *guest : *owner;
    Dealer& d = broken.h->game.dealer();
    ASSERT_GT(d.Pile->Count(), 2);
    d.Trash->AddCard(d.Pile->BottomCard());

    ASSERT_TRUE(StepUntil([&] { return BothFinished(); }, 30 * 60)) << owner->Tail() << "----\n"
                                                                    << guest->Tail();
    StepUntil([] { return false; }, 2);
    EXPECT_GE(owner->link.desyncs + guest->link.desyncs, 1);
    EXPECT_TRUE(guest->Logged("HEALED")) << guest->Tail();
    EXPECT_EQ(TableDigest(owner->h->game, true), TableDigest(guest->h->game, false))
        << owner->Tail() << "----\n"
        << guest->Tail();
    EXPECT_EQ(owner->link.droppedMessages + guest->link.droppedMessages, 0);
}

INSTANTIATE_TEST_SUITE_P(Tables, HealTest,
                         ::testing::Values(HealCase{"GuestOutOfStepInTheOwnersTurn", true, true},
                                           HealCase{"OwnerOutOfStepInItsOwnTurn", false, true},
                                           HealCase{"GuestOutOfStepInItsOwnTurn", true, false},
                                           HealCase{"OwnerOutOfStepInTheGuestsTurn", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace online_test

// A connection cut under one game and held down for a while. Back within the grace time it costs
// nothing: both tables end alike, no move lost, while the drop showed on both devices. Away for
// longer, it ends as the other player leaving, on both devices.
#include <gtest/gtest.h>

#include <chrono>

#include "app/online_command.h"
#include "online/connecting_screen.h"
#include "online_fixture.h"
#include "playscreen/buttons_manager_playing.h"
#include "settings/language_manager.h"
#include "table/card_slot.h"
#include "table/dealer.h"

namespace online_test {
namespace {

constexpr double kHold = 3;  // how long a drop keeps the network down, game and wall clock

bool Tinted(platform::Node& light, const platform::Color& c) {
    const platform::Color t = light.sprite->tint;
    return t.r == c.r && t.g == c.g && t.b == c.b;
}

std::string NoticeText(Side& s) {
    return s.link.status.awayNotice().Find("Text")->text->text;
}

class ReconnectTest : public OnlineTest {
  protected:
    // The drops are held in wall time; the games around them may run faster.
    explicit ReconnectTest(std::vector<std::string> serverOptions = {})
        : OnlineTest(std::move(serverOptions)) {
        speed = 50;
    }

    // Game seconds that last `wall` seconds of wall time: what the network takes.
    double Wall(double wall) const { return wall * speed; }

    // Cuts `who`'s connection and keeps the network down for `hold` seconds of both clocks;
    // `meanwhile` runs every frame of it.
    void Drop(
        Side& who, double hold, const std::function<void()>& meanwhile = [] {}) {
        who.net.room().SetReconnectBlocked(true);
        who.net.room().CutConnection();
        const auto wallEnd = std::chrono::steady_clock::now() +
                             std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(hold));
        const double gameEnd = who.h->engine.clock.Now() + hold;
        StepUntil(
            [&] {
                meanwhile();
                return std::chrono::steady_clock::now() >= wallEnd &&
                       who.h->engine.clock.Now() >= gameEnd;
            },
            hold * speed * 4);
    }

    Side& Other(Side& s) { return &s == owner.get() ? *guest : *owner; }

    // What a player sees while `dropped` is away: on it, the yellow light, "reconnecting" and
    // a table that takes no touch; on the other, the yellow light, "waiting for" its name and
    // a table that still takes its player's own moves.
    void ExpectTheDropShows(Side& dropped) {
        Side& other = Other(dropped);
        ASSERT_TRUE(StepUntil(
            [&] { return dropped.link.status.Away() && other.link.status.Away(); }, Wall(2)))
            << dropped.Tail() << "----\n"
            << other.Tail();
        EXPECT_TRUE(dropped.net.room().IsReconnecting());
        Language_Manager& words = dropped.h->game.languageManager();
        EXPECT_EQ(NoticeText(dropped), words.GetWord("_RECONNECTING_"));
        EXPECT_TRUE(dropped.link.status.touchBlocker().Blocking());
        const std::string name = dropped.h->game.settings().UserName();
        EXPECT_NE(NoticeText(other).find(name), std::string::npos) << NoticeText(other);
        EXPECT_FALSE(other.link.status.touchBlocker().Blocking())
            << "the one that stays may play its own turn";
        EXPECT_TRUE(other.human.Waiting);
        StepUntil([] { return false; }, 0.5);
        for (Side* s : {&dropped, &other}) {
            EXPECT_TRUE(Tinted(s->link.status.statusImage(), ConnectingScreen::kYellow));
        }
        // A finger on the dropped device's hand picks nothing up.
        CardSlot* hand = dropped.h->dealer.PlayerHand;
        if (hand->Count() > 0) {
            platform::Touch& touch = dropped.h->engine.touch;
            const platform::Vec3 at = hand->CardsList.back()->node().WorldPosition();
            touch.PointerDown(at);
            EXPECT_EQ(touch.Held(), nullptr);
            touch.PointerUp(at);
        }
    }

    void ExpectBackOnBoth() {
        ASSERT_TRUE(StepUntil(
            [&] {
                return !owner->link.status.Away() && !guest->link.status.Away() &&
                       !owner->net.room().IsReconnecting() && !guest->net.room().IsReconnecting();
            },
            Wall(8)))
            << owner->Tail() << "----\n"
            << guest->Tail();
        for (Side* s : {owner.get(), guest.get()}) {
            EXPECT_FALSE(s->link.status.touchBlocker().Blocking());
            EXPECT_FALSE(s->link.status.awayNotice().active());
            EXPECT_FALSE(s->human.Waiting);
            EXPECT_TRUE(s->h->gm.IsOnline());
        }
        StepUntil([] { return false; }, 0.5);
        for (Side* s : {owner.get(), guest.get()}) {
            EXPECT_TRUE(Tinted(s->link.status.statusImage(), ConnectingScreen::kGreen));
        }
    }

    // Both games played to the end as one, with no move lost and nobody taken over.
    void ExpectTheGameEndsAlike() {
        ASSERT_TRUE(StepUntil([&] { return BothFinished(); }, 30 * 60)) << owner->Tail() << "----\n"
                                                                        << guest->Tail();
        StepUntil([] { return false; }, 2);
        EXPECT_EQ(TableDigest(owner->h->game, true), TableDigest(guest->h->game, false));
        for (Side* s : {owner.get(), guest.get()}) {
            EXPECT_EQ(s->link.droppedMessages, 0);
            EXPECT_TRUE(s->h->gm.IsOnline());
            EXPECT_FALSE(s->Logged("Online Player Left room"));
        }
    }
};

struct DropCase {
    const char* name;
    bool ownerDrops;
    bool dropperPlays;  // the dropped side's computer moves while it is away
    // When the connection is cut, as the two tables show it.
    std::function<bool(Side& owner, Side& guest)> when;
};

void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

class DropTest : public ReconnectTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropTest, ADropOfThreeSecondsCostsNothing) {
    const DropCase& c = GetParam();
    Meet();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(StepUntil([&] { return c.when(*owner, *guest); }, 30 * 60));
    Side& dropped = c.ownerDrops ? *owner : *guest;
    size_t mostWaiting = 0;
    Drop(dropped, kHold, [&] { mostWaiting = std::max(mostWaiting, dropped.net.WaitingSends()); });
    dropped.net.room().SetReconnectBlocked(false);
    if (c.dropperPlays) EXPECT_GT(mostWaiting, 0u) << "its moves waited for the connection";
    ExpectBackOnBoth();
    ASSERT_FALSE(HasFatalFailure());
    ExpectTheGameEndsAlike();
}

const DropCase kDrops[] = {
    // Its computer plays on meanwhile: what it sends waits for the connection.
    {"MidTurn", true, true,
     [](Side& o, Side& g) {
         return o.state() == GameState::PlayersTurn && g.state() == GameState::EnemysTurn &&
                o.human.Idle();
     }},
    // The one that stays plays its turn; the service keeps it for the one that dropped.
    {"WhileTheOtherPlays", false, false,
     [](Side& o, Side& g) {
         return o.state() == GameState::PlayersTurn && g.state() == GameState::EnemysTurn;
     }},
    {"DuringTheSwap", false, false,
     [](Side& o, Side& g) {
         return o.state() == GameState::Swapping && g.state() == GameState::Swapping;
     }},
    // The hand carries the other player's card when the connection goes.
    {"DuringAReplayedMove", true, false,
     [](Side& o, Side&) { return o.human.HoldingCard != nullptr; }},
};

INSTANTIATE_TEST_SUITE_P(Moments, DropTest, ::testing::ValuesIn(kDrops),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReconnectTest, BothDevicesShowTheDropAndTheDroppedOneTakesNoTouch) {
    Meet();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(StepUntil([&] { return guest->state() == GameState::PlayersTurn; }, 30 * 60));
    bool checked = false;
    Drop(*guest, kHold, [&] {
        if (checked) return;
        checked = true;
        ExpectTheDropShows(*guest);
    });
    guest->net.room().SetReconnectBlocked(false);
    ExpectBackOnBoth();
}

TEST_F(ReconnectTest, ARematchWishMadeWhileAwayGoesOutOnceBack) {
    Meet();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(StepUntil([&] { return BothFinished(); }, 30 * 60));
    StepUntil([] { return false; }, 2);
    owner->h->game.buttonsManagerPlaying().PlayerWantRematch();
    ASSERT_TRUE(StepUntil([&] { return guest->net.PlayersReadyToRematchCount == 1; }, Wall(1)));
    bool asked = false;
    Drop(*guest, kHold, [&] {
        if (asked || !guest->net.room().IsReconnecting()) return;
        asked = true;
        guest->h->game.buttonsManagerPlaying().PlayerWantRematch();
    });
    EXPECT_EQ(guest->state(), GameState::GameRematch);
    EXPECT_GT(guest->net.WaitingSends(), 0u) << "the order and the wish wait";
    guest->net.room().SetReconnectBlocked(false);
    ASSERT_TRUE(StepUntil(
        [&] {
            return owner->state() == GameState::Swapping && guest->state() == GameState::Swapping;
        },
        Wall(8) + 60))
        << owner->Tail() << "----\n"
        << guest->Tail();
    EXPECT_EQ(owner->link.shuffledOnlineCards(), guest->link.shuffledOnlineCards());
    ExpectTheGameEndsAlike();
}

// The service holds a seat for 2 s only.
class LongDropTest : public ReconnectTest {
  protected:
    LongDropTest() : ReconnectTest({"--rejoin-grace", "2"}) {}
};

TEST_F(LongDropTest, ADropPastTheGraceTimeIsALeaveForTheOneWhoStaysAndALossForTheOther) {
    Meet();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(StepUntil([&] { return owner->state() == GameState::PlayersTurn; }, 30 * 60));
    Drop(*owner, 4);
    ASSERT_TRUE(
        StepUntil([&] { return !owner->h->gm.IsOnline() && !guest->h->gm.IsOnline(); }, Wall(6)))
        << owner->Tail() << "----\n"
        << guest->Tail();
    for (Side* s : {owner.get(), guest.get()}) {
        EXPECT_FALSE(s->link.status.Away());
        EXPECT_FALSE(s->link.status.touchBlocker().Blocking());
        EXPECT_FALSE(s->human.Waiting);
    }
    // The one that dropped came back too late: its connection is lost, and it says so.
    EXPECT_TRUE(owner->Logged("The connection is lost with gameState")) << owner->Tail();
    EXPECT_TRUE(owner->link.notice().Showing());
    EXPECT_FALSE(owner->net.room().IsReconnecting());
    owner->net.room().SetReconnectBlocked(false);
    // The one that stayed: the other player left, and the computer takes its seat to the end.
    EXPECT_TRUE(guest->Logged("Online Player Left room with gameState")) << guest->Tail();
    EXPECT_FALSE(guest->link.notice().Showing());
    EXPECT_TRUE(StepUntil([&] { return guest->state() == GameState::GameFinished; }, 30 * 60))
        << guest->Tail();
}

}  // namespace
}  // namespace online_test

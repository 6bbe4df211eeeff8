// The seat hold on the hub with a hand-moved clock: when a held seat ends, what it counts as
// meanwhile, and which notices a room keeps for a player coming back.
#include <set>

#include "hub_fixture.h"

namespace roomtest {
namespace {

using namespace std::chrono_literals;
using Gone = roomserver::Hub::Gone;
using platform::room::ErrorCode;

// Call Meet before the other helpers use the two pointers, which are null until then. The owner
// comes in first as actor 1 and the guest second as actor 2, and the tests check notices by those
// numbers.
class RejoinHubTest : public HubTest {
  protected:
    // An owner and a guest in room "r"; the guest's token and seq as joined.
    void Meet() {
        owner_ = &Creator("r");
        guest_ = &Peer();
        Send(*guest_, {{"type", "join_room"}, {"name", "r"}});
        Json joined = guest_->Last("joined_room");
        token_ = joined.value("rejoinToken", "");
        // The number the guest had reached on joining. Passing it to Rejoin as lastSeq says that
        // no later notice was read.
        seq_ = joined["seq"];
    }
    // The hold counts from now_ as it stands here, so an Advance before the drop does not use up
    // grace time.
    void Drop(FakePeer& p) { hub_->Detach(p, Gone::Dropped, now_); }
    // Returns whichever answer came, so a caller checks either its type or its error code. A
    // request refused with a plain "error" shows up in neither, and those tests read that message
    // themselves.
    Json Rejoin(FakePeer& p, int actor, const std::string& token, uint64_t lastSeq) {
        Send(p, {{"type", "rejoin"},
                 {"room", "r"},
                 {"actor", actor},
                 {"token", token},
                 {"lastSeq", lastSeq}});
        Json done = p.Last("rejoined");
        return done.empty() ? p.Last("rejoin_failed") : done;
    }
    void SendChange(int n) {
        Send(*owner_, {{"type", "set_room_properties"}, {"properties", {{"n", {{"i", n}}}}}});
    }

    FakePeer* owner_ = nullptr;
    FakePeer* guest_ = nullptr;
    std::string token_;
    uint64_t seq_ = 0;
};

// The clock stops on either side of the default grace time: at 19.9 s the seat is still held, at
// 20.1 s it has ended.
TEST_F(RejoinHubTest, AHeldSeatEndsAtTheGraceTimeAsALeave) {
    Meet();
    owner_->Clear();
    Drop(*guest_);
    Json inactive = owner_->Last("player_inactive");
    EXPECT_EQ(inactive["actor"], 2);
    // The drop takes the next number in the room's sequence, just as a property change would.
    EXPECT_EQ(inactive["seq"], seq_ + 1);
    EXPECT_EQ(hub_->Counts().heldSeats, 1u);

    // The seat is still taken: a third player finds the room full.
    FakePeer& third = Peer();
    Send(third, {{"type", "join_room"}, {"name", "r"}});
    EXPECT_EQ(Code(third.Last("join_room_failed")), CodeOf(ErrorCode::RoomFull));

    Advance(19900ms);
    hub_->ExpireHolds(now_);
    EXPECT_EQ(owner_->Count("player_left"), 0);
    Advance(200ms);
    hub_->ExpireHolds(now_);
    EXPECT_EQ(owner_->Last("player_left")["actor"], 2);
    EXPECT_EQ(hub_->Counts().heldSeats, 0u);
    EXPECT_EQ(metrics_.holdsExpired.load(), 1u);
    // The same peer that was refused now gets in, as actor 3: the freed seat does not hand its old
    // number 2 on.
    Send(third, {{"type", "join_room"}, {"name", "r"}});
    EXPECT_EQ(third.Last("joined_room")["actor"], 3);
}

TEST_F(RejoinHubTest, TheMasterKeepsItsRoleWhileHeldAndPassesItOnWhenItEnds) {
    Meet();
    Drop(*owner_);
    EXPECT_EQ(guest_->Last("player_inactive")["actor"], 1);
    EXPECT_EQ(guest_->Count("master_changed"), 0);
    Advance(21s);
    hub_->ExpireHolds(now_);
    EXPECT_EQ(guest_->Last("player_left")["actor"], 1);
    EXPECT_EQ(guest_->Last("master_changed")["master"], 2);
}

TEST_F(RejoinHubTest, ANewcomerSeesAHeldPlayerAsInactive) {
    Meet();
    // A proper leave gives the seat up without a hold, which makes room for the newcomer. Only the
    // owner's seat is held.
    Send(*guest_, {{"type", "leave_room"}});
    Drop(*owner_);
    FakePeer& guest = Peer();
    Send(guest, {{"type", "join_room"}, {"name", "r"}});
    Json players = guest.Last("joined_room")["players"];
    ASSERT_EQ(players.size(), 2u);
    // A missing "inactive" field reads as false here.
    EXPECT_EQ(players[0].value("inactive", false), true);
    EXPECT_EQ(players[1].value("inactive", false), false);
    EXPECT_EQ(guest.Last("joined_room")["master"], 1);
    EXPECT_EQ(players[1]["actor"], 3);
}

// Each hold runs from its own drop. The owner's, from 0 s, has ended at 21 s, while the guest's,
// from 5 s, lasts until 25 s and keeps the room. At 26 s both the room and its lobby are gone.
TEST_F(RejoinHubTest, ARoomWhoseEveryPlayerDroppedLivesUntilTheLastHoldEnds) {
    Meet();
    Drop(*owner_);
    Advance(5s);
    Drop(*guest_);
    EXPECT_EQ(hub_->Counts().rooms, 1u);
    EXPECT_EQ(hub_->Counts().heldSeats, 2u);
    Advance(16s);
    hub_->ExpireHolds(now_);
    EXPECT_EQ(hub_->Counts().rooms, 1u);
    EXPECT_EQ(hub_->Counts().heldSeats, 1u);
    Advance(5s);
    hub_->ExpireHolds(now_);
    EXPECT_EQ(hub_->Counts().rooms, 0u);
    EXPECT_EQ(hub_->Counts().lobbies, 0u);
}

// While nobody is away a room keeps only the notices a dying connection may not have
// delivered: those of the last two heartbeats (6 s each by default).
struct KeptCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    std::chrono::milliseconds silentFor;  // from the missed notice to the server seeing the drop
    bool comesBack;
};

class RejoinKept : public RejoinHubTest, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(RejoinKept, ANoticeSentToADyingConnectionIsKeptForTwoHeartbeats) {
    Meet();
    SendChange(1);  // the guest's socket is already dead: it never reads this
    Advance(GetParam().silentFor);
    // Sent right before the drop, so this one is always fresh and only the age of change 1 decides
    // the case.
    SendChange(2);
    Drop(*guest_);
    FakePeer& back = Peer();
    Json answer = Rejoin(back, 2, token_, seq_);
    if (GetParam().comesBack) {
        EXPECT_EQ(answer["type"], "rejoined");
        std::vector<int> got;
        for (const Json& j : back.sent) {
            if (j["type"] == "room_properties_changed") got.push_back(j["properties"]["n"]["i"]);
        }
        // Comparing the whole list catches a notice that is lost, doubled or out of order.
        EXPECT_EQ(got, (std::vector<int>{1, 2}));
    } else {
        EXPECT_EQ(Code(answer), CodeOf(ErrorCode::RejoinGap));
        // The failed rejoin ends the seat at once: the owner hears the leave with no call to
        // ExpireHolds.
        EXPECT_EQ(owner_->Last("player_left")["actor"], 2);
    }
}

// Two heartbeats make 12 s, so 6 s and 11 s fall inside and 13 s just outside.
INSTANTIATE_TEST_SUITE_P(Cases, RejoinKept,
                         ::testing::Values(KeptCase{"WithinTheHeartbeat", 6s, true},
                                           KeptCase{"WithinTwo", 11s, true},
                                           KeptCase{"Longer", 13s, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RejoinHubTest, NotAnswerableRejoins) {
    Meet();
    FakePeer& early = Peer("");
    Send(early,
         {{"type", "rejoin"}, {"room", "r"}, {"actor", 2}, {"token", token_}, {"lastSeq", 0}});
    EXPECT_EQ(Code(early.Last("error")), CodeOf(ErrorCode::NotConnected));
    // The token is the guest's and valid, but the asking peer already sits in a room.
    EXPECT_EQ(Code(Rejoin(*owner_, 2, token_, seq_)), CodeOf(ErrorCode::AlreadyInRoom));
    FakePeer& broken = Peer();
    // Leaves out lastSeq, without which the request is malformed.
    Send(broken, {{"type", "rejoin"}, {"room", "r"}, {"actor", 2}, {"token", token_}});
    EXPECT_EQ(Code(broken.Last("error")), CodeOf(ErrorCode::BadMessage));
}

TEST_F(RejoinHubTest, WithTheHoldOffADropLeavesAtOnceAndNoTokenIsGiven) {
    auto limits = Defaults();
    limits.rejoinGrace = 0ms;
    // Must come before Meet, so that the players join under the changed limits.
    Make(limits);
    Meet();
    EXPECT_TRUE(token_.empty());
    EXPECT_FALSE(guest_->Last("joined_room").contains("rejoinGraceMs"));
    Drop(*guest_);
    EXPECT_EQ(owner_->Count("player_inactive"), 0);
    EXPECT_EQ(owner_->Last("player_left")["actor"], 2);
}

TEST_F(RejoinHubTest, TokensAreLongAndNeverRepeat) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        FakePeer& p = Creator("room" + std::to_string(i));
        std::string token = p.Last("joined_room")["rejoinToken"];
        EXPECT_EQ(token.size(), 32u);
        EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
        seen.insert(token);
    }
    // The set drops duplicates, so 200 entries mean that no two tokens were equal.
    EXPECT_EQ(seen.size(), 200u);
}

}  // namespace
}  // namespace roomtest

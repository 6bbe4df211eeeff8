// What a held seat may cost on the hub: it is not offered to random joins or listed with nobody
// there, only a room that had two players holds one, an address holds only a few, held rooms
// take only a share of the room limit, and their kept notices are bounded server-wide. Also the
// message budget an address carries from one connection to the next, and a replay's price.
#include "hub_fixture.h"

namespace roomtest {
namespace {

using namespace std::chrono_literals;
using Gone = roomserver::Hub::Gone;
using platform::room::ErrorCode;

roomserver::Address From(unsigned char last) {
    roomserver::Address a = roomserver::LoopbackAddress();
    a[15] = last;  // 127.0.0.N: not trusted unless N is 1
    return a;
}

class HoldsTest : public HubTest {
  protected:
    // Room `name` with an owner and a guest from `from`; the guest's token and seq as joined.
    struct Pair {
        FakePeer* owner;
        FakePeer* guest;
        std::string token;
        uint64_t seq;
    };
    Pair Meet(const std::string& name, const roomserver::Address& from,
              const Json& extra = Json::object()) {
        FakePeer& owner = Peer("1.0.0", from);
        Json create = {{"type", "create_room"}, {"name", name}};
        for (auto it = extra.begin(); it != extra.end(); ++it) create[it.key()] = it.value();
        Send(owner, create);
        FakePeer& guest = Peer("1.0.0", from);
        Send(guest, {{"type", "join_room"}, {"name", name}});
        Json joined = guest.Last("joined_room");
        return {&owner, &guest, joined.value("rejoinToken", ""), joined.value("seq", 0ull)};
    }
    void Drop(FakePeer& p) { hub_->Detach(p, Gone::Dropped, now_); }
    void Change(FakePeer& p, const std::string& value) {
        Send(p, {{"type", "set_room_properties"}, {"properties", {{"v", {{"s", value}}}}}});
    }
    Json Rejoin(const std::string& room, int actor, const Pair& pair, uint64_t lastSeq) {
        FakePeer& back = Peer("1.0.0", From(99));
        Send(back, {{"type", "rejoin"},
                    {"room", room},
                    {"actor", actor},
                    {"token", pair.token},
                    {"lastSeq", lastSeq}});
        Json done = back.Last("rejoined");
        return done.empty() ? back.Last("rejoin_failed") : done;
    }
};

TEST_F(HoldsTest, RandomJoinsAndListsNeverOfferAnAbsentPlayer) {
    // Rooms whose guest (owner) left, then whose owner (guest) dropped: nobody there. (A room
    // of two with one player there and one held is full.)
    const Json sql = {{"name", "L"}, {"type", "sql"}};
    Pair away = Meet(
        "away", From(2),
        {{"lobby", sql}, {"properties", {{"C0", {{"s", "1234"}}}}}, {"lobbyProperties", {"C0"}}});
    FakePeer& lister = Peer();
    const Json list = {{"type", "get_room_list"}, {"lobby", sql}, {"filter", "C0 LIKE '%'"}};
    Send(lister, list);
    EXPECT_EQ(lister.Last("room_list")["rooms"].size(), 1u);
    Send(*away.guest, {{"type", "leave_room"}});
    Drop(*away.owner);
    Pair plain = Meet("plain", From(3));  // in the default lobby
    Send(*plain.owner, {{"type", "leave_room"}});
    Drop(*plain.guest);
    EXPECT_EQ(hub_->Counts().heldSeats, 2u);

    lister.Clear();
    Send(lister, list);
    EXPECT_TRUE(lister.Last("room_list")["rooms"].empty());
    for (const Json& lobby : {Json::object(), sql}) {
        FakePeer& seeker = Peer();
        Json m = {{"type", "join_random_room"}};
        if (!lobby.empty()) m["lobby"] = lobby;
        Send(seeker, m);
        std::string landed =
            seeker.Last("joined_room").value("room", Json::object()).value("name", std::string());
        EXPECT_NE(landed, "away");
        EXPECT_NE(landed, "plain");
    }
    // By name the room is still there for whoever was told its code.
    FakePeer& friendOf = Peer();
    Send(friendOf, {{"type", "join_room"}, {"name", "away"}});
    EXPECT_EQ(friendOf.Last("joined_room")["room"]["name"], "away");
}

TEST_F(HoldsTest, ARoomThatNeverHadASecondPlayerIsNotHeld) {
    FakePeer& owner = Peer("1.0.0", From(2));
    Send(owner, {{"type", "create_room"}, {"name", "alone"}});
    Drop(owner);
    EXPECT_EQ(hub_->Counts().rooms, 0u);
    EXPECT_EQ(hub_->Counts().heldSeats, 0u);
}

struct CapCase {
    const char* name;
    roomserver::Address from;
    std::size_t maxRooms;
    std::size_t held;  // of six dropped owners
};

class HoldCaps : public HoldsTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(HoldCaps, BeyondTheCapADropIsALeave) {
    auto limits = Defaults();
    limits.maxRooms = GetParam().maxRooms;
    Make(limits);
    std::vector<Pair> pairs;
    for (int i = 0; i < 6; ++i) pairs.push_back(Meet("r" + std::to_string(i), GetParam().from));
    for (Pair& p : pairs) Drop(*p.owner);
    EXPECT_EQ(hub_->Counts().heldSeats, GetParam().held);
    int left = 0;
    for (Pair& p : pairs) left += p.guest->Count("player_left");
    EXPECT_EQ(left, 6 - static_cast<int>(GetParam().held));
    // The rooms the holds leave free are there for anyone.
    FakePeer& honest = Peer("1.0.0", From(50));
    Send(honest, {{"type", "create_room"}, {"name", "honest"}});
    EXPECT_EQ(honest.Last("joined_room")["room"]["name"], "honest");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HoldCaps,
    ::testing::Values(CapCase{"PerAddress", From(2), 20000, 4},
                      CapCase{"TrustedAddressUncapped", roomserver::LoopbackAddress(), 20000, 6},
                      CapCase{"ShareOfTheRoomLimit", roomserver::LoopbackAddress(), 12, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HoldsTest, KeptNoticesAreBoundedServerWideOldestHoldsFirst) {
    auto limits = Defaults();
    limits.rejoinBacklogTotalBytes = 8 * 1024;
    Make(limits);
    Pair old = Meet("old", From(2));
    Drop(*old.guest);
    for (int i = 0; i < 20; ++i) Change(*old.owner, std::string(200, 'o'));
    Advance(1s);
    Pair young = Meet("young", From(3));
    Drop(*young.guest);
    for (int i = 0; i < 20; ++i) Change(*young.owner, std::string(200, 'y'));
    EXPECT_LE(hub_->Counts().keptBytes, limits.rejoinBacklogTotalBytes + 1024);
    EXPECT_GE(metrics_.backlogsShed.load(), 1u);
    EXPECT_EQ(Code(Rejoin("old", 2, old, old.seq)), CodeOf(ErrorCode::RejoinGap));
    EXPECT_EQ(Rejoin("young", 2, young, young.seq)["type"], "rejoined");
}

TEST_F(HoldsTest, TheBudgetFollowsTheAddressAndAReplayIsPaidByItsBytes) {
    auto limits = Defaults();
    limits.messagesPerSecond = 1;
    limits.messageBurst = 10;
    limits.replayBytesPerMessage = 100;
    Make(limits);
    auto spend = [&](FakePeer& p, int n) {
        for (int i = 0; i < n; ++i) Send(p, {{"type", "leave_room"}});
        return p.Count("error");  // rate_limited
    };
    FakePeer& first = Peer("1.0.0", From(2));
    EXPECT_EQ(spend(first, 12), 3);  // connect and nine more, then nothing left
    hub_->Detach(first, Gone::Closed, now_);
    // A new connection starts with a few (connect and three more), not a burst.
    EXPECT_EQ(spend(Peer("1.0.0", From(2)), 6), 3);
    EXPECT_EQ(spend(Peer("1.0.0", From(3)), 9), 0);  // another address is not held up
    EXPECT_EQ(spend(Peer("1.0.0", roomserver::LoopbackAddress()), 9), 0);  // trusted

    // 20 changes of 200 bytes replayed: far more than the burst, so what follows is refused.
    auto limits2 = Defaults();
    limits2.replayBytesPerMessage = 100;
    limits2.messageBurst = 40;
    limits2.messagesPerSecond = 1;
    Make(limits2);
    Pair p = Meet("r", From(4));
    Drop(*p.guest);
    for (int i = 0; i < 20; ++i) Change(*p.owner, std::string(200, 'x'));
    FakePeer& back = Peer("1.0.0", From(5));
    Send(back,
         {{"type", "rejoin"}, {"room", "r"}, {"actor", 2}, {"token", p.token}, {"lastSeq", p.seq}});
    ASSERT_EQ(back.Last("rejoined")["type"], "rejoined");
    Change(back, "next");
    EXPECT_EQ(Code(back.Last("error")), CodeOf(ErrorCode::RateLimited));
}

}  // namespace
}  // namespace roomtest

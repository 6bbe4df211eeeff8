// The seat hold and the rejoin token on the wire, against the real server binary: only the
// seat's current token opens it, a refused token leaves the seat waiting, the replay is every
// notice missed and nothing else, and a player who missed more than the room kept is let go.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "attack_support.h"
#include "test_support.h"

namespace roomtest {
namespace {

using Json = nlohmann::json;

const std::string kConnect = R"({"type":"connect","appId":"tarabel515","appVersion":"1.0.0"})";

// `lastSeq` is the number of the last notice the player saw, so the replay begins with the one
// after it.
std::string RejoinText(const std::string& room, int actor, const std::string& token,
                       uint64_t lastSeq) {
    return Json{{"type", "rejoin"},
                {"room", room},
                {"actor", actor},
                {"token", token},
                {"lastSeq", lastSeq}}
        .dump();
}

// A guest speaking the protocol itself, so the test can hold and forge its token.
struct RawGuest {
    std::unique_ptr<RawPeer> peer;
    std::string token;
    // Taken from joined_room or rejoined and not moved on by notices read later, so tests add the
    // notices they expect on top of it by hand.
    uint64_t seq = 0;

    bool Open(uint16_t port, const std::string& from = "") {
        peer = std::make_unique<RawPeer>(port, from);
        if (!peer->ok()) return false;
        peer->SendText(kConnect);
        return peer->ReadType("connected").has_value();
    }
    bool Join(uint16_t port, const std::string& room) {
        if (!Open(port)) return false;
        peer->SendText(Json{{"type", "join_room"}, {"name", room}}.dump());
        auto joined = peer->ReadType("joined_room");
        if (!joined) return false;
        token = joined->value("rejoinToken", "");
        seq = (*joined)["seq"];
        return true;
    }
    // The socket closes without a goodbye, as when the network goes.
    void Drop() { peer.reset(); }
    // A fresh connection asks for the seat back; the answer (rejoined or rejoin_failed).
    Json Rejoin(uint16_t port, const std::string& room, int actor, const std::string& withToken,
                uint64_t lastSeq, std::vector<Json>* replay = nullptr,
                const std::string& from = "") {
        if (!Open(port, from)) return Json::object();
        peer->SendText(RejoinText(room, actor, withToken, lastSeq));
        // Frames before the answer are the replay, kept in the order they came. The loop also ends
        // when Read times out or the connection closes.
        while (auto j = peer->Read()) {
            std::string type = (*j)["type"];
            if (type == "rejoined" || type == "rejoin_failed") {
                // A refusal leaves `token` and `seq` as they were; a successful rejoin brings a
                // new token, which the next one will need.
                if (type == "rejoined") {
                    token = (*j)["token"];
                    seq = (*j)["seq"];
                }
                return *j;
            }
            if (replay) replay->push_back(*j);
        }
        // No answer gives an empty object, which the tests read as type "" and code -1, so they
        // fail on the comparison and not on a throw.
        return Json::object();
    }
};

class RejoinTokens : public ::testing::Test {
  protected:
    void Start(const std::string& grace, const std::string& backlog = "256") {
        server_ = std::make_unique<support::ServerProcess>(
            std::vector<std::string>{"--rejoin-grace", grace, "--rejoin-backlog", backlog,
                                     "--messages-per-second", "1000", "--message-burst", "1000"});
        ASSERT_TRUE(server_->ok());
        ASSERT_TRUE(owner_.client.Connect(server_->RoomsUrl(), kApp, kVersion));
        ASSERT_TRUE(owner_.WaitForLine("connected"));
        owner_.client.CreateRoom("t", {});
        ASSERT_TRUE(owner_.WaitForLine("joined_room"));
        ASSERT_TRUE(guest_.Join(port(), "t"));
        ASSERT_EQ(guest_.token.size(), 32u);  // 128 bits in hex
        ASSERT_TRUE(owner_.WaitForLine("entered 2"));
    }
    uint16_t port() const { return server_->port(); }
    void DropGuest() {
        guest_.Drop();
        ASSERT_TRUE(owner_.WaitForLine("inactive 2"));
    }
    void Send(int n) { ASSERT_TRUE(owner_.client.SetRoomProperties({{"n", Value(n)}})); }
    static int Code(const Json& j) { return j.value("code", -1); }
    static int CodeOf(ErrorCode c) { return static_cast<int>(c); }

    std::unique_ptr<support::ServerProcess> server_;
    TestClient owner_;
    RawGuest guest_;
};

TEST_F(RejoinTokens, TheReplayIsEveryNoticeMissedInOrderThenTheAnswerThenActive) {
    Start("5");
    DropGuest();
    for (int i = 0; i < 5; ++i) Send(i);
    // The owner's five echoes show that the server has numbered all the changes before the rejoin;
    // without this wait some could arrive live after the answer.
    ASSERT_TRUE(owner_.WaitFor([&] { return owner_.heard.roomChanges.size() == 5; }));
    std::vector<Json> replay;
    RawGuest back;
    Json answer = back.Rejoin(port(), "t", 2, guest_.token, guest_.seq, &replay);
    ASSERT_EQ(answer.value("type", ""), "rejoined") << answer;
    // Its own drop, then the five changes: each numbered one past the one before.
    ASSERT_EQ(replay.size(), 6u);
    EXPECT_EQ(replay[0]["type"], "player_inactive");
    for (std::size_t i = 0; i < replay.size(); ++i) {
        EXPECT_EQ(replay[i]["seq"], guest_.seq + 1 + i);
        if (i > 0) {
            // Index 0 is the player_inactive notice, so replay[1] carries n = 0 and replay[5]
            // carries n = 4.
            EXPECT_EQ(replay[i]["properties"]["n"]["i"], i - 1);
        }
    }
    // With guest_.seq at 10, the drop is 11, the changes are 12 to 16, the answer repeats 16 and
    // player_active is 17.
    EXPECT_EQ(answer["seq"], guest_.seq + 6);
    EXPECT_EQ(answer["actor"], 2);
    EXPECT_NE(answer["token"], guest_.token);
    auto active = back.peer->ReadType("player_active");
    ASSERT_TRUE(active);
    EXPECT_EQ((*active)["seq"], guest_.seq + 7);
    ASSERT_TRUE(owner_.WaitForLine("active 2"));
    EXPECT_FALSE(owner_.heard.Has("left 2"));
}

TEST_F(RejoinTokens, AWrongTokenIsRefusedAndTheSeatGoesOnWaiting) {
    Start("5");
    DropGuest();
    std::string wrong = guest_.token;
    wrong[0] = wrong[0] == 'a' ? 'b' : 'a';
    struct Case {
        int actor;
        std::string token;
        ErrorCode code;
    };
    const std::vector<Case> refusals = {
        {2, wrong, ErrorCode::RejoinRefused},
        {2, "", ErrorCode::RejoinRefused},
        {2, guest_.token.substr(0, 31), ErrorCode::RejoinRefused},
        {1, guest_.token, ErrorCode::RejoinRefused},  // the owner's seat, with the guest's token
        {3, guest_.token, ErrorCode::SeatNotHeld},    // nobody has that seat
    };
    for (const Case& c : refusals) {
        RawGuest thief;
        Json answer = thief.Rejoin(port(), "t", c.actor, c.token, guest_.seq);
        EXPECT_EQ(answer.value("type", ""), "rejoin_failed") << c.token;
        EXPECT_EQ(Code(answer), CodeOf(c.code)) << c.actor << " " << c.token;
    }
    RawGuest other;
    EXPECT_EQ(Code(other.Rejoin(port(), "other room", 2, guest_.token, guest_.seq)),
              CodeOf(ErrorCode::SeatNotHeld));
    // A third player finds the room full: the held seat is still taken.
    TestClient third;
    ASSERT_TRUE(third.client.Connect(server_->RoomsUrl(), kApp, kVersion));
    ASSERT_TRUE(third.WaitForLine("connected"));
    third.client.JoinRoom("t");
    ASSERT_TRUE(third.WaitForLine("join_failed room_full"));

    RawGuest back;
    EXPECT_EQ(back.Rejoin(port(), "t", 2, guest_.token, guest_.seq).value("type", ""), "rejoined");
    ASSERT_TRUE(owner_.WaitForLine("active 2"));
    EXPECT_FALSE(owner_.heard.Has("left 2"));
}

// The answer that hands out the next token can die with the connection before the client reads
// it: the token used stays good until its successor has been used once, then it is spent.
TEST_F(RejoinTokens, ATokenStaysGoodUntilTheNextOneHasBeenUsed) {
    Start("5");
    DropGuest();
    uint64_t seq = guest_.seq;
    int drops = 1;
    // Takes the seat back with `token` and drops again; the token handed out, or "" if refused.
    auto comeBackAndDrop = [&](const std::string& token) -> std::string {
        RawGuest back;
        Json answer = back.Rejoin(port(), "t", 2, token, seq);
        if (answer.value("type", "") != "rejoined") return "";
        seq = back.seq + 1;  // player_active came after the answer
        back.Drop();
        ++drops;
        EXPECT_TRUE(owner_.WaitFor([&] { return owner_.heard.Count("inactive 2") == drops; }));
        return back.token;
    };
    std::string first = guest_.token;
    std::string second = comeBackAndDrop(first);
    ASSERT_FALSE(second.empty());
    // The client never read `second`: `first` opens the seat again.
    std::string third = comeBackAndDrop(first);
    ASSERT_FALSE(third.empty());
    EXPECT_EQ(comeBackAndDrop(second), "");  // replaced before it was ever used
    std::string fourth = comeBackAndDrop(third);
    ASSERT_FALSE(fourth.empty());
    EXPECT_EQ(comeBackAndDrop(first), "");  // spent: its successor has been used
    EXPECT_FALSE(comeBackAndDrop(fourth).empty());
    EXPECT_FALSE(owner_.heard.Has("left 2"));
}

TEST_F(RejoinTokens, ATokenPastTheGraceTimeFindsNoSeat) {
    Start("0.5");
    DropGuest();
    ASSERT_TRUE(owner_.WaitForLine("left 2", std::chrono::seconds(3)));
    RawGuest late;
    EXPECT_EQ(Code(late.Rejoin(port(), "t", 2, guest_.token, guest_.seq)),
              CodeOf(ErrorCode::SeatNotHeld));
}

TEST_F(RejoinTokens, MissingMoreThanTheRoomKeptIsRefusedAndThePlayerLetGo) {
    // The backlog of 8 is smaller than what the guest misses: one player_inactive and 12 changes,
    // 13 notices.
    Start("5", "8");
    DropGuest();
    for (int i = 0; i < 12; ++i) Send(i);
    ASSERT_TRUE(owner_.WaitFor([&] { return owner_.heard.roomChanges.size() == 12; }));
    RawGuest back;
    Json answer = back.Rejoin(port(), "t", 2, guest_.token, guest_.seq);
    EXPECT_EQ(answer.value("type", ""), "rejoin_failed");
    EXPECT_EQ(Code(answer), CodeOf(ErrorCode::RejoinGap));
    // Unlike a wrong token, the right token with a gap gives up the seat, since the missed notices
    // can no longer be replayed in full.
    ASSERT_TRUE(owner_.WaitForLine("left 2"));
    // A last seen number ahead of the room is as unservable.
    RawGuest future;
    EXPECT_EQ(Code(future.Rejoin(port(), "t", 2, guest_.token, 1000)),
              CodeOf(ErrorCode::SeatNotHeld));
}

TEST_F(RejoinTokens, AGuestThatStopsReadingIsCutAndHeldAndOneThatMissedTooMuchIsLetGo) {
    Start("5");
    // The guest reads nothing while the owner sends far more than the server queues for it.
    const std::string big(8000, 'x');
    // (The kernel's socket buffers take a few megabytes before the server's queue fills.)
    for (int i = 0; i < 3000 && !owner_.heard.Has("inactive 2"); ++i) {
        ASSERT_TRUE(owner_.client.SetRoomProperties({{"big", Value(big)}, {"n", Value(i)}}));
        owner_.client.Poll();
        if (i % 200 == 199) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_TRUE(owner_.WaitForLine("inactive 2"));
    EXPECT_FALSE(owner_.heard.Has("left 2"));
    EXPECT_GE(MetricValue(Metrics(*server_), "tarabel_disconnects_total{code=\"slow_consumer\"}"),
              1);
    RawGuest back;
    EXPECT_EQ(Code(back.Rejoin(port(), "t", 2, guest_.token, guest_.seq)),
              CodeOf(ErrorCode::RejoinGap));
    ASSERT_TRUE(owner_.WaitForLine("left 2"));
}

TEST_F(RejoinTokens, AnotherConnectionFromAnotherAddressTakesTheSeatOverWithTheToken) {
    Start("5");
    // The old connection is still open (its network changed; the server has not noticed).
    RawGuest moved;
    Json answer = moved.Rejoin(port(), "t", 2, guest_.token, guest_.seq, nullptr, "127.0.0.2");
    ASSERT_EQ(answer.value("type", ""), "rejoined") << answer;
    // Read before WaitClosed, which throws away the frames it receives.
    auto told = guest_.peer->ReadType("disconnected");
    ASSERT_TRUE(told);
    EXPECT_EQ(Code(*told), CodeOf(ErrorCode::RejoinedElsewhere));
    EXPECT_TRUE(guest_.peer->WaitClosed());
    ASSERT_TRUE(owner_.WaitForLine("active 2"));
    EXPECT_TRUE(owner_.heard.Has("inactive 2"));
    // A change made after the move shows that live notices go to the new connection. ReadType
    // skips the player_active that comes before it.
    Send(7);
    auto change = moved.peer->ReadType("room_properties_changed");
    ASSERT_TRUE(change);
    EXPECT_EQ((*change)["properties"]["n"]["i"], 7);
}

TEST_F(RejoinTokens, MetricsCountHeldSeatsAndRejoins) {
    Start("5");
    DropGuest();
    std::string metrics = Metrics(*server_);
    EXPECT_EQ(MetricValue(metrics, "tarabel_held_seats"), 1);
    EXPECT_EQ(MetricValue(metrics, "tarabel_seats_held_total"), 1);
    RawGuest thief;
    thief.Rejoin(port(), "t", 2, "0123456789abcdef0123456789abcdef", guest_.seq);
    RawGuest back;
    ASSERT_EQ(back.Rejoin(port(), "t", 2, guest_.token, guest_.seq).value("type", ""), "rejoined");
    metrics = Metrics(*server_);
    EXPECT_EQ(MetricValue(metrics, "tarabel_held_seats"), 0);
    EXPECT_EQ(MetricValue(metrics, "tarabel_rejoins_total"), 1);
    EXPECT_EQ(MetricValue(metrics, "tarabel_rejoins_refused_total{code=\"rejoin_refused\"}"), 1);
    EXPECT_EQ(metrics.find(guest_.token), std::string::npos);
}

}  // namespace
}  // namespace roomtest

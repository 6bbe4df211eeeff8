// The game's room client against a real server on loopback: finding and joining rooms, the
// order and completeness of changes, echoes, and the master passing on.
#include <gtest/gtest.h>

#include <thread>

#include "test_support.h"

namespace roomtest {
namespace {

using platform::room::LobbyType;
using platform::room::RoomOptions;

// C0 is set as a room property and also named as a lobby property; the listing test reads it back
// from the room list and filters on it. The player limit keeps its default, which the tests expect
// to be 2.
RoomOptions CodeRoom(const std::string& code) {
    RoomOptions o;
    o.properties.Set("C0", Value(code));
    o.lobbyProperties = {"C0"};
    o.lobby = kSqlLobby;
    return o;
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty server, and
// fixed room names and actor numbers cannot clash between tests. Clients are locals of the test
// body and are destroyed before the server.
class Online : public ::testing::Test {
  protected:
    TestServer server_;
};

TEST_F(Online, CodeRoomsAreListedWithCZeroLikePercent) {
    TestClient owner, other, finder;
    ASSERT_TRUE(owner.ConnectTo(server_) && other.ConnectTo(server_) && finder.ConnectTo(server_));
    owner.client.CreateRoom("4821", CodeRoom("4821"));
    other.client.CreateRoom("", {});  // a random room in the default lobby: never listed
    ASSERT_TRUE(
        WaitAll({&owner, &other}, [&] { return owner.client.InRoom() && other.client.InRoom(); }));
    EXPECT_EQ(owner.client.RoomName(), "4821");
    EXPECT_TRUE(owner.client.IsMaster());
    EXPECT_EQ(owner.client.LocalActorNumber(), 1);
    EXPECT_EQ(owner.client.RoomProperties().Find("C0")->AsString(), "4821");

    finder.client.JoinLobby(kSqlLobby);
    ASSERT_TRUE(finder.WaitForLine("joined_lobby customSqlLobby"));
    // The pattern matches any code, so the single entry expected below shows that the room in the
    // default lobby is left out by its lobby and not by the filter.
    finder.client.GetRoomList(kSqlLobby, "C0 LIKE '%'");
    ASSERT_TRUE(finder.WaitFor([&] { return finder.heard.Count("room_list") == 1; }));
    ASSERT_EQ(finder.heard.lastList.size(), 1u);
    const auto& info = finder.heard.lastList[0];
    EXPECT_EQ(info.name, "4821");
    EXPECT_TRUE(info.open);
    EXPECT_EQ(info.playerCount, 1);
    // CodeRoom sets no limit, so this is the default.
    EXPECT_EQ(info.maxPlayers, 2);
    EXPECT_EQ(info.properties.Find("C0")->AsString(), "4821");

    finder.client.JoinRoom(info.name);
    // The joiner and the owner get their notices over separate connections, in no fixed order, so
    // the wait covers both.
    ASSERT_TRUE(WaitAll({&owner, &finder},
                        [&] { return finder.client.InRoom() && owner.heard.Has("entered 2"); }));
    EXPECT_FALSE(finder.client.IsMaster());
    // Asserted, because the lines below index the list.
    ASSERT_EQ(finder.client.Players().size(), 2u);
    EXPECT_EQ(finder.client.Players()[0].actorNumber, 1);  // in actor order: the owner first
    EXPECT_TRUE(finder.client.Players()[1].isLocal);
}

TEST_F(Online, RandomJoinInAnEmptyLobbyGetsARoomTheNextOneFinds) {
    TestClient first, second;
    ASSERT_TRUE(first.ConnectTo(server_) && second.ConnectTo(server_));
    first.client.JoinRandomRoom({}, "C0 = 'x'");  // a filtered one fails where nothing matches
    ASSERT_TRUE(first.WaitForLine("random_failed no_match_found"));
    EXPECT_EQ(first.heard.lastCode, ErrorCode::NoMatchFound);
    EXPECT_EQ(first.heard.lastMessage, "no match found");

    // The same empty lobby, now without a filter: instead of failing, the server makes a room, and
    // being its master shows that this client is the first one in.
    first.client.JoinRandomRoom();
    ASSERT_TRUE(first.WaitForLine("joined_room"));
    EXPECT_TRUE(first.client.IsMaster());
    EXPECT_FALSE(first.client.RoomName().empty());

    second.client.JoinRandomRoom();
    ASSERT_TRUE(WaitAll({&first, &second},
                        [&] { return second.client.InRoom() && first.heard.Has("entered 2"); }));
    EXPECT_EQ(second.client.RoomName(), first.client.RoomName());
}

TEST_F(Online, JoinByNameAndAClosedRoomRefused) {
    TestClient owner, closer, guest;
    ASSERT_TRUE(owner.ConnectTo(server_) && closer.ConnectTo(server_) && guest.ConnectTo(server_));
    // The room is closed from its creation, yet its creator still gets in; only the guest's later
    // join is refused.
    RoomOptions closed = CodeRoom("1111");
    closed.open = false;
    closer.client.CreateRoom("1111", closed);
    owner.client.CreateRoom("2222", CodeRoom("2222"));
    ASSERT_TRUE(WaitAll({&owner, &closer},
                        [&] { return owner.client.InRoom() && closer.client.InRoom(); }));

    guest.client.JoinRoom("1111");
    ASSERT_TRUE(guest.WaitForLine("join_failed room_closed"));
    EXPECT_FALSE(guest.client.InRoom());
    // A refused join leaves the connection usable, so the same client can try another room
    // straight away.
    guest.client.JoinRoom("2222");
    ASSERT_TRUE(guest.WaitForLine("joined_room"));
    EXPECT_EQ(guest.client.RoomName(), "2222");

    TestClient late;
    ASSERT_TRUE(late.ConnectTo(server_));
    // The owner and the guest already fill the two places of this room, so a third join fails with
    // a reason different from that of the closed room.
    late.client.JoinRoom("2222");
    ASSERT_TRUE(late.WaitForLine("join_failed room_full"));
}

TEST_F(Online, BothPlayersSeeTheSameOrderIncludingTheirOwnEchoes) {
    TestClient a, b;
    ASSERT_TRUE(a.ConnectTo(server_) && b.ConnectTo(server_));
    a.client.CreateRoom("race", {});
    ASSERT_TRUE(a.WaitForLine("joined_room"));
    b.client.JoinRoom("race");
    ASSERT_TRUE(b.WaitForLine("joined_room"));

    constexpr int kEach = 60;
    // Both send from their own threads at the same moment.
    auto sendAll = [](TestClient& c, const char* who) {
        // Each change carries the sender's name and a counter, so no two of the 120 are alike and
        // a swapped, lost or doubled one shows in the comparison below.
        for (int i = 0; i < kEach; ++i)
            c.client.SetRoomProperties({{"CardMoved", Value(who)}, {"n", Value(i)}});
    };
    std::thread ta(sendAll, std::ref(a), "a");
    std::thread tb(sendAll, std::ref(b), "b");
    ta.join();
    tb.join();
    // Polling starts after both threads have ended. Each side must hear 120 changes: 60 of its own
    // and 60 of the other's.
    ASSERT_TRUE(WaitAll({&a, &b}, [&] {
        return a.heard.roomChanges.size() == 2 * kEach && b.heard.roomChanges.size() == 2 * kEach;
    }));
    ASSERT_EQ(a.heard.roomChanges.size(), b.heard.roomChanges.size());
    int fromA = 0;
    for (std::size_t i = 0; i < a.heard.roomChanges.size(); ++i) {
        // How the two senders interleave differs from run to run, so the test compares the two
        // logs with each other, index by index, and not with a fixed order.
        EXPECT_EQ(a.heard.roomChanges[i].changes, b.heard.roomChanges[i].changes) << i;
        EXPECT_EQ(a.heard.roomChanges[i].sender, b.heard.roomChanges[i].sender) << i;
        // Client a created the room and is actor 1; the comparison adds 1 for each change it sent.
        fromA += a.heard.roomChanges[i].sender == 1;
    }
    EXPECT_EQ(fromA, kEach);  // the sender's own changes came back to it
    EXPECT_EQ(a.client.RoomProperties(), b.client.RoomProperties());
}

TEST_F(Online, EchoCarriesExactlyTheSendEvenWhenNothingChanges) {
    TestClient a;
    ASSERT_TRUE(a.ConnectTo(server_));
    a.client.CreateRoom("echo", {});
    ASSERT_TRUE(a.WaitForLine("joined_room"));
    EXPECT_TRUE(a.client.SetRoomProperties({{"GoodBye", Value(true)}}));
    // The second send repeats the value and so changes nothing in the room, but it must still be
    // echoed.
    EXPECT_TRUE(a.client.SetRoomProperties({{"GoodBye", Value(true)}}));
    // The local copy changes only through the echo.
    EXPECT_FALSE(a.client.RoomProperties().Contains("GoodBye"));
    // The full line is counted, with sender 1 and the one key, so an echo with other content would
    // not count.
    ASSERT_TRUE(a.WaitFor([&] { return a.heard.Count("room_props 1 GoodBye=true") == 2; }));
    EXPECT_TRUE(a.client.RoomProperties().Find("GoodBye")->AsBool());
}

TEST_F(Online, ANewcomerMissesNoChangeMadeAroundItsJoin) {
    TestClient a, b;
    ASSERT_TRUE(a.ConnectTo(server_) && b.ConnectTo(server_));
    a.client.CreateRoom("busy", {});
    ASSERT_TRUE(a.WaitForLine("joined_room"));

    // The sender pauses for 1 ms after every 50 changes, eight times in all, which stretches the
    // burst so that the join can fall in the middle of it.
    constexpr int kChanges = 400;
    std::thread sender([&] {
        for (int i = 1; i <= kChanges; ++i) {
            a.client.SetRoomProperties({{"n", Value(i)}});
            if (i % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Stays -1 if joined_room is never heard; 0 means that the snapshot held no "n" yet.
    int first = -1;
    // The snapshot is read inside the listener, at the moment of joining; after the wait below,
    // the local copy would already hold later changes.
    b.heard.onAny = [&](const std::string& line) {
        if (line == "joined_room")
            first = b.client.RoomProperties().Find("n")
                        ? b.client.RoomProperties().Find("n")->AsInt()
                        : 0;
    };
    b.client.JoinRoom("busy");
    sender.join();
    ASSERT_TRUE(b.WaitFor([&] {
        const auto* n = b.client.RoomProperties().Find("n");
        return n && n->AsInt() == kChanges;
    }));
    ASSERT_GE(first, 0);
    // After the snapshot, every later value arrives once and in order.
    int expect = first + 1;
    for (const auto& c : b.heard.roomChanges) EXPECT_EQ(c.changes.Find("n")->AsInt(), expect++);
    EXPECT_EQ(expect, kChanges + 1);
}

TEST_F(Online, MasterPassesToThePlayerWhoStays) {
    TestClient owner, guest;
    ASSERT_TRUE(owner.ConnectTo(server_) && guest.ConnectTo(server_));
    owner.client.CreateRoom("m", {});
    ASSERT_TRUE(owner.WaitForLine("joined_room"));
    guest.client.JoinRoom("m");
    ASSERT_TRUE(guest.WaitForLine("joined_room"));
    EXPECT_EQ(guest.client.MasterActorNumber(), 1);

    // Inside the listener the local copy already shows the change.
    bool masterSeen = false;
    guest.heard.onAny = [&](const std::string& line) {
        // Recorded during the notice itself: a check after the wait could not tell whether the
        // local copy was updated before or after the listener ran.
        if (line == "master 2") masterSeen = guest.client.IsMaster();
        if (line == "left 1") {
            EXPECT_EQ(guest.client.Players().size(), 1u);
        }
    };
    EXPECT_TRUE(owner.client.LeaveRoom());
    // No polling happens between the two calls, so this state does not come from the server's
    // answer; that is the left_room notice awaited below.
    EXPECT_FALSE(owner.client.InRoom());  // gone locally at once
    ASSERT_TRUE(WaitAll({&owner, &guest}, [&] {
        return guest.heard.Has("master 2") && owner.heard.Has("left_room");
    }));
    EXPECT_TRUE(masterSeen);
    // The wait above does not name this line, so it must have arrived by the time "master 2" and
    // "left_room" had.
    EXPECT_TRUE(guest.heard.Has("left 1"));
    EXPECT_TRUE(guest.client.IsMaster());
}

TEST_F(Online, PlayerPropertiesReachEveryoneWithTheirOwner) {
    TestClient owner, guest;
    ASSERT_TRUE(owner.ConnectTo(server_) && guest.ConnectTo(server_));
    owner.client.CreateRoom("p", {});
    ASSERT_TRUE(owner.WaitForLine("joined_room"));
    guest.client.JoinRoom("p");
    ASSERT_TRUE(guest.WaitForLine("joined_room"));
    // A nested table mixing strings and an integer, so the comparison at the end also covers the
    // value types after the trip through the server.
    PropertyTable from{
        {"UserName", Value("Lu")}, {"ActorNumber", Value(2)}, {"IsoCode", Value("ar")}};
    guest.client.SetLocalPlayerProperties({{"PlayingFrom", Value(from)}});
    // The guest is actor 2 and hears its own change as well, once on each side.
    ASSERT_TRUE(WaitAll({&owner, &guest}, [&] {
        return owner.heard.Count("player_props 2") == 1 && guest.heard.Count("player_props 2") == 1;
    }));
    const auto* p = owner.client.FindPlayer(2);
    // Asserted, because the lookup gives a pointer that the next line dereferences.
    ASSERT_TRUE(p);
    EXPECT_EQ(p->properties.Find("PlayingFrom")->AsTable(), from);
}

}  // namespace
}  // namespace roomtest

// The room client's own promises: typed values end to end, goodbyes as notices, wss with a
// checked certificate, shared network threads, and address parsing.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "platform/room/room_network.h"
#include "platform/room/transport.h"
#include "test_support.h"

namespace roomtest {
namespace {

using platform::room::RoomClientOptions;
using platform::room::RoomNetwork;
using platform::room::ValueType;

// Leaves `a` in the room as actor 1 and `b` as actor 2. `b` asks to join only after `a` has heard
// "joined_room", so the room exists by then. ASSERT_TRUE returns from the function it stands in,
// so a failure here ends Pair but not the test that called it.
void Pair(TestServer& server, TestClient& a, TestClient& b, const std::string& room) {
    ASSERT_TRUE(a.ConnectTo(server) && b.ConnectTo(server));
    a.client.CreateRoom(room, {});
    ASSERT_TRUE(a.WaitForLine("joined_room"));
    b.client.JoinRoom(room);
    ASSERT_TRUE(WaitAll({&a, &b}, [&] { return b.client.InRoom() && a.heard.Has("entered 2"); }));
}

TEST(RoomClient, ValuesArriveWithTheirTypes) {
    TestServer server;
    TestClient a, b;
    Pair(server, a, b, "types");
    std::vector<int32_t> order(40);
    // Descending, 39 down to 0, so an array that came back sorted or reversed would not compare
    // equal.
    for (int i = 0; i < 40; ++i) order[i] = 39 - i;
    PropertyTable move{{"ActorNumber", Value(1)}, {"cardID", Value(12)}, {"SlotType", Value(10)}};
    // 2.0f is a whole number on purpose: written as a plain 2 on the way, it could come back as an
    // integer. The Type() check below pins that down.
    PropertyTable send{{"PlayersReadyToChat", Value(2.0f)},
                       {"shuffledCardsIDs", Value(order)},
                       {"CardMoved", Value(move)},
                       {"WannaRematch_isMaster", Value(true)},
                       {"ChatMessage_isMaster_True", Value("_CHAT_HELLO_")}};
    ASSERT_TRUE(a.client.SetRoomProperties(send));
    // All five properties count as one change: one call gives one entry in roomChanges.
    ASSERT_TRUE(b.WaitFor([&] { return b.heard.roomChanges.size() == 1; }));
    const PropertyTable& got = b.heard.roomChanges[0].changes;
    EXPECT_EQ(got, send);  // same keys, same order, same types and values
    EXPECT_EQ(got.Find("PlayersReadyToChat")->Type(), ValueType::Float);
    EXPECT_EQ(got.Find("shuffledCardsIDs")->Type(), ValueType::IntArray);
    EXPECT_EQ(b.heard.roomChanges[0].sender, 1);

    // Floats JSON cannot carry are refused before anything is sent.
    EXPECT_FALSE(
        a.client.SetRoomProperties({{"bad", Value(std::numeric_limits<float>::quiet_NaN())}}));
}

TEST(RoomClient, DisconnectIsANoticeAndThePartnerSeesLeft) {
    TestServer server;
    TestClient a, b;
    Pair(server, a, b, "bye");
    a.client.Disconnect();
    // Checked before any further wait: the client's own state changes inside Disconnect(), while
    // the notice is heard later.
    EXPECT_FALSE(a.client.IsConnected());
    EXPECT_FALSE(a.client.InRoom());
    ASSERT_TRUE(WaitAll({&a, &b}, [&] {
        return a.heard.Has("disconnected client_disconnect") && b.heard.Has("left 1");
    }));
    EXPECT_EQ(a.heard.Count("disconnected"), 1);

    // And the same client can come back.
    ASSERT_TRUE(a.ConnectTo(server));
    // `b` stayed behind, so the room still exists. The log still holds the first "joined_room",
    // hence the wait for a second.
    a.client.JoinRoom("bye");
    ASSERT_TRUE(a.WaitFor([&] { return a.heard.Count("joined_room") == 2; }));
    // Actor numbers are not handed out again: `a` was 1 and `b` is 2, so the returning client
    // becomes 3.
    EXPECT_EQ(a.client.LocalActorNumber(), 3);
}

TEST(RoomClient, LeftRoomNoticesAreNotDeliveredAfterLeaving) {
    TestServer server;
    TestClient a, b;
    Pair(server, a, b, "stale");
    b.client.SetRoomProperties({{"late", Value(1)}});
    ASSERT_TRUE(a.client.LeaveRoom());  // before polling the change b just sent
    ASSERT_TRUE(a.WaitForLine("left_room"));
    EXPECT_EQ(a.heard.Count("room_props"), 0);
    EXPECT_TRUE(a.client.RoomProperties().Empty());
    EXPECT_TRUE(a.client.Players().empty());
}

TEST(RoomClient, LocalOnlyErase) {
    TestServer server;
    TestClient a, b;
    Pair(server, a, b, "erase");
    a.client.SetRoomProperties({{"shuffledCardsIDs", Value(std::vector<int32_t>{1, 2})}});
    // Both must have heard the change before the erase; if it reached `a` afterwards, it could put
    // the key back. The sender hears its own change too.
    ASSERT_TRUE(WaitAll({&a, &b}, [&] {
        return a.heard.roomChanges.size() == 1 && b.heard.roomChanges.size() == 1;
    }));
    EXPECT_TRUE(a.client.EraseLocalRoomProperty("shuffledCardsIDs"));
    EXPECT_FALSE(a.client.RoomProperties().Contains("shuffledCardsIDs"));

    TestClient c;  // the room kept it
    ASSERT_TRUE(c.ConnectTo(server));
    // Makes a seat free for `c`, as the room holds two. `a` stays, which keeps the room and its
    // properties alive.
    b.client.LeaveRoom();
    ASSERT_TRUE(b.WaitForLine("left_room"));
    c.client.JoinRoom("erase");
    ASSERT_TRUE(c.WaitForLine("joined_room"));
    EXPECT_TRUE(c.client.RoomProperties().Contains("shuffledCardsIDs"));
}

TEST(RoomClient, SecureRoomsOverWss) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // directory.
    std::string dir = (std::filesystem::temp_directory_path() /
                       ("tarabel-room-tls-" + std::to_string(::getpid())))
                          .string();
    std::filesystem::create_directories(dir);
    TestCertificate cert = MakeTestCertificate(dir);
    auto config = TestConfig();
    config.tlsCertFile = cert.certFile;
    config.tlsKeyFile = cert.keyFile;
    TestServer server(config);
    ASSERT_EQ(server.url().rfind("wss://127.0.0.1:", 0), 0u);

    RoomClientOptions trusting;
    // The server's own certificate serves as the CA file, so these two clients can verify it.
    trusting.caFile = cert.certFile;
    TestClient a(trusting), b(trusting);
    Pair(server, a, b, "secure");
    a.client.SetRoomProperties({{"GoodBye", Value(true)}});
    ASSERT_TRUE(b.WaitFor([&] { return b.heard.roomChanges.size() == 1; }));

    TestClient doubter;  // does not trust the certificate: the connection must fail
    // Connect() returning true means only that the attempt began; the refused certificate shows up
    // later as a notice.
    ASSERT_TRUE(doubter.client.Connect(server.url(), kApp, kVersion));
    ASSERT_TRUE(doubter.WaitForLine("disconnected connect_failed"));
    // The message must mention TLS, which tells this failure from an ordinary one such as a closed
    // port.
    EXPECT_NE(doubter.heard.lastMessage.find("TLS"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(RoomClient, ManyClientsShareOneNetwork) {
    TestServer server;
    auto network = std::make_shared<RoomNetwork>(2);
    // Atomic, so that callbacks on different threads can count together. The callback holds a
    // reference to it, so it is declared before the clients and outlives them.
    std::atomic<int> wakes{0};
    RoomClientOptions shared;
    shared.network = network;
    shared.onNoticeQueued = [&] { wakes.fetch_add(1); };
    std::vector<std::unique_ptr<TestClient>> clients;
    for (int i = 0; i < 10; ++i) {
        clients.push_back(std::make_unique<TestClient>(shared));
        ASSERT_TRUE(clients.back()->ConnectTo(server));
        // Even clients create and odd ones join the room before them: client 0 makes "shared-0"
        // and client 1 enters it, giving five rooms of two.
        if (i % 2 == 0) {
            clients.back()->client.CreateRoom("shared-" + std::to_string(i), {});
        } else {
            ASSERT_TRUE(clients[i - 1]->WaitForLine("joined_room"));
            clients.back()->client.JoinRoom("shared-" + std::to_string(i - 1));
        }
    }
    for (auto& c : clients) {
        ASSERT_TRUE(c->WaitFor([&] { return c->client.Players().size() == 2; }));
    }
    // Ten clients with at least two notices each, "connected" and "joined_room", make 20.
    EXPECT_GE(wakes.load(), 20);
    clients.clear();  // clients go before their network
}

TEST(RoomClient, AddressesParse) {
    struct Case {
        const char* url;
        bool ok, tls;
        const char* host;
        const char* port;
        const char* target;
    };
    // Without a port, wss gives 443 and ws gives 80; without a path the target is "/". An IPv6
    // host loses its brackets, and a query stays in the target. The last three rows must be
    // refused: a foreign scheme, an empty host and a port that is not a number.
    for (const Case& c :
         {Case{"ws://127.0.0.1:7515/rooms", true, false, "127.0.0.1", "7515", "/rooms"},
          Case{"wss://rooms.example.org/rooms", true, true, "rooms.example.org", "443", "/rooms"},
          Case{"ws://[::1]:9/x?y", true, false, "::1", "9", "/x?y"},
          Case{"ws://host", true, false, "host", "80", "/"},
          Case{"http://host/", false, false, "", "", ""},
          Case{"ws://:80/", false, false, "", "", ""},
          Case{"ws://host:port/", false, false, "", "", ""}}) {
        // Fresh for each row, so no field can pass on the strength of an earlier address.
        platform::room::Endpoint ep;
        std::string error;
        EXPECT_EQ(platform::room::ParseUrl(c.url, ep, error), c.ok) << c.url;
        if (!c.ok) continue;
        EXPECT_EQ(ep.tls, c.tls) << c.url;
        EXPECT_EQ(ep.host, c.host) << c.url;
        EXPECT_EQ(ep.port, c.port) << c.url;
        EXPECT_EQ(ep.target, c.target) << c.url;
    }
}

}  // namespace
}  // namespace roomtest

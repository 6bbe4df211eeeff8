// The server under bad or vanishing peers: errors instead of crashes, everyone else still
// served, silent peers dropped within the heartbeat, and clean goodbyes on shutdown.
#include <gtest/gtest.h>

#include <thread>

#include "test_support.h"

namespace roomtest {
namespace {

using Clock = std::chrono::steady_clock;

// First message a RawPeer sends: these tests write the protocol by hand, so the handshake has to
// be spelled out. Messages sent after it on the same socket rely on the server handling them in
// the order sent.
std::string Connect() {
    return R"({"type":"connect","appId":"tarabel515","appVersion":"1.0.0"})";
}

// Keeps two failures apart in the test output: -2 means no message came, -1 that one came without
// a code field.
int Code(const std::optional<nlohmann::json>& j) {
    return j ? j->value("code", -1) : -2;
}
int CodeOf(ErrorCode c) {
    return static_cast<int>(c);
}

TEST(OnlineRobustness, AVanishedPeerIsReportedAsLeftWithinTheHeartbeat) {
    TestServer server;  // heartbeat 1 s
    TestClient owner;
    ASSERT_TRUE(owner.ConnectTo(server));
    owner.client.CreateRoom("v", {});
    ASSERT_TRUE(owner.WaitForLine("joined_room"));

    // A raw peer instead of a TestClient, because this guest has to fall silent while its socket
    // stays open.
    RawPeer guest(server.port());
    ASSERT_TRUE(guest.ok());
    guest.SendText(Connect());
    ASSERT_TRUE(guest.ReadType("connected"));
    guest.SendText(R"({"type":"join_room","name":"v"})");
    ASSERT_TRUE(guest.ReadType("joined_room"));
    // The owner is actor 1 and the guest actor 2, so the "left 2" awaited below can only mean this
    // guest.
    ASSERT_TRUE(owner.WaitForLine("entered 2"));

    // From here the guest neither reads nor answers pings: its socket stays open, silent.
    auto start = Clock::now();
    // The wait of 5 s is longer than the 3 s bound below, so a late notice fails with its measured
    // time and not as a missing line.
    ASSERT_TRUE(owner.WaitForLine("left 2", std::chrono::seconds(5)));
    auto took = Clock::now() - start;
    EXPECT_LT(took,
              std::chrono::milliseconds(3000));  // the heartbeat, with slack for a busy machine
    EXPECT_TRUE(owner.client.IsMaster());
    EXPECT_TRUE(owner.client.IsConnected());  // the owner answered its pings all along
}

TEST(OnlineRobustness, ACutSocketIsReportedAtOnce) {
    TestServer server;
    TestClient owner;
    ASSERT_TRUE(owner.ConnectTo(server));
    owner.client.CreateRoom("cut", {});
    ASSERT_TRUE(owner.WaitForLine("joined_room"));
    {
        // The join goes out without waiting for the reply to the connect. The inner scope is what
        // ends the guest: its destructor runs at the closing brace, before the owner starts to
        // wait.
        RawPeer guest(server.port());
        guest.SendText(Connect());
        guest.SendText(R"({"type":"join_room","name":"cut"})");
        ASSERT_TRUE(guest.ReadType("joined_room"));
    }  // closed without a WebSocket goodbye
    EXPECT_TRUE(owner.WaitForLine("left 2", std::chrono::milliseconds(1500)));
}

TEST(OnlineRobustness, HostileFramesGetErrorsWhileOthersPlayOn) {
    auto config = TestConfig();
    // One connection sends ten bad text frames and then a binary one. The limit sits far above
    // eleven, so the peer stays connected and gets an answer to the last of them.
    config.limits.maxStrikes = 100;
    TestServer server(config);
    TestClient a, b;
    ASSERT_TRUE(a.ConnectTo(server) && b.ConnectTo(server));
    a.client.CreateRoom("calm", {});
    ASSERT_TRUE(a.WaitForLine("joined_room"));
    b.client.JoinRoom("calm");
    ASSERT_TRUE(b.WaitForLine("joined_room"));

    RawPeer evil(server.port());
    ASSERT_TRUE(evil.ok());
    evil.SendText(Connect());
    ASSERT_TRUE(evil.ReadType("connected"));
    struct Case {
        std::string frame;
        ErrorCode code;
    };
    // The frames fail at different depths. The filter cases are valid JSON, so it is the filter
    // parser that must refuse them, including 2000 open parentheses. The peer is in no room, so
    // NotInRoom answers a well-formed property change, while BadMessage for the array value shows
    // that values are checked before membership. In the last case the raw string passes the escape
    // on to the JSON parser, which yields a type of one NUL character.
    const std::vector<Case> cases = {
        {"{{{{", ErrorCode::MalformedJson},
        {std::string(5000, '['), ErrorCode::MalformedJson},
        {R"({"type":"get_room_list","filter":"C0 = '1'; DROP TABLE rooms; --"})",
         ErrorCode::InvalidFilter},
        {R"({"type":"get_room_list","filter":"C0 LIKE '%' OR 1=1"})", ErrorCode::InvalidFilter},
        {R"({"type":"get_room_list","filter":"C0 = '' UNION SELECT name FROM sqlite_master"})",
         ErrorCode::InvalidFilter},
        {R"({"type":"get_room_list","filter":")" + std::string(2000, '(') + R"("})",
         ErrorCode::InvalidFilter},
        {R"({"type":"set_room_properties","properties":{"CardMoved":{"i":1}}})",
         ErrorCode::NotInRoom},
        {R"({"type":"set_room_properties","properties":{"x":{"f":[1]}}})", ErrorCode::BadMessage},
        {R"({"type":"create_room","maxPlayers":"two"})", ErrorCode::BadMessage},
        {R"({"type":"\u0000"})", ErrorCode::UnknownMessage},
    };
    for (const Case& c : cases) {
        evil.SendText(c.frame);
        // Reading one error after each send keeps frames and replies in step; a missing or extra
        // reply would shift the codes that follow.
        auto reply = evil.ReadType("error");
        EXPECT_EQ(Code(reply), CodeOf(c.code)) << c.frame.substr(0, 80);
        if (c.code == ErrorCode::InvalidFilter) {
            // The EXPECT_EQ above lets the test go on when no reply came, so the reply is asserted
            // before it is dereferenced.
            ASSERT_TRUE(reply);
            EXPECT_NE((*reply)["message"].get<std::string>().find("at position"),
                      std::string::npos);
        }
    }
    // The explicit length is needed: built from the literal alone, the string would end at the
    // leading NUL and the frame would be empty.
    evil.SendBinary(std::string("\x00\x01\x02", 3));
    EXPECT_EQ(Code(evil.ReadType("error")), CodeOf(ErrorCode::FrameRejected));

    // The room next door never noticed.
    a.client.SetRoomProperties({{"CardMoved", Value(PropertyTable{{"cardID", Value(7)}})}});
    // Exactly one change also shows that neither property update of the hostile peer reached this
    // room.
    ASSERT_TRUE(b.WaitFor([&] { return b.heard.roomChanges.size() == 1; }));
    EXPECT_EQ(b.heard.roomChanges[0].changes.Find("CardMoved")->AsTable().Find("cardID")->AsInt(),
              7);
    EXPECT_TRUE(a.client.IsConnected() && b.client.IsConnected());
    // A lower bound, so the test does not fix which of the refused frames this metric counts.
    EXPECT_GE(server.server().metrics().rejectedFrames.load(), 3u);
}

TEST(OnlineRobustness, OversizedFramesCloseWithTooBig) {
    auto config = TestConfig();
    config.limits.maxFrameBytes = 1024;
    TestServer server(config);
    RawPeer big(server.port());
    big.SendText(Connect());
    ASSERT_TRUE(big.ReadType("connected"));
    // The padding alone is four times the 1024-byte limit, while the connect message before it
    // fits. 1009 is the WebSocket close code for a message that is too big.
    big.SendText(R"({"type":"join_lobby","pad":")" + std::string(4096, 'x') + R"("})");
    EXPECT_TRUE(big.WaitClosed());
    EXPECT_EQ(big.closeCode(), 1009);

    TestClient fine;  // the server goes on
    EXPECT_TRUE(fine.ConnectTo(server));
}

// The server reads a message in small steps; a long one, or one split into many frames, must
// still arrive whole and once, and the size limit must still count the whole message.
struct LongMessage {
    const char* name;
    // Length of the property value alone; the JSON around it adds 61 bytes, so 1900 makes a
    // message of 1961 bytes, still under 2048.
    std::size_t valueBytes;
    std::size_t frameBytes;  // 0: one frame
    bool tooBig;             // over the 2 KiB limit of this server
};

class LongMessages : public ::testing::TestWithParam<LongMessage> {};

TEST_P(LongMessages, ArriveWholeOrCloseWithTooBig) {
    auto config = TestConfig();
    config.limits.maxFrameBytes = 2048;
    TestServer server(config);
    RawPeer owner(server.port()), guest(server.port());
    owner.SendText(Connect());
    owner.SendText(R"({"type":"create_room","name":"long"})");
    ASSERT_TRUE(owner.ReadType("joined_room"));
    guest.SendText(Connect());
    guest.SendText(R"({"type":"join_room","name":"long"})");
    ASSERT_TRUE(guest.ReadType("joined_room"));
    // Takes the join notice off the owner's queue before the guest sends its changes.
    ASSERT_TRUE(owner.ReadType("player_entered"));

    const LongMessage& c = GetParam();
    std::string value(c.valueBytes, 'v');
    // Marks every 97th byte with a changing letter: index 0 gets 'a', 97 gets 't', 194 gets 'm'.
    // In a plain run of 'v', swapped pieces would go unseen. Letters need no JSON escape, so the
    // size stays predictable.
    for (std::size_t i = 0; i < value.size(); i += 97) value[i] = static_cast<char>('a' + i % 26);
    std::string message =
        R"({"type":"set_room_properties","properties":{"long":{"s":")" + value + R"("}}})";
    if (c.frameBytes == 0) {
        guest.SendText(message);
    } else {
        guest.SendTextInFrames(message, c.frameBytes);
    }
    if (c.tooBig) {
        EXPECT_TRUE(guest.WaitClosed());
        EXPECT_EQ(guest.closeCode(), 1009);
        return;
    }
    // A small second change acts as a marker: if the long message were delivered twice, or its
    // tail read as another message, the owner's next change would not be this one.
    guest.SendText(R"({"type":"set_room_properties","properties":{"after":{"i":1}}})");
    auto heard = owner.ReadType("room_properties_changed");
    ASSERT_TRUE(heard);
    EXPECT_EQ((*heard)["properties"]["long"]["s"], value);
    auto next = owner.ReadType("room_properties_changed");
    ASSERT_TRUE(next);
    EXPECT_EQ((*next)["properties"]["after"]["i"], 1);  // nothing of the long one left over
}

// With the 61 bytes of JSON, 300 in sevens makes 52 frames and 1900 in hundreds makes 20. In the
// last case each frame of 500 is within the limit, and the sum passes 2048 in the fifth frame.
INSTANTIATE_TEST_SUITE_P(Cases, LongMessages,
                         ::testing::Values(LongMessage{"LongerThanAReadStep", 1500, 0, false},
                                           LongMessage{"InFramesOfSevenBytes", 300, 7, false},
                                           LongMessage{"InFramesOfAHundred", 1900, 100, false},
                                           LongMessage{"TooBigInOneFrame", 3000, 0, true},
                                           LongMessage{"TooBigOnlyOnceTheFramesAddUp", 3000, 500,
                                                       true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OnlineRobustness, TextThatIsNotUtf8ClosesWith1007) {
    TestServer server;
    RawPeer bad(server.port());
    bad.SendText(Connect());
    ASSERT_TRUE(bad.ReadType("connected"));
    // The bytes 0xff and 0xfe never occur in UTF-8. They are joined on as an ordinary literal
    // because a raw string would send the backslashes as plain text.
    bad.SendText(R"({"type":"join_lobby","x":")" + std::string("\xff\xfe") + R"("})");
    EXPECT_TRUE(bad.WaitClosed());
    EXPECT_EQ(bad.closeCode(), 1007);
    // The server counts it once its read fails, which may be just after the client saw the close.
    const auto& refused =
        server.server().metrics().refusals[static_cast<int>(ErrorCode::FrameRejected)];
    // Polls for at most 200 times 5 ms, about a second, and stops at the first count.
    for (int i = 0; i < 200 && refused.load() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(refused.load(), 1u);
}

TEST(OnlineRobustness, UnknownAppsAndFullServersAreRefusedWithAReason) {
    auto config = TestConfig();
    config.limits.maxConnections = 1;
    TestServer server(config);
    TestClient stranger;
    // Connect returns true although the app is unknown: the refusal comes later, as a notice.
    ASSERT_TRUE(stranger.client.Connect(server.url(), "another-game", "1"));
    ASSERT_TRUE(stranger.WaitForLine("disconnected unknown_app"));
    EXPECT_NE(stranger.heard.lastMessage.find("another-game"), std::string::npos);
    EXPECT_FALSE(stranger.client.IsConnected());

    TestClient first, second;
    // The refused stranger may still hold the single connection slot for a moment, and the first
    // client would then be turned away as well. WaitFor serves here as a plain waiting loop.
    ASSERT_TRUE(first.WaitFor([&] { return server.server().Counts().connections == 0; }));
    ASSERT_TRUE(first.ConnectTo(server));
    second.client.Connect(server.url(), kApp, kVersion);
    ASSERT_TRUE(second.WaitForLine("disconnected server_full"));
    EXPECT_TRUE(first.client.IsConnected());
}

TEST(OnlineRobustness, ShutdownSaysGoodbyeToEveryClient) {
    auto server = std::make_unique<TestServer>();
    TestClient a, b;
    ASSERT_TRUE(a.ConnectTo(*server) && b.ConnectTo(*server));
    a.client.CreateRoom("bye", {});
    ASSERT_TRUE(a.WaitForLine("joined_room"));
    server->Stop();
    ASSERT_TRUE(WaitAll({&a, &b}, [&] {
        return a.heard.Has("disconnected server_shutdown") &&
               b.heard.Has("disconnected server_shutdown");
    }));
    EXPECT_FALSE(a.client.InRoom());
    // The bare word is counted whatever reason follows it, so a later "disconnected
    // connection_lost" would make this 2.
    EXPECT_EQ(a.heard.Count("disconnected"), 1);  // the closing socket adds no second notice
    EXPECT_FALSE(a.client.SetRoomProperties({{"x", Value(1)}}));
}

TEST(OnlineRobustness, ConnectingToNobodyIsANoticeNotACrash) {
    uint16_t port;
    {
        // Starting and destroying a server yields a port that was just in use and now has no
        // listener.
        TestServer gone;
        port = gone.port();
    }
    TestClient c;
    // A well-formed address is accepted at once and the failure follows as a notice; the http
    // address below is refused by the return value itself.
    ASSERT_TRUE(
        c.client.Connect("ws://127.0.0.1:" + std::to_string(port) + "/rooms", kApp, kVersion));
    EXPECT_TRUE(c.client.IsConnecting());
    ASSERT_TRUE(c.WaitForLine("disconnected connect_failed"));
    EXPECT_FALSE(c.client.Connect("http://127.0.0.1/", kApp, kVersion));  // not a ws address
    EXPECT_FALSE(c.client.JoinRandomRoom());
}

}  // namespace
}  // namespace roomtest

// Limits and bad input on the hub: each has its code, nothing is half-applied, and a client that
// keeps breaking them is disconnected with a reason.
#include "hub_fixture.h"

namespace roomtest {
namespace {

using platform::room::ErrorCode;

// Every text goes to one peer that is already connected, and sent is cleared before each, so a
// single error with the expected code has to be the answer to that text alone. The failure output
// carries the text to tell which case broke.
TEST_F(HubTest, MalformedAndMistypedMessagesGetErrors) {
    struct Case {
        std::string text;
        ErrorCode code;
    };
    const std::vector<Case> cases = {
        {"not json", ErrorCode::MalformedJson},
        {"444e44044", ErrorCode::MalformedJson},  // overflows a double: once a crash
        {"{\"type\": \"join_room\"", ErrorCode::MalformedJson},
        {"[1, 2]", ErrorCode::MalformedJson},
        {std::string(100, '{'), ErrorCode::MalformedJson},
        {R"({"no": "type"})", ErrorCode::BadMessage},
        {R"({"type": 5})", ErrorCode::BadMessage},
        {R"({"type": "fly_away"})", ErrorCode::UnknownMessage},
        {R"({"type": "join_room"})", ErrorCode::BadMessage},
        {R"({"type": "join_room", "name": 7})", ErrorCode::BadMessage},
        {R"({"type": "create_room", "maxPlayers": 3})", ErrorCode::BadMessage},
        {R"({"type": "create_room", "lobbyProperties": ["secret"]})", ErrorCode::BadMessage},
        {R"({"type": "create_room", "name": "a\u0001b"})", ErrorCode::BadMessage},
        {R"({"type": "join_lobby", "lobby": {"type": "nosql"}})", ErrorCode::BadMessage},
        {R"({"type": "set_room_properties", "properties": {"k": {"f": "x"}}})",
         ErrorCode::BadMessage},
        {R"({"type": "set_room_properties", "properties": {"": {"i": 1}}})", ErrorCode::BadMessage},
        {R"({"type": "connect", "appId": "tarabel515", "appVersion": "1"})",
         ErrorCode::AlreadyConnected},
    };
    // The 17 cases are all refusals on one connection, so a low strike limit would close the peer
    // partway through the table.
    auto limits = Defaults();
    limits.maxStrikes = 1000;
    Make(limits);
    FakePeer& p = Peer();
    for (const Case& c : cases) {
        p.Clear();
        SendText(p, c.text);
        // Stops the test here when there is no reply, since the next lines index sent[0]; a second
        // reply to one message fails as well.
        ASSERT_EQ(p.sent.size(), 1u) << c.text;
        EXPECT_EQ(p.sent[0]["type"], "error") << c.text;
        EXPECT_EQ(Code(p.sent[0]), CodeOf(c.code)) << c.text << " -> " << p.sent[0].dump();
        EXPECT_FALSE(p.sent[0]["message"].get<std::string>().empty());
    }
    EXPECT_FALSE(p.closed);
}

TEST_F(HubTest, NothingButConnectBeforeConnect) {
    FakePeer& p = Peer("");
    // A message sent too early costs only an error: the connection stays usable, and the connect
    // that follows is still read. The unknown appId then ends it.
    Send(p, {{"type", "create_room"}});
    EXPECT_EQ(Code(p.Last("error")), CodeOf(ErrorCode::NotConnected));
    Send(p, {{"type", "connect"}, {"appId", "someone-else"}, {"appVersion", "1"}});
    EXPECT_EQ(Code(p.Last("disconnected")), CodeOf(ErrorCode::UnknownApp));
    EXPECT_TRUE(p.closed);
}

TEST_F(HubTest, RateLimitDropsAndRepeatedBreachesDisconnect) {
    auto limits = Defaults();
    // Five messages are allowed at once: the creator's connect and create_room, then three
    // changes, 2 + 3 = 5. The fourth change is the first one refused.
    limits.messagesPerSecond = 5;
    limits.messageBurst = 5;
    limits.maxStrikes = 3;
    Make(limits);
    FakePeer& a = Creator("r");  // create uses 2 of the burst (connect, create)
    FakePeer& b = Peer();
    Send(b, {{"type", "join_room"}, {"name", "r"}});
    // Clears what creating the room and b's joining produced, so the counts below start from zero.
    a.Clear();
    Json change = {{"type", "set_room_properties"}, {"properties", {{"n", {{"i", 1}}}}}};
    for (int i = 0; i < 3; ++i) Send(a, change);  // within the burst
    EXPECT_EQ(a.Count("room_properties_changed"), 3);
    Send(a, change);
    EXPECT_EQ(Code(a.Last("error")), CodeOf(ErrorCode::RateLimited));
    EXPECT_EQ(b.Count("room_properties_changed"), 3);  // the dropped one never arrives

    Advance(std::chrono::seconds(1));  // the bucket refills
    Send(a, change);
    EXPECT_EQ(a.Count("room_properties_changed"), 4);

    // One message of the refilled burst is already spent, so four of these pass and the next ones
    // are strikes. Ten sends are enough even if the earlier strike no longer counted: 4 + 3 = 7.
    // The loop stops sending once the peer is closed.
    for (int i = 0; i < 10 && !a.closed; ++i) Send(a, change);
    EXPECT_TRUE(a.closed);
    EXPECT_EQ(Code(a.Last("disconnected")), CodeOf(ErrorCode::TooManyErrors));
    EXPECT_EQ(b.Last("player_left")["actor"], 1);  // gone from the room at once
    EXPECT_GT(metrics_.rejectedFrames.load(), 0u);
}

TEST_F(HubTest, StrikesAreForgivenAfterTheWindow) {
    auto limits = Defaults();
    limits.maxStrikes = 3;
    Make(limits);
    FakePeer& p = Peer();
    // Six strikes in all, twice the limit of three, but never more than two within one window.
    for (int round = 0; round < 3; ++round) {
        SendText(p, "junk");
        SendText(p, "junk");
        // One second more than the window, so the pair just sent no longer counts when the next
        // round begins.
        Advance(limits.strikeWindow + std::chrono::seconds(1));
    }
    EXPECT_FALSE(p.closed);
    // The last Advance has cleared the count, so exactly three more are needed and the third one
    // closes the peer.
    SendText(p, "junk");
    SendText(p, "junk");
    SendText(p, "junk");
    EXPECT_TRUE(p.closed);
}

TEST_F(HubTest, PropertyLimitsRefuseTheWholeSend) {
    auto limits = Defaults();
    limits.maxRoomProperties = 3;
    limits.maxRoomPropertyBytes = 64;
    limits.maxPlayerProperties = 1;
    Make(limits);
    // The room starts with two of its three allowed properties, a and b.
    FakePeer& a = Creator("r", {{"properties", {{"a", {{"i", 1}}}, {"b", {{"i", 2}}}}}});
    a.Clear();
    // Two stored and two new keys would make 4 against a limit of 3. There is space for c alone,
    // but the send is refused as a whole and no notice goes out.
    Send(a,
         {{"type", "set_room_properties"}, {"properties", {{"c", {{"i", 3}}}, {"d", {{"i", 4}}}}}});
    EXPECT_EQ(Code(a.Last("error")), CodeOf(ErrorCode::PropertyLimit));
    EXPECT_EQ(a.Count("room_properties_changed"), 0);
    // Replacing a key does not count as a new one.
    Send(a,
         {{"type", "set_room_properties"}, {"properties", {{"a", {{"i", 9}}}, {"c", {{"i", 3}}}}}});
    // The keys are now a, b and c: three, which is exactly the limit and still allowed.
    EXPECT_EQ(a.Count("room_properties_changed"), 1);
    // The key already exists, so the number of properties stays at three; the 100 characters of
    // the value alone exceed the 64 bytes, and that limit is the one that refuses.
    Send(a, {{"type", "set_room_properties"},
             {"properties", {{"a", {{"s", std::string(100, 'x')}}}}}});
    EXPECT_EQ(a.Last("error")["message"], "properties larger than 64 bytes");

    Send(a, {{"type", "set_player_properties"},
             {"properties", {{"p", {{"i", 1}}}, {"q", {{"i", 2}}}}}});
    EXPECT_EQ(Code(a.Last("error")), CodeOf(ErrorCode::PropertyLimit));

    // A second peer is needed because a is still in its room and would be refused for that
    // instead. Four properties break the limit of three at creation too, and the answer is
    // create_room_failed rather than error.
    FakePeer& b = Peer();
    Send(b, {{"type", "create_room"},
             {"properties",
              {{"a", {{"i", 1}}}, {"b", {{"i", 1}}}, {"c", {{"i", 1}}}, {"d", {{"i", 1}}}}}});
    EXPECT_EQ(Code(b.Last("create_room_failed")), CodeOf(ErrorCode::PropertyLimit));
}

TEST_F(HubTest, RoomAndConnectionLimits) {
    auto limits = Defaults();
    limits.maxRooms = 2;
    limits.maxConnections = 3;
    Make(limits);
    // The two creators take both rooms and two of the three connections. The third peer can
    // therefore still connect, but not create.
    Creator("one");
    Creator("two");
    FakePeer& third = Peer();
    Send(third, {{"type", "create_room"}, {"name", "three"}});
    EXPECT_EQ(Code(third.Last("create_room_failed")), CodeOf(ErrorCode::RoomLimit));

    // The connection limit is applied on arrival: this peer is told server_full and closed without
    // having sent a message, while those already connected stay.
    FakePeer& fourth = Peer("");
    EXPECT_TRUE(fourth.closed);
    EXPECT_EQ(Code(fourth.Last("disconnected")), CodeOf(ErrorCode::ServerFull));
    EXPECT_FALSE(third.closed);
}

TEST_F(HubTest, SweepClosesSilentAndNeverConnectedPeers) {
    auto limits = Defaults();
    limits.idleTimeout = std::chrono::seconds(60);
    Make(limits);
    FakePeer& silent = Peer("");
    FakePeer& idle = Peer();
    FakePeer& busy = Peer();
    Advance(std::chrono::seconds(6));
    hub_->ConnectDeadlinePassed(silent);  // the admission's deadline (admission_test.cpp)
    hub_->ConnectDeadlinePassed(idle);    // connected in time: not affected
    hub_->Sweep(now_);
    EXPECT_EQ(Code(silent.Last("disconnected")), CodeOf(ErrorCode::ConnectTimeout));
    EXPECT_FALSE(idle.closed);

    // Time runs to 56 seconds for busy's message and to 66 for the sweep. By then idle has been
    // quiet for 66 seconds, over the limit of 60, and busy for only 10.
    Advance(std::chrono::seconds(50));
    Send(busy, {{"type", "join_lobby"}});
    Advance(std::chrono::seconds(10));
    hub_->Sweep(now_);
    EXPECT_EQ(Code(idle.Last("disconnected")), CodeOf(ErrorCode::IdleTimeout));
    EXPECT_FALSE(busy.closed);
}

// Two players in a room hear only that the server stops: a partner closed first by the
// shutdown is not a partner who left, or the game would give its seat to the computer.
TEST_F(HubTest, ShutdownTellsEveryoneAndNobodyOfAPartnerLeaving) {
    FakePeer& a = Creator("r");
    FakePeer& guest = Peer();
    Send(guest, {{"type", "join_room"}, {"name", "r"}});
    FakePeer& b = Peer("");
    // The guest's joining has already sent notices to both, so they are cleared and the counts
    // below cover the shutdown alone.
    a.Clear();
    guest.Clear();
    hub_->Shutdown();
    // The peer b never connected and is in no room, yet it gets the same reason as the two
    // players.
    for (FakePeer* p : {&a, &guest, &b}) {
        EXPECT_TRUE(p->closed);
        EXPECT_EQ(Code(p->Last("disconnected")), CodeOf(ErrorCode::ServerShutdown));
        EXPECT_EQ(p->Count("player_left"), 0);
        EXPECT_EQ(p->Count("master_changed"), 0);
    }
}

}  // namespace
}  // namespace roomtest

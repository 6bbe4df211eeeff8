// What a message may cost the server: lobby-visible values stay short, filters and lists are
// paid for by their work, oversized messages are refused before they are built, pings are
// rate-limited, and every refusal of a broken rule counts towards a disconnect.
#include "hub_fixture.h"

namespace roomtest {
namespace {

using platform::room::ErrorCode;

Json VisibleRoom(const std::string& c0) {
    return {{"properties", {{"C0", {{"s", c0}}}, {"hidden", {{"s", std::string(1000, 'h')}}}}},
            {"lobbyProperties", {"C0"}},
            {"lobby", {{"name", "L"}, {"type", "sql"}}}};
}

TEST_F(HubTest, LobbyVisibleValuesAreAtMost64Bytes) {
    auto limits = Defaults();
    limits.maxStrikes = 3;
    Make(limits);
    Creator("fits", VisibleRoom(std::string(64, 'a')));  // hidden keys may be long

    FakePeer& p = Peer();
    Json create = VisibleRoom(std::string(65, 'a'));
    create["type"] = "create_room";
    create["name"] = "long";
    Send(p, create);
    EXPECT_EQ(Code(p.Last("create_room_failed")), CodeOf(ErrorCode::LobbyPropertyTooLong));
    EXPECT_NE(p.Last("create_room_failed")["message"].get<std::string>().find("\"C0\""),
              std::string::npos);

    // Nor can a room grow one later.
    FakePeer& owner = Creator("grow", VisibleRoom("short"));
    Send(owner, {{"type", "set_room_properties"},
                 {"properties", {{"C0", {{"s", std::string(65, 'b')}}}}}});
    EXPECT_EQ(Code(owner.Last("error")), CodeOf(ErrorCode::LobbyPropertyTooLong));
    EXPECT_EQ(owner.Count("room_properties_changed"), 0);

    // Refusals for broken rules are strikes: the third closes the connection.
    Send(p, create);
    EXPECT_FALSE(p.closed);
    Send(p, create);
    EXPECT_TRUE(p.closed);
    EXPECT_EQ(Code(p.Last("disconnected")), CodeOf(ErrorCode::TooManyErrors));
    EXPECT_GE(metrics_.strikes.load(), 4u);
    EXPECT_EQ(metrics_.refusals[26].load(), 4u);
}

TEST_F(HubTest, ManyKeysAreRefusedBeforeTheMessageIsBuilt) {
    auto limits = Defaults();
    limits.maxStrikes = 2;
    Make(limits);
    FakePeer& p = Peer();
    std::string props;
    for (int i = 0; i < 1000; ++i)
        props += (i ? "," : "") + ("\"k" + std::to_string(i) + "\":{\"i\":1}");
    std::string create = R"({"type":"create_room","properties":{)" + props + "}}";
    SendText(p, create);
    EXPECT_EQ(Code(p.Last("error")), CodeOf(ErrorCode::PropertyLimit));
    EXPECT_NE(p.Last("error")["message"].get<std::string>().find("256 keys"), std::string::npos);
    // Colons inside strings are not keys.
    Send(p, {{"type", "join_lobby"}, {"pad", std::string(2000, ':')}});
    EXPECT_EQ(p.Last("joined_lobby")["type"], "joined_lobby");
    SendText(p, create);
    EXPECT_TRUE(p.closed);
    EXPECT_EQ(Code(p.Last("disconnected")), CodeOf(ErrorCode::TooManyErrors));
}

TEST_F(HubTest, FilterWorkIsPaidFromTheRateBudget) {
    auto limits = Defaults();
    limits.messagesPerSecond = 40;
    limits.messageBurst = 40;
    limits.filterWorkPerMessage = 1000;
    Make(limits);
    for (int i = 0; i < 40; ++i)
        Creator("r" + std::to_string(i), VisibleRoom(std::string(64, 'a')));

    FakePeer& cheap = Peer();
    Json cheapList = {{"type", "get_room_list"},
                      {"lobby", {{"name", "L"}, {"type", "sql"}}},
                      {"filter", "C0 = 'x'"}};
    for (int i = 0; i < 5; ++i) Send(cheap, cheapList);
    EXPECT_EQ(cheap.Count("room_list"), 5);  // a simple filter costs about one message
    EXPECT_FALSE(cheap.Last("room_list").contains("partial"));

    // Ten LIKEs over every 64-byte value: a list costs about 27 messages' worth.
    std::string costly;
    for (int i = 0; i < 10; ++i) costly += std::string(i ? " OR " : "") + "C0 LIKE '%z'";
    FakePeer& heavy = Peer();
    Json heavyList = cheapList;
    heavyList["filter"] = costly;
    Send(heavy, heavyList);
    Json first = heavy.Last("room_list");
    EXPECT_EQ(first["rooms"].size(), 0u);
    EXPECT_FALSE(first.contains("partial"));
    Send(heavy, heavyList);  // the budget is spent: the next walk stops early and says so
    EXPECT_EQ(heavy.Last("room_list").value("partial", false), true);
    Send(heavy, {{"type", "join_lobby"}});
    EXPECT_EQ(Code(heavy.Last("error")), CodeOf(ErrorCode::RateLimited));
    EXPECT_GT(metrics_.filterWork.load(), 40u * 10 * 64);
    EXPECT_GE(metrics_.partialLists.load(), 1u);

    Advance(std::chrono::seconds(1));  // refilled: the full list again
    Send(heavy, heavyList);
    EXPECT_FALSE(heavy.Last("room_list").contains("partial"));
}

TEST_F(HubTest, PingsSpendTheRateBudget) {
    auto limits = Defaults();
    limits.messagesPerSecond = 5;
    limits.messageBurst = 5;
    limits.maxStrikes = 3;
    Make(limits);
    FakePeer& p = Peer();  // "connect" took one token
    for (int i = 0; i < 4; ++i) hub_->OnControlFrame(p, now_);
    EXPECT_EQ(p.Count("error"), 0);
    for (int i = 0; i < 3; ++i) hub_->OnControlFrame(p, now_);
    EXPECT_EQ(Code(p.Last("disconnected")), CodeOf(ErrorCode::TooManyErrors));
}

}  // namespace
}  // namespace roomtest

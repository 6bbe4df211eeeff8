// The room protocol's messages: every request and notice decodes back to what was encoded, the
// frames are byte for byte the documented wire format, and each message refuses broken input
// with the code and reason its decoder promises.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/room/protocol_notices.h"
#include "platform/room/protocol_requests.h"

namespace {

namespace protocol = platform::room::protocol;
using platform::room::ErrorCode;
using platform::room::Lobby;
using platform::room::LobbyType;
using platform::room::PropertyTable;
using platform::room::Value;
using Kind = protocol::Failed::Kind;

// A lobby that differs from the default in both name and type. A codec that dropped either part
// would give back something unequal to it, which a default lobby written as {} could not reveal.
const Lobby kSql{"customSqlLobby", LobbyType::Sql};

// Every value type, nesting, text that needs escaping, and a key order that is not sorted.
PropertyTable Mixed() {
    // The quotes and the newline can't stand raw inside a JSON string, and ñ takes more than one
    // byte in UTF-8. Placing them in the inner table checks that escaping also works below the top
    // level.
    PropertyTable from{{"UserName", Value("Ana \"ñ\"\n")}, {"ActorNumber", Value(2)}};
    // 0.1f has no exact binary form, so the text must carry enough digits for the very same float
    // to come back. The smallest int32 has no positive counterpart of the same size, which catches
    // parsing that negates too late. The empty list must come back as a list of integers and not
    // disappear or turn into another type.
    return PropertyTable{{"z", Value(0.1f)},
                         {"C0", Value("4821")},
                         {"min", Value(std::numeric_limits<int32_t>::min())},
                         {"ok", Value(false)},
                         {"ids", Value(std::vector<int32_t>{39, 0, -1})},
                         {"none", Value(std::vector<int32_t>{})},
                         {"PlayingFrom", Value(from)}};
}

// A round trip shows that Encode and DecodeRequest agree with each other, but not that either
// follows the documentation: if both misspelled a member in the same way, this test would still
// pass. FramesAreTheDocumentedWireFormat covers that side by comparing the text itself.
TEST(Protocol, EveryRequestDecodesToWhatWasEncoded) {
    // Exactly at the limit, so it must be accepted. RequestsRefuseBrokenInputWithTheirCode sends
    // 65 bytes against the limit of 64, and the two tests together fix the boundary from both
    // sides.
    const std::string longest(protocol::kMaxNameBytes, 'n');
    // Fields are given values away from their defaults where that matters. CreateRoom defaults to
    // two players, open and visible, so the case with 1, false, false would come back different if
    // the decoder skipped one of them. Optional text appears both set and empty, as with the
    // reservation of JoinRoom. The largest uint64 as a sequence number guards against a detour
    // through double, which would round 18446744073709551615 up to 18446744073709551616.
    const std::vector<protocol::Request> cases = {
        protocol::Connect{"tarabel515", "1.0.0"},
        protocol::Connect{longest, std::string(protocol::kMaxVersionBytes, 'v')},
        protocol::JoinLobby{},
        protocol::JoinLobby{kSql},
        protocol::GetRoomList{kSql, "C0 LIKE '%' AND C1 BETWEEN 1 AND 3"},
        protocol::GetRoomList{{}, ""},
        protocol::CreateRoom{},
        protocol::CreateRoom{"4821", 1, false, false, Mixed(), {"C0", "C9"}, kSql},
        protocol::CreateRoom{longest,
                             2,
                             true,
                             true,
                             {},
                             {"C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9"},
                             {}},
        protocol::JoinRandomRoom{},
        protocol::JoinRandomRoom{kSql, "C1 = 2"},
        protocol::JoinRoom{"4821", {}},
        protocol::JoinRoom{"ñandú", {}},
        protocol::JoinRoom{"4821", "9f2c41d07a3e6b58"},
        protocol::LeaveRoom{},
        protocol::SetRoomProperties{Mixed()},
        protocol::SetRoomProperties{},
        protocol::SetPlayerProperties{PropertyTable{{std::string(64, 'k'), Value(1)}}},
        protocol::Rejoin{"4821", 2, "0123456789abcdef0123456789abcdef", 17},
        protocol::Rejoin{longest, 1, "t", std::numeric_limits<uint64_t>::max()},
        protocol::Disconnect{},
    };
    for (const protocol::Request& m : cases) {
        std::string text = protocol::Encode(m);
        auto back = protocol::DecodeRequest(text);
        // This has to be an ASSERT because the next check dereferences the message, which is empty
        // after a refusal. The frame and the decoder's reason are printed, since the loop index
        // alone would not tell which case failed.
        ASSERT_TRUE(back.message) << text << ": " << back.error;
        EXPECT_EQ(*back.message, m) << text;
        // A successful decode must also leave the code at None, so that a caller looking at the
        // code alone doesn't take a good message for a refused one.
        EXPECT_EQ(back.code, ErrorCode::None);
    }
}

TEST(Protocol, EveryNoticeDecodesToWhatWasEncoded) {
    // The two middle fields are floating point while the outer ones are whole numbers. The second
    // Connected below uses 2.5 and 0.125, which binary floating point holds exactly, together with
    // a heartbeat of 0, the lowest value the decoder accepts.
    const protocol::ServerLimits limits{16384, 20.0, 40.0, 6000};
    // Failed appears with each Kind used in this file, because the kind is not a member of the
    // frame but is carried by its type, such as join_room_failed. The decoder has to turn that
    // type back into the kind. RoomList holds one full room and one with its flags off, no players
    // and no properties, and JoinedRoom appears both filled in and with nothing but defaults. As
    // with the requests, the largest uint64 checks that a sequence number keeps its last digit.
    const std::vector<protocol::Notice> cases = {
        protocol::Connected{"tarabel515-server", limits},
        protocol::Connected{"x", {1, 2.5, 0.125, 0}},
        protocol::Disconnected{ErrorCode::ServerShutdown, "the server is shutting down"},
        protocol::Disconnected{static_cast<ErrorCode>(999), ""},  // a code newer than the client
        protocol::JoinedLobby{kSql},
        protocol::RoomList{},
        protocol::RoomList{
            kSql, {{"4821", true, true, 1, 2, Mixed()}, {"b", false, false, 0, 1, {}}}, true},
        protocol::Failed{Kind::CreateRoom, ErrorCode::RoomNameTaken, "a room named \"r\" exists"},
        protocol::Failed{Kind::JoinRoom, ErrorCode::RoomClosed, "the room is closed"},
        protocol::Failed{Kind::JoinRandom, ErrorCode::NoMatchFound, "no match found"},
        protocol::JoinedRoom{3,
                             2,
                             1,
                             "4821",
                             true,
                             false,
                             2,
                             kSql,
                             {"C0"},
                             Mixed(),
                             {{1, Mixed(), true}, {2, {}, false}},
                             "0123456789abcdef0123456789abcdef",
                             20000},
        protocol::JoinedRoom{},
        protocol::LeftRoom{},
        protocol::PlayerEntered{2, {2, {}}},
        protocol::PlayerEntered{std::numeric_limits<uint64_t>::max(), {7, Mixed()}},
        protocol::PlayerLeft{7, 1},
        protocol::MasterChanged{8, 2},
        protocol::RoomPropertiesChanged{5, 1, Mixed()},
        protocol::PlayerPropertiesChanged{3, 2, Mixed()},
        protocol::Error{ErrorCode::InvalidFilter, "filter: x", "get_room_list"},
        protocol::Error{ErrorCode::RateLimited, "too many messages per second", ""},
        protocol::Redirect{"ws://10.0.0.2:7515/rooms", "4821", "9f2c41d07a3e6b58"},
        protocol::Failed{Kind::Rejoin, ErrorCode::RejoinGap, "missed too much"},
        protocol::PlayerInactive{9, 2},
        protocol::PlayerActive{12, 2},
        protocol::Rejoined{11, "4821", 2, "fedcba9876543210fedcba9876543210", 20000},
    };
    for (const protocol::Notice& n : cases) {
        std::string text = protocol::Encode(n);
        // Notices have a decoder of their own, separate from the one for requests. The message is
        // asserted before it is dereferenced, as in the request test.
        auto back = protocol::DecodeNotice(text);
        ASSERT_TRUE(back.message) << text << ": " << back.error;
        EXPECT_EQ(*back.message, n) << text;
    }
}

// Other clients are written from the protocol's documentation: a frame must not change by a
// byte, member order included.
TEST(Protocol, FramesAreTheDocumentedWireFormat) {
    // The nested table is written under the tag "t" and its whole numbers under "i", while the
    // float 2.0f must appear as {"f":2.0}. Written as a bare 2 it would be the same number but a
    // different frame, and the comparison would fail.
    PropertyTable cardMoved{{"CardMoved", Value(PropertyTable{{"ActorNumber", Value(1)},
                                                              {"cardID", Value(12)},
                                                              {"SlotType", Value(10)}})},
                            {"PlayersReadyToChat", Value(2.0f)}};
    // Shared by the frames that carry a room's properties: create_room, room_list and joined_room.
    // In each of them C0 must appear as {"C0":{"s":"4821"}}.
    PropertyTable c0{{"C0", Value("4821")}};
    // Encode runs while the list is being built, so a case holds two finished strings. That lets
    // requests and notices, which are different types, share one table and one loop.
    struct Case {
        std::string text, expected;
    };
    // These cases also fix which members are left out. An empty room name, reservation, rejoin
    // token or request is not written, nor is a false partial or inactive, nor a grace time of 0.
    // The filter differs by message: get_room_list writes "filter":"" when it is empty, while
    // join_random_room leaves it out. Error codes travel as numbers, such as 13 for RoomClosed and
    // 22 for ServerShutdown, so renumbering the enum would break other clients. Limits held as
    // floating point keep their decimal point, so 20 is written as 20.0.
    const std::vector<Case> cases = {
        {protocol::Encode(protocol::Connect{"tarabel515", "1.0.0"}),
         R"({"type":"connect","appId":"tarabel515","appVersion":"1.0.0"})"},
        {protocol::Encode(protocol::JoinLobby{kSql}),
         R"({"type":"join_lobby","lobby":{"name":"customSqlLobby","type":"sql"}})"},
        {protocol::Encode(protocol::GetRoomList{{}, ""}),
         R"({"type":"get_room_list","lobby":{"name":"","type":"default"},"filter":""})"},
        {protocol::Encode(protocol::CreateRoom{"4821", 2, true, true, c0, {"C0"}, kSql}),
         R"({"type":"create_room","name":"4821","maxPlayers":2,"open":true,"visible":true,)"
         R"("properties":{"C0":{"s":"4821"}},"lobbyProperties":["C0"],)"
         R"("lobby":{"name":"customSqlLobby","type":"sql"}})"},
        {protocol::Encode(protocol::CreateRoom{}),  // no name: the server picks one
         R"({"type":"create_room","maxPlayers":2,"open":true,"visible":true,"properties":{},)"
         R"("lobbyProperties":[],"lobby":{"name":"","type":"default"}})"},
        {protocol::Encode(protocol::JoinRandomRoom{}),
         R"({"type":"join_random_room","lobby":{"name":"","type":"default"}})"},
        {protocol::Encode(protocol::JoinRandomRoom{{}, "C1 = 2"}),
         R"({"type":"join_random_room","lobby":{"name":"","type":"default"},"filter":"C1 = 2"})"},
        {protocol::Encode(protocol::JoinRoom{"4821", {}}), R"({"type":"join_room","name":"4821"})"},
        {protocol::Encode(protocol::JoinRoom{"4821", "9f2c"}),
         R"({"type":"join_room","name":"4821","reservation":"9f2c"})"},
        {protocol::Encode(protocol::Redirect{"ws://b:7516/rooms", "4821", "9f2c"}),
         R"({"type":"redirect","url":"ws://b:7516/rooms","room":"4821","reservation":"9f2c"})"},
        {protocol::Encode(protocol::LeaveRoom{}), R"({"type":"leave_room"})"},
        {protocol::Encode(protocol::SetRoomProperties{cardMoved}),
         R"({"type":"set_room_properties","properties":{"CardMoved":{"t":{"ActorNumber":{"i":1},)"
         R"("cardID":{"i":12},"SlotType":{"i":10}}},"PlayersReadyToChat":{"f":2.0}}})"},
        {protocol::Encode(protocol::SetPlayerProperties{}),
         R"({"type":"set_player_properties","properties":{}})"},
        {protocol::Encode(protocol::Disconnect{}), R"({"type":"disconnect"})"},
        {protocol::Encode(protocol::Rejoin{"4821", 2, "ab12", 9}),
         R"({"type":"rejoin","room":"4821","actor":2,"token":"ab12","lastSeq":9})"},

        {protocol::Encode(protocol::Connected{"tarabel515-server", {16384, 20, 40, 6000}}),
         R"({"type":"connected","server":"tarabel515-server","limits":{"maxFrameBytes":16384,)"
         R"("messagesPerSecond":20.0,"messageBurst":40.0,"heartbeatMs":6000}})"},
        {protocol::Encode(protocol::Disconnected{ErrorCode::ServerShutdown, "bye"}),
         R"({"type":"disconnected","code":22,"message":"bye"})"},
        {protocol::Encode(protocol::JoinedLobby{}),
         R"({"type":"joined_lobby","lobby":{"name":"","type":"default"}})"},
        {protocol::Encode(protocol::RoomList{kSql, {{"4821", true, true, 1, 2, c0}}, false}),
         R"({"type":"room_list","lobby":{"name":"customSqlLobby","type":"sql"},"rooms":[{"name":)"
         R"("4821","open":true,"visible":true,"playerCount":1,"maxPlayers":2,"properties":)"
         R"({"C0":{"s":"4821"}}}]})"},
        {protocol::Encode(protocol::RoomList{{}, {}, true}),
         R"({"type":"room_list","lobby":{"name":"","type":"default"},"rooms":[],"partial":true})"},
        {protocol::Encode(protocol::Failed{Kind::CreateRoom, ErrorCode::RoomLimit, "full"}),
         R"({"type":"create_room_failed","code":18,"message":"full"})"},
        {protocol::Encode(protocol::Failed{Kind::JoinRoom, ErrorCode::RoomClosed, "closed"}),
         R"({"type":"join_room_failed","code":13,"message":"closed"})"},
        {protocol::Encode(protocol::Failed{Kind::JoinRandom, ErrorCode::NoMatchFound, "none"}),
         R"({"type":"join_random_failed","code":15,"message":"none"})"},
        {protocol::Encode(protocol::JoinedRoom{2,
                                               2,
                                               1,
                                               "4821",
                                               true,
                                               true,
                                               2,
                                               kSql,
                                               {"C0"},
                                               c0,
                                               {{1, {}, false}, {2, {}, false}},
                                               {},
                                               0}),
         R"({"type":"joined_room","seq":2,"actor":2,"master":1,"room":{"name":"4821","open":true,)"
         R"("visible":true,"maxPlayers":2,"lobby":{"name":"customSqlLobby","type":"sql"},)"
         R"("lobbyProperties":["C0"],"properties":{"C0":{"s":"4821"}}},"players":[{"actor":1,)"
         R"("properties":{}},{"actor":2,"properties":{}}]})"},
        {protocol::Encode(protocol::LeftRoom{}), R"({"type":"left_room"})"},
        {protocol::Encode(protocol::PlayerEntered{2, {2, {}}}),
         R"({"type":"player_entered","seq":2,"actor":2,"properties":{}})"},
        {protocol::Encode(protocol::PlayerLeft{7, 1}),
         R"({"type":"player_left","seq":7,"actor":1})"},
        {protocol::Encode(protocol::MasterChanged{8, 2}),
         R"({"type":"master_changed","seq":8,"master":2})"},
        {protocol::Encode(protocol::RoomPropertiesChanged{5, 1, {{"W", Value(true)}}}),
         R"({"type":"room_properties_changed","seq":5,"actor":1,"properties":{"W":{"b":true}}})"},
        {protocol::Encode(
             protocol::PlayerPropertiesChanged{3, 2, {{"ids", Value(std::vector<int32_t>{3, 0})}}}),
         R"({"type":"player_properties_changed","seq":3,"actor":2,"properties":{"ids":{"ia":[3,0]}}})"},
        {protocol::Encode(protocol::Error{ErrorCode::InvalidFilter, "bad", "get_room_list"}),
         R"({"type":"error","code":16,"message":"bad","request":"get_room_list"})"},
        {protocol::Encode(protocol::Error{ErrorCode::RateLimited, "slow down", ""}),
         R"({"type":"error","code":7,"message":"slow down"})"},
        {protocol::Encode(protocol::JoinedRoom{3,
                                               2,
                                               1,
                                               "r",
                                               true,
                                               true,
                                               2,
                                               {},
                                               {},
                                               {},
                                               {{1, {}, true}, {2, {}, false}},
                                               "ab12",
                                               20000}),
         R"({"type":"joined_room","seq":3,"actor":2,"master":1,"room":{"name":"r","open":true,)"
         R"("visible":true,"maxPlayers":2,"lobby":{"name":"","type":"default"},)"
         R"("lobbyProperties":[],"properties":{}},"players":[{"actor":1,"properties":{},)"
         R"("inactive":true},{"actor":2,"properties":{}}],"rejoinToken":"ab12",)"
         R"("rejoinGraceMs":20000})"},
        {protocol::Encode(protocol::PlayerInactive{9, 2}),
         R"({"type":"player_inactive","seq":9,"actor":2})"},
        {protocol::Encode(protocol::PlayerActive{12, 2}),
         R"({"type":"player_active","seq":12,"actor":2})"},
        {protocol::Encode(protocol::Rejoined{11, "4821", 2, "cd34", 20000}),
         R"({"type":"rejoined","seq":11,"room":"4821","actor":2,"token":"cd34","graceMs":20000})"},
        {protocol::Encode(protocol::Failed{Kind::Rejoin, ErrorCode::RejoinRefused, "no"}),
         R"({"type":"rejoin_failed","code":27,"message":"no"})"},
    };
    // The strings are compared as they are, without parsing, because parsed JSON would hide a
    // change in member order, spacing or number format. EXPECT lets the loop go on, so one run
    // reports each frame that has changed.
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

// One frame that must be refused. The code is compared exactly, but the reason only needs to occur
// somewhere in the decoder's text, so wording around it may change without touching the table.
struct Refusal {
    std::string text;
    ErrorCode code;
    std::string reason;  // a part of the decoder's reason
};

// Both the code and the reason matter here: many cases share BadMessage, and without the reason a
// frame refused for some unrelated fault would pass as if the intended check had worked.
TEST(Protocol, RequestsRefuseBrokenInputWithTheirCode) {
    using E = ErrorCode;
    // Builds a frame that is valid JSON with well-formed values, so that the number of keys is the
    // one thing to refuse. The 300 keys k0 to k299 exceed the limit of 256, and the result is
    // PropertyLimit, not the general BadMessage.
    std::string manyKeys = R"({"type":"set_room_properties","properties":{)";
    // The comma comes before each key except the first, which gives "k0":{"i":1},"k1":{"i":1} and
    // so on. A leading or trailing comma would be a syntax error and would test MalformedJson
    // instead.
    for (int i = 0; i < 300; ++i)
        manyKeys += (i ? "," : "") + ("\"k" + std::to_string(i)) + R"(":{"i":1})";
    // The first brace closes the properties and the second closes the frame.
    manyKeys += "}}";
    const std::vector<Refusal> cases = {
        {"not json", E::MalformedJson, "invalid JSON at byte"},
        {"[1]", E::MalformedJson, "JSON object"},
        {std::string(30, '[') + std::string(30, ']'), E::MalformedJson, "nesting deeper"},
        {manyKeys, E::PropertyLimit, "more than 256 keys"},
        {R"({"type": 5})", E::BadMessage, "\"type\" must be a string"},
        {R"({"type": "fly_away"})", E::UnknownMessage, "unknown message type"},
        // connect
        {R"({"type": "connect", "appVersion": "1"})", E::BadMessage, "\"appId\" is missing"},
        {R"({"type": "connect", "appId": "a", "appVersion": 1})", E::BadMessage,
         "\"appVersion\" must be a string"},
        {R"({"type": "connect", "appId": "a", "appVersion": ")" + std::string(33, 'v') + "\"}",
         E::BadMessage, "\"appVersion\" longer than 32 bytes"},
        // join_lobby, get_room_list, join_random_room
        {R"({"type": "join_lobby", "lobby": {"type": "nosql"}})", E::BadMessage,
         "\"lobby\" lobby \"type\" must be"},
        {R"({"type": "join_lobby", "lobby": {"name": ")" + std::string(65, 'n') + "\"}}",
         E::BadMessage, "\"lobby\" name longer than 64 bytes"},
        {R"({"type": "get_room_list", "filter": 5})", E::BadMessage, "\"filter\" must be a string"},
        {R"({"type": "join_random_room", "lobby": []})", E::BadMessage, "must be an object"},
        // create_room
        {R"({"type": "create_room", "maxPlayers": 3})", E::BadMessage,
         "\"maxPlayers\" must be from 1 to 2"},
        {R"({"type": "create_room", "maxPlayers": 18446744073709551615})", E::BadMessage,
         "\"maxPlayers\" must be from 1 to 2"},
        {R"({"type": "create_room", "open": 1})", E::BadMessage, "\"open\" must be true or false"},
        {R"({"type": "create_room", "lobbyProperties": ["secret"]})", E::BadMessage,
         "may only name C0 to C9"},
        {R"({"type": "create_room", "lobbyProperties": "C0"})", E::BadMessage,
         "must be a list of C0 to C9"},
        {R"({"type": "create_room", "name": "a\u0001b"})", E::BadMessage,
         "\"name\" must not hold control characters"},
        {R"({"type": "create_room", "properties": {"k": {"i": 1.5}}})", E::BadMessage,
         "\"properties\" \"k\": \"i\" needs a whole number"},
        // join_room
        {R"({"type": "join_room"})", E::BadMessage, "\"name\" is missing"},
        {R"({"type": "join_room", "name": null})", E::BadMessage, "\"name\" must be a string"},
        {R"({"type": "join_room", "name": ")" + std::string(65, 'n') + "\"}", E::BadMessage,
         "\"name\" longer than 64 bytes"},
        // set_room_properties, set_player_properties
        {R"({"type": "set_room_properties"})", E::BadMessage, "\"properties\" is missing"},
        {R"({"type": "set_room_properties", "properties": {"": {"i": 1}}})", E::BadMessage,
         "keys must have 1 to 64 bytes"},
        {R"({"type": "set_player_properties", "properties": {"k": {"f": "x"}}})", E::BadMessage,
         "\"f\" needs a number"},
    };
    for (const Refusal& c : cases) {
        auto r = protocol::DecodeRequest(c.text);
        // A refusal must leave no message at all, not one that is partly filled in. This is an
        // EXPECT, so the code and reason are still checked and printed when a frame is wrongly
        // accepted.
        EXPECT_FALSE(r.message) << c.text;
        EXPECT_EQ(r.code, c.code) << c.text << ": " << r.error;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.text << ": " << r.error;
    }
}

// The same three checks as for requests, run on the client's side of the protocol. A notice comes
// from the server, but its ranges, types and required members are still checked, and a fault is
// reported instead of being replaced by a default.
TEST(Protocol, NoticesRefuseBrokenInputWithTheirCode) {
    using E = ErrorCode;
    // The code 4294967296 is 2 to the power of 32 and would become 0 if it were cut to 32 bits, so
    // the range has to be checked before narrowing. The code "13" in quotes must not be converted
    // to a number. For nested faults the reason names the path, as in "rooms": "maxPlayers" is
    // missing. Several frames omit seq and are still refused for another member, because seq is
    // optional. Raw strings that run over two lines put a newline and spaces between members,
    // which JSON allows.
    const std::vector<Refusal> cases = {
        {R"({"type": "connected")", E::MalformedJson, "invalid JSON"},
        {R"({"type": "welcome"})", E::UnknownMessage, "unknown notice"},
        {R"({"type": "connected", "limits": {"heartbeatMs": -1}})", E::BadMessage,
         "\"limits\": \"heartbeatMs\" must be from 0"},
        {R"({"type": "disconnected", "message": "x"})", E::BadMessage, "\"code\" is missing"},
        {R"({"type": "disconnected", "code": 4294967296, "message": "x"})", E::BadMessage,
         "\"code\" must be from"},
        {R"({"type": "joined_lobby", "lobby": {"type": 1}})", E::BadMessage, "lobby \"type\""},
        {R"({"type": "room_list"})", E::BadMessage, "\"rooms\" is missing"},
        {R"({"type": "room_list", "rooms": 5})", E::BadMessage, "\"rooms\" must be a list"},
        {R"({"type": "room_list", "rooms": [7]})", E::BadMessage, "\"rooms\" must hold objects"},
        {R"({"type": "room_list", "rooms": [{"name": "r", "open": true, "visible": true,
             "playerCount": 1, "properties": {}}]})",
         E::BadMessage, "\"rooms\": \"maxPlayers\" is missing"},
        {R"({"type": "join_room_failed", "code": "13", "message": "x"})", E::BadMessage,
         "\"code\" must be a whole number"},
        {R"({"type": "join_random_failed", "code": 15})", E::BadMessage, "\"message\" is missing"},
        {R"({"type": "joined_room", "actor": 1, "master": 1, "players": []})", E::BadMessage,
         "\"room\" is missing"},
        {R"({"type": "joined_room", "actor": 1, "master": 1, "room": {"name": "r", "open": true,
             "visible": true, "maxPlayers": 2, "properties": {"k": 1}}, "players": []})",
         E::BadMessage, "\"room\": \"properties\" \"k\": a value must be an object"},
        {R"({"type": "joined_room", "actor": 1, "master": 1, "room": {"name": "r", "open": true,
             "visible": true, "maxPlayers": 2, "properties": {}}, "players": [{"actor": 1}]})",
         E::BadMessage, "\"players\": \"properties\" is missing"},
        {R"({"type": "player_entered", "seq": -1, "actor": 2, "properties": {}})", E::BadMessage,
         "\"seq\" must be a whole number of at least 0"},
        {R"({"type": "player_left", "seq": 1})", E::BadMessage, "\"actor\" is missing"},
        {R"({"type": "master_changed", "master": 1.5})", E::BadMessage,
         "\"master\" must be a whole number"},
        {R"({"type": "room_properties_changed", "actor": 1})", E::BadMessage,
         "\"properties\" is missing"},
        {R"({"type": "player_properties_changed", "actor": 1, "properties": {"k": {"ia": [1.5]}}})",
         E::BadMessage, "\"ia\" items must be whole numbers"},
        {R"({"type": "error", "code": 16, "message": "x", "request": 3})", E::BadMessage,
         "\"request\" must be a string"},
    };
    for (const Refusal& c : cases) {
        auto r = protocol::DecodeNotice(c.text);
        EXPECT_FALSE(r.message) << c.text;
        EXPECT_EQ(r.code, c.code) << c.text << ": " << r.error;
        // find returns npos when the expected part does not occur. The whole reason is printed on
        // failure, which shows what the decoder objected to instead.
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.text << ": " << r.error;
    }
}

// Members a later server may add are ignored, and what a notice leaves out takes its default.
TEST(Protocol, NoticesIgnoreUnknownMembersAndDefaultOptionalOnes) {
    // The frame has no seq, so the result must hold 0. It also carries a member that no notice
    // here defines, and a lobby of null: the name is known from other notices, where it holds an
    // object, but player_left doesn't read it, so its odd value must do no harm.
    auto r = protocol::DecodeNotice(
        R"({"type": "player_left", "actor": 3, "mood": "sad", "lobby": null})");
    ASSERT_TRUE(r.message) << r.error;
    // The expected value is wrapped in Notice so that both sides have the same type. The
    // comparison then covers which kind of message was decoded as well as its fields.
    EXPECT_EQ(*r.message, protocol::Notice(protocol::PlayerLeft{0, 3}));

    // The same members that Encode writes for an Error with an empty request, where "request" is
    // left out. Decoding has to turn the absence back into an empty string, or such an error would
    // not survive the round trip.
    auto e = protocol::DecodeNotice(R"({"type": "error", "code": 7, "message": "m"})");
    ASSERT_TRUE(e.message) << e.error;
    EXPECT_EQ(*e.message, protocol::Notice(protocol::Error{ErrorCode::RateLimited, "m", ""}));
}

}  // namespace

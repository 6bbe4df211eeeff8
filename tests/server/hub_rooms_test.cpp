// Room rules on the hub: actors, master, merging and echoing properties, lists, random joins,
// and the separation of application versions.
#include <set>

#include "hub_fixture.h"

namespace roomtest {
namespace {

using platform::room::ErrorCode;

// Serves both as the lobby in requests and as the value expected back. Messages that name no lobby
// use the default one, which is separate from it.
const Json kSql = {{"name", "customSqlLobby"}, {"type", "sql"}};

TEST_F(HubTest, ActorsMasterAndTheEmptyRoom) {
    FakePeer& a = Creator("r");
    // The reply to the creator's own create_room is a joined_room, the same message that a joining
    // player gets, and it is the last one sent to it.
    Json joined = a.sent.back();
    EXPECT_EQ(joined["actor"], 1);
    EXPECT_EQ(joined["master"], 1);

    FakePeer& b = Peer();
    Send(b, {{"type", "join_room"}, {"name", "r"}});
    EXPECT_EQ(b.Last("joined_room")["actor"], 2);
    EXPECT_EQ(b.Last("joined_room")["players"].size(), 2u);
    EXPECT_EQ(a.Last("player_entered")["actor"], 2);

    Send(a, {{"type", "leave_room"}});
    // Nothing follows left_room to the one who leaves; player_left and master_changed are for
    // those who stay.
    EXPECT_EQ(a.Types().back(), "left_room");
    EXPECT_EQ(b.Last("player_left")["actor"], 1);
    EXPECT_EQ(b.Last("master_changed")["master"], 2);
    // The order matters to a client that applies notices by seq: the old master is gone before the
    // new one is named.
    EXPECT_LT(b.Last("player_left")["seq"], b.Last("master_changed")["seq"]);

    // Actor numbers are not reused within a room; the new player is not master.
    FakePeer& c = Peer();
    Send(c, {{"type", "join_room"}, {"name", "r"}});
    EXPECT_EQ(c.Last("joined_room")["actor"], 3);
    EXPECT_EQ(c.Last("joined_room")["master"], 2);

    // The room goes with its last player, not with its creator, who left long before.
    Send(b, {{"type", "leave_room"}});
    Send(c, {{"type", "leave_room"}});
    EXPECT_EQ(hub_->Counts().rooms, 0u);
    // A room that is gone can be made again under its name.
    Send(c, {{"type", "create_room"}, {"name", "r"}});
    // Numbering starts again at 1, since this is a new room and not the old one revived.
    EXPECT_EQ(c.Last("joined_room")["actor"], 1);
}

TEST_F(HubTest, PropertiesMergeAndEveryoneGetsExactlyTheSend) {
    FakePeer& a = Creator("r", {{"properties", {{"x", {{"i", 1}}}, {"y", {{"s", "keep"}}}}}});
    FakePeer& b = Peer();
    Send(b, {{"type", "join_room"}, {"name", "r"}});
    EXPECT_EQ(b.Last("joined_room")["room"]["properties"]["y"]["s"], "keep");

    Json same = {{"x", {{"i", 1}}}};  // equal to the current value: still a change notice
    // Sent by b, so the notice must carry actor 2 and must reach the sender as well as the other
    // player.
    Send(b, {{"type", "set_room_properties"}, {"properties", same}});
    for (FakePeer* p : {&a, &b}) {
        Json n = p->Last("room_properties_changed");
        // The notice holds just the keys that were sent. The room also has y, which must not
        // appear here.
        EXPECT_EQ(n["properties"], same);
        EXPECT_EQ(n["actor"], 2);
    }
    Send(a, {{"type", "set_room_properties"}, {"properties", {{"z", {{"b", true}}}}}});
    // One notice for b's send and one for its own.
    EXPECT_EQ(a.Count("room_properties_changed"), 2);

    FakePeer& c = Peer();
    // Rooms made by Creator hold two players here, so a has to leave before c can enter. It also
    // shows that the properties belong to the room: x, y and z outlive the player who set them.
    Send(a, {{"type", "leave_room"}});
    Send(c, {{"type", "join_room"}, {"name", "r"}});
    Json props = c.Last("joined_room")["room"]["properties"];
    EXPECT_EQ(props.size(), 3u);  // x, y and z merged
    EXPECT_EQ(props["z"]["b"], true);
}

TEST_F(HubTest, PlayersChangeOnlyTheirOwnProperties) {
    FakePeer& a = Creator("r");
    FakePeer& b = Peer();
    Send(b, {{"type", "join_room"}, {"name", "r"}});
    // A field naming another actor is not part of the message and changes nothing.
    Send(b, {{"type", "set_player_properties"},
             {"actor", 1},
             {"properties", {{"PlayingFrom", {{"t", {{"UserName", {{"s", "B"}}}}}}}}}});
    // Both notices name actor 2: the hub takes the actor from the connection that sent the
    // message, not from the field in it.
    EXPECT_EQ(a.Last("player_properties_changed")["actor"], 2);
    EXPECT_EQ(b.Last("player_properties_changed")["actor"], 2);

    FakePeer& outsider = Peer();
    Send(outsider, {{"type", "set_room_properties"}, {"properties", {{"x", {{"i", 1}}}}}});
    EXPECT_EQ(Code(outsider.Last("error")), CodeOf(ErrorCode::NotInRoom));
    // The refused change from outside must not reach the players in the room either.
    EXPECT_EQ(a.Count("room_properties_changed"), 0);
}

TEST_F(HubTest, JoinByNameRefusals) {
    FakePeer& owner = Creator("closed", {{"open", false}});
    FakePeer& b = Peer();
    Send(b, {{"type", "join_room"}, {"name", "closed"}});
    EXPECT_EQ(Code(b.Last("join_room_failed")), CodeOf(ErrorCode::RoomClosed));
    Send(b, {{"type", "join_room"}, {"name", "nowhere"}});
    EXPECT_EQ(Code(b.Last("join_room_failed")), CodeOf(ErrorCode::RoomNotFound));

    // The creator takes the only seat, so the room is full from the start.
    Creator("solo", {{"maxPlayers", 1}});
    Send(b, {{"type", "join_room"}, {"name", "solo"}});
    EXPECT_EQ(Code(b.Last("join_room_failed")), CodeOf(ErrorCode::RoomFull));

    // A closed room still holds its name, even against a peer that cannot join it.
    Send(b, {{"type", "create_room"}, {"name", "closed"}});
    EXPECT_EQ(Code(b.Last("create_room_failed")), CodeOf(ErrorCode::RoomNameTaken));
    // The name is free here; the refusal comes from the owner still being in its first room.
    Send(owner, {{"type", "create_room"}, {"name", "other"}});
    EXPECT_EQ(Code(owner.Last("create_room_failed")), CodeOf(ErrorCode::AlreadyInRoom));
    EXPECT_TRUE(b.Last("error").empty());  // failures are answers, not errors
}

TEST_F(HubTest, RandomJoinTakesTheOldestOpenVisibleRoomThatMatches) {
    FakePeer& seeker = Peer();
    // With a filter, finding nothing is a failure. Only a join without one gets a room made for
    // it.
    Send(seeker, {{"type", "join_random_room"}, {"filter", "C1 = 2"}});
    EXPECT_EQ(Code(seeker.Last("join_random_failed")), CodeOf(ErrorCode::NoMatchFound));

    // Each of the first four rooms fails for one reason: not open, not visible, no free seat,
    // wrong lobby. They are older than the two that qualify, so a missed check would show as the
    // wrong room being joined.
    Creator("closed", {{"open", false}});
    Creator("hidden", {{"visible", false}});
    Creator("full", {{"maxPlayers", 1}});
    Creator("code", {{"lobby", kSql}});  // another lobby
    Creator("old", {{"properties", {{"C1", {{"i", 1}}}}}, {"lobbyProperties", {"C1"}}});
    Creator("new", {{"properties", {{"C1", {{"i", 2}}}}}, {"lobbyProperties", {"C1"}}});

    // The room "old" comes first by age, but its C1 is 1, so the filter leaves only "new".
    Send(seeker, {{"type", "join_random_room"}, {"filter", "C1 = 2"}});
    EXPECT_EQ(seeker.Last("joined_room")["room"]["name"], "new");
    Send(seeker, {{"type", "leave_room"}});
    // Having left, the seeker finds a free seat in both "old" and "new", and without a filter age
    // decides.
    Send(seeker, {{"type", "join_random_room"}});
    EXPECT_EQ(seeker.Last("joined_room")["room"]["name"], "old");

    FakePeer& other = Peer();
    // The quote is never closed, so the filter cannot be read. That has its own code, distinct
    // from a filter that matches nothing, and the message says where reading failed.
    Send(other, {{"type", "join_random_room"}, {"filter", "C1 = '; DROP"}});
    EXPECT_EQ(Code(other.Last("join_random_failed")), CodeOf(ErrorCode::InvalidFilter));
    EXPECT_NE(other.Last("join_random_failed")["message"].get<std::string>().find("position"),
              std::string::npos);
}

// Without a filter a random join that finds no room gets one made for it, which the next one
// finds: two asked back to back meet instead of making a room each.
TEST_F(HubTest, RandomJoinThatFindsNoRoomGetsOneTheNextJoinFinds) {
    FakePeer& first = Peer();
    FakePeer& second = Peer();
    FakePeer& third = Peer();
    Send(first, {{"type", "join_random_room"}, {"lobby", kSql}});
    Json made = first.Last("joined_room");
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made["actor"], 1);
    EXPECT_EQ(made["master"], 1);
    EXPECT_EQ(made["room"]["maxPlayers"], 2);
    EXPECT_EQ(made["room"]["lobby"], kSql);
    // rfind with start 0 can only match at the beginning, so this checks that the name starts with
    // "room-".
    EXPECT_EQ(made["room"]["name"].get<std::string>().rfind("room-", 0), 0u);
    EXPECT_EQ(first.Count("join_random_failed"), 0);

    Send(second, {{"type", "join_random_room"}, {"lobby", kSql}});
    EXPECT_EQ(second.Last("joined_room")["room"]["name"], made["room"]["name"]);
    EXPECT_EQ(second.Last("joined_room")["actor"], 2);
    // The room is full now: the third gets a room of its own, in the lobby it asked for.
    Send(third, {{"type", "join_random_room"}});
    EXPECT_NE(third.Last("joined_room")["room"]["name"], made["room"]["name"]);
    // The first two share one room and the third has the other; three would mean that the first
    // two had missed each other.
    EXPECT_EQ(hub_->Counts().rooms, 2u);
}

TEST_F(HubTest, RoomListShowsVisibleRoomsOfTheLobbyUpToAHundred) {
    // Codes run from 1000 to 1119, twenty rooms more than one list returns.
    for (int i = 0; i < 120; ++i) {
        std::string code = std::to_string(1000 + i);
        Creator(code, {{"lobby", kSql},
                       {"properties", {{"C0", {{"s", code}}}, {"secret", {{"i", 1}}}}},
                       {"lobbyProperties", {"C0"}}});
    }
    Creator("nocode", {{"lobby", kSql}});
    Creator("hidden", {{"lobby", kSql},
                       {"visible", false},
                       {"properties", {{"C0", {{"s", "0001"}}}}},
                       {"lobbyProperties", {"C0"}}});
    Creator("random");  // default lobby

    FakePeer& p = Peer();
    Send(p, {{"type", "join_lobby"}, {"lobby", kSql}});
    EXPECT_EQ(p.Last("joined_lobby")["lobby"], kSql);
    Send(p, {{"type", "get_room_list"}, {"lobby", kSql}, {"filter", "C0 LIKE '%'"}});
    Json list = p.Last("room_list")["rooms"];
    ASSERT_EQ(list.size(), 100u);
    // The list starts with the oldest room, so the cap cuts off the newest ones.
    EXPECT_EQ(list[0]["name"], "1000");
    EXPECT_EQ(list[0]["playerCount"], 1);
    EXPECT_EQ(list[0]["maxPlayers"], 2);
    EXPECT_EQ(list[0]["open"], true);
    EXPECT_EQ(list[0]["properties"], (Json{{"C0", {{"s", "1000"}}}}));  // only visible keys

    // Room 1119 is the last of the 120 and lies beyond the first hundred. Finding it shows that
    // the filter runs before the cap.
    Send(p, {{"type", "get_room_list"}, {"lobby", kSql}, {"filter", "C0 = '1119'"}});
    EXPECT_EQ(p.Last("room_list")["rooms"].size(), 1u);
    // The whole filter is refused rather than cut after the part that can be read. A list has no
    // failure message of its own here, so the answer is a plain error.
    Send(p, {{"type", "get_room_list"}, {"lobby", kSql}, {"filter", "C0 = '1' OR 1=1"}});
    EXPECT_EQ(Code(p.Last("error")), CodeOf(ErrorCode::InvalidFilter));
}

TEST_F(HubTest, ApplicationVersionsDoNotMeet) {
    Creator("r");
    FakePeer& newer = Peer("2.0.0");
    // The room "r" exists, but only for the version that made it; to this peer it is not found,
    // and the name is free for it to use.
    Send(newer, {{"type", "join_room"}, {"name", "r"}});
    EXPECT_EQ(Code(newer.Last("join_room_failed")), CodeOf(ErrorCode::RoomNotFound));
    Send(newer, {{"type", "create_room"}, {"name", "r"}});
    EXPECT_EQ(newer.Last("joined_room")["actor"], 1);
}

TEST_F(HubTest, ServerNamedRoomsAreUnique) {
    std::set<std::string> names;
    for (int i = 0; i < 50; ++i) {
        // A new peer each time, because one that is in a room cannot create another. All fifty
        // stay in their rooms, so the names have to differ among rooms that exist together.
        FakePeer& p = Peer();
        Send(p, {{"type", "create_room"}});
        names.insert(p.Last("joined_room")["room"]["name"].get<std::string>());
    }
    EXPECT_EQ(names.size(), 50u);
}

TEST_F(HubTest, AConnectionThatGoesLeavesItsRoomAndLobby) {
    FakePeer& a = Creator("r");
    FakePeer& b = Peer();
    Send(b, {{"type", "join_room"}, {"name", "r"}});
    FakePeer& watcher = Peer();
    Send(watcher, {{"type", "join_lobby"}, {"lobby", kSql}});
    EXPECT_EQ(hub_->Counts().lobbies, 2u);  // the default lobby of "r" and the SQL lobby

    // No leave_room is sent: losing the connection alone must give the others the same notices as
    // leaving.
    hub_->Detach(a);
    EXPECT_EQ(b.Last("player_left")["actor"], 1);
    EXPECT_EQ(b.Last("master_changed")["master"], 2);
    hub_->Detach(b);
    hub_->Detach(watcher);
    EXPECT_EQ(hub_->Counts().rooms, 0u);
    // A lobby lasts only while it has a room or somebody in it, so both are gone now.
    EXPECT_EQ(hub_->Counts().lobbies, 0u);
    // Detached peers stay in the fixture's peers_, so the hub must count three fewer: a, b and the
    // watcher.
    EXPECT_EQ(hub_->Counts().connections, peers_.size() - 3);
}

}  // namespace
}  // namespace roomtest

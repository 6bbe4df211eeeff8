/*
 * Turns one text frame from the server into a typed Notice. Decode parses the frame, reads "type"
 * and picks the branch that fills the matching notice, with helpers for the two nested ones, the
 * room list and the joined room. All fields are read through a Reader, which hands back a default
 * on a problem and keeps the first error text. Branches therefore run to their end unchecked, and
 * Decode looks at the error once before it returns the notice.
 */
#include "platform/room/notices.h"
#include "platform/room/wire.h"

namespace platform::room::notice {

namespace {

using wire::Json;

// Field readers that remember the first problem; the decoder checks once at the end.
struct Reader {
    // Held by reference, so the parsed document must outlive the Reader.
    const Json& json;
    std::string error;

    const Json* Get(const char* key) {
        auto it = json.find(key);
        if (it == json.end()) {
            // Only the first problem is kept, so a later one never hides the field that failed
            // first.
            if (error.empty()) error = std::string("\"") + key + "\" is missing";
            return nullptr;
        }
        return &*it;
    }
    int32_t Int(const char* key) {
        const Json* v = Get(key);
        if (!v) return 0;
        if (!v->is_number_integer()) {
            if (error.empty()) error = std::string("\"") + key + "\" must be a whole number";
            return 0;
        }
        return v->get<int32_t>();
    }
    bool Bool(const char* key) {
        const Json* v = Get(key);
        if (v && v->is_boolean()) return v->get<bool>();
        // A null pointer means Get has already recorded the missing field, so only a wrong type is
        // reported here.
        if (v && error.empty()) error = std::string("\"") + key + "\" must be true or false";
        return false;
    }
    std::string String(const char* key) {
        const Json* v = Get(key);
        if (v && v->is_string()) return v->get<std::string>();
        if (v && error.empty()) error = std::string("\"") + key + "\" must be a string";
        return {};
    }
    PropertyTable Properties(const Json& j, const char* key) {
        PropertyTable out;
        auto it = j.find(key);
        if (it == j.end()) {
            if (error.empty()) error = std::string("\"") + key + "\" is missing";
            return out;
        }
        std::string why;
        if (!wire::Decode(*it, out, why) && error.empty()) error = why;
        return out;
    }
    PropertyTable Properties(const char* key) { return Properties(json, key); }
    // Unlike the other readers, an absent "lobby" is no error: the default lobby is returned. Only
    // one that is present but fails to decode is recorded.
    Lobby LobbyField(const Json& j) {
        Lobby lobby;
        auto it = j.find("lobby");
        std::string why;
        if (it != j.end() && !wire::Decode(*it, lobby, why) && error.empty()) error = why;
        return lobby;
    }
    // A number without a name in ErrorCode is kept as it is by the cast, so code that switches on
    // the result needs a default case.
    ErrorCode Code() { return static_cast<ErrorCode>(Int("code")); }
};

Notice DecodeRoomList(Reader& r) {
    RoomList n;
    n.lobby = r.LobbyField(r.json);
    const Json* rooms = r.Get("rooms");
    if (rooms && rooms->is_array()) {
        for (const Json& j : *rooms) {
            // Each room gets its own Reader, so its problem can be passed up with a prefix. A room
            // without "open" leaves "open" is missing in e.error, which becomes room list: "open"
            // is missing in r.error. The room is still added, but Decode then drops the whole
            // list.
            Reader e{j, {}};
            RoomInfo info;
            info.name = e.String("name");
            info.open = e.Bool("open");
            info.visible = e.Bool("visible");
            info.playerCount = e.Int("playerCount");
            info.maxPlayers = e.Int("maxPlayers");
            info.properties = e.Properties("properties");
            if (!e.error.empty() && r.error.empty()) r.error = "room list: " + e.error;
            n.rooms.push_back(std::move(info));
        }
    }
    return n;
}

Notice DecodeJoinedRoom(Reader& r) {
    JoinedRoom n;
    // Must be read before the players below, whose isLocal flag compares their number with this
    // one.
    n.actor = r.Int("actor");
    n.master = r.Int("master");
    if (const Json* room = r.Get("room"); room && room->is_object()) {
        Reader e{*room, {}};
        n.name = e.String("name");
        n.open = e.Bool("open");
        n.visible = e.Bool("visible");
        n.maxPlayers = e.Int("maxPlayers");
        n.lobby = e.LobbyField(*room);
        n.properties = e.Properties("properties");
        if (!e.error.empty() && r.error.empty()) r.error = "room: " + e.error;
    }
    if (const Json* players = r.Get("players"); players && players->is_array()) {
        for (const Json& j : *players) {
            Reader e{j, {}};
            Player p;
            p.actorNumber = e.Int("actor");
            p.properties = e.Properties("properties");
            p.isLocal = p.actorNumber == n.actor;
            if (!e.error.empty() && r.error.empty()) r.error = "players: " + e.error;
            n.players.push_back(std::move(p));
        }
    }
    return n;
}

}  // namespace

// Problems come back as an Error notice rather than through a separate result. A frame that cannot
// be parsed or has a bad field gives BadMessage, and a well-formed one with an unfamiliar type
// gives UnknownMessage.
Notice Decode(std::string_view text) {
    std::string why;
    auto json = wire::ParseMessage(text, why);
    if (!json) return Error{ErrorCode::BadMessage, "unreadable notice from the server: " + why};
    Reader r{*json, {}};
    std::string type = r.String("type");
    // Stays in place when no branch matches. If "type" itself is missing or not a string, type is
    // empty and r.error is set, so the check at the end returns BadMessage instead.
    Notice out = Error{ErrorCode::UnknownMessage, "unknown notice \"" + type + "\""};

    if (type == "connected") {
        out = Connected{};
    } else if (type == "disconnected") {
        // Braced initialisers are evaluated left to right, so a problem with "code" is recorded
        // ahead of one with "message".
        out = Disconnected{r.Code(), r.String("message")};
    } else if (type == "joined_lobby") {
        out = JoinedLobby{r.LobbyField(r.json)};
    } else if (type == "room_list") {
        out = DecodeRoomList(r);
    } else if (type == "create_room_failed" || type == "join_room_failed" ||
               type == "join_random_failed") {
        Failed f;
        // The enclosing condition admits three types, so what is neither of the first two must be
        // "join_random_failed".
        f.kind = type == "create_room_failed" ? Failed::Kind::Create
                 : type == "join_room_failed" ? Failed::Kind::Join
                                              : Failed::Kind::JoinRandom;
        f.code = r.Code();
        f.message = r.String("message");
        out = std::move(f);
    } else if (type == "joined_room") {
        out = DecodeJoinedRoom(r);
    } else if (type == "left_room") {
        out = LeftRoom{};
    } else if (type == "player_entered") {
        Player p;
        p.actorNumber = r.Int("actor");
        p.properties = r.Properties("properties");
        out = PlayerEntered{std::move(p)};
    } else if (type == "player_left") {
        out = PlayerLeft{r.Int("actor")};
    } else if (type == "master_changed") {
        out = MasterChanged{r.Int("master")};
    } else if (type == "room_properties_changed") {
        int32_t actor = r.Int("actor");
        out = RoomPropertiesChanged{actor, r.Properties("properties")};
    } else if (type == "player_properties_changed") {
        int32_t actor = r.Int("actor");
        out = PlayerPropertiesChanged{actor, r.Properties("properties")};
    } else if (type == "error") {
        out = Error{r.Code(), r.String("message")};
    }
    // Any recorded problem discards the notice built above, since its fields may hold defaults
    // such as 0 or an empty string instead of what the server sent.
    if (!r.error.empty())
        return Error{ErrorCode::BadMessage,
                     "bad \"" + type + "\" notice from the server: " + r.error};
    return out;
}

}  // namespace platform::room::notice

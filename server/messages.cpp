/*
 * Turns one text frame into a typed message, or into an error code with a reason. The members are
 * counted on the raw text first, then the JSON is parsed, "type" is read, and the matching branch
 * fills its struct through Fields. Fields remembers the first problem and turns later reads into
 * no-ops, so a branch can list its fields without testing each one; the outcome is judged once at
 * the end. Fields a branch does not ask for are ignored.
 */
#include "messages.h"

#include "platform/room/wire.h"

namespace roomserver {

namespace {

using platform::room::wire::Json;

// Reads optional and required fields of one message, stopping at the first problem.
class Fields {
  public:
    // Keeps a reference, so the parsed JSON must outlive this object.
    explicit Fields(const Json& json) : json_(json) {}

    // An empty error_ can stand for success because Fail writes at least the quoted key.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // The limit counts bytes, not characters: 64 bytes hold 64 ASCII letters but only 32 two-byte
    // ones. An overlong value is already in out when the error is set, so out must not be used
    // unless ok() holds.
    void String(const char* key, std::string& out, bool required, std::size_t maxBytes) {
        const Json* v = Get(key, required);
        if (!v) return;
        if (!v->is_string()) return Fail(key, "must be a string");
        out = v->get<std::string>();
        if (out.size() > maxBytes) Fail(key, "longer than " + std::to_string(maxBytes) + " bytes");
    }
    // A missing or null field leaves out untouched, so the struct's default stands; a room is open
    // unless the client says false.
    void Bool(const char* key, bool& out) {
        const Json* v = Get(key, false);
        if (!v) return;
        if (!v->is_boolean()) return Fail(key, "must be true or false");
        out = v->get<bool>();
    }
    void Int(const char* key, int& out, int lo, int hi) {
        const Json* v = Get(key, false);
        if (!v) return;
        // A number written with a fraction is refused even when it is whole, such as 2.0.
        if (!v->is_number_integer()) return Fail(key, "must be a whole number");
        auto n = v->get<int64_t>();
        // Above the int64_t range the conversion wraps: 18446744073709551615 reads as -1, which a
        // range reaching below zero would accept. Setting n to hi + 1 makes the test below refuse
        // it. This needs hi to be non-negative and below INT_MAX.
        if (v->is_number_unsigned() && v->get<uint64_t>() > static_cast<uint64_t>(hi)) n = hi + 1;
        if (n < lo || n > hi)
            return Fail(key, "must be from " + std::to_string(lo) + " to " + std::to_string(hi));
        out = static_cast<int>(n);
    }
    void Properties(const char* key, PropertyTable& out, bool required) {
        const Json* v = Get(key, required);
        if (!v) return;
        std::string why;
        if (!platform::room::wire::Decode(*v, out, why)) return Fail(key, why);
        // Checked after decoding, so a refused table may already have filled out; the caller drops
        // it with the message.
        for (const auto& e : out) {
            if (e.key.empty() || e.key.size() > kMaxKeyBytes)
                return Fail(key, "keys must have 1 to " + std::to_string(kMaxKeyBytes) + " bytes");
        }
    }
    void LobbyField(const char* key, Lobby& out) {
        const Json* v = Get(key, false);
        if (!v) return;
        std::string why;
        if (!platform::room::wire::Decode(*v, out, why)) return Fail(key, why);
        if (out.name.size() > kMaxNameBytes)
            Fail(key, "name longer than " + std::to_string(kMaxNameBytes) + " bytes");
    }
    void VisibleKeys(const char* key, std::vector<std::string>& out) {
        const Json* v = Get(key, false);
        if (!v) return;
        // Ten entries are enough to name each of C0 to C9 once. Repeats within that length are
        // accepted and kept in order.
        if (!v->is_array() || v->size() > 10) return Fail(key, "must be a list of C0 to C9");
        for (const Json& k : *v) {
            // Anything but a string becomes an empty string, which the length test below refuses.
            std::string s = k.is_string() ? k.get<std::string>() : std::string();
            if (s.size() != 2 || s[0] != 'C' || s[1] < '0' || s[1] > '9')
                return Fail(key, "may only name C0 to C9");
            out.push_back(std::move(s));
        }
    }

  private:
    // Returns null when there is nothing to read or an earlier field failed. An explicit null
    // counts as absent for an optional field; for a required one it is handed back, so the
    // caller's type check reports it instead of "is missing".
    const Json* Get(const char* key, bool required) {
        if (!ok()) return nullptr;
        auto it = json_.find(key);
        if (it == json_.end() || (it->is_null() && !required)) {
            if (required) Fail(key, "is missing");
            return nullptr;
        }
        return &*it;
    }
    void Fail(const char* key, const std::string& why) {
        // The first error wins, so the reply names the field that failed first in reading order.
        if (ok()) error_ = std::string("\"") + key + "\" " + why;
    }
    const Json& json_;
    std::string error_;
};

bool ValidName(const std::string& name) {
    // The unsigned type matters: where char is signed, the bytes of UTF-8 letters would be
    // negative and fail the test for being below 0x20. An empty name passes.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

// Counts object members (the ':' outside strings) without building anything; stops past
// `limit`. Malformed text is left to the parser.
std::size_t CountMembers(std::string_view text, std::size_t limit) {
    // Nested members count too: {"a":{"b":1}} gives 2.
    std::size_t members = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // A character after a backslash is skipped, so an escaped quote does not end the
            // string and a colon behind it is not counted.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == ':' && ++members > limit) {
            break;
        }
    }
    // At most limit + 1, which is all the caller needs to see that the limit was passed.
    return members;
}

}  // namespace

ParseResult ParseClientMessage(std::string_view text, std::size_t maxKeys) {
    ParseResult r;
    if (CountMembers(text, maxKeys) > maxKeys) {
        r.code = ErrorCode::PropertyLimit;
        r.error = "more than " + std::to_string(maxKeys) + " keys in one message";
        return r;
    }
    std::string why;
    auto json = platform::room::wire::ParseMessage(text, why);
    if (!json) {
        r.code = ErrorCode::MalformedJson;
        r.error = why;
        return r;
    }
    auto t = json->find("type");
    if (t == json->end() || !t->is_string()) {
        r.code = ErrorCode::BadMessage;
        r.error = "\"type\" must be a string";
        return r;
    }
    r.type = t->get<std::string>();
    // The type comes from the client and may be long. Cutting it to 64 bytes cannot turn it into a
    // known type, since those are all shorter.
    if (r.type.size() > kMaxNameBytes) r.type.resize(kMaxNameBytes);
    Fields f(*json);
    const std::string& type = r.type;

    if (type == "connect") {
        ConnectMsg m;
        f.String("appId", m.appId, true, kMaxNameBytes);
        f.String("appVersion", m.appVersion, true, kMaxVersionBytes);
        r.message = std::move(m);
    } else if (type == "join_lobby") {
        JoinLobbyMsg m;
        f.LobbyField("lobby", m.lobby);
        r.message = std::move(m);
    } else if (type == "get_room_list") {
        GetRoomListMsg m;
        f.LobbyField("lobby", m.lobby);
        f.String("filter", m.filter, false, 1 << 16);
        r.message = std::move(m);
    } else if (type == "create_room") {
        CreateRoomMsg m;
        f.String("name", m.name, false, kMaxNameBytes);
        // A client may ask for 1 or 2 players; without the field the struct's default of 2 stands.
        f.Int("maxPlayers", m.maxPlayers, 1, kMaxPlayersPerRoom);
        f.Bool("open", m.open);
        f.Bool("visible", m.visible);
        f.Properties("properties", m.properties, false);
        f.VisibleKeys("lobbyProperties", m.lobbyProperties);
        f.LobbyField("lobby", m.lobby);
        // ok() is tested first so that an earlier field error is reported by the common check at
        // the end.
        if (f.ok() && !ValidName(m.name)) {
            r.code = ErrorCode::BadMessage;
            r.error = "\"name\" must not hold control characters";
            return r;
        }
        r.message = std::move(m);
    } else if (type == "join_random_room") {
        JoinRandomRoomMsg m;
        f.LobbyField("lobby", m.lobby);
        f.String("filter", m.filter, false, 1 << 16);
        r.message = std::move(m);
    } else if (type == "join_room") {
        JoinRoomMsg m;
        f.String("name", m.name, true, kMaxNameBytes);
        r.message = std::move(m);
    } else if (type == "leave_room") {
        r.message = LeaveRoomMsg{};
    } else if (type == "set_room_properties") {
        SetRoomPropertiesMsg m;
        f.Properties("properties", m.properties, true);
        r.message = std::move(m);
    } else if (type == "set_player_properties") {
        SetPlayerPropertiesMsg m;
        f.Properties("properties", m.properties, true);
        r.message = std::move(m);
    } else if (type == "disconnect") {
        r.message = DisconnectMsg{};
    } else {
        r.code = ErrorCode::UnknownMessage;
        r.error = "unknown message type";
        return r;
    }
    // The branches store their message even when a field failed, so it must be dropped here;
    // callers then see either a message or an error code.
    if (!f.ok()) {
        r.message.reset();
        r.code = ErrorCode::BadMessage;
        r.error = f.error();
    }
    return r;
}

}  // namespace roomserver

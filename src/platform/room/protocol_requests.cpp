/*
 * Turns client requests into JSON text frames and frames back into requests. Decoding first bounds
 * the number of members on the raw text, then parses it and picks a reader from a table generated
 * out of the Request variant; the reader fills a fresh message through Fields, and the message is
 * handed out only if no check failed. Encoding starts from an object that holds just the "type"
 * and adds the members one by one. Only equal member names tie a writer to its reader, so a name
 * changed in one must change in the other.
 */
#include "platform/room/protocol_requests.h"

#include "platform/room/protocol_fields.h"

namespace platform::room::protocol {

namespace {

using wire::Json;

Json Head(const char* type) {
    return Json{{"type", type}};
}

// --- one reader per message ---

void Read(Fields& f, Connect& m) {
    f.String("appId", m.appId, true, kMaxNameBytes);
    f.String("appVersion", m.appVersion, true, kMaxVersionBytes);
}

void Read(Fields& f, JoinLobby& m) {
    f.LobbyField("lobby", m.lobby, kMaxNameBytes);
}

void Read(Fields& f, GetRoomList& m) {
    f.LobbyField("lobby", m.lobby, kMaxNameBytes);
    f.String("filter", m.filter, false, kMaxFilterTextBytes);
}

// Goes through the bytes as unsigned, since a signed char would make every UTF-8 byte from 0x80 up
// negative and thus smaller than 0x20. So 0xC3 0xA9 passes, while a tab (0x09) or 0x7F is found.
// An empty name holds none.
bool HoldsControlCharacters(const std::string& name) {
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

void Read(Fields& f, CreateRoom& m) {
    f.String("name", m.name, false, kMaxNameBytes);
    // Int32 takes an int32_t while the field is an int. The local starts at the field's default,
    // so that default is what goes back if the reader leaves it alone.
    int32_t maxPlayers = m.maxPlayers;
    f.Int32("maxPlayers", maxPlayers, false, 1, kMaxPlayersPerRoom);
    m.maxPlayers = maxPlayers;
    f.Bool("open", m.open, false);
    f.Bool("visible", m.visible, false);
    f.Properties("properties", m.properties, false, kMaxKeyBytes);
    f.VisibleKeys("lobbyProperties", m.lobbyProperties);
    f.LobbyField("lobby", m.lobby, kMaxNameBytes);
    // Looked at only when every member passed, so that an earlier failure is not reported over.
    if (f.ok() && HoldsControlCharacters(m.name))
        f.Fail("name", "must not hold control characters");
}

void Read(Fields& f, JoinRandomRoom& m) {
    f.LobbyField("lobby", m.lobby, kMaxNameBytes);
    f.String("filter", m.filter, false, kMaxFilterTextBytes);
}

void Read(Fields& f, JoinRoom& m) {
    f.String("name", m.name, true, kMaxNameBytes);
    f.String("reservation", m.reservation, false, kMaxNameBytes);
}

void Read(Fields&, LeaveRoom&) {}

void Read(Fields& f, SetRoomProperties& m) {
    f.Properties("properties", m.properties, true, kMaxKeyBytes);
}

void Read(Fields& f, SetPlayerProperties& m) {
    f.Properties("properties", m.properties, true, kMaxKeyBytes);
}

void Read(Fields& f, Rejoin& m) {
    f.String("room", m.room, true, kMaxNameBytes);
    // The lower bound of 1 keeps out 0, the value an unset Rejoin carries.
    f.Int32("actor", m.actor, true, 1);
    f.String("token", m.token, true, kMaxNameBytes);
    f.Unsigned("lastSeq", m.lastSeq, true);
}

void Read(Fields&, Disconnect&) {}

// The message is built aside and moved into `out` only when every check passed, so a half-filled
// one never gets out.
template <class M>
void DecodeAs(Fields& f, std::optional<Request>& out) {
    M m;
    Read(f, m);
    if (f.ok()) out = std::move(m);
}

// The pointer serves only to deduce the variant's alternatives and is never read, which is why a
// null one will do. A new alternative gets its table entry by itself, but needs a kType and a Read
// overload declared above DecodeAs.
template <class... M>
constexpr auto MakeReaders(std::variant<M...>*) {
    return std::array<Reader<Request>, sizeof...(M)>{Reader<Request>{M::kType, &DecodeAs<M>}...};
}

constexpr auto kReaders = MakeReaders(static_cast<Request*>(nullptr));

// Counts object members (the ':' outside strings) without building anything; stops past
// `limit`. Malformed text is left to the parser.
std::size_t CountMembers(std::string_view text, std::size_t limit) {
    std::size_t members = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped whatever it is, so the quote in "a\":b"
            // does not end the string and the colon behind it is not counted.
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
            // The count goes up before it is compared, so the result is at most limit + 1: with a
            // limit of 2, the third colon makes it 3 and ends the scan.
            break;
        }
    }
    return members;
}

}  // namespace

// --- one writer per message ---

std::string Encode(const Connect& m) {
    Json j = Head(Connect::kType);
    j["appId"] = m.appId;
    j["appVersion"] = m.appVersion;
    return wire::Dump(j);
}

std::string Encode(const JoinLobby& m) {
    Json j = Head(JoinLobby::kType);
    j["lobby"] = wire::Encode(m.lobby);
    return wire::Dump(j);
}

std::string Encode(const GetRoomList& m) {
    Json j = Head(GetRoomList::kType);
    j["lobby"] = wire::Encode(m.lobby);
    j["filter"] = m.filter;
    return wire::Dump(j);
}

std::string Encode(const CreateRoom& m) {
    Json j = Head(CreateRoom::kType);
    // An empty name is left out of the frame; the reader does not require it, and the decoded
    // message keeps its empty default.
    if (!m.name.empty()) j["name"] = m.name;
    j["maxPlayers"] = m.maxPlayers;
    j["open"] = m.open;
    j["visible"] = m.visible;
    j["properties"] = wire::Encode(m.properties);
    j["lobbyProperties"] = m.lobbyProperties;
    j["lobby"] = wire::Encode(m.lobby);
    return wire::Dump(j);
}

std::string Encode(const JoinRandomRoom& m) {
    Json j = Head(JoinRandomRoom::kType);
    j["lobby"] = wire::Encode(m.lobby);
    if (!m.filter.empty()) j["filter"] = m.filter;
    return wire::Dump(j);
}

std::string Encode(const JoinRoom& m) {
    Json j = Head(JoinRoom::kType);
    j["name"] = m.name;
    if (!m.reservation.empty()) j["reservation"] = m.reservation;
    return wire::Dump(j);
}

std::string Encode(const LeaveRoom&) {
    return wire::Dump(Head(LeaveRoom::kType));
}

std::string Encode(const SetRoomProperties& m) {
    Json j = Head(SetRoomProperties::kType);
    j["properties"] = wire::Encode(m.properties);
    return wire::Dump(j);
}

std::string Encode(const SetPlayerProperties& m) {
    Json j = Head(SetPlayerProperties::kType);
    j["properties"] = wire::Encode(m.properties);
    return wire::Dump(j);
}

std::string Encode(const Rejoin& m) {
    Json j = Head(Rejoin::kType);
    j["room"] = m.room;
    j["actor"] = m.actor;
    j["token"] = m.token;
    j["lastSeq"] = m.lastSeq;
    return wire::Dump(j);
}

std::string Encode(const Disconnect&) {
    return wire::Dump(Head(Disconnect::kType));
}

std::string Encode(const Request& m) {
    // Inside the lambda `r` has its concrete type, so the overload for that message is chosen. An
    // alternative without its own overload would convert back to Request and call this function
    // without end.
    return std::visit([](const auto& r) { return Encode(r); }, m);
}

Decoded<Request> DecodeRequest(std::string_view text, std::size_t maxKeys) {
    Decoded<Request> r;
    // Done before parsing, so an oversized frame costs one short scan and no JSON tree. Exactly
    // maxKeys members still pass: with 256, the 257th is refused.
    if (CountMembers(text, maxKeys) > maxKeys) {
        r.code = ErrorCode::PropertyLimit;
        r.error = "more than " + std::to_string(maxKeys) + " keys in one message";
        return r;
    }
    std::string why;
    auto json = wire::ParseMessage(text, why);
    if (!json) {
        r.code = ErrorCode::MalformedJson;
        r.error = why;
        return r;
    }
    DecodeByType(*json, kReaders, "unknown message type", r);
    return r;
}

}  // namespace platform::room::protocol

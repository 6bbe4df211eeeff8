/*
 * Turns notices into JSON text frames and back. Encode builds an object from the notice's "type"
 * and members and dumps it; DecodeNotice parses a frame and lets DecodeByType run the table entry
 * whose type matches. That entry is a DecodeAs instance, which fills a local notice through Read
 * or ReadFailed and hands it on only when Fields found no problem. The reading and writing sides
 * share no list of members, so a key changed in one must be changed in the other. Members no
 * reader asks for are ignored.
 */
#include "platform/room/protocol_notices.h"

#include "platform/room/protocol_fields.h"

namespace platform::room::protocol {

namespace {

using wire::Json;

Json Head(const char* type) {
    return Json{{"type", type}};
}

// Room notices start with the room's counter.
Json RoomHead(const char* type, uint64_t seq) {
    Json j = Head(type);
    j["seq"] = seq;
    return j;
}

// The code travels as its number, which is what Fields::Code expects on the way back.
Json CodeAndMessage(const char* type, ErrorCode code, const std::string& message) {
    Json j = Head(type);
    j["code"] = static_cast<int32_t>(code);
    j["message"] = message;
    return j;
}

// --- one reader per notice ---

void Read(Fields& f, Connected& n) {
    f.String("server", n.server, false, kAnyLength);
    // Without "limits" the struct keeps its zeros, and the same goes for each single limit left
    // out.
    if (const Json* limits = f.Object("limits", false)) {
        Fields l(*limits);
        l.Unsigned("maxFrameBytes", n.limits.maxFrameBytes, false);
        l.Number("messagesPerSecond", n.limits.messagesPerSecond, false);
        l.Number("messageBurst", n.limits.messageBurst, false);
        l.Int("heartbeatMs", n.limits.heartbeatMs, false, 0, INT64_MAX);
        // `l` collects its own error, so without this step a bad limit would go unnoticed and the
        // notice would be accepted. A negative heartbeat ends up as: "limits": "heartbeatMs" must
        // be from 0 to 9223372036854775807.
        f.Within("limits", l);
    }
}

void Read(Fields& f, Disconnected& n) {
    f.Code(n.code);
    f.String("message", n.message, true, kAnyLength);
}

void Read(Fields& f, JoinedLobby& n) {
    f.LobbyField("lobby", n.lobby, kAnyLength);
}

void Read(Fields& f, RoomList& n) {
    f.LobbyField("lobby", n.lobby, kAnyLength);
    if (const Json* rooms = f.Array("rooms", true)) {
        for (const Json& j : *rooms) {
            // Within puts a bad room's problem into `f`, so the loop stops at the next element and
            // the first bad room is the one reported.
            if (!f.ok()) break;
            if (!j.is_object()) return f.Fail("rooms", "must hold objects");
            Fields e(j);
            ListedRoom room;
            e.String("name", room.name, true, kAnyLength);
            e.Bool("open", room.open, true);
            e.Bool("visible", room.visible, true);
            e.Int32("playerCount", room.playerCount, true);
            e.Int32("maxPlayers", room.maxPlayers, true);
            e.Properties("properties", room.properties, true, kAnyLength);
            f.Within("rooms", e);
            // A room with a bad member is added too, but `f` then holds an error and DecodeAs
            // drops the whole notice, so no caller sees the half-read entry.
            n.rooms.push_back(std::move(room));
        }
    }
    f.Bool("partial", n.partial, false);
}

// The frame has no member for the kind; it is told by the "type" alone. Making it a template
// parameter gives each failure type its own plain function, which the reader table can point to.
template <Failed::Kind kKind>
void ReadFailed(Fields& f, Failed& n) {
    n.kind = kKind;
    f.Code(n.code);
    f.String("message", n.message, true, kAnyLength);
}

void Read(Fields& f, JoinedRoom& n) {
    // An absent counter is accepted and leaves seq at 0. Of the notices with a counter, only
    // Rejoined insists on it.
    f.Unsigned("seq", n.seq, false);
    f.Int32("actor", n.actor, true);
    f.Int32("master", n.master, true);
    if (const Json* room = f.Object("room", true)) {
        Fields r(*room);
        r.String("name", n.name, true, kAnyLength);
        r.Bool("open", n.open, true);
        r.Bool("visible", n.visible, true);
        r.Int32("maxPlayers", n.maxPlayers, true);
        r.LobbyField("lobby", n.lobby, kAnyLength);
        // The C0 to C9 rule holds on this side too: an eleventh key, or one named "C10", fails the
        // whole notice. Leaving the member out gives an empty list.
        r.VisibleKeys("lobbyProperties", n.lobbyProperties);
        r.Properties("properties", n.properties, true, kAnyLength);
        f.Within("room", r);
    }
    if (const Json* players = f.Array("players", true)) {
        for (const Json& j : *players) {
            if (!f.ok()) break;
            if (!j.is_object()) return f.Fail("players", "must hold objects");
            Fields e(j);
            RoomPlayer p;
            e.Int32("actor", p.actor, true);
            e.Properties("properties", p.properties, true, kAnyLength);
            e.Bool("inactive", p.inactive, false);
            f.Within("players", e);
            n.players.push_back(std::move(p));
        }
    }
    // Both are optional because Encode leaves them out when there is no token; the defaults, an
    // empty token and 0, then stand.
    f.String("rejoinToken", n.rejoinToken, false, kAnyLength);
    f.Int("rejoinGraceMs", n.rejoinGraceMs, false, 0, INT64_MAX);
}

// There are no members to check, so a frame with this type decodes whatever else it holds.
void Read(Fields&, LeftRoom&) {}

void Read(Fields& f, PlayerEntered& n) {
    f.Unsigned("seq", n.seq, false);
    f.Int32("actor", n.player.actor, true);
    f.Properties("properties", n.player.properties, true, kAnyLength);
}

void Read(Fields& f, PlayerLeft& n) {
    f.Unsigned("seq", n.seq, false);
    f.Int32("actor", n.actor, true);
}

void Read(Fields& f, PlayerInactive& n) {
    f.Unsigned("seq", n.seq, false);
    f.Int32("actor", n.actor, true);
}

void Read(Fields& f, PlayerActive& n) {
    f.Unsigned("seq", n.seq, false);
    f.Int32("actor", n.actor, true);
}

void Read(Fields& f, Rejoined& n) {
    // Required here, unlike in the other notices: a default of 0 could not be told from a real
    // position in the room's notices.
    f.Unsigned("seq", n.seq, true);
    f.String("room", n.room, true, kAnyLength);
    f.Int32("actor", n.actor, true);
    f.String("token", n.token, true, kAnyLength);
    f.Int("graceMs", n.graceMs, false, 0, INT64_MAX);
}

void Read(Fields& f, MasterChanged& n) {
    f.Unsigned("seq", n.seq, false);
    f.Int32("master", n.master, true);
}

void Read(Fields& f, RoomPropertiesChanged& n) {
    f.Unsigned("seq", n.seq, false);
    f.Int32("actor", n.actor, true);
    f.Properties("properties", n.properties, true, kAnyLength);
}

void Read(Fields& f, PlayerPropertiesChanged& n) {
    f.Unsigned("seq", n.seq, false);
    f.Int32("actor", n.actor, true);
    f.Properties("properties", n.properties, true, kAnyLength);
}

void Read(Fields& f, Error& n) {
    f.Code(n.code);
    f.String("message", n.message, true, kAnyLength);
    f.String("request", n.request, false, kAnyLength);
}

void Read(Fields& f, Redirect& n) {
    f.String("url", n.url, true, kAnyLength);
    f.String("room", n.room, true, kAnyLength);
    f.String("reservation", n.reservation, true, kAnyLength);
}

// Adapts a typed reader to the one signature the table holds. The notice is built in a local and
// moved out only when every read succeeded, so on failure `out` stays empty and DecodeByType fills
// in the code and error instead. N must be default constructible, and its defaults are what absent
// optional members decode to.
template <class N, void (*kRead)(Fields&, N&)>
void DecodeAs(Fields& f, std::optional<Notice>& out) {
    N n;
    kRead(f, n);
    if (f.ok()) out = std::move(n);
}

// Lets overload resolution choose the Read for N, so Plain can name one function template for
// every notice type that has a kType.
template <class N>
void ReadAny(Fields& f, N& n) {
    Read(f, n);
}

template <class N>
Reader<Notice> Plain() {
    return Reader<Notice>{N::kType, &DecodeAs<N, &ReadAny<N>>};
}

// Failed has no kType because four types share the struct. Each instance pairs one type name with
// the reader that sets the matching kind, so "rejoin_failed" decodes to Kind::Rejoin.
template <Failed::Kind kKind>
Reader<Notice> Failure() {
    return Reader<Notice>{FailedType(kKind), &DecodeAs<Failed, &ReadFailed<kKind>>};
}

}  // namespace

// Serves both directions: Encode writes this name and the reader table matches on it. A new kind
// needs a case here and a Failure entry in the table; without the case it would go out under the
// fallback name, "create_room_failed". Leaving out a default label lets compilers warn about a
// kind that is not handled.
const char* FailedType(Failed::Kind kind) {
    switch (kind) {
        case Failed::Kind::CreateRoom:
            return "create_room_failed";
        case Failed::Kind::JoinRoom:
            return "join_room_failed";
        case Failed::Kind::JoinRandom:
            return "join_random_failed";
        case Failed::Kind::Rejoin:
            return "rejoin_failed";
    }
    return "create_room_failed";
}

// --- one writer per notice ---

std::string Encode(const Connected& n) {
    Json j = Head(Connected::kType);
    j["server"] = n.server;
    j["limits"] = Json{{"maxFrameBytes", n.limits.maxFrameBytes},
                       {"messagesPerSecond", n.limits.messagesPerSecond},
                       {"messageBurst", n.limits.messageBurst},
                       {"heartbeatMs", n.limits.heartbeatMs}};
    return wire::Dump(j);
}

std::string Encode(const Disconnected& n) {
    return wire::Dump(CodeAndMessage(Disconnected::kType, n.code, n.message));
}

std::string Encode(const JoinedLobby& n) {
    Json j = Head(JoinedLobby::kType);
    j["lobby"] = wire::Encode(n.lobby);
    return wire::Dump(j);
}

std::string Encode(const RoomList& n) {
    Json list = Json::array();
    for (const ListedRoom& r : n.rooms) {
        list.push_back(Json{{"name", r.name},
                            {"open", r.open},
                            {"visible", r.visible},
                            {"playerCount", r.playerCount},
                            {"maxPlayers", r.maxPlayers},
                            {"properties", wire::Encode(r.properties)}});
    }
    Json j = Head(RoomList::kType);
    j["lobby"] = wire::Encode(n.lobby);
    j["rooms"] = std::move(list);
    // Written only when true; the reader takes an absent member as false.
    if (n.partial) j["partial"] = true;
    return wire::Dump(j);
}

std::string Encode(const Failed& n) {
    return wire::Dump(CodeAndMessage(FailedType(n.kind), n.code, n.message));
}

std::string Encode(const JoinedRoom& n) {
    Json players = Json::array();
    for (const RoomPlayer& p : n.players) {
        Json player{{"actor", p.actor}, {"properties", wire::Encode(p.properties)}};
        if (p.inactive) player["inactive"] = true;
        players.push_back(std::move(player));
    }
    Json j = RoomHead(JoinedRoom::kType, n.seq);
    j["actor"] = n.actor;
    j["master"] = n.master;
    j["room"] = Json{{"name", n.name},
                     {"open", n.open},
                     {"visible", n.visible},
                     {"maxPlayers", n.maxPlayers},
                     {"lobby", wire::Encode(n.lobby)},
                     {"lobbyProperties", n.lobbyProperties},
                     {"properties", wire::Encode(n.properties)}};
    j["players"] = std::move(players);
    // The grace time means something only with a token, so the two are sent or left out together.
    // With an empty token, a rejoinGraceMs of 5000 is not sent and decodes as 0.
    if (!n.rejoinToken.empty()) {
        j["rejoinToken"] = n.rejoinToken;
        j["rejoinGraceMs"] = n.rejoinGraceMs;
    }
    return wire::Dump(j);
}

std::string Encode(const LeftRoom&) {
    return wire::Dump(Head(LeftRoom::kType));
}

std::string Encode(const PlayerEntered& n) {
    Json j = RoomHead(PlayerEntered::kType, n.seq);
    j["actor"] = n.player.actor;
    j["properties"] = wire::Encode(n.player.properties);
    return wire::Dump(j);
}

std::string Encode(const PlayerLeft& n) {
    Json j = RoomHead(PlayerLeft::kType, n.seq);
    j["actor"] = n.actor;
    return wire::Dump(j);
}

std::string Encode(const MasterChanged& n) {
    Json j = RoomHead(MasterChanged::kType, n.seq);
    j["master"] = n.master;
    return wire::Dump(j);
}

std::string Encode(const RoomPropertiesChanged& n) {
    Json j = RoomHead(RoomPropertiesChanged::kType, n.seq);
    j["actor"] = n.actor;
    j["properties"] = wire::Encode(n.properties);
    return wire::Dump(j);
}

std::string Encode(const PlayerPropertiesChanged& n) {
    Json j = RoomHead(PlayerPropertiesChanged::kType, n.seq);
    j["actor"] = n.actor;
    j["properties"] = wire::Encode(n.properties);
    return wire::Dump(j);
}

std::string Encode(const Error& n) {
    Json j = CodeAndMessage(Error::kType, n.code, n.message);
    // An empty request is left out and reads back as empty, so the frame loses nothing.
    if (!n.request.empty()) j["request"] = n.request;
    return wire::Dump(j);
}

std::string Encode(const Redirect& n) {
    Json j = Head(Redirect::kType);
    j["url"] = n.url;
    j["room"] = n.room;
    j["reservation"] = n.reservation;
    return wire::Dump(j);
}

std::string Encode(const PlayerInactive& n) {
    Json j = RoomHead(PlayerInactive::kType, n.seq);
    j["actor"] = n.actor;
    return wire::Dump(j);
}

std::string Encode(const PlayerActive& n) {
    Json j = RoomHead(PlayerActive::kType, n.seq);
    j["actor"] = n.actor;
    return wire::Dump(j);
}

std::string Encode(const Rejoined& n) {
    Json j = Head(Rejoined::kType);
    j["seq"] = n.seq;
    j["room"] = n.room;
    j["actor"] = n.actor;
    j["token"] = n.token;
    j["graceMs"] = n.graceMs;
    return wire::Dump(j);
}

// The visitor calls the overload for the type the variant holds. Every alternative needs its own:
// without one the value would convert back to a Notice, and this function would call itself
// without end.
std::string Encode(const Notice& n) {
    return std::visit([](const auto& x) { return Encode(x); }, n);
}

Decoded<Notice> DecodeNotice(std::string_view text) {
    // Sixteen notices with a kType and four failure kinds make 20 entries. The size must match the
    // list: with fewer entries the rest would have a null type, which DecodeByType would compare
    // with a string. The type names are distinct, so the order of the entries does not affect the
    // result.
    static const std::array<Reader<Notice>, 20> kReaders = {
        Plain<Connected>(),
        Plain<Disconnected>(),
        Plain<JoinedLobby>(),
        Plain<RoomList>(),
        Failure<Failed::Kind::CreateRoom>(),
        Failure<Failed::Kind::JoinRoom>(),
        Failure<Failed::Kind::JoinRandom>(),
        Plain<JoinedRoom>(),
        Plain<LeftRoom>(),
        Plain<PlayerEntered>(),
        Plain<PlayerLeft>(),
        Plain<MasterChanged>(),
        Plain<RoomPropertiesChanged>(),
        Plain<PlayerPropertiesChanged>(),
        Plain<Error>(),
        Plain<Redirect>(),
        Failure<Failed::Kind::Rejoin>(),
        Plain<PlayerInactive>(),
        Plain<PlayerActive>(),
        Plain<Rejoined>(),
    };
    Decoded<Notice> r;
    std::string why;
    auto json = wire::ParseMessage(text, why);
    if (!json) {
        // Text that does not parse ends here with `type` still empty; a wrong or unknown type and
        // bad members are left to DecodeByType, which sets the code itself.
        r.code = ErrorCode::MalformedJson;
        r.error = why;
        return r;
    }
    DecodeByType(*json, kReaders, "unknown notice", r);
    return r;
}

}  // namespace platform::room::protocol

/*
 * Converts property values, tables and lobbies to tagged JSON and back, and gives error codes and
 * lobby types their text names. Received text goes through ParseMessage, which limits nesting
 * before it parses, and parts of the result can then go to Decode. Failures are reported by an
 * empty result or false, with a reason in the error string. The value and table overloads of
 * Encode, Decode and WireSize call each other to walk nested tables. No state is kept between
 * calls.
 */
#include "platform/room/wire.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "platform/room/codes.h"

namespace platform::room {

// The views point at string literals, so they stay valid for the whole run. A number that matches
// no enumerator falls through to "unknown".
std::string_view ErrorCodeName(ErrorCode code) {
    switch (code) {
        case ErrorCode::None:
            return "none";
        case ErrorCode::MalformedJson:
            return "malformed_json";
        case ErrorCode::BadMessage:
            return "bad_message";
        case ErrorCode::UnknownMessage:
            return "unknown_message";
        case ErrorCode::NotConnected:
            return "not_connected";
        case ErrorCode::AlreadyConnected:
            return "already_connected";
        case ErrorCode::UnknownApp:
            return "unknown_app";
        case ErrorCode::RateLimited:
            return "rate_limited";
        case ErrorCode::FrameRejected:
            return "frame_rejected";
        case ErrorCode::NotInRoom:
            return "not_in_room";
        case ErrorCode::AlreadyInRoom:
            return "already_in_room";
        case ErrorCode::RoomNotFound:
            return "room_not_found";
        case ErrorCode::RoomFull:
            return "room_full";
        case ErrorCode::RoomClosed:
            return "room_closed";
        case ErrorCode::RoomNameTaken:
            return "room_name_taken";
        case ErrorCode::NoMatchFound:
            return "no_match_found";
        case ErrorCode::InvalidFilter:
            return "invalid_filter";
        case ErrorCode::PropertyLimit:
            return "property_limit";
        case ErrorCode::RoomLimit:
            return "room_limit";
        case ErrorCode::ServerFull:
            return "server_full";
        case ErrorCode::IdleTimeout:
            return "idle_timeout";
        case ErrorCode::TooManyErrors:
            return "too_many_errors";
        case ErrorCode::ServerShutdown:
            return "server_shutdown";
        case ErrorCode::SlowConsumer:
            return "slow_consumer";
        case ErrorCode::ConnectTimeout:
            return "connect_timeout";
        case ErrorCode::ClientDisconnect:
            return "client_disconnect";
        case ErrorCode::LobbyPropertyTooLong:
            return "lobby_property_too_long";
        case ErrorCode::RejoinRefused:
            return "rejoin_refused";
        case ErrorCode::SeatNotHeld:
            return "seat_not_held";
        case ErrorCode::RejoinGap:
            return "rejoin_gap";
        case ErrorCode::RejoinedElsewhere:
            return "rejoined_elsewhere";
        case ErrorCode::ConnectFailed:
            return "connect_failed";
        case ErrorCode::ConnectionLost:
            return "connection_lost";
        case ErrorCode::HeartbeatTimeout:
            return "heartbeat_timeout";
    }
    return "unknown";
}

// These are the same two spellings that the lobby Decode accepts, so a change here must be made
// there too.
const char* LobbyTypeName(LobbyType type) {
    return type == LobbyType::Sql ? "sql" : "default";
}

}  // namespace platform::room

namespace platform::room::wire {

namespace {

// Deep nesting is refused before the JSON library sees it, so no input can exhaust the stack.
bool NestingWithin(std::string_view text, int limit, std::size_t& where) {
    // Counts open brackets outside strings without matching their kinds, which is left to the
    // parser. In {"s": "[[["} the depth never passes 1.
    int depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // An escaped character never ends the string. In "a\"b" the middle quote is skipped,
            // while after a doubled backslash the flag is clear again and the next quote closes.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The limit itself is allowed: with 24, the 24th open bracket passes and the 25th
            // fails.
            if (++depth > limit) {
                where = i;
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace

std::optional<Json> ParseMessage(std::string_view text, std::string& error) {
    std::size_t where = 0;
    // The limit leaves room for the deepest table Decode takes: the property object, eight tables
    // of two levels each and an int array value make 1 + 16 + 2 = 19 levels, so five remain for
    // the message around them.
    if (!NestingWithin(text, kMaxJsonDepth, where)) {
        // One is added because the JSON library also counts bytes from 1 in its parse errors.
        error = "nesting deeper than " + std::to_string(kMaxJsonDepth) + " at byte " +
                std::to_string(where + 1);
        return std::nullopt;
    }
    Json json;
    // parse_error derives from Json::exception, so its handler has to come first or the byte
    // position would be lost.
    try {
        json = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        error = "invalid JSON at byte " + std::to_string(e.byte);
        return std::nullopt;
    } catch (const Json::exception& e) {
        // A number too large for a double (1e99999) is reported as out_of_range, not parse_error.
        error = std::string("invalid JSON: ") + e.what();
        return std::nullopt;
    }
    // Valid JSON such as [1] or 5 also fails here, so callers can look up members straight away.
    if (!json.is_object()) {
        error = "a message must be a JSON object";
        return std::nullopt;
    }
    return json;
}

std::string Dump(const Json& json) {
    // The arguments ask for one line without indentation and leave non-ASCII text unescaped. With
    // the library's default error handler, invalid UTF-8 would throw instead.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Json Encode(const Value& value) {
    switch (value.Type()) {
        case ValueType::Int:
            // A braced list holding one pair that starts with a string becomes an object with one
            // member, not an array.
            return Json{{"i", value.AsInt()}};
        case ValueType::Float: {
            // JSON has no NaN or infinity; they travel as 0 rather than as an unreadable null.
            float f = value.AsFloat();
            // Widening to double is exact, so the receiver's cast restores the same float: 0.1f
            // travels as 0.10000000149011612.
            return Json{{"f", std::isfinite(f) ? static_cast<double>(f) : 0.0}};
        }
        case ValueType::Bool:
            return Json{{"b", value.AsBool()}};
        case ValueType::String:
            return Json{{"s", value.AsString()}};
        case ValueType::IntArray:
            return Json{{"ia", value.AsIntArray()}};
        case ValueType::Table:
            return Json{{"t", Encode(value.AsTable())}};
    }
    return Json{};
}

Json Encode(const PropertyTable& table) {
    // Starting from an object makes an empty table {} rather than null, which Decode would refuse.
    Json out = Json::object();
    for (const auto& e : table) out[e.key] = Encode(e.value);
    return out;
}

namespace {

bool ToInt32(const Json& j, int32_t& out) {
    // Unsigned numbers come first because is_number_integer is true for them as well. Read as
    // int64_t, 18446744073709551615 would turn into -1 and pass the range check.
    if (j.is_number_unsigned()) {
        auto v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    if (j.is_number_integer()) {
        auto v = j.get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    // Numbers with a fraction or exponent end here, so 5.0 is refused even though it is whole.
    return false;
}

}  // namespace

// The output is assigned only once the whole value has been accepted, so a failure leaves it as it
// was. An empty object and one with two members are both refused.
bool Decode(const Json& json, Value& out, std::string& error, int depth) {
    if (!json.is_object() || json.size() != 1) {
        error = "a value must be an object with one member: i, f, b, s, ia or t";
        return false;
    }
    auto member = json.begin();
    const std::string& tag = member.key();
    const Json& v = member.value();
    if (tag == "i") {
        int32_t i = 0;
        if (!ToInt32(v, i)) {
            error = "\"i\" needs a whole number within 32 bits";
            return false;
        }
        out = Value(i);
    } else if (tag == "f") {
        // Whole numbers count too: {"f": 2} becomes the float 2.0, since the tag and not the
        // number's form decides the type.
        if (!v.is_number()) {
            error = "\"f\" needs a number";
            return false;
        }
        double d = v.get<double>();
        // Checked before the cast, because converting a double beyond the float range is
        // undefined. 1e39 is refused, while a tiny 1e-50 passes and becomes 0.
        if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
            error = "\"f\" out of the 32-bit float range";
            return false;
        }
        out = Value(static_cast<float>(d));
    } else if (tag == "b") {
        if (!v.is_boolean()) {
            error = "\"b\" needs true or false";
            return false;
        }
        out = Value(v.get<bool>());
    } else if (tag == "s") {
        if (!v.is_string()) {
            error = "\"s\" needs a string";
            return false;
        }
        out = Value(v.get<std::string>());
    } else if (tag == "ia") {
        if (!v.is_array()) {
            error = "\"ia\" needs an array of whole numbers";
            return false;
        }
        // Collected aside, so one bad item rejects the whole array. An empty array is valid.
        std::vector<int32_t> ints;
        ints.reserve(v.size());
        for (const Json& item : v) {
            int32_t i = 0;
            if (!ToInt32(item, i)) {
                error = "\"ia\" items must be whole numbers within 32 bits";
                return false;
            }
            ints.push_back(i);
        }
        out = Value(std::move(ints));
    } else if (tag == "t") {
        // The outermost table arrives with depth 0 and the eighth with 7, so eight levels decode
        // and a ninth is refused.
        if (depth >= kMaxTableDepth) {
            error = "tables nested deeper than " + std::to_string(kMaxTableDepth);
            return false;
        }
        PropertyTable table;
        if (!Decode(v, table, error, depth + 1)) return false;
        out = Value(std::move(table));
    } else {
        error = "unknown value type \"" + tag + "\"";
        return false;
    }
    return true;
}

bool Decode(const Json& json, PropertyTable& out, std::string& error, int depth) {
    if (!json.is_object()) {
        error = "properties must be an object";
        return false;
    }
    // Old content goes first, so the result never mixes two tables. After a failure further down,
    // the output holds the keys decoded before the bad one and should not be used.
    out.Clear();
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        Value value;
        std::string inner;
        if (!Decode(v, value, inner, depth)) {
            // Each level puts its key in front, so the message reads as a path: a bad "i" under b
            // inside table a gives "a": "b": "i" needs a whole number within 32 bits.
            error = "\"" + key + "\": " + inner;
            return false;
        }
        out.Set(key, std::move(value));
    }
    return true;
}

Json Encode(const Lobby& lobby) {
    return Json{{"name", lobby.name}, {"type", LobbyTypeName(lobby.type)}};
}

bool Decode(const Json& json, Lobby& out, std::string& error) {
    if (!json.is_object()) {
        error = "\"lobby\" must be an object";
        return false;
    }
    // Filled aside and moved out at the end, so a failure leaves the caller's lobby untouched. An
    // absent member keeps its default and unknown members are ignored.
    Lobby lobby;
    if (auto it = json.find("name"); it != json.end()) {
        if (!it->is_string()) {
            error = "lobby \"name\" must be a string";
            return false;
        }
        lobby.name = it->get<std::string>();
    }
    if (auto it = json.find("type"); it != json.end()) {
        // Comparing the JSON value itself needs no type check: a number or null equals neither
        // string and ends in the error below.
        if (*it == "sql") {
            lobby.type = LobbyType::Sql;
        } else if (*it == "default") {
            lobby.type = LobbyType::Default;
        } else {
            error = "lobby \"type\" must be \"default\" or \"sql\"";
            return false;
        }
    }
    out = std::move(lobby);
    return true;
}

// Counts payload only, without type tags or JSON punctuation, so the result is not the length of
// the sent text.
std::size_t WireSize(const Value& value) {
    switch (value.Type()) {
        case ValueType::Int:
        case ValueType::Float:
            return 4;
        case ValueType::Bool:
            return 1;
        case ValueType::String:
            return value.AsString().size();
        case ValueType::IntArray:
            return 4 * value.AsIntArray().size();
        case ValueType::Table:
            // A nested table adds its own keys and values but nothing for itself, so an empty one
            // counts 0.
            return WireSize(value.AsTable());
    }
    return 0;
}

// For hp=5, ok=true and ids=[1, 2] the sum is (2 + 4) + (2 + 1) + (3 + 8) = 20.
std::size_t WireSize(const PropertyTable& table) {
    std::size_t n = 0;
    for (const auto& e : table) n += e.key.size() + WireSize(e.value);
    return n;
}

}  // namespace platform::room::wire

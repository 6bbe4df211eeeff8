#pragma once
// The JSON form of the room protocol's values, shared by the server and the client. Every
// value is a one-member object whose key names its type, so types survive any JSON library:
//   {"i": 5}  {"f": 2.0}  {"b": true}  {"s": "text"}  {"ia": [1, 2]}  {"t": {"key": {"i": 1}}}
// A property table is a JSON object of such values; its member order is the table's order.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/room/lobby.h"
#include "platform/room/value.h"

namespace platform::room::wire {

using Json = nlohmann::ordered_json;

inline constexpr int kMaxTableDepth = 8;  // tables nested in tables
inline constexpr int kMaxJsonDepth = 24;  // arrays and objects nested in one message

// One message: a JSON object. On failure, nullopt and a reason that names the byte position.
std::optional<Json> ParseMessage(std::string_view text, std::string& error);
// Compact text; a string that is not valid UTF-8 has its bad bytes replaced.
std::string Dump(const Json& json);

Json Encode(const Value& value);
Json Encode(const PropertyTable& table);
// Decoding names the offending key in `error` ("\"dropX\": float out of range").
bool Decode(const Json& json, Value& out, std::string& error, int depth = 0);
bool Decode(const Json& json, PropertyTable& out, std::string& error, int depth = 0);

Json Encode(const Lobby& lobby);  // {"name": "...", "type": "default" | "sql"}
bool Decode(const Json& json, Lobby& out, std::string& error);

// The bytes a value (or a key and its value) counts for in the property size limits.
std::size_t WireSize(const Value& value);
std::size_t WireSize(const PropertyTable& table);

}  // namespace platform::room::wire

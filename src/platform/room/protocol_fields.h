#pragma once
// Reads the members of one message object, stopping at the first problem, which it names
// ("\"name\" must be a string"). The request and notice decoders share it, so both ends read
// a member the same way: null stands for an absent optional member.
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/room/codes.h"
#include "platform/room/lobby.h"
#include "platform/room/protocol.h"
#include "platform/room/value.h"
#include "platform/room/wire.h"

namespace platform::room::protocol {

inline constexpr std::size_t kAnyLength = std::numeric_limits<std::size_t>::max();

class Fields {
  public:
    explicit Fields(const wire::Json& json) : json_(json) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    void Fail(const char* key, const std::string& why);

    void String(const char* key, std::string& out, bool required, std::size_t maxBytes);
    void Bool(const char* key, bool& out, bool required);
    // A whole number from lo to hi.
    void Int(const char* key, int64_t& out, bool required, int64_t lo, int64_t hi);
    void Int32(const char* key, int32_t& out, bool required,
               int32_t lo = std::numeric_limits<int32_t>::min(),
               int32_t hi = std::numeric_limits<int32_t>::max());
    void Code(ErrorCode& out);  // "code", required
    void Unsigned(const char* key, uint64_t& out, bool required);
    void Number(const char* key, double& out, bool required);
    // `maxKeyBytes`: property keys must have 1 to that many bytes (kAnyLength: any, even 0).
    void Properties(const char* key, PropertyTable& out, bool required, std::size_t maxKeyBytes);
    void LobbyField(const char* key, Lobby& out, std::size_t maxNameBytes);
    // The lobby-visible keys: at most ten of C0 to C9.
    void VisibleKeys(const char* key, std::vector<std::string>& out);
    // An object or array member, or nullptr when absent (or wrong: then the error is set).
    const wire::Json* Object(const char* key, bool required);
    const wire::Json* Array(const char* key, bool required);
    // Takes the first problem of a nested object's reader, as "\"key\": why".
    void Within(const char* key, const Fields& inner);

  private:
    const wire::Json* Get(const char* key, bool required);

    const wire::Json& json_;
    std::string error_;
};

// A message type's name and its reader, which fills `out` when the members are sound.
template <class Message>
struct Reader {
    const char* type;
    void (*decode)(Fields&, std::optional<Message>&);
};

// Reads a parsed frame's "type" and hands the frame to the reader of that type; `unknown` is
// the reason given for a type no reader has.
template <class Message, std::size_t N>
void DecodeByType(const wire::Json& json, const std::array<Reader<Message>, N>& readers,
                  const char* unknown, Decoded<Message>& r) {
    auto t = json.find("type");
    if (t == json.end() || !t->is_string()) {
        r.code = ErrorCode::BadMessage;
        r.error = "\"type\" must be a string";
        return;
    }
    r.type = t->template get<std::string>();
    if (r.type.size() > kMaxNameBytes) r.type.resize(kMaxNameBytes);
    for (const Reader<Message>& reader : readers) {
        if (r.type != reader.type) continue;
        Fields f(json);
        reader.decode(f, r.message);
        if (!f.ok()) {
            r.code = ErrorCode::BadMessage;
            r.error = f.error();
        }
        return;
    }
    r.code = ErrorCode::UnknownMessage;
    r.error = unknown;
}

}  // namespace platform::room::protocol

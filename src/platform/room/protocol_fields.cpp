/*
 * Checks the members of one JSON object and copies them into typed C++ values. The readers start
 * at Get, directly or through another reader, and Get yields nullptr once an error is recorded, so
 * a decoder can call them in a row and test ok() once at the end. A reader that gets a pointer
 * checks the JSON type, then any limit, and reports through Fail. Code goes through Int32 and that
 * through Int, so the integer range check lives in one place.
 */
#include "platform/room/protocol_fields.h"

namespace platform::room::protocol {

using wire::Json;

// A null under a required key is handed on, and the reader's type check refuses it: a null "name"
// gives "must be a string", not "is missing". On nullptr the readers leave `out` as it was, which
// is how a struct's defaults survive an absent member.
const Json* Fields::Get(const char* key, bool required) {
    if (!ok()) return nullptr;
    auto it = json_.find(key);
    if (it == json_.end() || (it->is_null() && !required)) {
        if (required) Fail(key, "is missing");
        return nullptr;
    }
    return &*it;
}

// error_ doubles as the ok() flag. The quoted key keeps the text from being empty even when `why`
// is.
void Fields::Fail(const char* key, const std::string& why) {
    if (ok()) error_ = std::string("\"") + key + "\" " + why;
}

void Fields::Within(const char* key, const Fields& inner) {
    if (ok() && !inner.ok()) error_ = std::string("\"") + key + "\": " + inner.error();
}

void Fields::String(const char* key, std::string& out, bool required, std::size_t maxBytes) {
    const Json* v = Get(key, required);
    if (!v) return;
    if (!v->is_string()) return Fail(key, "must be a string");
    out = v->get<std::string>();
    // The limit is tested after `out` is assigned, so a refused string stays in `out` and callers
    // must go by ok(). With a limit of 64, 64 bytes pass and 65 fail.
    if (out.size() > maxBytes) Fail(key, "longer than " + std::to_string(maxBytes) + " bytes");
}

void Fields::Bool(const char* key, bool& out, bool required) {
    const Json* v = Get(key, required);
    if (!v) return;
    if (!v->is_boolean()) return Fail(key, "must be true or false");
    out = v->get<bool>();
}

void Fields::Int(const char* key, int64_t& out, bool required, int64_t lo, int64_t hi) {
    const Json* v = Get(key, required);
    if (!v) return;
    if (!v->is_number_integer()) return Fail(key, "must be a whole number");
    // For 18446744073709551615 this conversion gives -1, which Int32's default range would accept;
    // the unsigned comparison that follows refuses it.
    auto n = v->get<int64_t>();
    // Above the int64 range an unsigned number would wrap to a negative one.
    if (v->is_number_unsigned() && v->get<uint64_t>() > static_cast<uint64_t>(hi)) {
        return Fail(key, "must be from " + std::to_string(lo) + " to " + std::to_string(hi));
    }
    if (n < lo || n > hi)
        return Fail(key, "must be from " + std::to_string(lo) + " to " + std::to_string(hi));
    out = n;
}

void Fields::Int32(const char* key, int32_t& out, bool required, int32_t lo, int32_t hi) {
    // Starts from `out`, so an absent optional member copies the same value back.
    int64_t n = out;
    Int(key, n, required, lo, hi);
    if (ok()) out = static_cast<int32_t>(n);
}

void Fields::Code(ErrorCode& out) {
    int32_t n = static_cast<int32_t>(out);
    Int32("code", n, true);
    if (ok()) out = static_cast<ErrorCode>(n);
}

void Fields::Unsigned(const char* key, uint64_t& out, bool required) {
    const Json* v = Get(key, required);
    if (!v) return;
    if (!v->is_number_unsigned()) return Fail(key, "must be a whole number of at least 0");
    out = v->get<uint64_t>();
}

void Fields::Number(const char* key, double& out, bool required) {
    const Json* v = Get(key, required);
    if (!v) return;
    if (!v->is_number()) return Fail(key, "must be a number");
    out = v->get<double>();
}

void Fields::Properties(const char* key, PropertyTable& out, bool required,
                        std::size_t maxKeyBytes) {
    const Json* v = Get(key, required);
    if (!v) return;
    std::string why;
    if (!wire::Decode(*v, out, why)) return Fail(key, why);
    if (maxKeyBytes == kAnyLength) return;
    for (const auto& e : out) {
        if (e.key.empty() || e.key.size() > maxKeyBytes)
            return Fail(key, "keys must have 1 to " + std::to_string(maxKeyBytes) + " bytes");
    }
}

void Fields::LobbyField(const char* key, Lobby& out, std::size_t maxNameBytes) {
    const Json* v = Get(key, false);
    if (!v) return;
    std::string why;
    if (!wire::Decode(*v, out, why)) return Fail(key, why);
    if (out.name.size() > maxNameBytes)
        Fail(key, "name longer than " + std::to_string(maxNameBytes) + " bytes");
}

void Fields::VisibleKeys(const char* key, std::vector<std::string>& out) {
    const Json* v = Get(key, false);
    if (!v) return;
    if (!v->is_array() || v->size() > static_cast<std::size_t>(kMaxLobbyKeys))
        return Fail(key, "must be a list of C0 to C9");
    out.clear();
    for (const Json& k : *v) {
        // An element that is no string becomes an empty one, which the length test below refuses,
        // as it does "C10".
        std::string s = k.is_string() ? k.get<std::string>() : std::string();
        if (s.size() != 2 || s[0] != 'C' || s[1] < '0' || s[1] > '9')
            return Fail(key, "may only name C0 to C9");
        out.push_back(std::move(s));
    }
}

const Json* Fields::Object(const char* key, bool required) {
    const Json* v = Get(key, required);
    if (v && !v->is_object()) {
        Fail(key, "must be an object");
        return nullptr;
    }
    return v;
}

const Json* Fields::Array(const char* key, bool required) {
    const Json* v = Get(key, required);
    if (v && !v->is_array()) {
        Fail(key, "must be a list");
        return nullptr;
    }
    return v;
}

}  // namespace platform::room::protocol

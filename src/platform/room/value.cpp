/*
 * Keeps an insertion-ordered table of keys and typed values, and reads or prints one such value,
 * which may itself be a table. The table is a vector searched from the front, so lookups take
 * linear time. The list constructor and Merge both go through Set, which keeps keys unique. The
 * typed readers of Value neither convert nor throw: a value of another type yields the fallback or
 * a shared empty object.
 */
#include "platform/room/value.h"

#include <algorithm>
#include <charconv>

namespace platform::room {

// The special members are defaulted here because Entry is incomplete inside the class: it holds a
// Value, which can hold a PropertyTable again.
PropertyTable::PropertyTable() = default;
// A repeated key keeps its first place and its last value: a=1, b=2, a=3 gives a=3, b=2.
PropertyTable::PropertyTable(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) Set(e.key, e.value);
}
PropertyTable::PropertyTable(const PropertyTable& other) = default;
PropertyTable::PropertyTable(PropertyTable&& other) noexcept = default;
PropertyTable& PropertyTable::operator=(const PropertyTable& other) = default;
PropertyTable& PropertyTable::operator=(PropertyTable&& other) noexcept = default;
PropertyTable::~PropertyTable() = default;

void PropertyTable::Set(std::string key, Value value) {
    for (Entry& e : entries_) {
        if (e.key == key) {
            e.value = std::move(value);
            return;
        }
    }
    entries_.push_back(Entry{std::move(key), std::move(value)});
}

// The pointer leads into the vector, so adding or erasing a key can invalidate it.
const Value* PropertyTable::Find(std::string_view key) const {
    for (const Entry& e : entries_) {
        if (e.key == key) return &e.value;
    }
    return nullptr;
}

bool PropertyTable::Erase(std::string_view key) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.key == key; });
    if (it == entries_.end()) return false;
    // Later entries move up and keep their order. A key that is set again after this goes to the
    // end.
    entries_.erase(it);
    return true;
}

// Keys missing from the changes stay: a=1, b=2 merged with c=3, a=9 gives a=9, b=2, c=3.
void PropertyTable::Merge(const PropertyTable& changes) {
    for (const Entry& e : changes.entries_) Set(e.key, e.value);
}

void PropertyTable::Clear() {
    entries_.clear();
}
std::size_t PropertyTable::Size() const {
    return entries_.size();
}
bool PropertyTable::Empty() const {
    return entries_.empty();
}
PropertyTable::const_iterator PropertyTable::begin() const {
    return entries_.begin();
}
PropertyTable::const_iterator PropertyTable::end() const {
    return entries_.end();
}
bool PropertyTable::operator==(const PropertyTable& other) const {
    return entries_ == other.entries_;
}

// The match is on the exact type, so a float 5.0 gives the fallback here, not 5.
int32_t Value::AsInt(int32_t fallback) const {
    const int32_t* v = GetIf<int32_t>();
    return v ? *v : fallback;
}

float Value::AsFloat(float fallback) const {
    const float* v = GetIf<float>();
    return v ? *v : fallback;
}

bool Value::AsBool(bool fallback) const {
    const bool* v = GetIf<bool>();
    return v ? *v : fallback;
}

const std::string& Value::AsString() const {
    // Static, so the returned reference stays valid after the call.
    static const std::string empty;
    const std::string* v = GetIf<std::string>();
    return v ? *v : empty;
}

const std::vector<int32_t>& Value::AsIntArray() const {
    static const std::vector<int32_t> empty;
    const std::vector<int32_t>* v = GetIf<std::vector<int32_t>>();
    return v ? *v : empty;
}

const PropertyTable& Value::AsTable() const {
    static const PropertyTable empty;
    const PropertyTable* v = GetIf<PropertyTable>();
    return v ? *v : empty;
}

namespace {

std::string FloatText(float f) {
    char buf[32];
    // Without a precision this writes the shortest text that reads back as the same float: 2.0f
    // prints as 2, just like an int.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

}  // namespace

std::string Value::ToString() const {
    // Type() is the variant's index cast to the enum, so both must list the types in the same
    // order, or std::get throws.
    switch (Type()) {
        case ValueType::Int:
            return std::to_string(std::get<int32_t>(v_));
        case ValueType::Float:
            return FloatText(std::get<float>(v_));
        case ValueType::Bool:
            return std::get<bool>(v_) ? "true" : "false";
        case ValueType::String:
            return std::get<std::string>(v_);
        case ValueType::IntArray: {
            std::string out = "[";
            for (int32_t v : std::get<std::vector<int32_t>>(v_)) {
                // Longer than the opening bracket means an item is already there.
                if (out.size() > 1) out += ", ";
                out += std::to_string(v);
            }
            return out + "]";
        }
        case ValueType::Table: {
            std::string out = "{";
            for (const auto& e : std::get<PropertyTable>(v_)) {
                if (out.size() > 1) out += ", ";
                out += "\"" + e.key + "\": " + e.value.ToString();
            }
            return out + "}";
        }
    }
    return {};
}

const char* ValueTypeName(ValueType type) {
    switch (type) {
        case ValueType::Int:
            return "int";
        case ValueType::Float:
            return "float";
        case ValueType::Bool:
            return "bool";
        case ValueType::String:
            return "string";
        case ValueType::IntArray:
            return "int[]";
        case ValueType::Table:
            return "table";
    }
    return "?";
}

}  // namespace platform::room

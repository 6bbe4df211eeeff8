#pragma once
// Typed values of room and player properties. A value keeps its type from sender to receiver:
// a 32-bit float 2.0 stays a float and an int array never turns into floats.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::room {

class Value;

// Keys with values, in the order the keys were first set. Change notices list their keys in the
// order of the send and receivers handle them in that order, so the order is kept everywhere.
class PropertyTable {
  public:
    struct Entry;
    using const_iterator = std::vector<Entry>::const_iterator;

    PropertyTable();
    PropertyTable(std::initializer_list<Entry> entries);
    PropertyTable(const PropertyTable& other);
    PropertyTable(PropertyTable&& other) noexcept;
    PropertyTable& operator=(const PropertyTable& other);
    PropertyTable& operator=(PropertyTable&& other) noexcept;
    ~PropertyTable();

    // A key already present keeps its place and takes the new value.
    void Set(std::string key, Value value);
    const Value* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    bool Erase(std::string_view key);  // false when the key was absent
    // Sets every key of `changes`, in its order.
    void Merge(const PropertyTable& changes);
    void Clear();

    std::size_t Size() const;
    bool Empty() const;
    const_iterator begin() const;
    const_iterator end() const;

    // Same keys with equal values in the same order.
    bool operator==(const PropertyTable& other) const;

  private:
    std::vector<Entry> entries_;
};

enum class ValueType { Int, Float, Bool, String, IntArray, Table };

class Value {
  public:
    Value() : v_(int32_t{0}) {}
    Value(int32_t v) : v_(v) {}
    Value(float v) : v_(v) {}
    Value(bool v) : v_(v) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(std::string_view v) : v_(std::string(v)) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(std::vector<int32_t> v) : v_(std::move(v)) {}
    Value(PropertyTable v) : v_(std::move(v)) {}
    // The wire carries 32-bit floats only: write 2.0f, so a double never narrows unnoticed.
    Value(double) = delete;

    ValueType Type() const { return static_cast<ValueType>(v_.index()); }
    bool IsInt() const { return Type() == ValueType::Int; }
    bool IsFloat() const { return Type() == ValueType::Float; }
    bool IsBool() const { return Type() == ValueType::Bool; }
    bool IsString() const { return Type() == ValueType::String; }
    bool IsIntArray() const { return Type() == ValueType::IntArray; }
    bool IsTable() const { return Type() == ValueType::Table; }

    // The held value, or nullptr when it has another type.
    template <class T>
    const T* GetIf() const {
        return std::get_if<T>(&v_);
    }
    // The held value, or the fallback (an empty one for the references) for another type.
    int32_t AsInt(int32_t fallback = 0) const;
    float AsFloat(float fallback = 0) const;
    bool AsBool(bool fallback = false) const;
    const std::string& AsString() const;
    const std::vector<int32_t>& AsIntArray() const;
    const PropertyTable& AsTable() const;

    // For log lines: 5, 2.5, true, text, [1, 2], {"a": 1, "b": x}.
    std::string ToString() const;

    bool operator==(const Value& other) const { return v_ == other.v_; }

  private:
    std::variant<int32_t, float, bool, std::string, std::vector<int32_t>, PropertyTable> v_;
};

struct PropertyTable::Entry {
    std::string key;
    Value value;
    bool operator==(const Entry& other) const = default;
};

const char* ValueTypeName(ValueType type);  // "int", "float", "bool", "string", "int[]", "table"

}  // namespace platform::room

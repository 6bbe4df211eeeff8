#pragma once
// The settings' own enumerations. Stored preferences use the names, never the numbers.
#include <cstdint>
#include <optional>
#include <string>

enum class LanguagesID : int32_t {
    es = 0,
    en = 1,
    pt = 2,
    fr = 3,
    it = 4,
    de = 5,
    ru = 6,
    zh = 7,
    ja = 8
};
inline constexpr int kLanguageCount = 9;

enum class TableColor : int32_t { Green = 0, Blue = 1, Red = 2 };

const char* Name(LanguagesID id);
const char* Name(TableColor color);

// The colour a stored name stands for; nothing for a name that is not one of the three.
std::optional<TableColor> TableColorNamed(const std::string& name);

#include "settings/settings_vocabulary.h"

#include <array>
#include <initializer_list>

const char* Name(LanguagesID id) {
    static constexpr std::array<const char*, kLanguageCount> names{"es", "en", "pt", "fr", "it",
                                                                   "de", "ru", "zh", "ja"};
    const auto i = static_cast<int32_t>(id);
    return i >= 0 && i < kLanguageCount ? names[i] : "?";
}

const char* Name(TableColor color) {
    static constexpr std::array<const char*, 3> names{"Green", "Blue", "Red"};
    const auto i = static_cast<int32_t>(color);
    return i >= 0 && i < 3 ? names[i] : "?";
}

std::optional<TableColor> TableColorNamed(const std::string& name) {
    for (TableColor c : {TableColor::Green, TableColor::Blue, TableColor::Red}) {
        if (name == Name(c)) return c;
    }
    return std::nullopt;
}

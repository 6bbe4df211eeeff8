#pragma once
// The call-home answer: fields joined by ":" (country, a number, store button allowed, the
// store's countries, newest version, three more the game does not use). Parsing stops at the
// first missing field, and equally at the first field that is not what its place says (a
// country that is not two letters, a version that is not dotted numbers) or that runs past
// the 4 KiB an answer may have: what was taken before it stays.
#include <optional>
#include <string>
#include <vector>

inline constexpr std::size_t kMaxCallHomeAnswer = 4096;

struct CallHomeAnswer {
    std::optional<std::string> country;                      // field 0, upper case
    bool storeAllowed = false;                               // field 2
    std::optional<std::vector<std::string>> storeCountries;  // field 3
    std::optional<std::string> latestVersion;  // field 4; empty when none is published
    int fieldsTaken = 0;
    std::string problem;  // why parsing stopped before the end, empty when it did not

    // The store button is offered where field 2 allows it and field 3 holds the country.
    bool ShowStoreButton() const;
};

// `cut`: the answer was longer than the limit and `text` is its first part.
CallHomeAnswer ParseCallHomeAnswer(const std::string& text, bool cut = false);

/*
 * Reads a colon-separated answer from left to right, checking the fields the game needs and
 * filling a result whose optional members stay unset from the point where checking stops. Small
 * predicates decide what passes as a country, number or version, and a single early exit records
 * the field that failed and why. The store button is then worked out from the stored fields alone,
 * so an answer that stopped before the country list yields no button.
 */
#include "services/call_home_answer.h"

#include <algorithm>
#include <cctype>

namespace {

bool IsCountry(const std::string& s) {
    return s.size() == 2 && std::isalpha(static_cast<unsigned char>(s[0])) &&
           std::isalpha(static_cast<unsigned char>(s[1]));
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool IsNumber(const std::string& s) {
    std::size_t i = s.starts_with('-') ? 1 : 0;
    if (i >= s.size()) return false;
    bool dot = false;
    for (; i < s.size(); ++i) {
        if (s[i] == '.' && !dot) {
            dot = true;
        } else if (!std::isdigit(static_cast<unsigned char>(s[i]))) {
            return false;
        }
    }
    return true;
}

// "2", "2.1", "2.1.0": numbers joined by dots.
bool IsVersion(const std::string& s) {
    // Refusing a dot at either end first keeps s[i + 1] below within the text. "2..1" then fails
    // at its first dot, because the next character is a dot too.
    if (s.empty() || s.front() == '.' || s.back() == '.') return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '.' ? s[i + 1] == '.' : !std::isdigit(static_cast<unsigned char>(s[i])))
            return false;
    }
    return true;
}

std::vector<std::string> Split(const std::string& s, char by) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        auto at = s.find(by, start);
        // For the last part `at` is npos, and substr clamps the huge length to what remains. An
        // empty text still gives one empty part, so the result is never empty.
        parts.push_back(s.substr(start, at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

}  // namespace

bool CallHomeAnswer::ShowStoreButton() const {
    if (!storeAllowed || !country || !storeCountries) return false;
    return std::find(storeCountries->begin(), storeCountries->end(), *country) !=
           storeCountries->end();
}

CallHomeAnswer ParseCallHomeAnswer(const std::string& text, bool cut) {
    CallHomeAnswer a;
    std::string body = text.substr(0, kMaxCallHomeAnswer);
    cut = cut || text.size() > kMaxCallHomeAnswer;
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.pop_back();
    std::vector<std::string> fields = Split(body, ':');
    // A field the limit cut through is not whole: it counts as bad.
    if (cut) fields.pop_back();
    const int count = static_cast<int>(fields.size());
    // The index of a failing field equals the number of fields accepted before it.
    // "us:1:true:CA,usa" keeps country "US" and storeAllowed true, sets fieldsTaken to 3 and
    // leaves storeCountries unset.
    auto stop = [&](int field, const std::string& why) {
        a.fieldsTaken = field;
        a.problem = "field " + std::to_string(field) + " " + why;
        return a;
    };
    for (int i = 0; i < std::min(count, 5); ++i) {
        const std::string& f = fields[i];
        switch (i) {
            case 0:
                if (!IsCountry(f)) return stop(0, "is not a country code: \"" + f + "\"");
                a.country = Upper(f);
                break;
            case 1:
                if (!IsNumber(f)) return stop(1, "is not a number: \"" + f + "\"");
                break;
            case 2:
                a.storeAllowed = f == "true" || f == "1";
                break;
            case 3: {
                std::vector<std::string> codes;
                // Splitting an empty field would give one empty code, which fails the country
                // check; skipping it stores a present but empty list.
                if (!f.empty()) {
                    for (std::string& code : Split(f, ',')) {
                        if (!IsCountry(code))
                            return stop(3, "holds a bad country: \"" + code + "\"");
                        codes.push_back(Upper(code));
                    }
                }
                a.storeCountries = std::move(codes);
                break;
            }
            case 4:
                if (!f.empty() && !IsVersion(f)) return stop(4, "is not a version: \"" + f + "\"");
                a.latestVersion = f;
                break;
        }
    }
    a.fieldsTaken = std::min(count, 8);
    // With the cut field already dropped, count is that field's index: five whole fields and a cut
    // sixth report field 5.
    if (cut && count < 8) a.problem = "field " + std::to_string(count) + " runs past 4 KiB";
    return a;
}

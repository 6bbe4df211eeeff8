/*
 * Splits a request target at its first '?' and decodes the pairs after it into a map. ParseTarget
 * cuts the raw text at '&' and '=' before PercentDecode sees it, so an escaped "%26" or "%3D"
 * stays inside its key or value. One broken escape refuses the whole target.
 */
#include "query.h"

namespace services {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// A missing key and an empty value look the same to the caller.
std::string Target::Get(const std::string& key) const {
    auto it = query.find(key);
    return it == query.end() ? std::string() : it->second;
}

std::optional<std::string> PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must lie inside the text: for "%4", i + 2 equals the size of 2.
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<Target> ParseTarget(std::string_view target) {
    Target t;
    auto q = target.find('?');
    // Without a '?', q is npos and substr takes everything. The path is not decoded.
    t.path = std::string(target.substr(0, q));
    if (q == std::string_view::npos) return t;
    std::string_view rest = target.substr(q + 1);
    while (!rest.empty()) {
        auto amp = rest.find('&');
        std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        if (pair.empty()) continue;
        auto eq = pair.find('=');
        auto key = PercentDecode(pair.substr(0, eq));
        auto value = PercentDecode(eq == std::string_view::npos ? "" : pair.substr(eq + 1));
        if (!key || !value) return std::nullopt;
        t.query.emplace(std::move(*key), std::move(*value));
    }
    return t;
}

}  // namespace services

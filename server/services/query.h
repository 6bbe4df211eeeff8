#pragma once
// The query of a request target ("/usage?network=Wifi&version=2.0.0"): split into its path and
// its percent-decoded keys. A key given twice keeps its first value.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace services {

struct Target {
    std::string path;
    std::map<std::string, std::string> query;

    std::string Get(const std::string& key) const;
};

// nullopt when an escape is broken ("%4" or "%zz").
std::optional<std::string> PercentDecode(std::string_view text);
std::optional<Target> ParseTarget(std::string_view target);

}  // namespace services

#pragma once
// The boards' pages as the tests call them over HTTP: sign-in, a score post, the player's own
// row, the top list, and the error code of a refusal.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "support/http_client.h"
#include "support/processes.h"

namespace servicestest {

inline support::HttpAnswer PostJson(const support::ServerProcess& s, const std::string& path,
                           const nlohmann::json& body) {
    return support::HttpPost(s.HttpUrl(path), body.dump());
}

inline nlohmann::json SignIn(const support::ServerProcess& s, const std::string& secret,
                             std::optional<std::string> name = std::nullopt) {
    nlohmann::json body{{"secret", secret}};
    if (name) body["name"] = *name;
    support::HttpAnswer a = PostJson(s, "/services/signin", body);
    EXPECT_EQ(a.status, 200) << a.body;
    return nlohmann::json::parse(a.body, nullptr, false);
}

inline support::HttpAnswer Score(const support::ServerProcess& s, const std::string& secret,
                        const std::string& board, int64_t score) {
    return PostJson(s, "/services/score",
                    {{"secret", secret}, {"board", board}, {"score", score}});
}

// The player's row of `board`; null when the page did not hold exactly one.
inline nlohmann::json Page(const support::ServerProcess& s, const std::string& secret,
                           const std::string& board) {
    support::HttpAnswer a = PostJson(s, "/services/page", {{"secret", secret}, {"board", board}});
    EXPECT_EQ(a.status, 200) << a.body;
    nlohmann::json j = nlohmann::json::parse(a.body, nullptr, false);
    return j.is_object() && j["rows"].size() == 1 ? j["rows"][0] : nlohmann::json();
}

inline nlohmann::json Top(const support::ServerProcess& s, const std::string& board, int n = 10) {
    support::HttpAnswer a = support::HttpGet(s.HttpUrl("/services/top?board=" + board + "&n=" + std::to_string(n)));
    EXPECT_EQ(a.status, 200) << a.body;
    nlohmann::json j = nlohmann::json::parse(a.body, nullptr, false);
    return j.is_object() ? j["rows"] : nlohmann::json();
}

inline std::string ErrorOf(const support::HttpAnswer& a) {
    nlohmann::json j = nlohmann::json::parse(a.body, nullptr, false);
    return j.is_object() && j.contains("error") ? j["error"].get<std::string>() : "";
}

}  // namespace servicestest

/*
 * Turns each call into a JSON or query request for the web worker and turns the answer back into
 * plain values for the caller's callback. Bodies pass through one strict reader, and board pages
 * through a second one, so a callback receives either checked rows or an invalid flag with an
 * empty list. The callbacks capture only the caller's function, not the client, so a pending
 * answer does not depend on the client's own fields.
 */
#include "services/game_services_client.h"

#include <nlohmann/json.hpp>

#include "services/web_worker.h"

namespace services {

namespace {

using nlohmann::json;

constexpr std::size_t kMaxAnswer = 16 * 1024;  // a page of 100 rows fits

std::optional<json> ObjectOf(const WebAnswer& a) {
    if (!a.ok || a.cut) return std::nullopt;
    // The false argument turns parse exceptions off: a malformed body comes back as a discarded
    // value, which the next check catches.
    json j = json::parse(a.body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

// One bad row rejects the whole page rather than leaving a gap in the ranks. A missing key reads
// as null through the default and so fails the same type test as a wrong type; an empty array is a
// valid page with no rows.
std::optional<std::vector<BoardRow>> RowsOf(const json& j) {
    auto rows = j.find("rows");
    if (rows == j.end() || !rows->is_array()) return std::nullopt;
    std::vector<BoardRow> out;
    for (const json& r : *rows) {
        if (!r.is_object() || !r.value("rank", json()).is_number_integer() ||
            !r.value("score", json()).is_number_integer() || !r.value("name", json()).is_string())
            return std::nullopt;
        out.push_back(
            {r["rank"].get<int64_t>(), r["name"].get<std::string>(), r["score"].get<int64_t>()});
    }
    return out;
}

}  // namespace

GameServicesClient::GameServicesClient(WebWorker& web, std::string page, std::string secret)
    : web_(web), page_(std::move(page)), secret_(std::move(secret)) {}

void GameServicesClient::SignIn(const std::string& name, SignedIn done) {
    WebRequest r{page_ + "/signin", json{{"secret", secret_}, {"name", name}}.dump(),
                 std::chrono::milliseconds(5000), kMaxAnswer};
    // Success needs both status 200 and a name in the body. A 403 without an error text gives 403
    // and "HTTP 403"; a 200 without a name gives 200, which still counts as failure since only 0
    // means success.
    web_.Send(std::move(r), [done = std::move(done)](const WebAnswer& a) {
        if (!a.ok) return done(1, a.error, "");
        auto j = ObjectOf(a);
        if (a.status == 200 && j && j->value("name", json()).is_string())
            return done(0, "", (*j)["name"].get<std::string>());
        std::string error = j && j->value("error", json()).is_string()
                                ? (*j)["error"].get<std::string>()
                                : "HTTP " + std::to_string(a.status);
        done(static_cast<int>(a.status ? a.status : 1), error, "");
    });
}

void GameServicesClient::LoadPlayerRow(const std::string& board, RowsLoaded done) {
    WebRequest r{page_ + "/page", json{{"secret", secret_}, {"board", board}}.dump(),
                 std::chrono::milliseconds(5000), kMaxAnswer};
    web_.Send(std::move(r), [done = std::move(done)](const WebAnswer& a) {
        auto j = ObjectOf(a);
        auto rows = j && a.status == 200 ? RowsOf(*j) : std::nullopt;
        done(rows.has_value(), rows.value_or(std::vector<BoardRow>{}));
    });
}

void GameServicesClient::LoadPlayerScore(const std::string& board, ScoreLoaded done) {
    LoadPlayerRow(board, [done = std::move(done)](bool valid, const std::vector<BoardRow>& rows) {
        if (!valid) return done(false, false, 0);
        // A readable page without rows means the player has no score there yet, so it reports
        // valid with hasScore false, unlike a failed request.
        done(true, !rows.empty(), rows.empty() ? 0 : rows.front().score);
    });
}

void GameServicesClient::PostScore(const std::string& board, int64_t score, Posted done) {
    WebRequest r{page_ + "/score",
                 json{{"secret", secret_}, {"board", board}, {"score", score}}.dump(),
                 std::chrono::milliseconds(5000), kMaxAnswer};
    web_.Send(std::move(r), [done = std::move(done)](const WebAnswer& a) {
        if (!a.ok) return done(false, a.error);
        // The status alone settles success; the body is parsed only to find an error text.
        if (a.status == 200) return done(true, "");
        auto j = ObjectOf(a);
        done(false, j && j->value("error", json()).is_string()
                        ? (*j)["error"].get<std::string>()
                        : "HTTP " + std::to_string(a.status));
    });
}

void GameServicesClient::LoadTop(const std::string& board, int count, RowsLoaded done) {
    // The board name is escaped because it goes into the address; the body is empty, so this
    // request carries no secret.
    WebRequest r{page_ + "/top?board=" + EscapeQueryValue(board) + "&n=" + std::to_string(count),
                 "", std::chrono::milliseconds(5000), kMaxAnswer};
    web_.Send(std::move(r), [done = std::move(done)](const WebAnswer& a) {
        auto j = ObjectOf(a);
        auto rows = j && a.status == 200 ? RowsOf(*j) : std::nullopt;
        done(rows.has_value(), rows.value_or(std::vector<BoardRow>{}));
    });
}

}  // namespace services

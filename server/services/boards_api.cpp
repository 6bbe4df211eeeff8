// The board pages: JSON in, JSON out. The install secret arrives in the body (never in the
// address, so no access log holds it) and is hashed at once.
#include <openssl/evp.h>

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "query.h"
#include "services.h"

namespace services {

namespace {

using nlohmann::json;

constexpr std::size_t kSecretDigits = 32;  // 128 bits in hex
constexpr std::size_t kMaxNameBytes = 64;
// A larger n is refused with bad_count rather than cut down to this.
constexpr int kMaxTop = 100;

// Wall time, not a steady clock, because a steady clock's zero point may change at a restart and
// stored times would lose their meaning. RedisStore ignores this value and reads Redis's own
// clock.
double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The third argument turns exceptions off, so malformed text comes back as a discarded value.
// Arrays and bare values are refused too, which lets the callers look members up by key without
// checking the type again.
std::optional<json> ParseBody(const std::string& body) {
    json j = json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

// The hash of a secret of 32 hex digits; nullopt for anything else.
std::optional<SecretHash> HashSecret(const json& body) {
    auto it = body.find("secret");
    if (it == body.end() || !it->is_string()) return std::nullopt;
    const std::string& secret = it->get_ref<const std::string&>();
    if (secret.size() != kSecretDigits) return std::nullopt;
    for (char c : secret)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    // Both spellings of a hex digit must lead to one player: "AB..." and "ab..." are hashed as the
    // same lower-case text. Hashing the text as sent would split a player in two.
    std::string lower;
    for (char c : secret) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // EVP_Digest is not told the room it has; SHA-256 writes 32 bytes, exactly the size of
    // SecretHash.
    SecretHash hash{};
    unsigned int size = 0;
    if (!EVP_Digest(lower.data(), lower.size(), hash.data(), &size, EVP_sha256(), nullptr))
        return std::nullopt;
    return hash;
}

// Characters a name may not hold: C0 and C1 controls, DEL, and the bidirectional marks,
// embeddings, overrides and isolates, which could turn the rest of a board's line around.
bool Forbidden(uint32_t cp) {
    return cp < 0x20 || (cp >= 0x7f && cp <= 0x9f) || cp == 0x061c || cp == 0x200e ||
           cp == 0x200f || (cp >= 0x202a && cp <= 0x202e) || (cp >= 0x2066 && cp <= 0x2069);
}

// Well-formed UTF-8 with no forbidden character.
bool AllAllowed(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the number of bytes that follow: 0xC3 >> 5 is 6, so
        // one; 0xE2 >> 4 is 14, so two; 0xF0 >> 3 is 30, so three. A continuation byte in lead
        // position, such as 0x80, gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // The last byte of the sequence must lie inside the text, or the loop below would read
        // past its end.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) return false;
        // Keeps the payload bits of the lead byte, then adds six from each follower. E2 80 AE
        // starts as 2, becomes 0x80, then 0x202E, an override that Forbidden refuses.
        uint32_t cp = extra == 0 ? c : c & (0x3fu >> extra);
        for (int k = 1; k <= extra; ++k) {
            auto n = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((n & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (n & 0x3f);
        }
        if (Forbidden(cp)) return false;
        i += 1 + static_cast<std::size_t>(extra);
    }
    return true;
}

// A display name: 1 to 64 bytes of text without control or bidirectional characters, trimmed.
std::optional<std::string> CleanName(const std::string& name) {
    // Only spaces are trimmed; a tab at either end stays and is refused as a control character. A
    // name of nothing but spaces has no first character and is refused here.
    auto first = name.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    std::string trimmed = name.substr(first, name.find_last_not_of(' ') - first + 1);
    // Counted in bytes after trimming: 21 characters of three bytes fit (63), 22 do not (66).
    if (trimmed.size() > kMaxNameBytes) return std::nullopt;
    if (!AllAllowed(trimmed)) return std::nullopt;
    return trimmed;
}

std::optional<Board> BoardOf(const json& body) {
    auto it = body.find("board");
    if (it == body.end() || !it->is_string()) return std::nullopt;
    return BoardNamed(it->get_ref<const std::string&>());
}

json RowJson(const Row& row) {
    return {{"rank", row.rank}, {"name", row.name}, {"score", row.score}};
}

Reply Ok(const json& body) {
    Reply reply;
    reply.body = body.dump() + "\n";
    return reply;
}

}  // namespace

Reply Services::SignIn(const Request& request) {
    auto body = ParseBody(request.body);
    if (!body) return Error(400, "bad_json");
    auto hash = HashSecret(*body);
    if (!hash) return Error(400, "bad_secret");
    std::optional<std::string> name;
    // A missing name is no error: it stays nullopt and the store keeps the old name or makes one
    // up. A name that is present but unusable ends the request before the store is touched, so no
    // player is created by it.
    if (auto it = body->find("name"); it != body->end()) {
        if (!it->is_string()) return Error(400, "bad_name");
        name = CleanName(it->get<std::string>());
        if (!name) return Error(400, "bad_name");
    }
    SignInResult signedIn = store_->SignIn(*hash, name, WallSeconds());
    if (signedIn.status != StoreStatus::Ok) return StoreFailed(signedIn.status);
    ++counters_.signIns;
    const Player& player = signedIn.player;
    // The indexes follow the values of Board: wins 0, losses 1, ties 2.
    const auto& s = player.scores;
    return Ok({{"player", player.id},
               {"name", player.name},
               {"wins", s[0]},
               {"losses", s[1]},
               {"ties", s[2]}});
}

Reply Services::PostScore(const Request& request) {
    auto body = ParseBody(request.body);
    if (!body) return Error(400, "bad_json");
    auto hash = HashSecret(*body);
    auto board = BoardOf(*body);
    auto score = body->find("score");
    // The test for a missing score must come before the two that read it. 5.0 counts as a float
    // and is refused; an integer of 2^63 or more turns negative as int64_t and fails the last
    // test.
    if (!hash || !board || score == body->end() || !score->is_number_integer() ||
        score->get<int64_t>() < 0)
        return Error(400, "bad_request");
    PostResult result = store_->Post(*hash, *board, score->get<int64_t>(), WallSeconds());
    if (result.status == StoreStatus::UnknownPlayer) return Error(401, "unknown_player");
    if (result.status != StoreStatus::Ok) return StoreFailed(result.status);
    if (result.verdict != ScoreVerdict::Accepted) {
        std::string reason(ScoreVerdictName(result.verdict));
        ++counters_.postsRefused[static_cast<int>(result.verdict)];
        // The refusal carries the score as it stands, so the client learns what the board holds.
        // Error's body has to be a JSON object for the two members to be added.
        Reply reply = Error(409, reason);
        json j = json::parse(reply.body);
        j["board"] = BoardName(*board);
        j["score"] = result.row.score;
        reply.body = j.dump() + "\n";
        return reply;
    }
    ++counters_.postsAccepted;
    json j = RowJson(result.row);
    j["board"] = BoardName(*board);
    return Ok(j);
}

Reply Services::Page(const Request& request) {
    auto body = ParseBody(request.body);
    if (!body) return Error(400, "bad_json");
    auto hash = HashSecret(*body);
    auto board = BoardOf(*body);
    if (!hash || !board) return Error(400, "bad_request");
    RowResult row = store_->PlayerRow(*hash, *board);
    if (row.status == StoreStatus::UnknownPlayer) return Error(401, "unknown_player");
    if (row.status != StoreStatus::Ok) return StoreFailed(row.status);
    ++counters_.pageReads;
    // One row, still wrapped in an array, so a client reads this page and the top list alike.
    return Ok({{"board", BoardName(*board)}, {"rows", json::array({RowJson(row.row)})}});
}

Reply Services::Top(const Request& request) {
    auto parsed = ParseTarget(request.target);
    if (!parsed) return Error(400, "bad_query");
    auto board = BoardNamed(parsed->Get("board"));
    if (!board) return Error(400, "bad_board");
    int count = 10;
    if (std::string n = parsed->Get("n"); !n.empty()) {
        char* end = nullptr;
        long value = std::strtol(n.c_str(), &end, 10);
        // Text after the digits, as in "10x", leaves end short of the terminator. A number too big
        // for long is clamped by strtol and then fails the range test.
        if (*end != '\0' || value < 1 || value > kMaxTop) return Error(400, "bad_count");
        count = static_cast<int>(value);
    }
    TopResult top = store_->Top(*board, count);
    if (top.status != StoreStatus::Ok) return StoreFailed(top.status);
    json rows = json::array();
    for (const Row& row : top.rows) rows.push_back(RowJson(row));
    ++counters_.topReads;
    return Ok({{"board", BoardName(*board)}, {"rows", rows}});
}

}  // namespace services

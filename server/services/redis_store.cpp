/*
 * Runs each board operation as one or more Lua scripts in Redis and turns the replies into the
 * store's result types. Every operation goes through Run, which connects when needed, checks the
 * layout, retries a broken link once and sorts failures into Unreachable and Refused. Configure
 * has to fill in the address before the first operation, since the constructor connects to
 * nothing. The link, the retry pause and the flags that keep log lines from repeating are shared
 * by all operations. Posting is the one that takes two scripts, with the score rule decided here
 * between them.
 */
#include "redis_store.h"

#include <hiredis/hiredis.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "redis_board_scripts.h"

namespace services {

namespace link = roomserver::cluster;

namespace {

constexpr const char* kPrefix = "t515:svc:";
constexpr const char* kLayoutVersion = "1";
// Ceiling of the doubling wait between connection attempts.
constexpr std::chrono::milliseconds kLongestPause{1000};
// A post read again this many times because other nodes kept changing the player: give up.
constexpr int kPostAttempts = 16;
// Must equal the constant in the sign-in script, or Top would turn members into the wrong ids.
constexpr long long kMemberBase = 1000000000000000LL;  // a member is this minus the id

std::string Key(const std::string& name) {
    return kPrefix + name;
}

// Scores are whole numbers kept as doubles in the sorted sets.
int64_t Whole(const std::string& text) {
    return static_cast<int64_t>(std::llround(std::strtod(text.c_str(), nullptr)));
}

// Seventeen significant digits bring a double back unchanged when it is parsed again, so a credit
// loses nothing on its way through Redis.
std::string Exact(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// A script's false arrives as nil: an unknown player, or a post whose player changed. A null
// pointer is not nil; it means there was no reply at all.
bool IsNil(const redisReply* r) {
    return r && r->type == REDIS_REPLY_NIL;
}

std::string At(const redisReply* r, std::size_t i) {
    return link::Text(link::Element(r, i));
}

}  // namespace

RedisStore::RedisStore(std::string url, ScoreRule rule, std::chrono::milliseconds timeout,
                       roomserver::cluster::RedisSecrets secrets)
    : url_(std::move(url)),
      shownUrl_(link::RedactedRedisUrl(url_)),
      secrets_(std::move(secrets)),
      rule_(rule),
      timeout_(timeout) {}

bool RedisStore::Configure(std::string& error) {
    return link::ParseRedisUrl(url_, address_, error, secrets_);
}

// Two hex digits a byte, high half first: 0xA7 becomes "a7", 64 digits in all.
std::string RedisStore::PlayerKey(const SecretHash& hash) {
    static const char* hex = "0123456789abcdef";
    std::string key = Key("player:");
    for (unsigned char c : hash) {
        key += hex[c >> 4];
        key += hex[c & 15];
    }
    return key;
}

std::string RedisStore::BoardKey(Board board) {
    return Key("board:") + std::string(BoardName(board));
}

bool RedisStore::EnsureLink() {
    if (link_.ok()) return true;
    auto now = std::chrono::steady_clock::now();
    // During the pause calls fail at once, so requests do not each wait out a connection timeout
    // while Redis is down.
    if (now < nextTry_) return false;
    std::string error;
    if (!link_.Open(address_, timeout_, error)) {
        if (!down_)
            std::fprintf(stderr,
                         "tarabel515-server: the boards' Redis at %s is out of reach (%s); their "
                         "pages answer 503 until it is back\n",
                         shownUrl_.c_str(), error.c_str());
        down_ = true;
        Pause();
        return false;
    }
    // The check sends commands of its own and may lose the new link, hence the second look at ok()
    // before the boards are reported as up.
    CheckServer();
    if (!link_.ok()) return false;
    if (down_ || !everUp_)
        std::fprintf(stderr, "tarabel515-server: the boards %s Redis at %s\n",
                     everUp_ ? "are back in" : "live in", shownUrl_.c_str());
    everUp_ = true;
    down_ = false;
    return true;
}

// From 100 ms the waits go 200, 400, 800 and then stay at 1000. Run sets the pause back to 100 ms
// once Redis replies.
void RedisStore::Pause() {
    nextTry_ = std::chrono::steady_clock::now() + pause_;
    pause_ = std::min(pause_ * 2, kLongestPause);
}

void RedisStore::CheckServer() {
    // NX writes the version only if none is there, so the first server marks an empty Redis and
    // later ones read the mark they find.
    link_.Command({"SET", Key("layout"), kLayoutVersion, "NX"});
    Reply layout = link_.Command({"GET", Key("layout")});
    if (!layout) return;
    // Any difference sets this, not only a higher version. Run then refuses calls before a script
    // can touch data laid out differently; the check is made again on each new link.
    newerLayout_ = link::Text(layout.get()) != kLayoutVersion;
    if (newerLayout_)
        std::fprintf(stderr,
                     "tarabel515-server: the boards in Redis have layout %s, not this server's "
                     "%s; their pages answer 503\n",
                     link::Text(layout.get()).c_str(), kLayoutVersion);
    // A Redis that does not log its writes loses every board when it restarts, and one that
    // evicts keys when full drops players. It may forbid CONFIG; then nothing is said.
    if (toldSettings_) return;
    // CONFIG GET answers with the name and then the value, so the value is element 1.
    Reply appendOnly = link_.Command({"CONFIG", "GET", "appendonly"});
    Reply eviction = link_.Command({"CONFIG", "GET", "maxmemory-policy"});
    if (appendOnly && At(appendOnly.get(), 1) == "no")
        std::fprintf(stderr,
                     "tarabel515-server: Redis at %s runs with appendonly no: the boards are "
                     "lost when it restarts\n",
                     shownUrl_.c_str());
    std::string policy = eviction ? At(eviction.get(), 1) : "";
    if (!policy.empty() && policy != "noeviction")
        std::fprintf(stderr,
                     "tarabel515-server: Redis at %s runs with maxmemory-policy %s: when full it "
                     "drops players from the boards\n",
                     shownUrl_.c_str(), policy.c_str());
    toldSettings_ = true;
}

// Returns a reply that is not an error, or null with failure set. On success failure is left
// alone, so the callers' results keep their initial Ok.
RedisStore::Reply RedisStore::Run(const char* script, const std::vector<std::string>& keys,
                                  const std::vector<std::string>& args, StoreStatus& failure) {
    if (!EnsureLink()) {
        failure = StoreStatus::Unreachable;
        return nullptr;
    }
    if (newerLayout_) {
        failure = StoreStatus::Refused;
        return nullptr;
    }
    auto start = std::chrono::steady_clock::now();
    Reply reply = link_.Script(script, keys, args);
    // A connection found broken at once (Redis restarted since its last use) is replaced and
    // the call made again; every call gives the same answer made twice. One that waited out
    // its time is not repeated: that Redis is there but not answering.
    if (!reply && std::chrono::steady_clock::now() - start < timeout_ / 2) {
        std::fprintf(stderr, "tarabel515-server: the boards' Redis at %s was lost: %s\n",
                     shownUrl_.c_str(), link_.error().c_str());
        // Set before reconnecting so that EnsureLink reports the boards as back, and so that a
        // failed retry is not logged a second time below.
        down_ = true;
        if (EnsureLink()) reply = link_.Script(script, keys, args);
    }
    if (!reply) {
        if (!down_)
            std::fprintf(stderr, "tarabel515-server: the boards' Redis at %s does not answer: %s\n",
                         shownUrl_.c_str(), link_.error().c_str());
        down_ = true;
        Pause();
        failure = StoreStatus::Unreachable;
        return nullptr;
    }
    // Even an error reply proves that the link works, so the pause is reset before the reply is
    // looked at.
    pause_ = std::chrono::milliseconds(100);
    if (!link::IsError(reply.get())) {
        lastRefusal_.clear();
        return reply;
    }
    const std::string refusal = link::Text(reply.get());
    // A Redis still reading its file after a restart will answer soon: out of reach till then.
    if (refusal.rfind("LOADING", 0) == 0) {
        failure = StoreStatus::Unreachable;
        return nullptr;
    }
    // Said once while it goes on (a full Redis refuses every write alike).
    if (refusal != lastRefusal_)
        std::fprintf(stderr, "tarabel515-server: the boards' Redis refused a call: %s\n",
                     refusal.c_str());
    lastRefusal_ = refusal;
    failure = StoreStatus::Refused;
    return nullptr;
}

SignInResult RedisStore::SignIn(const SecretHash& hash, const std::optional<std::string>& name,
                                double) {
    SignInResult result;
    std::vector<std::string> keys{PlayerKey(hash), Key("names"), Key("next_id")};
    // The script takes KEYS[4] to KEYS[6] as wins, losses and ties and returns the scores in that
    // order; the loop follows Board's values to match.
    for (int b = 0; b < kBoards; ++b) keys.push_back(BoardKey(static_cast<Board>(b)));
    // A new player starts with a full burst of credit. The script uses it only when it creates the
    // player.
    Reply r = Run(redis_scripts::kSignIn, keys,
                  {name ? "1" : "0", name.value_or(""), Exact(rule_.burst)}, result.status);
    if (!r) return result;
    if (link::Elements(r.get()) != 2 + kBoards) return {StoreStatus::Refused, {}};
    result.player.id = Whole(At(r.get(), 0));
    result.player.name = At(r.get(), 1);
    for (int b = 0; b < kBoards; ++b) result.player.scores[b] = Whole(At(r.get(), 2 + b));
    return result;
}

// Reads the player, decides here, then writes only if nothing changed in between; otherwise it
// starts over with fresh values. No lock is held in Redis between the two scripts.
PostResult RedisStore::Post(const SecretHash& hash, Board board, int64_t score, double) {
    const std::vector<std::string> keys{PlayerKey(hash), BoardKey(board)};
    for (int attempt = 0; attempt < kPostAttempts; ++attempt) {
        PostResult result;
        Reply read = Run(redis_scripts::kReadForPost, keys, {}, result.status);
        if (!read) return result;
        if (IsNil(read.get())) return {StoreStatus::UnknownPlayer, ScoreVerdict::Accepted, {}};
        if (link::Elements(read.get()) != 8) return {StoreStatus::Refused, {}, {}};
        // Kept as the text Redis sent, because the apply script compares these strings exactly. A
        // number parsed and printed again could differ in spelling and make every attempt look
        // like a conflict.
        const std::string member = At(read.get(), 0), stored = At(read.get(), 3);
        const std::string credit = At(read.get(), 4), creditAt = At(read.get(), 5);
        // Redis's clock, not this node's: every node measures the refill alike.
        char nowText[48];
        // The microseconds are padded to six digits: 4200 of them must read as .004200, since
        // .4200 would be 0.42 seconds.
        std::snprintf(nowText, sizeof nowText, "%s.%06lld", At(read.get(), 6).c_str(),
                      std::atoll(At(read.get(), 7).c_str()));
        ScoreDecision decision =
            DecideScore(rule_, Whole(stored), score, std::strtod(credit.c_str(), nullptr),
                        std::strtod(creditAt.c_str(), nullptr), std::strtod(nowText, nullptr));
        // This is the row a refused post returns: the stored score, with rank 0 because none was
        // looked up. An accepted post replaces both below.
        result = {StoreStatus::Ok,
                  decision.verdict,
                  {0, Whole(At(read.get(), 1)), At(read.get(), 2), Whole(stored)}};
        if (decision.verdict != ScoreVerdict::Accepted) return result;
        Reply applied = Run(redis_scripts::kApplyPost, keys,
                            {member, stored, credit, creditAt, std::to_string(score),
                             Exact(decision.credit), nowText},
                            result.status);
        if (!applied) return result;
        if (IsNil(applied.get())) continue;  // another node changed the player meanwhile
        result.row.score = score;
        result.row.rank = link::Integer(applied.get());
        return result;
    }
    std::fprintf(stderr, "tarabel515-server: a post gave up after %d changes under it\n",
                 kPostAttempts);
    return {StoreStatus::Refused, ScoreVerdict::Accepted, {}};
}

RowResult RedisStore::PlayerRow(const SecretHash& hash, Board board) {
    RowResult result;
    Reply r = Run(redis_scripts::kPlayerRow, {PlayerKey(hash), BoardKey(board)}, {}, result.status);
    if (!r) return result;
    if (IsNil(r.get())) return {StoreStatus::UnknownPlayer, {}};
    if (link::Elements(r.get()) != 4) return {StoreStatus::Refused, {}};
    // The script returns id, name, score, rank, while Row begins with the rank.
    result.row = {link::Integer(link::Element(r.get(), 3)), Whole(At(r.get(), 0)), At(r.get(), 1),
                  Whole(At(r.get(), 2))};
    return result;
}

TopResult RedisStore::Top(Board board, int count) {
    TopResult result;
    Reply r = Run(redis_scripts::kTop, {BoardKey(board), Key("names")}, {std::to_string(count)},
                  result.status);
    if (!r) return result;
    const std::size_t n = link::Elements(r.get());
    // Three elements make a row, and an incomplete group at the end is skipped. Member
    // 999999999999993 gives back id 7.
    for (std::size_t i = 0; i + 3 <= n; i += 3)
        result.rows.push_back(Row{0, kMemberBase - Whole(At(r.get(), i)), At(r.get(), i + 1),
                                  Whole(At(r.get(), i + 2))});
    // Ranks come from positions, which works because the list starts at the top of the board:
    // scores 9, 9, 5 get ranks 1, 1, 3.
    RankInOrder(result.rows);
    return result;
}

}  // namespace services

/*
 * Runs the HTTP side of the game services, from the choice of board store to the metrics text.
 * Open has to succeed before Answer is used, since it sets the store, worker and post function
 * that routing depends on. Answer charges the caller's token bucket, matches path and method, then
 * runs the handler on the calling thread, or on the worker when the boards live in Redis; that
 * reply travels back through post_. Both threads count into counters_, so the counters the worker
 * can raise are atomic.
 */
#include "services.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

#include "redis_store.h"
#include "sqlite_store.h"
#include "worker.h"

namespace services {

namespace {

// Without a '?' find gives npos and substr keeps the whole target. The view points into the
// caller's text and must not outlive it.
std::string_view PathOf(std::string_view target) {
    return target.substr(0, target.find('?'));
}

// A Prometheus label value: backslash, quote and newline escaped.
std::string LabelValue(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Quote and backslash fall through to be appended after their escape, while a newline is
        // replaced whole: a raw one would cut the sample line in two.
        if (c == '\\' || c == '"') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

void Counter(std::ostringstream& out, const char* name, const char* help, uint64_t value) {
    out << "# HELP " << name << ' ' << help << "\n# TYPE " << name << " counter\n"
        << name << ' ' << value << '\n';
}

void Labelled(std::ostringstream& out, const char* name, const char* help, const char* label,
              const std::map<std::string, uint64_t>& values) {
    out << "# HELP " << name << ' ' << help << "\n# TYPE " << name << " counter\n";
    for (const auto& [key, value] : values)
        out << name << '{' << label << "=\"" << LabelValue(key) << "\"} " << value << '\n';
}

}  // namespace

Services::Services(ServicesConfig config) : config_(std::move(config)) {}

// Members are destroyed in reverse order of declaration, so without the explicit reset counters_
// and post_ would be gone while worker_ still existed.
Services::~Services() {
    // A job on the worker uses the store and the counters: it ends before they do.
    worker_.reset();
}

bool Services::Open(std::string& error, Post post) {
    if (!config_.redisUrl.empty()) {
        if (!post) {
            error = "the boards in Redis need a loop to answer on";
            return false;
        }
        auto redis = std::make_unique<RedisStore>(config_.redisUrl, config_.scoreRule,
                                                  config_.redisTimeout, config_.redisSecrets);
        if (!redis->Configure(error)) return false;
        worker_ = std::make_unique<Worker>();
        // Reached at once on the worker, so the first request does not wait for the connection.
        worker_->Queue([store = redis.get()] { store->Connect(); });
        // Moving the unique_ptr leaves the store at the same address, so the raw pointer in the
        // queued job stays good. That job does not use post_, which is why it may be queued before
        // post_ is set.
        store_ = std::move(redis);
        post_ = std::move(post);
        if (!config_.dataDir.empty())
            std::fprintf(stderr,
                         "tarabel515-server: the boards live in Redis; --data %s is not used\n",
                         config_.dataDir.c_str());
    } else {
        auto sqlite = std::make_unique<SqliteStore>();
        if (!sqlite->Open(config_.dataDir, config_.scoreRule, error)) return false;
        store_ = std::move(sqlite);
        if (config_.dataDir.empty())
            std::fprintf(stderr,
                         "tarabel515-server: no --data folder; the boards live in memory\n");
    }
    countries_ =
        std::make_unique<CountryLookup>(config_.geoipV4, config_.geoipV6, config_.defaultCountry);
    if (!countries_->Ready())
        std::fprintf(stderr,
                     "tarabel515-server: no GeoIP country database at %s; every caller of "
                     "/usage gets %s\n",
                     config_.geoipV4.c_str(), config_.defaultCountry.c_str());
    return true;
}

bool Services::Handles(std::string_view path) {
    path = PathOf(path);
    return path == "/usage" || path == "/log" || path.starts_with("/services/");
}

// Spends one token of the caller's bucket, or returns false when less than one is left. With the
// defaults, 30 tokens refilling at 5 a second, a bucket at 0.4 holds 0.9 after 0.1 s and refuses;
// after another 0.1 s it holds 1.4, passes and keeps 0.4.
bool Services::TakeToken(const Address& from, Clock::time_point now) {
    // One IPv6 host commonly holds a whole /64: it is one caller.
    const bool v4 = IsMappedV4(from);
    // Raw address bytes: all 16 for a mapped IPv4 address, whose distinguishing bytes come last,
    // and the first 8 otherwise. The differing lengths keep the two kinds of key apart.
    std::string key(reinterpret_cast<const char*>(from.data()), v4 ? from.size() : 8);
    if (buckets_.size() >= kBucketsKept && !buckets_.count(key)) {
        // Forget addresses whose bucket has refilled: they lose nothing by it.
        double refill = config_.requestBurst / config_.requestsPerSecond;
        std::erase_if(buckets_, [&](const auto& entry) {
            return std::chrono::duration<double>(now - entry.second.last).count() > refill;
        });
        // Still full of callers in the middle of their bursts: a newcomer waits its turn
        // rather than the table growing without bound.
        if (buckets_.size() >= kBucketsKept) return false;
    }
    auto [it, fresh] = buckets_.try_emplace(key);
    Bucket& b = it->second;
    if (fresh) {
        b.tokens = config_.requestBurst;
    } else {
        double dt = std::chrono::duration<double>(now - b.last).count();
        b.tokens = std::min(config_.requestBurst, b.tokens + dt * config_.requestsPerSecond);
    }
    // Moved on even when the request is refused: the time since the last call is already in
    // tokens, and would otherwise be credited twice.
    b.last = now;
    if (b.tokens < 1) return false;
    b.tokens -= 1;
    return true;
}

void Services::Answer(const Request& request, Answered done) {
    if (!TakeToken(request.from, Clock::now())) {
        ++counters_.rateLimited;
        return done(Error(429, "too_many_requests"));
    }
    struct Route {
        std::string_view path;
        bool post;    // else GET (and HEAD)
        bool boards;  // answered from the boards' store
        Reply (Services::*answer)(const Request&);
    };
    // Only rows marked as boards may go to the worker; the others stay on the calling thread,
    // where they can use counters that are not atomic.
    static constexpr Route kRoutes[] = {
        {"/usage", false, false, &Services::Usage},
        {"/log", false, false, &Services::Log},
        {"/services/top", false, true, &Services::Top},
        {"/services/signin", true, true, &Services::SignIn},
        {"/services/score", true, true, &Services::PostScore},
        {"/services/page", true, true, &Services::Page},
    };
    const std::string_view path = PathOf(request.target);
    const bool post = request.method == "POST";
    const bool get = request.method == "GET" || request.method == "HEAD";
    for (const Route& route : kRoutes) {
        if (route.path != path) continue;
        if (!(route.post ? post : get)) {
            Reply reply = Error(405, "method_not_allowed");
            reply.allow = route.post ? "POST" : "GET, HEAD";
            return done(std::move(reply));
        }
        // With no worker, as with SQLite, board calls run here too and done is called before
        // Answer returns.
        if (!route.boards || !worker_) return done((this->*route.answer)(request));
        // The request is copied because the caller's reference may be gone when the job runs. The
        // lambdas are mutable so that done and the reply can be moved onward; done itself runs
        // only where post_ takes it, not on the worker.
        worker_->Queue([this, request, answer = route.answer, done = std::move(done)]() mutable {
            Reply reply = (this->*answer)(request);
            post_([done = std::move(done), reply = std::move(reply)]() mutable {
                done(std::move(reply));
            });
        });
        return;
    }
    done(Error(404, "not_found"));
}

// Both cases answer 503; the error code and the counter tell an unreachable store from one that
// failed otherwise.
Reply Services::StoreFailed(StoreStatus status) {
    if (status == StoreStatus::Unreachable) {
        ++counters_.storageUnreachable;
        return Error(503, "storage_unreachable");
    }
    ++counters_.storageErrors;
    return Error(503, "storage_error");
}

Reply Services::Error(int status, std::string_view code) {
    // Only status 400 counts as a bad request, so 404 and 405 replies leave the counter alone, and
    // 429 is counted in Answer.
    if (status == 400) ++counters_.badRequests;
    Reply reply;
    reply.status = status;
    reply.body = nlohmann::json{{"error", code}}.dump() + "\n";
    return reply;
}

// Reads plain counters and the notes map as well as atomics, so it has to run on the thread that
// calls Answer. The atomics are read one by one, so totals may be from slightly different moments
// while the worker is counting.
std::string Services::RenderMetrics() const {
    std::ostringstream out;
    const Counters& c = counters_;
    // Slots are indexed by verdict; the Accepted slot is left out because accepted posts have
    // their own counter, and a reason with no refusals gets no line.
    std::map<std::string, uint64_t> refused;
    for (auto verdict : {ScoreVerdict::Lowered, ScoreVerdict::TooFast})
        if (uint64_t n = c.postsRefused[static_cast<int>(verdict)])
            refused[std::string(ScoreVerdictName(verdict))] = n;
    Counter(out, "tarabel_services_signins_total", "Game-service sign-ins served.", c.signIns);
    Counter(out, "tarabel_services_scores_accepted_total", "Score posts accepted.",
            c.postsAccepted);
    Labelled(out, "tarabel_services_scores_refused_total", "Score posts refused, by reason.",
             "reason", refused);
    Counter(out, "tarabel_services_page_reads_total", "Player-centred pages served.", c.pageReads);
    Counter(out, "tarabel_services_top_reads_total", "Top-N reads served.", c.topReads);
    Counter(out, "tarabel_services_usage_total", "Call-home answers served.", c.usageCalls);
    Labelled(out, "tarabel_services_log_notes_total", "Event notes received, by message.",
             "message", c.notes);
    Counter(out, "tarabel_services_log_refused_total", "Event notes with a wrong pass key.",
            c.logRefused);
    Counter(out, "tarabel_services_rate_limited_total",
            "Service requests refused by the per-address rate limit.", c.rateLimited);
    Counter(out, "tarabel_services_bad_requests_total", "Service requests that did not parse.",
            c.badRequests);
    Counter(out, "tarabel_services_storage_errors_total", "Writes the database refused.",
            c.storageErrors);
    Counter(out, "tarabel_services_storage_unreachable_total",
            "Board requests answered 503 because their Redis was out of reach.",
            c.storageUnreachable);
    return out.str();
}

}  // namespace services

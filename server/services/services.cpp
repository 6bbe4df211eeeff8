#include "services.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

namespace services {

namespace {

std::string_view PathOf(std::string_view target) {
    return target.substr(0, target.find('?'));
}

// A Prometheus label value: backslash, quote and newline escaped.
std::string LabelValue(const std::string& text) {
    std::string out;
    for (char c : text) {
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

Services::~Services() = default;

bool Services::Open(std::string& error) {
    if (!store_.Open(config_.dataDir, config_.scoreRule, error)) return false;
    countries_ =
        std::make_unique<CountryLookup>(config_.geoipV4, config_.geoipV6, config_.defaultCountry);
    if (!countries_->Ready())
        std::fprintf(stderr,
                     "tarabel515-server: no GeoIP country database at %s; every caller of "
                     "/usage gets %s\n",
                     config_.geoipV4.c_str(), config_.defaultCountry.c_str());
    if (config_.dataDir.empty())
        std::fprintf(stderr, "tarabel515-server: no --data folder; the boards live in memory\n");
    return true;
}

bool Services::Handles(std::string_view path) {
    path = PathOf(path);
    return path == "/usage" || path == "/log" || path.starts_with("/services/");
}

bool Services::TakeToken(const Address& from, Clock::time_point now) {
    // One IPv6 host commonly holds a whole /64: it is one caller.
    const bool v4 = IsMappedV4(from);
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
    b.last = now;
    if (b.tokens < 1) return false;
    b.tokens -= 1;
    return true;
}

Reply Services::Answer(const Request& request) {
    if (!TakeToken(request.from, Clock::now())) {
        ++counters_.rateLimited;
        return Error(429, "too_many_requests");
    }
    struct Route {
        std::string_view path;
        bool post;  // else GET (and HEAD)
        Reply (Services::*answer)(const Request&);
    };
    static constexpr Route kRoutes[] = {
        {"/usage", false, &Services::Usage},
        {"/log", false, &Services::Log},
        {"/services/top", false, &Services::Top},
        {"/services/signin", true, &Services::SignIn},
        {"/services/score", true, &Services::PostScore},
        {"/services/page", true, &Services::Page},
    };
    const std::string_view path = PathOf(request.target);
    const bool post = request.method == "POST";
    const bool get = request.method == "GET" || request.method == "HEAD";
    for (const Route& route : kRoutes) {
        if (route.path != path) continue;
        if (route.post ? post : get) return (this->*route.answer)(request);
        Reply reply = Error(405, "method_not_allowed");
        reply.allow = route.post ? "POST" : "GET, HEAD";
        return reply;
    }
    return Error(404, "not_found");
}

Reply Services::Error(int status, std::string_view code) {
    if (status == 400) ++counters_.badRequests;
    Reply reply;
    reply.status = status;
    reply.body = nlohmann::json{{"error", code}}.dump() + "\n";
    return reply;
}

std::string Services::RenderMetrics() const {
    std::ostringstream out;
    const Counters& c = counters_;
    Counter(out, "tarabel_services_signins_total", "Game-service sign-ins served.", c.signIns);
    Counter(out, "tarabel_services_scores_accepted_total", "Score posts accepted.",
            c.postsAccepted);
    Labelled(out, "tarabel_services_scores_refused_total", "Score posts refused, by reason.",
             "reason", c.postsRefused);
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
    return out.str();
}

}  // namespace services

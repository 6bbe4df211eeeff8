#pragma once
// The game services on the room server's HTTP port: sign-in, the three boards (/services/...),
// the call-home page (/usage) and the event-log page (/log). Free of any HTTP library: the
// session hands over a request and is given the reply. Called on the server's loop thread; the
// boards of a cluster are answered from a worker thread (their store waits on Redis) and the
// reply is handed back to the loop.
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "board_store.h"
#include "cluster/redis_link.h"
#include "country.h"
#include "score_rule.h"

namespace services {

class Worker;

// The event log's pass key when none is set: known to anyone with the source, so the server
// warns while it is in force.
inline constexpr const char* kDefaultLogPassKey = "tarabel515local0";

struct ServicesConfig {
    std::string dataDir;   // empty: boards in memory only
    std::string redisUrl;  // redis[s]://...: the boards shared by a cluster's nodes
    roomserver::cluster::RedisSecrets redisSecrets;  // its password and CA, never logged
    std::chrono::milliseconds redisTimeout{1000};    // one Redis call, at most
    ScoreRule scoreRule;
    double requestsPerSecond = 5;  // per address, over every service page
    double requestBurst = 30;
    // The call-home answer.
    std::string defaultCountry = "US";  // for private and loopback callers
    std::string geoipV4 = "/usr/share/GeoIP/GeoIP.dat";
    std::string geoipV6 = "/usr/share/GeoIP/GeoIPv6.dat";
    bool storeButton = false;
    std::string storeCountries;  // comma-separated codes, "MX,US"
    std::string latestVersion;   // empty: none published
    std::string logPassKey = kDefaultLogPassKey;
};

struct Request {
    std::string method;  // "GET", "POST", ...
    std::string target;  // path and query
    std::string body;
    Address from{};
};

struct Reply {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::string allow;  // for 405
};

class Services {
  public:
    // Callers remembered by the rate limit; beyond it idle ones are forgotten, and while none
    // is idle a new caller is refused.
    static constexpr std::size_t kBucketsKept = 4096;

    // Runs a function on the server's loop thread.
    using Post = std::function<void(std::function<void()>)>;
    using Answered = std::function<void(Reply)>;

    explicit Services(ServicesConfig config);
    ~Services();

    // `post` is needed when the boards live in Redis: their replies come back through it.
    bool Open(std::string& error, Post post = {});
    static bool Handles(std::string_view path);
    // `done` gets the reply: at once, or later on the loop thread through `post`.
    void Answer(const Request& request, Answered done);
    // Prometheus text: the services' counters, the log notes by message. Never the pass key.
    std::string RenderMetrics() const;

  private:
    using Clock = std::chrono::steady_clock;
    struct Bucket {
        double tokens = 0;
        Clock::time_point last{};
    };
    // Atomic where the boards' worker counts too.
    struct Counters {
        std::atomic<uint64_t> signIns{0}, postsAccepted{0}, pageReads{0}, topReads{0};
        std::atomic<uint64_t> badRequests{0}, storageErrors{0}, storageUnreachable{0};
        std::array<std::atomic<uint64_t>, 3> postsRefused{};  // by ScoreVerdict
        uint64_t usageCalls = 0, logRefused = 0, rateLimited = 0;
        std::map<std::string, uint64_t> notes;  // log notes by message
    };

    bool TakeToken(const Address& from, Clock::time_point now);
    Reply SignIn(const Request& request);
    Reply PostScore(const Request& request);
    Reply Page(const Request& request);
    Reply Top(const Request& request);
    Reply Usage(const Request& request);
    Reply Log(const Request& request);
    Reply Error(int status, std::string_view code);
    Reply StoreFailed(StoreStatus status);

    ServicesConfig config_;
    std::unique_ptr<BoardStore> store_;
    std::unique_ptr<Worker> worker_;  // the boards' calls, when their store waits on the network
    Post post_;
    std::unique_ptr<CountryLookup> countries_;
    std::unordered_map<std::string, Bucket> buckets_;
    Counters counters_;
};

}  // namespace services

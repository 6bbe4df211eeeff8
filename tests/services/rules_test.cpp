// The pure pieces of the services: the bounded-rate rule, the query reader, the address rules.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "country.h"
#include "query.h"
#include "score_rule.h"
#include "services.h"

namespace services {
namespace {

TEST(ScoreRule, CountersOnlyRiseAndNoFasterThanGamesCanBePlayed) {
    const ScoreRule rule{20, 5};  // a game takes 20 s at least; 5 games at most in one post
    struct Case {
        int64_t stored, posted;
        double credit, creditAt, now;
        ScoreVerdict verdict;
        int64_t kept;  // the score to keep, when accepted
        double creditAfter;
    } cases[] = {
        {7, 6, 5, 0, 0, ScoreVerdict::Lowered, 6, 5},       // lowered
        {7, 7, 0, 0, 0, ScoreVerdict::Accepted, 7, 0},      // the same count again is fine
        {7, 12, 5, 0, 0, ScoreVerdict::Accepted, 12, 0},    // the whole credit at once
        {7, 13, 5, 0, 0, ScoreVerdict::Accepted, 12, 0},    // one past it: the rest waits
        {7, 8, 0, 0, 19, ScoreVerdict::TooFast, 8, 0},      // not yet a whole game's time
        {7, 8, 0, 0, 20, ScoreVerdict::Accepted, 8, 0},     // a game's time later
        {7, 12, 0, 0, 1e6, ScoreVerdict::Accepted, 12, 0},  // refill stops at the burst
        {7, 13, 0, 0, 1e6, ScoreVerdict::Accepted, 12, 0},
        {7, 9, 0, 0, 30, ScoreVerdict::Accepted, 8, 0.5},  // one whole game of one and a half
        {7, 8, 1, 100, 50, ScoreVerdict::Accepted, 8, 0},  // a clock gone back refills nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " -> " << c.posted << " at " << c.now);
        int64_t posted = c.posted;
        ScoreDecision d = DecideScore(rule, c.stored, posted, c.credit, c.creditAt, c.now);
        EXPECT_EQ(d.verdict, c.verdict);
        EXPECT_EQ(posted, c.kept);
        EXPECT_DOUBLE_EQ(d.credit, c.creditAfter);
    }
}

// A device 200 games ahead of its board (played offline) posts its true count after each
// game: the board takes the burst at once, then what the rate allows, and gets there.
TEST(ScoreRule, ADeviceFarAheadReachesItsTrueCountsAtTheRateGamesArePlayed) {
    const ScoreRule rule{20, 50};
    int64_t stored = 0;
    double credit = rule.burst, creditAt = 0;
    int posts = 0;
    for (double now = 0; stored < 200 && posts < 1000; now += 60, ++posts) {  // a game a minute
        int64_t posted = 200;
        const ScoreDecision d = DecideScore(rule, stored, posted, credit, creditAt, now);
        if (d.verdict != ScoreVerdict::Accepted) continue;
        ASSERT_LE(posted, 200);
        ASSERT_LE(static_cast<double>(posted), rule.burst + now / rule.gameSeconds + 1e-9)
            << "never faster than games can be played";
        stored = posted;
        credit = d.credit;
        creditAt = now;
        if (posts == 0) EXPECT_EQ(stored, 50) << "the burst at once";
    }
    EXPECT_EQ(stored, 200);
    EXPECT_EQ(posts, 51) << "three games a minute after the burst";
}

TEST(Query, ValuesArePercentDecodedAndBrokenEscapesRefused) {
    auto t = ParseTarget("/log?message=Open%20Rate&version=2.0+beta&x=a%26b%3Dc&message=again");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->path, "/log");
    EXPECT_EQ(t->Get("message"), "Open Rate");  // the first of two wins
    EXPECT_EQ(t->Get("version"), "2.0 beta");
    EXPECT_EQ(t->Get("x"), "a&b=c");
    EXPECT_EQ(t->Get("missing"), "");
    for (const char* bad : {"/log?message=%", "/log?message=%4", "/log?message=%zz"})
        EXPECT_FALSE(ParseTarget(bad)) << bad;
}

Address V4(const char* text) {
    Address a{};
    a[10] = a[11] = 0xff;
    inet_pton(AF_INET, text, a.data() + 12);
    return a;
}

Address V6(const char* text) {
    Address a{};
    inet_pton(AF_INET6, text, a.data());
    return a;
}

TEST(Country, LocalCallersGetTheDefaultAndOthersTheirCountry) {
    for (const char* local : {"127.0.0.1", "127.3.2.1", "10.1.2.3", "172.16.0.1", "172.31.255.1",
                              "192.168.1.1", "169.254.0.7", "100.64.0.1"})
        EXPECT_TRUE(IsLocalAddress(V4(local))) << local;
    for (const char* local : {"::1", "fd00::1", "fe80::1"})
        EXPECT_TRUE(IsLocalAddress(V6(local))) << local;
    for (const char* outside : {"8.8.8.8", "172.32.0.1", "100.128.0.1", "192.169.0.1"})
        EXPECT_FALSE(IsLocalAddress(V4(outside))) << outside;
    EXPECT_FALSE(IsLocalAddress(V6("2001:4860:4860::8888")));
    EXPECT_EQ(AddressText(V4("192.168.1.1")), "192.168.1.1");

    CountryLookup lookup("/usr/share/GeoIP/GeoIP.dat", "/usr/share/GeoIP/GeoIPv6.dat", "MX");
    EXPECT_EQ(lookup.CountryOf(V4("127.0.0.1")), "MX");
    EXPECT_EQ(lookup.CountryOf(V6("::1")), "MX");
    ASSERT_TRUE(lookup.Ready()) << "geoip-database is not installed";
    // Looked up in the local database file only; nothing is sent anywhere.
    std::string country = lookup.CountryOf(V4("8.8.8.8"));
    EXPECT_EQ(country.size(), 2u);
    EXPECT_NE(country, "MX");

    CountryLookup none("/nonexistent/GeoIP.dat", "", "FR");
    EXPECT_FALSE(none.Ready());
    EXPECT_EQ(none.CountryOf(V4("8.8.8.8")), "FR");
}

}  // namespace
}  // namespace services

namespace services {
namespace {

// A single server's services answer on the caller's thread, before Answer returns.
Reply AnswerNow(Services& s, const Request& r) {
    Reply reply;
    bool answered = false;
    s.Answer(r, [&](Reply out) {
        reply = std::move(out);
        answered = true;
    });
    EXPECT_TRUE(answered) << r.method << " " << r.target;
    return reply;
}

Reply Call(Services& s, const Address& from) {
    Request r;
    r.method = "GET";
    r.target = "/usage";
    r.from = from;
    return AnswerNow(s, r);
}

TEST(RateLimit, ACallerIsAnIPv4AddressOrAnIPv6SlashSixtyFourAndTheTableIsBounded) {
    ServicesConfig config;
    config.requestBurst = 1;
    config.requestsPerSecond = 1e-6;  // nothing refills within the test
    Services s(config);
    std::string error;
    ASSERT_TRUE(s.Open(error)) << error;
    EXPECT_EQ(Call(s, V4("203.0.113.7")).status, 200);
    EXPECT_EQ(Call(s, V4("203.0.113.7")).status, 429);
    EXPECT_EQ(Call(s, V4("203.0.113.8")).status, 200) << "another address";
    EXPECT_EQ(Call(s, V6("2001:db8:1:2::1")).status, 200);
    EXPECT_EQ(Call(s, V6("2001:db8:1:2::ffff")).status, 429) << "the same /64";
    EXPECT_EQ(Call(s, V6("2001:db8:1:3::1")).status, 200) << "the next /64";

    // Thousands of callers in mid-burst: the table stops growing and the next newcomer waits.
    for (std::size_t i = 4;
         Call(s, V6(("2001:db8:2:" + std::to_string(i) + "::1").c_str())).status == 200; ++i) {
        ASSERT_LE(i, Services::kBucketsKept + 4);
    }
    EXPECT_EQ(Call(s, V4("198.51.100.1")).status, 429);
}

}  // namespace
}  // namespace services

namespace services {
namespace {

TEST(Routes, EachPageAnswersItsOwnMethodOnly) {
    ServicesConfig config;
    config.requestBurst = 1000;
    Services s(config);
    std::string error;
    ASSERT_TRUE(s.Open(error)) << error;
    struct Case {
        const char* method;
        const char* target;
        int status;
        const char* allow;
    } cases[] = {
        {"GET", "/usage?network=Wifi", 200, ""},
        {"HEAD", "/usage", 200, ""},
        {"POST", "/usage", 405, "GET, HEAD"},
        {"GET", "/log", 403, ""},  // no pass key
        {"GET", "/services/top?board=ties", 200, ""},
        {"GET", "/services/top?board=ties&n=101", 400, ""},
        {"GET", "/services/top?board=chess", 400, ""},
        {"GET", "/services/signin", 405, "POST"},
        {"PUT", "/services/score", 405, "POST"},
        {"POST", "/services/page", 400, ""},  // no body
        {"GET", "/services/", 404, ""},
        {"GET", "/services/topx", 404, ""},
        {"GET", "/usage/more", 404, ""},
    };
    for (const Case& c : cases) {
        Request r;
        r.method = c.method;
        r.target = c.target;
        r.from = V4("127.0.0.1");
        Reply reply = AnswerNow(s, r);
        EXPECT_EQ(reply.status, c.status) << c.method << " " << c.target;
        EXPECT_EQ(reply.allow, c.allow) << c.method << " " << c.target;
    }
}

}  // namespace
}  // namespace services

// The call-home and event-log pages against the real server on loopback.
#include <gtest/gtest.h>

#include "support/http_client.h"
#include "support/processes.h"

namespace servicestest {
namespace {

const std::string kPassKey = "Zq7Rk2Lm9Xc4Vb8N";

class UsagePages : public testing::Test {
  protected:
    std::unique_ptr<support::ServerProcess> Start(std::vector<std::string> extra) {
        // Appended to the caller's options, so each server here runs with a key the tests know.
        extra.insert(extra.end(), {"--log-passkey", kPassKey});
        auto server = std::make_unique<support::ServerProcess>(extra, dir.path() + "/server.log");
        EXPECT_TRUE(server->ok()) << server->Output();
        return server;
    }
    support::TempDir dir;
};

TEST_F(UsagePages, TheCallHomeAnswersFromTheConfigWithTheDefaultCountryForLoopback) {
    auto server = Start({"--default-country", "MX", "--store-button", "true", "--store-countries",
                         "MX,US", "--latest-version", "2.1.0"});
    auto a = support::HttpGet(server->HttpUrl("/usage?network=Wifi&platform=Linux&version=2.0.0&build=7"));
    ASSERT_EQ(a.status, 200);
    // Fields are joined by colons: the options set the first (the country), third, fourth and
    // fifth. With none given, as below, the country is US, the button false, and the empty list
    // and version leave three colons in a row.
    EXPECT_EQ(a.body, "MX:1:true:MX,US:2.1.0:false:0:0");
    // A caller from another loopback address is local too.
    auto plain = Start({});
    EXPECT_EQ(support::HttpGet(plain->HttpUrl("/usage")).body, "US:1:false:::false:0:0");
    EXPECT_EQ(support::HttpPost(plain->HttpUrl("/usage"), "{}").status, 405);
}

TEST_F(UsagePages, TheLogCountsNotesByMessageBehindItsPassKeyAndNeverShowsTheKey) {
    auto server = Start({});
    const std::string base = "/log?network=Wifi&platform=Linux&version=2.0%200&build=7";
    EXPECT_EQ(support::HttpGet(server->HttpUrl(base + "&message=Open%20Rate&passkey=" + kPassKey)).status, 200);
    EXPECT_EQ(support::HttpGet(server->HttpUrl(base + "&message=Open%20Rate&passkey=" + kPassKey)).status, 200);
    // The & is sent as %26, as a bare one would end the message; the metric below shows it
    // decoded, as A&B.
    EXPECT_EQ(support::HttpGet(server->HttpUrl(base + "&message=A%26B&passkey=" + kPassKey)).status, 200);
    EXPECT_EQ(support::HttpGet(server->HttpUrl(base + "&message=NativeShare&passkey=wrong")).status, 403);
    EXPECT_EQ(support::HttpGet(server->HttpUrl(base + "&message=NativeShare")).status, 403);
    // The key is right here, so the missing message gives 400, and the refused total below stays
    // at 2, from the two 403s.
    EXPECT_EQ(support::HttpGet(server->HttpUrl(base + "&passkey=" + kPassKey)).status, 400);  // no message

    std::string metrics = support::HttpGet(server->HttpUrl("/metrics")).body;
    EXPECT_NE(metrics.find("tarabel_services_log_notes_total{message=\"Open Rate\"} 2"),
              std::string::npos)
        << metrics;
    EXPECT_NE(metrics.find("tarabel_services_log_notes_total{message=\"A&B\"} 1"),
              std::string::npos);
    // A refused note must not leave its message behind as a label.
    EXPECT_EQ(metrics.find("NativeShare"), std::string::npos);
    EXPECT_NE(metrics.find("tarabel_services_log_refused_total 2"), std::string::npos);
    EXPECT_EQ(metrics.find(kPassKey), std::string::npos);
    // Stopped first, so that the output read next also has whatever is written at shutdown.
    server->Stop();
    EXPECT_EQ(server->Output().find(kPassKey), std::string::npos) << server->Output();
}

TEST_F(UsagePages, EachAddressIsRateLimited) {
    // At 0.01 a second a request comes back only after 100 s, so the burst of 3 is all this test
    // gets.
    auto server = Start({"--services-burst", "3", "--services-per-second", "0.01"});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(support::HttpGet(server->HttpUrl("/usage")).status, 200) << i;
    EXPECT_EQ(support::HttpGet(server->HttpUrl("/usage")).status, 429);
    // Another page, but the same address and the same allowance: this is the second 429, which the
    // total below counts.
    EXPECT_EQ(support::HttpGet(server->HttpUrl("/services/top?board=wins")).status, 429);
    // The room service's own pages are not the services' to limit.
    EXPECT_EQ(support::HttpGet(server->HttpUrl("/healthz")).status, 200);
    EXPECT_NE(support::HttpGet(server->HttpUrl("/metrics")).body.find("tarabel_services_rate_limited_total 2"),
              std::string::npos);
}

}  // namespace
}  // namespace servicestest

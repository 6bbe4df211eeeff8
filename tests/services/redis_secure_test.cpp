// A cluster's Redis behind a password and TLS: the address forms a node accepts, real server
// processes reaching a real redis-server through each way of giving the password, a wrong
// password or an untrusted certificate refused and said once, and the password shown nowhere.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "board_pages.h"
#include "cluster/redis_link.h"
#include "support/http_client.h"
#include "support/processes.h"

namespace servicestest {
namespace {

namespace link = roomserver::cluster;
using support::RedisProcess;
using support::ServerProcess;

// Runs ParseRedisUrl and RedactedRedisUrl over a table of URLs. A null shown skips the redaction
// check, and the address fields are compared only for URLs that are accepted.
TEST(RedisUrl, ReadsEveryPartAndNeverRepeatsThePassword) {
    struct Case {
        const char* url;
        bool ok;
        const char* host;
        int port, db;
        const char* user;
        const char* password;
        bool tls;
        const char* shown;
    };
    // Percent escapes let a password hold the separators: p%40ss%3Aw becomes p@ss:w. The last four
    // are refused for the scheme, a missing port, a port above 65535 and a broken escape.
    const Case cases[] = {
        {"redis://h:6379", true, "h", 6379, 0, "", "", false, "redis://h:6379"},
        {"rediss://10.0.0.2:6380/3", true, "10.0.0.2", 6380, 3, "", "", true, nullptr},
        {"redis://:s3cret@h:1/2", true, "h", 1, 2, "", "s3cret", false, "redis://:***@h:1/2"},
        {"rediss://node:p%40ss%3Aw@h:7", true, "h", 7, 0, "node", "p@ss:w", true,
         "rediss://node:***@h:7"},
        {"redis://node@h:7", true, "h", 7, 0, "node", "", false, "redis://node@h:7"},
        {"redis://[::1]:7", true, "::1", 7, 0, "", "", false, nullptr},
        {"http://h:7", false, "", 0, 0, "", "", false, nullptr},
        {"redis://:s3cret@h", false, "", 0, 0, "", "", false, nullptr},
        {"redis://:s3cret@h:99999", false, "", 0, 0, "", "", false, nullptr},
        {"redis://:s3cret%zz@h:7", false, "", 0, 0, "", "", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        link::RedisAddress a;
        std::string error;
        ASSERT_EQ(link::ParseRedisUrl(c.url, a, error), c.ok) << error;
        EXPECT_EQ(error.find("s3cret"), std::string::npos) << error;
        if (c.shown) EXPECT_EQ(link::RedactedRedisUrl(c.url), c.shown);
        if (!c.ok) continue;
        EXPECT_EQ(a.host, c.host);
        EXPECT_EQ(a.port, c.port);
        EXPECT_EQ(a.db, c.db);
        EXPECT_EQ(a.user, c.user);
        EXPECT_EQ(a.password, c.password);
        EXPECT_EQ(a.tls.on, c.tls);
    }
    // A password given apart from the URL wins over the URL's.
    link::RedisAddress a;
    std::string error;
    ASSERT_TRUE(link::ParseRedisUrl("redis://:old@h:7", a, error, {"new", "/ca.pem"}));
    EXPECT_EQ(a.password, "new");
    EXPECT_EQ(a.tls.caFile, "/ca.pem");
}

// Has to be text found nowhere else, since ExpectPasswordShownNowhere takes a match in the output,
// the metrics or a command line for a leak.
const char kPassword[] = "pw-5f1e0c9a77d2";

// Pads to 32 hex digits, so SecretOf(1) is 25 zeros followed by 7150001; the buffer's 33rd char
// holds the NUL.
std::string SecretOf(int n) {
    char text[33];
    std::snprintf(text, sizeof text, "%032x", 0x7150000 + n);
    return text;
}

// No process on this machine shows the password on its command line.
bool InSomeCommandLine(const std::string& text) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        // Entries without a readable cmdline, and processes that end meanwhile, give an empty line
        // and no match. Arguments are separated by NUL bytes, so the text is found only inside a
        // single argument.
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

// Gives each test its own folder for the Redis data, the password file and the node's log.
class SecureRedis : public testing::Test {
  protected:
    // libcurl's global setup belongs before other uses of the library, so it runs once, ahead of
    // the suite's tests.
    static void SetUpTestSuite() { curl_global_init(CURL_GLOBAL_DEFAULT); }

    std::string PasswordFile(const std::string& password) {
        const std::string path = dir.path() + "/password";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a node reads it. The node has to drop the newline, and a second call in one test
        // replaces the first password.
        std::ofstream(path) << password << "\n";
        return path;
    }
    std::unique_ptr<ServerProcess> Node(const RedisProcess& redis, std::vector<std::string> more) {
        std::vector<std::string> args{"--cluster", redis.Url()};
        args.insert(args.end(), more.begin(), more.end());
        // Nodes of one test share this log path, so the tests let the first one go before they
        // start the next.
        return std::make_unique<ServerProcess>(args, dir.path() + "/node.log");
    }
    // A sign-in reaches the boards in Redis: 200, or 503 while they are out of reach.
    long SignInStatus(const ServerProcess& node) {
        return PostJson(node, "/services/signin", {{"secret", SecretOf(1)}}).status;
    }
    // Call it after a sign-in, while the node and Redis still run: by then the password has been
    // used, and /proc still lists both command lines.
    void ExpectPasswordShownNowhere(ServerProcess& node) {
        EXPECT_EQ(node.Output().find(kPassword), std::string::npos) << node.Output();
        EXPECT_EQ(support::HttpGet(node.HttpUrl("/metrics")).body.find(kPassword),
                  std::string::npos);
        EXPECT_FALSE(InSomeCommandLine(kPassword));
    }

    support::TempDir dir;
};

TEST_F(SecureRedis, TheRightPasswordFromAFileOrTheEnvironmentLetsTheNodeIn) {
    RedisProcess redis(dir.path() + "/redis", {}, {kPassword, false});
    ASSERT_TRUE(redis.ok());
    {
        auto node = Node(redis, {"--cluster-password-file", PasswordFile(kPassword)});
        ASSERT_TRUE(node->ok()) << node->Output();
        EXPECT_EQ(SignInStatus(*node), 200) << node->Output();
        ExpectPasswordShownNowhere(*node);
    }
    // The node gets its copy of the environment when it starts, so the variable can be removed
    // right after and is not inherited by later processes.
    setenv("TARABEL515_REDIS_PASSWORD", kPassword, 1);
    auto node = Node(redis, {});
    unsetenv("TARABEL515_REDIS_PASSWORD");
    ASSERT_TRUE(node->ok()) << node->Output();
    EXPECT_EQ(SignInStatus(*node), 200) << node->Output();
    ExpectPasswordShownNowhere(*node);
}

TEST_F(SecureRedis, AWrongPasswordIsRefusedSaidOnceAndTriedAgain) {
    RedisProcess redis(dir.path() + "/redis", {}, {kPassword, false});
    ASSERT_TRUE(redis.ok());
    auto node = Node(redis, {"--cluster-password-file", PasswordFile("not-the-password")});
    // A refused password does not keep the node from starting; it shows in the 503 and in the log.
    ASSERT_TRUE(node->ok()) << node->Output();
    EXPECT_EQ(SignInStatus(*node), 503);
    // Tries go on meanwhile (every second at most), but the reason is told once by each of
    // the two links, the directory's and the boards'.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_EQ(SignInStatus(*node), 503);
    const std::string out = node->Output();
    std::size_t told = 0;
    for (auto at = out.find("refused the password"); at != std::string::npos;
         at = out.find("refused the password", at + 1))
        ++told;
    // The 2.5 s wait leaves time for repeated tries, so a reason told on each would push the count
    // past 2; less than 2 means a link stayed silent.
    EXPECT_EQ(told, 2u) << out;
    EXPECT_EQ(out.find("not-the-password"), std::string::npos) << out;
}

TEST_F(SecureRedis, TlsWithThePasswordWorksAndAnUntrustedCertificateIsRefused) {
    RedisProcess redis(dir.path() + "/redis", {}, {kPassword, true});
    ASSERT_TRUE(redis.ok()) << "redis-server with TLS did not start";
    // Both nodes read this same right password, so --cluster-ca is the only difference between the
    // 200 and the 503.
    const std::string password = PasswordFile(kPassword);
    {
        auto node =
            Node(redis, {"--cluster-password-file", password, "--cluster-ca", redis.CaFile()});
        ASSERT_TRUE(node->ok()) << node->Output();
        EXPECT_EQ(SignInStatus(*node), 200) << node->Output();
        ExpectPasswordShownNowhere(*node);
    }
    // Without our CA the system's authorities do not vouch for it.
    auto node = Node(redis, {"--cluster-password-file", password});
    ASSERT_TRUE(node->ok()) << node->Output();
    EXPECT_EQ(SignInStatus(*node), 503);
    // The log has to name the certificate, since a 503 alone would fit a wrong password as well.
    EXPECT_NE(node->Output().find("certificate is not trusted"), std::string::npos)
        << node->Output();
}

}  // namespace
}  // namespace servicestest

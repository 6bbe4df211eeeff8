/*
 * Prepares cluster nodes in two forms, arguments for a child process and configs for servers
 * inside the test process, all meeting at one Redis address.
 */
#include "cluster_support.h"

namespace roomtest {

std::vector<std::string> NodeArgs(const std::string& redisUrl) {
    return {"--cluster",   redisUrl, "--messages-per-second", "1000", "--message-burst", "1000",
            "--heartbeat", "1",      "--rejoin-grace",        "0"};
}

roomserver::ServerConfig NodeConfig(const std::string& redisUrl,
                                    const roomserver::cluster::RedisSecrets& secrets) {
    roomserver::ServerConfig c = TestConfig();
    c.cluster.redisUrl = redisUrl;
    c.cluster.redisSecrets = secrets;
    // Every test client comes from 127.0.0.1, hundreds at once.
    c.limits.maxPendingPerAddress = 100000;
    // Returned by value, so a test can still change heartbeat times or seatKept before starting
    // its servers.
    return c;
}

std::vector<std::unique_ptr<TestServer>> StartNodes(
    const std::string& redisUrl, int count, const roomserver::cluster::RedisSecrets& secrets) {
    std::vector<std::unique_ptr<TestServer>> nodes;
    // A count of zero or less gives an empty vector.
    for (int i = 0; i < count; ++i)
        nodes.push_back(std::make_unique<TestServer>(NodeConfig(redisUrl, secrets)));
    return nodes;
}

support::HttpAnswer HttpGet(uint16_t port, const std::string& path) {
    return support::HttpGet("http://127.0.0.1:" + std::to_string(port) + path);
}

}  // namespace roomtest

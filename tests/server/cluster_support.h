#pragma once
// For the cluster tests: nodes in this process that share one Redis (started through
// support::RedisProcess), the arguments of a node run as a child process (for the tests that
// kill one), and GET of a path on a loopback port.
#include <memory>
#include <string>
#include <vector>

#include "support/http_client.h"
#include "support/processes.h"
#include "test_support.h"

namespace roomtest {

// What a node started through support::ServerProcess runs with: the cluster at `redisUrl`,
// generous rates, a short heartbeat, no seat hold.
std::vector<std::string> NodeArgs(const std::string& redisUrl);

// Nodes in this process sharing the directory at `redisUrl`, with its password and CA when
// it asks for them.
roomserver::ServerConfig NodeConfig(const std::string& redisUrl,
                                    const roomserver::cluster::RedisSecrets& secrets = {});
std::vector<std::unique_ptr<TestServer>> StartNodes(
    const std::string& redisUrl, int count, const roomserver::cluster::RedisSecrets& secrets = {});

// GET of a path on a loopback port: the status and body (0 and "" on failure).
support::HttpAnswer HttpGet(uint16_t port, const std::string& path);

}  // namespace roomtest

#pragma once
// How a node joins a cluster: the shared directory in Redis and the address by which clients
// reach this node. The times are fixed for a served node; a test may shorten them.
#include <chrono>
#include <string>

#include "cluster/redis_link.h"

namespace roomserver {

struct ClusterConfig {
    std::string redisUrl;           // redis[s]://[USER:PASSWORD@]HOST:PORT[/DB]; empty: no cluster
    std::string redisPasswordFile;  // --cluster-password-file
    cluster::RedisSecrets redisSecrets;  // the password and CA, resolved at start
    std::string publicUrl;  // ws://THIS-NODE:PORT/rooms, as other nodes send clients here
    std::chrono::milliseconds heartbeatTtl{10000};   // a node silent this long is dead
    std::chrono::milliseconds heartbeatEvery{2000};  // how often a node says it lives
    std::chrono::milliseconds seatKept{10000};       // a redirected client's seat waits so long
    std::chrono::milliseconds redisTimeout{1000};    // one Redis call, at most
};

}  // namespace roomserver

#pragma once
// Redis's password for a cluster node, from wherever the operator keeps it: a file
// (--cluster-password-file), the service's credential (systemd LoadCredential=redis-password),
// the environment, or the URL, in that order. Read once at start; never logged.
#include <string>

#include "cluster/cluster_config.h"

#define REDIS_PASSWORD_VARIABLE "TARABEL515_REDIS_PASSWORD"

namespace roomserver {

// Fills config.redisSecrets.password; false with a reason when a named file cannot be read or
// the URL is not one.
bool ResolveRedisSecrets(ClusterConfig& config, std::string& error);

}  // namespace roomserver

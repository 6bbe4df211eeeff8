/*
 * Settles the Redis password before the server starts, taking it from the first source that can be
 * read, and checks that the TLS options fit the URL. Without a cluster URL nothing is read or
 * checked.
 */
#include "cluster/redis_secrets.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace roomserver {

namespace {

// The file's first line, without its line end.
bool ReadPassword(const std::string& path, std::string& out) {
    std::ifstream in(path);
    if (!in) return false;
    std::getline(in, out);
    // A file saved with CRLF line ends would otherwise leave a carriage return in the password.
    if (!out.empty() && out.back() == '\r') out.pop_back();
    return true;
}

}  // namespace

bool ResolveRedisSecrets(ClusterConfig& config, std::string& error) {
    if (config.redisUrl.empty()) return true;
    cluster::RedisAddress address;
    if (!cluster::ParseRedisUrl(config.redisUrl, address, error)) return false;
    std::string& password = config.redisSecrets.password;
    // A named file that cannot be read is an error, while an unreadable service credential falls
    // through to the environment. With none of them, the password stays as it was.
    if (!config.redisPasswordFile.empty()) {
        if (!ReadPassword(config.redisPasswordFile, password)) {
            error = "cannot read the Redis password file " + config.redisPasswordFile;
            return false;
        }
    } else if (const char* credentials = std::getenv("CREDENTIALS_DIRECTORY");
               credentials &&
               ReadPassword(std::string(credentials) + "/redis-password", password)) {
    } else if (const char* variable = std::getenv(REDIS_PASSWORD_VARIABLE)) {
        password = variable;
        unsetenv(REDIS_PASSWORD_VARIABLE);  // not handed on to anything the server starts
    }
    if (!address.tls.on && !config.redisSecrets.caFile.empty()) {
        error = "--cluster-ca is for a rediss:// (TLS) cluster";
        return false;
    }
    return true;
}

}  // namespace roomserver

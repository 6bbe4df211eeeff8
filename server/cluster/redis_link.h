#pragma once
// One blocking connection to Redis, used only from the thread that owns it, with timeouts so
// a dead server cannot hold that thread long; plain or TLS (rediss://), logged in with a
// password when Redis asks for one. hiredis parses the replies and writes the commands.
// Scripts are sent by their digest and loaded again when the server has forgotten them.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "cluster/redis_socket.h"

struct redisReader;
struct redisReply;

namespace roomserver::cluster {

// What a node knows of its Redis beyond the URL: the password when it is kept out of the URL
// (read from a file or the environment, so it stays out of the process list) and the CA that
// signs a rediss:// server's certificate.
struct RedisSecrets {
    std::string password;
    std::string caFile;
};

// redis[s]://[[USER]:PASSWORD@]HOST:PORT[/DB]
struct RedisAddress {
    std::string host = "127.0.0.1";
    int port = 6379;
    int db = 0;
    std::string user;      // empty: Redis's default user
    std::string password;  // empty: no AUTH
    TlsOptions tls;
};
// The URL's parts, then `secrets` where they are given (a password there wins over the URL's).
// Errors never repeat the password.
bool ParseRedisUrl(const std::string& url, RedisAddress& out, std::string& error,
                   const RedisSecrets& secrets = {});
// The URL as it may be logged or shown: any password replaced by "***".
std::string RedactedRedisUrl(const std::string& url);

struct ReplyFree {
    void operator()(redisReply* r) const;
};
using Reply = std::unique_ptr<redisReply, ReplyFree>;

class RedisLink {
  public:
    RedisLink() = default;
    ~RedisLink();
    RedisLink(const RedisLink&) = delete;
    RedisLink& operator=(const RedisLink&) = delete;

    bool Open(const RedisAddress& address, std::chrono::milliseconds timeout, std::string& error);
    void Close();
    bool ok() const { return socket_.open(); }
    const std::string& error() const { return error_; }

    // A command; null when the connection failed (it is then closed, and error() says why).
    // An error reply from Redis is a reply, not a failure.
    Reply Command(const std::vector<std::string>& args);
    Reply Script(const std::string& source, const std::vector<std::string>& keys,
                 const std::vector<std::string>& args);

  private:
    Reply Fail(std::string why);  // closes, keeps why, null

    RedisSocket socket_;
    redisReader* reader_ = nullptr;
    std::string error_;
};

// Reading replies.
bool IsError(const redisReply* r);
std::string Text(const redisReply* r);   // string or status; "" otherwise
long long Integer(const redisReply* r);  // integer, or a string holding one; 0 otherwise
std::size_t Elements(const redisReply* r);
const redisReply* Element(const redisReply* r, std::size_t i);

}  // namespace roomserver::cluster

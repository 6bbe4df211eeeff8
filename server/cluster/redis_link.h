#pragma once
// One blocking connection to Redis (hiredis), used only from the directory's own thread, with
// timeouts so a dead server cannot hold that thread long. Scripts are sent by their digest and
// loaded again when the server has forgotten them (after a restart).
#include <chrono>
#include <memory>
#include <string>
#include <vector>

struct redisContext;
struct redisReply;

namespace roomserver::cluster {

// redis://HOST:PORT[/DB]
struct RedisAddress {
    std::string host = "127.0.0.1";
    int port = 6379;
    int db = 0;
};
bool ParseRedisUrl(const std::string& url, RedisAddress& out, std::string& error);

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
    bool ok() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }

    // A command; null when the connection failed (it is then closed, and error() says why).
    // An error reply from Redis is a reply, not a failure.
    Reply Command(const std::vector<std::string>& args);
    Reply Script(const std::string& source, const std::vector<std::string>& keys,
                 const std::vector<std::string>& args);

  private:
    redisContext* context_ = nullptr;
    std::string error_;
};

// Reading replies.
bool IsError(const redisReply* r);
std::string Text(const redisReply* r);   // string or status; "" otherwise
long long Integer(const redisReply* r);  // integer, or a string holding one; 0 otherwise
std::size_t Elements(const redisReply* r);
const redisReply* Element(const redisReply* r, std::size_t i);

}  // namespace roomserver::cluster

#pragma once
// The boards of a cluster, shared by every node in one Redis: the players by the hash of their
// secret, the three boards as sorted sets. Every call is one Lua script or two (a post reads,
// decides by the bounded-rate rule here, then stores only if nothing changed meanwhile), so two
// nodes posting at once never lose or double a post.
//
// The calls block on Redis (each at most `timeout`), so they run on a worker thread of the
// services, never on the server's loop. While Redis is out of reach every call answers
// Unreachable at once, and the store tries again after a pause that grows to a second.
// Every call may safely be made twice: a sign-in finds the player the first made, and posts
// carry the whole counter, not a step.
#include <chrono>
#include <string>
#include <vector>

#include "board_store.h"
#include "cluster/redis_link.h"

namespace services {

class RedisStore final : public BoardStore {
  public:
    RedisStore(std::string url, ScoreRule rule, std::chrono::milliseconds timeout,
               roomserver::cluster::RedisSecrets secrets = {});
    // False with a reason when the address cannot be used; an unreachable Redis is no error.
    bool Configure(std::string& error);

    // On the worker thread only. Connect() only reaches Redis (the calls do it too).
    void Connect() { EnsureLink(); }
    SignInResult SignIn(const SecretHash& hash, const std::optional<std::string>& name,
                        double now) override;
    PostResult Post(const SecretHash& hash, Board board, int64_t score, double now) override;
    RowResult PlayerRow(const SecretHash& hash, Board board) override;
    TopResult Top(Board board, int count) override;

    static std::string PlayerKey(const SecretHash& hash);
    static std::string BoardKey(Board board);

  private:
    using Reply = roomserver::cluster::Reply;

    bool EnsureLink();
    void Pause();        // no new try before a pause that doubles, up to a second
    void CheckServer();  // the layout's version, and whether Redis keeps its data
    // The script's reply; null with `failure` set when Redis is out of reach or refused.
    Reply Run(const char* script, const std::vector<std::string>& keys,
              const std::vector<std::string>& args, StoreStatus& failure);

    std::string url_;
    std::string shownUrl_;  // without its password, for the log
    roomserver::cluster::RedisSecrets secrets_;
    ScoreRule rule_;
    std::chrono::milliseconds timeout_;
    roomserver::cluster::RedisAddress address_;
    roomserver::cluster::RedisLink link_;
    std::chrono::steady_clock::time_point nextTry_{};
    std::chrono::milliseconds pause_{100};
    bool everUp_ = false, down_ = false;
    bool newerLayout_ = false;   // written by a newer server: read nothing, write nothing
    bool toldSettings_ = false;  // persistence and eviction, checked once
    std::string lastRefusal_;    // the error reply last logged
};

}  // namespace services

#pragma once
// The directory shared by every node of a cluster, kept in Redis. Each node publishes its own
// rooms' lobby entries and a heartbeat; lists, random joins and joins by name read the entries
// of every live node, and seats are taken by Lua scripts that Redis runs one at a time.
//
// Redis is reached from one thread of the directory's own, never from the server's loop: the
// loop queues a job and goes on; the answer is posted back to the loop. While Redis cannot be
// reached the directory says it is down (Up() false), the hub serves this node's rooms alone,
// and the directory reconnects with a growing pause, then publishes every room it holds again.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cluster/cluster_config.h"
#include "cluster/directory.h"
#include "cluster/redis_link.h"
#include "service_limits.h"

namespace roomserver {

class RedisDirectory final : public Directory {
  public:
    // `post` runs a function on the server's loop thread.
    using Post = std::function<void(std::function<void()>)>;

    RedisDirectory(ClusterConfig config, Post post);
    ~RedisDirectory() override;
    // False with a reason when the configuration cannot work (a bad address); an unreachable
    // Redis is not an error: the node starts alone and keeps trying.
    bool Start(std::string& error);
    // Takes this node's rooms and heartbeat out of the directory, then ends the thread.
    void Stop();

    void List(Realm& realm, const RealmKey& key, const Lobby& lobby,
              std::shared_ptr<const Filter> filter, uint64_t budget, std::size_t max,
              Done<Listing> done) override;
    void JoinRandom(Realm& realm, const RealmKey& key, const Lobby& lobby,
                    std::shared_ptr<const Filter> filter, uint64_t budget,
                    Done<Seat> done) override;
    void Join(Realm& realm, const RealmKey& key, const std::string& name,
              const std::string& reservation, Done<Seat> done) override;
    void Create(Realm& realm, const RealmKey& key, const EntryUpdate& entry,
                Done<Seat> done) override;
    void Update(const RealmKey& key, const EntryUpdate& entry) override;
    void Remove(const RealmKey& key, const std::string& name, const Lobby& lobby) override;
    bool Up() const override { return up_.load(std::memory_order_acquire); }

    // False once Redis has been out of reach for longer than a heartbeat lives.
    bool Healthy() const;
    const std::string& NodeId() const { return nodeId_; }
    // The cluster's lines for GET /metrics.
    std::string MetricsText() const;

  private:
    struct Own {
        RealmKey key;
        EntryUpdate entry;
    };
    struct Entry;  // one fetched lobby entry

    // --- on the directory's thread ---
    void Loop();
    void Queue(std::function<void()> job);
    bool EnsureLink();
    void LinkLost();
    void Beat();
    void PublishAll();
    bool Publish(const Own& own, const char* mode);
    bool Withdraw(const Own& own);  // false when Redis was out of reach
    cluster::Reply Script(const char* source, const std::vector<std::string>& keys,
                          const std::vector<std::string>& args);
    template <class Visit>
    bool Walk(const std::string& zset, const RealmKey& key, const Filter& filter, uint64_t budget,
              WalkCost& cost, Visit visit);
    Seat Claim(const RealmKey& key, const std::string& name);
    // The oldest free seat of a lobby, or a new room of this node made for the client.
    Seat AnySeat(const RealmKey& key, const Lobby& lobby);
    // The oldest free seat of a lobby that matches; code NoMatchFound when there is none.
    Seat FindSeat(const RealmKey& key, const Lobby& lobby, const Filter& filter, uint64_t budget);
    std::string Token();
    template <class T>
    void Answer(Done<T>& done, T value);

    ClusterConfig config_;
    Post post_;
    cluster::RedisAddress address_;
    std::string shownUrl_;       // the URL without its password, for the log
    std::string lastOpenError_;  // the reason last logged for not reaching Redis
    std::string nodeId_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;

    // Owned by the directory's thread.
    cluster::RedisLink link_;
    std::map<std::string, Own> own_;  // this node's rooms, to publish again after a loss
    std::vector<Own> gone_;           // rooms that ended while Redis was out of reach
    Clock::time_point nextBeat_{}, nextTry_{};
    std::chrono::milliseconds backoff_{100};
    std::mt19937_64 rng_;

    std::atomic<bool> up_{false};
    std::atomic<int64_t> downSinceMs_{0};  // steady clock; 0 while up
    std::atomic<int64_t> rttMicros_{0};
    std::atomic<uint64_t> registered_{0}, calls_{0}, losses_{0};
};

}  // namespace roomserver

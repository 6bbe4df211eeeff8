/*
 * Keeps this node's rooms published in Redis from one background thread and survives the loss of
 * the link. Callers queue jobs; the thread runs them in order, and between them renews the
 * heartbeat or tries to connect again. `own_` holds what should be published whether or not Redis
 * can be reached, and `gone_` the withdrawals that did not get through, so a new link can be
 * brought up to date from the two. After Start has launched the thread, the link and both
 * collections are its alone; other threads see only the atomics.
 */
#include "cluster/redis_directory.h"

#include <cstdio>
#include <sstream>

#include "cluster/redis_keys.h"
#include "cluster/redis_scripts.h"
#include "platform/room/wire.h"

namespace roomserver {

using cluster::Keys;
using cluster::Reply;
namespace wire = platform::room::wire;

namespace {

constexpr std::chrono::milliseconds kLongestPause{5000};

int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
        .count();
}

}  // namespace

RedisDirectory::RedisDirectory(ClusterConfig config, Post post)
    : config_(std::move(config)), post_(std::move(post)), rng_(std::random_device{}()) {
    // The id is the first twelve hex digits of a token, and names this node in its heartbeat key
    // and in the scripts' arguments.
    nodeId_ = Token().substr(0, 12);
}

RedisDirectory::~RedisDirectory() {
    Stop();
}

// Fails only on a bad URL or a missing public address. An unreachable Redis still gives true: the
// node starts alone and the thread goes on trying.
bool RedisDirectory::Start(std::string& error) {
    if (!cluster::ParseRedisUrl(config_.redisUrl, address_, error, config_.redisSecrets))
        return false;
    shownUrl_ = cluster::RedactedRedisUrl(config_.redisUrl);
    if (config_.publicUrl.empty()) {
        error = "a cluster node needs --public-url, the address clients reach it by";
        return false;
    }
    // Set before the first try, so that the time alone and the grace period in Healthy both count
    // from the start.
    downSinceMs_ = SteadyMs();
    // The first try is made here, before the server serves, so a node whose Redis is up
    // starts in the cluster; later tries are the thread's.
    EnsureLink();
    thread_ = std::thread([this] { Loop(); });
    return true;
}

void RedisDirectory::Stop() {
    // Makes a second Stop, such as the destructor's after an explicit one, do nothing, and
    // likewise a Stop after a failed Start.
    if (!thread_.joinable()) return;
    // Run as a job, so that what was queued earlier is done first and the link is still used by
    // one thread only. Loop holds no lock while it runs jobs, so the job can take `mutex_` itself.
    Queue([this] {
        // Leaving on purpose: the rooms go from every lobby at once, not when the heartbeat ends.
        if (link_.ok()) {
            for (const auto& [k, own] : own_) Withdraw(own);
            link_.Command({"DEL", Keys::NodePrefix() + nodeId_});
        }
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    });
    thread_.join();
}

// Zero means the directory is reached. An outage is tolerated for one heartbeat lifetime: with the
// default 10000 ms, a node cut off for 9 s is healthy and one cut off for 11 s is not.
bool RedisDirectory::Healthy() const {
    int64_t since = downSinceMs_.load();
    return since == 0 || SteadyMs() - since <= config_.heartbeatTtl.count();
}

void RedisDirectory::Queue(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

template <class T>
void RedisDirectory::Answer(Done<T>& done, T value) {
    // Hands the result over through `post_` instead of calling `done` on this thread. Both are
    // moved away, so a callback can be answered once.
    post_([done = std::move(done), value = std::move(value)]() mutable { done(std::move(value)); });
}
// The template's body is in this file, so the types it is used with elsewhere must be instantiated
// here.
template void RedisDirectory::Answer<Seat>(Done<Seat>&, Seat);
template void RedisDirectory::Answer<Listing>(Done<Listing>&, Listing);

std::string RedisDirectory::Token() {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (int part = 0; part < 2; ++part) {
        uint64_t bits = rng_();
        // Takes the lowest four bits first: bits ending in 0x2f give "f2". Two rounds of 16 make
        // 32 digits.
        for (int i = 0; i < 16; ++i, bits >>= 4) out += hex[bits & 15];
    }
    return out;
}

// --- the directory's thread ---

void RedisDirectory::Loop() {
    for (;;) {
        std::deque<std::function<void()>> batch;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (stopping_) break;
            // Sleeps until the next thing due: a heartbeat while linked, a new try while not. A
            // queued job ends the wait early, but EnsureLink still refuses to connect before
            // `nextTry_`.
            auto until = link_.ok() ? nextBeat_ : nextTry_;
            wake_.wait_until(lock, until, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_ && jobs_.empty()) break;
            // The whole queue is taken under the lock and run without it, so callers of Queue do
            // not wait for Redis.
            batch.swap(jobs_);
        }
        EnsureLink();
        for (auto& job : batch) job();
        if (link_.ok() && Clock::now() >= nextBeat_) Beat();
    }
    link_.Close();
}

bool RedisDirectory::EnsureLink() {
    if (link_.ok()) return true;
    if (Clock::now() < nextTry_) return false;
    std::string error;
    if (!link_.Open(address_, config_.redisTimeout, error)) {
        // Once a reason: a wrong password or an unreachable Redis is one line, not one a try.
        if (error != lastOpenError_)
            std::fprintf(stderr,
                         "tarabel515-server: cannot reach the directory %s (%s); trying again\n",
                         shownUrl_.c_str(), error.c_str());
        lastOpenError_ = error;
        // The pause is used before it is doubled: from 100 ms the waits are 100, 200, 400, 800,
        // 1600, 3200 and then 5000 ms each time.
        nextTry_ = Clock::now() + backoff_;
        backoff_ = std::min(backoff_ * 2, kLongestPause);
        return false;
    }
    backoff_ = std::chrono::milliseconds(100);
    lastOpenError_.clear();
    // The order matters: the heartbeat key is written before any room that names this node, and
    // `up_` is set last, so nobody is told the directory is up until this node's rooms are in it.
    // Either step may lose the link again, hence the checks.
    Beat();
    if (!link_.ok()) return false;
    PublishAll();
    if (!link_.ok()) return false;
    int64_t since = downSinceMs_.exchange(0);
    std::fprintf(stderr,
                 "tarabel515-server: directory %s reached (node %s, %zu rooms published, "
                 "after %.1f s alone)\n",
                 shownUrl_.c_str(), nodeId_.c_str(), own_.size(),
                 since ? (SteadyMs() - since) / 1000.0 : 0.0);
    up_.store(true, std::memory_order_release);
    return true;
}

void RedisDirectory::LinkLost() {
    // Keeps the start of an outage already running. A link that fails before `up_` was set is
    // neither counted nor logged as a loss.
    if (downSinceMs_.load() == 0) downSinceMs_ = SteadyMs();
    if (up_.exchange(false)) {
        losses_.fetch_add(1, std::memory_order_relaxed);
        std::fprintf(stderr,
                     "tarabel515-server: lost the directory %s (%s); serving this node's rooms "
                     "alone and trying again\n",
                     shownUrl_.c_str(), link_.error().c_str());
    }
    link_.Close();
    nextTry_ = Clock::now() + backoff_;
}

// Null means that no answer came and the link is down; an error from the script is logged and
// returned as a reply. Callers rely on the difference to decide what to repeat.
cluster::Reply RedisDirectory::Script(const char* source, const std::vector<std::string>& keys,
                                      const std::vector<std::string>& args) {
    if (!link_.ok()) return nullptr;
    calls_.fetch_add(1, std::memory_order_relaxed);
    Reply r = link_.Script(source, keys, args);
    if (!r) LinkLost();
    if (r && cluster::IsError(r.get()))
        std::fprintf(stderr, "tarabel515-server: directory script failed: %s\n",
                     cluster::Text(r.get()).c_str());
    return r;
}

void RedisDirectory::Beat() {
    auto start = Clock::now();
    calls_.fetch_add(1, std::memory_order_relaxed);
    // The key expires by itself unless renewed. By default it lives 10 s and is rewritten about
    // every 2 s, so a few late beats do not make the node look dead.
    Reply r = link_.Command({"SET", Keys::NodePrefix() + nodeId_, config_.publicUrl, "PX",
                             std::to_string(config_.heartbeatTtl.count())});
    if (!r) return LinkLost();
    rttMicros_ =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    nextBeat_ = Clock::now() + config_.heartbeatEvery;
}

// False means either that the link was lost or that the script did not accept the room; the caller
// tells them apart by `link_.ok()`.
bool RedisDirectory::Publish(const Own& own, const char* mode) {
    const EntryUpdate& e = own.entry;
    Reply r =
        Script(cluster::scripts::kPublish,
               {Keys::RoomKey(own.key, e.name), Keys::LobbyKey(own.key, e.lobby),
                Keys::WaitingKey(own.key, e.lobby)},
               {nodeId_, config_.publicUrl, Keys::NodePrefix(), e.open ? "1" : "0",
                e.visible ? "1" : "0", std::to_string(e.players), std::to_string(e.maxPlayers),
                wire::Dump(wire::Encode(e.visibleProperties)), e.name, mode});
    return r && cluster::Integer(r.get()) == 1;
}

void RedisDirectory::PublishAll() {
    // What ended meanwhile goes first, unless it was made again since.
    for (const Own& gone : gone_) {
        if (!own_.count(Keys::Own(gone.key, gone.entry.name)) && !Withdraw(gone)) return;
    }
    // Reached only when every withdrawal was answered. If the link drops midway the list stays
    // whole and the next link goes through it again.
    gone_.clear();
    for (const auto& [k, own] : own_) {
        if (!Publish(own, "update") && link_.ok())
            std::fprintf(stderr,
                         "tarabel515-server: room \"%s\" is held by another node now; it stays "
                         "here, out of the lobbies\n",
                         own.entry.name.c_str());
        if (!link_.ok()) return;
    }
}

// --- what the hub asks that needs no answer ---

void RedisDirectory::Update(const RealmKey& key, const EntryUpdate& entry) {
    Queue([this, own = Own{key, entry}] {
        Own& mine = own_[Keys::Own(own.key, own.entry.name)];
        bool same = mine.entry == own.entry;  // as its creation wrote it, often
        // Stored even while the link is down, so PublishAll later sends the latest state. An
        // unchanged entry costs no call.
        mine = own;
        registered_ = own_.size();
        if (link_.ok() && !same) Publish(mine, "update");
    });
}

void RedisDirectory::Remove(const RealmKey& key, const std::string& name, const Lobby& lobby) {
    Queue([this, key, name, lobby] {
        // Forgotten before the withdrawal, so a new link cannot publish the room again.
        own_.erase(Keys::Own(key, name));
        registered_ = own_.size();
        // Withdraw reads only the key, name and lobby; the other values are fillers.
        Own gone{key, EntryUpdate{name, lobby, true, true, 0, 0, {}}};
        if (!Withdraw(gone)) gone_.push_back(std::move(gone));
    });
}

bool RedisDirectory::Withdraw(const Own& own) {
    const EntryUpdate& e = own.entry;
    // Any reply counts as done, so only a lost link makes Remove keep the room for later.
    return Script(cluster::scripts::kRemove,
                  {Keys::RoomKey(own.key, e.name), Keys::LobbyKey(own.key, e.lobby),
                   Keys::WaitingKey(own.key, e.lobby), Keys::SeatsKey(own.key, e.name)},
                  {nodeId_, e.name}) != nullptr;
}

std::string RedisDirectory::MetricsText() const {
    std::ostringstream out;
    out << "# HELP tarabel_cluster_node This node's id in the cluster.\n"
        << "# TYPE tarabel_cluster_node gauge\n"
        << "tarabel_cluster_node{node=\"" << nodeId_ << "\",url=\"" << config_.publicUrl
        << "\"} 1\n"
        << "# HELP tarabel_cluster_registered_rooms This node's rooms in the directory.\n"
        << "# TYPE tarabel_cluster_registered_rooms gauge\n"
        << "tarabel_cluster_registered_rooms " << registered_.load() << '\n'
        << "# HELP tarabel_cluster_redis_up 1 while the directory is reached.\n"
        << "# TYPE tarabel_cluster_redis_up gauge\n"
        << "tarabel_cluster_redis_up " << (Up() ? 1 : 0) << '\n'
        << "# HELP tarabel_cluster_redis_rtt_seconds The last heartbeat's round trip to Redis.\n"
        << "# TYPE tarabel_cluster_redis_rtt_seconds gauge\n"
        << "tarabel_cluster_redis_rtt_seconds " << rttMicros_.load() / 1e6 << '\n'
        << "# HELP tarabel_cluster_redis_calls_total Calls made to Redis.\n"
        << "# TYPE tarabel_cluster_redis_calls_total counter\n"
        << "tarabel_cluster_redis_calls_total " << calls_.load() << '\n'
        << "# HELP tarabel_cluster_redis_losses_total Times the directory was lost.\n"
        << "# TYPE tarabel_cluster_redis_losses_total counter\n"
        << "tarabel_cluster_redis_losses_total " << losses_.load() << '\n';
    return out.str();
}

}  // namespace roomserver

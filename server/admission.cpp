/*
 * Decides whether a new socket may stay and keeps the counts that decision rests on. Admit tests
 * the per-address limits, then the total, and returns a Ticket that gives its counts back when
 * released or destroyed. An admitted ticket also waits in a linked list, oldest first, until
 * Connected takes it out or Sweep finds it past a deadline that shrinks as the server fills.
 */
#include "admission.h"

#include <dirent.h>
#include <sys/resource.h>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace roomserver {

std::size_t ConnectionLimitFor(std::size_t wanted, std::size_t openFileLimit,
                               std::size_t openDescriptors) {
    std::size_t kept = openDescriptors + kReserveDescriptors;
    // Compared before subtracting because the sizes are unsigned. With 1024 files allowed, 100
    // kept back and 5000 wanted the result is 924; with fewer files than are kept back it is 1,
    // never 0.
    std::size_t allowed = openFileLimit > kept ? openFileLimit - kept : 1;
    return std::max<std::size_t>(1, std::min(wanted, allowed));
}

std::size_t OpenFileLimit() {
    rlimit rl{};
    if (getrlimit(RLIMIT_NOFILE, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY) return 1 << 20;
    return static_cast<std::size_t>(rl.rlim_cur);
}

std::size_t OpenDescriptors() {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return 16;
    std::size_t n = 0;
    while (dirent* e = readdir(dir)) n += e->d_name[0] != '.';
    closedir(dir);
    return n > 0 ? n - 1 : 0;  // less the directory's own descriptor
}

// Allocated apart from the ticket, so the list pointers stay valid when the ticket is moved.
struct Admission::Ticket::Node {
    Address address{};
    Clock::time_point accepted{};
    std::function<void()> expire;
    bool linked = false;
    Node* prev = nullptr;
    Node* next = nullptr;
};

Admission::Ticket::Ticket(Ticket&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)),
      verdict_(other.verdict_),
      node_(std::move(other.node_)) {}

Admission::Ticket& Admission::Ticket::operator=(Ticket&& other) noexcept {
    if (this != &other) {
        Release();
        owner_ = std::exchange(other.owner_, nullptr);
        verdict_ = other.verdict_;
        node_ = std::move(other.node_);
    }
    return *this;
}

Admission::Ticket::~Ticket() {
    Release();
}

Admission::Address Admission::Ticket::address() const {
    return node_ ? node_->address : Address{};
}

bool Admission::Ticket::pending() const {
    return node_ && node_->linked;
}

void Admission::Ticket::Connected() {
    // Only the pending place is given up; the socket stays counted, in total and for its address,
    // until Release.
    if (owner_ && pending()) owner_->Unlink(*node_);
}

void Admission::Ticket::OnExpire(std::function<void()> expire) {
    if (node_) node_->expire = std::move(expire);
}

void Admission::Ticket::Release() {
    // A null owner_ marks a refused, moved-from or already released ticket, which has nothing to
    // give back.
    if (!owner_) return;
    if (pending()) owner_->Unlink(*node_);
    if (verdict_ == Verdict::Admit) {
        --owner_->sockets_;
        auto it = owner_->socketsByAddress_.find(node_->address);
        if (it != owner_->socketsByAddress_.end() && --it->second == 0)
            owner_->socketsByAddress_.erase(it);
    }
    if (verdict_ == Verdict::Overflow) --owner_->overflow_;
    owner_ = nullptr;
    node_.reset();
}

std::size_t Admission::SocketsOf(const Address& a) const {
    auto it = socketsByAddress_.find(a);
    return it == socketsByAddress_.end() ? 0 : it->second;
}

Admission::Admission(std::size_t connectionLimit, const Limits& limits, Metrics& metrics)
    : limit_(connectionLimit), limits_(limits), metrics_(metrics) {
    metrics_.connectionLimit.store(limit_, std::memory_order_relaxed);
}

Admission::~Admission() {
    // Tickets that outlive the admission must not reach back into it.
    while (oldest_) Unlink(*oldest_);
}

Admission::Ticket Admission::Admit(const Address& from, Clock::time_point now) {
    Ticket t;
    auto it = pendingByAddress_.find(from);
    if (it != pendingByAddress_.end() && it->second >= limits_.maxPendingPerAddress) {
        t.verdict_ = Verdict::AddressCap;
        return t;  // nothing held
    }
    if (!limits_.trusted.Has(from)) {
        std::size_t held = SocketsOf(from);
        bool nearFull = static_cast<double>(sockets_) >= kNearFull * static_cast<double>(limit_);
        // held counts the address's admitted sockets, pending or connected; once the server is
        // nearly full, kNearFullPerAddress of them are enough to refuse another.
        if (held >= limits_.maxConnectionsPerAddress || (nearFull && held >= kNearFullPerAddress)) {
            t.verdict_ = Verdict::AddressShare;
            return t;
        }
    }
    if (sockets_ >= limit_) {
        if (overflow_ >= kOverflowSessions) return t;  // Full
        // An overflow ticket gets no node: it counts in overflow_ alone, never enters the pending
        // list, and OnExpire ignores it.
        t.owner_ = this;
        ++overflow_;
        t.verdict_ = Verdict::Overflow;
        return t;
    }
    t.owner_ = this;
    ++sockets_;
    t.verdict_ = Verdict::Admit;
    t.node_ = std::make_unique<Ticket::Node>();
    Ticket::Node& n = *t.node_;
    n.address = from;
    n.accepted = now;
    n.linked = true;
    // Appending at the newest end keeps the list in order of acceptance as long as now does not go
    // backwards; Sweep relies on that to stop at the first entry still in time.
    n.prev = newest_;
    (newest_ ? newest_->next : oldest_) = &n;
    newest_ = &n;
    ++pendingCount_;
    ++pendingByAddress_[from];
    ++socketsByAddress_[from];
    return t;
}

void Admission::Unlink(Ticket::Node& n) {
    if (!n.linked) return;
    (n.prev ? n.prev->next : oldest_) = n.next;
    (n.next ? n.next->prev : newest_) = n.prev;
    n.prev = n.next = nullptr;
    n.linked = false;
    --pendingCount_;
    auto it = pendingByAddress_.find(n.address);
    if (it != pendingByAddress_.end() && --it->second == 0) pendingByAddress_.erase(it);
}

std::chrono::milliseconds Admission::Deadline() const {
    // Linear from the full time when empty to the short one at 90% of the limit and beyond.
    double fill = static_cast<double>(sockets_) / static_cast<double>(limit_);
    // With 10 s when empty and 2 s when full, 45 sockets of 100 give fill 0.45, left 0.5 and a
    // deadline of 6 s; from 90 sockets on it is 2 s.
    double left = std::max(0.0, 1.0 - fill / 0.9);
    auto full = limits_.connectTimeoutFull, empty = limits_.connectTimeout;
    if (empty < full) empty = full;
    return full + std::chrono::duration_cast<std::chrono::milliseconds>((empty - full) * left);
}

void Admission::Sweep(Clock::time_point now) {
    auto deadline = Deadline();
    std::vector<std::function<void()>> expired;
    while (oldest_ && now - oldest_->accepted > deadline) {
        Ticket::Node& n = *oldest_;
        Unlink(n);
        metrics_.pendingExpired.fetch_add(1, std::memory_order_relaxed);
        // Moved out of the node because running an expiry may destroy the ticket, node and all.
        // The socket itself still counts until its ticket is released.
        if (n.expire) expired.push_back(std::move(n.expire));
    }
    // After the list is settled: an expiry may close its session and drop its ticket.
    for (auto& e : expired) e();
}

}  // namespace roomserver

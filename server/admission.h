#pragma once
// Who gets a descriptor: every accepted socket holds a ticket until it closes. The connection
// limit follows the open-file limit the process really has, less a reserve for the listener,
// files, metrics and a few short-lived sessions that answer `server_full`, so a newcomer at
// the limit is told so at once instead of waiting in the listen backlog. Until a connection
// has sent "connect" it is pending: it has a deadline that shrinks as the server fills, and
// one address may hold only so many pending connections. One address may hold only so many
// connections in all, and near the limit only a few: the last places go to other addresses.
// Trusted addresses (loopback by default) are exempt from both. Runs on the loop thread.
#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "metrics.h"
#include "service_limits.h"

namespace roomserver {

// Descriptors kept out of the connection limit: kOverflowSessions of them tell newcomers
// `server_full` over the WebSocket, kQuickAnswers more with a fixed HTTP 503 when those are
// busy, and the rest serve the listener, files and the spare.
inline constexpr std::size_t kOverflowSessions = 16;
inline constexpr std::size_t kQuickAnswers = 64;
inline constexpr std::size_t kReserveDescriptors = kOverflowSessions + kQuickAnswers + 16;

// The connection limit the open-file limit allows: min(wanted, limit - open - reserve).
std::size_t ConnectionLimitFor(std::size_t wanted, std::size_t openFileLimit,
                               std::size_t openDescriptors);
// This process's open-file limit and the descriptors it holds now.
std::size_t OpenFileLimit();
std::size_t OpenDescriptors();

class Admission {
  public:
    // How a newcomer is served: as a client; told `server_full` by an overflow session; or
    // refused at once with a fixed answer and a close, when even those are busy (Full), its
    // address holds too many pending connections (AddressCap) or too many in all (AddressShare).
    enum class Verdict { Admit, Overflow, Full, AddressCap, AddressShare };
    using Address = roomserver::Address;
    // Near the limit (this share of it) an address that holds this many gets no more.
    static constexpr double kNearFull = 0.9;
    static constexpr std::size_t kNearFullPerAddress = 8;

    class Ticket {
      public:
        Ticket() = default;
        Ticket(Ticket&& other) noexcept;
        Ticket& operator=(Ticket&& other) noexcept;
        ~Ticket();

        Verdict verdict() const { return verdict_; }
        Address address() const;  // of an admitted connection
        // The connection sent "connect": no deadline, and its address may bring another.
        void Connected();
        bool pending() const;
        // Called (once) when the deadline passes while pending. Replaces an earlier one.
        void OnExpire(std::function<void()> expire);

      private:
        friend class Admission;
        struct Node;
        void Release();
        Admission* owner_ = nullptr;
        Verdict verdict_ = Verdict::Full;
        std::unique_ptr<Node> node_;
    };

    Admission(std::size_t connectionLimit, const Limits& limits, Metrics& metrics);
    ~Admission();
    Admission(const Admission&) = delete;
    Admission& operator=(const Admission&) = delete;

    Ticket Admit(const Address& from, Clock::time_point now);
    // The time a newcomer has from accept to "connect" now.
    std::chrono::milliseconds Deadline() const;
    // Expires pending connections older than the deadline; call a few times a second.
    void Sweep(Clock::time_point now);

    std::size_t limit() const { return limit_; }
    std::size_t sockets() const { return sockets_; }
    std::size_t pending() const { return pendingCount_; }
    std::size_t SocketsOf(const Address& a) const;

  private:
    void Unlink(Ticket::Node& node);

    std::size_t limit_;
    const Limits& limits_;
    Metrics& metrics_;
    std::size_t sockets_ = 0, overflow_ = 0, pendingCount_ = 0;
    Ticket::Node* oldest_ = nullptr;  // pending connections, oldest first
    Ticket::Node* newest_ = nullptr;
    std::unordered_map<Address, std::size_t, AddressHash> pendingByAddress_;
    std::unordered_map<Address, std::size_t, AddressHash> socketsByAddress_;
};

}  // namespace roomserver

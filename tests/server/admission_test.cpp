// Admission: the connection limit the descriptors allow, the overflow that answers newcomers at
// the limit, the per-address cap on pending connections and their shrinking deadline.
#include "admission.h"

#include <gtest/gtest.h>

#include <vector>

namespace roomtest {
namespace {

using roomserver::Admission;
using Verdict = Admission::Verdict;
using namespace std::chrono_literals;

Admission::Address Addr(unsigned char last) {
    Admission::Address a{};
    a[10] = a[11] = 0xff;
    a[12] = 127;
    a[15] = last;
    return a;
}

TEST(Admission, TheLimitFollowsTheDescriptors) {
    EXPECT_EQ(roomserver::ConnectionLimitFor(25000, 20000, 10),
              20000u - 10 - roomserver::kReserveDescriptors);
    EXPECT_EQ(roomserver::ConnectionLimitFor(100, 20000, 10), 100u);
    EXPECT_EQ(roomserver::ConnectionLimitFor(100, 20, 10), 1u);  // never zero
    EXPECT_GT(roomserver::OpenDescriptors(), 2u);                // at least stdin, out and err
}

TEST(Admission, AtTheLimitNewcomersOverflowThenAreRefused) {
    roomserver::Limits limits;
    limits.maxPendingPerAddress = 1000;
    roomserver::Metrics metrics;
    Admission a(4, limits, metrics);
    auto now = roomserver::Clock::now();
    std::vector<Admission::Ticket> held;
    for (int i = 0; i < 4; ++i) held.push_back(a.Admit(Addr(1), now));
    for (auto& t : held) EXPECT_EQ(t.verdict(), Verdict::Admit);
    for (std::size_t i = 0; i < roomserver::kOverflowSessions; ++i) {
        held.push_back(a.Admit(Addr(1), now));
        EXPECT_EQ(held.back().verdict(), Verdict::Overflow);
    }
    EXPECT_EQ(a.Admit(Addr(1), now).verdict(), Verdict::Full);
    held.erase(held.begin());  // a client leaves: its place is free again
    EXPECT_EQ(a.sockets(), 3u);
    held.push_back(a.Admit(Addr(1), now));
    EXPECT_EQ(held.back().verdict(), Verdict::Admit);
    EXPECT_EQ(a.sockets(), 4u);
}

TEST(Admission, OneAddressMayHoldOnlySoManyPendingConnections) {
    roomserver::Limits limits;
    limits.maxPendingPerAddress = 2;
    roomserver::Metrics metrics;
    Admission a(100, limits, metrics);
    auto now = roomserver::Clock::now();
    auto t1 = a.Admit(Addr(2), now), t2 = a.Admit(Addr(2), now);
    EXPECT_EQ(a.Admit(Addr(2), now).verdict(), Verdict::AddressCap);
    EXPECT_EQ(a.Admit(Addr(3), now).verdict(), Verdict::Admit);  // another address is not held up
    t1.Connected();  // a connected client no longer counts as pending
    EXPECT_EQ(a.Admit(Addr(2), now).verdict(), Verdict::Admit);
}

TEST(Admission, OneAddressGetsItsShareAndNearTheLimitNewAddressesComeFirst) {
    roomserver::Limits limits;
    limits.maxPendingPerAddress = 1000;
    limits.maxConnectionsPerAddress = 10;
    roomserver::Metrics metrics;
    Admission a(100, limits, metrics);
    auto now = roomserver::Clock::now();
    std::vector<Admission::Ticket> held;
    for (int i = 0; i < 10; ++i) held.push_back(a.Admit(Addr(5), now));
    EXPECT_EQ(held.back().verdict(), Verdict::Admit);
    EXPECT_EQ(a.Admit(Addr(5), now).verdict(), Verdict::AddressShare);
    held.front().Connected();  // connected or pending, it is one of the address's connections
    EXPECT_EQ(a.Admit(Addr(5), now).verdict(), Verdict::AddressShare);
    held.erase(held.begin());
    held.push_back(a.Admit(Addr(5), now));
    EXPECT_EQ(held.back().verdict(), Verdict::Admit);

    // Loopback is trusted: it fills the server to 90%, where a crowded address stops.
    while (a.sockets() < 85) held.push_back(a.Admit(Addr(1), now));
    for (int i = 0; i < 8; ++i) held.push_back(a.Admit(Addr(6), now));
    EXPECT_EQ(held.back().verdict(), Verdict::Admit);
    EXPECT_EQ(a.Admit(Addr(6), now).verdict(), Verdict::AddressShare);
    EXPECT_EQ(a.Admit(Addr(7), now).verdict(), Verdict::Admit);  // a newcomer from elsewhere
    EXPECT_EQ(a.SocketsOf(Addr(6)), 8u);
}

TEST(Admission, TheDeadlineShrinksAsTheServerFills) {
    roomserver::Limits limits;
    limits.trusted = roomserver::TrustedAddresses({Addr(4)});  // one address fills the server
    limits.connectTimeout = 30s;
    limits.connectTimeoutFull = 2s;
    limits.maxPendingPerAddress = 1000;
    roomserver::Metrics metrics;
    Admission a(100, limits, metrics);
    auto start = roomserver::Clock::now();
    EXPECT_EQ(a.Deadline(), 30000ms);
    std::vector<Admission::Ticket> held;
    for (int i = 0; i < 45; ++i) held.push_back(a.Admit(Addr(4), start));
    EXPECT_EQ(a.Deadline(), 16000ms);  // half of 90% full: halfway
    for (int i = 0; i < 50; ++i) held.push_back(a.Admit(Addr(4), start));
    EXPECT_EQ(a.Deadline(), 2000ms);

    // Pending connections past the deadline are expired oldest first; connected ones are not.
    std::vector<int> expired;
    for (int i = 0; i < 3; ++i) held[i].OnExpire([&expired, i] { expired.push_back(i); });
    held[1].Connected();
    a.Sweep(start + 1500ms);
    EXPECT_TRUE(expired.empty());
    a.Sweep(start + 2500ms);
    EXPECT_EQ(expired, (std::vector<int>{0, 2}));
    EXPECT_EQ(a.pending(), 0u);
    EXPECT_EQ(metrics.pendingExpired.load(), 94u);
}

}  // namespace
}  // namespace roomtest

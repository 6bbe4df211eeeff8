// The second round of attacks on the real server binary, replayed small: a flood of held seats,
// one address taking every connection, reconnect-and-list loops, HTTP request floods, and a
// SIGTERM under load. Each asserts what an honest client next door gets.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>

#include <atomic>
#include <thread>

#include "attack_support.h"

namespace roomtest {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::string Create(const std::string& name, const std::string& lobby = "") {
    return R"({"type":"create_room","name":")" + name + "\"" +
           (lobby.empty() ? "" : R"(,"lobby":{"name":")" + lobby + R"(","type":"sql"})") + "}";
}

// An honest player from `from` creates a room: true when it is in it.
bool HonestCreate(uint16_t port, const std::string& name, const std::string& from) {
    RawPeer p(port, from);
    p.SendText(kConnect);
    if (!p.ReadType("connected")) return false;
    p.SendText(Create(name));
    auto j = p.ReadType("joined_room", 2s);
    p.SendText(R"({"type":"disconnect"})");
    return j.has_value();
}

TEST_F(Attack, AFloodOfHeldSeatsLeavesRoomForHonestCreates) {
    Start({"--max-rooms", "60"});
    std::atomic<int> made{0};
    int honest = 0, tries = 0;
    double p99 = UnderAttack(2.0, [&](std::atomic<bool>& stop) {
        // Rooms made, paired and dropped (no close frame) as fast as one address can.
        for (int i = 0; !stop; ++i) {
            auto a = std::make_unique<RawPeer>(server_->port(), "127.0.0.2");
            auto b = std::make_unique<RawPeer>(server_->port(), "127.0.0.2");
            a->SendText(kConnect);
            b->SendText(kConnect);
            a->SendText(Create("flood-" + std::to_string(i)));
            if (!a->ReadType("joined_room", 1s)) continue;
            b->SendText(R"({"type":"join_room","name":"flood-)" + std::to_string(i) + "\"}");
            if (b->ReadType("joined_room", 1s)) ++made;
        }
    });
    for (int i = 0; i < 10; ++i, ++tries)
        honest += HonestCreate(server_->port(), "honest-" + std::to_string(i), "127.0.0.3");
    EXPECT_GT(made.load(), 5);  // the address's message budget slows it down too
    EXPECT_EQ(honest, tries);
    std::string m = Metrics(*server_);
    EXPECT_LE(MetricValue(m, "tarabel_held_seats"), 4);  // the attacker's address cap
    EXPECT_GT(MetricValue(m, "tarabel_holds_refused_total"), 0);
    EXPECT_LT(p99, Allowed(quiet_)) << "quiet p99 " << quiet_ << " ms";
}

TEST_F(Attack, NewcomersFromAFreshAddressGetInWhileOneAddressIsAtItsCap) {
    // Under the default cap of 256 the server's own limit (about 150 here) comes first: near
    // it, the address that holds most of them gets no more.
    // A burst large enough that the address's message budget does not stop it first.
    Start({"--max-pending-per-address", "100000", "--message-burst", "1000"}, 256);
    double limit = MetricValue(Metrics(*server_), "tarabel_connection_limit");
    std::vector<std::unique_ptr<RawPeer>> hog;
    int refused = 0;
    for (int i = 0; i < 200; ++i) {
        auto p = std::make_unique<RawPeer>(server_->port(), "127.0.0.2");
        if (!p->ok()) {  // a fixed 429 in place of the upgrade
            ++refused;
            continue;
        }
        p->SendText(kConnect);
        if (p->ReadType("connected", 1s)) hog.push_back(std::move(p));
    }
    EXPECT_LT(static_cast<double>(hog.size()), 0.9 * limit);
    EXPECT_GT(refused, 0);
    for (const char* from : {"127.0.0.3", "127.0.0.4", "127.0.0.5"}) {
        Answer a = Newcomer(server_->port(), from);
        EXPECT_EQ(a.how, "connected") << from << " after " << a.ms << " ms";
    }
}

TEST_F(Attack, ReconnectAndListLoopsDoNotSlowTheRoomNextDoor) {
    Start({});
    // A lobby of 300 code rooms, so a list has something to walk.
    std::vector<std::unique_ptr<RawPeer>> owners;
    for (int i = 0; i < 300; ++i) {
        owners.push_back(std::make_unique<RawPeer>(server_->port()));
        owners.back()->SendText(kConnect);
        owners.back()->SendText(Create("code-" + std::to_string(i), "L"));
    }
    for (auto& o : owners) ASSERT_TRUE(o->ReadType("joined_room"));
    const std::string list =
        R"({"type":"get_room_list","lobby":{"name":"L","type":"sql"},"filter":"C0 LIKE '%a%b%'"})";
    std::atomic<int> lists{0};
    double p99 = UnderAttack(2.0, [&](std::atomic<bool>& stop) {
        std::vector<std::thread> loops;
        for (int t = 0; t < 4; ++t) {
            loops.emplace_back([&, t] {
                std::string from = "127.0.0." + std::to_string(10 + t);
                while (!stop) {
                    RawPeer p(server_->port(), from);
                    p.SendText(kConnect);
                    p.SendText(list);
                    if (p.ReadType("room_list", 500ms)) ++lists;
                }
            });
        }
        for (auto& l : loops) l.join();
    });
    EXPECT_GT(lists.load(), 0);
    EXPECT_LT(p99, Allowed(quiet_)) << "quiet p99 " << quiet_ << " ms";
}

// A guest drops, its owner fills the room's backlog, and the guest's seat is taken back and
// dropped again and again, each time asking for the whole backlog.
TEST_F(Attack, RejoinReplayChainsDoNotSlowTheRoomNextDoor) {
    Start({});
    std::atomic<int> replays{0};
    double p99 = UnderAttack(2.5, [&](std::atomic<bool>& stop) {
        std::vector<std::thread> chains;
        for (int t = 0; t < 4; ++t) {
            chains.emplace_back([&, t] {
                std::string owners = "127.0.0." + std::to_string(20 + t);
                std::string guests = "127.0.0." + std::to_string(30 + t);
                std::string room = "chain-" + std::to_string(t);
                RawPeer owner(server_->port(), owners);
                owner.SendText(kConnect);
                owner.SendText(Create(room));
                if (!owner.ReadType("joined_room")) return;
                std::string token;
                uint64_t seq = 0;
                {
                    RawPeer guest(server_->port(), guests);
                    guest.SendText(kConnect);
                    guest.SendText(R"({"type":"join_room","name":")" + room + R"("})");
                    auto joined = guest.ReadType("joined_room");
                    if (!joined) return;
                    token = (*joined)["rejoinToken"];
                    seq = (*joined)["seq"];
                }  // dropped: no close frame
                const std::string change =
                    R"({"type":"set_room_properties","properties":{"x":{"s":")" +
                    std::string(1500, 'x') + R"("}}})";
                for (int i = 0; i < 35; ++i) owner.SendText(change);
                while (!stop) {
                    RawPeer back(server_->port(), guests);
                    back.SendText(kConnect);
                    back.SendText(R"({"type":"rejoin","room":")" + room +
                                  R"(","actor":2,"token":")" + token + R"(","lastSeq":)" +
                                  std::to_string(seq) + "}");
                    auto done = back.ReadType("rejoined", 500ms);
                    if (!done) continue;
                    token = (*done)["token"];
                    ++replays;
                }
            });
        }
        for (auto& c : chains) c.join();
    });
    EXPECT_GT(replays.load(), 0);
    EXPECT_LT(p99, Allowed(quiet_)) << "quiet p99 " << quiet_ << " ms";
}

// Kept-alive HTTP connections sending requests as fast as they can.
TEST_F(Attack, HttpFloodsAreAnsweredCheaplyAndCut) {
    Start({});
    std::atomic<int> tooMany{0}, cut{0};
    double p99 = UnderAttack(2.0, [&](std::atomic<bool>& stop) {
        std::vector<std::thread> floods;
        for (const char* path : {"/healthz", "/metrics", "/usage", "/nothing"}) {
            floods.emplace_back([&, path] {
                const std::string req =
                    std::string("GET ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
                while (!stop) {
                    RawSocket s(server_->port(), "127.0.0.2");
                    std::string in;
                    while (!stop) {
                        s.Send(req + req + req + req);
                        pollfd p{s.fd, POLLIN, 0};
                        if (poll(&p, 1, 50) <= 0) continue;
                        char buf[8192];
                        ssize_t n = recv(s.fd, buf, sizeof buf, 0);
                        if (n <= 0) {
                            ++cut;
                            break;
                        }
                        in.append(buf, static_cast<std::size_t>(n));
                        for (auto at = in.find("429 Too Many"); at != std::string::npos;
                             at = in.find("429 Too Many", at + 1))
                            ++tooMany;
                        if (in.size() > 4096) in.erase(0, in.size() - 64);
                    }
                }
            });
        }
        for (auto& f : floods) f.join();
    });
    EXPECT_GT(tooMany.load(), 0);
    EXPECT_GT(cut.load(), 0);
    EXPECT_LT(p99, Allowed(quiet_)) << "quiet p99 " << quiet_ << " ms";
    EXPECT_GT(MetricValue(Metrics(*server_), "tarabel_http_refusals_total"), 0);
}

TEST(Shutdown, EveryBusyConnectionIsClosedWithinASecondOfSigterm) {
    support::ServerProcess server;
    ASSERT_TRUE(server.ok());
    // Pairs whose owners send changes as fast as they can and never read.
    std::vector<std::unique_ptr<RawSocket>> busy;
    const std::string frameHead = {'\x81', static_cast<char>(0x80 | 126)};
    auto frame = [&](const std::string& text) {
        std::string f = frameHead;
        f += static_cast<char>(text.size() >> 8);
        f += static_cast<char>(text.size() & 0xff);
        f += std::string(4, '\0');  // mask 0: the payload goes as it is
        return f + text;
    };
    for (int i = 0; i < 100; ++i) {
        for (int side = 0; side < 2; ++side) {
            busy.push_back(std::make_unique<RawSocket>(server.port(), "127.0.0.1"));
            RawSocket& s = *busy.back();
            s.Send(Upgrade(server.port()));
            ReadUntil(s.fd, [](const std::string& in) {
                return in.find("\r\n\r\n") != std::string::npos;
            });
            s.Send(frame(std::string(kConnect) + std::string(200, ' ')));
            std::string name = "busy-" + std::to_string(i);
            s.Send(frame(
                (side == 0 ? Create(name) : R"({"type":"join_room","name":")" + name + "\"}") +
                std::string(200, ' ')));
        }
    }
    std::atomic<bool> stop{false};
    std::thread senders([&] {
        const std::string change =
            frame(R"({"type":"set_room_properties","properties":{"x":{"s":")" +
                  std::string(500, 'x') + R"("}}})");
        while (!stop) {  // within the message rate, so nobody is closed for it
            for (std::size_t i = 0; i < busy.size(); i += 2) busy[i]->Send(change);
            std::this_thread::sleep_for(70ms);
        }
    });
    std::this_thread::sleep_for(1s);
    auto start = Clock::now();
    server.Signal(SIGTERM);
    // Every socket ends: the server closed or cut it. What is still unread is drained.
    std::vector<bool> ended(busy.size(), false);
    std::size_t open = busy.size();
    while (open > 0 && Clock::now() - start < 1500ms) {
        for (std::size_t i = 0; i < busy.size(); ++i) {
            if (ended[i]) continue;
            char buf[65536];
            ssize_t n = recv(busy[i]->fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                ended[i] = true;
                --open;
            }
        }
        std::this_thread::sleep_for(2ms);
    }
    double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    stop = true;
    senders.join();
    EXPECT_EQ(open, 0u) << "still open after " << took << " ms";
    EXPECT_LT(took, 1000);
}

}  // namespace
}  // namespace roomtest

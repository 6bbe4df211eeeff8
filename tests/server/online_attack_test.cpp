// Attacks that once slowed everybody, replayed small against the real server binary: costly
// filters, costly refused messages, a connection storm and slowloris at the descriptor limit.
// A control room measures its delivery latency quiet and under attack; newcomers must be
// answered (connected or server_full) within a second. Bounds are generous: CI may be a busy
// two-core machine running sanitizers.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <ostream>
#include <thread>

#include "admission.h"
#include "attack_support.h"

namespace roomtest {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const char* kConnect = R"({"type":"connect","appId":"tarabel515","appVersion":"1.0.0"})";

// Near its quiet figure: five times it, or 50 ms, whichever is more.
double Allowed(double quiet) {
    return std::max(5 * quiet, 50.0);
}

// A raw TCP socket from `from` to the server that sends whatever it is told.
struct RawSocket {
    int fd = -1;
    RawSocket(uint16_t port, const char* from) {
        fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from, &local.sin_addr);
        bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
            close(fd);
            fd = -1;
        }
    }
    ~RawSocket() {
        if (fd >= 0) close(fd);
    }
    void Send(const std::string& bytes) const {
        if (fd >= 0) (void)!send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
};

std::string Upgrade(uint16_t port) {
    return "GET /rooms HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
           "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: "
           "dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
}

// A newcomer speaking the protocol over a bare socket (so a plain HTTP 503 can be seen too):
// how long until it is connected or told server_full.
struct Answer {
    bool answered = false;
    std::string how;
    double ms = 0;
};

// Reads until `done` holds for what arrived, for at most two seconds.
std::string ReadUntil(int fd, const std::function<bool(const std::string&)>& done) {
    std::string in;
    auto deadline = Clock::now() + 2s;
    while (!done(in) && Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10) <= 0) continue;
        char buf[4096];
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        in.append(buf, static_cast<std::size_t>(n));
    }
    return in;
}

Answer Newcomer(uint16_t port) {
    Answer a;
    auto start = Clock::now();
    RawSocket s(port, "127.0.0.1");
    s.Send(Upgrade(port));
    std::string head = ReadUntil(
        s.fd, [](const std::string& in) { return in.find("\r\n\r\n") != std::string::npos; });
    if (head.rfind("HTTP/1.1 503", 0) == 0) {
        a.how = "server_full";  // the fixed answer when even the overflow sessions are busy
    } else if (head.rfind("HTTP/1.1 101", 0) == 0) {
        // One masked text frame (mask 0: the payload goes as it is), then the first frame back.
        std::string frame = {'\x81', static_cast<char>(0x80 | std::strlen(kConnect)), 0, 0, 0, 0};
        s.Send(frame + kConnect);
        std::string rest = head.substr(head.find("\r\n\r\n") + 4);
        // An unmasked frame: 2 header bytes, or 4 when the length is 126 (a 16-bit length).
        auto frameOf = [](const std::string& in) -> std::pair<std::size_t, std::size_t> {
            if (in.size() < 2) return {0, std::string::npos};
            std::size_t length = static_cast<unsigned char>(in[1]) & 0x7F;
            if (length < 126) return {2, length};
            if (in.size() < 4) return {0, std::string::npos};
            return {4,
                    (static_cast<unsigned char>(in[2]) << 8) | static_cast<unsigned char>(in[3])};
        };
        rest += ReadUntil(s.fd, [&](const std::string& in) {
            auto [at, length] = frameOf(rest + in);
            return length != std::string::npos && rest.size() + in.size() >= at + length;
        });
        auto [at, length] = frameOf(rest);
        if (length == std::string::npos) length = 0;
        auto j =
            nlohmann::json::parse(rest.substr(std::min(at, rest.size()), length), nullptr, false);
        if (j.is_object() && j.value("type", "") == "connected") a.how = "connected";
        if (j.is_object() && j.value("code", 0) == static_cast<int>(ErrorCode::ServerFull))
            a.how = "server_full";
    }
    a.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    a.answered = !a.how.empty() && a.ms < 1000;
    return a;
}

class Attack : public ::testing::Test {
  protected:
    // Starts the server and the control room, and measures its quiet latency.
    void Start(std::vector<std::string> args, int openFiles = 0) {
        server_ = std::make_unique<support::ServerProcess>(std::move(args), "", support::ChildOptions{.openFiles = openFiles});
        ASSERT_TRUE(server_->ok());
        ASSERT_TRUE(control_.Open(server_->RoomsUrl(), 5));
        quiet_ = control_.MeasureP99(1.0);
        ASSERT_LT(quiet_, 1e8) << "changes were lost in a quiet room";
    }
    // Runs `attack` on its own thread while the control room is measured for `seconds`.
    double UnderAttack(double seconds, const std::function<void(std::atomic<bool>&)>& attack) {
        std::atomic<bool> stop{false};
        std::thread attacker([&] { attack(stop); });
        std::this_thread::sleep_for(200ms);  // let it get going
        double p99 = control_.MeasureP99(seconds);
        stop = true;
        attacker.join();
        return p99;
    }

    std::unique_ptr<support::ServerProcess> server_;
    ControlRoom control_;
    double quiet_ = 0;
};

TEST_F(Attack, ExpensiveFiltersDoNotSlowTheRoomNextDoor) {
    Start({});
    const std::string lobby = R"("lobby":{"name":"L","type":"sql"})";
    auto create = [&](const std::string& c0) {
        return R"({"type":"create_room","properties":{"C0":{"s":")" + c0 +
               R"("}},"lobbyProperties":["C0"],)" + lobby + "}";
    };
    std::vector<std::unique_ptr<RawPeer>> owners;
    for (int i = 0; i < 10; ++i) {
        owners.push_back(std::make_unique<RawPeer>(server_->port()));
        RawPeer& o = *owners.back();
        o.SendText(kConnect);
        ASSERT_TRUE(o.ReadType("connected"));
        o.SendText(create(std::string(16000 - 200, 'a')));  // the old attack's value: refused
        auto refused = o.ReadType("create_room_failed");
        ASSERT_TRUE(refused);
        EXPECT_EQ((*refused)["code"], static_cast<int>(ErrorCode::LobbyPropertyTooLong));
        o.SendText(create(std::string(64, 'a')));
        ASSERT_TRUE(o.ReadType("joined_room"));
    }
    const std::string list = R"({"type":"get_room_list",)" + lobby + R"(,"filter":"C0 LIKE '%)" +
                             std::string(490, 'a') + R"(b'"})";
    int lists = 0;
    double p99 = UnderAttack(2.0, [&](std::atomic<bool>& stop) {
        RawPeer lister(server_->port());
        lister.SendText(kConnect);
        lister.ReadType("connected");
        while (!stop) {  // 20 a second: within the message rate
            lister.SendText(list);
            if (lister.ReadType("room_list", 1s)) ++lists;
            std::this_thread::sleep_for(50ms);
        }
    });
    EXPECT_GT(lists, 10);
    EXPECT_LT(p99, Allowed(quiet_)) << "quiet p99 " << quiet_ << " ms";
    EXPECT_GT(MetricValue(Metrics(*server_), "tarabel_filter_work_total"), 0);
}

TEST_F(Attack, CostlyRefusedMessagesEndInADisconnect) {
    Start({});
    std::string props;
    for (int i = 0; i < 1000; ++i)
        props += (i ? "," : "") + ("\"k" + std::to_string(i) + "\":{\"i\":1}");
    const std::string create = R"({"type":"create_room","properties":{)" + props + "}}";
    std::atomic<int> refused{0}, closed{0};
    double p99 = UnderAttack(2.0, [&](std::atomic<bool>& stop) {
        std::vector<std::unique_ptr<RawPeer>> senders;
        for (int i = 0; i < 5; ++i) {
            senders.push_back(std::make_unique<RawPeer>(server_->port()));
            senders.back()->SendText(kConnect);
            senders.back()->ReadType("connected");
        }
        for (int round = 0; round < 40 && !stop; ++round) {  // 20 a second each
            for (auto& s : senders) s->SendText(create);
            std::this_thread::sleep_for(50ms);
        }
        for (auto& s : senders) {
            while (auto j = s->Read(200ms)) {
                if (j->value("type", "") == "error" &&
                    j->value("code", 0) == static_cast<int>(ErrorCode::PropertyLimit))
                    ++refused;
                if (j->value("code", 0) == static_cast<int>(ErrorCode::TooManyErrors)) ++closed;
            }
        }
    });
    EXPECT_GE(refused.load(), 5 * 9);
    EXPECT_EQ(closed.load(), 5);  // the tenth strike within a minute ends each of them
    EXPECT_LT(p99, Allowed(quiet_)) << "quiet p99 " << quiet_ << " ms";
    EXPECT_GE(MetricValue(Metrics(*server_), "tarabel_strikes_total"), 50);
}

TEST_F(Attack, AStormAtTheDescriptorLimitIsAnsweredAtOnce) {
    Start({"--max-pending-per-address", "100000"}, 256);
    double limit = MetricValue(Metrics(*server_), "tarabel_connection_limit");
    EXPECT_GT(limit, 100);
    EXPECT_LE(limit, 256 - static_cast<double>(roomserver::kReserveDescriptors));
    std::vector<Answer> newcomers;
    int answeredStorm = 0, stormSize = 300;
    double p99 = UnderAttack(2.0, [&](std::atomic<bool>&) {
        std::vector<std::unique_ptr<RawSocket>> storm;
        for (int i = 0; i < stormSize; ++i) {
            storm.push_back(std::make_unique<RawSocket>(server_->port(), "127.0.0.1"));
            storm.back()->Send(Upgrade(server_->port()));
        }
        // Every one of them hears back within a second: upgraded, or server_full.
        auto deadline = Clock::now() + 1s;
        std::vector<bool> heard(storm.size(), false);
        while (Clock::now() < deadline && answeredStorm < stormSize) {
            for (std::size_t i = 0; i < storm.size(); ++i) {
                if (heard[i] || storm[i]->fd < 0) continue;
                pollfd p{storm[i]->fd, POLLIN, 0};
                if (poll(&p, 1, 0) <= 0) continue;
                char head[16] = {};
                if (recv(storm[i]->fd, head, 12, MSG_PEEK) == 12 &&
                    (std::string(head, 12) == "HTTP/1.1 101" ||
                     std::string(head, 12) == "HTTP/1.1 503")) {
                    heard[i] = true;
                    ++answeredStorm;
                }
            }
            std::this_thread::sleep_for(2ms);
        }
        for (int i = 0; i < 5; ++i) newcomers.push_back(Newcomer(server_->port()));
    });
    EXPECT_EQ(answeredStorm, stormSize);
    for (const Answer& a : newcomers)
        EXPECT_TRUE(a.answered) << a.how << " after " << a.ms << " ms";
    EXPECT_LT(p99, Allowed(quiet_)) << "quiet p99 " << quiet_ << " ms";
    EXPECT_GT(MetricValue(Metrics(*server_), "tarabel_server_full_total"), 0);
}

struct SlowlorisCase {
    const char* pendingPerAddress;
    bool newcomersJoin;  // false: at the limit, server_full is an answer too
};

void PrintTo(const SlowlorisCase& c, std::ostream* os) {
    *os << "pending cap " << c.pendingPerAddress;
}

class Slowloris : public Attack, public ::testing::WithParamInterface<SlowlorisCase> {};

TEST_P(Slowloris, CannotLockNewcomersOut) {
    Start({"--max-pending-per-address", GetParam().pendingPerAddress}, 256);
    std::vector<Answer> newcomers;
    double p99 = UnderAttack(2.5, [&](std::atomic<bool>& stop) {
        // From another loopback address, one header byte at a time.
        std::vector<std::unique_ptr<RawSocket>> slow;
        for (int i = 0; i < 300; ++i) {
            slow.push_back(std::make_unique<RawSocket>(server_->port(), "127.0.0.2"));
            slow.back()->Send("G");
        }
        const std::string rest = Upgrade(server_->port()).substr(1);
        for (std::size_t byte = 0; byte < rest.size() && !stop; ++byte) {
            for (auto& s : slow) s->Send(rest.substr(byte, 1));
            if (byte % 2 == 1) newcomers.push_back(Newcomer(server_->port()));
            std::this_thread::sleep_for(250ms);
        }
    });
    ASSERT_FALSE(newcomers.empty());
    for (const Answer& a : newcomers) {
        EXPECT_TRUE(a.answered) << a.how << " after " << a.ms << " ms";
        if (GetParam().newcomersJoin) {
            EXPECT_EQ(a.how, "connected");
        }
    }
    EXPECT_LT(p99, Allowed(quiet_)) << "quiet p99 " << quiet_ << " ms";
}

INSTANTIATE_TEST_SUITE_P(Cases, Slowloris,
                         ::testing::Values(SlowlorisCase{"32", true},         // capped per address
                                           SlowlorisCase{"100000", false}));  // fills the server

}  // namespace
}  // namespace roomtest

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
    // At the price of what it walks such a list takes several messages' worth: a few a second.
    EXPECT_GT(lists, 3);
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

#include "attack_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <thread>

#include "support/http_client.h"

namespace roomtest {

using Clock = std::chrono::steady_clock;

std::string Metrics(const support::ServerProcess& server) {
    return support::HttpGet(server.HttpUrl("/metrics")).body;
}

double MetricValue(const std::string& metrics, const std::string& name) {
    std::istringstream in(metrics);
    std::string line;
    while (std::getline(in, line)) {
        // The space after the name stops "rooms" from matching "rooms_total 5"; the first matching
        // line wins.
        if (line.rfind(name + " ", 0) == 0) return std::stod(line.substr(name.size() + 1));
    }
    return -1;
}

bool ControlRoom::Open(const std::string& url, int pairs) {
    for (int i = 0; i < pairs; ++i) {
        auto a = std::make_unique<TestClient>(), b = std::make_unique<TestClient>();
        if (!a->client.Connect(url, kApp, kVersion) || !b->client.Connect(url, kApp, kVersion))
            return false;
        std::string name = "control-" + std::to_string(i);
        if (!WaitAll({a.get(), b.get()},
                     [&] { return a->client.IsConnected() && b->client.IsConnected(); }))
            return false;
        a->client.CreateRoom(name, {});
        if (!a->WaitForLine("joined_room")) return false;
        b->client.JoinRoom(name);
        if (!b->WaitForLine("joined_room")) return false;
        // A pair is stored only once both clients have joined, so a failure keeps the earlier,
        // complete pairs.
        senders_.push_back(std::move(a));
        receivers_.push_back(std::move(b));
    }
    return true;
}

double ControlRoom::MeasureP99(double seconds, double perSecond) {
    auto start = Clock::now();
    auto end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / perSecond));
    std::vector<Clock::time_point> next(senders_.size());
    std::vector<std::size_t> seen(receivers_.size());
    for (std::size_t i = 0; i < next.size(); ++i) {
        // Spreads the first sends over one period: four pairs at 10 per second start at 0, 25, 50
        // and 75 ms.
        next[i] = start + period * static_cast<long>(i) / static_cast<long>(next.size());
        // Changes heard before the measurement are skipped.
        seen[i] = receivers_[i]->heard.roomChanges.size();
    }
    std::vector<double> ms;
    int sent = 0;
    // The extra half second lets the last changes arrive; nothing is sent in it.
    while (Clock::now() < end + std::chrono::milliseconds(500)) {
        auto now = Clock::now();
        for (std::size_t i = 0; i < senders_.size(); ++i) {
            if (now < end && now >= next[i]) {
                auto ns =
                    std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch())
                        .count();
                // The send time travels as the value itself; both clients live in this process, so
                // they share one steady clock.
                senders_[i]->client.SetRoomProperties({{"t", Value(std::to_string(ns))}});
                // Adding to the planned time, not to now, keeps a late pass from lowering the
                // rate.
                next[i] += period;
                ++sent;
            }
            senders_[i]->client.Poll();
            receivers_[i]->client.Poll();
            auto& changes = receivers_[i]->heard.roomChanges;
            for (; seen[i] < changes.size(); ++seen[i]) {
                const Value* t = changes[seen[i]].changes.Find("t");
                if (!t) continue;
                auto sentAt =
                    Clock::time_point(std::chrono::nanoseconds(std::stoll(t->AsString())));
                ms.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - sentAt).count());
            }
        }
        if (now >= end && static_cast<int>(ms.size()) >= sent) break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (ms.empty() || static_cast<int>(ms.size()) < sent) return 1e9;  // lost changes fail too
    std::sort(ms.begin(), ms.end());
    // The index rounds down: 200 samples give 0.99 * 199 = 197.01, so entry 197.
    return ms[static_cast<std::size_t>(0.99 * static_cast<double>(ms.size() - 1))];
}

RawSocket::RawSocket(uint16_t port, const char* from) {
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

RawSocket::~RawSocket() {
    if (fd >= 0) close(fd);
}

void RawSocket::Send(const std::string& bytes) const {
    if (fd >= 0) (void)!send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

std::string Upgrade(uint16_t port) {
    return "GET /rooms HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
           "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: "
           "dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
}

std::string ReadUntil(int fd, const std::function<bool(const std::string&)>& done) {
    std::string in;
    auto deadline = Clock::now() + std::chrono::seconds(2);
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

Answer Newcomer(uint16_t port, const char* from) {
    Answer a;
    auto start = Clock::now();
    RawSocket s(port, from);
    s.Send(Upgrade(port));
    std::string head = ReadUntil(
        s.fd, [](const std::string& in) { return in.find("\r\n\r\n") != std::string::npos; });
    if (head.rfind("HTTP/1.1 503", 0) == 0) {
        a.how = "server_full";  // the fixed answer when even the overflow sessions are busy
    } else if (head.rfind("HTTP/1.1 429", 0) == 0) {
        a.how = "429";  // its address holds too many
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

void Attack::Start(std::vector<std::string> args, int openFiles) {
    server_ = std::make_unique<support::ServerProcess>(
        std::move(args), "", support::ChildOptions{.openFiles = openFiles});
    ASSERT_TRUE(server_->ok());
    ASSERT_TRUE(control_.Open(server_->RoomsUrl(), 5));
    quiet_ = control_.MeasureP99(1.0);
    ASSERT_LT(quiet_, 1e8) << "changes were lost in a quiet room";
}

double Attack::UnderAttack(double seconds, const std::function<void(std::atomic<bool>&)>& attack) {
    std::atomic<bool> stop{false};
    std::thread attacker([&] { attack(stop); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // let it get going
    double p99 = control_.MeasureP99(seconds);
    stop = true;
    attacker.join();
    return p99;
}

}  // namespace roomtest

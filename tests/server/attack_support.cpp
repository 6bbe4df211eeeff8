#include "attack_support.h"

#include <algorithm>
#include <cstdio>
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
        next[i] = start + period * static_cast<long>(i) / static_cast<long>(next.size());
        seen[i] = receivers_[i]->heard.roomChanges.size();
    }
    std::vector<double> ms;
    int sent = 0;
    while (Clock::now() < end + std::chrono::milliseconds(500)) {
        auto now = Clock::now();
        for (std::size_t i = 0; i < senders_.size(); ++i) {
            if (now < end && now >= next[i]) {
                auto ns =
                    std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch())
                        .count();
                senders_[i]->client.SetRoomProperties({{"t", Value(std::to_string(ns))}});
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
    return ms[static_cast<std::size_t>(0.99 * static_cast<double>(ms.size() - 1))];
}

}  // namespace roomtest

// bench_room_filter: how many room lists a second the loop can answer when every visible
// value is 64 bytes and the filter is the costliest the limits allow (34 LIKE tests that all
// fail, so every room of the lobby is walked to the end of every value). Times the hub's whole
// handling of the message: parsing, the walk and building the reply.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "hub.h"

namespace {

using Clock = std::chrono::steady_clock;

struct QuietPeer : roomserver::Peer {
    std::size_t bytes = 0;
    void Send(roomserver::SharedText text) override { bytes += text.size(); }
    void Close(platform::room::ErrorCode, const std::string&) override {}
};

// `C0 LIKE'%z'OR C1 LIKE'%z'OR ...` up to the 512-byte limit: every test scans a whole value.
std::string CostliestFilter(std::size_t maxLength) {
    std::string filter;
    for (int i = 0;; ++i) {
        std::string test = "C" + std::to_string(i % 10) + " LIKE'%z'";
        std::string next = filter.empty() ? test : filter + "OR " + test;
        if (next.size() > maxLength) return filter;
        filter = next;
    }
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Room lists with the costliest filter over rooms with the longest visible values"};
    int rooms = 1000, lists = 2000;
    app.add_option("--rooms", rooms, "Rooms in the lobby")->capture_default_str();
    app.add_option("--lists", lists, "Room lists measured")->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    roomserver::Limits limits;
    limits.maxRooms = static_cast<std::size_t>(rooms) + 10;
    limits.maxConnections = static_cast<std::size_t>(rooms) + 10;
    limits.messagesPerSecond = 1e9;  // the walk's budget is not what is measured here
    limits.messageBurst = 1e9;
    roomserver::Metrics metrics;
    roomserver::Hub hub(limits, {"tarabel515"}, metrics);
    auto now = Clock::now();
    const std::string connect = R"({"type":"connect","appId":"tarabel515","appVersion":"1"})";
    const std::string lobby = R"("lobby":{"name":"L","type":"sql"})";

    std::vector<QuietPeer> owners(static_cast<std::size_t>(rooms));
    for (int r = 0; r < rooms; ++r) {
        QuietPeer& p = owners[static_cast<std::size_t>(r)];
        hub.Attach(p, now);
        hub.OnText(p, connect, now);
        std::string props, keys;
        for (int k = 0; k < 10; ++k) {
            std::string value(64, static_cast<char>('a' + (r + k) % 25));  // never a 'z'
            props += (k ? "," : "") + ("\"C" + std::to_string(k) + "\":{\"s\":\"" + value + "\"}");
            keys += (k ? "," : "") + ("\"C" + std::to_string(k) + "\"");
        }
        hub.OnText(p,
                   R"({"type":"create_room","properties":{)" + props + R"(},"lobbyProperties":[)" +
                       keys + "]," + lobby + "}",
                   now);
    }
    if (hub.Counts().rooms != static_cast<std::size_t>(rooms)) {
        std::fprintf(stderr, "bench: only %zu rooms were made\n", hub.Counts().rooms);
        return 1;
    }

    std::string filter = CostliestFilter(limits.filter.maxLength);
    std::string list = R"({"type":"get_room_list",)" + lobby + R"(,"filter":")" + filter + "\"}";
    QuietPeer lister;
    hub.Attach(lister, now);
    hub.OnText(lister, connect, now);
    std::vector<double> ms;
    uint64_t workBefore = metrics.filterWork.load();
    auto start = Clock::now();
    for (int i = 0; i < lists; ++i) {
        auto t0 = Clock::now();
        hub.OnText(lister, list, t0);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    double work = static_cast<double>(metrics.filterWork.load() - workBefore) / lists;
    std::printf("filter: %zu bytes, rooms: %d, visible values: 10 x 64 bytes\n", filter.size(),
                rooms);
    std::printf("room lists per second %.0f, p50 %.3f ms, p99 %.3f ms, max %.3f ms\n",
                lists / seconds, Percentile(ms, 0.5), Percentile(ms, 0.99),
                *std::max_element(ms.begin(), ms.end()));
    std::printf(
        "work per list %.0f units (%.1f messages' worth at %.0f units each; one list may "
        "spend at most the burst of %.0f)\n",
        work, work / roomserver::Limits{}.filterWorkPerMessage,
        roomserver::Limits{}.filterWorkPerMessage, roomserver::Limits{}.messageBurst);
    return 0;
}

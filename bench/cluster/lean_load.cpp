/*
 * Fills rooms with pairs of WebSocket clients and times property changes from send to delivery,
 * all on the thread that calls Setup and Run. Both drive the io_context through RunUntil, so
 * handlers run only inside those calls and the shared state needs no lock. A client goes through
 * Open, the handshake and `connect`, then creates or joins its room; OnMessage moves it on, and
 * Pump starts the next ones. Setup must succeed before Run, which sends over the links Setup left
 * open. Handlers report trouble through Fail, which makes RunUntil stop.
 */
#include "lean_load.h"

#include <algorithm>
#include <boost/asio/buffer.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>
#include <functional>
#include <random>
#include <string_view>

namespace bench {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

struct Address {
    tcp::endpoint endpoint;
    std::string host, path;  // "HOST:PORT" for the handshake, and the path
};

// ws://HOST:PORT/PATH with a numeric host: the bench runs on loopback only.
bool ParseUrl(const std::string& url, Address& a) {
    const std::string scheme = "ws://";
    if (url.rfind(scheme, 0) != 0) return false;
    auto slash = url.find('/', scheme.size());
    // Without a slash, npos minus the scheme's length is a count past the end, which substr cuts
    // to the rest of the string.
    a.host = url.substr(scheme.size(), slash - scheme.size());
    a.path = slash == std::string::npos ? "/" : url.substr(slash);
    auto colon = a.host.rfind(':');
    if (colon == std::string::npos) return false;
    boost::system::error_code ec;
    auto ip = asio::ip::make_address(a.host.substr(0, colon), ec);
    if (ec) return false;
    a.endpoint = {ip, static_cast<unsigned short>(std::stoi(a.host.substr(colon + 1)))};
    return true;
}

// The string value of `"key": "..."` in a message (the bench's values have no escapes).
std::string StringMember(std::string_view m, std::string_view key) {
    std::string quoted = "\"" + std::string(key) + "\"";
    auto at = m.find(quoted);
    if (at == std::string_view::npos) return "";
    auto open = m.find('"', m.find(':', at + quoted.size()) + 1);
    auto close = m.find('"', open + 1);
    if (open == std::string_view::npos || close == std::string_view::npos) return "";
    return std::string(m.substr(open + 1, close - open - 1));
}

bool Is(std::string_view m, std::string_view type) {
    // The quotes are part of the search, so `connected` does not match inside `disconnected`. The
    // word is looked for anywhere in the message, not only as the value of `type`.
    return m.find("\"" + std::string(type) + "\"") != std::string_view::npos;
}

// One WebSocket with what rides on it; a redirect replaces a client's link with a new one, and
// the old link's last handlers see that they are no longer the client's.
struct Link {
    explicit Link(asio::io_context& io) : ws(io) {}
    websocket::stream<beast::tcp_stream> ws;
    beast::flat_buffer in;
    // A deque, because async_write keeps pointing into front() while Send appends, and push_back
    // on a deque leaves references to its elements valid.
    std::deque<std::string> out;
    bool writing = false;
};

}  // namespace

struct LeanLoad::Impl {
    struct Client {
        int index = 0;  // 2 r: the owner of room r, 2 r + 1: its guest
        std::string room, reservation;
        std::shared_ptr<Link> link;
        bool joined = false;
        bool owner() const { return index % 2 == 0; }
    };

    LeanOptions options;
    Address home, guestHome;
    asio::io_context io{1};
    // Keeps run_for from stopping the context when no operation is pending; a stopped context
    // returns at once until it is restarted.
    asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
    // Handlers hold references to the elements, so the vector is sized in Setup before Pump and
    // must not grow while they are pending.
    std::vector<Client> clients;
    std::deque<int> toOpen;
    // `opening` counts clients from Pump until they are in their room, with redirects and join
    // retries in between.
    int opening = 0, joined = 0;
    std::string failure;
    int64_t measureFrom = 0, measureTo = 0;
    uint64_t sent = 0, delivered = 0;
    std::vector<uint32_t> latencies;

    void Fail(const std::string& why) {
        // Keeps the first reason. Nothing clears it, so each later RunUntil returns false without
        // running the loop.
        if (failure.empty()) failure = why;
    }

    // Opens connections while fewer than a batch are under way, so the backlog never overflows.
    void Pump() {
        while (opening < options.connectBatch && !toOpen.empty()) {
            Client& c = clients[toOpen.front()];
            toOpen.pop_front();
            ++opening;
            Open(c, c.owner() ? home : guestHome);
        }
    }

    void Open(Client& c, const Address& a) {
        // The handlers share ownership of `link`, so it outlives the operation even if c.link is
        // replaced, and they copy `a` because a redirect passes a local Address.
        auto link = std::make_shared<Link>(io);
        c.link = link;
        link->ws.next_layer().async_connect(
            a.endpoint, [this, &c, link, a](boost::system::error_code ec) {
                if (ec) return Fail("connect: " + ec.message());
                link->ws.next_layer().socket().set_option(tcp::no_delay(true));
                link->ws.text(true);
                link->ws.async_handshake(a.host, a.path, [this, &c, link](auto ec) {
                    if (ec) return Fail("handshake: " + ec.message());
                    Send(link, R"({"type":"connect","appId":"tarabel515","appVersion":"bench"})");
                    Read(c, link);
                });
            });
    }

    void Send(const std::shared_ptr<Link>& link, std::string message) {
        link->out.push_back(std::move(message));
        if (!link->writing) WriteNext(link);
    }

    // One write at a time on a WebSocket; the handler keeps its link alive past a redirect.
    void WriteNext(const std::shared_ptr<Link>& link) {
        link->writing = true;
        link->ws.async_write(asio::buffer(link->out.front()), [this, link](auto ec, std::size_t) {
            link->out.pop_front();
            // A write error ends the chain without calling Fail, so writes cut off by a redirect
            // do not end the run.
            if (ec || link->out.empty()) {
                link->writing = false;
                return;
            }
            WriteNext(link);
        });
    }

    void Read(Client& c, const std::shared_ptr<Link>& link) {
        link->ws.async_read(link->in, [this, &c, link](auto ec, std::size_t) {
            if (link != c.link) return;  // left behind by a redirect
            if (ec) return Fail("connection lost: " + ec.message());
            auto data = link->in.cdata();
            OnMessage(c, std::string_view(static_cast<const char*>(data.data()), data.size()));
            link->in.consume(link->in.size());
            // OnMessage may have redirected the client; the new link then gets its own Read after
            // its handshake, and the old one is not read again.
            if (link == c.link) Read(c, link);
        });
    }

    void Join(Client& c) {
        std::string join = R"({"type":"join_room","name":")" + c.room + "\"";
        if (!c.reservation.empty()) join += R"(,"reservation":")" + c.reservation + "\"";
        Send(c.link, join + "}");
    }

    void OnMessage(Client& c, std::string_view m) {
        if (Is(m, "room_properties_changed")) return Delivered(m);
        if (Is(m, "connected")) {
            if (c.owner()) {
                Send(c.link, R"({"type":"create_room","maxPlayers":2,"name":")" + c.room + "\"}");
            } else {
                Join(c);
            }
        } else if (Is(m, "joined_room")) {
            c.joined = true;
            ++joined;
            // Frees the client's place in the batch. A guest is queued only now that its owner is
            // in the room: owner 6 of room 3 queues client 7.
            --opening;
            if (c.owner()) toOpen.push_back(c.index + 1);
            Pump();
        } else if (Is(m, "redirect")) {
            Address there;
            if (!ParseUrl(StringMember(m, "url"), there)) return Fail("bad redirect");
            c.reservation = StringMember(m, "reservation");
            // Open puts the new link in c.link, so when the old read ends with an error its
            // handler returns before Fail. The client keeps its place in `opening` and joins with
            // the reservation once the new link says `connected`.
            auto old = c.link;
            Open(c, there);
            boost::system::error_code ignored;
            old->ws.next_layer().socket().close(ignored);
        } else if (Is(m, "join_room_failed")) {
            // The owner's room may not be in the directory yet: ask again a moment later.
            auto timer = std::make_shared<asio::steady_timer>(io, std::chrono::milliseconds(50));
            // The handler owns the timer, whose wait would be cancelled if it were destroyed here.
            // The reservation stays in the client, so the retry sends the same request.
            timer->async_wait([this, &c, timer](auto) { Join(c); });
        } else if (Is(m, "create_room_failed") || Is(m, "disconnected") || Is(m, "error")) {
            Fail("the server said " + std::string(m));
        }
    }

    void Delivered(std::string_view m) {
        auto at = m.find("\"t\"");
        if (at == std::string_view::npos) return;
        // The stamp is the quoted number inside `t`; if no digit follows, ns stays 0 and the
        // window check drops the message.
        at = m.find_first_of("0123456789", at);
        int64_t ns = 0;
        for (; at < m.size() && m[at] >= '0' && m[at] <= '9'; ++at) ns = ns * 10 + (m[at] - '0');
        // The half-open window tests the send time carried in the message, as tick does when it
        // counts `sent`, so deliveries match the counted changes and late ones from an earlier
        // rate are dropped.
        if (ns < measureFrom || ns >= measureTo) return;
        ++delivered;
        latencies.push_back(static_cast<uint32_t>(std::max<int64_t>(0, NowNs() - ns) / 1000));
    }

    // Runs the loop until `done` or the deadline; false on a failure or at the deadline.
    template <typename Done>
    bool RunUntil(Clock::time_point deadline, Done done) {
        // Short slices bring `done`, a failure and the deadline back under test about every 20 ms,
        // so the return may come slightly after the deadline.
        while (!done() && failure.empty() && Clock::now() < deadline)
            io.run_for(std::chrono::milliseconds(20));
        return done() && failure.empty();
    }
};

LeanLoad::LeanLoad(LeanOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
}

LeanLoad::~LeanLoad() = default;

bool LeanLoad::Setup(std::string& error) {
    Impl& d = *impl_;
    const LeanOptions& o = d.options;
    if (!ParseUrl(o.url, d.home) ||
        !ParseUrl(o.guestUrl.empty() ? o.url : o.guestUrl, d.guestHome)) {
        error = "not a ws://IP:PORT/PATH address: " + o.url;
        return false;
    }
    int total = 2 * o.rooms;
    d.clients.resize(static_cast<std::size_t>(total));
    for (int i = 0; i < total; ++i) {
        Impl::Client& c = d.clients[static_cast<std::size_t>(i)];
        c.index = i;
        c.room = o.roomPrefix + std::to_string(i / 2);
        if (c.owner()) d.toOpen.push_back(i);
    }
    d.Pump();
    // 1000 rooms make 2000 clients, which get 60 + 10 = 70 seconds.
    auto deadline = Clock::now() + std::chrono::seconds(60 + total / 200);
    if (d.RunUntil(deadline, [&] { return d.joined == total; })) return true;
    error = std::to_string(d.joined) + " of " + std::to_string(total) +
            " clients got into their rooms" + (d.failure.empty() ? "" : " (" + d.failure + ")");
    return false;
}

LeanResult LeanLoad::Run(double ratePerRoom, double warmupSeconds, double durationSeconds) {
    Impl& d = *impl_;
    auto period = std::chrono::nanoseconds(static_cast<int64_t>(1e9 / ratePerRoom));
    auto start = Clock::now();
    auto measureStart = start + std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double>(warmupSeconds));
    auto end = measureStart + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(durationSeconds));
    auto ns = [](Clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    };
    d.measureFrom = ns(measureStart);
    d.measureTo = ns(end);
    d.sent = d.delivered = 0;
    // The previous Run moved this vector out; clear makes it empty and usable again.
    d.latencies.clear();

    // Every room at its own phase within the period; a timer wakes for the next one due.
    std::vector<std::pair<Clock::duration, int>> phases;
    std::mt19937 rng(515);
    for (int r = 0; r < d.options.rooms; ++r) {
        phases.push_back({std::chrono::nanoseconds(
                              std::uniform_int_distribution<int64_t>(0, period.count() - 1)(rng)),
                          r});
    }
    std::sort(phases.begin(), phases.end());
    std::vector<int> turn(static_cast<std::size_t>(d.options.rooms), 0);
    std::size_t next = 0;
    Clock::time_point cycle = start;
    asio::steady_timer timer(d.io);
    std::function<void()> tick = [&] {
        auto now = Clock::now();
        // Sends all changes that are due, so a late wake-up is caught up rather than skipped. Each
        // is stamped at its actual send, so lateness against the schedule does not enter the
        // latency.
        while (now < end && cycle + phases[next].first <= now) {
            int r = phases[next].second;
            int64_t t = NowNs();
            // 0 for the owner, 1 for the guest; flipping it after each change makes them take
            // turns.
            int& who = turn[static_cast<std::size_t>(r)];
            Impl::Client& c = d.clients[static_cast<std::size_t>(2 * r + who)];
            who ^= 1;
            d.Send(c.link, R"({"type":"set_room_properties","properties":{"t":{"s":")" +
                               std::to_string(t) + "\"}}}");
            if (t >= d.measureFrom && t < d.measureTo) ++d.sent;
            if (++next == phases.size()) {
                next = 0;
                cycle += period;
            }
        }
        if (now >= end) return;
        // An absolute time, so delays do not add up from one wake-up to the next.
        timer.expires_at(cycle + phases[next].first);
        timer.async_wait([&](auto ec) {
            if (!ec) tick();
        });
    };
    tick();
    d.RunUntil(end, [] { return false; });
    // Two deliveries are due per change, the sender's echo and the other player's; stragglers get
    // up to two seconds.
    d.RunUntil(end + std::chrono::seconds(2), [&] { return d.delivered >= 2 * d.sent; });
    // A pending wait refers to `timer` and `tick`, so it is cancelled and its handler run here,
    // while those locals still exist.
    timer.cancel();
    d.io.poll();

    LeanResult r;
    r.sent = d.sent;
    r.delivered = d.delivered;
    r.latenciesUs = std::move(d.latencies);
    return r;
}

}  // namespace bench

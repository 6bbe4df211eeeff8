// fault_proxy: a TCP proxy with a bad network inside, for soaking online play.
//   fault_proxy --to 127.0.0.1:7515 [--port 0] [--seed N] [--latency 20-300] [--stall 2000-5000]
//               [--stall-every SECONDS] [--cut-every SECONDS]
// It prints "fault_proxy listening on 127.0.0.1:PORT" once it accepts, and logs every stall
// and cut to stderr with its connection's number and time.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "link.h"

namespace {

using namespace faultproxy;

// "20-300" (milliseconds) into its two ends.
bool ParseRange(const std::string& text, Ms& lo, Ms& hi) {
    // The split is at the first dash: "20-300" gives 20 and 300, and "300" alone gives 300 for
    // both ends. An empty end, as in "20-", makes stoll throw, so the range is refused.
    auto dash = text.find('-');
    try {
        lo = Ms(std::stoll(text.substr(0, dash)));
        hi = dash == std::string::npos ? lo : Ms(std::stoll(text.substr(dash + 1)));
    } catch (const std::exception&) {
        return false;
    }
    return lo.count() >= 0 && hi >= lo;
}

// Accepts connections one after another and starts a Link for each. The pending accept holds a
// plain pointer to this object, so it must stay alive as long as the io_context runs.
class Proxy {
  public:
    Proxy(asio::io_context& io, uint16_t port, tcp::endpoint server, Faults faults)
        : io_(io),
          acceptor_(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), port)),
          server_(server),
          faults_(faults) {}
    // Asks the socket itself, since with --port 0 the system picks the number at bind.
    uint16_t port() const { return acceptor_.local_endpoint().port(); }
    void Accept() {
        acceptor_.async_accept([this](boost::system::error_code ec, tcp::socket socket) {
            // No reference is kept here: the Link's pending handlers hold it through
            // shared_from_this. Its number, from 1 in order of accepting, goes into its random
            // seed, so a replay needs the connections to come in the same order.
            if (!ec)
                std::make_shared<Link>(io_, std::move(socket), faults_, ++count_)->Start(server_);
            // Asks again after a failed accept too; this keeps run() in work.
            Accept();
        });
    }

  private:
    asio::io_context& io_;
    tcp::acceptor acceptor_;
    tcp::endpoint server_;
    Faults faults_;
    uint64_t count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"A TCP proxy with latency, stalls and cuts"};
    std::string to, latency = "20-300", stall = "2000-5000";
    uint16_t port = 0;
    Faults faults;
    app.add_option("--to", to, "the server, HOST:PORT")->required();
    app.add_option("--port", port, "the loopback port to listen on (0: a free one)");
    app.add_option("--seed", faults.seed, "seed of the faults");
    app.add_option("--latency", latency, "MIN-MAX milliseconds each chunk waits, each way");
    app.add_option("--stall", stall, "MIN-MAX milliseconds a stall holds both ways");
    app.add_option("--stall-every", faults.stallEvery, "mean seconds between stalls (0: none)");
    app.add_option("--cut-every", faults.cutEvery,
                   "mean seconds a connection lives before it is cut (0: never)");
    CLI11_PARSE(app, argc, argv);
    // Both texts are parsed even when not given, so the defaults above replace those in Faults.
    if (!ParseRange(latency, faults.latencyMin, faults.latencyMax) ||
        !ParseRange(stall, faults.stallMin, faults.stallMax)) {
        std::fprintf(stderr, "fault_proxy: a range is MIN-MAX in milliseconds\n");
        return 2;
    }
    auto colon = to.rfind(':');
    if (colon == std::string::npos) {
        std::fprintf(stderr, "fault_proxy: --to is HOST:PORT\n");
        return 2;
    }
    try {
        asio::io_context io;
        asio::ip::tcp::resolver resolver(io);
        // A failed lookup throws and ends in the catch below; of several addresses only the first
        // is used.
        auto server = *resolver.resolve(to.substr(0, colon), to.substr(colon + 1)).begin();
        Proxy proxy(io, port, server.endpoint(), faults);
        proxy.Accept();
        std::printf("fault_proxy listening on 127.0.0.1:%u\n", proxy.port());
        // Into a pipe stdout is buffered, and run() blocks, so without the flush a waiting script
        // would not see the port.
        std::fflush(stdout);
        io.run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fault_proxy: %s\n", e.what());
        return 1;
    }
}

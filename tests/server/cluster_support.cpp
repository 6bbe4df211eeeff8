/*
 * Runs redis-server and room server processes for the cluster tests and makes HTTP requests to
 * loopback ports. A child is given a free port on its command line, and that port is then polled
 * until a connection succeeds, so an object whose ok() is true has already accepted one. Child
 * owns the pid, and the other classes hold a Child and are cleaned up through its destructor.
 */
#include "cluster_support.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <thread>

namespace roomtest {

namespace asio = boost::asio;
namespace http = boost::beast::http;

uint16_t FreeLoopbackPort() {
    asio::io_context ioc;
    // Port 0 makes the system choose an unused port; the acceptor closes on return, which frees
    // the number for a child to bind.
    asio::ip::tcp::acceptor a(ioc, {asio::ip::make_address("127.0.0.1"), 0});
    return a.local_endpoint().port();
}

Child::~Child() {
    Stop();
}

bool Child::Start(std::vector<std::string> args) {
    pid_ = fork();
    if (pid_ == 0) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. _exit ends the forked copy without running the parent's
        // exit handlers or flushing its buffered output a second time. Start still returns true in
        // the parent, so a missing program shows up as a port that never opens.
        _exit(127);
    }
    return pid_ > 0;
}

void Child::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    // Reaping leaves no zombie, and the -1 below makes a later Stop from the destructor do
    // nothing.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

void Child::Signal(int signal) {
    if (pid_ > 0) kill(pid_, signal);
}

void Child::Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

namespace {

// Until something accepts on the port, at most `limit`.
bool WaitListening(uint16_t port, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        asio::io_context ioc;
        asio::ip::tcp::socket s(ioc);
        boost::system::error_code ec;
        s.connect({asio::ip::make_address("127.0.0.1"), port}, ec);
        if (!ec) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

RedisChild::RedisChild() : port_(FreeLoopbackPort()) {
    ok_ = Launch();
}

bool RedisChild::Launch() {
    if (!child_.Start({"redis-server", "--port", std::to_string(port_), "--bind", "127.0.0.1",
                       "--save", "", "--appendonly", "no", "--logfile", "/dev/null"}))
        return false;
    return WaitListening(port_, std::chrono::seconds(5));
}

bool RedisChild::Restart() {
    // Kill waits until the old process is gone, so its port is free before Launch binds the same
    // number again.
    child_.Kill();
    ok_ = Launch();
    return ok_;
}

NodeChild::NodeChild(const std::string& redisUrl) {
    // port_ takes this number only once the node accepts, so ok() stays false after a failed
    // start.
    uint16_t port = FreeLoopbackPort();
    // clang-format off
    bool started = child_.Start({TARABEL_SERVER_PATH, "--port", std::to_string(port),
                                 "--cluster", redisUrl,
                                 "--messages-per-second", "1000", "--message-burst", "1000",
                                 "--heartbeat", "1", "--rejoin-grace", "0"});
    // clang-format on
    if (started && WaitListening(port, std::chrono::seconds(5))) port_ = port;
}

roomserver::ServerConfig NodeConfig(const std::string& redisUrl) {
    roomserver::ServerConfig c = TestConfig();
    c.cluster.redisUrl = redisUrl;
    // Every test client comes from 127.0.0.1, hundreds at once.
    c.limits.maxPendingPerAddress = 100000;
    return c;
}

std::vector<std::unique_ptr<TestServer>> StartNodes(const std::string& redisUrl, int count) {
    std::vector<std::unique_ptr<TestServer>> nodes;
    for (int i = 0; i < count; ++i)
        nodes.push_back(std::make_unique<TestServer>(NodeConfig(redisUrl)));
    return nodes;
}

HttpAnswer HttpGet(uint16_t port, const std::string& path) {
    // Connect, write and read throw on failure, which becomes status 0; a 404 is a normal answer.
    try {
        asio::io_context ioc;
        boost::beast::tcp_stream stream(ioc);
        stream.expires_after(std::chrono::seconds(3));
        stream.connect({asio::ip::make_address("127.0.0.1"), port});
        http::request<http::empty_body> req{http::verb::get, path, 11};
        req.set(http::field::host, "127.0.0.1");
        http::write(stream, req);
        boost::beast::flat_buffer buffer;
        http::response<http::string_body> res;
        http::read(stream, buffer, res);
        return {static_cast<int>(res.result_int()), res.body()};
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace roomtest

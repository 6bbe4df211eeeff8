// Plain HTTP beside the rooms: health, Prometheus metrics that follow the traffic, and 404s.
#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "attack_support.h"
#include "test_support.h"

namespace roomtest {
namespace {

namespace http = boost::beast::http;

// One blocking request on a connection of its own. Errors are not caught here, so a failed connect
// or read throws out of the test and fails it.
std::pair<int, std::string> Get(uint16_t port, const std::string& target) {
    boost::asio::io_context ioc;
    boost::beast::tcp_stream stream(ioc);
    stream.connect(
        boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
    http::request<http::empty_body> req{http::verb::get, target, 11};
    req.set(http::field::host, "127.0.0.1");
    http::write(stream, req);
    boost::beast::flat_buffer buffer;
    http::response<http::string_body> res;
    http::read(stream, buffer, res);
    return {static_cast<int>(res.result_int()), res.body()};
}

// The value of one unlabelled sample, or -1.
double Sample(const std::string& text, const std::string& name) {
    // The newline and the space pin down the whole name at the start of a line, so longer names do
    // not match, nor do labelled samples, where a brace follows the name.
    auto pos = text.find("\n" + name + " ");
    if (pos == std::string::npos) return -1;
    // Skips the newline, the name and the space: for tarabel_rooms that is 13 + 2 characters,
    // which leaves stod at the number.
    return std::stod(text.substr(pos + name.size() + 2));
}

TEST(Http, HealthMetricsAndNotFound) {
    TestServer server;
    EXPECT_EQ(Get(server.port(), "/healthz"), std::make_pair(200, std::string("ok\n")));
    EXPECT_EQ(Get(server.port(), "/nothing").first, 404);
    // A plain GET on the WebSocket path gets 426, Upgrade Required.
    EXPECT_EQ(Get(server.port(), "/rooms").first, 426);

    TestClient a, b;
    ASSERT_TRUE(a.ConnectTo(server) && b.ConnectTo(server));
    a.client.CreateRoom("m", {});
    // Each step waits for its reply, so the server has handled it before the metrics are read.
    ASSERT_TRUE(a.WaitForLine("joined_room"));
    b.client.JoinLobby(kSqlLobby);
    ASSERT_TRUE(b.WaitForLine("joined_lobby customSqlLobby"));
    b.client.GetRoomList(kSqlLobby, "C0 = ;");
    ASSERT_TRUE(b.WaitForLine("error invalid_filter"));

    auto [status, text] = Get(server.port(), "/metrics");
    EXPECT_EQ(status, 200);
    EXPECT_EQ(Sample(text, "tarabel_connections"), 2);
    EXPECT_EQ(Sample(text, "tarabel_rooms"), 1);
    EXPECT_EQ(Sample(text, "tarabel_lobbies"), 2);
    EXPECT_EQ(Sample(text, "tarabel_messages_in_total"), 5);  // 2 connects, create, lobby, list
    // One reply to each of them: two connected, joined_room, joined_lobby and the error.
    EXPECT_EQ(Sample(text, "tarabel_messages_out_total"), 5);
    EXPECT_NE(text.find("tarabel_errors_total{code=\"invalid_filter\"} 1"), std::string::npos);
    EXPECT_GE(Sample(text, "process_cpu_seconds_total"), 0);
    EXPECT_GT(Sample(text, "process_resident_memory_bytes"), 0);
}

}  // namespace
}  // namespace roomtest

namespace roomtest {
namespace {

// What HTTP says to answer, then the connection is closed: never a silent close.
TEST(Http, OversizedOrAmbiguousRequestsAreAnsweredThenClosed) {
    TestServer server;
    struct Case {
        const char* name;
        std::string request;
        const char* status;
    };
    const std::string head = "POST /services/signin HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const Case cases[] = {
        {"body over 1 KiB", head + "Content-Length: 2000\r\n\r\n" + std::string(2000, 'a'), "413"},
        {"9 KB header", head + "X-Pad: " + std::string(9000, 'p') + "\r\n\r\n", "431"},
        {"two lengths", head + "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}", "400"},
        {"length and chunked",
         head + "Content-Length: 2\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
         "400"},
    };
    for (const Case& c : cases) {
        RawSocket s(server.port(), "127.0.0.1");
        s.Send(c.request);
        std::string answer = ReadUntil(s.fd, [](const std::string&) { return false; });
        EXPECT_EQ(answer.substr(0, 12), std::string("HTTP/1.1 ") + c.status) << c.name;
        EXPECT_NE(answer.find("Connection: close"), std::string::npos) << c.name;
    }
}

// Over the request limits an untrusted address gets a fixed 429, and a connection that keeps
// going after several is closed; loopback is trusted and never limited.
TEST(Http, RequestFloodsGet429sAndThenTheConnectionIsClosed) {
    auto config = TestConfig();
    config.limits.httpPerSecond = 1;
    config.limits.httpBurst = 3;
    TestServer server(config);
    const std::string get = "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    std::string flood;
    for (int i = 0; i < 20; ++i) flood += get;
    auto count = [](const std::string& in, const std::string& what) {
        int n = 0;
        for (auto at = in.find(what); at != std::string::npos; at = in.find(what, at + 1)) ++n;
        return n;
    };
    RawSocket stranger(server.port(), "127.0.0.2");
    stranger.Send(flood);
    std::string in = ReadUntil(stranger.fd, [](const std::string&) { return false; });
    EXPECT_EQ(count(in, "HTTP/1.1 200"), 3);
    EXPECT_EQ(count(in, "HTTP/1.1 429"), config.limits.httpRefusalsBeforeClose);
    EXPECT_NE(in.find("Connection: close"), std::string::npos);

    RawSocket local(server.port(), "127.0.0.1");
    local.Send(flood);
    std::string mine = ReadUntil(
        local.fd, [&](const std::string& got) { return count(got, "HTTP/1.1 200") == 20; });
    EXPECT_EQ(count(mine, "HTTP/1.1 200"), 20);
}

}  // namespace
}  // namespace roomtest

// Plain HTTP beside the rooms: health, Prometheus metrics that follow the traffic, and 404s.
#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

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

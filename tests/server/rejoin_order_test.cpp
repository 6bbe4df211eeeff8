// The client's check of room notice numbers, against a scripted server: a notice that skips a
// number is a lost connection, and the client takes its seat back from the last good one, so
// the game still hears every notice once and in order.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>
#include <thread>

#include "test_support.h"

namespace roomtest {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Json = nlohmann::json;

Json Change(uint64_t seq, int n) {
    return {{"type", "room_properties_changed"},
            {"seq", seq},
            {"actor", 1},
            {"properties", {{"n", {{"i", n}}}}}};
}

// One scripted server: each accepted connection runs the next script, which reads and writes
// frames. What the scripts saw is kept for the test to check.
class ScriptedServer {
  public:
    using Script = std::function<void(websocket::stream<tcp::socket>&)>;

    explicit ScriptedServer(std::vector<Script> scripts)
        : acceptor_(ioc_, {asio::ip::make_address("127.0.0.1"), 0}),
          thread_([this, scripts = std::move(scripts)] {
              for (const Script& script : scripts) {
                  beast::error_code ec;
                  websocket::stream<tcp::socket> ws(acceptor_.accept(ec));
                  if (ec) return;
                  ws.accept(ec);
                  if (ec) return;
                  try {
                      script(ws);
                  } catch (const std::exception&) {
                  }
                  ws.next_layer().close(ec);  // no close frame: a drop
              }
          }) {}
    ~ScriptedServer() {
        // Wakes an accept still waiting for a client that never came.
        ::shutdown(acceptor_.native_handle(), SHUT_RDWR);
        thread_.join();
    }
    std::string url() const {
        return "ws://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()) + "/rooms";
    }

    static Json Read(websocket::stream<tcp::socket>& ws) {
        beast::flat_buffer buffer;
        ws.read(buffer);
        return Json::parse(beast::buffers_to_string(buffer.data()));
    }
    static void Write(websocket::stream<tcp::socket>& ws, const Json& j) {
        ws.text(true);
        ws.write(asio::buffer(j.dump()));
    }
    // Waits until the client closes the socket (it gives the connection up).
    static void UntilClosed(websocket::stream<tcp::socket>& ws) {
        beast::flat_buffer buffer;
        beast::error_code ec;
        while (!ec) ws.read(buffer, ec);
    }

  private:
    asio::io_context ioc_;
    tcp::acceptor acceptor_;
    std::thread thread_;
};

const Json kConnected = {{"type", "connected"}, {"server", "scripted"}};

TEST(RejoinOrder, ANoticeThatSkipsANumberIsALostConnectionAndTheSeatIsTakenBack) {
    Json rejoin;  // what the client asked on its way back
    ScriptedServer server({
        [](auto& ws) {
            ScriptedServer::Read(ws);  // connect
            ScriptedServer::Write(ws, kConnected);
            ScriptedServer::Read(ws);  // join_room
            ScriptedServer::Write(ws, {{"type", "joined_room"},
                                       {"seq", 5},
                                       {"actor", 2},
                                       {"master", 1},
                                       {"room",
                                        {{"name", "s"},
                                         {"open", true},
                                         {"visible", true},
                                         {"maxPlayers", 2},
                                         {"lobby", {{"name", ""}, {"type", "default"}}},
                                         {"lobbyProperties", Json::array()},
                                         {"properties", Json::object()}}},
                                       {"players",
                                        {{{"actor", 1}, {"properties", Json::object()}},
                                         {{"actor", 2}, {"properties", Json::object()}}}},
                                       {"rejoinToken", "t1"},
                                       {"rejoinGraceMs", 5000}});
            ScriptedServer::Write(ws, Change(6, 6));
            ScriptedServer::Write(ws, Change(8, 8));  // 7 went missing
            ScriptedServer::UntilClosed(ws);
        },
        [&rejoin](auto& ws) {
            ScriptedServer::Read(ws);  // connect
            ScriptedServer::Write(ws, kConnected);
            rejoin = ScriptedServer::Read(ws);
            ScriptedServer::Write(ws, Change(7, 7));
            ScriptedServer::Write(ws, Change(8, 8));
            ScriptedServer::Write(ws, {{"type", "rejoined"},
                                       {"seq", 8},
                                       {"room", "s"},
                                       {"actor", 2},
                                       {"token", "t2"},
                                       {"graceMs", 5000}});
            ScriptedServer::Write(ws, {{"type", "player_active"}, {"seq", 9}, {"actor", 2}});
            ScriptedServer::Write(ws, Change(10, 10));
            ScriptedServer::UntilClosed(ws);
        },
    });
    TestClient c;
    ASSERT_TRUE(c.client.Connect(server.url(), kApp, kVersion));
    ASSERT_TRUE(c.WaitForLine("connected"));
    c.client.JoinRoom("s");
    ASSERT_TRUE(c.WaitFor([&] { return c.heard.roomChanges.size() == 4; })) << c.heard.log.back();
    EXPECT_EQ(rejoin["type"], "rejoin");
    EXPECT_EQ(rejoin["lastSeq"], 6);
    EXPECT_EQ(rejoin["token"], "t1");
    EXPECT_EQ(rejoin["actor"], 2);
    std::vector<int> got;
    for (const auto& ch : c.heard.roomChanges) got.push_back(ch.changes.Find("n")->AsInt());
    EXPECT_EQ(got, (std::vector<int>{6, 7, 8, 10}));
    EXPECT_TRUE(c.heard.Has("reconnected"));
    EXPECT_FALSE(c.heard.Has("active 2"));  // its own return is not another player's
    EXPECT_EQ(c.heard.Count("disconnected"), 0);
    c.client.Disconnect();
}

}  // namespace
}  // namespace roomtest

/*
 * Runs a room server inside the test process and drives it from two kinds of client. TestClient
 * wraps the real client library: WaitAll polls it, its listener turns notices into text lines in
 * Heard, and tests wait on those lines. RawPeer speaks WebSocket directly, and its io_context runs
 * only inside Pump, on the thread of the calling test, so network work advances only while a
 * write, read or wait is in progress. The last function writes a throwaway certificate and key for
 * tests that need TLS.
 */
#include "test_support.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <cstdio>
#include <stdexcept>
#include <thread>
#include <utility>

namespace roomtest {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

roomserver::ServerConfig TestConfig() {
    roomserver::ServerConfig c;
    // Port 0 lets the system pick a free port, so servers in parallel tests do not collide; the
    // address is therefore read only after Start.
    c.port = 0;
    c.limits.messagesPerSecond = 1000;
    c.limits.messageBurst = 1000;
    c.limits.heartbeat = std::chrono::milliseconds(1000);
    c.shutdownGrace = std::chrono::milliseconds(1000);
    // A dropped connection leaves at once unless a test holds seats for rejoins.
    c.limits.rejoinGrace = std::chrono::milliseconds(0);
    return c;
}

TestServer::TestServer(roomserver::ServerConfig config)
    : server_(std::make_unique<roomserver::Server>(std::move(config))) {
    std::string error;
    // Throwing from here fails the test at once, where a server that is not listening would only
    // show up later as time-outs.
    if (!server_->Start(error)) throw std::runtime_error("test server: " + error);
    url_ = server_->Url();
    server_->RunInBackground();
}

TestServer::~TestServer() {
    // A test may have called Stop() itself, so this can be the second call on the same server.
    server_->Stop();
}

// --- Heard ---

namespace {

std::string Name(ErrorCode code) {
    return std::string(platform::room::ErrorCodeName(code));
}

// Joins the entries as key=value with commas, in the table's own order, so a line compared whole
// by Has depends on that order.
std::string Describe(const PropertyTable& t) {
    std::string out;
    for (const auto& e : t) {
        if (!out.empty()) out += ",";
        out += e.key + "=" + e.value.ToString();
    }
    return out;
}

}  // namespace

// The line is logged before onAny runs, so a callback that asks Has or Count already finds it. The
// callback gets the local copy, which stays valid if the log grows meanwhile.
void Heard::Add(std::string line) {
    log.push_back(line);
    if (onAny) onAny(line);
}

// Matches whole lines over the entire log, which is not cleared here: a wait for a line heard
// earlier succeeds at once. To wait for a repeat, compare Count.
bool Heard::Has(const std::string& line) const {
    for (const auto& l : log) {
        if (l == line) return true;
    }
    return false;
}

// rfind with position 0 can match only at the start, so "active 2" does not count "inactive 2",
// but "left 2" would also count "left 21".
int Heard::Count(const std::string& prefix) const {
    int n = 0;
    for (const auto& l : log) n += l.rfind(prefix, 0) == 0;
    return n;
}

void Heard::OnConnected() {
    Add("connected");
}
void Heard::OnDisconnected(ErrorCode code, const std::string& message) {
    // Code and message are stored before Add, so an onAny callback or a waiter that sees the line
    // reads the values belonging to it.
    lastCode = code;
    lastMessage = message;
    Add("disconnected " + Name(code));
}
void Heard::OnJoinedLobby(const platform::room::Lobby& lobby) {
    Add("joined_lobby " + lobby.name);
}
void Heard::OnRoomList(const platform::room::Lobby&,
                       const std::vector<platform::room::RoomInfo>& rooms) {
    lastList = rooms;
    Add("room_list " + std::to_string(rooms.size()));
}
void Heard::OnCreateRoomFailed(ErrorCode code, const std::string& message) {
    lastCode = code;
    lastMessage = message;
    Add("create_failed " + Name(code));
}
void Heard::OnJoinRoomFailed(ErrorCode code, const std::string& message) {
    lastCode = code;
    lastMessage = message;
    Add("join_failed " + Name(code));
}
void Heard::OnJoinRandomFailed(ErrorCode code, const std::string& message) {
    lastCode = code;
    lastMessage = message;
    Add("random_failed " + Name(code));
}
void Heard::OnJoinedRoom() {
    Add("joined_room");
}
void Heard::OnLeftRoom() {
    Add("left_room");
}
void Heard::OnPlayerEntered(const platform::room::Player& p) {
    Add("entered " + std::to_string(p.actorNumber));
}
void Heard::OnPlayerLeft(const platform::room::Player& p) {
    Add("left " + std::to_string(p.actorNumber));
}
void Heard::OnMasterChanged(const platform::room::Player& p) {
    Add("master " + std::to_string(p.actorNumber));
}
void Heard::OnRoomPropertiesChanged(const PropertyTable& changes, int32_t sender) {
    roomChanges.push_back({sender, changes});
    Add("room_props " + std::to_string(sender) + " " + Describe(changes));
}
void Heard::OnPlayerPropertiesChanged(const platform::room::Player& p,
                                      const PropertyTable& changes) {
    Add("player_props " + std::to_string(p.actorNumber) + " " + Describe(changes));
}
void Heard::OnError(ErrorCode code, const std::string& message) {
    lastCode = code;
    lastMessage = message;
    Add("error " + Name(code));
}

void Heard::OnReconnecting() {
    Add("reconnecting");
}
void Heard::OnReconnected() {
    Add("reconnected");
}
void Heard::OnPlayerInactive(const platform::room::Player& p) {
    Add("inactive " + std::to_string(p.actorNumber));
}
void Heard::OnPlayerActive(const platform::room::Player& p) {
    Add("active " + std::to_string(p.actorNumber));
}

// --- TestClient ---

TestClient::TestClient(platform::room::RoomClientOptions options) : client(std::move(options)) {
    // The client is given the address of this object's own member, so a TestClient has to stay
    // where it was built.
    client.SetListener(&heard);
}

bool TestClient::WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    return WaitAll({this}, done, limit);
}

bool TestClient::WaitForLine(const std::string& line, std::chrono::milliseconds limit) {
    return WaitFor([&] { return heard.Has(line); }, limit);
}

// False at once if Connect refuses the call, otherwise false only when the default wait runs out.
bool TestClient::ConnectTo(const TestServer& server, const std::string& app) {
    if (!client.Connect(server.url(), app, kVersion)) return false;
    return WaitFor([&] { return client.IsConnected(); });
}

bool WaitAll(std::initializer_list<TestClient*> clients, const std::function<bool()>& done,
             std::chrono::milliseconds limit) {
    auto deadline = Clock::now() + limit;
    while (true) {
        for (TestClient* c : clients) c->client.Poll();
        // Tested after the poll and before the deadline, so even a zero limit polls and checks
        // once.
        if (done()) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// --- RawPeer ---

struct RawPeer::Impl {
    // Declared before ws, which is built on it and must be destroyed first.
    asio::io_context ioc;
    websocket::stream<tcp::socket> ws{ioc};
    beast::flat_buffer buffer;
    std::deque<std::string> received;
    bool ok = false, reading = false, closed = false;
    int status = 0;

    void StartRead() {
        // A WebSocket stream allows one outstanding read, so callers may ask freely and only the
        // first starts one. The handler starts the next read itself, until an error marks the peer
        // closed for good.
        if (reading || closed) return;
        reading = true;
        ws.async_read(buffer, [this](beast::error_code ec, std::size_t) {
            reading = false;
            if (ec) {
                closed = true;
                return;
            }
            received.push_back(beast::buffers_to_string(buffer.data()));
            // Without this the next message would be appended to the old bytes and both would come
            // out as one text.
            buffer.consume(buffer.size());
            StartRead();
        });
    }

    // Runs the loop (reads, pongs, writes) until `done` or the time is up.
    template <class Done>
    void Pump(Done done, std::chrono::milliseconds limit) {
        auto deadline = Clock::now() + limit;
        // An io_context that ran out of work stays stopped, and run_one_for would return at once
        // without running anything.
        ioc.restart();
        while (!done() && Clock::now() < deadline) {
            // Runs at most one handler per turn, so `done` is checked after each, and the 20 ms
            // cap keeps the deadline from being overrun by much. Zero with the context stopped
            // means no work is left, as after a close; the short sleep then avoids a busy loop.
            if (ioc.run_one_for(std::chrono::milliseconds(20)) == 0 && ioc.stopped()) {
                ioc.restart();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
    }

    // Ten bytes with frameBytes 4 go out as 4, 4 and 2; the last is flagged final because 8 + 4 >=
    // 10. frameBytes must be above zero or `at` would not advance, and empty data sends nothing.
    void WriteInFrames(const std::string& data, std::size_t frameBytes) {
        ws.text(true);
        for (std::size_t at = 0; at < data.size(); at += frameBytes) {
            auto done = std::make_shared<bool>(false);
            auto piece = std::make_shared<std::string>(data.substr(at, frameBytes));
            bool last = at + frameBytes >= data.size();
            ws.async_write_some(last, asio::buffer(*piece),
                                [done, piece](beast::error_code, std::size_t) { *done = true; });
            StartRead();
            Pump([&] { return *done; }, std::chrono::seconds(3));
        }
    }

    void Write(const std::string& data, bool text) {
        // The flag and the text are shared with the handler because Pump may give up after three
        // seconds with the write still pending; locals would be gone when it completes. A write
        // error also ends the wait, and a lost connection shows on the read side.
        auto done = std::make_shared<bool>(false);
        auto copy = std::make_shared<std::string>(data);
        ws.text(text);
        ws.async_write(asio::buffer(*copy),
                       [done, copy](beast::error_code, std::size_t) { *done = true; });
        // Beast answers pings and close frames only from within a read, so one is kept running
        // during the write; messages that arrive meanwhile are queued for Read.
        StartRead();
        Pump([&] { return *done; }, std::chrono::seconds(3));
    }
};

RawPeer::RawPeer(uint16_t port, const std::string& from) : impl_(std::make_unique<Impl>()) {
    beast::error_code ec;
    auto& socket = impl_->ws.next_layer();
    if (!from.empty()) {
        // bind needs an open socket, whereas connect opens one by itself; port 0 leaves the local
        // port to the system. Each later step is skipped once ec is set.
        socket.open(tcp::v4(), ec);
        if (!ec) socket.bind(tcp::endpoint(asio::ip::make_address(from), 0), ec);
    }
    if (!ec) socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), ec);
    websocket::response_type res;
    if (!ec) impl_->ws.handshake(res, "127.0.0.1:" + std::to_string(port), "/rooms", ec);
    impl_->status = static_cast<int>(res.result_int());
    impl_->ok = !ec;
}

int RawPeer::handshakeStatus() const {
    return impl_->status;
}

RawPeer::~RawPeer() {
    beast::error_code ignored;
    // Closes the TCP socket without a WebSocket close frame, so the server sees a connection that
    // just ended.
    impl_->ws.next_layer().close(ignored);
}

bool RawPeer::ok() const {
    return impl_->ok;
}
void RawPeer::SendText(const std::string& text) {
    impl_->Write(text, true);
}
void RawPeer::SendBinary(const std::string& bytes) {
    impl_->Write(bytes, false);
}
void RawPeer::SendTextInFrames(const std::string& text, std::size_t frameBytes) {
    impl_->WriteInFrames(text, frameBytes);
}

std::optional<nlohmann::json> RawPeer::Read(std::chrono::milliseconds limit) {
    impl_->StartRead();
    // Queued messages are handed out even after the connection closed; nullopt comes only when the
    // queue is empty. After a time-out the read stays pending, so a late message goes to the next
    // call.
    impl_->Pump([&] { return !impl_->received.empty() || impl_->closed; }, limit);
    if (impl_->received.empty()) return std::nullopt;
    std::string text = std::move(impl_->received.front());
    impl_->received.pop_front();
    // Exceptions are off: text that is not JSON comes back as a discarded value, not as nullopt.
    return nlohmann::json::parse(text, nullptr, false);
}

std::optional<nlohmann::json> RawPeer::ReadType(const std::string& type,
                                                std::chrono::milliseconds limit) {
    auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        // All reads share one time budget: with a limit of 3000 ms and 1000 spent on skipped
        // frames, the next read gets 2000. Skipped frames are gone, so ask for types in their
        // order of arrival.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        auto j = Read(left);
        if (!j) return std::nullopt;
        if (j->is_object() && j->value("type", "") == type) return j;
    }
    return std::nullopt;
}

bool RawPeer::WaitClosed(std::chrono::milliseconds limit) {
    impl_->StartRead();
    impl_->Pump(
        [&] {
            // Throws away whatever is unread, so read the messages you need before waiting for the
            // close.
            impl_->received.clear();
            return impl_->closed;
        },
        limit);
    return impl_->closed;
}

int RawPeer::closeCode() const {
    return impl_->ws.reason().code;
}

// --- certificate ---

TestCertificate MakeTestCertificate(const std::string& dir) {
    TestCertificate out{dir + "/cert.pem", dir + "/key.pem"};
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* x = X509_new();
    // The field counts from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
    // Valid from an hour ago, so a small clock difference does not make it not yet valid, and
    // until a day from now.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 3600 * 24);
    X509_set_pubkey(x, key);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
    // Issuer equal to subject, signed with its own key, makes it self-signed; with CA:TRUE below,
    // a client can load it as its trust root.
    X509_set_issuer_name(x, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        X509_add_ext(x, ext, -1);
        // X509_add_ext stored a copy, so this one is still ours to free.
        X509_EXTENSION_free(ext);
    }
    // The signature covers all the fields set above, so signing must come after the last change.
    X509_sign(x, key, EVP_sha256());
    if (FILE* f = std::fopen(out.keyFile.c_str(), "w")) {
        // No cipher and no password: the key is written unencrypted, so it loads without a prompt.
        PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(f);
    }
    if (FILE* f = std::fopen(out.certFile.c_str(), "w")) {
        PEM_write_X509(f, x);
        std::fclose(f);
    }
    X509_free(x);
    EVP_PKEY_free(key);
    return out;
}

}  // namespace roomtest

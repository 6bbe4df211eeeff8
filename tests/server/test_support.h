#pragma once
// Helpers for the room service tests: an in-process server on an ephemeral loopback port,
// game-side clients that record their notices, and a raw WebSocket peer that can send anything
// or fall silent. Every wait is bounded.
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/room/room_client.h"
#include "server.h"

namespace roomtest {

using platform::room::ErrorCode;
using platform::room::PropertyTable;
using platform::room::Value;

inline const char* kApp = "tarabel515";
inline const char* kVersion = "1.0.0";
inline const platform::room::Lobby kSqlLobby{"customSqlLobby", platform::room::LobbyType::Sql};

// Limits for tests: generous rates (tests send in bursts), a short heartbeat, no seat hold.
roomserver::ServerConfig TestConfig();

class TestServer {
  public:
    explicit TestServer(roomserver::ServerConfig config = TestConfig());
    ~TestServer();
    const std::string& url() const { return url_; }
    uint16_t port() const { return server_->Port(); }
    roomserver::Server& server() { return *server_; }
    void Stop() { server_->Stop(); }

  private:
    std::unique_ptr<roomserver::Server> server_;
    std::string url_;
};

// What a client heard, one line per notice ("player_left 1"), plus the property changes.
struct Heard : platform::room::RoomListener {
    std::vector<std::string> log;
    struct Change {
        int32_t sender;
        PropertyTable changes;
    };
    std::vector<Change> roomChanges;
    std::vector<platform::room::RoomInfo> lastList;
    ErrorCode lastCode = ErrorCode::None;
    std::string lastMessage;
    std::function<void(const std::string&)> onAny;  // runs inside the listener call

    bool Has(const std::string& line) const;
    int Count(const std::string& prefix) const;

    void OnConnected() override;
    void OnDisconnected(ErrorCode code, const std::string& message) override;
    void OnJoinedLobby(const platform::room::Lobby& lobby) override;
    void OnRoomList(const platform::room::Lobby& lobby,
                    const std::vector<platform::room::RoomInfo>& rooms) override;
    void OnCreateRoomFailed(ErrorCode code, const std::string& message) override;
    void OnJoinRoomFailed(ErrorCode code, const std::string& message) override;
    void OnJoinRandomFailed(ErrorCode code, const std::string& message) override;
    void OnJoinedRoom() override;
    void OnLeftRoom() override;
    void OnPlayerEntered(const platform::room::Player& player) override;
    void OnPlayerLeft(const platform::room::Player& player) override;
    void OnMasterChanged(const platform::room::Player& newMaster) override;
    void OnRoomPropertiesChanged(const PropertyTable& changes, int32_t sender) override;
    void OnPlayerPropertiesChanged(const platform::room::Player& player,
                                   const PropertyTable& changes) override;
    void OnError(ErrorCode code, const std::string& message) override;
    void OnReconnecting() override;
    void OnReconnected() override;
    void OnPlayerInactive(const platform::room::Player& player) override;
    void OnPlayerActive(const platform::room::Player& player) override;

  private:
    void Add(std::string line);
};

struct TestClient {
    platform::room::RoomClient client;
    Heard heard;

    explicit TestClient(platform::room::RoomClientOptions options = {});
    // Polls until `done` holds or the time is up; false on time-out.
    bool WaitFor(const std::function<bool()>& done,
                 std::chrono::milliseconds limit = std::chrono::seconds(5));
    bool WaitForLine(const std::string& line,
                     std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Connects and waits for "connected".
    bool ConnectTo(const TestServer& server, const std::string& app = kApp);
};

// Polls several clients together until `done` holds or the time is up.
bool WaitAll(std::initializer_list<TestClient*> clients, const std::function<bool()>& done,
             std::chrono::milliseconds limit = std::chrono::seconds(5));

// A bare WebSocket to the server: sends any frame, reads replies as JSON, and answers pings
// only while it is being read; stop reading and it falls silent like a vanished device.
class RawPeer {
  public:
    // `from`: the local address to connect from (any of 127.0.0.0/8 reaches the server).
    explicit RawPeer(uint16_t port, const std::string& from = "");
    ~RawPeer();
    bool ok() const;
    int handshakeStatus() const;  // the HTTP status of the upgrade answer (101), 0 without one
    void SendText(const std::string& text);
    void SendBinary(const std::string& bytes);
    // One text message sent as frames of at most `frameBytes` each.
    void SendTextInFrames(const std::string& text, std::size_t frameBytes);
    // The next frame; nullopt after the time-out or once the connection closed.
    std::optional<nlohmann::json> Read(std::chrono::milliseconds limit = std::chrono::seconds(3));
    // Skips frames until one of this "type" arrives.
    std::optional<nlohmann::json> ReadType(
        const std::string& type, std::chrono::milliseconds limit = std::chrono::seconds(3));
    // True once the server closed the connection (waits up to `limit`).
    bool WaitClosed(std::chrono::milliseconds limit = std::chrono::seconds(3));
    int closeCode() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A self-signed certificate for 127.0.0.1 and localhost, written as PEM files.
struct TestCertificate {
    std::string certFile, keyFile;
};
TestCertificate MakeTestCertificate(const std::string& dir);

}  // namespace roomtest

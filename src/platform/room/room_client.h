#pragma once
// The game's client of the room service (tarabel515-server). The socket runs on a network
// thread; every notice waits in a queue until the game calls Poll() on its main thread, which
// first updates the local copy of the room (properties, players, master) and then tells the
// listener. So inside a listener call the queries below already show the notice's effect.
//
// Operations return false, and send nothing, when they cannot be sent now (not connected, or
// not in a room for the property setters). Their outcome arrives later as notices. A lost
// connection is a notice (OnDisconnected), never an exception. Clients share no state: two
// games in one process each own their RoomClient.
//
// A connection that drops inside a room comes back by itself: the server holds the seat for
// its grace time, the client reconnects (to the node that holds the room) and takes the seat
// back with its rejoin token; every notice missed meanwhile arrives, in order, before
// OnReconnected, and property changes sent just before the drop that never reached the server
// are sent again. Room notices are checked by their number: one out of order counts as a
// lost connection.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/room/codes.h"
#include "platform/room/lobby.h"
#include "platform/room/value.h"

namespace platform::room {

class RoomNetwork;

struct Player {
    int32_t actorNumber = 0;
    bool isLocal = false;
    PropertyTable properties;
    bool inactive = false;  // its connection dropped; the server holds its seat
};

// One entry of a room list.
struct RoomInfo {
    std::string name;
    bool open = true;
    bool visible = true;
    int playerCount = 0;
    int maxPlayers = 2;
    PropertyTable properties;  // the room's lobby-visible properties
};

struct RoomOptions {
    int maxPlayers = 2;  // 1 or 2
    bool open = true;
    bool visible = true;
    PropertyTable properties;                  // initial room properties
    std::vector<std::string> lobbyProperties;  // keys (C0 to C9) shown in lists and filters
    Lobby lobby;                               // the default lobby unless named
};

struct RoomClientOptions {
    std::shared_ptr<RoomNetwork> network;  // null: the client makes its own network thread
    int heartbeatMs = 8000;                // a server silent this long counts as lost
    int connectTimeoutMs = 10000;
    // The client's own ping, so the service's idle limit never cuts a waiting player (0: none).
    int keepAliveMs = 60000;
    std::string caFile;  // wss://: extra trusted certificates (PEM); the system's are used too
    // Called on the network thread whenever a notice is queued, e.g. to wake a sleeping loop.
    // Must be quick and thread-safe; it must not call the client.
    std::function<void()> onNoticeQueued;
    // After a drop inside a room, reconnect and take the seat back (false: a drop is final).
    bool autoReconnect = true;
};

// Every notice, on the main thread from inside Poll(). All have empty defaults.
class RoomListener {
  public:
    virtual ~RoomListener() = default;
    virtual void OnConnected() {}
    // `code` and `message` say why: ClientDisconnect after Disconnect(), ServerShutdown,
    // ConnectFailed, ConnectionLost, HeartbeatTimeout, UnknownApp, ...
    virtual void OnDisconnected(ErrorCode /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinedLobby(const Lobby& /*lobby*/) {}
    virtual void OnRoomList(const Lobby& /*lobby*/, const std::vector<RoomInfo>& /*rooms*/) {}
    virtual void OnCreateRoomFailed(ErrorCode /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinRoomFailed(ErrorCode /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinRandomFailed(ErrorCode /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinedRoom() {}
    virtual void OnLeftRoom() {}
    virtual void OnPlayerEntered(const Player& /*player*/) {}
    virtual void OnPlayerLeft(const Player& /*player*/) {}
    virtual void OnMasterChanged(const Player& /*newMaster*/) {}
    // `changes` holds exactly the keys and values of one send, in its order; the sender's own
    // sends come back here too.
    virtual void OnRoomPropertiesChanged(const PropertyTable& /*changes*/,
                                         int32_t /*senderActor*/) {}
    virtual void OnPlayerPropertiesChanged(const Player& /*player*/,
                                           const PropertyTable& /*changes*/) {}
    // The server refused a message (a malformed request, a limit, a bad filter, ...).
    virtual void OnError(ErrorCode /*code*/, const std::string& /*message*/) {}

    // The local connection dropped while in a room (no Disconnect() was called). The client is
    // coming back by itself; the room and its players stay as they were. Operations that send
    // (SetRoomProperties, ...) return false until OnReconnected. If it cannot come back (the
    // grace time is over, the rejoin is refused) OnDisconnected follows, with RejoinRefused
    // or ConnectionLost.
    virtual void OnReconnecting() {}
    // Back in the room. Every notice missed while away has already been delivered, in order,
    // before this call (through the usual listener calls).
    virtual void OnReconnected() {}
    // Another player's connection dropped; the server holds its seat for the grace time.
    virtual void OnPlayerInactive(const Player& /*player*/) {}
    // That player is back (its rejoin succeeded).
    virtual void OnPlayerActive(const Player& /*player*/) {}
};

class RoomClient {
  public:
    explicit RoomClient(RoomClientOptions options = {});
    ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    void SetListener(RoomListener* listener);  // null: notices are applied but not reported

    // Hands the queued notices to the listener; returns how many. Call once a frame.
    int Poll();

    // --- operations ---
    // url: ws://host:port/path or wss://host:port/path. A connection already open is closed
    // first (without a notice for it).
    bool Connect(const std::string& url, const std::string& appId, const std::string& appVersion);
    void Disconnect();  // OnDisconnected(ClientDisconnect) follows at the next Poll
    bool JoinLobby(const Lobby& lobby);
    bool GetRoomList(const Lobby& lobby, const std::string& filter);
    bool CreateRoom(const std::string& name, const RoomOptions& options);  // "": server names it
    bool JoinRandomRoom(const Lobby& lobby = {}, const std::string& filter = {});
    bool JoinRoom(const std::string& name);
    bool LeaveRoom();  // the local room is gone at once; OnLeftRoom follows
    // Merged into the room on the server; the local copy changes when the echo arrives.
    bool SetRoomProperties(const PropertyTable& changes);
    bool SetLocalPlayerProperties(const PropertyTable& changes);

    // --- developer aids ---
    // Closes the socket under the client at once, with no goodbye, exactly as a network drop
    // would; the automatic reconnect then runs as for a real drop.
    void CutConnection();
    // While true, reconnect attempts fail as if the network were down; when it turns false the
    // next attempt is made at once, as when a device's network comes back.
    void SetReconnectBlocked(bool blocked);

    // --- the local view, as of the last Poll ---
    bool IsConnected() const;   // "connected" received and not disconnected since, not coming back
    bool IsConnecting() const;  // Connect called and "connected" not yet received, or coming back
    bool IsReconnecting() const;  // between OnReconnecting and OnReconnected or OnDisconnected
    bool InRoom() const;
    const std::string& RoomName() const;
    int32_t LocalActorNumber() const;  // 0 outside a room
    bool IsMaster() const;
    int32_t MasterActorNumber() const;
    const std::vector<Player>& Players() const;  // in actor order, the local player included
    const Player* FindPlayer(int32_t actorNumber) const;
    const PropertyTable& RoomProperties() const;
    // Removes a key from the local copy only; the room keeps it.
    bool EraseLocalRoomProperty(const std::string& key);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::room

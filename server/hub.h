#pragma once
// The room service's logic: connections, realms, lobbies and rooms, and every rule of who may
// do what. It runs on one thread, so every member of a room sees that room's notices in the
// one order the hub made them. It knows nothing of sockets: sessions feed it text frames and
// tests can feed it from fake peers with a fake clock.
#include <cstddef>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "filter.h"
#include "metrics.h"
#include "peer.h"
#include "platform/room/protocol_notices.h"
#include "platform/room/protocol_requests.h"
#include "rooms.h"
#include "service_limits.h"

namespace roomserver {

namespace protocol = platform::room::protocol;

class Hub {
  public:
    Hub(Limits limits, std::vector<std::string> appIds, Metrics& metrics,
        std::string serverName = "tarabel515-server");
    Hub(const Hub&) = delete;
    Hub& operator=(const Hub&) = delete;
    ~Hub();

    // A WebSocket opened; over the connection limit it is told so and closed.
    void Attach(Peer& peer, Clock::time_point now);
    // A newcomer beyond the connection limit, never attached: told `server_full` and closed.
    void RefuseFull(Peer& peer);
    // The connection's time to send "connect" ran out (see admission.h): it is closed.
    void ConnectDeadlinePassed(Peer& peer);
    // The connection is gone (closed, broken or timed out): it leaves its room and lobby.
    void Detach(Peer& peer);
    void OnText(Peer& peer, std::string_view text, Clock::time_point now);
    // A ping or pong arrived: it spends the rate budget like a message.
    // A ping or pong; a client's own ping also counts as use against the idle limit.
    void OnControlFrame(Peer& peer, Clock::time_point now, bool clientPing = false);
    // A frame the session could not hand over as text (a binary frame).
    void OnRejectedFrame(Peer& peer, const std::string& why, Clock::time_point now);
    // Closes connections that have gone quiet; call about once a second.
    void Sweep(Clock::time_point now);
    // Tells every connection that the server stops, and closes it.
    void Shutdown();

    const Limits& limits() const { return limits_; }
    Gauges Counts() const;

  private:
    void Dispatch(Peer& p, std::string_view text, Clock::time_point now);
    void Handle(Peer& p, const protocol::Connect& m);
    void Handle(Peer& p, const protocol::JoinLobby& m);
    void Handle(Peer& p, const protocol::GetRoomList& m);
    void Handle(Peer& p, const protocol::CreateRoom& m);
    void Handle(Peer& p, const protocol::JoinRandomRoom& m);
    void Handle(Peer& p, const protocol::JoinRoom& m);
    void Handle(Peer& p, const protocol::LeaveRoom& m);
    // The changes move on into the notice that echoes them.
    void Handle(Peer& p, protocol::SetRoomProperties& m);
    void Handle(Peer& p, protocol::SetPlayerProperties& m);
    void Handle(Peer& p, const protocol::Disconnect& m);

    // A notice's frame is made once; a room's notice is shared by every member it goes to.
    template <class Notice>
    static SharedText Text(const Notice& n) {
        return std::make_shared<const std::string>(protocol::Encode(n));
    }
    void Send(Peer& p, const SharedText& text);
    void Broadcast(Room& room, const SharedText& text);
    // An "error" reply and a strike.
    void Reject(Peer& p, ErrorCode code, const std::string& message, const std::string& request,
                Clock::time_point now);
    // A failed create or join; one that broke a rule (not a lost race) is also a strike.
    void Fail(Peer& p, protocol::Failed::Kind kind, ErrorCode code, const std::string& message);
    // A connection that earns too many strikes in a short while is disconnected.
    void Strike(Peer& p, Clock::time_point now);
    // Walks `rooms` with `filter` within the connection's rate budget; false when the budget ran
    // out first. The work is charged to the connection and counted.
    template <class Rooms, class Visit>
    bool Walk(Peer& p, const Filter& filter, const Rooms& rooms, Visit visit);
    // A lobby-visible property longer than the rule allows, or nullptr.
    const std::string* LongVisibleKey(const std::vector<std::string>& lobbyKeys,
                                      const PropertyTable& properties) const;
    void Kick(Peer& p, ErrorCode code, const std::string& message);

    void EnterRoom(Peer& p, Room& room);
    void LeaveRoom(Peer& p);
    void LeaveLobby(Peer& p);
    std::string UniqueRoomName(Realm& realm);
    bool WithinLimits(const PropertyTable& current, const PropertyTable& changes,
                      std::size_t maxKeys, std::size_t maxBytes, std::string& why) const;

    Limits limits_;
    std::vector<std::string> appIds_;
    Metrics& metrics_;
    std::string serverName_;
    std::unordered_set<Peer*> peers_;
    std::map<std::pair<std::string, std::string>, std::unique_ptr<Realm>> realms_;
    std::size_t roomCount_ = 0;
    uint64_t nextPeerId_ = 1;
    Clock::time_point now_{};  // of the message being handled
    std::mt19937_64 rng_;
};

}  // namespace roomserver

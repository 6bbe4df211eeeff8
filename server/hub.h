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
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cluster/directory.h"
#include "cluster/local_directory.h"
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

    // A WebSocket opened from `from`; over the connection limit it is told so and closed. It
    // starts with what its address has left of its message budget (see Limits::trusted).
    void Attach(Peer& peer, Clock::time_point now, const Address& from = LoopbackAddress());
    // A newcomer beyond the connection limit, never attached: told `server_full` and closed.
    void RefuseFull(Peer& peer);
    // The connection's time to send "connect" ran out (see admission.h): it is closed.
    void ConnectDeadlinePassed(Peer& peer);
    // How a connection ended: with a goodbye (a WebSocket close, or after the server closed
    // it), or dropped (the socket broke, went silent, or was cut).
    enum class Gone { Closed, Dropped };
    // The connection is gone: it leaves its lobby, and its room too unless it dropped and the
    // room holds its seat for it to come back (see Limits::rejoinGrace).
    void Detach(Peer& peer, Gone how = Gone::Closed, Clock::time_point now = Clock::now());
    void OnText(Peer& peer, std::string_view text, Clock::time_point now);
    // A ping or pong arrived: it spends the rate budget like a message.
    // A ping or pong; a client's own ping also counts as use against the idle limit.
    void OnControlFrame(Peer& peer, Clock::time_point now, bool clientPing = false);
    // A frame the session could not hand over as text (a binary frame).
    void OnRejectedFrame(Peer& peer, const std::string& why, Clock::time_point now);
    // Closes connections that have gone quiet; call about once a second.
    void Sweep(Clock::time_point now);
    // Ends the seat holds whose time is over; call a few times a second. It also keeps the
    // hub's clock fresh for what happens outside a message (a shared directory's answers).
    void ExpireHolds(Clock::time_point now);
    // Tells every connection that the server stops, and closes it.
    void Shutdown();
    // Ends the connections still open after Shutdown, whatever they have queued.
    void CutAll();

    const Limits& limits() const { return limits_; }
    Gauges Counts() const;
    // A directory shared with other nodes (null: this node's rooms are all there is). It must
    // outlive the hub's last call into it.
    void UseSharedDirectory(Directory* shared) { shared_ = shared; }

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
    void Handle(Peer& p, const protocol::Rejoin& m);
    void Handle(Peer& p, const protocol::Disconnect& m);

    // A notice's frame is made once; a room's notice is shared by every member it goes to.
    template <class Notice>
    static SharedText Text(const Notice& n) {
        return SharedText(protocol::Encode(n));
    }
    void Send(Peer& p, const SharedText& text);
    // A room notice of seq room.seq: to every member that is there, and kept for those coming
    // back.
    void Broadcast(Room& room, const SharedText& text);
    void Keep(Room& room, const SharedText& text);
    // An "error" reply and a strike.
    void Reject(Peer& p, ErrorCode code, const std::string& message, const std::string& request,
                Clock::time_point now);
    // A failed create or join; one that broke a rule (not a lost race) is also a strike.
    void Fail(Peer& p, protocol::Failed::Kind kind, ErrorCode code, const std::string& message);
    // A connection that earns too many strikes in a short while is disconnected.
    void Strike(Peer& p, Clock::time_point now);
    // The work a lobby walk may do for this connection now, and what it did, charged to it.
    uint64_t WalkBudget(const Peer& p) const;
    void Charge(Peer& p, const WalkCost& cost);

    // Asking the directory. The answer runs `then` only if the connection is still there;
    // until then the connection's next messages wait (see PeerState::deferred).
    Directory& Dir();
    // `gone` gets the answer instead when the connection that asked has gone meanwhile.
    template <class T, class Then, class Orphan>
    Directory::Done<T> Resume(Peer& p, Then then, Orphan gone);
    template <class T, class Then>
    Directory::Done<T> Resume(Peer& p, Then then) {
        return Resume<T>(p, std::move(then), [](T&) {});
    }
    void RunDeferred(Peer& p);
    void ListFrom(Directory& d, Peer& p, const Lobby& lobby, std::shared_ptr<const Filter> filter);
    void RandomFrom(Directory& d, Peer& p, const Lobby& lobby,
                    std::shared_ptr<const Filter> filter);
    void JoinFrom(Directory& d, Peer& p, const std::string& name, const std::string& reservation);
    void CreateFrom(Directory& d, Peer& p, std::shared_ptr<const protocol::CreateRoom> m,
                    const std::string& name);
    // A seat the directory found: enter it, make it, or go to the node that holds it.
    void TakeSeat(Peer& p, const Seat& seat, protocol::Failed::Kind kind, const Lobby& lobby);
    // `kind` names the request a failure answers (a random join's room is made here too).
    void MakeRoom(Peer& p, const protocol::CreateRoom& m, const std::string& name,
                  protocol::Failed::Kind kind = protocol::Failed::Kind::CreateRoom);
    // Tells a shared directory what the room shows now.
    void Publish(Realm& realm, const Room& room);
    static RealmKey KeyOf(const Realm& realm) { return {realm.appId, realm.appVersion}; }
    static std::string VisibleTooLong(const std::string& key);
    // A lobby-visible property longer than the rule allows, or nullptr.
    const std::string* LongVisibleKey(const std::vector<std::string>& lobbyKeys,
                                      const PropertyTable& properties) const;
    void Kick(Peer& p, ErrorCode code, const std::string& message);

    void EnterRoom(Peer& p, Room& room);
    void LeaveRoom(Peer& p);
    // The member leaves: the others hear it, the master passes on, an empty room is removed.
    void RemoveMember(Realm& realm, Room& room, int32_t actor);
    // The connection dropped: its seat waits for it, the others hear it is inactive.
    void HoldSeat(Peer& p);
    // Whether the dropped connection's seat may be held: a room that had two players, its
    // address under its cap, and the held rooms under their share of the room limit.
    bool MayHold(const Peer& p, const Room& room) const;
    void Unhold(Room& room, Member& member);  // the books of a hold that ends
    // Notices kept for rejoins: dropped all at once for one room, or shed from the rooms held
    // longest (not `keeping`) while held rooms keep more than the server's bound.
    void DropBacklog(Room& room);
    void Count(Room& room, std::ptrdiff_t bytes);  // kept bytes added (or taken)
    void ShedBacklogs(Room& keeping);
    // The budgets of addresses whose connections closed with part of it spent.
    void SeedBudget(Peer& p, Clock::time_point now);
    void ReturnBudget(Peer& p);
    // The held seat of `actor` is given up for good (time over, or a rejoin that cannot be).
    void EndHold(Realm& realm, Room& room, Member& member);
    void RefuseRejoin(Peer& p, ErrorCode code, const std::string& message);
    void DropRealmIfUnused(Realm* realm);
    void LeaveLobby(Peer& p);
    std::string UniqueRoomName(Realm& realm);
    bool WithinLimits(const PropertyTable& current, const PropertyTable& changes,
                      std::size_t maxKeys, std::size_t maxBytes, std::string& why) const;

    Limits limits_;
    std::vector<std::string> appIds_;
    Metrics& metrics_;
    std::string serverName_;
    LocalDirectory local_;
    Directory* shared_ = nullptr;
    std::unordered_set<Peer*> peers_;
    std::map<std::pair<std::string, std::string>, std::unique_ptr<Realm>> realms_;
    std::size_t roomCount_ = 0;
    uint64_t nextPeerId_ = 1;
    // Seats held for dropped connections, by the end of their grace time.
    struct HoldRef {
        std::pair<std::string, std::string> realm;  // app id and version
        std::string room;
        int32_t actor = 0;
        uint64_t holdId = 0;
    };
    std::multimap<Clock::time_point, HoldRef> holds_;
    std::size_t heldSeats_ = 0;
    std::size_t heldRooms_ = 0;      // rooms with a held seat
    bool stopping_ = false;          // Shutdown has begun: nobody is told of others leaving
    std::size_t keptBytes_ = 0;      // every room's kept notices
    std::size_t heldKeptBytes_ = 0;  // those of rooms with a held seat: the bounded part
    std::unordered_map<Address, std::size_t, AddressHash> heldByAddress_;
    std::unordered_map<Address, RateMeter, AddressHash> budgets_;
    static constexpr double kMaxDebtBursts = 10, kFloorDebtBursts = 5;
    uint64_t nextHoldId_ = 1;
    Clock::time_point now_{};  // of the message being handled
    std::mt19937_64 rng_;
};

template <class T, class Then, class Orphan>
Directory::Done<T> Hub::Resume(Peer& p, Then then, Orphan gone) {
    p.state.waiting = true;
    return [this, peer = &p, id = p.state.id, then = std::move(then),
            gone = std::move(gone)](T answer) mutable {
        // Only a pointer still attached, with the same id, is the connection that asked.
        if (!peers_.count(peer) || peer->state.id != id || peer->state.closing) return gone(answer);
        peer->state.waiting = false;
        then(*peer, std::move(answer));
        RunDeferred(*peer);
    };
}

}  // namespace roomserver

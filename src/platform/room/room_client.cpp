#include "platform/room/room_client.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <utility>

#include "platform/room/protocol_notices.h"
#include "platform/room/protocol_requests.h"
#include "platform/room/redirect.h"
#include "platform/room/room_network.h"
#include "platform/room/transport.h"

namespace platform::room {

namespace {

// A notice waiting for Poll(). `local`: a goodbye made by Disconnect(), whose connection is
// already dropped.
struct Incoming {
    protocol::Notice notice;
    bool local = false;
};

// Notices of one connection, filled on the network thread and emptied by Poll().
struct Inbox {
    std::mutex mutex;
    std::deque<Incoming> queue;
    std::function<void()> wake;

    void Push(protocol::Notice n) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            queue.push_back(Incoming{std::move(n)});
        }
        if (wake) wake();
    }
    std::deque<Incoming> TakeAll() {
        std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(queue, {});
    }
};

// What the game hears of a frame the server sent but the decoder refused.
protocol::Error Unreadable(const protocol::Decoded<protocol::Notice>& d) {
    if (d.code == ErrorCode::MalformedJson)
        return {ErrorCode::BadMessage, "unreadable notice from the server: " + d.error, {}};
    if (d.code == ErrorCode::UnknownMessage)
        return {ErrorCode::UnknownMessage, "unknown notice \"" + d.type + "\"", {}};
    return {ErrorCode::BadMessage, "bad \"" + d.type + "\" notice from the server: " + d.error, {}};
}

// False when a float in the table is NaN or infinite: JSON cannot carry those.
bool AllFinite(const PropertyTable& table) {
    for (const auto& e : table) {
        if (e.value.IsFloat() && !std::isfinite(e.value.AsFloat())) return false;
        if (e.value.IsTable() && !AllFinite(e.value.AsTable())) return false;
    }
    return true;
}

Player ToPlayer(protocol::RoomPlayer&& p, int32_t localActor) {
    Player out;
    out.actorNumber = p.actor;
    out.isLocal = p.actor == localActor;
    out.properties = std::move(p.properties);
    return out;
}

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

struct RoomClient::Impl {
    enum class Conn { Disconnected, Connecting, Connected };

    RoomClientOptions options;
    std::shared_ptr<RoomNetwork> network;
    RoomListener* listener = nullptr;
    std::shared_ptr<Inbox> inbox;
    std::shared_ptr<Transport> transport;
    std::deque<Incoming> local;  // made here, delivered at the next Poll
    Conn conn = Conn::Disconnected;
    uint64_t epoch = 0;  // changes with every Connect and Disconnect
    std::string appId, appVersion;
    RedirectFollower redirects;

    bool inRoom = false;
    int pendingLeaves = 0;  // leave requests whose "left_room" has not arrived yet
    std::string roomName;
    PropertyTable roomProperties;
    std::vector<Player> players;
    int32_t localActor = 0, master = 0;

    void ClearRoom() {
        inRoom = false;
        roomName.clear();
        roomProperties.Clear();
        players.clear();
        localActor = master = 0;
    }

    bool Open(const std::string& url);

    void DropConnection() {
        if (transport) transport->Close();
        transport.reset();
        inbox.reset();
        conn = Conn::Disconnected;
        pendingLeaves = 0;
        ClearRoom();
        ++epoch;
    }

    template <class Request>
    bool Send(const Request& request) {
        if (conn != Conn::Connected || !transport) return false;
        transport->Send(protocol::Encode(request));
        return true;
    }

    Player* Find(int32_t actor) {
        for (Player& p : players) {
            if (p.actorNumber == actor) return &p;
        }
        return nullptr;
    }

    Player MasterPlayer() {
        Player* p = Find(master);
        if (p) return *p;
        Player stub;
        stub.actorNumber = master;
        return stub;
    }

    // Brings the local view up to date, then tells the listener. Notices that belong to a room
    // the game has already left are dropped.
    void Deliver(Incoming& in) {
        RoomListener* l = listener;
        bool roomOk = inRoom && pendingLeaves == 0;
        std::visit(
            Overloaded{
                [&](protocol::Connected&) {
                    conn = Conn::Connected;
                    if (auto join = redirects.Arrived()) return (void)Send(*join);
                    if (l) l->OnConnected();
                },
                [&](protocol::Disconnected& d) {
                    if (!in.local) {
                        if (conn == Conn::Disconnected && !transport) return;  // already told
                        DropConnection();
                    }
                    if (l) l->OnDisconnected(d.code, d.message);
                },
                [&](protocol::JoinedLobby& j) {
                    if (l) l->OnJoinedLobby(j.lobby);
                },
                [&](protocol::RoomList& r) {
                    if (!l) return;
                    std::vector<RoomInfo> rooms;
                    rooms.reserve(r.rooms.size());
                    for (protocol::ListedRoom& e : r.rooms) {
                        rooms.push_back(RoomInfo{std::move(e.name), e.open, e.visible,
                                                 e.playerCount, e.maxPlayers,
                                                 std::move(e.properties)});
                    }
                    l->OnRoomList(r.lobby, rooms);
                },
                [&](protocol::Failed& f) {
                    bool random = redirects.FailedAsRandom(f);
                    if (!l) return;
                    if (random)
                        l->OnJoinRandomFailed(f.code, f.message);
                    else if (f.kind == protocol::Failed::Kind::CreateRoom)
                        l->OnCreateRoomFailed(f.code, f.message);
                    else if (f.kind == protocol::Failed::Kind::JoinRoom)
                        l->OnJoinRoomFailed(f.code, f.message);
                    else
                        l->OnJoinRandomFailed(f.code, f.message);
                },
                [&](protocol::JoinedRoom& j) {
                    if (pendingLeaves > 0) return;  // left again before it arrived
                    inRoom = true;
                    roomName = j.name;
                    roomProperties = std::move(j.properties);
                    players.clear();
                    for (auto& p : j.players) players.push_back(ToPlayer(std::move(p), j.actor));
                    std::sort(players.begin(), players.end(), [](const Player& a, const Player& b) {
                        return a.actorNumber < b.actorNumber;
                    });
                    localActor = j.actor;
                    master = j.master;
                    redirects.Joined();
                    if (l) l->OnJoinedRoom();
                },
                [&](protocol::LeftRoom&) {
                    if (pendingLeaves > 0) --pendingLeaves;
                    if (l) l->OnLeftRoom();
                },
                [&](protocol::PlayerEntered& e) {
                    if (!roomOk) return;
                    players.push_back(ToPlayer(std::move(e.player), 0));
                    if (l) l->OnPlayerEntered(players.back());
                },
                [&](protocol::PlayerLeft& e) {
                    if (!roomOk) return;
                    Player gone;
                    gone.actorNumber = e.actor;
                    if (Player* p = Find(e.actor)) gone = *p;
                    players.erase(
                        std::remove_if(players.begin(), players.end(),
                                       [&](const Player& p) { return p.actorNumber == e.actor; }),
                        players.end());
                    if (l) l->OnPlayerLeft(gone);
                },
                [&](protocol::MasterChanged& m) {
                    if (!roomOk) return;
                    master = m.master;
                    if (l) l->OnMasterChanged(MasterPlayer());
                },
                [&](protocol::RoomPropertiesChanged& c) {
                    if (!roomOk) return;
                    roomProperties.Merge(c.properties);
                    if (l) l->OnRoomPropertiesChanged(c.properties, c.actor);
                },
                [&](protocol::PlayerPropertiesChanged& c) {
                    if (!roomOk) return;
                    Player* p = Find(c.actor);
                    if (!p) return;
                    p->properties.Merge(c.properties);
                    if (l) l->OnPlayerPropertiesChanged(*p, c.properties);
                },
                [&](protocol::Error& e) {
                    if (l) l->OnError(e.code, e.message);
                },
                [&](protocol::Redirect& r) {
                    auto url = redirects.Begin(r);
                    if (!url || !Open(*url)) {
                        DropConnection();
                        if (l) l->OnDisconnected(ErrorCode::ConnectFailed, "redirected too often");
                    }
                },
            },
            in.notice);
    }
};

RoomClient::RoomClient(RoomClientOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    impl_->network =
        impl_->options.network ? impl_->options.network : std::make_shared<RoomNetwork>(1);
}

RoomClient::~RoomClient() {
    if (impl_->transport) impl_->transport->Close();
}

void RoomClient::SetListener(RoomListener* listener) {
    impl_->listener = listener;
}

int RoomClient::Poll() {
    Impl& d = *impl_;
    uint64_t epoch = d.epoch;
    std::deque<Incoming> batch = std::exchange(d.local, {});
    if (d.inbox) {
        auto more = d.inbox->TakeAll();
        for (auto& n : more) batch.push_back(std::move(n));
    }
    int delivered = 0;
    for (auto& n : batch) {
        // A handler that connected or disconnected makes the rest of this batch stale.
        if (d.epoch != epoch) break;
        d.Deliver(n);
        ++delivered;
        if (d.epoch != epoch) break;
    }
    return delivered;
}

// Opens a connection to `url` and says "connect"; the one already open is dropped quietly.
bool RoomClient::Impl::Open(const std::string& url) {
    Impl& d = *this;
    Endpoint ep;
    std::string error;
    if (!ParseUrl(url, ep, error)) return false;
    if (d.transport) d.DropConnection();

    auto inbox = std::make_shared<Inbox>();
    inbox->wake = d.options.onNoticeQueued;
    TransportEvents events;
    std::weak_ptr<Inbox> weak = inbox;
    events.onText = [weak](std::string text) {
        auto box = weak.lock();
        if (!box) return;
        try {
            auto decoded = protocol::DecodeNotice(text);
            if (decoded.message)
                box->Push(std::move(*decoded.message));
            else
                box->Push(Unreadable(decoded));
        } catch (const std::exception& e) {  // never let a bad frame end the network thread
            box->Push(
                protocol::Error{ErrorCode::BadMessage, std::string("bad notice: ") + e.what(), {}});
        }
    };
    events.onClosed = [weak](ErrorCode code, std::string message) {
        if (auto box = weak.lock()) box->Push(protocol::Disconnected{code, std::move(message)});
    };
    TransportOptions topt{d.options.heartbeatMs, d.options.connectTimeoutMs, d.options.caFile,
                          d.options.keepAliveMs};
    d.inbox = inbox;
    d.transport = OpenTransport(*d.network, ep, topt, std::move(events));
    d.transport->Send(protocol::Encode(protocol::Connect{appId, appVersion}));
    d.conn = Impl::Conn::Connecting;
    ++d.epoch;
    return true;
}

bool RoomClient::Connect(const std::string& url, const std::string& appId,
                         const std::string& appVersion) {
    Impl& d = *impl_;
    d.appId = appId;
    d.appVersion = appVersion;
    d.redirects.Reset();
    return d.Open(url);
}

void RoomClient::Disconnect() {
    Impl& d = *impl_;
    if (!d.transport && d.conn == Impl::Conn::Disconnected) return;
    d.DropConnection();
    d.local.push_back(Incoming{
        protocol::Disconnected{ErrorCode::ClientDisconnect, "disconnected by the client"}, true});
}

bool RoomClient::JoinLobby(const Lobby& lobby) {
    return impl_->Send(protocol::JoinLobby{lobby});
}

bool RoomClient::GetRoomList(const Lobby& lobby, const std::string& filter) {
    return impl_->Send(protocol::GetRoomList{lobby, filter});
}

bool RoomClient::CreateRoom(const std::string& name, const RoomOptions& options) {
    if (!AllFinite(options.properties)) return false;
    return impl_->Send(protocol::CreateRoom{.name = name,
                                            .maxPlayers = options.maxPlayers,
                                            .open = options.open,
                                            .visible = options.visible,
                                            .properties = options.properties,
                                            .lobbyProperties = options.lobbyProperties,
                                            .lobby = options.lobby});
}

bool RoomClient::JoinRandomRoom(const Lobby& lobby, const std::string& filter) {
    impl_->redirects.JoinSent(true);
    return impl_->Send(protocol::JoinRandomRoom{lobby, filter});
}

bool RoomClient::JoinRoom(const std::string& name) {
    impl_->redirects.JoinSent(false);
    return impl_->Send(protocol::JoinRoom{name, {}});
}

bool RoomClient::LeaveRoom() {
    Impl& d = *impl_;
    if (!d.Send(protocol::LeaveRoom{})) return false;
    ++d.pendingLeaves;
    d.ClearRoom();
    return true;
}

bool RoomClient::SetRoomProperties(const PropertyTable& changes) {
    if (!impl_->inRoom || !AllFinite(changes)) return false;
    return impl_->Send(protocol::SetRoomProperties{changes});
}

bool RoomClient::SetLocalPlayerProperties(const PropertyTable& changes) {
    if (!impl_->inRoom || !AllFinite(changes)) return false;
    return impl_->Send(protocol::SetPlayerProperties{changes});
}

bool RoomClient::IsConnected() const {
    return impl_->conn == Impl::Conn::Connected;
}
bool RoomClient::IsConnecting() const {
    return impl_->conn == Impl::Conn::Connecting;
}
bool RoomClient::IsReconnecting() const {
    return false;
}
void RoomClient::CutConnection() {}
void RoomClient::SetReconnectBlocked(bool /*blocked*/) {}
bool RoomClient::InRoom() const {
    return impl_->inRoom;
}
const std::string& RoomClient::RoomName() const {
    return impl_->roomName;
}
int32_t RoomClient::LocalActorNumber() const {
    return impl_->localActor;
}
bool RoomClient::IsMaster() const {
    return impl_->inRoom && impl_->master == impl_->localActor;
}
int32_t RoomClient::MasterActorNumber() const {
    return impl_->master;
}
const std::vector<Player>& RoomClient::Players() const {
    return impl_->players;
}

const Player* RoomClient::FindPlayer(int32_t actorNumber) const {
    return impl_->Find(actorNumber);
}

const PropertyTable& RoomClient::RoomProperties() const {
    return impl_->roomProperties;
}

bool RoomClient::EraseLocalRoomProperty(const std::string& key) {
    return impl_->roomProperties.Erase(key);
}

}  // namespace platform::room

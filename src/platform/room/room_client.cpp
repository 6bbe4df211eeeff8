/*
 * Runs the client's connection and its view of the room, and carries the room across a drop.
 * Network callbacks decode frames into an inbox; Poll first lets Tick advance a reconnect, then
 * hands the queued notices to Deliver one by one. Lost decides whether a closed connection ends
 * the session or keeps the room while Tick opens new attempts, until Back or GiveUp settles it.
 * Opening or dropping a connection raises epoch, which tells Poll that the notices it still holds
 * are out of date.
 */
#include "platform/room/room_client.h"

#include <cmath>
#include <cstdio>
#include <thread>
#include <utility>

#include "platform/room/room_client_impl.h"
#include "platform/room/room_network.h"

namespace platform::room {

namespace {

// What the game hears of a frame the server sent but the decoder refused.
protocol::Error Unreadable(const protocol::Decoded<protocol::Notice>& d) {
    // Broken JSON has no type to name, so it is told apart from a notice that was read but had a
    // bad member. The result is queued like any other notice, and the connection goes on.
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

}  // namespace

// --- the connection ---

void RoomClient::Impl::ClearRoom() {
    // Zero matches no running drop number, so the wake timer from StartWaking ends at its next
    // turn.
    away->store(0);
    inRoom = false;
    roomName.clear();
    roomProperties.Clear();
    players.clear();
    localActor = master = 0;
    back.Left();
    pending.Clear();
    attempting = false;
}

void RoomClient::Impl::DropConnection() {
    if (transport) transport->Close();
    transport.reset();
    // The callbacks hold the inbox weakly, so frames still arriving from the old connection find
    // nothing to push to.
    inbox.reset();
    conn = Conn::Disconnected;
    pendingLeaves = 0;
    ClearRoom();
    ++epoch;
}

// Opens a connection to `url` and says "connect"; the one already open is dropped quietly.
bool RoomClient::Impl::Open(const std::string& to) {
    Endpoint ep;
    std::string error;
    // The address is checked before the open connection is touched: a bad one returns false and
    // changes nothing here.
    if (!ParseUrl(to, ep, error)) return false;
    if (transport) {
        transport->Close();
        transport.reset();
        inbox.reset();
    }
    auto box = std::make_shared<Inbox>();
    box->wake = options.onNoticeQueued;
    TransportEvents events;
    std::weak_ptr<Inbox> weak = box;
    events.onText = [weak](std::string text) {
        auto b = weak.lock();
        if (!b) return;
        try {
            auto decoded = protocol::DecodeNotice(text);
            if (decoded.message)
                b->Push(std::move(*decoded.message));
            else
                b->Push(Unreadable(decoded));
        } catch (const std::exception& e) {  // never let a bad frame end the network thread
            b->Push(
                protocol::Error{ErrorCode::BadMessage, std::string("bad notice: ") + e.what(), {}});
        }
    };
    // The close goes through the same queue as the frames, so notices pushed before it are
    // delivered first.
    events.onClosed = [weak](ErrorCode code, std::string message, bool refused) {
        if (auto b = weak.lock())
            b->Push(protocol::Disconnected{code, std::move(message)}, refused);
    };
    TransportOptions topt{options.heartbeatMs, options.connectTimeoutMs, options.caFile,
                          options.keepAliveMs};
    inbox = box;
    url = to;
    transport = OpenTransport(*network, ep, topt, std::move(events));
    transport->Send(protocol::Encode(protocol::Connect{appId, appVersion}));
    conn = Conn::Connecting;
    ++epoch;
    return true;
}

// --- the way back after a drop ---

void RoomClient::Impl::Lost(ErrorCode code, const std::string& message) {
    if (back.Reconnecting()) return AttemptFailed();  // on the way back already: try again
    // A leave still counted in pendingLeaves rules out coming back, as does a seat without a token
    // or grace time. Without a way back the state is cleared before the listener hears of it, so
    // its handler may call Connect at once.
    bool canComeBack = options.autoReconnect && inRoom && pendingLeaves == 0 && back.CanComeBack();
    if (!canComeBack) {
        DropConnection();
        if (listener) listener->OnDisconnected(code, message);
        return;
    }
    // The room and its players stay; only the connection goes.
    if (transport) transport->Cut();
    transport.reset();
    inbox.reset();
    conn = Conn::Connecting;
    attempting = false;
    ++epoch;
    back.Dropped(Clock::now());
    StartWaking();
    if (listener) listener->OnReconnecting();
}

// Attempts are driven by Tick, which runs only from Poll. A game that polls only when
// onNoticeQueued wakes it would sleep through the whole reconnect, since no frames arrive, so a
// timer wakes it every 50 ms. Each drop has its own number: if drop 2 follows a quick return from
// drop 1, the first timer reads 2 instead of 1 and stops, leaving one running. The weak pointer
// ends it when the client is gone.
void RoomClient::Impl::StartWaking() {
    uint64_t drop = ++drops;
    away->store(drop);
    if (!options.onNoticeQueued) return;
    network->Every(
        std::chrono::milliseconds(50),
        [flag = std::weak_ptr<std::atomic<uint64_t>>(away), drop, wake = options.onNoticeQueued] {
            auto f = flag.lock();
            if (!f || f->load() != drop) return false;
            wake();
            return true;
        });
}

void RoomClient::Impl::GiveUp(ErrorCode code, const std::string& message) {
    DropConnection();
    if (listener) listener->OnDisconnected(code, message);
}

void RoomClient::Impl::AttemptFailed() {
    // Cut, not Close: Close says goodbye, and the server would then no longer hold the seat.
    if (transport) transport->Cut();
    transport.reset();
    inbox.reset();
    conn = Conn::Connecting;
    attempting = false;
    ++epoch;
    back.Failed(Clock::now());
}

void RoomClient::Impl::Tick(Clock::time_point now) {
    if (!back.Reconnecting()) return;
    // An attempt that has not reached the server in time is tried again; one whose rejoin
    // is out waits for its answer, since the server may already have spent the token on it.
    if (attempting && conn != Conn::Connected && now - attemptStarted > kAttemptLimit)
        AttemptFailed();
    // Checked before `attempting`, so the wait for a rejoin answer ends here too. With 10 s of
    // grace this comes 12 s after the drop was noticed.
    if (back.TimeUp(now))
        return GiveUp(ErrorCode::ConnectionLost, "could not get back within the grace time");
    if (attempting || !back.Due(now)) return;
    // A blocked attempt counts as a failed one, so the pauses grow as usual until
    // SetReconnectBlocked lifts the block.
    if (reconnectBlocked) return back.Failed(now);
    std::string to = back.url();
    if (!Open(to)) return back.Failed(now);
    attempting = true;
    attemptStarted = now;
}

void RoomClient::Impl::Back(protocol::Rejoined& r) {
    if (!back.Reconnecting()) return;
    // lastSeq moves only by consecutive notices, so equal numbers mean that the replay left no
    // gap.
    if (r.seq != back.lastSeq()) {
        std::fprintf(stderr,
                     "tarabel515 room client: the replay ended at %llu but %llu was the last "
                     "notice seen; trying again\n",
                     static_cast<unsigned long long>(r.seq),
                     static_cast<unsigned long long>(back.lastSeq()));
        return AttemptFailed();
    }
    back.Rejoined(std::move(r.token), r.graceMs);
    attempting = false;
    away->store(0);
    // Changes that may have died with the old connection go out again, before anything new.
    for (auto& s : pending.TakeAll()) {
        if (s.kind == PendingSends::Kind::Room)
            Send(protocol::SetRoomProperties{s.changes});
        else
            Send(protocol::SetPlayerProperties{s.changes});
        pending.Sent(s.kind, s.changes);
    }
    if (listener) listener->OnReconnected();
}

// --- RoomClient ---

RoomClient::RoomClient(RoomClientOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    // options.network stays null when the client makes its own network; the destructor uses that
    // to decide whether to wait.
    impl_->network =
        impl_->options.network ? impl_->options.network : std::make_shared<RoomNetwork>(1);
}

RoomClient::~RoomClient() {
    Impl& d = *impl_;
    if (!d.transport) return;
    d.transport->Close();
    // A client going away says goodbye, so the server does not hold its seat as for a drop;
    // its own network thread stops right after, so the goodbye gets a moment to go out.
    if (d.options.network || !d.inbox) return;
    auto until = Impl::Clock::now() + std::chrono::milliseconds(300);
    while (Impl::Clock::now() < until) {
        {
            // The lock is held for the scan only and released before the sleep, so the network
            // thread can push the Disconnected notice this loop waits for.
            std::lock_guard<std::mutex> lock(d.inbox->mutex);
            for (const Incoming& in : d.inbox->queue) {
                if (std::holds_alternative<protocol::Disconnected>(in.notice)) return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void RoomClient::SetListener(RoomListener* listener) {
    impl_->listener = listener;
}

int RoomClient::Poll() {
    Impl& d = *impl_;
    d.Tick(Impl::Clock::now());
    // Read after Tick, which may itself open or drop a connection; read earlier, it would make the
    // whole batch look stale. Local notices go first, so the answer to Disconnect comes ahead of
    // anything from a connection opened since.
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

bool RoomClient::Connect(const std::string& url, const std::string& appId,
                         const std::string& appVersion) {
    Impl& d = *impl_;
    d.appId = appId;
    d.appVersion = appVersion;
    d.redirects.Reset();
    // Between two attempts there is no transport, yet the old room and seat are still kept, so
    // Reconnecting is asked as well. A false result means the address could not be parsed; the old
    // connection is gone by then.
    if (d.transport || d.back.Reconnecting()) d.DropConnection();
    return d.Open(url);
}

void RoomClient::Disconnect() {
    Impl& d = *impl_;
    if (!d.transport && d.conn == Impl::Conn::Disconnected) return;
    d.DropConnection();
    // Queued for the next Poll instead of calling the listener from here. As it goes to `local`
    // and not to the batch in progress, a Disconnect made inside a handler is still reported.
    d.local.push_back(Incoming{
        protocol::Disconnected{ErrorCode::ClientDisconnect, "disconnected by the client"}, true});
}

void RoomClient::CutConnection() {
    if (impl_->transport) impl_->transport->Cut();
}

void RoomClient::SetReconnectBlocked(bool blocked) {
    // Only the change from blocked to free brings the next attempt forward; repeated calls with
    // false leave the schedule alone.
    if (impl_->reconnectBlocked && !blocked) impl_->back.NetworkBack(Impl::Clock::now());
    impl_->reconnectBlocked = blocked;
}

bool RoomClient::JoinLobby(const Lobby& lobby) {
    return impl_->Send(protocol::JoinLobby{lobby});
}

bool RoomClient::GetRoomList(const Lobby& lobby, const std::string& filter) {
    return impl_->Send(protocol::GetRoomList{lobby, filter});
}

bool RoomClient::CreateRoom(const std::string& name, const RoomOptions& options) {
    // Refused here because a NaN or infinite value, even in a nested table, has no JSON form.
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
    // The room is cleared at once, without waiting for the server's answer. The count outlives
    // ClearRoom and goes back to zero in DropConnection.
    ++d.pendingLeaves;
    d.ClearRoom();
    return true;
}

bool RoomClient::SetRoomProperties(const PropertyTable& changes) {
    Impl& d = *impl_;
    if (!d.inRoom || !AllFinite(changes)) return false;
    if (!d.Send(protocol::SetRoomProperties{changes})) return false;
    // Recorded only once sent, and in sending order, because Echoed takes older entries of the
    // same kind as refused. The local table is not changed here.
    d.pending.Sent(PendingSends::Kind::Room, changes);
    return true;
}

bool RoomClient::SetLocalPlayerProperties(const PropertyTable& changes) {
    Impl& d = *impl_;
    if (!d.inRoom || !AllFinite(changes)) return false;
    if (!d.Send(protocol::SetPlayerProperties{changes})) return false;
    d.pending.Sent(PendingSends::Kind::Player, changes);
    return true;
}

bool RoomClient::IsConnected() const {
    // During an attempt the new connection may be up while the rejoin is unanswered; that still
    // reads as connecting, although InRoom stays true.
    return impl_->conn == Impl::Conn::Connected && !impl_->back.Reconnecting();
}
bool RoomClient::IsConnecting() const {
    return impl_->conn == Impl::Conn::Connecting || impl_->back.Reconnecting();
}
bool RoomClient::IsReconnecting() const {
    return impl_->back.Reconnecting();
}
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
    // Outside a room both numbers are 0 and would compare equal, so inRoom has to be asked first.
    return impl_->inRoom && impl_->master == impl_->localActor;
}
int32_t RoomClient::MasterActorNumber() const {
    return impl_->master;
}
const std::vector<Player>& RoomClient::Players() const {
    // This is the live list, not a copy: ClearRoom empties it, so elements must not be kept across
    // calls that change the room.
    return impl_->players;
}

const Player* RoomClient::FindPlayer(int32_t actorNumber) const {
    return impl_->Find(actorNumber);
}

const PropertyTable& RoomClient::RoomProperties() const {
    return impl_->roomProperties;
}

bool RoomClient::EraseLocalRoomProperty(const std::string& key) {
    // Changes the local copy only: nothing is sent and nothing is added to the pending changes.
    return impl_->roomProperties.Erase(key);
}

}  // namespace platform::room

#pragma once
// The inside of RoomClient, shared by its files: the connection, the local copy of the room,
// and the way back after a drop.
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/room/protocol_notices.h"
#include "platform/room/protocol_requests.h"
#include "platform/room/reconnect.h"
#include "platform/room/redirect.h"
#include "platform/room/room_client.h"
#include "platform/room/transport.h"

namespace platform::room {

// A notice waiting for Poll(). `local`: a goodbye made by Disconnect(), whose connection is
// already dropped.
struct Incoming {
    protocol::Notice notice;
    bool local = false;
    bool refused = false;  // a connection nothing listened for
};

// Notices of one connection, filled on the network thread and emptied by Poll().
struct Inbox {
    std::mutex mutex;
    std::deque<Incoming> queue;
    std::function<void()> wake;

    void Push(protocol::Notice n, bool refused = false) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            queue.push_back(Incoming{std::move(n), false, refused});
        }
        if (wake) wake();
    }
    std::deque<Incoming> TakeAll() {
        std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(queue, {});
    }
};

struct RoomClient::Impl {
    enum class Conn { Disconnected, Connecting, Connected };
    using Clock = std::chrono::steady_clock;
    // An attempt to come back that has not reached the server by then is dropped and tried
    // again.
    static constexpr std::chrono::milliseconds kAttemptLimit{4000};

    RoomClientOptions options;
    std::shared_ptr<RoomNetwork> network;
    RoomListener* listener = nullptr;
    std::shared_ptr<Inbox> inbox;
    std::shared_ptr<Transport> transport;
    std::deque<Incoming> local;  // made here, delivered at the next Poll
    Conn conn = Conn::Disconnected;
    uint64_t epoch = 0;  // changes with every Connect and Disconnect
    std::string appId, appVersion;
    std::string url;  // of the connection open now
    RedirectFollower redirects;
    Reconnector back;
    PendingSends pending;
    bool reconnectBlocked = false;
    // Non-zero while coming back: a network-thread timer wakes a game that polls only when
    // told (onNoticeQueued), so the attempts run on time. Each drop has its own number, so
    // the timer of an earlier one stops.
    std::shared_ptr<std::atomic<uint64_t>> away = std::make_shared<std::atomic<uint64_t>>(0);
    uint64_t drops = 0;
    bool attempting = false;  // a connection to come back on is open
    Clock::time_point attemptStarted{};

    bool inRoom = false;
    int pendingLeaves = 0;  // leave requests whose "left_room" has not arrived yet
    std::string roomName;
    PropertyTable roomProperties;
    std::vector<Player> players;
    int32_t localActor = 0, master = 0;

    void ClearRoom();
    bool Open(const std::string& url);
    void DropConnection();
    // The socket is gone under an open connection: come back if the room holds the seat,
    // otherwise tell the game.
    void Lost(ErrorCode code, const std::string& message);
    void GiveUp(ErrorCode code, const std::string& message);
    void StartWaking();
    // Runs the way back from Poll(): starts attempts when due, gives up when time is over.
    void Tick(Clock::time_point now);
    void AttemptFailed();
    void Back(protocol::Rejoined& r);

    bool Sendable() const { return conn == Conn::Connected && transport && !back.Reconnecting(); }
    template <class Request>
    bool Send(const Request& request) {
        if (!Sendable()) return false;
        transport->Send(protocol::Encode(request));
        return true;
    }

    Player* Find(int32_t actor) {
        for (Player& p : players) {
            if (p.actorNumber == actor) return &p;
        }
        return nullptr;
    }
    Player MasterPlayer();
    // A room notice's number: true when it is the next one; otherwise the connection is
    // treated as lost (and the seat taken back, with the notices from the last good one on).
    bool InOrder(uint64_t seq, const char* type);

    // Brings the local view up to date, then tells the listener. Notices that belong to a room
    // the game has already left are dropped.
    void Deliver(Incoming& in);
};

}  // namespace platform::room

// A dropped connection, as the room service's client reports it: this device's own (the client
// comes back by itself, and what the game sends meanwhile waits for it), and the other
// player's (its seat is held for a while). The grace time's end arrives as the usual notices:
// OnDisconnected here, OnPlayerLeft for the other player.
#include <fmt/format.h>

#include <utility>

#include "online/client_to_server.h"
#include "online/network_manager.h"
#include "platform/engine.h"

using platform::room::ErrorCode;
using platform::room::Player;
using platform::room::PropertyTable;

namespace {
constexpr int kMeetingRetries = 3;
constexpr float kMeetingRetryPause = 1;  // seconds
}  // namespace

bool Network_Manager::RetryMeeting(ErrorCode code) {
    // A room whose creator waited alone holds no seat for a dropped connection: the way back
    // is refused, and the room is made anew like any meeting cut short.
    const bool lost = code == ErrorCode::ConnectionLost || code == ErrorCode::HeartbeatTimeout ||
                      code == ErrorCode::ConnectFailed || code == ErrorCode::RejoinRefused;
    if (!lost || connectMode == ConnectMode::None || meetingRetries_ >= kMeetingRetries)
        return false;
    ++meetingRetries_;
    engine_.log.Line(fmt::format(
        "TARABEL515: The connection dropped before the meeting; trying again ({} of {})",
        meetingRetries_, kMeetingRetries));
    engine_.tweens.DelayedCall(node_, kMeetingRetryPause,
                               [this, mode = connectMode, epoch = meetingEpoch_] {
                                   if (epoch != meetingEpoch_ || connectMode != mode ||
                                       client_->IsConnected() || client_->IsConnecting())
                                       return;
                                   retryingMeeting_ = true;
                                   Connect(mode);
                                   retryingMeeting_ = false;
                               });
    return true;
}

bool Network_Manager::SendRoomProperties(const PropertyTable& changes) {
    if (client_->IsReconnecting()) {
        outbox_.push_back({true, changes});
        return true;
    }
    if (!client_->InRoom()) return false;
    return client_->SetRoomProperties(changes);
}

bool Network_Manager::SendLocalPlayerProperties(const PropertyTable& changes) {
    if (client_->IsReconnecting()) {
        outbox_.push_back({false, changes});
        return true;
    }
    if (!client_->InRoom()) return false;
    return client_->SetLocalPlayerProperties(changes);
}

void Network_Manager::OnReconnecting() {
    if (leaveWhenBack_) return;
    engine_.log.Line("TARABEL515: The connection dropped; coming back to the room");
    if (client_to_server_.gameStarting) {
        client_to_server_.OnReconnecting();
    } else if (watch.reconnecting) {
        watch.reconnecting(true);
    }
}

// Every notice missed while away has been handled by now; what the game made meanwhile
// follows it, in the order it was made.
void Network_Manager::OnReconnected() {
    engine_.log.Line(fmt::format("TARABEL515: Back in the room; {} change(s) waited to be sent",
                                 outbox_.size()));
    std::deque<PendingSend> waiting = std::exchange(outbox_, {});
    for (const PendingSend& send : waiting) {
        if (send.room) {
            client_->SetRoomProperties(send.changes);
        } else {
            client_->SetLocalPlayerProperties(send.changes);
        }
    }
    if (std::exchange(leaveWhenBack_, false)) {
        client_->Disconnect();
        engine_.log.Line("TARABEL515: The goodbye is sent; disconnected from server.");
        return;
    }
    if (client_to_server_.gameStarting) {
        client_to_server_.OnReconnected();
    } else if (watch.reconnecting) {
        watch.reconnecting(false);
    }
}

void Network_Manager::OnPlayerInactive(const Player& player) {
    if (leaveWhenBack_) return;
    engine_.log.Line(
        fmt::format("TARABEL515: Player {} dropped; its seat is held", player.actorNumber));
    client_to_server_.OnlinePlayerInactive();
}

void Network_Manager::OnPlayerActive(const Player& player) {
    if (leaveWhenBack_) return;
    engine_.log.Line(fmt::format("TARABEL515: Player {} is back", player.actorNumber));
    client_to_server_.OnlinePlayerActive();
}

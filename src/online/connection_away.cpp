// A connection that dropped during an online game, on either device. The one that dropped
// shows the yellow light with "reconnecting" and takes no touch until it is back; the other
// shows the opponent's light yellow with "waiting for" its name, and its replay of the
// opponent's moves waits. Should the connection not come back, the usual leaving follows
// (OnlinePlayerLeftRoom), which ends this look.
#include <fmt/format.h>

#include "online/client_to_server.h"
#include "online/human_online.h"
#include "platform/engine.h"
#include "playscreen/play_context.h"
#include "settings/language_manager.h"

void ClientToServer::OnReconnecting() {
    status.ShowReconnecting(true, game_.languageManager().GetWord("_RECONNECTING_"));
}

void ClientToServer::OnReconnected() {
    status.ShowReconnecting(false);
}

void ClientToServer::OnlinePlayerInactive() {
    if (!gameStarting) return;
    human_.SetWaiting(true);
    status.ShowOpponentAway(true, WaitingForText());
}

void ClientToServer::OnlinePlayerActive() {
    human_.SetWaiting(false);
    status.ShowOpponentAway(false);
}

std::string ClientToServer::WaitingForText() const {
    Language_Manager& words = game_.languageManager();
    if (remotePlayerUserName.empty()) return words.GetWord("_WAITING_FOR_OPPONENT_");
    std::string text = words.GetWord("_WAITING_FOR_");
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, remotePlayerUserName);
    return text;
}

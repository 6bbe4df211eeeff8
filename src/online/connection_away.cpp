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
    status.ShowAway(game_.languageManager().GetWord("_RECONNECTING_"), true);
}

void ClientToServer::OnReconnected() {
    status.ShowBack();
}

void ClientToServer::OnlinePlayerInactive() {
    if (!gameStarting) return;
    human_.SetWaiting(true);
    status.ShowAway(WaitingForText(), false);
}

void ClientToServer::OnlinePlayerActive() {
    human_.SetWaiting(false);
    if (gameStarting) status.ShowBack();
}

std::string ClientToServer::WaitingForText() const {
    Language_Manager& words = game_.languageManager();
    if (remotePlayerUserName.empty()) return words.GetWord("_WAITING_FOR_OPPONENT_");
    std::string text = words.GetWord("_WAITING_FOR_");
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, remotePlayerUserName);
    return text;
}

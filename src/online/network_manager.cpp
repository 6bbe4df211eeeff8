/*
 * Leads the player from a chosen ConnectMode into a room for two and passes room events on to
 * ClientToServer. Connect stores the mode and HandleMode acts on it once connected: Lock and Key
 * go through the lobby and its room list, Random tries to join directly and makes a room when that
 * fails. In the room, player properties carry the name and country, and room properties carry the
 * chat counter and the rematch wish. A failed meeting ends in Fail, while a connection lost during
 * a game goes to ClientToServer. leaveWhenBack_ marks a game already left, whose room events are
 * ignored.
 */
#include "online/network_manager.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "online/client_to_server.h"
#include "online/messages.h"
#include "platform/engine.h"
#include "playscreen/buttons_manager_playing.h"
#include "playscreen/play_context.h"
#include "settings/game_settings.h"
#include "settings/scene_manager.h"
#include "table/dealer.h"
#include "table/game_manager.h"

using platform::room::ErrorCode;
using platform::room::ErrorCodeName;
using platform::room::Lobby;
using platform::room::Player;
using platform::room::PropertyTable;
using platform::room::RoomInfo;
using platform::room::RoomOptions;
using platform::room::Value;

Network_Manager::Network_Manager(PlayContext& game, ClientToServer& client)
    : game_(game),
      engine_(game.engine()),
      client_to_server_(client),
      client_(std::make_unique<platform::room::RoomClient>()),
      owner_(game.engine().root(), "Network_Manager"),
      node_(*owner_) {
    client_->SetListener(this);
}

Network_Manager::~Network_Manager() {
    // The client must not call back into this object while it is being taken down.
    client_->SetListener(nullptr);
}

int Network_Manager::Poll() {
    return client_->Poll();
}

void Network_Manager::Fail(MeetingFailure kind, const std::string& why) {
    engine_.log.Line("TARABEL515: " + why);
    // Set before the watcher is called, so the watcher can already read it.
    failure = kind;
    if (watch.failed) watch.failed(kind, why);
}

void Network_Manager::LiveLog(const std::string& note) {
    engine_.log.Line("TARABEL515: " + note);
    if (liveLog) liveLog(note);
}

// --- connecting and the three ways to meet ---

void Network_Manager::Connect(ConnectMode mode) {
    // The goodbye of a game left while the connection was coming back waits no longer.
    if (std::exchange(leaveWhenBack_, false)) {
        outbox_.clear();
        client_->Disconnect();
    }
    // A fresh choice by the player starts with no retries used; an automatic retry keeps its
    // counts, or they would never reach a limit.
    if (!retryingMeeting_) meetingRetries_ = retriesWithoutRoom_ = 0;
    connectMode = mode;
    failure.reset();
    client_to_server_.ForgetRemotePlayer();
    ShowRoomNumberText(false);
    // On a standing connection OnConnected will not come again, so the mode is handled right here.
    if (client_->IsConnected()) {
        HandleMode();
        return;
    }
    engine_.log.Line("TARABEL515: Connecting to server.");
    if (!client_->Connect(serverUrl, appId, appVersion)) {
        Fail(MeetingFailure::Connection, "Cannot connect to " + serverUrl);
    }
}

void Network_Manager::OnConnected() {
    HandleMode();
}

// Lock and Random drop any code typed earlier. Key keeps currentRoomKey, because OnRoomList looks
// it up once the list arrives.
void Network_Manager::HandleMode() {
    switch (connectMode) {
        case ConnectMode::None:
            engine_.log.Line("TARABEL515: Connected to server ****** MODE: None ????????");
            currentRoomKey.clear();
            break;
        case ConnectMode::Lock:
            engine_.log.Line("TARABEL515: Connected to server ****** MODE: Lock");
            currentRoomKey.clear();
            client_->JoinLobby(sqlLobby);
            break;
        case ConnectMode::Key:
            engine_.log.Line("TARABEL515: Connected to server ****** MODE: Key");
            client_->JoinLobby(sqlLobby);
            break;
        case ConnectMode::Random:
            currentRoomKey.clear();
            engine_.log.Line(
                "TARABEL515: Connected to server. ****** MODE: Random --> Looking for random room");
            client_->JoinRandomRoom(Lobby{});
            break;
    }
}

void Network_Manager::OnJoinedLobby(const Lobby&) {
    // The pattern matches any code, so the answer lists the rooms that have one. Lock needs them
    // to avoid a code in use, Key to find its room.
    client_->GetRoomList(sqlLobby, "C0 LIKE '%'");
}

void Network_Manager::OnRoomList(const Lobby&, const std::vector<RoomInfo>& rooms) {
    // "0000" is listed as taken from the start. It is therefore never given to a room, and as the
    // starting code below it makes the loop draw at least once.
    std::vector<std::string> names{"0000"};
    for (const RoomInfo& r : rooms) names.push_back(r.name);
    engine_.log.Line(fmt::format("Room List (x{})", rooms.size()));
    engine_.log.Line(fmt::format("Room Names = {}", fmt::join(names, ",")));
    if (connectMode == ConnectMode::Lock) {
        // Back after a lost connection: the code already shown stays, unless taken meanwhile.
        std::string code = meetingRetries_ > 0 && !roomNumber.empty() ? roomNumber : "0000";
        while (std::find(names.begin(), names.end(), code) != names.end()) {
            // Padded to four digits: a draw of 73 gives "0073". A code that is in the list is
            // drawn again.
            code = fmt::format("{:04d}", engine_.random.RangeInt(0, 10000));
        }
        engine_.log.Line("TARABEL515: ROOM Number " + code);
        roomNumber = code;
        RoomOptions options;
        options.maxPlayers = 2;
        // The code is both the room's name, by which Key joins, and its C0 property, by which
        // OnJoinedLobby filters. Naming C0 in lobbyProperties makes it visible to that filter.
        options.properties.Set(online::keys::CodeKey, Value(code));
        options.lobbyProperties = {online::keys::CodeKey};
        options.lobby = sqlLobby;
        client_->CreateRoom(code, options);
        // The code is shown before the service has confirmed the room; a refusal arrives later in
        // OnCreateRoomFailed.
        ShowRoomNumberText(true);
        if (watch.roomCode) watch.roomCode(code);
        return;
    }
    // In Key mode the list may arrive before a code has been entered; then there is nothing to
    // look for yet.
    if (connectMode != ConnectMode::Key || currentRoomKey.empty()) return;
    const auto found = std::find_if(rooms.begin(), rooms.end(), [this](const RoomInfo& r) {
        // A room that is no longer open counts as not found, so its code is reported as bad.
        return r.name == currentRoomKey && r.open;
    });
    if (found != rooms.end()) {
        const std::string key = currentRoomKey;
        // The key is copied, since currentRoomKey may change during the half second before the
        // join.
        engine_.tweens.DelayedCall(node_, 0.5f, [this, key] { client_->JoinRoom(key); });
        return;
    }
    // A wrong code is not a Fail: the connection stays up and only the code is forgotten, so
    // another can be tried.
    currentRoomKey.clear();
    engine_.log.Line("TARABEL515: Bad password");
    if (watch.badCode) watch.badCode();
}

void Network_Manager::OnJoinRandomFailed(ErrorCode, const std::string& message) {
    engine_.log.Line("TARABEL515: Joining random room failed because of " + message +
                     ". Creating a new one.");
    // Unlike a Lock room, this one sets neither a code nor sqlLobby, as it is meant for the next
    // random player and not for the list of codes.
    RoomOptions options;
    options.maxPlayers = 2;
    client_->CreateRoom("", options);
}

// A failed creation or join by name leaves the player where it was: back to the lobby.
void Network_Manager::OnCreateRoomFailed(ErrorCode code, const std::string& message) {
    Fail(MeetingFailure::Room,
         fmt::format("Creating a room failed ({}: {})", ErrorCodeName(code), message));
}

void Network_Manager::OnJoinRoomFailed(ErrorCode code, const std::string& message) {
    Fail(MeetingFailure::Room,
         fmt::format("Joining the room failed ({}: {})", ErrorCodeName(code), message));
}

void Network_Manager::OnError(ErrorCode code, const std::string& message) {
    // Only logged: a refused message ends neither the meeting nor the game.
    engine_.log.Line(fmt::format("TARABEL515: The room service refused a message ({}: {})",
                                 ErrorCodeName(code), message));
}

// The cases are tested in order, and the first that fits ends the matter: a game already left, a
// disconnect asked for by this device, a running game, a retry, and last a failed meeting.
void Network_Manager::OnDisconnected(ErrorCode code, const std::string& message) {
    ShowRoomNumberText(false);
    // What waited for the connection to come back will not go out now.
    outbox_.clear();
    // The exchange reads the flag and clears it in one step, so the next connection does not start
    // as one to be left.
    if (std::exchange(leaveWhenBack_, false)) {
        engine_.log.Line("TARABEL515: The connection did not come back; the goodbye is not sent");
        return;
    }
    if (code == ErrorCode::ClientDisconnect) return;
    const std::string why =
        fmt::format("Lost the room service ({}: {})", ErrorCodeName(code), message);
    // In a game this device's connection is gone, not the other player: the notice says so.
    // Before it, the meeting failed.
    if (game_.gameManager().IsOnline() && client_to_server_.gameStarting) {
        engine_.log.Line("TARABEL515: " + why);
        client_to_server_.OnConnectionLost();
        return;
    }
    // When a retry is under way no failure is reported, and the player stays in the meeting.
    if (RetryMeeting(code)) return;
    Fail(code == ErrorCode::ServerFull ? MeetingFailure::Full : MeetingFailure::Connection, why);
}

// --- in the room ---

std::string Network_Manager::LocalIsoCode() const {
    std::string code = countryCode ? countryCode() : "";
    // std::tolower is undefined for negative values, which a plain char may hold, hence the cast.
    // "ES" becomes "es"; with no code the result is "onu".
    for (char& c : code) c = char(std::tolower(static_cast<unsigned char>(c)));
    return code.empty() ? "onu" : code;
}

void Network_Manager::OnJoinedRoom() {
    retriesWithoutRoom_ = 0;  // a way back that reached a room may be tried again
    const std::string localIsoCode = LocalIsoCode();
    engine_.log.Line(fmt::format("TARABEL515: Player {} joined the room. Playing from {}",
                                 client_->LocalActorNumber(), localIsoCode));
    PropertyTable mine;
    mine.Set(online::keys::PlayingFrom,
             online::WritePlayingFrom(
                 {game_.settings().UserName(), true, client_->LocalActorNumber(), localIsoCode}));
    // Name, country and the counter go out for both players before the roles part, so the other
    // side can show this player whoever owns the room.
    SendLocalPlayerProperties(mine);
    Add_PlayersCountReadyToChat();
    if (client_->IsMaster()) {
        client_to_server_.OwnerJoinsTheRoom();
        if (watch.inRoom) watch.inRoom();
        return;
    }
    if (watch.inRoom) watch.inRoom();
    // The guest finds the owner already in the room and reads its properties from the player list.
    // The owner instead hears of the guest through OnPlayerEntered and OnPlayerPropertiesChanged.
    const std::vector<Player>& players = client_->Players();
    if (!players.empty()) ShowRemotePlayer(players.front().properties);
    client_to_server_.GuestJoinsTheRoom();
}

void Network_Manager::ShowRemotePlayer(const PropertyTable& properties) {
    const Value* table = properties.Find(online::keys::PlayingFrom);
    if (!table) return;
    std::string why;
    const auto from = online::ReadPlayingFrom(*table, why);
    if (!from) {
        engine_.log.Line("TARABEL515: Dropped PlayingFrom: " + why);
        return;
    }
    // The entry may be this player's own, which must not be shown as the opponent.
    if (from->actor == client_->LocalActorNumber()) return;
    client_to_server_.RemotePlayerPlayingFrom(from->isoCode.empty() ? "onu" : from->isoCode);
    // Without a name in the message only the country is updated, and a name received earlier
    // stays.
    if (!from->hasUserName) {
        if (watch.remoteChanged) watch.remoteChanged();
        return;
    }
    // The reserved name is not shown as a name: it is replaced by an empty one and switches
    // setEnbledBrindel on. Any other name switches it off again.
    const bool makers = from->userName == kReservedName;
    client_to_server_.remotePlayerUserName = makers ? "" : from->userName;
    client_to_server_.setEnbledBrindel(makers);
    if (watch.remoteChanged) watch.remoteChanged();
}

void Network_Manager::OnPlayerEntered(const Player& player) {
    if (leaveWhenBack_) return;
    engine_.log.Line(fmt::format("TARABEL515: Player {} entered the room", player.actorNumber));
    client_to_server_.CrossSwords();
}

void Network_Manager::OnPlayerPropertiesChanged(const Player& player,
                                                const PropertyTable& changes) {
    std::vector<std::string> keys;
    for (const auto& e : changes) keys.push_back(e.key);
    engine_.log.Line(
        fmt::format("TARABEL515: Something change in other player {}", fmt::join(keys, ",")));
    (void)player;
    for (const auto& e : changes) {
        if (e.key != online::keys::PlayingFrom) {
            engine_.log.Line(fmt::format("TARABEL515: {} | {}", e.key, e.value.ToString()));
            continue;
        }
        // ShowRemotePlayer looks its entry up by key, so the single change is wrapped in a table
        // of its own.
        PropertyTable one;
        one.Set(e.key, e.value);
        ShowRemotePlayer(one);
    }
}

void Network_Manager::OnPlayerLeft(const Player& player) {
    if (leaveWhenBack_) return;
    engine_.log.Line(fmt::format("TARABEL515: Player {} left the room", player.actorNumber));
    // The counter is reset before the goodbye check, so it starts over however the other player
    // left.
    Reset_PlayersCountReadyToChat();
    // After a goodbye the leaving has already been announced and is not reported twice.
    if (client_to_server_.goodbyeHeard) return;
    // Before the first deal the player goes back to the lobby: there is no table to tell.
    const bool dealt = client_to_server_.firstDealDone;
    client_to_server_.OnlinePlayerLeftRoom();
    if (dealt) game_.buttonsManagerPlaying().EnemyDoNotWantRematch();
}

void Network_Manager::OnRoomPropertiesChanged(const PropertyTable& changes, int32_t senderActor) {
    if (leaveWhenBack_) return;
    client_to_server_.OnRoomPropertiesChanged(changes, senderActor);
}

// --- the counters ---

void Network_Manager::Add_PlayersCountReadyToChat() {
    if (!client_->InRoom()) return;
    PropertyTable all = client_->RoomProperties();
    const Value* now = all.Find(online::keys::PlayersReadyToChat);
    // A missing counter, or one that is not a float, starts at 1. It is worked out before Set
    // because `now` points into the table that Set changes.
    const float count = now && now->IsFloat() ? now->AsFloat() + 1 : 1.0f;
    all.Set(online::keys::PlayersReadyToChat, Value(count));
    SendRoomProperties(all);
    engine_.log.Line(fmt::format("TARABEL515: PlayersReadyToChat = {}", count));
}

void Network_Manager::Reset_PlayersCountReadyToChat() {
    if (!client_->InRoom()) return;
    const Value* now = client_->RoomProperties().Find(online::keys::PlayersReadyToChat);
    if (!now) return;
    engine_.log.Line(fmt::format("TARABEL515: PlayersReadyToChat = {}", now->AsFloat()));
    SendRoomProperties({{online::keys::PlayersReadyToChat, Value(0.0f)}});
}

bool Network_Manager::IsRoomReadyToChat() const {
    if (!client_->InRoom()) return false;
    const Value* now = client_->RoomProperties().Find(online::keys::PlayersReadyToChat);
    // Each player adds 1 on joining, so 2 means that both are in.
    return now && now->IsFloat() && now->AsFloat() >= 2.0f;
}

// --- the rematch ---

void Network_Manager::ReportRematch() {
    engine_.log.Line("TARABEL515: ECHO... Trying to Rematch");
    // A wish made while the connection is coming back goes out once it is back.
    if (!client_->IsConnected() && !client_->IsReconnecting()) return;
    game_.gameManager().SetGameState(GameState::GameRematch);
    // The cards are shuffled before the wish goes out. The wish carries IsMaster, which tells
    // whose it is.
    client_to_server_.SetShuffleCardsToPlayOnline();
    SendRoomProperties({{online::keys::WannaRematch, Value(client_->IsMaster())}});
}

void Network_Manager::ReportStartRematch() {
    // Back to 0 so that the next rematch needs fresh wishes.
    PlayersReadyToRematchCount = 0;
    game_.settings().SetDeal8Cards(true);
    game_.dealer().MakeCardsFly();
    LiveLog("StartRematch");
    game_.scenes().GoToSceneWithDelay(GameScene::_08_Playing_, 0);
}

void Network_Manager::ReportNoRematch() {
    // The goodbye has to be reported while still in the room, so LeaveRoom comes second.
    client_to_server_.ReportGoodBye();
    client_->LeaveRoom();
}

void Network_Manager::DisConnect() {
    // Raised before any return, so every call counts, even one that finds nothing to close.
    ++meetingEpoch_;
    // A goodbye said while the connection comes back goes out first, so the other player is
    // not left waiting out the time its seat is held.
    if (client_->IsReconnecting() && !outbox_.empty() &&
        outbox_.back().changes.Contains(online::keys::GoodBye)) {
        // The connection is kept for now. Until Connect or OnDisconnected clears the flag, players
        // coming or going and room changes are ignored.
        leaveWhenBack_ = true;
        engine_.log.Line("TARABEL515: Leaving once the connection is back and the goodbye sent");
        return;
    }
    outbox_.clear();
    // An attempt still connecting or reconnecting counts as something to stop, not as
    // disconnected.
    if (!client_->IsConnected() && !client_->IsConnecting() && !client_->IsReconnecting()) {
        engine_.log.Line("TARABEL515: Already disconnected.");
        return;
    }
    ShowRoomNumberText(false);
    client_->Disconnect();
    engine_.log.Line("TARABEL515: Disconnected from server.");
}

void Network_Manager::ShowRoomNumberText(bool show) {
    roomNumberShown = show;
}

#pragma once
// The one object that talks to the room service: it connects, brings two players together in a
// room of two (a private room under a fresh four-digit code, the room of a typed code, or any
// waiting random room), publishes each player's name and country, keeps the ready-to-chat and
// rematch counters, and turns the service's notices into calls on the rest of the online layer.
// The room client queues notices on its own thread; Poll, once a frame, hands them over here.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/owned_node.h"
#include "platform/room/room_client.h"

namespace platform {
class Engine;
class Node;
}  // namespace platform
class PlayContext;
class ClientToServer;

enum class ConnectMode : int32_t { None = 0, Lock = 1, Key = 2, Random = 3 };

// Why meeting an opponent failed.
enum class MeetingFailure {
    Connection,  // the service could not be reached, or the connection was lost
    Room,        // a room could not be made or entered
    Full,        // the service holds as many players as it may
};

// What the connecting screen (or the headless online command) is told of the meeting.
struct MeetingWatch {
    std::function<void(const std::string& code)> roomCode;  // a code room was made
    std::function<void()> badCode;                          // the typed code names no open room
    std::function<void()> inRoom;                           // the local player is in a room
    std::function<void()> bothIn;         // the opponent is there too: the game starts soon
    std::function<void()> remoteChanged;  // the opponent's name, flag or badge changed
    // The text says why in a line, for the log.
    std::function<void(MeetingFailure kind, const std::string& why)> failed;
    // This device's connection dropped while in the room (true) or is back (false).
    std::function<void(bool away)> reconnecting;
};

class Network_Manager : public platform::room::RoomListener {
  public:
    inline static const char* kReservedName = "MaDrqMhculrf294";
    inline static const char* kDefaultServer = "ws://127.0.0.1:7515/rooms";

    Network_Manager(PlayContext& game, ClientToServer& client);
    ~Network_Manager() override;
    Network_Manager(const Network_Manager&) = delete;
    Network_Manager& operator=(const Network_Manager&) = delete;

    // --- settings of the connection ---
    std::string serverUrl = kDefaultServer;
    std::string appId = "tarabel515";
    std::string appVersion = "1.0.0";
    // The country of the call-home answer (empty until it came); the services hand it in.
    std::function<std::string()> countryCode;
    // Sends an event note to the maker's web service (the services hand the sender in) and
    // writes it to the log.
    std::function<void(const std::string& note)> liveLog;
    void LiveLog(const std::string& note);
    // The local country in lower case, as the players' flags show it; "onu" while unknown.
    std::string LocalIsoCode() const;

    void Connect(ConnectMode mode);
    void DisConnect();
    void ShowRoomNumberText(bool show);
    void Add_PlayersCountReadyToChat();
    void Reset_PlayersCountReadyToChat();
    bool IsRoomReadyToChat() const;
    bool IsRoomReadyToRematch() const { return PlayersReadyToRematchCount > 1; }
    void ReportRematch();
    void ReportStartRematch();
    void ReportNoRematch();

    ConnectMode connectMode = ConnectMode::None;
    int32_t PlayersReadyToRematchCount = 0;
    const platform::room::Lobby sqlLobby{"customSqlLobby", platform::room::LobbyType::Sql};
    std::string currentRoomKey;
    std::string roomNumber;  // the code of the room this device made, while it is shown
    bool roomNumberShown = false;
    MeetingWatch watch;
    // The last meeting's failure, until the next Connect (a screen opened after it shows it).
    std::optional<MeetingFailure> failure;
    // A word key the lobby shows when it opens (a room that could not be made or entered).
    std::string lobbyNotice;

    platform::room::RoomClient& room() { return *client_; }
    const platform::room::RoomClient& room() const { return *client_; }
    // Hands the queued notices over; the play loop calls it once a frame.
    int Poll();

    // Every change the game sends to the room goes through these. While the connection is
    // coming back they wait, in order, and go out once it is back; false when not in a room.
    bool SendRoomProperties(const platform::room::PropertyTable& changes);
    bool SendLocalPlayerProperties(const platform::room::PropertyTable& changes);
    size_t WaitingSends() const { return outbox_.size(); }

    // --- the room service's notices ---
    void OnConnected() override;
    void OnDisconnected(platform::room::ErrorCode code, const std::string& message) override;
    void OnJoinedLobby(const platform::room::Lobby& lobby) override;
    void OnRoomList(const platform::room::Lobby& lobby,
                    const std::vector<platform::room::RoomInfo>& rooms) override;
    void OnCreateRoomFailed(platform::room::ErrorCode code, const std::string& message) override;
    void OnJoinRoomFailed(platform::room::ErrorCode code, const std::string& message) override;
    void OnJoinRandomFailed(platform::room::ErrorCode code, const std::string& message) override;
    void OnJoinedRoom() override;
    void OnPlayerEntered(const platform::room::Player& player) override;
    void OnPlayerLeft(const platform::room::Player& player) override;
    void OnRoomPropertiesChanged(const platform::room::PropertyTable& changes,
                                 int32_t senderActor) override;
    void OnPlayerPropertiesChanged(const platform::room::Player& player,
                                   const platform::room::PropertyTable& changes) override;
    void OnError(platform::room::ErrorCode code, const std::string& message) override;
    void OnReconnecting() override;
    void OnReconnected() override;
    void OnLeftRoom() override { ++leavesAnswered; }
    // The service's answers to this client's room leaves: every message sent before a leave
    // has reached the room by its answer.
    int leavesAnswered = 0;
    void OnPlayerInactive(const platform::room::Player& player) override;
    void OnPlayerActive(const platform::room::Player& player) override;

  private:
    void HandleMode();
    // A connection lost before the meeting (in the lobby, before or while joining): connect
    // again and meet as chosen, a few times, rather than leave the other player waiting for
    // good. False when this loss ends the meeting.
    bool RetryMeeting(platform::room::ErrorCode code);
    void ShowRemotePlayer(const platform::room::PropertyTable& properties);
    void Fail(MeetingFailure kind, const std::string& why);

    PlayContext& game_;
    platform::Engine& engine_;
    ClientToServer& client_to_server_;
    std::unique_ptr<platform::room::RoomClient> client_;
    // A change made while the connection was coming back: room (true) or player properties.
    struct PendingSend {
        bool room = true;
        platform::room::PropertyTable changes;
    };
    std::deque<PendingSend> outbox_;
    // Left while the connection was coming back, a goodbye waiting to be sent: the connection
    // is closed once it is back and the goodbye is out, and the room's news is no longer heard.
    bool leaveWhenBack_ = false;
    int meetingRetries_ = 0;        // since the player chose how to meet
    int retriesWithoutRoom_ = 0;    // of those, the ones since this device was last in a room
    bool retryingMeeting_ = false;  // inside the Connect of a retry
    uint64_t meetingEpoch_ = 0;     // a retry waiting for its pause is void once this changes
    platform::OwnedNode owner_;
    platform::Node& node_;
};

#pragma once
// The game's messages over the room: every sender (Report...), the dispatcher of the room's
// property changes with its receivers, the shared stock order, the owner flag, and what happens
// on this device when the other player leaves. It is the table's and the play screen's
// OnlineLink while an online game is on.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "online/message_order.h"
#include "online/messages.h"
#include "online/online_notice.h"
#include "online/online_status.h"
#include "online/table_digest.h"
#include "platform/owned_node.h"
#include "platform/room/value.h"
#include "platform/routine.h"
#include "table/online_link.h"
#include "table/table_events.h"

namespace platform {
class Engine;
class Node;
class Random;
}  // namespace platform
class PlayContext;
class Network_Manager;
class HumanOnline;
class ChatManager;

class ClientToServer : public OnlineLink {
  public:
    ClientToServer(PlayContext& game, HumanOnline& human);
    ~ClientToServer() override;
    ClientToServer(const ClientToServer&) = delete;
    ClientToServer& operator=(const ClientToServer&) = delete;
    void SetNetwork(Network_Manager& network) { network_ = &network; }
    void SetChat(ChatManager& chat) { chat_ = &chat; }

    // --- OnlineLink ---
    void ReportPlayerSortCardInHand(int32_t cardID, float dropX) override;
    std::vector<int32_t> shuffledOnlineCards() const override { return shuffledOnlineCards_; }
    bool RoomOwner() const override { return RoomOwner_; }
    void ReportTopCardFlipped() override;
    void ReportMeldUndo() override;
    void ReportKnockKnockKnock() override;
    void ReportSortCards() override;
    void ReportRematch() override;
    bool IsRoomReadyToRematch() const override;
    void GetShuffledCardsToPlayOnline() override;
    void ReportStartRematch() override;
    void ReportNoRematch() override;
    void LeaveOnlineGame() override;

    void ReportGoodBye();
    void ReportDoNotWantToChat();
    void ReportChatMessage(const std::string& message);

    // --- the dispatcher and its receivers ---
    // `sender` is the actor the room service names for the change, never what a message says.
    void OnRoomPropertiesChanged(const platform::room::PropertyTable& changes, int32_t sender);
    void OnCardMoved(const platform::room::Value& value);
    void OnPlayerSortCardInHand(int32_t cardID, float dropX);
    void OnTopCardFlipped();
    void OnUndoOnlineMeld();
    void OnKnockKnockKnock();
    void OnSortCards();
    void GoodBye();
    // The other player's goodbye: a player that left mid-game, or the end of the last game.
    void OnGoodBye();
    void GoodByeCaughtUp();
    // The other player said goodbye: its leaving the room that follows is no news.
    bool goodbyeHeard = false;

    // --- the shared stock order and the two join steps ---
    static std::vector<int32_t>& ShuffleArray(std::vector<int32_t>& array,
                                              platform::Random& random);
    void SetShuffleCardsToPlayOnline();
    void GetShuffledCardsToPlayOnlineFromRoom();
    void DeleteShuffledCardsToPlayOnline();
    void OwnerJoinsTheRoom();
    void GuestJoinsTheRoom();
    // Both players are in: the game starts 2 s later.
    void CrossSwords();
    void StartOnlineGame();

    // --- a dropped connection (connection_away.cpp) ---
    // This device's connection dropped in the game; the room client is coming back by itself.
    void OnReconnecting();
    void OnReconnected();
    // The other player's connection dropped; the service holds its seat for a while.
    void OnlinePlayerInactive();
    void OnlinePlayerActive();
    // The notice the staying device shows: "waiting for" the opponent, by name where known.
    std::string WaitingForText() const;

    // --- leaving ---
    void DisconnectFromServer();
    // The room service says the other player is gone (left, or dropped for good): the game
    // goes on locally and the computer takes the other side over; before the first deal this
    // player goes back to the lobby with a notice.
    void OnlinePlayerLeftRoom();
    // Tells the player the opponent is gone for good (that the computer plays on in its seat).
    void SayOpponentLeft(bool computerPlaysOn);
    void BackToTheLobby();
    // This device's own connection is gone for good in a game (the service stopped, or it came
    // back too late): the table stops and the notice offers a new meeting or the way back
    // (connection_lost.cpp).
    void OnConnectionLost();
    OnlineNotice& notice();

    // The remote player's name and flag, as the connecting screen and the table show them.
    std::string remotePlayerUserName;
    std::string remotePlayerIsoCode = "onu";
    bool brindelShown = false;  // the makers' badge stands in place of the name
    void setEnbledBrindel(bool on) { brindelShown = on; }
    void RemotePlayerPlayingFrom(const std::string& isoCode) { remotePlayerIsoCode = isoCode; }
    // A new meeting: nobody is known until someone joins.
    void ForgetRemotePlayer() {
        remotePlayerUserName.clear();
        remotePlayerIsoCode = "onu";
        brindelShown = false;
    }

    bool RoomOwner_ = false;
    // Messages dropped because they could not be applied (logged with the reason).
    int droppedMessages = 0;
    // Turn ends of the other device's at which its table differed from this one's.
    int desyncs = 0;
    bool gameStarting = false;
    // A game of this room has been dealt (its swap began); until then a leaving opponent
    // sends this player back to the lobby.
    bool firstDealDone = false;

  private:
    bool LocalIsMaster() const;
    void Send(const char* key, platform::room::Value value);
    // A game message takes this device's next number; the number is spent only once the
    // message is on its way (or waits for the connection in order).
    int32_t NextNumber() const { return sent_ + 1; }
    void SendNumbered(const char* key, platform::room::Value value);
    void TakeNumbered(const std::string& key, const platform::room::Value& value, int32_t sender);
    void OnGameMessage(const std::string& key, const platform::room::Value& value);
    // A move of this table's own player (a finger, or the computer playing for it): the other
    // device replays it.
    void OnLocalMoveApplied(const MoveApplied& move);
    void StartNumbering();
    void Drop(const std::string& key, const std::string& why);
    void ClearReplay();
    platform::Routine ResumeLocally();
    // A replayed move of the other device's is laid here: at the end of its turn, the table
    // is compared with the digest the other device sent with the move.
    void OnRemoteMoveApplied(const MoveApplied& move);
    // Healing a desync: the guest's table takes the owner's places as they are.
    void TakeOwnersTable(const online::TablePlaces& places);

    PlayContext& game_;
    platform::Engine& engine_;
    HumanOnline& human_;
    Network_Manager* network_ = nullptr;
    ChatManager* chat_ = nullptr;
    platform::OwnedNode owner_;
    platform::Node& node_;

  public:
    // The other player's hand picture, which acts out its re-orderings of its hand.
    platform::Node& HumanHandOnlineDummy;
    void ParkHandDummy();

  private:
    std::vector<int32_t> shuffledOnlineCards_;
    std::unique_ptr<OnlineNotice> notice_;
    Subscriptions watch_;
    bool phaseEnteredSinceLeave_ = false;
    bool flippingForOpponent_ = false;  // the other device's stock card is being turned up
    // The queued moves of the other device's with the digest of its table after each.
    struct Expected {
        int32_t cardID;
        CardSlotType to;  // on this table
        std::string digest;
        online::TablePlaces places;  // the owner's, with a move that ended its turn
    };
    std::deque<Expected> expected_;
    std::deque<std::string> lastMessages_;
    online::MessageOrder order_;
    int32_t sent_ = 0;  // the last few received, for a desync's log

  public:
    OnlineStatus status;
};

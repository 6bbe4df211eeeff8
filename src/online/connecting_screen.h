#pragma once
// The connecting screen (scene _07_Server_), where a player waits for an opponent: a sword
// for each player with its name and flag, a spinner with each sword while that player is not
// yet in the room, the status light (yellow while connecting, green in a room, red when the
// connection failed), the exit button, and in lock mode the room's code, which a tap shares to
// the clipboard. In key mode the keypad comes first and the swords wait for a found code.
// The names and the code stand on the lobby's dark plates; the opponent's name and flag show
// once someone has joined.
// When both players are in, the swords cross and the play scene opens 2 s later.
#include <memory>
#include <string>

#include "online/network_manager.h"
#include "online/password.h"
#include "platform/owned_node.h"
#include "ui/blocker.h"
#include "ui/button.h"

class PlayContext;
class ClientToServer;

class ConnectingScreen {
  public:
    ConnectingScreen(PlayContext& game, Network_Manager& network, ClientToServer& client);
    ~ConnectingScreen();
    ConnectingScreen(const ConnectingScreen&) = delete;
    ConnectingScreen& operator=(const ConnectingScreen&) = delete;
    void Start();

    void InitUI();
    void InitUIForPrivateKey();
    void setUserNames();
    void SetEnabledSprites(bool enabled);
    void HideSprites();
    void SlashSword();
    void CrossSwords();
    void ShowExitButton();
    void HideExitButton();
    void GoBackTomainMenu();
    // The code's share: the invitation text goes to the clipboard, with a notice on screen.
    void SendIt();
    void ShowRoomCode(const std::string& code);
    void OnFailed(MeetingFailure kind);
    void OnReconnecting(bool away);
    void ShowRemotePlayer();

    static const platform::Color kYellow, kGreen, kRed;

    // --- what tests and screenshots look at ---
    Password& password() { return *password_; }
    ui::Button& exitButton() { return exit_; }
    platform::Node& statusImage() { return status_; }
    platform::Node& notice() { return notice_; }
    platform::Node& roomCode() { return code_; }
    platform::Node* remoteName() { return remote_.name; }
    // Each player's flag and the plate its name stands on (a child "...UserName" holds it).
    platform::Node& flag(bool local) { return *(local ? local_ : remote_).flag; }
    platform::Node& namePlate(bool local) { return *(local ? local_ : remote_).plate; }
    platform::Node& roomCodePlate() { return codePlate_; }
    const std::string& ShareCodeText() const { return shareText_; }

  private:
    struct Player {
        platform::Node* sword = nullptr;
        platform::Node* spinner = nullptr;
        platform::Node* flag = nullptr;
        platform::Node* plate = nullptr;  // under the name, as the lobby's labels
        platform::Node* name = nullptr;
    };
    Player MakePlayer(const std::string& who, const std::string& picture);
    void Fall(Player& p, float x, float spinDelay);
    void SetFlag(Player& p, const std::string& isoCode);
    // Writes the name on its plate; a player with no name yet shows no plate.
    void ShowName(Player& p, const std::string& name, float x);
    void ShowNotice(const std::string& wordKey);

    PlayContext& game_;
    Network_Manager& network_;
    ClientToServer& client_;
    platform::Node& root_;
    ui::Blocker blocker_;
    platform::Node& status_;
    Player local_, remote_;
    platform::Node& badge_;
    ui::Button exit_;
    platform::Node& codePlate_;
    platform::Node& code_;
    platform::Node& notice_;
    bool remoteKnown_ = false;  // the opponent's name or country has come
    std::unique_ptr<Password> password_;
    MeetingWatch saved_;
    std::string shareText_;
};

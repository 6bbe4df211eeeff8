#pragma once
// The lobby (scene _06_Lobby_): how to meet an opponent. Lock makes a private room under a
// fresh four-digit code, key joins a private room by its code, random joins any waiting
// opponent; back returns to the main menu. Each choice opens the connecting screen.
#include <memory>

#include "platform/owned_node.h"
#include "ui/blocker.h"
#include "ui/button.h"

class PlayContext;
class Network_Manager;
enum class ConnectMode : int32_t;

class Lobby {
  public:
    Lobby(PlayContext& game, Network_Manager& network);
    void Start();

    void StartPrivateGameWithLock();
    void StartPrivateGameWithKey();
    void StartRandomGame();
    void GoBackTomainMenu();
    void ShowButtons();
    void HideButtons();

    ui::Button& LockButton() { return lock_; }
    ui::Button& KeyButton() { return key_; }
    ui::Button& RandomButton() { return random_; }
    ui::Button& ExitButton() { return exit_; }
    // Why the player is back in the lobby, for a few seconds, on a plate of the menus' look.
    const platform::Node& Notice() const { return notice_; }
    const platform::Node& NoticePlate() const { return noticePlate_; }

  private:
    void Choose(ConnectMode mode, const char* liveLog);
    void Slide(ui::Button& button, platform::Vec3 from, platform::Vec3 to, float time);
    void AllTouchable(bool on);

    PlayContext& game_;
    Network_Manager& network_;
    platform::Node& root_;
    ui::Blocker blocker_;
    ui::Button lock_, key_, random_, exit_;
    platform::Node& noticePlate_;
    platform::Node& notice_;
};

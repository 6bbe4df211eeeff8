#pragma once
// The online layer of one game: the remote opponent's replay, the game's messages and the room
// service's client, made together and attached to the table as its OnlineLink. It polls the
// room client once a frame, so every notice is handled on the main thread between frames.
#include <memory>

#include "platform/owned_node.h"

class PlayContext;
class HumanOnline;
class ClientToServer;
class Network_Manager;
class ChatManager;

class OnlinePlay {
  public:
    explicit OnlinePlay(PlayContext& game);
    ~OnlinePlay();
    OnlinePlay(const OnlinePlay&) = delete;
    OnlinePlay& operator=(const OnlinePlay&) = delete;

    HumanOnline& humanOnline() { return *human_; }
    ClientToServer& clientToServer() { return *client_; }
    Network_Manager& networkManager() { return *network_; }
    ChatManager& chatManager() { return *chat_; }

    // The entry screens while their scene is up (else null): what a script or test presses.
    class Lobby* lobby = nullptr;
    class ConnectingScreen* connecting = nullptr;

  private:
    PlayContext& game_;
    std::unique_ptr<HumanOnline> human_;
    std::unique_ptr<ClientToServer> client_;
    std::unique_ptr<Network_Manager> network_;
    std::unique_ptr<ChatManager> chat_;
    platform::OwnedNode owner_;
};

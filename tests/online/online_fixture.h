#pragma once
// Two whole games in one process meeting through the real room service, the computer playing
// each local side. While both are online they are stepped in turn and paced to the wall clock
// (messages travel in real time); once no game is online they run at full speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "online/client_to_server.h"
#include "online/human_online.h"
#include "online/lobby.h"
#include "online/network_manager.h"
#include "online/online_play.h"
#include "settings/game_settings.h"
#include "settings/scene_manager.h"
#include "support/headless_game.h"
#include "support/processes.h"

namespace online_test {

// Simulated seconds per wall second while two games talk.
constexpr double kSpeed = 25;

struct Side {
    explicit Side(uint64_t seed, const std::string& name, int width = 1280, int height = 720)
        : h(std::make_unique<support::HeadlessGame>(support::HeadlessSetup{
              .width = width, .height = height, .seed = seed, .options = {.autoplay = true}})),
          net(h->game.online().networkManager()),
          link(h->game.online().clientToServer()),
          human(h->game.online().humanOnline()) {
        h->game.settings().SetUserName(name);
        h->game.Start();
    }
    GameState state() const { return h->gm.gameState(); }
    bool Logged(const std::string& text) const {
        const auto& log = h->engine.log.Recent();
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    // The last lines of the log, to show with a failure.
    std::string Tail(size_t lines = 40) const {
        const auto& log = h->engine.log.Recent();
        std::string out;
        for (size_t i = log.size() > lines ? log.size() - lines : 0; i < log.size(); ++i) {
            out += log[i] + "\n";
        }
        return out;
    }
    bool InOnlineGame() const {
        return h->gm.IsOnline() && h->game.scenes().CurrentScene() == GameScene::_08_Playing_ &&
               state() >= GameState::ShuffleCards;
    }

    std::unique_ptr<support::HeadlessGame> h;
    Network_Manager& net;
    ClientToServer& link;
    HumanOnline& human;
};

class OnlineTest : public ::testing::Test {
  protected:
    // `serverOptions` go to the room service (e.g. {"--rejoin-grace", "2"}).
    explicit OnlineTest(std::vector<std::string> serverOptions = {})
        : server(std::move(serverOptions)) {}

    void SetUp() override {
        ASSERT_TRUE(server.ok()) << "the room service did not start";
        owner = std::make_unique<Side>(31, "Ana");
        guest = std::make_unique<Side>(47, "Lu");
        for (Side* s : {owner.get(), guest.get()}) s->net.serverUrl = server.RoomsUrl();
        wallStart_ = std::chrono::steady_clock::now();
    }

    // One frame of each game still there, then a sleep while the games run ahead of the
    // paced wall clock.
    void Step() {
        for (Side* s : {owner.get(), guest.get()}) {
            if (s) s->h->engine.Step(1 / 60.f);
        }
        simulated_ += 1 / 60.0;
        // While a game waits for the service, the wall clock must pass too.
        const bool online =
            (owner && owner->h->gm.IsOnline()) || (guest && guest->h->gm.IsOnline());
        if (!online) {
            wallStart_ = std::chrono::steady_clock::now();
            simulated_ = 0;
            return;
        }
        const auto due =
            wallStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double>(simulated_ / speed));
        if (due > std::chrono::steady_clock::now()) std::this_thread::sleep_until(due);
    }

    bool StepUntil(const std::function<bool()>& done, double seconds) {
        const int frames = int(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    // The owner makes a code room and waits in it; the guest has its code typed but has not
    // joined yet (it joins with guest->net.Connect(ConnectMode::Key)).
    void OpenCodeRoom() {
        roomCode_.clear();
        owner->net.watch.roomCode = [this](const std::string& c) { roomCode_ = c; };
        ASSERT_TRUE(StepUntil([&] { return OnMenu(*owner) && OnMenu(*guest); }, 60));
        for (Side* s : {owner.get(), guest.get()}) s->h->gm.gameLocation = GameLocation::OnLine;
        owner->net.Connect(ConnectMode::Lock);
        ASSERT_TRUE(
            StepUntil([&] { return !roomCode_.empty() && owner->net.room().InRoom(); }, 30));
        guest->net.currentRoomKey = roomCode_;
    }

    // The owner makes a code room; the guest types its code; both open the play scene.
    void Meet() {
        ASSERT_NO_FATAL_FAILURE(OpenCodeRoom());
        guest->net.Connect(ConnectMode::Key);
        ASSERT_TRUE(StepUntil([&] { return owner->InOnlineGame() && guest->InOnlineGame(); }, 30));
    }

    // From the main menu into the lobby, then a tap on one of its buttons (a member of Lobby
    // giving the button), and on to the connecting screen.
    template <typename LobbyButton>
    void ChooseInLobby(Side& s, LobbyButton button) {
        OnlinePlay& online = s.h->game.online();
        ASSERT_TRUE(StepUntil([&] { return OnMenu(s); }, 60));
        s.h->gm.gameLocation = GameLocation::OnLine;
        s.h->game.scenes().GoToSceneWithDelay(GameScene::_06_Lobby_, 0);
        ASSERT_TRUE(StepUntil(
            [&] { return online.lobby && online.lobby->ExitButton().Touchable(); }, 10));
        ((*online.lobby).*button)().node().touch->onClick();
        ASSERT_TRUE(StepUntil([&] { return online.connecting != nullptr; }, 10));
    }

    static bool OnMenu(const Side& s) {
        return s.h->game.scenes().CurrentScene() == GameScene::_03_Main_Menu_ &&
               s.h->game.scenes().HasLoadedAScene();
    }

    bool BothFinished() const {
        return owner->state() == GameState::GameFinished &&
               guest->state() == GameState::GameFinished && owner->human.Idle() &&
               guest->human.Idle();
    }

    // After one side left, both tables play the game to its end, each with its own computer.
    void ExpectBothPlayToTheEnd() {
        EXPECT_TRUE(StepUntil(
            [&] {
                return owner->state() == GameState::GameFinished &&
                       guest->state() == GameState::GameFinished;
            },
            30 * 60))
            << owner->Tail() << "----\n"
            << guest->Tail();
    }

    support::ServerProcess server;
    double speed = kSpeed;  // simulated seconds per wall second while a game is online
    std::unique_ptr<Side> owner;
    std::unique_ptr<Side> guest;

  private:
    std::string roomCode_;  // the code the owner's room was given, kept for the whole test
    std::chrono::steady_clock::time_point wallStart_;
    double simulated_ = 0;
};

}  // namespace online_test

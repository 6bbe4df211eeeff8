#include "app/online_command.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <ostream>
#include <thread>
#include <vector>

#include "app/game.h"
#include "menus/buttons_manager_main_menu.h"
#include "menus/menus.h"
#include "online/client_to_server.h"
#include "online/connecting_screen.h"
#include "online/human_online.h"
#include "online/lobby.h"
#include "online/network_manager.h"
#include "online/online_play.h"
#include "online/table_digest.h"
#include "platform/engine.h"
#include "playscreen/buttons_manager_playing.h"
#include "settings/scene_manager.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/game_manager.h"
#include "table/table_events.h"

namespace {

constexpr float kFrame = 1 / 60.f;
// A game stuck: this many simulated seconds without a card moved or a phase entered on the
// table. (Not the whole game's length: a fast device playing a slow one over a connection
// that keeps dropping spends most of its clock waiting, and still gets on.)
constexpr double kLongestStandstill = 30 * 60;
constexpr double kResultViewing = 4;   // the result is looked at before the rematch
constexpr double kFailureShown = 1.5;  // a failed meeting stays on screen before the exit
constexpr double kLookAtTheLobby = 1;  // before a button of the lobby is chosen
constexpr double kComeBack = 60;       // the longest a cut connection may take to return
constexpr double kRematchWait = 120;   // simulated seconds, and at least
constexpr double kRematchWall = 60;    // wall seconds, for the other wish to come
constexpr double kLeaveAnswer = 10;    // wall seconds the service may take to answer a leave
constexpr int kCodeTries = 5;          // a code no open room has is typed this often
constexpr double kRetypePause = 1;     // after the keypad has shaken the code out
constexpr int kMeetingsAgain = 3;      // lobby buttons pressed again after an early leave

class OnlineRun {
  public:
    OnlineRun(Game& game, const OnlineCommand& command, std::ostream& out, std::ostream& err)
        : game_(game),
          engine_(game.engine()),
          gm_(game.gameManager()),
          net_(game.online().networkManager()),
          link_(game.online().clientToServer()),
          command_(command),
          out_(out),
          err_(err),
          wallStart_(std::chrono::steady_clock::now()),
          simStart_(engine_.clock.Now()) {
        watch_.Add(game.events().SubscribePhases(
            {GameState::PlayerWins, GameState::EnemyWins, GameState::NoWinner},
            [this](GameState s) { result_ = s; }));
        // Counted as the phases are entered: a game that catches up after a wait may pass
        // more than one turn in a frame.
        watch_.Add(game.events().Subscribe<PhaseEntered>([this](const PhaseEntered& e) {
            if (IsDuringATurn(e.state) && e.state != lastTurn_) ++turns_;
            lastTurn_ = IsDuringATurn(e.state) ? e.state : GameState::Idle;
            lastProgress_ = Now();
        }));
        watch_.Add(game.events().Subscribe<MoveApplied>(
            [this](const MoveApplied&) { lastProgress_ = Now(); }));
    }

    OnlineRunResult Run() {
        if (!StepUntil([this] { return OnMainMenu(); }, 60))
            return Fail("the main menu never opened");
        Meet();
        WaitForTheGame();
        if (failure_) {
            StepUntil([] { return false; }, kFailureShown);
            return Fail(*failure_);
        }
        for (int k = 1; k <= command_.games; ++k) {
            // An opponent that left before the first deal (its join's answer lost to a cut,
            // say) sends this player back to the lobby: it presses its button again.
            while (k == 1 && !PlayOne(k)) {
                if (!BackInTheLobby()) return {1, 0};
                if (++meetingsAgain_ > kMeetingsAgain)
                    return Fail("the opponent left before the first deal, again and again");
                engine_.log.Line(
                    "TARABEL515: Back in the lobby before the first deal; meeting again");
                if (!PressTheLobbysButton())
                    return Fail(failure_.value_or("the lobby did not open"));
                WaitForTheGame();
                if (failure_) return Fail(*failure_);
            }
            if (k > 1 && !PlayOne(k)) return {1, k - 1};
            if (k < command_.games && !Rematch()) return Fail("the rematch did not start");
        }
        Goodbye();
        if (command_.dropEvery > 0) out_ << "connection cut " << drops_ << " times" << std::endl;
        return {0, command_.games};
    }

  private:
    bool OnMainMenu() const {
        return game_.scenes().CurrentScene() == GameScene::_03_Main_Menu_ &&
               game_.scenes().HasLoadedAScene();
    }
    bool ConnectionLost() { return link_.notice().Showing(); }
    bool InGame() const {
        return gm_.IsOnline() && game_.scenes().CurrentScene() == GameScene::_08_Playing_ &&
               gm_.gameState() >= GameState::ShuffleCards;
    }

    void Meet() {
        if (!command_.server.empty()) net_.serverUrl = command_.server;
        net_.watch.roomCode = [this](const std::string& code) {
            out_ << "room code: " << code << std::endl;
        };
        // A room found by its code can be gone by the time it is joined (its lock's connection
        // dropped): the player goes back to the lobby and tries the code again, a few times.
        net_.watch.failed = [this](MeetingFailure kind, const std::string& why) {
            if (kind == MeetingFailure::Room && command_.mode.rfind("key:", 0) == 0 &&
                ++badCodes_ < kCodeTries) {
                meetAgain_ = true;
                return;
            }
            failure_ = why;
        };
        // A lock whose connection dropped while it waited makes its room again a moment later:
        // the code is typed again a few times, as a friend who was given it would.
        net_.watch.badCode = [this] {
            if (++badCodes_ < kCodeTries) {
                retypeCode_ = true;
                return;
            }
            failure_ = "no open room has the code " + command_.mode.substr(4);
        };
        // As a player would: the main menu's buttons go, the lobby comes, one of its buttons is
        // pressed, and in key mode the keypad. (The game-choice screen between the main menu and
        // the lobby is passed over: it turns back a machine with no network but loopback.)
        Buttons_Manager_Main_Menu& menu = game_.menus().mainMenu();
        StepUntil([&] { return menu.PlayButton_().Touchable(); }, 10);
        menu.HideButtons();
        game_.scenes().GoToSceneWithDelay(GameScene::_06_Lobby_, 0.5);
        PressTheLobbysButton();
    }

    bool PressTheLobbysButton() {
        OnlinePlay& online = game_.online();
        if (!StepUntil([&] { return online.lobby && online.lobby->ExitButton().Touchable(); },
                       10)) {
            failure_ = "the lobby did not open";
            return false;
        }
        StepUntil([] { return false; }, kLookAtTheLobby);
        if (!online.lobby) {
            failure_ = "the lobby closed by itself";
            return false;
        }
        Lobby& lobby = *online.lobby;
        ui::Button& button = command_.mode == "lock"     ? lobby.LockButton()
                             : command_.mode == "random" ? lobby.RandomButton()
                                                         : lobby.KeyButton();
        button.node().touch->onClick();
        if (command_.mode.rfind("key:", 0) == 0) TypeCode();
        return !failure_;
    }

    // Waiting for an opponent has no time limit; only a failure ends it.
    void WaitForTheGame() {
        while (!failure_ && !InGame()) {
            Frame();
            if (std::exchange(retypeCode_, false)) {
                StepUntil([] { return false; }, kRetypePause);
                TypeCode();
            }
            if (std::exchange(meetAgain_, false)) {
                StepUntil([] { return false; }, kRetypePause);
                PressTheLobbysButton();
            }
        }
    }

    bool BackInTheLobby() const {
        return game_.scenes().CurrentScene() == GameScene::_06_Lobby_ && !InGame();
    }

    void TypeCode() {
        OnlinePlay& online = game_.online();
        auto keypadReady = [&] {
            return online.connecting && online.connecting->password().Digit(0).Touchable();
        };
        if (!StepUntil([&] { return keypadReady() || failure_; }, 20)) {
            failure_ = "the keypad did not open";
            return;
        }
        for (char digit : command_.mode.substr(4)) {
            if (failure_ || !online.connecting) return;
            online.connecting->password().Tap(digit - '0');
            StepUntil([] { return false; }, 0.3);
        }
    }

    // Cuts the connection under the client now and then, as a flaky network would. Both times
    // are wall time: the hold is measured against the server's grace time, and the period runs
    // from the moment the connection is back, so a period shorter than a way back still lets
    // the client get some play done between cuts.
    void MaybeDrop() {
        if (command_.dropEvery <= 0) return;
        platform::room::RoomClient& room = net_.room();
        const auto now = std::chrono::steady_clock::now();
        if (held_ && now - cutAt_ >= Wall(command_.dropHold)) {
            held_ = false;
            room.SetReconnectBlocked(false);
        }
        const bool up = room.InRoom() && room.IsConnected();
        if (up && !up_) backAt_ = now;
        up_ = up;
        if (!up || now - backAt_ < Wall(command_.dropEvery)) return;
        cutAt_ = now;
        up_ = false;
        ++drops_;
        engine_.log.Line(fmt::format("TARABEL515: Developer drop {} of the connection", drops_));
        held_ = command_.dropHold > 0;
        room.SetReconnectBlocked(held_);
        room.CutConnection();
    }

    static std::chrono::steady_clock::duration Wall(double seconds) {
        return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(seconds));
    }

    // The command's clock: the game's, and the frames it waited for its connection.
    double Now() const { return engine_.clock.Now() + waited_; }

    // One frame, then a sleep while the simulated clock runs ahead of the paced wall clock.
    // While this device's connection is down the game waits, taking in only the room's
    // notices: its player could do nothing (the table takes no touch). While the opponent's
    // is down the player finishes its own turn, and the game waits only when it is the
    // opponent's to move.
    void Frame() {
        MaybeDrop();
        const bool waitForOpponent =
            link_.status.OpponentAway() && gm_.gameState() != GameState::PlayersTurn;
        if (net_.room().IsReconnecting() || link_.status.Reconnecting() || waitForOpponent) {
            net_.Poll();
            waited_ += kFrame;
        } else {
            engine_.Step(kFrame);
        }
        if (!command_.screenshot.empty() && !shot_ && Now() - simStart_ >= command_.at) {
            shot_ = true;
            if (command_.save) command_.save(command_.screenshot);
        }
        const double sim = Now() - simStart_;
        const auto due =
            wallStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double>(sim / command_.speed));
        if (due > std::chrono::steady_clock::now()) std::this_thread::sleep_until(due);
    }

    bool StepUntil(const std::function<bool()>& done, double seconds) {
        const double until = Now() + seconds;
        while (!done()) {
            if (Now() >= until) return false;
            Frame();
        }
        return true;
    }

    bool PlayOne(int number) {
        turns_ = 0;
        result_ = GameState::Idle;
        lastProgress_ = Now();
        const auto over = [this] {
            return gm_.gameState() == GameState::GameFinished || ConnectionLost() ||
                   BackInTheLobby();
        };
        while (!over() && Now() - lastProgress_ < kLongestStandstill) Frame();
        if (BackInTheLobby()) return false;  // the caller meets again
        const bool finished = over();
        if (ConnectionLost()) {
            err_ << fmt::format("game {}: the connection to the room service was lost\n", number);
            return false;
        }
        if (!finished) {
            err_ << fmt::format("game {}: stuck in {} for 30 simulated minutes\n", number,
                                Name(gm_.gameState()));
            return false;
        }
        // Played to its end in the room: an opponent that says goodbye after it is no fault.
        const bool playedOnline = gm_.IsOnline();
        // The last replayed move lands before the table is read.
        StepUntil([this] { return game_.online().humanOnline().Idle(); }, 10);
        StepUntil([] { return false; }, kResultViewing);
        if (link_.droppedMessages > 0) {
            err_ << fmt::format("game {}: {} message(s) could not be applied\n", number,
                                link_.droppedMessages);
            return false;
        }
        const bool owner = link_.RoomOwner();
        const char* result = "NoWinner";
        if (result_ == GameState::PlayerWins) result = owner ? "OwnerWins" : "GuestWins";
        if (result_ == GameState::EnemyWins) result = owner ? "GuestWins" : "OwnerWins";
        out_ << fmt::format("game {}: {}, {} turns, table {}", number, result, turns_,
                            TableDigest(game_, owner))
             << std::endl;
        if (!playedOnline) {
            err_ << fmt::format("game {}: the opponent left the room\n", number);
            return false;
        }
        return true;
    }

    bool Rematch() {
        game_.buttonsManagerPlaying().PlayerWantRematch();
        // The next deal: both wishes seen, the play scene opened anew, the stock dealt. The
        // other device may still be replaying the last game's end over a slow network: its
        // wish may take wall time, however fast this game runs.
        const auto wallUntil = std::chrono::steady_clock::now() + Wall(kRematchWall);
        const double until = Now() + kRematchWait;
        while (!(gm_.IsOnline() && gm_.gameState() >= GameState::ShuffleCards &&
                 gm_.gameState() < GameState::PlayerWins)) {
            if (Now() >= until && std::chrono::steady_clock::now() >= wallUntil) return false;
            Frame();
        }
        return true;
    }

    void Goodbye() {
        // A goodbye is said over a connection that is there, to an opponent that is there.
        StepUntil([this] { return !net_.room().IsReconnecting() && !link_.status.Away(); },
                  kComeBack);
        const int answered = net_.leavesAnswered;
        game_.buttonsManagerPlaying().PlayerDoNotWantRematch();
        StepUntil([] { return false; }, 1);
        // The last moves and the goodbye reach the room before the process ends: the service
        // answers the leave behind them. A slow network takes wall time, however fast the
        // game runs.
        const auto until = std::chrono::steady_clock::now() + Wall(kLeaveAnswer);
        while (net_.leavesAnswered == answered && net_.room().IsConnected() &&
               std::chrono::steady_clock::now() < until) {
            Frame();
        }
    }

    OnlineRunResult Fail(const std::string& why) {
        err_ << "tarabel515: " << why << "\n";
        return {1, 0};
    }

    Game& game_;
    platform::Engine& engine_;
    Game_Manager& gm_;
    Network_Manager& net_;
    ClientToServer& link_;
    OnlineCommand command_;
    std::ostream& out_;
    std::ostream& err_;
    std::chrono::steady_clock::time_point wallStart_;
    double simStart_;
    Subscriptions watch_;
    std::optional<std::string> failure_;
    int badCodes_ = 0;         // codes the keypad shook out
    int meetingsAgain_ = 0;    // lobby buttons pressed again after an opponent left early
    bool retypeCode_ = false;  // the code is to be typed again
    bool meetAgain_ = false;   // back in the lobby, the key is to be pressed again
    GameState result_ = GameState::Idle;
    GameState lastTurn_ = GameState::Idle;
    int turns_ = 0;
    bool shot_ = false;
    std::chrono::steady_clock::time_point cutAt_{}, backAt_{};
    bool up_ = false;  // in the room with the connection there, as of the last frame
    int drops_ = 0;
    bool held_ = false;        // the network is held down after a cut
    double waited_ = 0;        // simulated seconds the game waited for its connection
    double lastProgress_ = 0;  // when a card last moved or a phase began, on the command's clock
};

}  // namespace

std::string CheckOnlineMode(const std::string& mode) {
    if (mode == "random" || mode == "lock") return {};
    if (mode.rfind("key:", 0) == 0 && mode.size() == 8 &&
        std::all_of(mode.begin() + 4, mode.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return {};
    }
    return "expected random, lock or key:NNNN (four digits)";
}

std::string TableDigest(Game& game, bool roomOwner) {
    return fmt::format("{:016x}", online::TableDigest(game.dealer(), roomOwner));
}

OnlineRunResult RunOnline(Game& game, const OnlineCommand& command, std::ostream& out,
                          std::ostream& err) {
    const OnlineRunResult result = OnlineRun(game, command, out, err).Run();
    // Every turn end's table check that differed, whatever ended the run.
    out << "desyncs: " << game.online().clientToServer().desyncs << std::endl;
    return result;
}

int OnlineMain(Game& game, const OnlineCommand& command) {
    game.engine().log.SetEchoToStderr(false);
    game.Start();
    return RunOnline(game, command, std::cout, std::cerr).exitCode;
}

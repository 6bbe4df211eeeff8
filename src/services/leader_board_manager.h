#pragma once
// Keeps the three lifetime counters (wins, losses, ties) in step with the game services'
// boards: signs the install in, adopts the service's display name as the user name, restores
// a higher count from a board and pushes a higher local count up, posts each result as it
// happens, and opens the leaderboard screen. Every request runs on the web worker; nothing
// here waits for one.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/game_services_client.h"
#include "services/services_settings.h"
#include "table/table_events.h"

namespace platform {
class Engine;
}
namespace services {
class WebWorker;
}
class Game_Settings;

class LeaderBoardManager {
  public:
    LeaderBoardManager(platform::Engine& engine, Game_Settings* settings, TableEvents& events,
                       services::WebWorker& web, const ServicesSettings& config);

    // Sets the three identifiers and signs in with no further action.
    void Start();

    void SignInToGameServices(std::function<void(bool)> onDone = nullptr);
    bool CheckInternetConnection();
    void GetLeaderBoard();
    void UpdateMisVictorias(int32_t value);
    void UpdateMisDerrotas(int32_t value);
    void UpdateMisTablas(int32_t value);
    void ShowLeaderboard();
    bool IsConnected() const { return isConnected; }

    // The boards' identifiers on our services; set again at Start.
    std::string Leaderboard_victorias = "wins", Leaderboard_derrotas = "losses",
                Leaderboard_tablas = "ties";
    bool isConnected = false;

    // Whether the device reports a network (the desktop's answer unless a test sets it).
    std::function<bool()> networkReachable;
    // Opens the leaderboard screen (the panel, set by the menus); none: nothing opens.
    std::function<void()> openLeaderboardScreen;

    services::GameServicesClient& client() { return *client_; }

  private:
    struct BoardInfo;
    BoardInfo Info(int board);
    void RefreshBoard(int board);
    void Update(int board, int32_t value);
    void Post(int board, int32_t value);
    void OnSignedIn(int status, const std::string& statusName, const std::string& name);

    platform::Engine& engine_;
    Game_Settings* settings_;  // may be missing, as the log lines allow for
    std::unique_ptr<services::GameServicesClient> client_;
    // Sign-in is asked for once at a time: a second ask while one is in flight (the set-up
    // scene's and the leaderboard button's, on a fresh install) waits for the same answer
    // rather than making the user name twice.
    bool signingIn_ = false;
    std::vector<std::function<void(bool)>> waitingForSignIn_;
    Subscription results_;
};

// The install's secret in the preference store: 128 random bits in hex, made on first use.
std::string InstallSecret(platform::Engine& engine);

/*
 * Links the stored counters with their remote boards through a client it owns. Sign-in sets the
 * connected flag that gates loading and posting, while the local counters are kept whether or not
 * the service can be reached. Results arrive through a phase subscription and go out as absolute
 * totals, not increments, so a post that was missed is made good by a later one. Callbacks hold a
 * plain pointer to the manager, which therefore has to outlive its pending requests.
 */
#include "services/leader_board_manager.h"

#include <random>

#include "platform/engine.h"
#include "settings/game_settings.h"

namespace {

constexpr const char* kSecretKey = "GameServicesSecret";
constexpr const char* kAuthenticatedKey = "AlreadyAuthenticated";

}  // namespace

// Returns the stored secret if it is exactly 32 lower-case hex digits. Anything else, including no
// value at all, is replaced and saved, so later runs return the same one.
std::string InstallSecret(platform::Engine& engine) {
    std::string secret = engine.prefs.GetString(kSecretKey);
    bool good =
        secret.size() == 32 && secret.find_first_not_of("0123456789abcdef") == std::string::npos;
    if (good) return secret;
    // From the system, not the game's seeded random source: two installs must never match.
    std::random_device device;
    static const char* hex = "0123456789abcdef";
    secret.clear();
    // Masking with 15 keeps four random bits per digit, and 32 digits make 128 bits.
    for (int i = 0; i < 32; ++i) secret += hex[device() & 15];
    engine.prefs.SetString(kSecretKey, secret);
    return secret;
}

struct LeaderBoardManager::BoardInfo {
    std::string id;
    const char* name;  // as the log lines say it
    int32_t count;
};

// The client is built with the install's secret, so constructing the manager may already write a
// new one to the preferences. The result handlers pass -1, which posts the count as it stands
// instead of setting it; passing a real number here would overwrite the counter.
LeaderBoardManager::LeaderBoardManager(platform::Engine& engine, Game_Settings* settings,
                                       TableEvents& events, services::WebWorker& web,
                                       const ServicesSettings& config)
    : engine_(engine),
      settings_(settings),
      client_(std::make_unique<services::GameServicesClient>(web, config.GameServicesPage,
                                                             InstallSecret(engine))) {
    // The phase machine has raised the counter when it announces the result.
    results_ = events.SubscribePhases(
        {GameState::PlayerWins, GameState::EnemyWins, GameState::NoWinner}, [this](GameState s) {
            if (s == GameState::PlayerWins) UpdateMisVictorias(-1);
            if (s == GameState::EnemyWins) UpdateMisDerrotas(-1);
            if (s == GameState::NoWinner) UpdateMisTablas(-1);
        });
}

void LeaderBoardManager::Start() {
    Leaderboard_victorias = "wins";
    Leaderboard_derrotas = "losses";
    Leaderboard_tablas = "ties";
    SignInToGameServices();
}

bool LeaderBoardManager::CheckInternetConnection() {
    if (networkReachable ? networkReachable() : engine_.desktop().HasNetwork()) return true;
    engine_.log.Line("TARABEL515: No internet connection !");
    return false;
}

// Being offline answers the caller at once with false and never joins the queue. Otherwise the
// callback is queued before the in-flight check, so a second caller is answered by the request
// already running.
void LeaderBoardManager::SignInToGameServices(std::function<void(bool)> onDone) {
    if (!CheckInternetConnection()) {
        isConnected = false;
        if (onDone) onDone(false);
        return;
    }
    if (onDone) waitingForSignIn_.push_back(std::move(onDone));
    if (signingIn_) return;
    signingIn_ = true;
    engine_.log.Line("TARABEL515: Signing In to Game Services");
    std::string name = settings_ ? settings_->UserName() : std::string();
    client_->SignIn(name, [this](int status, const std::string& statusName,
                                 const std::string& n) { OnSignedIn(status, statusName, n); });
}

void LeaderBoardManager::OnSignedIn(int status, const std::string& statusName,
                                    const std::string& name) {
    // Cleared before the waiters run, so that one of them can start a new sign-in instead of
    // queuing behind a request that has already finished.
    signingIn_ = false;
    isConnected = status == 0;
    engine_.prefs.SetString(kAuthenticatedKey, isConnected ? "1" : "0");
    if (isConnected) {
        if (settings_) {
            settings_->SetUserName(name);
            engine_.log.Line("TARABEL515: Play Games connected: " + name);
        }
    } else {
        engine_.log.Line("TARABEL515: Play Games sign-in failed: " + statusName);
    }
    // A waiter may ask again (and queue anew), so the list is taken first.
    std::vector<std::function<void(bool)>> waiting;
    waiting.swap(waitingForSignIn_);
    for (auto& done : waiting) done(isConnected);
}

// Builds a fresh snapshot on each call: board 0 is wins, 1 losses, and any other number ties.
// Without settings the count is 0.
LeaderBoardManager::BoardInfo LeaderBoardManager::Info(int board) {
    switch (board) {
        case 0:
            return {Leaderboard_victorias, "Victorias", settings_ ? settings_->WinCount() : 0};
        case 1:
            return {Leaderboard_derrotas, "Derrotas", settings_ ? settings_->LoseCount() : 0};
        default:
            return {Leaderboard_tablas, "Tablas", settings_ ? settings_->DrawCount() : 0};
    }
}

void LeaderBoardManager::GetLeaderBoard() {
    if (!isConnected) {
        engine_.log.Line("TARABEL515: Not signed in... unable to load leaderboards");
        return;
    }
    if (!settings_) {
        engine_.log.Line("TARABEL515: Game_Settings.Instance is null");
        return;
    }
    for (int board = 0; board < 3; ++board) RefreshBoard(board);
}

// The counter is read again when the answer arrives, since a game may have ended meanwhile. With
// 12 stored and 40 on the board, the counter becomes 40; with 40 stored and 12 on the board, 40 is
// posted. Equal values are posted too, and a player without a row counts as score 0. The settings
// are used unchecked here, so the caller has to make sure they exist, as GetLeaderBoard does.
void LeaderBoardManager::RefreshBoard(int board) {
    client_->LoadPlayerScore(Info(board).id, [this, board](bool valid, bool, int64_t score) {
        BoardInfo info = Info(board);
        if (!valid) {
            engine_.log.Line(std::string("TARABEL515: Failed to load ") + info.name +
                             " leaderboard (Android)");
            return;
        }
        // The board wins only when it is higher: a reinstall gets its counts back, and a
        // device that counted more pushes the board up.
        if (info.count < score) {
            int32_t restored = static_cast<int32_t>(score);
            if (board == 0) settings_->SetWinCount(restored);
            if (board == 1) settings_->SetLoseCount(restored);
            if (board == 2) settings_->SetDrawCount(restored);
        } else {
            Post(board, info.count);
        }
    });
}

void LeaderBoardManager::UpdateMisVictorias(int32_t value) {
    Update(0, value);
}

void LeaderBoardManager::UpdateMisDerrotas(int32_t value) {
    Update(1, value);
}

void LeaderBoardManager::UpdateMisTablas(int32_t value) {
    Update(2, value);
}

// A value of 0 or more replaces the stored counter first; a negative one leaves it alone. The
// snapshot is taken after that, so with 12 wins stored, -1 posts 12 and 15 stores and posts 15.
// While signed out the new count is still stored, only not posted.
void LeaderBoardManager::Update(int board, int32_t value) {
    if (value >= 0 && settings_) {
        if (board == 0) settings_->SetWinCount(value);
        if (board == 1) settings_->SetLoseCount(value);
        if (board == 2) settings_->SetDrawCount(value);
    }
    BoardInfo info = Info(board);
    if (!isConnected) {
        engine_.log.Line(std::string("TARABEL515: Not signed in... unable to post ") + info.name);
        return;
    }
    engine_.log.Line(std::string("TARABEL515: Reporting ") + info.name +
                     " Value: " + std::to_string(info.count));
    Post(board, info.count);
}

void LeaderBoardManager::Post(int board, int32_t value) {
    client_->PostScore(Info(board).id, value, [this, board](bool ok, const std::string& error) {
        if (ok) return;
        engine_.log.Line(std::string("TARABEL515: Unable to post ") + Info(board).name);
        engine_.log.Line("TARABEL515: The game services said: " + error);
    });
}

void LeaderBoardManager::ShowLeaderboard() {
    if (!CheckInternetConnection()) return;
    if (isConnected) {
        if (openLeaderboardScreen) openLeaderboardScreen();
        return;
    }
    // The screen opens from the sign-in callback, so a failed sign-in leaves it closed.
    SignInToGameServices([this](bool ok) {
        if (ok && openLeaderboardScreen) openLeaderboardScreen();
    });
}

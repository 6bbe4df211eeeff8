#pragma once
// The game context: one object that owns one of each single-instance class of the game (the
// deck, the dealer, the phase machine, the settings, the scenes, the sound player, ...);
// "the static Instance" of a class is its member here. Each class sees it only through the
// context of its own layer (SettingsContext, TableContext, PlayContext), so it cannot reach
// a layer above its own. There is no process-wide mutable state: two games can live in one
// process.
#include <cstdint>
#include <memory>
#include <string>

#include "playscreen/play_context.h"
#include "settings/game_config.h"
#include "settings/game_options.h"
#include "settings/versions.h"
#include "table/table_events.h"

struct SceneData;
class Menus;
class Usage;
class LeaderBoardManager;
class LeaderboardPanel;
namespace services {
class WebWorker;
}
class OnlinePlay;

class Game final : public PlayContext {
  public:
    Game(platform::Engine& engine, GameOptions options = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Opens the first scene (the splash). Called once by the application after construction.
    void Start();
    // The call-home and the game-services sign-in, in the background; the application starts
    // them at launch, tests once they have pointed the services at their own server.
    void StartServices();

    platform::Engine& engine() override { return engine_; }
    const GameOptions& options() const override { return options_; }
    Game_Settings& settings() override { return *settings_; }
    Sound_Manager& sound() override { return *sound_; }
    Scene_Manager& scenes() override { return *scenes_; }
    felt::Table& table() override { return *table_; }
    Versions& versions() override { return versions_; }
    Language_Manager& languageManager() override { return *languageManager_; }
    const GameConfig& config() override { return config_; }

    screen::Room& room() override { return *room_; }
    Deck& deck() override { return *deck_; }
    Dealer& dealer() override { return *dealer_; }
    Game_Manager& gameManager() override { return *gameManager_; }
    TableEvents& events() override { return events_; }

    Ai& ai() override { return *ai_; }
    Ai_Player& aiPlayer() override { return *aiPlayer_; }
    TurnHint& turnHint() override { return *turnHint_; }
    PileHint& pileHint() override { return *pileHint_; }
    SwapHint& swapHint() override { return *swapHint_; }
    MeldHint& meldHint() override { return *meldHint_; }
    Buttons_Manager_Playing& buttonsManagerPlaying() override { return *buttonsManagerPlaying_; }
    UndoMeld& undoMeld() override { return *undoMeld_; }
    ::rejectCard& rejectCard() override { return *rejectCard_; }
    Winderr& winderr() override { return *winderr_; }
    PileCounter& pileCounter() override { return *pileCounter_; }
    ::FlipTopPileCard& flipTopPileCard() override { return *flipTopPileCard_; }
    SortHand& sortHand() override { return *sortHand_; }

    // The online layer: the room service's client, the game's messages, the remote replay.
    OnlinePlay& online() { return *online_; }

    // What each scene sets on its objects (timings, developer switches); read at each load.
    SceneData& sceneData() { return *sceneData_; }
    // The main menu, its offline notice and the menus' hooks to later parts.
    Menus& menus() { return *menus_; }

    Usage& usage() { return *usage_; }
    LeaderBoardManager& leaderBoardManager() { return *leaderBoardManager_; }
    LeaderboardPanel& leaderboardPanel() { return *leaderboardPanel_; }
    services::WebWorker& web() { return *web_; }

  private:
    void MakeServices();

    platform::Engine& engine_;
    GameOptions options_;
    Versions versions_;
    GameConfig config_;
    // Before every object that publishes or subscribes, so it outlives them all.
    TableEvents events_;
    std::unique_ptr<SceneData> sceneData_;
    // Declaration order is construction order: what a class needs at construction comes first.
    std::unique_ptr<Game_Settings> settings_;
    std::unique_ptr<Language_Manager> languageManager_;
    std::unique_ptr<Sound_Manager> sound_;
    std::unique_ptr<Scene_Manager> scenes_;
    std::unique_ptr<screen::Room> room_;
    std::unique_ptr<felt::Table> table_;
    std::unique_ptr<Deck> deck_;
    std::unique_ptr<Dealer> dealer_;
    std::unique_ptr<Game_Manager> gameManager_;
    std::unique_ptr<UndoMeld> undoMeld_;
    std::unique_ptr<::rejectCard> rejectCard_;
    std::unique_ptr<Winderr> winderr_;
    std::unique_ptr<PileCounter> pileCounter_;
    std::unique_ptr<::FlipTopPileCard> flipTopPileCard_;
    std::unique_ptr<SortHand> sortHand_;
    std::unique_ptr<Ai> ai_;
    std::unique_ptr<Ai_Player> aiPlayer_;
    std::unique_ptr<TurnHint> turnHint_;
    std::unique_ptr<PileHint> pileHint_;
    std::unique_ptr<SwapHint> swapHint_;
    std::unique_ptr<MeldHint> meldHint_;
    std::unique_ptr<Buttons_Manager_Playing> buttonsManagerPlaying_;
    std::unique_ptr<class PlayControls> playControls_;
    std::unique_ptr<Menus> menus_;
    // The web worker first: the services hand it their requests, and it is stopped first.
    std::unique_ptr<services::WebWorker> web_;
    std::unique_ptr<Usage> usage_;
    std::unique_ptr<LeaderBoardManager> leaderBoardManager_;
    std::unique_ptr<LeaderboardPanel> leaderboardPanel_;
    std::unique_ptr<class OnlinePlay> online_;
};

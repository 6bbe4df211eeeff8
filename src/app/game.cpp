#include "app/game.h"

#include "ai/ai.h"
#include "ai/ai_player.h"
#include "app/online_scenes.h"
#include "app/scenes.h"
#include "menus/menus.h"
#include "menus/panels/install_panels.h"
#include "online/chat/chat_manager.h"
#include "online/network_manager.h"
#include "online/online_play.h"
#include "platform/engine.h"
#include "playscreen/buttons_manager_playing.h"
#include "playscreen/flip_top_pile_card.h"
#include "playscreen/meld_hint.h"
#include "playscreen/pile_counter.h"
#include "playscreen/pile_hint.h"
#include "playscreen/play_controls.h"
#include "playscreen/reject_card.h"
#include "playscreen/sort_hand.h"
#include "playscreen/swap_hint.h"
#include "playscreen/turn_hint.h"
#include "playscreen/undo_meld.h"
#include "playscreen/winderr.h"
#include "services/leader_board_manager.h"
#include "services/leaderboard_panel.h"
#include "services/usage.h"
#include "services/web_worker.h"
#include "settings/game_settings.h"
#include "settings/language_manager.h"
#include "settings/scene_manager.h"
#include "settings/sound_manager.h"
#include "settings/table.h"
#include "table/card.h"
#include "table/dealer.h"
#include "table/deck.h"
#include "table/game_manager.h"
#include "table/room.h"

Game::Game(platform::Engine& engine, GameOptions options)
    : engine_(engine),
      options_(options),
      config_(GameConfig::LoadShipped(engine)),
      sceneData_(std::make_unique<SceneData>()) {
    settings_ = std::make_unique<Game_Settings>(*this);
    languageManager_ = std::make_unique<Language_Manager>(engine_, *settings_);
    sound_ = std::make_unique<Sound_Manager>(*this);
    scenes_ = std::make_unique<Scene_Manager>(*this);
    room_ = std::make_unique<screen::Room>(*this);
    table_ = std::make_unique<felt::Table>(*this);
    deck_ = std::make_unique<Deck>(*this);
    dealer_ = std::make_unique<Dealer>(*this);
    gameManager_ = std::make_unique<Game_Manager>(*this);
    undoMeld_ = std::make_unique<UndoMeld>(*this);
    rejectCard_ = std::make_unique<::rejectCard>(*this);
    winderr_ = std::make_unique<Winderr>(*this);
    pileCounter_ = std::make_unique<PileCounter>(*this);
    flipTopPileCard_ = std::make_unique<::FlipTopPileCard>(*this);
    sortHand_ = std::make_unique<SortHand>(*this);
    ai_ = std::make_unique<Ai>(*this);
    aiPlayer_ = std::make_unique<Ai_Player>(*this);
    turnHint_ = std::make_unique<TurnHint>(*this);
    pileHint_ = std::make_unique<PileHint>(*this);
    swapHint_ = std::make_unique<SwapHint>(*this);
    meldHint_ = std::make_unique<MeldHint>(*this);
    buttonsManagerPlaying_ = std::make_unique<Buttons_Manager_Playing>(*this);
    // The layers below are handed what they call upward through: the settings' changers
    // repaint the baize and re-skin the deck, and the computers press the play screen's
    // controls.
    settings_->onTableColorChanged = [this] {
        table_->UpdateTableColor();
        for (Card* card : deck_->CardsList) card->UpdateBackPicture();
    };
    settings_->onDeckStyleChanged = [this](float startDelay) {
        deck_->ChangeDeckStyleBaseOnSettings(startDelay, true);
    };
    settings_->onFullScreenChanged = [this](bool on) { engine_.desktop().SetFullScreen(on); };
    playControls_ = std::make_unique<PlayControls>(*this);
    ai_->SetControls(playControls_.get());
    aiPlayer_->SetControls(playControls_.get());
    menus_ = std::make_unique<Menus>(*this);
    InstallPanels(*this, *menus_);
    online_ = std::make_unique<OnlinePlay>(*this);
    RegisterScenes(*this);
    RegisterOnlineScenes(*this);
    MakeServices();
}

// Makes the services and connects them to the menus, the online layer and the scenes. The worker
// is made first since the others take a reference to it. Their Start calls are left to
// StartServices.
void Game::MakeServices() {
    const ServicesSettings config = ServicesSettingsFrom(config_, platform::PlatformLabel());
    web_ = std::make_unique<services::WebWorker>(engine_);
    usage_ = std::make_unique<Usage>(engine_, *web_, versions_, config);
    leaderBoardManager_ =
        std::make_unique<LeaderBoardManager>(engine_, settings_.get(), events_, *web_, config);
    // The panel draws on the manager's client, so the manager comes first; the callback on the
    // next line then lets the manager open the panel without knowing its type.
    leaderboardPanel_ = std::make_unique<LeaderboardPanel>(*this, leaderBoardManager_->client());
    leaderBoardManager_->openLeaderboardScreen = [this] { leaderboardPanel_->Show(); };
    // What the menus ask of the services.
    MenuHooks& hooks = menus_->hooks;
    // The hooks ask the services at each call, so an answer that arrives after start-up is seen by
    // the menus without setting them again.
    hooks.ShowStoreButton = [this] { return usage_->ShowStoreButton; };
    hooks.IsSignedIn = [this] { return leaderBoardManager_->IsConnected(); };
    hooks.ShowLeaderboard = [this] { leaderBoardManager_->ShowLeaderboard(); };
    hooks.LiveLog = [this](const std::string& note) { usage_->LiveLog(note); };
    // The players' flags show the country of the call-home answer.
    online_->networkManager().countryCode = [this] { return usage_->LocalPlayerCountryIsoCode; };
    online_->chatManager().liveLog = [this](const std::string& note) { usage_->LiveLog(note); };
    // The services' developer scene: the leaderboard screen, signing in first if need be.
    scenes_->AddBuilder(GameScene::_10_Test_Services_, [this]() -> std::shared_ptr<void> {
        leaderBoardManager_->ShowLeaderboard();
        return nullptr;
    });
    // The new-version notice's store badges are its AppStoreOpenPlus button.
    scenes_->AddBuilder(GameScene::_01_Splash_, [this]() -> std::shared_ptr<void> {
        // Each step of the search may come back null. Without a splash or a notice no badge is
        // wired, and one missing badge does not stop the other from being wired.
        platform::Node* splash = engine_.sceneRoot().Find("Splash");
        platform::Node* notice = splash ? splash->Find("NewVersionDialogBox") : nullptr;
        for (const char* name : {"GoogleStoreBadge", "AppStoreBadge"}) {
            platform::Node* badge = notice ? notice->Find(name) : nullptr;
            if (!badge) continue;
            // These are half extents, so the touch box measures 2.7 by 0.8. Both badges lead to
            // the same call.
            badge->touch = platform::TouchArea{.halfExtents = {1.35f, 0.4f, 0},
                                               .onClick = [this] { usage_->AppStoreOpenPlus(); },
                                               .handCursor = true};
        }
        return nullptr;
    });
    // The set-up screen refreshes the counters from the boards when signed in.
    scenes_->AddBuilder(GameScene::_02_Setup_, [this]() -> std::shared_ptr<void> {
        if (leaderBoardManager_->IsConnected()) leaderBoardManager_->GetLeaderBoard();
        return nullptr;
    });
}

void Game::StartServices() {
    usage_->Start();
    leaderBoardManager_->Start();
}

Game::~Game() {
    // No web answer is handed over once the game starts going; exit waits a second at most.
    web_->Stop();
    // The scene's objects may point at the table's; they go first.
    scenes_->UnloadScene();
    // Taken down while the objects it was built on and the services its callbacks use still exist.
    // The other members follow in reverse order of declaration.
    online_.reset();
}

void Game::Start() {
    // Full screen as the player left it; F11 and Alt+Enter toggle it on every screen.
    if (settings_->FullScreen()) engine_.desktop().SetFullScreen(true);
    platform::Node& keys = engine_.root().AddChild("FullScreenKeys");
    engine_.keys.Listen(keys, [this](platform::GameKey key) {
        if (key != platform::GameKey::FullScreen) return false;
        settings_->ToggleFullScreen();
        return true;
    });
    scenes_->LoadScene(GameScene::_01_Splash_);
}

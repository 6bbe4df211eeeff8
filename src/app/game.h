#pragma once
// The game context: one object that owns one of each single-instance class of the game (the
// deck, the dealer, the phase machine, the settings, the scenes, the sound player, ...). Each
// class reaches the others through it; "the static Instance" of a class is its member here.
// There is no process-wide mutable state, so two games can live in one process.
#include <cstdint>
#include <memory>
#include <string>

#include "settings/versions.h"

namespace platform {
class Engine;
}

class Game_Settings;
class Language_Manager;
class Table;
class Room;
class Deck;
class Dealer;
class Game_Manager;
class Scene_Manager;
class Sound_Manager;
class Ai;
class Ai_Player;
class TurnHint;
class PileHint;
class SwapHint;
class MeldHint;
class Buttons_Manager_Playing;
class UndoMeld;
class rejectCard;
class Winderr;
class PileCounter;
class FlipTopPileCard;
class SortHand;
struct SceneData;

// Developer and test switches given on the command line.
struct GameOptions {
    bool hotseat = false;        // the local user moves the opponent's cards too (EnemyIsAI off)
    bool autoplay = false;       // the computer plays the local player's side too
    bool play = false;           // the main menu opens the play scene at once
    bool resetSettings = false;  // RESET_SETTINGS: wipe the stored preferences at start
    bool printSettings = false;  // PRINT_SETTINGS: log every setting at start
};

class Game {
  public:
    Game(platform::Engine& engine, GameOptions options = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    platform::Engine& engine() { return engine_; }
    const GameOptions& options() const { return options_; }

    // Opens the first scene (the splash). Called once by the application after construction.
    void Start();

    Game_Settings& settings() { return *settings_; }
    Language_Manager& languageManager() { return *languageManager_; }  // the word table
    Table& table() { return *table_; }
    Room& room() { return *room_; }
    Deck& deck() { return *deck_; }
    Dealer& dealer() { return *dealer_; }
    Game_Manager& gameManager() { return *gameManager_; }
    Scene_Manager& scenes() { return *scenes_; }
    Sound_Manager& sound() { return *sound_; }
    // The computer opponent, and the computer that plays the player's side with --autoplay.
    Ai& ai() { return *ai_; }
    Ai_Player& aiPlayer() { return *aiPlayer_; }
    // The play screen's hints (turn arrow, stock ring, swap arrows, meld flash) and its
    // buttons (exit, sort, the rematch dialog and the good-game bubble).
    TurnHint& turnHint() { return *turnHint_; }
    PileHint& pileHint() { return *pileHint_; }
    SwapHint& swapHint() { return *swapHint_; }
    MeldHint& meldHint() { return *meldHint_; }
    Buttons_Manager_Playing& buttonsManagerPlaying() { return *buttonsManagerPlaying_; }
    // The widgets beside the table: the undo and reject buttons, the result display, the
    // stock counter, the stock button and the sort action.
    UndoMeld& undoMeld() { return *undoMeld_; }
    ::rejectCard& rejectCard() { return *rejectCard_; }
    Winderr& winderr() { return *winderr_; }
    PileCounter& pileCounter() { return *pileCounter_; }
    ::FlipTopPileCard& flipTopPileCard() { return *flipTopPileCard_; }
    SortHand& sortHand() { return *sortHand_; }

    // This build's version and the newest published one (filled by the call-home).
    Versions& versions() { return versions_; }
    // What each scene sets on its objects (timings, developer switches); read at each load.
    SceneData& sceneData() { return *sceneData_; }

  private:
    platform::Engine& engine_;
    GameOptions options_;
    Versions versions_;
    std::unique_ptr<SceneData> sceneData_;
    // Declaration order is construction order: what a class needs at construction comes first.
    std::unique_ptr<Game_Settings> settings_;
    std::unique_ptr<Language_Manager> languageManager_;
    std::unique_ptr<Sound_Manager> sound_;
    std::unique_ptr<Scene_Manager> scenes_;
    std::unique_ptr<Room> room_;
    std::unique_ptr<Table> table_;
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
};

// The phase machine: the setter, the state text, each phase's entry action, the shuffle watch
// and the deal routine, and the change of turns. Each entry action does the table's own work
// and announces the phase at the point where the widgets, the computer players and the
// counters are to react; they subscribe to the table's events.
#include "table/game_manager.h"

#include <string>

#include "platform/engine.h"
#include "settings/game_settings.h"
#include "settings/sound_manager.h"
#include "table/dealer.h"
#include "table/deck.h"
#include "table/online_link.h"
#include "table/room.h"
#include "table/table_context.h"
#include "table/table_events.h"

namespace {

// Seconds between two looks of the shuffle watch, and from the deal to the swap.
constexpr float kShuffleWatchStep = 0.1f;
constexpr float kDealToSwap = 4;

}  // namespace

Game_Manager::Game_Manager(TableContext& game)
    : game_(game),
      engine_(game.engine()),
      owner_(game.engine().root(), "Game_Manager"),
      node_(*owner_) {
    _gameStateText = &node_.AddChild("GameStateText");
    _gameStateText->localPosition = {-game.room().WorldScreenWidth + 0.2f,
                                     game.room().WorldScreenHeight - 0.3f, -30};
    _gameStateText->text =
        platform::Text{.text = "", .height = 0.3f, .align = platform::HAlign::Left};
    // At the first start only the text is written; no entry action runs until a game starts.
    _gameStateText->text->text =
        SHOW_GAME_STATE_TEXT ? std::string("Game: ") + Name(_gameState) : "";
}

Game_Manager::~Game_Manager() = default;

void Game_Manager::SetGameState(GameState state) {
    _gameState = state;
    GameFlow();
}

GameState Game_Manager::FirstTurnForDraw(float draw) {
    return draw > 0.5f ? GameState::PlayersTurn : GameState::EnemysTurn;
}

void Game_Manager::GameFlow() {
    _gameStateText->text->text =
        SHOW_GAME_STATE_TEXT ? std::string("Game: ") + Name(_gameState) : "";
    switch (_gameState) {
        case GameState::Idle:
            return OnIdle();
        case GameState::ShuffleCards:
            return OnShuffleCards();
        case GameState::Dealing:
            return OnDealing();
        case GameState::Swapping:
            return OnSwapping();
        case GameState::SwappingDone:
            return OnSwappingDone();
        case GameState::FlipTheCoin:
            return OnFlipTheCoin();
        case GameState::PlayersTurn:
            return OnPlayersTurn();
        case GameState::EnemysTurn:
            return OnEnemysTurn();
        case GameState::PlayerWins:
        case GameState::EnemyWins:
        case GameState::NoWinner:
            return OnResult(_gameState);
        case GameState::GameFinished:
            return OnGameFinished();
        case GameState::GameRematch:
            return OnGameRematch();
        case GameState::Pause:
            return;  // no entry action: see SetGameState
    }
}

void Game_Manager::Announce() {
    game_.events().Publish(PhaseEntered{_gameState});
}

void Game_Manager::ChangeTurns() {
    game_.events().Publish(StockChanged{});
    if (_gameState == GameState::PlayersTurn) {
        SetGameState(GameState::EnemysTurn);
    } else if (_gameState == GameState::EnemysTurn) {
        SetGameState(GameState::PlayersTurn);
    }
}

// Idle and rematch: the places go; the hints, the counter, the stock button and the result
// board leave on the announcement.
void Game_Manager::OnIdle() {
    // The menus always run at the usual speed, whatever pace the last game had.
    engine_.pace = 1;
    game_.dealer().MakeCardsFly();
    game_.dealer().HideAllSlots();
    Announce();
}

void Game_Manager::OnShuffleCards() {
    Dealer& dealer = game_.dealer();
    if (engine_.random.Range(0, 1) > 0.5f) {
        dealer.ShuffleJumping();
    } else {
        dealer.ShufflePro();
    }
    Announce();
    engine_.routines.Start(node_, ShuffleWatch());
}

platform::Routine Game_Manager::ShuffleWatch() {
    do {
        co_await platform::Seconds{kShuffleWatchStep};
    } while (game_.deck().deckIsBusy);
    // A game left during its shuffle (back to a menu or the lobby) deals nothing afterwards.
    if (_gameState != GameState::ShuffleCards) co_return;
    SetGameState(GameState::Dealing);
}

void Game_Manager::OnDealing() {
    Announce();
    engine_.routines.Start(node_, DealRoutine());
}

platform::Routine Game_Manager::DealRoutine() {
    // Online, the status light comes to the table as Dealing is announced (the online layer).
    game_.dealer().DealCardsToPlayers();
    co_await platform::Seconds{kDealToSwap};
    if (_gameState != GameState::Dealing) co_return;  // the game was left while it dealt
    SetGameState(GameState::Swapping);
}

void Game_Manager::OnSwapping() {
    game_.dealer().EnableSwap();
    Announce();
    // Online, the spent stock order leaves the local copy as Swapping is announced.
}

void Game_Manager::OnSwappingDone() {
    Announce();
}

void Game_Manager::OnFlipTheCoin() {
    // Online the room's owner plays first, on both devices.
    GameState first = IsOnline() && onlineLink ? (onlineLink->RoomOwner() ? GameState::PlayersTurn
                                                                          : GameState::EnemysTurn)
                                               : FirstTurnForDraw(engine_.random.Range(0, 1));
    if (nextFirstTurn && !IsOnline()) first = *nextFirstTurn;
    nextFirstTurn.reset();
    Announce();
    SetGameState(first);
    game_.events().Publish(FirstTurnBegun{});
    game_.dealer().EnableCenter();
}

void Game_Manager::OnPlayersTurn() {
    game_.dealer().ShowAllMleds(1.333f);
    Announce();
}

void Game_Manager::OnEnemysTurn() {
    Announce();
    game_.dealer().ShowAllMleds(1.333f);
}

void Game_Manager::OnResult(GameState result) {
    Game_Settings& settings = game_.settings();
    Sound_Manager& sound = game_.sound();
    switch (result) {
        case GameState::PlayerWins:
            sound.PlayAudioWithDelay(Audio::YouWin, 0.333f);
            settings.SetWinCount(settings.WinCount() + 1);
            // The leaderboards post it on the announcement below (UpdateMisVictorias(-1)).
            break;
        case GameState::EnemyWins:
            sound.PlayAudioWithDelay(Audio::NoWin, 0.333f);
            settings.SetLoseCount(settings.LoseCount() + 1);
            // The leaderboards post it on the announcement below (UpdateMisDerrotas(-1)).
            break;
        default:
            sound.PlayAudioWithDelay(Audio::NoWin, 0.333f);
            settings.SetDrawCount(settings.DrawCount() + 1);
            // The leaderboards post it on the announcement below (UpdateMisTablas(-1)).
            break;
    }
    game_.deck().DisableDeck();
    Announce();
    SetGameState(GameState::GameFinished);
}

void Game_Manager::OnGameFinished() {
    game_.dealer().HideAllMleds();
    Announce();
}

void Game_Manager::OnGameRematch() {
    game_.dealer().HideAllSlots();
    Announce();
}

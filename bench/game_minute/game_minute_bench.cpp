// One simulated minute of a local game, headless and without drawing: the play scene opens,
// the deck shuffles, the hands are dealt, each side gives a card to the swap, and the two
// sides take turns turning up the stock card and passing it to the centre until the stock
// runs out; a finished game starts over. Both sides are moved through the same pick-up,
// drag and drop a finger uses. Goal: under 20 ms of wall time per simulated minute.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/game.h"
#include "platform/engine.h"
#include "settings/scene_manager.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/game_manager.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kMinute = 60 * 60;

// Plays both sides: one gesture at a time, each followed by a pause for the table to settle.
class Driver {
  public:
    explicit Driver(Game& game) : game_(game), dealer_(game.dealer()) {}

    void Frame() {
        if (pause_-- > 0) return;
        if (held_) return Drop();
        switch (game_.gameManager().gameState()) {
            case GameState::Swapping:
                if (dealer_.Swap->Count() == 0) return PickUp(dealer_.PlayerHand, dealer_.Swap);
                if (dealer_.Swap->Count() == 1 && dealer_.EnemyHand->Count() == 9) {
                    return PickUp(dealer_.EnemyHand, dealer_.Swap);
                }
                return Wait(30);
            case GameState::SwappingDone:
                dealer_.FlipTopPileCard();
                return Wait(60);
            case GameState::PlayersTurn:
            case GameState::EnemysTurn:
                if (dealer_.TopcardPileIsFaceUp()) return PickUp(dealer_.Pile, dealer_.Center);
                if (dealer_.CardsInPile() > 0) {
                    dealer_.FlipTopPileCard();
                    return Wait(45);
                }
                if (dealer_.ThereIsACardInCenter()) return PickUp(dealer_.Center, dealer_.Trash);
                return Wait(30);
            case GameState::GameFinished:
                ++games;
                game_.scenes().LoadScene(GameScene::_08_Playing_);
                return Wait(30);
            default:
                return Wait(10);
        }
    }

    int games = 0;

  private:
    void Wait(int frames) { pause_ = frames; }

    void PickUp(CardSlot* from, CardSlot* to) {
        held_ = from == dealer_.Pile ? from->TopCard() : from->CardsList.front();
        target_ = to;
        held_->OnCardPickup();
        Wait(15);
    }

    void Drop() {
        const platform::Rect r = target_->GetRectangle();
        platform::Node& node = held_->node();
        node.SetWorldPosition({r.x + r.width / 2, r.y + r.height / 2, node.WorldPosition().z});
        held_->OnCardDrag();
        held_->OnCardDrop();
        held_ = nullptr;
        Wait(75);
    }

    Game& game_;
    Dealer& dealer_;
    Card* held_ = nullptr;
    CardSlot* target_ = nullptr;
    int pause_ = 0;
};

struct LocalGame {
    LocalGame() {
        platform::EngineConfig config;
        config.seed = 515;
        engine = std::make_unique<platform::Engine>(config, audio);
        engine->log.SetEchoToStderr(false);
        GameOptions options;
        options.hotseat = true;
        game = std::make_unique<Game>(*engine, options);
        driver = std::make_unique<Driver>(*game);
        game->scenes().LoadScene(GameScene::_08_Playing_);
    }
    platform::RecordingAudio audio;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<Game> game;
    std::unique_ptr<Driver> driver;
};

void BM_OneMinuteOfPlay(benchmark::State& state) {
    int games = 0, frames = 0, stock = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LocalGame g;
        state.ResumeTiming();
        for (int i = 0; i < kMinute; ++i) {
            g.driver->Frame();
            g.engine->Step(kFrame);
        }
        games += g.driver->games;
        frames += kMinute;
        stock = g.game->dealer().CardsInPile();
    }
    state.counters["games_finished_per_minute"] =
        benchmark::Counter(double(games) / double(state.iterations()));
    state.counters["frames"] = benchmark::Counter(double(frames) / double(state.iterations()));
    state.counters["stock_left"] = stock;
}
BENCHMARK(BM_OneMinuteOfPlay)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

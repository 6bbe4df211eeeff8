/*
 * Plays whole games with the computer on both sides, stepping the engine in fixed simulated frames
 * as fast as the machine allows, and checks the table as it goes. A run waits for the main menu,
 * then each game opens the play scene, steps to its end and leaves by the exit button, so the next
 * one again starts from the main menu. The first problem found in a game is kept in one shared
 * string, which ends that game early and marks it broken. Results are read as changes in the
 * game's own win, loss and draw counters.
 */
#include "app/selfplay.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <iostream>
#include <ostream>
#include <vector>

#include "ai/ai.h"
#include "ai/ai_player.h"
#include "app/game.h"
#include "platform/engine.h"
#include "playscreen/buttons_manager_playing.h"
#include "settings/game_settings.h"
#include "settings/scene_manager.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/deck.h"
#include "table/game_manager.h"

namespace {

constexpr float kFrame = 1 / 60.f;
// At 60 frames a simulated second this allows about 108,000 frames. The message in PlayOne spells
// out "30 minutes" by hand, so change both together.
constexpr double kLongestGame = 30 * 60;  // simulated seconds
constexpr double kLongestWait = 60;       // for a scene to open, or the exit to take effect
// The result is shown (board, revealed cards) before the player leaves.
constexpr double kResultViewing = 8;

// One object serves one run: report_ adds up over all its games, while turns_, lastTurn_,
// gameStart_ and problem_ are reset by PlayOne for each game.
class SelfPlay {
  public:
    SelfPlay(Game& game, std::ostream& out, std::optional<SelfPlayLevels> levels)
        : game_(game),
          engine_(game.engine()),
          gm_(game.gameManager()),
          out_(out),
          levels_(levels) {}

    SelfPlayReport Run(int games) {
        if (levels_) {
            game_.aiPlayer().SetLevelOverride(levels_->player);
            game_.ai().SetLevelOverride(levels_->enemy);
        }
        const double start = engine_.clock.FrameTime();
        // Without the main menu no game can start, so all the requested games count as broken,
        // while report_.games stays 0 and the summary is not printed.
        if (!StepUntil([this] { return OnMainMenu(); }, kLongestWait)) {
            out_ << "self-play: the main menu never opened\n";
            report_.broken = games;
            return report_;
        }
        for (int i = 1; i <= games; ++i) PlayOne(i);
        report_.simulatedSeconds = engine_.clock.FrameTime() - start;
        out_ << fmt::format(
            "{} games: {} player wins, {} enemy wins, {} ties, {} broken; {} turns; {:.1f} "
            "simulated s\n",
            report_.games, report_.playerWins, report_.enemyWins, report_.ties, report_.broken,
            report_.turns, report_.simulatedSeconds);
        if (levels_) {
            out_ << LevelsSummary(*levels_, report_.playerWins, report_.enemyWins, report_.ties)
                 << "\n";
        }
        return report_;
    }

  private:
    bool OnMainMenu() const {
        return game_.scenes().CurrentScene() == GameScene::_03_Main_Menu_ &&
               game_.scenes().HasLoadedAScene();
    }

    // Steps frames until `done` holds or `seconds` of simulated time have passed.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        // The condition is tested before the first frame and before the time limit, so one that
        // already holds costs no frame, and one met by the last frame still counts. A condition
        // that is always false turns this into a plain wait.
        const double until = engine_.clock.FrameTime() + seconds;
        while (!done()) {
            if (engine_.clock.FrameTime() >= until) return false;
            Frame();
        }
        return true;
    }

    void Frame() {
        engine_.Step(kFrame);
        const GameState s = gm_.gameState();
        // A turn counts when its state is first seen, not on each frame: PlayersTurn lasting 100
        // frames adds one. Any state outside a turn sets lastTurn_ back to Idle, so a turn of the
        // same side after it counts again.
        if ((s == GameState::PlayersTurn || s == GameState::EnemysTurn) && s != lastTurn_) ++turns_;
        lastTurn_ = IsDuringATurn(s) ? s : GameState::Idle;
        // The range test relies on the order of GameState's values. Only the first problem is
        // kept, as later ones may just follow from it. This also runs while the result is shown
        // and during Leave.
        if (s >= GameState::Swapping && s <= GameState::GameFinished && problem_.empty()) {
            problem_ = CheckCards();
        }
    }

    // Every card in exactly one of the table's places, and knowing it.
    std::string CheckCards() const {
        const Dealer& dealer = game_.dealer();
        const std::vector<CardSlot*> places = dealer.AllPlaces();
        for (const Card* card : game_.deck().CardsList) {
            int holders = 0;
            for (const CardSlot* place : places) holders += place->CardExist(*card) ? 1 : 0;
            // Zero holders means a lost card, two or more a card left behind in a place it was
            // moved from or added twice.
            if (holders != 1) {
                return fmt::format("card {} in {} places at {:.2f} s", card->CardID, holders,
                                   engine_.clock.FrameTime() - gameStart_);
            }
            const CardSlot* parent = card->parentSlot;
            if (!parent || !parent->CardExist(*card)) {
                return fmt::format("card {} does not know its place at {:.2f} s", card->CardID,
                                   engine_.clock.FrameTime() - gameStart_);
            }
        }
        return {};
    }

    // Every meld on the table follows the meld rule.
    std::string CheckMelds() const {
        const Dealer& d = game_.dealer();
        for (const CardSlot* meld : {d.EnemyMeld1, d.EnemyMeld2, d.EnemyMeld3, d.PlayerMeld1,
                                     d.PlayerMeld2, d.PlayerMeld3}) {
            // An empty meld passes the rule, so unused places need no special case.
            const std::vector<const Card*> cards(meld->CardsList.begin(), meld->CardsList.end());
            if (FollowsMeldRule(cards)) continue;
            std::vector<int32_t> ids;
            for (const Card* card : cards) ids.push_back(card->CardID);
            return fmt::format("{} breaks the meld rule with cards {}", meld->node().name(),
                               fmt::join(ids, "-"));
        }
        return {};
    }

    void PlayOne(int number) {
        ++report_.games;
        turns_ = 0;
        lastTurn_ = GameState::Idle;
        problem_.clear();
        gameStart_ = engine_.clock.FrameTime();
        Game_Settings& settings = game_.settings();
        // Taken before the game starts, since the result is told only by which counter has grown
        // by one.
        const int32_t wins = settings.WinCount(), losses = settings.LoseCount(),
                      ties = settings.DrawCount();

        // What the local-game button does: a game against the computer on the play scene.
        gm_.gameLocation = GameLocation::Local;
        // With levels given, the player starts odd games and the enemy even ones, so over an even
        // number of games each level starts half of them. Without levels the choice of first turn
        // is left alone.
        if (levels_)
            gm_.nextFirstTurn = number % 2 == 1 ? GameState::PlayersTurn : GameState::EnemysTurn;
        game_.scenes().GoToSceneWithDelay(GameScene::_08_Playing_, 0);
        const bool finished = StepUntil(
            [this] { return gm_.gameState() == GameState::GameFinished || !problem_.empty(); },
            kLongestGame);
        // Taken before the result is viewed, so the printed time covers neither the viewing nor
        // the way out.
        const double seconds = engine_.clock.FrameTime() - gameStart_;
        if (!finished && problem_.empty()) {
            problem_ = fmt::format("not finished within 30 minutes, left in {} (computers: {}, {})",
                                   Name(gm_.gameState()), Name(game_.ai().aiState()),
                                   Name(game_.aiPlayer().aiState()));
            // A stuck game often shows why on its table.
            const std::string melds = CheckMelds();
            if (!melds.empty()) problem_ += "; " + melds;
        }
        // Unlike the cards, which are checked every frame, the melds are checked only once the
        // game is over or stuck.
        if (finished && problem_.empty()) problem_ = CheckMelds();
        report_.turns += turns_;
        // The result counted by the game itself.
        const char* result = "no result";
        if (settings.WinCount() == wins + 1) result = "PlayerWins";
        if (settings.LoseCount() == losses + 1) result = "EnemyWins";
        if (settings.DrawCount() == ties + 1) result = "NoWinner";
        // The sum catches both a game that counted nothing and one that counted two results, such
        // as a win and a draw.
        if (finished && problem_.empty() &&
            settings.WinCount() + settings.LoseCount() + settings.DrawCount() !=
                wins + losses + ties + 1) {
            problem_ = "the game finished without counting one result";
        }
        // The player looks at the result, then leaves.
        if (problem_.empty()) StepUntil([] { return false; }, kResultViewing);
        Leave();

        // Tested after Leave, because a failing exit or a bad frame on the way out also makes the
        // game broken. A broken game adds its turns to the report but no win, loss or tie.
        if (!problem_.empty()) {
            ++report_.broken;
            out_ << fmt::format("game {}: BROKEN, {}, {} turns, {:.2f} s\n", number, problem_,
                                turns_, seconds);
            return;
        }
        report_.playerWins += settings.WinCount() - wins;
        report_.enemyWins += settings.LoseCount() - losses;
        report_.ties += settings.DrawCount() - ties;
        out_ << fmt::format("game {}: {}, {} turns, {:.2f} s\n", number, result, turns_, seconds);
    }

    // The player leaves with the exit button: one tap once the game has finished (the button
    // stands armed), two during play. A game whose button does not answer is left as the
    // exit would leave it, so the next game can start.
    void Leave() {
        Buttons_Manager_Playing& buttons = game_.buttonsManagerPlaying();
        auto armed = [&buttons] {
            return buttons.ExitButtonPlace() == Buttons_Manager_Playing::ExitPlace::Armed;
        };
        if (!armed()) {
            buttons.OnExitGame();
            StepUntil(armed, kLongestWait);
        }
        // Sent even if the button never became armed in time; the wait for the main menu below
        // then decides whether the exit worked.
        buttons.OnExitGame();
        if (StepUntil([this] { return OnMainMenu(); }, kLongestWait)) return;
        // An earlier problem is kept, as it is the likelier cause of the exit failing.
        if (problem_.empty()) problem_ = "the exit button did not lead to the main menu";
        // Both computers are stopped before the state and the scene change, so neither goes on
        // playing a game that is being abandoned.
        game_.ai().Abort();
        game_.aiPlayer().Abort();
        gm_.SetGameState(GameState::Idle);
        game_.scenes().GoToSceneWithDelay(GameScene::_03_Main_Menu_, 0);
        StepUntil([this] { return OnMainMenu(); }, kLongestWait);
    }

    Game& game_;
    platform::Engine& engine_;
    Game_Manager& gm_;
    std::ostream& out_;
    SelfPlayReport report_;
    int turns_ = 0;
    GameState lastTurn_ = GameState::Idle;
    double gameStart_ = 0;
    // Empty while the current game is sound.
    std::string problem_;
    std::optional<SelfPlayLevels> levels_;
};

}  // namespace

// Accepts cards of one rank, or one suit in consecutive ranks, whatever their order on the table.
// Ranks 4, 5, 6 of one suit pass; 4, 5, 7 fail at the third card, as 7 is not 4 + 2, and 4, 4, 5
// fail at the second. There is no minimum size: a pair, a single card or no card can pass.
bool FollowsMeldRule(const std::vector<const Card*>& cards) {
    if (cards.size() <= 1) return true;
    std::vector<const Card*> byRank = cards;
    std::sort(byRank.begin(), byRank.end(),
              [](const Card* a, const Card* b) { return a->Rank < b->Rank; });
    const Card* first = byRank.front();
    const bool oneRank = std::all_of(byRank.begin(), byRank.end(),
                                     [first](const Card* c) { return c->Rank == first->Rank; });
    if (oneRank) return true;
    for (size_t i = 0; i < byRank.size(); ++i) {
        if (byRank[i]->Suit != first->Suit || byRank[i]->Rank != first->Rank + int32_t(i)) {
            return false;
        }
    }
    return true;
}

// The player's level comes before the comma, the enemy's after it. Only the first comma splits and
// spaces are not trimmed, so the names must match as typed.
std::optional<SelfPlayLevels> ParseLevels(const std::string& text) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const auto player = ComputerLevelNamed(text.substr(0, comma));
    const auto enemy = ComputerLevelNamed(text.substr(comma + 1));
    if (!player || !enemy) return std::nullopt;
    return SelfPlayLevels{*player, *enemy};
}

std::string LevelsSummary(const SelfPlayLevels& levels, int wins, int losses, int ties) {
    // Ties are left out of the share. Being a double, n also keeps wins / n from being an integer
    // division.
    const double n = wins + losses;
    const double p = n > 0 ? wins / n : 0;
    double low = 0, high = 1;
    if (n > 0) {
        const double z = 1.96, z2 = z * z;
        // The Wilson score interval, which stays within 0 to 1 even when one side wins everything.
        // With 60 wins and 40 losses, centre is about 0.596 and half about 0.094, printed as
        // 50.2-69.1%. With no decided game the range stays 0 to 100%.
        const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
        const double half = z * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
        low = centre - half;
        high = centre + half;
    }
    return fmt::format(
        "levels {} vs {}: {} wins, {} losses, {} ties, win share {:.1f}% (95%: {:.1f}-{:.1f}%)",
        Name(levels.player), Name(levels.enemy), wins, losses, ties, 100 * p, 100 * low,
        100 * high);
}

// Expects a game that has already been started, as it only steps the engine.
SelfPlayReport RunSelfPlay(Game& game, int games, std::ostream& out,
                           std::optional<SelfPlayLevels> levels) {
    return SelfPlay(game, out, levels).Run(games);
}

int SelfPlayMain(Game& game, int games, std::optional<SelfPlayLevels> levels) {
    platform::Engine& engine = game.engine();
    // Done before Start, so that the log's lines do not mix with the timing line on stderr. The
    // game lines go to stdout, which therefore holds no wall-clock figures.
    engine.log.SetEchoToStderr(false);
    const auto wallStart = std::chrono::steady_clock::now();
    game.Start();
    const SelfPlayReport report = RunSelfPlay(game, games, std::cout, levels);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::cerr << fmt::format("self-play: {:.1f} simulated s in {:.2f} wall s ({:.0f} x)\n",
                             report.simulatedSeconds, wall,
                             wall > 0 ? report.simulatedSeconds / wall : 0.0);
    return report.broken > 0 ? 1 : 0;
}

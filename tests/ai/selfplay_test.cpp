// Self-play end to end: whole local games with the computer on both sides finish with a
// result each, and the same seed plays the same games.
#include "app/selfplay.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "settings/game_settings.h"
#include "support/headless_game.h"

namespace {

std::string PlayGames(uint64_t seed, int games, TablePace pace = TablePace::Normal) {
    support::HeadlessGame h({.seed = seed, .options = {.autoplay = true}});
    h.game.settings().SetTablePace(pace);
    h.game.Start();
    std::ostringstream lines;
    const SelfPlayReport report = RunSelfPlay(h.game, games, lines);
    EXPECT_EQ(report.games, games);
    EXPECT_EQ(report.broken, 0) << lines.str();
    EXPECT_EQ(report.playerWins + report.enemyWins + report.ties, games) << lines.str();
    EXPECT_FALSE(h.engine.log.Contains("A HUEVO")) << "a drop the table refused was forced";
    return lines.str();
}

}  // namespace

TEST(SelfPlay, GamesFinishAndTheSameSeedPlaysTheSameGames) {
    const std::string first = PlayGames(7, 3);
    EXPECT_EQ(PlayGames(7, 3), first);
    EXPECT_NE(first.find("game 3: "), std::string::npos) << first;
}

// The seconds of every game line ("game 1: PlayerWins, 23 turns, 180.25 s").
double TotalSeconds(const std::string& lines) {
    double total = 0;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        const size_t end = line.rfind(" s");
        const size_t start = line.rfind(", ", end);
        if (end == std::string::npos || start == std::string::npos) continue;
        total += std::stod(line.substr(start + 2, end - start - 2));
    }
    return total;
}

// A fast table takes about half the frames' time for a game; the menus between games keep
// the usual pace.
TEST(SelfPlay, AFastTableFinishesGamesInAboutHalfTheTime) {
    const double normal = TotalSeconds(PlayGames(7, 4));
    const double fast = TotalSeconds(PlayGames(7, 4, TablePace::Fast));
    ASSERT_GT(normal, 0);
    EXPECT_GT(fast / normal, 0.35) << fast << " s against " << normal << " s";
    EXPECT_LT(fast / normal, 0.65) << fast << " s against " << normal << " s";
}

// The final-table check reads melds by rank and suit, whatever order they were laid in.
TEST(SelfPlay, TheMeldCheckKnowsRunsAndRanks) {
    support::HeadlessGame h;
    const std::pair<std::vector<int>, bool> melds[] = {
        {{}, true},
        {{5}, true},
        {{5, 15}, true},
        {{35, 5, 25, 15}, true},
        {{4, 2, 5, 3}, true},
        {{7, 6}, true},
        {{2, 3, 4, 5, 8}, false},  // a gap
        {{3, 5}, false},
        {{5, 6, 17}, false},  // two suits
        {{5, 15, 6}, false},
    };
    for (const auto& [ids, lawful] : melds) {
        std::vector<const Card*> cards;
        for (int id : ids) cards.push_back(&h.C(id));
        EXPECT_EQ(FollowsMeldRule(cards), lawful) << ::testing::PrintToString(ids);
    }
}

// Self-play end to end: whole local games with the computer on both sides finish with a
// result each, and the same seed plays the same games.
#include "app/selfplay.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/headless_game.h"

namespace {

std::string PlayGames(uint64_t seed, int games) {
    support::HeadlessGame h({.seed = seed, .options = {.autoplay = true}});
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

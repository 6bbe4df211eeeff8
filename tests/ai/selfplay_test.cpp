// Self-play end to end: whole local games with the computer on both sides finish with a
// result each, and the same seed plays the same games.
#include "ai/selfplay.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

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

// Two whole games in one process, stepped in turn, play exactly as one game played alone: no
// state is shared between them (clocks, chance, tweens, the table, the stored counters).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "settings/game_settings.h"
#include "support/headless_game.h"

namespace {

constexpr float kSeconds = 240;  // long enough for a game or two against each other

struct Snapshot {
    std::vector<std::string> log;
    std::vector<std::vector<int>> places;  // card ids of every place, in place order
    int wins = 0, losses = 0, ties = 0;
    bool operator==(const Snapshot&) const = default;
};

std::unique_ptr<support::HeadlessGame> NewGame() {
    auto h = std::make_unique<support::HeadlessGame>(
        support::HeadlessSetup{.seed = 21, .options = {.autoplay = true, .play = true}});
    h->game.Start();
    return h;
}

Snapshot Take(support::HeadlessGame& h) {
    Snapshot s;
    s.log.assign(h.engine.log.Recent().begin(), h.engine.log.Recent().end());
    for (const CardSlot* slot : h.dealer.AllPlaces()) {
        std::vector<int> ids;
        for (const Card* c : slot->CardsList) ids.push_back(c->CardID);
        s.places.push_back(ids);
    }
    s.wins = h.game.settings().WinCount();
    s.losses = h.game.settings().LoseCount();
    s.ties = h.game.settings().DrawCount();
    return s;
}

}  // namespace

TEST(TwoGames, SteppedInTurnTheyPlayAsOneGameAlone) {
    auto alone = NewGame();
    alone->Run(kSeconds);
    const Snapshot expected = Take(*alone);
    ASSERT_GT(expected.wins + expected.losses + expected.ties, 0) << "no game finished";

    auto a = NewGame();
    auto b = NewGame();
    for (int frame = 0; frame < int(kSeconds * 60 + 0.5f); ++frame) {
        a->engine.Step(1 / 60.f);
        b->engine.Step(1 / 60.f);
    }
    EXPECT_EQ(Take(*a), expected);
    EXPECT_EQ(Take(*b), expected);
}

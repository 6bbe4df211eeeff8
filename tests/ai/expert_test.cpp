// The expert computer: its model keeps the table's meld rule, it decides from what its seat
// sees only, its moves are ones the table takes, its games end, and the level it plays at
// comes from the settings in local games only.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ai/expert_mind.h"
#include "ai/expert_search.h"
#include "ai_fixture.h"
#include "app/selfplay.h"
#include "settings/game_settings.h"

namespace {

// Lays out a turn of the opponent's with the centre card on offer: the same visible table
// in every game, but `playerHand` and the stock's order as given.
void LayTable(support::HeadlessGame& h, std::initializer_list<int> playerHand,
              const std::vector<int>& stock) {
    Dealer& d = h.dealer;
    d.UpdateMaxNumberOfCardsInHands();
    h.gm.gameLocation = GameLocation::Local;
    d.EnemyIsAI = false;
    h.gm.SetGameState(GameState::EnemysTurn);
    d.EnemyIsAI = true;
    h.Put(d.EnemyHand, {1, 2, 13, 24, 35, 6, 17, 28});
    h.Meld(d.PlayerMeld1, {31, 32, 33});
    h.Put(d.Center, {3});
    h.Put(d.PlayerHand, playerHand);
    for (int id : stock) {
        h.C(id).Facing = CardFacing::Down;
        d.Pile->AddCard(&h.C(id));
    }
    h.Run(1);
}

std::vector<int> Rest(const std::vector<int>& taken, bool reversed) {
    std::vector<int> rest;
    for (int id = 1; id <= 40; ++id) {
        if (std::find(taken.begin(), taken.end(), id) == taken.end()) rest.push_back(id);
    }
    if (reversed) std::reverse(rest.begin(), rest.end());
    return rest;
}

}  // namespace

// The model's meld rule is the table's: every card is offered to melds of each kind built on
// the real table, and the table's answer and the model's (read through the seat's view) agree.
TEST_F(AiTest, TheModelsMeldRuleIsTheTables) {
    dealer.UpdateMaxNumberOfCardsInHands();
    Meld(dealer.EnemyMeld1, {5});
    Meld(dealer.EnemyMeld2, {12, 13});
    Meld(dealer.EnemyMeld3, {23, 24, 25});
    Meld(dealer.PlayerMeld1, {38, 39, 40});
    Meld(dealer.PlayerMeld2, {7, 17, 27});
    Meld(dealer.PlayerMeld3, {31});
    const expert::Observation seen = expert::Observe(dealer, SideId::Enemy, expert::SeenCards{});
    const std::pair<SideId, int> melds[] = {{SideId::Enemy, 0},  {SideId::Enemy, 1},
                                            {SideId::Enemy, 2},  {SideId::Player, 0},
                                            {SideId::Player, 1}, {SideId::Player, 2}};
    int compared = 0;
    for (const auto& [side, m] : melds) {
        CardSlot& slot = *dealer.side(side).Melds()[m];
        for (int id = 1; id <= 40; ++id) {
            if (C(id).parentSlot && IsMeld(C(id).parentSlot->SlotType)) continue;
            const bool table = slot.canICameIn(C(id));
            EXPECT_EQ(seen.table.side[int(side)].Accepts(m, id), table)
                << slot.node().name() << " and card " << id;
            ++compared;
        }
    }
    EXPECT_GT(compared, 150);
}

// The same visible table with the other hand and the stock dealt differently: the seat sees
// the same, and with the same seed decides the same.
TEST(Expert, DecidesFromWhatItsSeatSeesOnly) {
    support::HeadlessGame a, b;
    const std::vector<int> seenCards{1, 2, 13, 24, 35, 6, 17, 28, 31, 32, 33, 3};
    std::vector<int> takenA = seenCards;
    for (int id : {4, 5, 7, 8, 9, 10, 11, 12}) takenA.push_back(id);
    LayTable(a, {4, 5, 7, 8, 9, 10, 11, 12}, Rest(takenA, false));
    // Another hand for the player, and what is left in another order.
    std::vector<int> restB = Rest(seenCards, true);
    const std::vector<int> handB(restB.begin(), restB.begin() + 8);
    restB.erase(restB.begin(), restB.begin() + 8);
    LayTable(b, {handB[0], handB[1], handB[2], handB[3], handB[4], handB[5], handB[6], handB[7]},
             restB);
    ASSERT_NE(a.dealer.PlayerHand->CardsList.front()->CardID,
              b.dealer.PlayerHand->CardsList.front()->CardID);

    const expert::Observation seenA = expert::Observe(a.dealer, SideId::Enemy, {});
    const expert::Observation seenB = expert::Observe(b.dealer, SideId::Enemy, {});
    EXPECT_TRUE(seenA == seenB);
    EXPECT_EQ(seenA.table.side[0].hand.Count(), 0) << "no card of the other hand is seen";
    EXPECT_EQ(seenA.otherHandCount, 8);
    ASSERT_GE(expert::Choices(seenA, expert::Decision::Offered).size(), 2u);
    for (uint64_t seed : {1ull, 515ull}) {
        EXPECT_TRUE(expert::Decide(seenA, expert::Decision::Offered, seed) ==
                    expert::Decide(seenB, expert::Decision::Offered, seed))
            << "seed " << seed;
    }
}

// A card the seat saw go into the other hand (its own swap card) is known to be there; the
// rest of that hand stays unknown, its dealt cards not even in the log of its comings.
TEST_F(AiTest, TheSwapCardGivenIsKnownInTheOtherHand) {
    dealer.UpdateMaxNumberOfCardsInHands();
    expert::Mind mind(game, SideId::Enemy);
    mind.NewGame(7);
    Put(dealer.EnemyHand, {1, 2, 3});
    Put(dealer.PlayerHand, {11, 12});
    Put(dealer.Swap, {1});
    Put(dealer.PlayerHand, {1});
    const expert::Observation seen = expert::Observe(dealer, SideId::Enemy, mind.seen());
    EXPECT_EQ(seen.table.side[0].hand.Count(), 1);
    EXPECT_TRUE(seen.table.side[0].hand.Has(1));
    EXPECT_EQ(seen.otherHandCount, 3);
    for (const expert::Observation::HandChange& c : seen.otherChanges) {
        EXPECT_EQ(c.card, 1) << "an unseen card's coming is not noted";
    }
}

// Whole games at fixed seeds: every move an expert makes is taken by the table as it was
// meant (none has to be forced in), every game ends with a result, and a seed replays the same
// games.
TEST(Expert, PlaysOnlyMovesTheTableTakesAndFinishesItsGames) {
    auto play = [](uint64_t seed, SelfPlayLevels levels, int games) {
        support::HeadlessGame h({.seed = seed, .options = {.autoplay = true}});
        h.game.Start();
        std::ostringstream lines;
        const SelfPlayReport report = RunSelfPlay(h.game, games, lines, levels);
        EXPECT_EQ(report.broken, 0) << lines.str();
        EXPECT_EQ(report.playerWins + report.enemyWins + report.ties, games) << lines.str();
        EXPECT_FALSE(h.engine.log.Contains("A HUEVO")) << "a drop the table refused was forced";
        EXPECT_FALSE(h.engine.log.Contains("refused by the move check")) << lines.str();
        EXPECT_EQ(h.game.ai().Level(), levels.enemy);
        EXPECT_EQ(h.game.aiPlayer().Level(), levels.player);
        return lines.str();
    };
    const SelfPlayLevels experts{ComputerLevel::Expert, ComputerLevel::Expert};
    const std::string first = play(3, experts, 2);
    EXPECT_EQ(play(3, experts, 2), first);
    play(11, {ComputerLevel::Easy, ComputerLevel::Expert}, 2);
}

// What the expert may still lay from its hand: the easy computer's choice first, each set of
// cards once however many of its cards find it, every hand card that fits an own meld of three
// or more, and laying nothing more always among them.
TEST(Expert, ItsHandMeldChoicesAreEachMeldOnceWithTheEasyOneFirst) {
    using K = expert::Move::Kind;
    struct Case {
        const char* what;
        std::vector<int> hand;
        std::vector<std::vector<int>> melds;  // the seat's, as runs or equal ranks
        size_t newMelds;                      // distinct sets of cards
        size_t adds;
        K first;
    };
    const Case cases[] = {
        // 3, 4, 5 of one suit: the same run from each of its cards.
        {"one run", {3, 4, 5, 29}, {}, 1, 0, K::HandMeld},
        // 3, 4, 5, 6: runs 3-5 and 4-6.
        {"two runs in four", {3, 4, 5, 6}, {}, 2, 0, K::HandMeld},
        // Three 7s and 7, 8, 9 of one suit sharing its 7: the rank meld and the run.
        {"a run or a rank", {7, 8, 9, 17, 27}, {}, 2, 0, K::HandMeld},
        // Four 2s: each three of them and all four.
        {"four of a rank", {2, 12, 22, 32}, {}, 5, 0, K::HandMeld},
        // Nothing to lay; the 4 fits the run 1-3, the 16 the rank meld of 6s.
        {"only adds", {4, 16, 29}, {{1, 2, 3}, {6, 26, 36}}, 0, 2, K::KeepHand},
        // All three melds taken: no new meld, however the hand fits.
        {"no empty meld", {11, 12, 13, 4}, {{1, 2, 3}, {6, 26, 36}, {38, 39, 40}}, 0, 1,
         K::KeepHand},
    };
    for (const Case& c : cases) {
        expert::Table t;
        t.toMove = 1;
        expert::SideCards& me = t.side[1];
        for (int id : c.hand) me.hand.Add(id);
        for (size_t m = 0; m < c.melds.size(); ++m) {
            for (int id : c.melds[m]) me.AddToMeld(int(m), id);
        }
        const std::vector<expert::Move> moves = expert::ArrangeMoves(t);
        ASSERT_FALSE(moves.empty()) << c.what;
        EXPECT_EQ(moves.front().kind, c.first) << c.what;
        size_t newMelds = 0, adds = 0, keeps = 0;
        for (const expert::Move& m : moves) {
            newMelds += m.kind == K::HandMeld;
            adds += m.kind == K::AddFromHand;
            keeps += m.kind == K::KeepHand;
            if (m.kind == K::AddFromHand) EXPECT_TRUE(me.Accepts(m.meld, m.card)) << c.what;
        }
        EXPECT_EQ(newMelds, c.newMelds) << c.what;
        EXPECT_EQ(adds, c.adds) << c.what;
        EXPECT_EQ(keeps, 1u) << c.what;
    }
}

// With a window the answer is looked for once a frame instead of waited for: the games still
// end, each move still one the table takes.
TEST(Expert, ThinkingLookedForOnceAFrameStillFinishesTheGame) {
    support::HeadlessGame h({.seed = 5, .options = {.autoplay = true, .thinkingPolls = true}});
    h.game.Start();
    std::ostringstream lines;
    const SelfPlayReport report =
        RunSelfPlay(h.game, 1, lines, SelfPlayLevels{ComputerLevel::Expert, ComputerLevel::Expert});
    EXPECT_EQ(report.broken, 0) << lines.str();
    EXPECT_FALSE(h.engine.log.Contains("A HUEVO"));
    EXPECT_FALSE(h.engine.log.Contains("refused by the move check"));
}

TEST(Expert, TheLevelsSummaryGivesTheShareOfDecidedGames) {
    const SelfPlayLevels ee{ComputerLevel::Expert, ComputerLevel::Easy};
    EXPECT_EQ(LevelsSummary(ee, 62, 38, 5),
              "levels Expert vs Easy: 62 wins, 38 losses, 5 ties, win share 62.0% (95%: "
              "52.2-70.9%)");
    EXPECT_EQ(LevelsSummary(ee, 0, 0, 3),
              "levels Expert vs Easy: 0 wins, 0 losses, 3 ties, win share 0.0% (95%: "
              "0.0-100.0%)");
    EXPECT_TRUE(ParseLevels("Easy,Expert").has_value());
    EXPECT_EQ(ParseLevels("Easy,Expert")->enemy, ComputerLevel::Expert);
    for (const char* bad : {"", "Easy", "Easy,", "easy,Expert", "Easy;Expert", "Easy,Hard"}) {
        EXPECT_FALSE(ParseLevels(bad).has_value()) << bad;
    }
}

// The settings' level plays the opponent in a local game; online the computer stays Easy, as
// does the player's side; a local game's result counts at its level.
TEST_F(AiTest, TheLevelComesFromTheSettingsInLocalGamesOnly) {
    Game_Settings& s = game.settings();
    EXPECT_EQ(s.ComputerLevelName(), "Easy");
    s.ToggleComputerLevel();
    EXPECT_EQ(s.ComputerLevelInForce(), ComputerLevel::Expert);

    gm.gameLocation = GameLocation::OnLine;
    gm.SetGameState(GameState::Dealing);
    EXPECT_EQ(ai.Level(), ComputerLevel::Easy);
    gm.gameLocation = GameLocation::Local;
    gm.SetGameState(GameState::Dealing);
    EXPECT_EQ(ai.Level(), ComputerLevel::Expert);
    EXPECT_EQ(player.Level(), ComputerLevel::Easy);

    gm.SetGameState(GameState::PlayerWins);
    EXPECT_EQ(s.LevelCount(ComputerLevel::Expert, Game_Settings::Result::Win), 1);
    EXPECT_EQ(s.LevelCount(ComputerLevel::Easy, Game_Settings::Result::Win), 0);

    game.engine().prefs.SetString("ComputerLevel", "Hard");
    EXPECT_EQ(s.ComputerLevelInForce(), ComputerLevel::Easy);
}

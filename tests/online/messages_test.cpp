// What the receiving device does with each message: malformed ones are logged and dropped,
// its own echoes and repeated moves change nothing, and the replay queue takes the rest.
#include "online/messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "online/client_to_server.h"
#include "online/human_online.h"
#include "online/online_play.h"
#include "support/headless_game.h"

namespace {

using platform::room::PropertyTable;
using platform::room::Value;

struct Bad {
    const char* what;
    Value value;
    const char* why;  // part of the logged reason
};

TEST(MessageReaders, AMalformedCardMoveSaysWhatIsWrong) {
    const std::vector<Bad> cases = {
        {"not a table", Value(int32_t(3)), "where a table was expected"},
        {"no card", PropertyTable{{"ActorNumber", int32_t(2)}, {"SlotType", int32_t(7)}},
         "cardID is missing"},
        {"card too high",
         PropertyTable{
             {"ActorNumber", int32_t(2)}, {"cardID", int32_t(41)}, {"SlotType", int32_t(7)}},
         "outside 1..40"},
        {"card zero",
         PropertyTable{
             {"ActorNumber", int32_t(2)}, {"cardID", int32_t(0)}, {"SlotType", int32_t(7)}},
         "outside 1..40"},
        {"slot out of range",
         PropertyTable{
             {"ActorNumber", int32_t(2)}, {"cardID", int32_t(5)}, {"SlotType", int32_t(18)}},
         "names no place"},
        {"card as text",
         PropertyTable{{"ActorNumber", int32_t(2)}, {"cardID", "5"}, {"SlotType", int32_t(7)}},
         "cardID is a string"},
    };
    for (const Bad& c : cases) {
        std::string why;
        EXPECT_FALSE(online::ReadCardMove(c.value, why)) << c.what;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
    }
    std::string why;
    const auto ok =
        online::ReadCardMove(online::WriteCardMove({2, 40, CardSlotType::EnemyMeld3}), why);
    ASSERT_TRUE(ok) << why;
    EXPECT_EQ(ok->cardID, 40);
    EXPECT_EQ(ok->slot, CardSlotType::EnemyMeld3);
    EXPECT_TRUE(ok->digest.empty());

    // The sender's table digest travels with the move: 16 hex digits or nothing.
    const auto withDigest = online::ReadCardMove(
        online::WriteCardMove({2, 40, CardSlotType::Center, "00ff12ab34cd56ef"}), why);
    ASSERT_TRUE(withDigest) << why;
    EXPECT_EQ(withDigest->digest, "00ff12ab34cd56ef");
    EXPECT_FALSE(online::ReadCardMove(
        online::WriteCardMove({2, 40, CardSlotType::Center, "not a digest"}), why));
    EXPECT_NE(why.find("16 hex digits"), std::string::npos) << why;
}

// The owner's table for a guest to take: twelve places, every card once, each place closed.
TEST(MessageReaders, TablePlacesMustHoldEveryCardOnceInTwelvePlaces) {
    std::vector<std::vector<int32_t>> places(12);
    for (int32_t id = 1; id <= 40; ++id) places[size_t(id % 12)].push_back(id);
    std::vector<int32_t> flat;
    for (const auto& p : places) {
        flat.insert(flat.end(), p.begin(), p.end());
        flat.push_back(-1);
    }
    auto with = [](std::vector<int32_t> ids) {
        return Value(PropertyTable{
            {"ActorNumber", int32_t(1)}, {"n", int32_t(9)}, {"places", Value(std::move(ids))}});
    };
    std::vector<int32_t> twice = flat, missing = flat, unclosed = flat, eleven = flat,
                         outside = flat;
    twice[0] = twice[2];
    missing.erase(missing.begin());
    unclosed.pop_back();
    eleven.erase(std::find(eleven.begin(), eleven.end(), -1));
    outside[0] = 41;
    const std::vector<Bad> cases = {
        {"no places", PropertyTable{{"ActorNumber", int32_t(1)}, {"n", int32_t(9)}},
         "places is missing"},
        {"a card twice", with(twice), "lies in two places"},
        {"a card missing", with(missing), "not 12 holding the 40"},
        {"the last place not closed", with(unclosed), "not 12 holding the 40"},
        {"eleven places", with(eleven), "not 12 holding the 40"},
        {"a card outside", with(outside), "outside 1..40"},
    };
    for (const Bad& c : cases) {
        std::string why;
        EXPECT_FALSE(online::ReadPlaces(c.value, why)) << c.what;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
    }
    std::string why;
    const auto ok = online::ReadPlaces(online::WritePlaces({1, 9, places}), why);
    ASSERT_TRUE(ok) << why;
    EXPECT_EQ(ok->places, places);
    EXPECT_EQ(ok->number, 9);
    const auto move = online::ReadCardMove(
        online::WriteCardMove({1, 5, CardSlotType::Center, {}, 3, places}), why);
    ASSERT_TRUE(move) << why;
    EXPECT_EQ(move->places, places);
}

TEST(MessageReaders, AStockOrderMustBeAPermutationOfTheFortyCards) {
    std::vector<int32_t> order(40);
    for (int32_t i = 0; i < 40; ++i) order[size_t(i)] = 39 - i;
    std::string why;
    EXPECT_TRUE(online::ReadShuffledOrder(Value(order), why)) << why;

    std::vector<int32_t> twice = order;
    twice[0] = twice[1];
    std::vector<int32_t> short_(order.begin(), order.end() - 1);
    std::vector<int32_t> outside = order;
    outside[3] = 40;
    for (const Value& bad : {Value(twice), Value(short_), Value(outside), Value("0,1,2")}) {
        EXPECT_FALSE(online::ReadShuffledOrder(bad, why)) << bad.ToString();
    }
}

constexpr int32_t kOther = 2;  // the other device's actor in these tests

class Dispatcher : public support::HeadlessGameTest {
  protected:
    ClientToServer& link = game.online().clientToServer();
    HumanOnline& human = game.online().humanOnline();

    void Receive(const char* key, Value value) {
        link.OnRoomPropertiesChanged({{key, std::move(value)}}, kOther);
    }
    bool Logged(const std::string& text) const {
        for (const auto& l : engine.log.Recent()) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    }
};

TEST_F(Dispatcher, BrokenMessagesAreLoggedAndDroppedAndTheRestStillActs) {
    game.Start();
    Run(1);
    Receive("CardMoved",
            PropertyTable{
                {"ActorNumber", int32_t(2)}, {"cardID", int32_t(99)}, {"SlotType", int32_t(7)}});
    // In one change: a broken order, a broken sort, then a good move.
    link.OnRoomPropertiesChanged(
        {
            {"shuffledCardsIDs", Value(std::vector<int32_t>{1, 2, 3})},
            {"PlayerSortCardInHand", PropertyTable{{"isMaster", true}}},
            {"CardMoved", online::WriteCardMove({2, 12, CardSlotType::Center, {}, 1})},
        },
        kOther);
    EXPECT_EQ(link.droppedMessages, 3);
    EXPECT_TRUE(
        Logged("TARABEL515: Dropped the message CardMoved: the card id 99 is outside 1..40"));
    EXPECT_TRUE(Logged("TARABEL515: Dropped the message shuffledCardsIDs"));
    EXPECT_TRUE(link.shuffledOnlineCards().empty()) << "a broken order is never taken";
    ASSERT_EQ(human.CardQueue.size(), 1u);
    EXPECT_EQ(human.CardQueue.front().first->CardID, 12);
    EXPECT_EQ(human.CardQueue.front().second, dealer.Center);
}

TEST_F(Dispatcher, RepeatsEchoesAndSecondSwapsAreNotReplayed) {
    game.Start();
    Run(1);
    // The same number twice: the second is a repeat (a rejoin's replay) and changes nothing.
    Receive("CardMoved", online::WriteCardMove({2, 7, CardSlotType::Trash, {}, 1}));
    Receive("CardMoved", online::WriteCardMove({2, 7, CardSlotType::Trash, {}, 1}));
    EXPECT_EQ(human.CardQueue.size(), 1u);
    // The other player's meld is this table's enemy meld.
    Receive("CardMoved", online::WriteCardMove({2, 8, CardSlotType::PlayerMeld2, {}, 2}));
    ASSERT_EQ(human.CardQueue.size(), 2u);
    EXPECT_EQ(human.CardQueue.back().second, dealer.EnemyMeld2);
    // A move into a hand or the stock is none of the replay's business.
    Receive("CardMoved", online::WriteCardMove({2, 9, CardSlotType::PlayerHand, {}, 3}));
    Receive("CardMoved", online::WriteCardMove({2, 9, CardSlotType::Pile, {}, 4}));
    EXPECT_EQ(human.CardQueue.size(), 2u);
    // One card into the swap is queued once.
    Receive("CardMoved", online::WriteCardMove({2, 10, CardSlotType::Swap, {}, 5}));
    Receive("CardMoved", online::WriteCardMove({2, 11, CardSlotType::Center, {}, 6}));
    Receive("CardMoved", online::WriteCardMove({2, 10, CardSlotType::Swap, {}, 7}));
    EXPECT_EQ(human.CardQueue.size(), 4u);
    EXPECT_TRUE(Logged("TARABEL515: STOP! Card 10 is already in Swap"));
    EXPECT_EQ(link.droppedMessages, 0);
    // A new online game starts with nothing of the last one's replay left.
    human.ResetForNewGame();
    EXPECT_TRUE(human.Idle());
}

// The other device's flips and undos keep their place among its moves: one that comes behind a
// queued move runs once that move has been laid down; with nothing queued, at once.
TEST_F(Dispatcher, AnActionBehindAQueuedMoveWaitsForIt) {
    game.Start();
    Run(1);
    // A dealt table (before its deal everything waits, as the test above shows).
    gm.SetGameState(GameState::GameFinished);
    bool atOnce = false;
    human.QueueAction([&] { atOnce = true; });
    EXPECT_TRUE(atOnce);

    Card& card = C(12);
    human.QueueCardMove(&card, dealer.Trash);
    std::optional<bool> laidDownFirst;
    human.QueueAction([&] { laidDownFirst = card.parentSlot == dealer.Trash; });
    EXPECT_FALSE(laidDownFirst);
    EXPECT_FALSE(human.Idle());
    Run(5);
    ASSERT_TRUE(laidDownFirst);
    EXPECT_TRUE(*laidDownFirst);
    EXPECT_TRUE(human.Idle());
}

// The other device's first move may come while this one still shows the connecting screen:
// it waits for this table's deal instead of being laid on a table that is not there yet.
TEST_F(Dispatcher, AMoveBeforeThisTableIsDealtWaitsForTheDeal) {
    ASSERT_EQ(gm.gameState(), GameState::Idle);
    Card& card = C(10);
    human.QueueCardMove(&card, dealer.Swap);
    Run(2);
    EXPECT_EQ(human.CardQueue.size(), 1u);
    EXPECT_NE(card.parentSlot.get(), dealer.Swap);
}

}  // namespace

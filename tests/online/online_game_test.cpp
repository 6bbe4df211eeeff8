// Whole online games between two games in one process, through the real room service.
#include <gtest/gtest.h>

#include "app/online_command.h"
#include "online_fixture.h"
#include "playscreen/buttons_manager_playing.h"
#include "settings/game_settings.h"
#include "settings/language_manager.h"
#include "table/dealer.h"

namespace online_test {
namespace {

TEST_F(OnlineTest, AWholeGameEndsWithMirrorImageTablesAndARematchDealsOneNewOrder) {
    Meet();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(owner->link.RoomOwner());
    EXPECT_FALSE(guest->link.RoomOwner());
    const std::vector<int32_t> first = owner->link.shuffledOnlineCards();
    EXPECT_EQ(first.size(), 40u);
    EXPECT_EQ(guest->link.shuffledOnlineCards(), first);
    // Both in the room: the chat may open; nobody has asked for a rematch.
    EXPECT_TRUE(owner->net.IsRoomReadyToChat());
    EXPECT_TRUE(guest->net.IsRoomReadyToChat());
    EXPECT_FALSE(owner->net.IsRoomReadyToRematch());
    EXPECT_EQ(guest->link.remotePlayerUserName, "Ana");
    EXPECT_TRUE(StepUntil([&] { return owner->link.remotePlayerUserName == "Lu"; }, 5));

    // The owner takes the first turn on both tables.
    ASSERT_TRUE(StepUntil([&] { return IsDuringATurn(owner->state()); }, 60));
    EXPECT_EQ(owner->state(), GameState::PlayersTurn);
    ASSERT_TRUE(StepUntil([&] { return IsDuringATurn(guest->state()); }, 5));
    EXPECT_EQ(guest->state(), GameState::EnemysTurn);
    // Over each table from the deal on, the light and the opponent's name.
    EXPECT_TRUE(owner->link.status.statusImage().sprite->visible);
    EXPECT_EQ(guest->link.status.remoteName().text->text, "Ana");

    ASSERT_TRUE(StepUntil([&] { return BothFinished(); }, 30 * 60));
    StepUntil([] { return false; }, 2);
    EXPECT_EQ(TableDigest(owner->h->game, true), TableDigest(guest->h->game, false));
    EXPECT_EQ(owner->link.droppedMessages, 0);
    EXPECT_EQ(guest->link.droppedMessages, 0);

    // The end-of-game dialog says the result first, the winner by name, then asks for a
    // rematch; nothing lies on it, the opponent's name included.
    for (Side* s : {owner.get(), guest.get()}) {
        Buttons_Manager_Playing& b = s->h->game.buttonsManagerPlaying();
        ASSERT_TRUE(StepUntil([&] { return b.RematchDialogUp(); }, 10));
        Language_Manager& words = s->h->game.languageManager();
        Game_Settings& counts = s->h->game.settings();
        const std::string other = s == owner.get() ? "Lu" : "Ana";
        std::string result = words.GetWord("_TIE_");
        if (counts.WinCount() > 0) result = words.GetWord("_YOU_WIN_");
        if (counts.LoseCount() > 0) result = "Ganó " + other;  // Spanish, the default
        EXPECT_EQ(b.RematchTitleText.text->text, result);
        EXPECT_EQ(b.PlayAgainText.text->text, words.GetWord("_REMATCH_"));
        EXPECT_TRUE(b.PlayAgainText.text->visible);
        const float dialogZ = b.RematchTitleText.WorldPosition().z;
        EXPECT_LT(dialogZ, s->link.status.remoteName().WorldPosition().z);
        EXPECT_LT(dialogZ, s->link.status.statusImage().WorldPosition().z);
    }

    // One wish is not enough; the second starts the next game on both, with one new order.
    // The owner answers with the keyboard: Enter is the dialog's yes.
    EXPECT_TRUE(owner->h->engine.keys.Press(platform::GameKey::Enter));
    ASSERT_TRUE(StepUntil([&] { return owner->net.PlayersReadyToRematchCount == 1; }, 5));
    EXPECT_FALSE(owner->net.IsRoomReadyToRematch());
    guest->h->game.buttonsManagerPlaying().PlayerWantRematch();
    ASSERT_TRUE(StepUntil(
        [&] {
            return owner->state() == GameState::Swapping && guest->state() == GameState::Swapping;
        },
        60));
    EXPECT_TRUE(owner->Logged("message=StartRematch")) << "sent as an event note";
    const std::vector<int32_t> second = owner->link.shuffledOnlineCards();
    EXPECT_EQ(guest->link.shuffledOnlineCards(), second);
    EXPECT_NE(second, first);
    ASSERT_TRUE(StepUntil([&] { return IsDuringATurn(owner->state()); }, 60));
    EXPECT_EQ(owner->state(), GameState::PlayersTurn);
}

TEST_F(OnlineTest, AWrongCodeIsTurnedAwayAndTheNameBadgeAndFlagsCrossOver) {
    owner->net.countryCode = [] { return std::string("MX"); };
    guest->h->game.settings().SetUserName(Network_Manager::kReservedName);
    bool bad = false;
    guest->net.watch.badCode = [&bad] { bad = true; };
    ASSERT_TRUE(StepUntil([&] { return OnMenu(*guest); }, 60));
    guest->net.currentRoomKey = "0001";
    guest->net.Connect(ConnectMode::Key);
    ASSERT_TRUE(StepUntil([&] { return bad; }, 10));
    EXPECT_FALSE(guest->net.room().InRoom());
    EXPECT_TRUE(guest->net.currentRoomKey.empty());

    Meet();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(StepUntil([&] { return owner->link.brindelShown; }, 5));
    EXPECT_EQ(owner->link.remotePlayerUserName, "");
    EXPECT_FALSE(guest->link.brindelShown);
    // The call-home's country, or "onu" where there is none.
    EXPECT_EQ(guest->link.remotePlayerIsoCode, "mx");
    EXPECT_EQ(owner->link.remotePlayerIsoCode, "onu");
}

}  // namespace
}  // namespace online_test

// The chat between two games through the real room service.
#include <gtest/gtest.h>

#include "chat_fixture.h"
#include "playscreen/buttons_manager_playing.h"
#include "table/dealer.h"

namespace chat_test {
namespace {

using platform::room::Value;

TEST_F(ChatTest, APhraseShowsInTheReceiversLanguageAndAnEmojiDropsIn) {
    MeetForChat();
    ASSERT_FALSE(HasFatalFailure());
    ChatManager& mine = ChatOf(*owner);
    ChatManager& theirs = ChatOf(*guest);

    // Escape with the panel open closes the panel, and leaves the exit button alone.
    OpenPanel(*owner);
    ASSERT_FALSE(HasFatalFailure());
    Buttons_Manager_Playing& buttons = owner->h->game.buttonsManagerPlaying();
    const float exitX = buttons.ButtonExitGame.localPosition.x;
    EXPECT_TRUE(owner->h->engine.keys.Press(platform::GameKey::Escape));
    EXPECT_TRUE(StepUntil([&] { return PanelDown(mine); }, 3));
    EXPECT_EQ(buttons.ButtonExitGame.localPosition.x, exitX) << "the exit was not armed";

    OpenPanel(*owner);
    ASSERT_FALSE(HasFatalFailure());
    Tap(*owner, PhraseButton(mine, "_CHAT_GOOD_LUCK_").node());
    // The guest reads the phrase in Japanese; the owner's own echo shows nothing there.
    ASSERT_TRUE(StepUntil([&] { return !BubbleText(theirs).empty(); }, 5)) << guest->Tail();
    EXPECT_EQ(BubbleText(theirs), WordIn(*guest, "_CHAT_GOOD_LUCK_"));
    EXPECT_EQ(BubbleText(theirs), "お互いがんばろう！");
    EXPECT_TRUE(BubbleText(mine).empty());
    EXPECT_TRUE(StepUntil([&] { return InView(theirs, theirs.IncomingBubbleTextMessage); }, 2));
    // The pick flies off the top, the panel is gone and the button is back.
    EXPECT_TRUE(StepUntil([&] { return !mine.PanelOpen(); }, 3));
    EXPECT_TRUE(StepUntil([&] { return ButtonIn(mine); }, 5));
    EXPECT_GT(owner->h->Played("ZSendMessage"), 0);
    EXPECT_GT(guest->h->Played("ZIncomingMessage"), 0);
    // The bubble goes back up after its hold.
    EXPECT_TRUE(StepUntil(
        [&] {
            return std::abs(theirs.IncomingBubbleTextMessage.localPosition.y - theirs.OffTopY()) <
                   1e-3f;
        },
        5));

    OpenPanel(*guest);
    ASSERT_FALSE(HasFatalFailure());
    Tap(*guest, EmojiButton(theirs, "EMOJI_FIRE").node());
    ASSERT_TRUE(StepUntil([&] { return mine.nowShowingEmoji != nullptr; }, 5)) << owner->Tail();
    EXPECT_EQ(mine.nowShowingEmoji->name(), "EMOJI_FIRE");
    EXPECT_EQ(mine.nowShowingEmoji->sprite->picture, "Chat/EMOJI_FIRE");
    EXPECT_EQ(theirs.nowShowingEmoji, nullptr);
    // A second one while the first still shows takes its place.
    StepUntil([] { return false; }, 1);
    mine.ShowMessage("EMOJI_HEART");
    ASSERT_EQ(mine.IncomingEmojiPanel.children().size(), 1u);
    EXPECT_EQ(mine.nowShowingEmoji->name(), "EMOJI_HEART");
    // It drops in, holds, leaves and is gone.
    EXPECT_TRUE(StepUntil([&] { return mine.IncomingEmojiPanel.children().empty(); }, 6));
    EXPECT_EQ(mine.nowShowingEmoji, nullptr);
    EXPECT_EQ(mine.droppedMessages + theirs.droppedMessages, 0);

    // After the game, and in Idle, the button stays out.
    ASSERT_TRUE(StepUntil([&] { return BothFinished(); }, 30 * 60));
    EXPECT_TRUE(StepUntil([&] { return ButtonOut(mine); }, 2));
    mine.ShowButton(0);
    StepUntil([] { return false; }, 1);
    EXPECT_TRUE(owner->Logged("TARABEL515: Game finished, no chat button"));
    EXPECT_TRUE(ButtonOut(mine));
    owner->h->gm.SetGameState(GameState::Idle);
    mine.ShowButton(0);
    StepUntil([] { return false; }, 1);
    EXPECT_TRUE(owner->Logged("TARABEL515: No chat button in Idle state"));
    EXPECT_TRUE(ButtonOut(mine));
}

TEST_F(ChatTest, TheRefusalClosesBothChatsForTheRestOfTheRoomRematchIncluded) {
    MeetForChat();
    ASSERT_FALSE(HasFatalFailure());
    ChatManager& mine = ChatOf(*owner);
    ChatManager& theirs = ChatOf(*guest);
    OpenPanel(*guest);  // the guest's panel is open when the refusal comes
    OpenPanel(*owner);
    ASSERT_FALSE(HasFatalFailure());

    // The refusal is the last phrase: the owner drags the row until it is in reach.
    ui::Button& refusal = PhraseButton(mine, chat::kNoChat);
    EXPECT_FALSE(refusal.Touchable());
    Drag(*owner, PhraseButton(mine, "_CHAT_THINKING_").node(), -60);
    EXPECT_TRUE(refusal.Touchable());
    EXPECT_EQ(LinesWith(*owner, "ECHO... Chat Message"), 0) << "a drag is no tap";
    Tap(*owner, refusal.node());

    ASSERT_TRUE(StepUntil(
        [&] { return !owner->net.IsRoomReadyToChat() && !guest->net.IsRoomReadyToChat(); }, 5));
    EXPECT_TRUE(StepUntil([&] { return PanelDown(mine) && PanelDown(theirs); }, 3));
    EXPECT_TRUE(StepUntil([&] { return ButtonOut(mine) && ButtonOut(theirs); }, 3));
    EXPECT_EQ(BubbleText(theirs), WordIn(*guest, "_CHAT_NO_CHAT_"));
    EXPECT_TRUE(BubbleText(mine).empty());
    EXPECT_TRUE(owner->Logged("TARABEL515: MuteChat: isMine=True="));
    EXPECT_TRUE(guest->Logged("TARABEL515: MuteChat: isMine=False="));
    EXPECT_GT(guest->h->Played("PumPumPum"), 0);
    // The send's "button back in 2 s" finds the chat closed.
    StepUntil([] { return false; }, 4);
    EXPECT_TRUE(ButtonOut(mine));

    // Through the end of the game and a rematch, neither button comes back.
    ASSERT_TRUE(StepUntil([&] { return BothFinished(); }, 30 * 60));
    owner->h->game.buttonsManagerPlaying().PlayerWantRematch();
    guest->h->game.buttonsManagerPlaying().PlayerWantRematch();
    ASSERT_TRUE(StepUntil(
        [&] { return IsDuringATurn(owner->state()) && IsDuringATurn(guest->state()); }, 60));
    StepUntil([] { return false; }, 3);
    for (Side* s : {owner.get(), guest.get()}) {
        EXPECT_TRUE(ButtonOut(ChatOf(*s)));
        EXPECT_TRUE(s->Logged("TARABEL515: Room not ready to chat"));
    }
    Tap(*owner, mine.ButtonOpenChat.node());  // out of sight, and closed for good
    StepUntil([] { return false; }, 1);
    EXPECT_TRUE(PanelDown(mine));
}

TEST_F(ChatTest, ABadChatValueIsLoggedAndShowsNothing) {
    MeetForChat();
    ASSERT_FALSE(HasFatalFailure());
    ChatManager& mine = ChatOf(*owner);
    const std::string key = "ChatMessage_isMaster_False";  // the guest's key
    const Value bad[] = {Value(int32_t(5)), Value(std::string(65, 'A')), Value("_CHAT_FREE_TEXT_"),
                         Value("EMOJI_UNKNOWN"), Value("hello there")};
    for (const Value& value : bad) {
        guest->net.room().SetRoomProperties({{key, value}});
        const int before = mine.droppedMessages;
        ASSERT_TRUE(StepUntil([&] { return mine.droppedMessages > before; }, 5))
            << value.ToString();
    }
    EXPECT_EQ(mine.droppedMessages, 5);
    EXPECT_TRUE(owner->Logged("Dropped a chat message: not a text"));
    EXPECT_TRUE(owner->Logged("Dropped a chat message: 65 bytes long"));
    EXPECT_EQ(LinesWith(*owner, "CHAT MANAGER: Show"), 0);
    EXPECT_TRUE(BubbleText(mine).empty());
    EXPECT_EQ(mine.nowShowingEmoji, nullptr);
    EXPECT_NEAR(mine.IncomingBubbleTextMessage.localPosition.y, mine.OffTopY(), 1e-3f);
    EXPECT_EQ(owner->h->Played("ZIncomingMessage"), 0);

    // The road itself is open: a good value after them shows.
    guest->net.room().SetRoomProperties({{key, Value("_CHAT_THANKS_")}});
    EXPECT_TRUE(StepUntil([&] { return BubbleText(mine) == WordIn(*owner, "_CHAT_THANKS_"); }, 5));
}

TEST_F(ChatTest, OwnSendsComeAtMostOneASecond) {
    MeetForChat();
    ASSERT_FALSE(HasFatalFailure());
    ChatManager& mine = ChatOf(*owner);
    OpenPanel(*owner);
    ASSERT_FALSE(HasFatalFailure());
    ui::Button& first = PhraseButton(mine, "_CHAT_HELLO_");
    Tap(*owner, first.node());
    ui::Button& second = PhraseButton(mine, "_CHAT_GOOD_LUCK_");
    Tap(*owner, second.node());
    EXPECT_TRUE(owner->h->engine.tweens.IsTweening(second.face())) << "the refusal shake";
    EXPECT_TRUE(owner->Logged("Too soon after the last message: _CHAT_GOOD_LUCK_"));
    Tap(*owner, first.node());  // the same button again, while it still pulses
    EXPECT_TRUE(owner->h->engine.tweens.IsTweening(first.face()));
    StepUntil([] { return false; }, 4);
    EXPECT_EQ(LinesWith(*owner, "ECHO... Chat Message"), 1);
    EXPECT_EQ(LinesWith(*guest, "CHAT MANAGER: Show Text"), 1);
    EXPECT_EQ(BubbleText(ChatOf(*guest)), WordIn(*guest, "_CHAT_HELLO_"));
}

TEST_F(ChatTest, BeforeBothHaveJoinedTheButtonStaysOutAndTheChatWillNotOpen) {
    ASSERT_TRUE(StepUntil([&] { return OnMenu(*owner); }, 60));
    owner->h->gm.gameLocation = GameLocation::OnLine;
    owner->net.Connect(ConnectMode::Lock);
    ASSERT_TRUE(StepUntil([&] { return owner->net.room().InRoom(); }, 30));
    ChatManager& mine = ChatOf(*owner);
    mine.ShowButton(0);
    StepUntil([] { return false; }, 1);
    EXPECT_TRUE(owner->Logged("TARABEL515: Room not ready to chat"));
    EXPECT_TRUE(ButtonOut(mine));
    mine.OpenChat();
    StepUntil([] { return false; }, 1);
    EXPECT_TRUE(PanelDown(mine));
}

}  // namespace
}  // namespace chat_test

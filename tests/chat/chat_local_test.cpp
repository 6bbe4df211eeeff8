// The chat on one game with no room: what may be sent and shown, the rows' bounds, their
// drags and scrolls through the touch layer, and the button in a local game.
#include <gtest/gtest.h>

#include "online/chat/chat_manager.h"
#include "online/chat/chat_words.h"
#include "online/online_play.h"
#include "settings/game_settings.h"
#include "settings/language_manager.h"
#include "support/headless_game.h"

namespace chat_test {
namespace {

using platform::room::Value;

// Each case checks both answers of ReadChatMessage: the text it hands back on success, and on
// refusal a piece of the reason it writes into why.
TEST(ChatWords, OnlyAKnownPhraseOrEmojiOfAtMost64BytesIsRead) {
    struct Case {
        Value value;
        bool read;
        const char* why;
    };
    // The sizes sit around the 64-byte limit: 65 letters are one too many, and 6 + 58 + 6 makes 70
    // bytes although the text holds both markers. Neither long text is a known word, yet the
    // reason must speak of bytes, so the length has to be judged before the word is looked up.
    const Case cases[] = {
        {Value("_CHAT_HELLO_"), true, ""},
        {Value("_CHAT_NO_CHAT_"), true, ""},
        {Value("EMOJI_CROWN"), true, ""},
        {Value(int32_t(3)), false, "not a text"},
        {Value(true), false, "not a text"},
        {Value(std::string(65, 'X')), false, "65 bytes long"},
        {Value("_CHAT_" + std::string(58, 'X') + "_EMOJI"), false, "bytes long"},
        {Value("_CHAT_MADE_UP_"), false, "neither a phrase nor an emoji"},
        {Value("EMOJI_SMILE"), false, "neither a phrase nor an emoji"},  // of no set of ours
        {Value("NOT_FOUND"), false, "neither a phrase nor an emoji"},
        {Value(""), false, "neither a phrase nor an emoji"},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto read = chat::ReadChatMessage(c.value, why);
        EXPECT_EQ(read.has_value(), c.read) << c.value.ToString();
        if (c.read) EXPECT_EQ(*read, c.value.AsString());
        if (!c.read)
            EXPECT_NE(why.find(c.why), std::string::npos) << c.value.ToString() << ": " << why;
    }
}

TEST(ChatWords, EveryPhraseHasItsWordInEveryLanguageAndEveryEmojiItsPicture) {
    support::HeadlessGame h;
    Language_Manager& words = h.game.languageManager();
    for (const std::string& code : words.languageIDs) {
        // GetWord takes no language, so the selected one must be switched before the phrases are
        // looked up.
        h.game.settings().SetSelectedLanguage(code);
        for (std::string_view key : chat::kPhraseKeys) {
            EXPECT_NE(key.find("CHAT"), std::string_view::npos);
            const std::string word = words.GetWord(std::string(key));
            // NOT_FOUND is what a missing word reads as, so a check for an empty word would not
            // catch it.
            EXPECT_NE(word, "NOT_FOUND") << code << " " << key;
            EXPECT_FALSE(word.empty()) << code << " " << key;
        }
    }
    for (std::string_view name : chat::kEmojiNames) {
        EXPECT_NE(name.find("EMOJI"), std::string_view::npos);
        EXPECT_FALSE(h.engine.resources.PicturePath("Chat/" + std::string(name)).empty()) << name;
    }
}

class ChatRowTest : public ::testing::Test {
  protected:
    // The defaults let TEST_F build the fixture without arguments, while a derived fixture can
    // pass another screen size.
    explicit ChatRowTest(int width = 1280, int height = 720)
        : h({.width = width, .height = height}), chat(h.game.online().chatManager()) {}
    // The game must stay declared before chat: members are initialised in this order, and chat is
    // a reference into the game.
    support::HeadlessGame h;
    ChatManager& chat;
};

TEST_F(ChatRowTest, APhraseRowWiderThanItsBandKeepsItsEndsBeyondTheBand) {
    chat::ChatRow& row = *chat.ScrollContentsTexts;
    // The bounds below hold for a strip wider than its band; a narrower one is centred instead and
    // has no ends to reach.
    ASSERT_GT(row.stripWidth(), row.width());
    EXPECT_FLOAT_EQ(row.offset(), 0);
    row.MoveBy(5);
    EXPECT_FLOAT_EQ(row.offset(), 0) << "the left end stays at the band's";
    row.MoveBy(-1000);
    // The offset runs from width - stripWidth up to 0: a band of 10 with a strip of 25 would stop
    // at -15, however far past it a move asks to go.
    EXPECT_FLOAT_EQ(row.offset(), row.width() - row.stripWidth()) << "so does the right end";
    // Only buttons wholly inside the band can be tapped.
    EXPECT_TRUE(row.buttons().back()->Touchable());
    EXPECT_FALSE(row.buttons().front()->Touchable());
    EXPECT_FALSE(row.buttons().front()->node().active()) << "far outside the band: not drawn";
}

TEST_F(ChatRowTest, AWheelOverAnyPartOfTheRowScrollsItAndADragIsNoTap) {
    chat::ChatRow& row = *chat.ScrollContentsTexts;
    platform::Touch& touch = h.engine.touch;
    const platform::Vec3 onButton = row.buttons()[1]->node().WorldPosition();
    touch.Scroll(onButton, 0, -1);  // a wheel turned down: further along the row
    EXPECT_FLOAT_EQ(row.offset(), -chat::ChatRow::kScrollStep);
    // The two axes count in opposite directions: -1 on y moved the row one step left, and -1 on x
    // takes that step back, to exactly 0.
    touch.Scroll(onButton, -1, 0);  // a trackpad swipe back
    EXPECT_FLOAT_EQ(row.offset(), 0);

    // A finger down on a button, dragged left: the row follows and nothing is sent.
    platform::Vec3 at = row.buttons()[2]->node().WorldPosition();
    touch.PointerDown(at);
    h.Run(0.1f);
    // Five moves of one unit carry the row from 0 to -5. The finger and the row travel together,
    // so the release still falls on the button that was pressed, and it is the drag that must keep
    // it from counting as a tap.
    for (int i = 0; i < 5; ++i) {
        at.x -= 1;
        touch.PointerMove(at);
        h.Run(1 / 60.f);
    }
    touch.PointerUp(at);
    h.Run(0.1f);
    EXPECT_NEAR(row.offset(), -5, 1e-3f);
    // This reference is read again after the tap below, so it has to show the live log; a copy
    // taken here would miss the new line.
    const auto& log = h.engine.log.Recent();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) {
                                return l.find("ECHO... Chat Message") != std::string::npos;
                            }),
              0);
    // A tap without a drag sends (here to no room).
    touch.PointerDown(at);
    touch.PointerUp(at);
    h.Run(0.1f);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.find("ECHO... Chat Message _CHAT_") != std::string::npos;
    }));
}

// Every phrase is in reach at a glance: arrows show at each end with more that way, and
// their taps bring the last phrase, the refusal, into the band.
TEST_F(ChatRowTest, ArrowsShowWhereMorePhrasesLieAndBringEveryOneIntoReach) {
    chat::ChatRow& row = *chat.ScrollContentsTexts;
    EXPECT_FALSE(row.leftArrow().Shown()) << "nothing lies to the left at first";
    EXPECT_TRUE(row.rightArrow().Shown());
    EXPECT_TRUE(row.rightArrow().Touchable());
    int taps = 0;
    // The cap of 20 ends the loop if the arrow never hides, and the limit of 5 below then fails
    // the test instead of letting it hang.
    while (row.rightArrow().Shown() && taps < 20) {
        const platform::Vec3 at = row.rightArrow().node().WorldPosition();
        h.engine.touch.PointerDown(at);
        h.engine.touch.PointerUp(at);
        // The tap needs some game time to move the row before the arrow is asked again whether it
        // is shown.
        h.Run(0.1f);
        ++taps;
    }
    EXPECT_LE(taps, 5) << "a few taps from the first phrase to the last";
    EXPECT_TRUE(row.buttons().back()->Touchable());
    EXPECT_EQ(row.buttons().back()->node().name(), "Button_CHAT_NO_CHAT_");
    EXPECT_TRUE(row.leftArrow().Shown());
}

class WideChatRowTest : public ChatRowTest {
  protected:
    // The height stays at the default 720, so the extra width alone makes the band longer than
    // both strips.
    WideChatRowTest() : ChatRowTest(8000, 720) {}
};

TEST_F(WideChatRowTest, OnAScreenWiderThanTheRowItIsCentredAndCannotBeMoved) {
    for (chat::ChatRow* row : {chat.ScrollContentsTexts.get(), chat.ScrollContentsEmojies.get()}) {
        ASSERT_LT(row->stripWidth(), row->width());
        // Half the spare room goes on either side: a band of 100 with a strip of 60 gives an
        // offset of 20.
        const float centred = (row->width() - row->stripWidth()) / 2;
        EXPECT_FLOAT_EQ(row->offset(), centred);
        // The row is pushed both ways, left by a direct move and right by a wheel turned up, and
        // must stay put under either.
        row->MoveBy(-3);
        h.engine.touch.Scroll(row->band().WorldPosition(), 0, 2);
        h.Run(0.1f);
        EXPECT_FLOAT_EQ(row->offset(), centred);
        EXPECT_TRUE(row->buttons().front()->Touchable());
        EXPECT_TRUE(row->buttons().back()->Touchable());
        EXPECT_FALSE(row->leftArrow().Shown() || row->rightArrow().Shown()) << "nothing hidden";
    }
}

TEST(ChatButton, InALocalGameTheButtonStaysOut) {
    support::HeadlessGame h({.options = {.autoplay = true, .play = true}});
    h.game.Start();
    ChatManager& chat = h.game.online().chatManager();
    // At most 3600 frames of a sixtieth, one minute of game time, with an early stop at Swapping;
    // the assertion after it tells a timeout from an arrival.
    for (int i = 0; i < 60 * 60 && h.gm.gameState() != GameState::Swapping; ++i) h.Run(1 / 60.f);
    ASSERT_EQ(h.gm.gameState(), GameState::Swapping);
    // These four seconds give a button that was wrongly called in the time to appear before its
    // place is checked.
    h.Run(4);
    const auto& log = h.engine.log.Recent();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.find("TARABEL515: Local game, no chat button") != std::string::npos;
    }));
    // The log line tells that the button was refused; its position proves that it did not move in.
    EXPECT_FLOAT_EQ(chat.ButtonOpenChat.node().localPosition.x, chat.ButtonOutX());
}

}  // namespace
}  // namespace chat_test

// Pictures of the chat to look at: the open panel, an incoming phrase and an incoming emoji,
// on a Spanish and a Japanese table. Written only when TARABEL_CHAT_SHOTS names a folder:
//     TARABEL_CHAT_SHOTS=/tmp/chat build/tests/chat/test_chat --gtest_filter='*Pictures*'
#include <gtest/gtest.h>

#include <cstdlib>

#include "chat_fixture.h"
#include "menus/buttons_manager_main_menu.h"
#include "menus/menus.h"
#include "platform/sdl/offscreen.h"

namespace chat_test {
namespace {

class ChatPictures : public ChatTest {
  protected:
    void Shoot(Side& s, const std::string& name) {
        platform::Engine& e = s.h->engine;
        platform::OffscreenRenderer renderer(e.camera.screenWidth, e.camera.screenHeight,
                                             e.resources, e.log);
        ASSERT_TRUE(renderer.ok());
        renderer.Draw(e);
        EXPECT_TRUE(renderer.SavePng(folder_ + "/" + name + ".png")) << name;
    }
    // Steps until the node has dropped into view and come to rest.
    bool Rested(ChatManager& chat, const platform::Node& node) {
        const bool in = StepUntil([&] { return InView(chat, node); }, 5);
        StepUntil([] { return false; }, 0.8);
        return in;
    }
    std::string folder_;
};

TEST_F(ChatPictures, OfThePanelAPhraseAndAnEmojiInSpanishAndJapanese) {
    const char* folder = std::getenv("TARABEL_CHAT_SHOTS");
    if (!folder) GTEST_SKIP() << "set TARABEL_CHAT_SHOTS to a folder to write the pictures";
    folder_ = folder;
    MeetForChat();
    ASSERT_FALSE(HasFatalFailure());
    // The fixture meets from the main menu without the play press that takes its buttons away.
    for (Side* s : {owner.get(), guest.get()}) s->h->game.menus().mainMenu().HideButtons();
    StepUntil([] { return false; }, 1.5);
    ChatManager& es = ChatOf(*owner);
    ChatManager& ja = ChatOf(*guest);
    Shoot(*owner, "es_button");
    OpenPanel(*owner);
    OpenPanel(*guest);
    ASSERT_FALSE(HasFatalFailure());
    Shoot(*owner, "es_panel");
    Shoot(*guest, "ja_panel");

    Tap(*owner, PhraseButton(es, "_CHAT_WELL_PLAYED_").node());
    Tap(*guest, PhraseButton(ja, "_CHAT_THINKING_").node());
    ASSERT_TRUE(Rested(ja, ja.IncomingBubbleTextMessage)) << guest->Tail();
    ASSERT_TRUE(Rested(es, es.IncomingBubbleTextMessage)) << owner->Tail();
    Shoot(*owner, "es_phrase");
    Shoot(*guest, "ja_phrase");

    StepUntil([] { return false; }, 4);
    OpenPanel(*owner);
    OpenPanel(*guest);
    ASSERT_FALSE(HasFatalFailure());
    Tap(*owner, EmojiButton(es, "EMOJI_HEART").node());
    Tap(*guest, EmojiButton(ja, "EMOJI_LAUGHING").node());
    ASSERT_TRUE(StepUntil([&] { return es.nowShowingEmoji && ja.nowShowingEmoji; }, 5))
        << owner->Tail(80) << "----\n"
        << guest->Tail(80);
    ASSERT_TRUE(Rested(es, *es.nowShowingEmoji) && Rested(ja, *ja.nowShowingEmoji));
    Shoot(*owner, "es_emoji");
    Shoot(*guest, "ja_emoji");
}

}  // namespace
}  // namespace chat_test

#pragma once
// Two games in one process meeting through the real room service, with the chat driven as a
// player drives it: taps and drags through the touch layer at the buttons' places on the
// table, the clock advancing between them.
#include <gtest/gtest.h>

#include <string>

#include "online/chat/chat_manager.h"
#include "online/chat/chat_words.h"
#include "online_fixture.h"
#include "platform/engine.h"
#include "settings/game_settings.h"
#include "settings/language_manager.h"
#include "table/game_manager.h"

namespace chat_test {

using online_test::Side;

inline ChatManager& ChatOf(Side& s) {
    return s.h->game.online().chatManager();
}

inline ui::Button* FindButton(const chat::ChatRow& row, const std::string& name) {
    for (const auto& b : row.buttons()) {
        if (b->node().name() == name) return b.get();
    }
    return nullptr;
}

inline ui::Button& PhraseButton(ChatManager& chat, std::string_view key) {
    ui::Button* b = FindButton(*chat.ScrollContentsTexts, "Button" + std::string(key));
    EXPECT_NE(b, nullptr) << key;
    return *b;
}

inline ui::Button& EmojiButton(ChatManager& chat, std::string_view name) {
    ui::Button* b = FindButton(*chat.ScrollContentsEmojies, "Button_" + std::string(name));
    EXPECT_NE(b, nullptr) << name;
    return *b;
}

// The chat button stands at its rest, or waits beyond the right edge, and is not moving.
inline bool ButtonIn(ChatManager& chat) {
    const platform::Node& b = chat.ButtonOpenChat.node();
    return !b.engine().tweens.IsTweening(b) &&
           std::abs(b.localPosition.x - (chat.worldScreenWidth - chat.ButtonRest())) < 1e-3f;
}
inline bool ButtonOut(ChatManager& chat) {
    const platform::Node& b = chat.ButtonOpenChat.node();
    return !b.engine().tweens.IsTweening(b) &&
           std::abs(b.localPosition.x - chat.ButtonOutX()) < 1e-3f;
}
inline bool PanelUp(ChatManager& chat) {
    const platform::Node& p = chat.DialogBox;
    return chat.PanelOpen() && !p.engine().tweens.IsTweening(p) &&
           std::abs(p.localPosition.y - chat.DialogBoxY) < 1e-3f;
}
inline bool PanelDown(ChatManager& chat) {
    const platform::Node& p = chat.DialogBox;
    return !chat.PanelOpen() && !p.engine().tweens.IsTweening(p) &&
           std::abs(p.localPosition.y - chat.DialogBoxClosedY()) < 1e-3f;
}
// The bubble or an emoji has dropped into view (its rest is lower in the swap phase).
inline bool InView(ChatManager& chat, const platform::Node& node) {
    return node.localPosition.y < chat.worldScreenHeight - 0.5f;
}
// The bubble text without the breaks that fitting it added.
inline std::string BubbleText(ChatManager& chat) {
    std::string text = chat.IncomingTextMessage.text ? chat.IncomingTextMessage.text->text : "";
    std::erase(text, '\n');
    return text;
}
inline std::string WordIn(Side& s, const std::string& key) {
    std::string word = s.h->game.languageManager().GetWord(key);
    std::erase(word, '\n');
    return word;
}

class ChatTest : public online_test::OnlineTest {
  protected:
    // A finger's tap on the node's place.
    void Tap(Side& s, const platform::Node& node) {
        const platform::Vec3 at = node.WorldPosition();
        s.h->engine.touch.PointerDown(at);
        Step();
        s.h->engine.touch.PointerUp(at);
        Step();
    }
    // A finger put down on `from`, moved sideways by dx over a few frames, and lifted.
    void Drag(Side& s, const platform::Node& from, float dx) {
        platform::Vec3 at = from.WorldPosition();
        platform::Touch& touch = s.h->engine.touch;
        touch.PointerDown(at);
        Step();
        for (int i = 0; i < 10; ++i) {
            at.x += dx / 10;
            touch.PointerMove(at);
            Step();
        }
        touch.PointerUp(at);
        Step();
    }
    // Both have met in a code room and the chat button has come in on both tables; the owner
    // reads Spanish and the guest Japanese.
    void MeetForChat() {
        owner->h->game.settings().SetSelectedLanguage("es");
        guest->h->game.settings().SetSelectedLanguage("ja");
        Meet();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(
            StepUntil([&] { return ButtonIn(ChatOf(*owner)) && ButtonIn(ChatOf(*guest)); }, 30));
    }
    void OpenPanel(Side& s) {
        ChatManager& chat = ChatOf(s);
        ASSERT_TRUE(StepUntil([&] { return ButtonIn(chat); }, 10)) << s.Tail();
        Tap(s, chat.ButtonOpenChat.node());
        ASSERT_TRUE(StepUntil([&] { return PanelUp(chat); }, 3)) << s.Tail();
    }
    int LinesWith(Side& s, const std::string& text) {
        int n = 0;
        for (const std::string& line : s.h->engine.log.Recent())
            n += line.find(text) != std::string::npos;
        return n;
    }
};

}  // namespace chat_test

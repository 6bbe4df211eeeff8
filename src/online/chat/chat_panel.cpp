// The chat's nodes: the button on the table, the panel with its two rows, the dimming layer,
// the bubble and the place incoming emojis drop into.
#include <algorithm>
#include <string>

#include "online/chat/chat_manager.h"
#include "online/chat/chat_words.h"
#include "platform/engine.h"
#include "playscreen/play_context.h"
#include "settings/table.h"
#include "table/room.h"

using platform::Node;
using platform::Vec3;

namespace {

// Depths: the button stands with the other edge buttons, over the cards on the table; the
// bubble and emojis over everything on the table; the panel over those, on its dimming layer.
constexpr float kButtonDepth = -30;
constexpr float kIncomingDepth = -38;
constexpr float kBackgroundDepth = -44;
// Smaller z is nearer the viewer, so the panel at -45 draws over its dimming layer at -44, and
// both over the incoming bubble at -38.
constexpr float kPanelDepth = -45;

// Between the centre pile and the player's melds, clear of the exit button.
constexpr float kButtonY = -1.55f;
constexpr float kButtonDiameter = 1.2f;
constexpr float kPanelHeight = 4.4f;
// The panel picture's two dark bands (1520 of its 1600 wide, 250 of its 700 high).
constexpr float kBandWidthShare = 1520.f / 1600.f;
constexpr float kBandHeight = kPanelHeight * 250.f / 700.f;
// The phrase band is centred 1.04 above the panel's middle and the emoji band 0.85 below it. With
// a band height of 1.57 they cover 0.25 to 1.82 and -1.63 to -0.06, so they do not overlap.
constexpr float kPhraseRowY = kPanelHeight * 165.f / 700.f;
constexpr float kEmojiRowY = -kPanelHeight * 135.f / 700.f;
constexpr Vec3 kPhraseButtonSize{2.9f, 0.99f, 0};
// Buttons 2.9 wide at this pitch leave gaps of 0.2; the 16 phrases make a strip of 49.6.
constexpr float kPhrasePitch = 3.1f;
constexpr float kEmojiButtonDiameter = 1.25f;
constexpr float kEmojiPitch = 1.35f;
constexpr Vec3 kBubbleSize{4.2f, 2.2f, 0};

ui::ButtonLook PictureLook(const std::string& picture, Vec3 size, bool round = true) {
    ui::ButtonLook look;
    look.picture = picture;
    look.size = size;
    look.round = round;
    return look;
}

// W is half the table's width, so 0.3 stays free on either side: W = 9 gives a panel of 17.4 and a
// band of 16.53.
float PanelWidth(float W) {
    return 2 * W - 0.6f;
}

}  // namespace

ChatManager::ChatManager(PlayContext& game, Network_Manager& network, ClientToServer& client)
    : game_(game),
      engine_(game.engine()),
      root_(game.engine().root(), "ChatManager"),
      ButtonOpenChat(game, *root_, "ButtonOpenChat",
                     PictureLook("PlayScreen/ButtonChat", {kButtonDiameter, kButtonDiameter, 0})),
      BackgroundPanel(game, *root_, kBackgroundDepth, 0.5f),
      DialogBox(root_->AddChild("DialogBox")),
      IncomingTextPanel(root_->AddChild("IncomingTextPanel")),
      IncomingBubbleTextMessage(IncomingTextPanel.AddChild("IncomingBubbleTextMessage")),
      IncomingTextMessage(IncomingBubbleTextMessage.AddChild("IncomingTextMessage")),
      IncomingEmojiPanel(root_->AddChild("IncomingEmojiPanel")),
      network_(network),
      client_(client) {
    worldScreenWidth = game.room().Width();
    worldScreenHeight = game.room().Height();
    const float W = worldScreenWidth;

    ButtonOpenChat.ScaleNormal = 0.75f;
    ButtonOpenChat.ScalePush = 1;
    ButtonOpenChat.node().localPosition = {ButtonOutX(), kButtonY, kButtonDepth};
    ButtonOpenChat.node().localScale = {0.75f, 0.75f, 1};
    ButtonOpenChat.onClick = [this] { OpenChat(); };

    BackgroundPanel.node().SetAlpha(0);

    const float width = PanelWidth(W);
    DialogBoxY = -worldScreenHeight + kPanelHeight / 2 + 0.25f;
    DialogBox.sprite =
        platform::Sprite{.picture = "Chat/ChatPanel", .size = {width, kPanelHeight, 0}};
    DialogBox.localPosition = {0, DialogBoxClosedY(), kPanelDepth};
    platform::TouchArea panelArea;  // swallows taps on the panel between its buttons
    panelArea.halfExtents = {width / 2, kPanelHeight / 2, 0};
    DialogBox.touch = panelArea;
    ButtonCloseChat = std::make_unique<ui::Button>(
        game, DialogBox, "ButtonCloseChat", PictureLook("Chat/ButtonClose", {0.9f, 0.9f, 0}));
    ButtonCloseChat->node().localPosition = {width / 2 - 0.3f, kPanelHeight / 2 - 0.3f, -0.05f};
    ButtonCloseChat->onClick = [this] { CloseChat(true); };
    BuildRows();
    ListenForEscape();

    // The bubble and the emojis wait above the screen; their panels draw nothing themselves.
    IncomingTextPanel.localPosition = {W - 5.2f, 0, kIncomingDepth};
    IncomingBubbleTextMessage.sprite =
        platform::Sprite{.picture = "Chat/SpeechBubble", .size = kBubbleSize};
    IncomingBubbleTextMessage.localPosition = {0, OffTopY(), 0};
    IncomingTextMessage.localPosition = {0, 0.12f, -0.01f};
    platform::Text words;
    words.color = platform::Color::FromHex(0x2B2420);
    words.bold = true;
    IncomingTextMessage.text = words;
    IncomingEmojiPanel.localPosition = {W - 8.4f, 0, kIncomingDepth};
}

ChatManager::~ChatManager() = default;

void ChatManager::BuildRows() {
    // Room at each end of the band for the row's arrows.
    const float band = PanelWidth(worldScreenWidth) * kBandWidthShare -
                       2 * (chat::ChatRow::kArrowGap + chat::ChatRow::kArrowWidth / 2);
    ScrollContentsTexts = std::make_unique<chat::ChatRow>(game_, DialogBox, "ScrollContentsTexts",
                                                          band, kBandHeight, kPhrasePitch);
    ScrollContentsTexts->band().localPosition = {0, kPhraseRowY, -0.02f};
    for (std::string_view key : chat::kPhraseKeys) {
        ui::ButtonLook look = PictureLook("Chat/PhraseButton", kPhraseButtonSize, false);
        look.label = std::string(key);
        look.labelBox = {2.6f, 0.72f, 0.34f, true};
        look.labelAt = {0, 0.04f, -0.01f};
        ui::Button& b = ScrollContentsTexts->AddButton(
            "Button" + std::string(key), look, [this](ui::Button& b) { SendPreDefText(b); });
        b.label()->SetName(std::string(key));  // the label carries its phrase key
    }
    ScrollContentsEmojies = std::make_unique<chat::ChatRow>(
        game_, DialogBox, "ScrollContentsEmojies", band, kBandHeight, kEmojiPitch);
    ScrollContentsEmojies->band().localPosition = {0, kEmojiRowY, -0.02f};
    for (std::string_view name : chat::kEmojiNames) {
        const ui::ButtonLook look =
            PictureLook("Chat/EmojiButton", {kEmojiButtonDiameter, kEmojiButtonDiameter, 0});
        ui::Button& b = ScrollContentsEmojies->AddButton("Button_" + std::string(name), look,
                                                         [this](ui::Button& b) { SendEmoji(b); });
        Node& picture = b.face().AddChild(std::string(name));
        picture.localPosition = {0, 0, -0.01f};
        const float size = kEmojiButtonDiameter * 0.8f;
        picture.sprite =
            platform::Sprite{.picture = "Chat/" + std::string(name), .size = {size, size, 0}};
    }
}

// Listening anew makes the panel the newest listener: opened over the play screen, it hears
// Escape before the exit button does.
void ChatManager::ListenForEscape() {
    engine_.keys.StopListening(DialogBox);
    engine_.keys.Listen(DialogBox, [this](platform::GameKey key) {
        if (key != platform::GameKey::Escape || !PanelOpen()) return false;
        CloseChat(true);
        return true;
    });
}

void ChatManager::UpdateButtonsText() {
    for (const auto& button : ScrollContentsTexts->buttons()) {
        // The key is read from the label's name because its text may be a translation by now.
        if (button->label()) button->SetLabel(button->label()->name());
    }
}

// --- places ---

float ChatManager::DialogBoxClosedY() const {
    return -worldScreenHeight - kPanelHeight;
}

float ChatManager::DialogBoxSentY() const {
    return worldScreenHeight + kPanelHeight;
}

float ChatManager::OffTopY() const {
    // The bubble's centre waits 3.2 above the top edge, so its lower edge is 2.1 clear of the
    // screen; the smaller emoji fits too.
    return worldScreenHeight + kBubbleSize.y + 1;
}

float ChatManager::ButtonRest() const {
    return game_.table().SCREEN_TYPE == felt::Table::ScreenType::Tablet ? 2.f : 3.f;
}

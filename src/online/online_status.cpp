#include "online/online_status.h"

#include "online/connecting_screen.h"
#include "platform/engine.h"
#include "playscreen/play_context.h"
#include "table/room.h"
#include "ui/fitted_text.h"

using platform::Ease;

namespace {

constexpr float kDepth = -45;
constexpr float kNameDepth = -40;
constexpr float kRow = 1.7f;  // the light's height above the table's middle
// The veil lies over every touchable thing of the play screen; the notice over the veil.
constexpr float kBlockerDepth = -56;
constexpr float kNoticeDepth = -57;
constexpr float kVeil = 0.25f;
constexpr float kNoticeRow = 0.85f;
const platform::Color kCream = platform::Color::FromHex(0xFBF6E9);

}  // namespace

OnlineStatus::OnlineStatus(PlayContext& game)
    : game_(game),
      owner_(game.engine().root(), "OnlineStatus"),
      status_(owner_->AddChild("connectionStatusImage")),
      name_(owner_->AddChild("remotePlayerUserName")),
      notice_(owner_->AddChild("ConnectionNotice")),
      blocker_(game, *owner_, kBlockerDepth, kVeil) {
    status_.sprite = platform::Sprite{
        .picture = "Online/StatusLight", .size = {0.9f, 0.9f, 0}, .visible = false};
    name_.text =
        platform::Text{.text = "", .height = 0.42f, .align = platform::HAlign::Left, .bold = true};
    const float W = game.room().Width();
    status_.localPosition = {W + 1, kRow, kDepth};
    name_.localPosition = {W + 1, 1.8f, kNameDepth};
    // On the menus' dark plate, in cream, as the game's other notices; under the light, clear
    // of the centre of the table.
    notice_.sprite =
        platform::Sprite{.picture = "PlayScreen/PileCounterCapsule", .size = {W - 3.2f, 0.95f, 0}};
    platform::Node& text = notice_.AddChild("Text");
    text.localPosition = {0, 0, -0.01f};
    text.text = platform::Text{.text = "", .color = kCream, .bold = true};
    notice_.localPosition = {W * 0.5f + 0.3f, kNoticeRow, kNoticeDepth};
    notice_.SetActive(false);
}

void OnlineStatus::MoveConnectionStatusImageToXpos(const std::string& remoteName) {
    platform::Tweens& tweens = game_.engine().tweens;
    const float W = game_.room().Width();
    tweens.Kill(status_);
    status_.sprite->visible = true;
    // A deal that begins while a connection is down shows it so.
    status_.sprite->tint = Away() ? ConnectingScreen::kYellow : ConnectingScreen::kGreen;
    status_.localScale = {0.5f, 0.5f, 1};
    status_.localPosition = {W + 1, kRow, kDepth};
    tweens.LocalMove(status_, {W * 0.5f, kRow, kDepth}, 1).SetEase(Ease::OutSine);
    tweens.Kill(name_);
    name_.text->text = remoteName;
    name_.localPosition = {W + 1, 1.8f, kNameDepth};
    tweens.LocalMove(name_, {W * 0.5f + 0.5f, 1.65f, kNameDepth}, 1.5f).SetEase(Ease::OutSine);
}

void OnlineStatus::ShowOpponentGone() {
    ClearAway();
    platform::Tweens& tweens = game_.engine().tweens;
    tweens.Kill(status_);
    status_.sprite->visible = true;
    status_.SetAlpha(0);
    fade_ = tweens.Fade(status_, 1, 0.5f);
    tweens.ColorTo(status_, ConnectingScreen::kRed, 1);
    // Three pulses: up to full size and back, 0.2 s a leg.
    status_.localScale = {0.5f, 0.5f, 1};
    for (int i = 0; i < 3; ++i) {
        tweens.Scale(status_, 1, 0.2f).SetEase(Ease::OutQuad).SetDelay(0.4f * float(i));
        tweens.Scale(status_, 0.5f, 0.2f).SetEase(Ease::OutQuad).SetDelay(0.4f * float(i) + 0.2f);
    }
}

void OnlineStatus::HideStatusImage(float delay) {
    ClearAway();
    platform::Tweens& tweens = game_.engine().tweens;
    // The red and the pulse play on, so the player sees the opponent went; the fade-in gives
    // way to the fade-out when that begins.
    tweens.DelayedCall(status_, delay, [this] {
        fade_.Kill();
        fade_ = game_.engine().tweens.Fade(status_, 0, 1).OnComplete([this] {
            status_.sprite->visible = false;
        });
    });
    remotePlayerUserNameOutsideScreenRight();
}

void OnlineStatus::remotePlayerUserNameOutsideScreenRight() {
    game_.engine()
        .tweens.LocalMove(name_, {game_.room().Width() + 1, 1.8f, kNameDepth}, 1)
        .SetEase(Ease::OutSine);
}

void OnlineStatus::ShowReconnecting(bool down, const std::string& text) {
    const bool wasAway = Away();
    reconnecting_ = down;
    reconnectingText_ = text;
    ShowConnections(wasAway);
}

void OnlineStatus::ShowOpponentAway(bool down, const std::string& text) {
    const bool wasAway = Away();
    opponentAway_ = down;
    waitingText_ = text;
    ShowConnections(wasAway);
}

void OnlineStatus::ShowConnections(bool wasAway) {
    // At once: a device that dropped may not run a frame until it is back.
    if (Away() != wasAway) {
        status_.sprite->tint = Away() ? ConnectingScreen::kYellow : ConnectingScreen::kGreen;
    }
    blocker_.Block(Away());
    notice_.SetActive(Away());
    if (!Away()) return;
    platform::Node& words = *notice_.Find("Text");
    const float width = notice_.sprite->size.x - 0.8f;
    ui::SetFittedText(words, reconnecting_ ? reconnectingText_ : waitingText_,
                      {width, 0.85f, 0.4f, true});
}

void OnlineStatus::ClearAway() {
    reconnecting_ = opponentAway_ = false;
    notice_.SetActive(false);
    blocker_.Block(false);
}

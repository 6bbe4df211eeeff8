#include "online/online_status.h"

#include "online/connecting_screen.h"
#include "platform/engine.h"
#include "playscreen/play_context.h"
#include "table/room.h"

using platform::Ease;

namespace {

constexpr float kDepth = -45;
constexpr float kNameDepth = -40;
constexpr float kRow = 1.7f;  // the light's height above the table's middle

}  // namespace

OnlineStatus::OnlineStatus(PlayContext& game)
    : game_(game),
      owner_(game.engine().root(), "OnlineStatus"),
      status_(owner_->AddChild("connectionStatusImage")),
      name_(owner_->AddChild("remotePlayerUserName")) {
    status_.sprite = platform::Sprite{
        .picture = "Online/StatusLight", .size = {0.9f, 0.9f, 0}, .visible = false};
    name_.text =
        platform::Text{.text = "", .height = 0.42f, .align = platform::HAlign::Left, .bold = true};
    const float W = game.room().Width();
    status_.localPosition = {W + 1, kRow, kDepth};
    name_.localPosition = {W + 1, 1.8f, kNameDepth};
}

void OnlineStatus::MoveConnectionStatusImageToXpos(const std::string& remoteName) {
    platform::Tweens& tweens = game_.engine().tweens;
    const float W = game_.room().Width();
    tweens.Kill(status_);
    status_.sprite->visible = true;
    status_.sprite->tint = ConnectingScreen::kGreen;
    status_.localScale = {0.5f, 0.5f, 1};
    status_.localPosition = {W + 1, kRow, kDepth};
    tweens.LocalMove(status_, {W * 0.5f, kRow, kDepth}, 1).SetEase(Ease::OutSine);
    tweens.Kill(name_);
    name_.text->text = remoteName;
    name_.localPosition = {W + 1, 1.8f, kNameDepth};
    tweens.LocalMove(name_, {W * 0.5f + 0.5f, 1.65f, kNameDepth}, 1.5f).SetEase(Ease::OutSine);
}

void OnlineStatus::ShowOpponentGone() {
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

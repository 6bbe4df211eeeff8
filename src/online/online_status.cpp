#include "online/online_status.h"

#include <algorithm>
#include <limits>

#include "online/connecting_screen.h"
#include "platform/engine.h"
#include "playscreen/play_context.h"
#include "settings/scene_manager.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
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
constexpr float kPlateHeight = 1.1f;
constexpr float kWidest = 6.4f;
constexpr float kPlateMargin = 0.4f;  // from the plate's ends to its words
constexpr float kEdgeGap = 0.15f;     // from the plate to the screen's edges and the hand's
// Narrower than this, the opponent's hand cannot carry the plate: it goes to the middle.
constexpr float kNarrowest = 3.6f;
constexpr float kLeftNoticeFor = 5;  // seconds the opponent-left notice stands
const platform::Color kCream = platform::Color::FromHex(0xFBF6E9);

}  // namespace

OnlineStatus::OnlineStatus(PlayContext& game)
    : game_(game),
      owner_(game.engine().root(), "OnlineStatus"),
      status_(owner_->AddChild("connectionStatusImage")),
      name_(owner_->AddChild("remotePlayerUserName")),
      notice_(MakePlate(*owner_, "ConnectionNotice")),
      blocker_(game, *owner_, kBlockerDepth, kVeil) {
    status_.sprite = platform::Sprite{
        .picture = "Online/StatusLight", .size = {0.9f, 0.9f, 0}, .visible = false};
    name_.text =
        platform::Text{.text = "", .height = 0.42f, .align = platform::HAlign::Left, .bold = true};
    const float W = game.room().Width();
    status_.localPosition = {W + 1, kRow, kDepth};
    name_.localPosition = {W + 1, 1.8f, kNameDepth};
    notice_.SetActive(false);
}

// On the menus' dark plate, in cream, as the game's other notices.
platform::Node& OnlineStatus::MakePlate(platform::Node& parent, const std::string& name) {
    platform::Node& plate = parent.AddChild(name);
    plate.sprite = platform::Sprite{.picture = "PlayScreen/PileCounterCapsule",
                                    .size = {kWidest, kPlateHeight, 0}};
    platform::Node& text = plate.AddChild("Text");
    text.localPosition = {0, 0, -0.01f};
    text.text = platform::Text{.text = "", .color = kCream, .bold = true};
    plate.localPosition.z = kNoticeDepth;
    return plate;
}

void OnlineStatus::PlacePlate(platform::Node& plate, const std::string& text) {
    const float W = game_.room().Width();
    const float widest = std::min(kWidest, 2 * W - 2 * kEdgeGap);
    // The span of the opponent's cards, while every one of them shows its back.
    float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
    bool backs = true;
    for (const Card* card : game_.dealer().EnemyHand->CardsList) {
        backs = backs && card->Facing == CardFacing::Down;
        const platform::Vec3 at = card->node().WorldPosition();
        const float half = Card::kWidth * std::abs(card->node().LossyScale().x) / 2;
        left = std::min(left, at.x - half);
        right = std::max(right, at.x + half);
    }
    left = std::max(left, -W + kEdgeGap);
    right = std::min(right, W - kEdgeGap);
    float width = widest, x = 0, y = 0;
    if (backs && right - left - 2 * kEdgeGap >= kNarrowest) {
        width = std::min(widest, right - left - 2 * kEdgeGap);
        x = (left + right) / 2;
        y = game_.dealer().EnemyHand->node().WorldPosition().y;
    }
    plate.sprite->size.x = width;
    plate.localPosition.x = x;
    plate.localPosition.y = y;
    ui::SetFittedText(*plate.Find("Text"), text,
                      {width - 2 * kPlateMargin, kPlateHeight - 0.15f, 0.42f, true});
}

void OnlineStatus::ShowOpponentLeft(const std::string& text) {
    if (platform::Node* old = leftNotice()) old->Destroy();
    // It goes with the screen: a player who leaves the table at once does not take it along.
    platform::Node& plate = MakePlate(game_.engine().sceneRoot(), "OpponentLeftNotice");
    PlacePlate(plate, text);
    left_ = &plate;
    leftScene_ = game_.scenes().LoadCount();
    platform::Tweens& tweens = game_.engine().tweens;
    tweens.DelayedCall(plate, kLeftNoticeFor, [this, &plate] {
        for (platform::Node* n : {&plate, plate.Find("Text")}) {
            game_.engine().tweens.Fade(*n, 0, 0.5f).OnComplete([&plate] {
                plate.SetActive(false);
            });
        }
    });
}

platform::Node* OnlineStatus::leftNotice() {
    if (!left_ || leftScene_ != game_.scenes().LoadCount() || !left_->active()) return nullptr;
    return left_;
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
    blocker_.Block(reconnecting_);
    notice_.SetActive(Away());
    if (!Away()) return;
    PlacePlate(notice_, reconnecting_ ? reconnectingText_ : waitingText_);
}

void OnlineStatus::ClearAway() {
    reconnecting_ = opponentAway_ = false;
    notice_.SetActive(false);
    blocker_.Block(false);
}

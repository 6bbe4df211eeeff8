#include "playscreen/undo_meld.h"

#include "platform/engine.h"
#include "playscreen/buttons_manager_playing.h"
#include "playscreen/play_context.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/game_manager.h"
#include "table/online_link.h"
#include "table/vocabulary.h"

using platform::Ease;

namespace {

constexpr float kParkedX = 23;
// In front of every card lying on the table, behind a held one.
constexpr float kDepth = -27;
constexpr float kSize = 1.1f;
// The button rests at this scale, its picture and touch circle sized up to match: a duck scales
// it "to 0.75" as its pause, and it must come back looking as it left.
constexpr float kRestScale = 0.75f;
constexpr float kLocalSize = kSize / kRestScale;

bool Incomplete(const CardSlot* meld) {
    return meld && IsIncompleteMeld(*meld);
}

// The meld of one or two cards on the side of `meld` that the button should stand by,
// `preferred` first; none when every meld of that side is empty or complete.
CardSlot* IncompleteMeldBeside(const Dealer& dealer, const CardSlot& meld, CardSlot* preferred) {
    const Side& side = dealer.side(IsPlayerMeld(meld.SlotType) ? SideId::Player : SideId::Enemy);
    if (Incomplete(preferred) && side.IsMeld(preferred)) return preferred;
    return side.FirstIncompleteMeld();
}

}  // namespace

// --- MeldButton ---

MeldButton::MeldButton(PlayContext& game, const std::string& name, const std::string& picture,
                       std::function<void()> onClick)
    : engine_(game.engine()),
      holder_(game.engine().root().AddChild(name)),
      holderLife_(holder_.LifeToken()) {
    holder_.localPosition = {kParkedX, 0, kDepth};
    button_ = &holder_.AddChild("Button");
    button_->localScale = {kRestScale, kRestScale, 1};
    button_->sprite = platform::Sprite{.picture = picture, .size = {kLocalSize, kLocalSize, 0}};
    platform::TouchArea touch;
    touch.shape = platform::TouchArea::Shape::Circle;
    touch.radius = kLocalSize / 2;
    touch.onClick = std::move(onClick);
    button_->touch = touch;
    Park();
}

MeldButton::~MeldButton() {
    if (!holderLife_.expired()) holder_.Destroy();
}

float MeldButton::ShownY(const CardSlot& meld) {
    return IsPlayerMeld(meld.SlotType) ? -1.1f : 1.1f;
}

float MeldButton::LeavingY(const CardSlot& meld) {
    return IsPlayerMeld(meld.SlotType) ? -3.42f : 3.42f;
}

// A new motion replaces whatever the button was doing, so the end of an earlier slide never
// parks a button that has just come out again.
void MeldButton::StopMoving() {
    engine_.tweens.Kill(holder_);
    engine_.tweens.Kill(*button_);
}

void MeldButton::ResetRotation() {
    button_->localEuler = {0, 0, 0};
}

void MeldButton::PopBeside(CardSlot& meld, bool same) {
    StopMoving();
    const platform::Vec3 at = meld.node().WorldPosition();
    if (same) {
        engine_.tweens.MoveX(holder_, at.x, 0.75f).SetDelay(0.333f).SetEase(Ease::OutExpo);
    } else {
        button_->sprite->visible = true;
        holder_.localPosition.x = at.x;
        holder_.localPosition.y = at.y;
        button_->localPosition.y = 0;
    }
    engine_.tweens.LocalMoveY(*button_, ShownY(meld), 0.75f)
        .SetEase(Ease::OutBack)
        .OnComplete([this] { button_->touch->enabled = true; });
}

void MeldButton::SlideAway(CardSlot& meld) {
    StopMoving();
    const float x = meld.node().WorldPosition().x;
    engine_.tweens.MoveX(holder_, x, 0.65f).SetDelay(0.333f).SetEase(Ease::OutExpo);
    engine_.tweens.LocalMoveY(*button_, LeavingY(meld), 0.75f)
        .SetEase(Ease::InBack)
        .OnComplete([this] { Park(); });
}

void MeldButton::ClickAway(CardSlot& meld, std::function<void()> then) {
    StopMoving();
    engine_.tweens.LocalRotate(*button_, {0, 0, -150}, 0.333f).SetEase(Ease::InBack);
    engine_.tweens.LocalMoveY(*button_, LeavingY(meld), 0.25f)
        .SetEase(Ease::InBack)
        .OnComplete([this, then = std::move(then)] {
            Park();
            then();
        });
}

void MeldButton::Duck(CardSlot& meld, std::function<void()> then) {
    StopMoving();
    button_->touch->enabled = false;
    engine_.tweens.LocalMoveY(*button_, LeavingY(meld), 0.25f)
        .SetEase(Ease::OutBack)
        .OnComplete([this] { button_->sprite->visible = false; });
    engine_.tweens.Scale(*button_, kRestScale, 2.5f).OnComplete([this, then = std::move(then)] {
        button_->sprite->visible = true;
        then();
    });
}

void MeldButton::Park() {
    button_->sprite->visible = false;
    button_->touch->enabled = false;
    button_->localPosition.y = 0;
    holder_.localPosition.x = kParkedX;
    holder_.localPosition.y = 0;
}

void MeldButton::ParkAtOnce() {
    StopMoving();
    Park();
}

bool MeldButton::Visible() const {
    return button_->sprite->visible;
}

bool MeldButton::TouchEnabled() const {
    return button_->touch->enabled;
}

// --- UndoMeld ---

UndoMeld::UndoMeld(PlayContext& game)
    : game_(game), button_(game, "UndoMeld", "PlayScreen/ButtonUndo", [this] { OnClick(false); }) {
    watch_.Add(game_.events().Subscribe<MeldOffered>(
        [this](const MeldOffered& e) { PopForMeld(*e.slot); }));
}

UndoMeld::~UndoMeld() = default;

void UndoMeld::PopForMeld(CardSlot& meld) {
    const Dealer& dealer = game_.dealer();
    if (dealer.EnemyIsAI && game_.gameManager().gameState() == GameState::EnemysTurn) return;
    game_.buttonsManagerPlaying().MoveExitButtonOutOfTheScreen();
    button_.ResetRotation();
    // A complete meld is not offered for undo, but a card laid on one must not take the undo
    // away from a meld the side has started and not completed: without it the side could
    // neither finish its turn nor take the meld back.
    CardSlot* offer = Incomplete(&meld) ? &meld : IncompleteMeldBeside(dealer, meld, currentMeld);
    if (!offer) {
        Hide();
        return;
    }
    button_.PopBeside(*offer, offer == currentMeld);
    currentMeld = offer;
}

void UndoMeld::Hide() {
    if (currentMeld) button_.SlideAway(*currentMeld);
    currentMeld = nullptr;
    game_.buttonsManagerPlaying().ShowExitButtonForUndoMeld();
}

void UndoMeld::OnSceneStart() {
    Hide();
    button_.ParkAtOnce();
}

void UndoMeld::Duck() {
    if (!currentMeld) return;
    button_.Duck(*currentMeld, [this] {
        if (currentMeld) PopForMeld(*currentMeld);
    });
}

void UndoMeld::OnClick(bool online) {
    // Only an undo made on this device during an online game is reported.
    if (!game_.gameManager().IsOnline()) online = true;
    game_.buttonsManagerPlaying().ShowExitButtonForUndoMeld();
    if (!currentMeld) return;
    OnlineLink* link = game_.gameManager().onlineLink;
    if (!online && link) link->ReportMeldUndo();
    button_.ClickAway(*currentMeld, [this, online] {
        CardSlot* meld = currentMeld;
        currentMeld = nullptr;
        Dealer& dealer = game_.dealer();
        dealer.UndoMeld(meld, online);
        // Another meld the side left incomplete is offered next.
        if (CardSlot* next = IncompleteMeldBeside(dealer, *meld, nullptr)) PopForMeld(*next);
    });
}

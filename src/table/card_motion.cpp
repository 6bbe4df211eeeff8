// The card's own small animations: shadow, flip, flight home, shake and hint pulses.
#include "platform/engine.h"
#include "settings/sound_manager.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/table_context.h"

using platform::Ease;
using platform::Vec3;

namespace {
constexpr float kShadowDepth = 0.02f;
}

void Card::CastShadow(bool cast) {
    KeepShadowBehind();
    auto& tweens = engine_.tweens;
    if (cast) {
        tweens.Scale(*shadow_, Vec3{ShadowLiftScale, ShadowLiftScale, 1}, 0.2f)
            .SetEase(Ease::OutBack);
        tweens.Fade(*shadow_, 0.75f, 0.2f).SetEase(Ease::OutBack);
    } else {
        tweens.Scale(*shadow_, Vec3{ShadowRestScale, ShadowRestScale, 1}, 0.2f)
            .SetEase(Ease::InOutSine);
        tweens.Fade(*shadow_, 1, 0.2f).SetEase(Ease::InOutSine);
    }
}

// The face looks at the viewer when the card's local +z (into the table) points away.
bool Card::FacesViewer() const {
    return node_.WorldMatrix().TransformVector(Vec3{0, 0, 1}).z > 0;
}

// The shadow is a child, so it would swing in front of a card turned over (by a flip or by
// the rotation of the place it lies in); it is kept behind whichever side shows.
void Card::KeepShadowBehind() {
    shadow_->localPosition.z = FacesViewer() ? kShadowDepth : -kShadowDepth;
}

// Every card runs this every frame, and the full world matrix is the costly part of a frame
// of play; most frames nothing has turned, so it is skipped then.
void Card::KeepShadowBehindWhenTurned() {
    const platform::Node* parent = node_.parent();
    const TurnKey key{node_.localEuler, node_.localScale,
                      parent ? parent->WorldEuler() : platform::Vec3{},
                      parent ? parent->LossyScale() : platform::Vec3{1, 1, 1}};
    if (key == lastTurn_) return;
    lastTurn_ = key;
    KeepShadowBehind();
}

void Card::Flip(CardFacing end_facing, float delay, bool and_down, float half_way_scale,
                float end_scale) {
    if (Facing == end_facing) return;
    Facing = end_facing;
    if (half_way_scale <= 0) half_way_scale = LiftScale;
    if (end_scale <= 0) end_scale = RestScale;

    auto& tweens = engine_.tweens;
    tweens.Kill(node_, true);
    const Vec3 e = node_.WorldEuler();
    const float y = end_facing == CardFacing::Up ? 0.f : 180.f;
    // The z-angle is negated so the card keeps its apparent tilt once turned.
    flip_ = tweens.Rotate(node_, Vec3{e.x, y, -e.z}, FlipDuration)
                .SetDelay(delay)
                .SetEase(Ease::InOutSine);
    const float s = and_down ? end_scale : half_way_scale;
    flipEndScale_ = {s, s, 1};
    const float half = FlipDuration / 2;
    tweens.Scale(node_, Vec3{half_way_scale, half_way_scale, 1}, half)
        .SetDelay(delay)
        .SetEase(Ease::InSine);
    if (and_down) {
        tweens.Scale(node_, Vec3{end_scale, end_scale, 1}, half)
            .SetDelay(delay + half)
            .SetEase(Ease::OutSine);
    }
}

float Card::ReturnCardToWhereItWas() {
    CardSlot* slot = parentSlot;
    if (!slot) return 0;
    const CardState remembered = _state;
    SetState(CardState::Disabled);
    auto& tweens = engine_.tweens;
    tweens.Kill(node_);

    const float duration = slot->ReturnSpeed *
                           platform::Distance(node_.WorldPosition(), slot->node().WorldPosition()) /
                           5;
    game_.sound().PlayAudioWithDelay(Audio::WhistleOut, 0);
    tweens.Move(node_, SavedPosition, duration).SetEase(slot->EaseStack);
    tweens.Rotate(node_, SavedRotation, duration).SetEase(slot->EaseStack);
    tweens.Scale(node_, SavedScale, duration)
        .SetEase(slot->EaseStack)
        .OnComplete([this, remembered] { SetState(remembered); });
    return duration;
}

void Card::Shake() {
    node_.localScale = {RestScale, RestScale, 1};
    engine_.tweens.ShakeScale(node_, 0.25f, 0.5f, 7, 50, true);
}

void Card::Hint(float speed, int times) {
    const int pulses = times == 2 ? 2 : 3;
    // Stopping a flip half-way would leave the card showing its back while it counts as face
    // up: the pulses wait for the turn to end (a later hint replaces an earlier waiting one).
    if (flip_.IsActive()) {
        flip_.OnComplete([this, speed, pulses, s = flipEndScale_] { Pulse(speed, pulses, s); });
        return;
    }
    engine_.tweens.Kill(node_);
    Pulse(speed, pulses, node_.localScale);
}

void Card::Pulse(float speed, int pulses, Vec3 s) {
    auto& tweens = engine_.tweens;
    for (int i = 0; i < pulses; ++i) {
        const float start = 2 * speed * i;
        tweens.Scale(node_, Vec3{1.2f * s.x, 1.2f * s.y, 1}, speed)
            .SetDelay(start)
            .SetEase(Ease::OutBack);
        tweens.Scale(node_, Vec3{s.x, s.y, 1}, speed)
            .SetDelay(start + speed)
            .SetEase(Ease::InOutSine);
    }
}

// The hand cursor: where it parks and hovers, how long it flies, its touches, the card-moving
// gesture with its wag and double tap, the forced drop and the take-over animation.
#include <algorithm>
#include <string>

#include "ai/ai.h"
#include "platform/engine.h"
#include "settings/sound_manager.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/game_manager.h"
#include "table/room.h"
#include "table/table_context.h"

using platform::Ease;
using platform::Vec3;

namespace {

constexpr float kLiftDelay = 0.333f;
constexpr float kDoneDelay = 0.333f;
constexpr float kShortestCarry = 0.5f;
constexpr float kDip = 3.33f;

const char* MeldName(MeldBy by) {
    switch (by) {
        case MeldBy::Suit:
            return "Suit";
        case MeldBy::Rank:
            return "Rank";
        case MeldBy::NA:
            break;
    }
    return "NA";
}

}  // namespace

// --- geometry ---

Vec3 Ai::CursorOutsideScreen_Position(float offset_x, float offset_y) const {
    const Vec3 c = Cursor->WorldPosition();
    const float h = game_.room().Height();
    const float y = AI_PLAYING_SIDE == AiSide::ENEMY ? h + 1.5f : -1.5f - h;
    return {c.x + offset_x, y + offset_y, c.z};
}

float Ai::CursorOutsideScreen_Time() const {
    return platform::Distance(Cursor->WorldPosition(), CursorOutsideScreen_Position(0, 0)) /
           CursorSpeedFactor;
}

Vec3 Ai::CursorOutsideScreenfromPosition_Position(Vec3 fromPosition, float offset_x,
                                                  float offset_y) const {
    const Vec3 park = CursorOutsideScreen_Position(0, 0);
    return {fromPosition.x + offset_x, park.y + offset_y, park.z};
}

Vec3 Ai::CursorOverPosition_Position(Vec3 toPosition, float offset_x, float offset_y) const {
    return {toPosition.x + offset_x, toPosition.y + offset_y, Cursor->WorldPosition().z};
}

float Ai::CursorToPosition_Time(Vec3 toPosition) const {
    return platform::Distance(Cursor->WorldPosition(),
                              CursorOverPosition_Position(toPosition, 0, 0)) /
           CursorSpeedFactor;
}

bool Ai::CursorBeyondOwnEdge() const {
    const float y = Cursor->WorldPosition().y;
    const float h = game_.room().Height();
    return AI_PLAYING_SIDE == AiSide::ENEMY ? y > h : y < -h;
}

// --- touches ---

void Ai::CursorDown() {
    Cursor->sprite->picture = HandDown;
}
void Ai::CursorUp() {
    Cursor->sprite->picture = HandUp;
}

void Ai::TouchAnimation(float spped, bool double_touch) {
    CursorDown();
    engine_.tweens.DelayedCall(*Cursor, spped, [this] { CursorUp(); });
    if (double_touch) {
        engine_.tweens.DelayedCall(*Cursor, 2 * spped, [this] { CursorDown(); });
        engine_.tweens.DelayedCall(*Cursor, 3 * spped, [this] { CursorUp(); });
    }
}

// --- the card-moving gesture ---

float Ai::MoveCardTo(Card* card, CardSlot* slot, bool idle_when_done, bool no_no_no,
                     bool this_one) {
    if (!card || !slot) {
        // Nothing to carry: the chain ends as the gesture would have ended it.
        if (idle_when_done) SetAiState(AiState::Idle);
        return 0;
    }
    const float s = SideSign();
    const CardSlot* from = card->parentSlot;
    const CardSlotType fromType = from ? from->SlotType : CardSlotType::None;
    const Vec3 cardPosition = card->node().WorldPosition();

    const bool offered = fromType == CardSlotType::Pile || fromType == CardSlotType::Center;
    const Vec3 approach =
        CursorOverPosition_Position(cardPosition, 0, no_no_no && offered ? s * 1.2f : 0);
    const Vec3 end =
        CursorOverPosition_Position(slot->node().WorldPosition(), s * -0.25f, s * 0.55f);
    const float approachTime = CursorToPosition_Time(approach);
    const float carryTime =
        std::max(platform::Distance(approach, end) / CursorSpeedFactor, kShortestCarry);

    Carrying carry;
    carry.end = end;
    carry.time = carryTime;
    carry.idleWhenDone = idle_when_done;
    if (fromType == CardSlotType::Pile && slot->SlotType == CardSlotType::Center) {
        carry.horizontal = Ease::InOutBack;
    }
    // From the own row into an own meld the card dips towards the middle of the table, so it
    // does not sweep across the hand.
    if ((from == OwnHand() || IsOwnMeld(from)) && IsOwnMeld(slot)) {
        carry.dip = -s * kDip;
        carry.firstHalf = Ease::OutCirc;
        carry.secondHalf = Ease::InCirc;
    }

    engine_.tweens.Move(*Cursor, approach, approachTime)
        .SetEase(Ease::OutQuad)
        .OnComplete([this, card, slot, carry, no_no_no, this_one] {
            float extraWait = 0;
            if (no_no_no) {
                NoNoNoThenGrip(card);
                extraWait = 0.8f;
            } else if (this_one) {
                TouchAnimation(0.15f, true);
                engine_.tweens.DelayedCall(node_, 0.75f, [this, card] { Grip(card); });
                extraWait = 1;
            } else {
                Grip(card);
            }
            engine_.tweens.DelayedCall(node_, extraWait + kLiftDelay,
                                       [this, card, slot, carry] { Carry(card, slot, carry); });
        });
    return approachTime + kLiftDelay + carryTime + slot->AddSpeed + 0.01f + kDoneDelay;
}

void Ai::NoNoNoThenGrip(Card* card) {
    Cursor->SetParent(*Pivot);
    platform::Tweens& tweens = engine_.tweens;
    tweens.LocalRotate(*Pivot, {0, 0, -10}, 0.125f).SetEase(Ease::InSine);
    // Four swings out and back, ending where they began.
    tweens.LocalRotate(*Pivot, {0, 0, 20}, 0.125f)
        .SetEase(Ease::InOutSine)
        .SetLoops(4, platform::LoopType::Yoyo)
        .SetDelay(0.125f);
    tweens.LocalRotate(*Pivot, {0, 0, 0}, 0.125f).SetEase(Ease::OutSine).SetDelay(0.625f);
    tweens.DelayedCall(*Pivot, 0.75f, [this, card] {
        Cursor->SetParent(engine_.root());
        Grip(card);
    });
}

void Ai::Grip(Card* card) {
    CursorDown();
    card->OnCardPickup();
    if (card->parentSlot == OwnHand() && IsOwnTurn()) {
        engine_.tweens.DelayedCall(node_, 0.333f,
                                   [card] { card->Flip(CardFacing::Up, 0, false, 0, 0); });
    }
    card->SetState(CardState::Disabled);
    HoldingCard = card;
}

void Ai::Carry(Card* card, CardSlot* slot, const Carrying& carry) {
    card->CastShadow(true);
    platform::Tweens& tweens = engine_.tweens;
    const float half = (carry.time - 0.01f) / 2;
    tweens.MoveY(*Cursor, carry.end.y + carry.dip, half).SetEase(carry.firstHalf);
    tweens.MoveY(*Cursor, carry.end.y, half).SetEase(carry.secondHalf).SetDelay(half);
    const bool idle_when_done = carry.idleWhenDone;
    tweens.MoveX(*Cursor, carry.end.x, carry.time)
        .SetEase(carry.horizontal)
        .OnComplete([this, card, slot, idle_when_done] {
            // The card is dropped where the hand is now, not where the last frame left it.
            Update();
            CursorUp();
            HoldingCard = nullptr;
            const CardSlot* before = card->parentSlot;
            card->OnCardDrop(MoveOrigin::Computer);
            // Only a drop the table refused is forced: one it took may already have moved on
            // with a split of the meld, and forcing it back would break both melds.
            const bool taken = TakenByTable(*card, before, *slot);
            engine_.tweens.DelayedCall(node_, 0.1f, [this, card, slot, taken] {
                if (!taken && card->parentSlot != slot) Ahuevo(*card, *slot);
            });
            engine_.tweens.DelayedCall(node_, kDoneDelay, [this, idle_when_done] {
                if (idle_when_done) SetAiState(AiState::Idle);
            });
        });
}

// --- the forced drop ---

bool Ai::TakenByTable(const Card& card, const CardSlot* before, const CardSlot& target) {
    const CardSlot* now = card.parentSlot;
    if (now == &target) return true;
    if (!now || now == before || !IsMeld(target.SlotType) || !IsMeld(now->SlotType)) return false;
    // Cut off the target meld into another meld of the same side.
    return IsPlayerMeld(now->SlotType) == IsPlayerMeld(target.SlotType);
}

void Ai::Ahuevo(Card& card, CardSlot& slot) {
    engine_.log.Line("TARABEL515: ************************  A HUEVO!");
    // The carried card missed its place (the row moved under it): it is laid there all the
    // same, through the one apply, so the turn passes and a completed side wins as usual.
    game_.dealer().ForceMove(card, slot, MoveOrigin::Computer);
    engine_.log.Line(std::string("TARABEL515: ************************ ") +
                     MeldName(slot.cardInSlotMeldBy));
    if (slot.Count() == 2 && IsOwnMeld(&slot)) {
        CardSlot* meld = &slot;
        engine_.tweens.DelayedCall(node_, slot.AddSpeed, [this, meld] {
            meld->SettleMeldKindFromFirstTwo();
            engine_.log.Line(std::string("TARABEL515: ************************ ") +
                             MeldName(meld->cardInSlotMeldBy));
        });
    }
}

// --- the take-over ---

void Ai::OnlinePlayerToLocalAiAnimation() {
    TakeOverAnimation(true);
}

void Ai::TakeOverAnimation(bool hideGoodGameBubble) {
    Cursor->sprite->picture = HumanHandUp;
    const Vec3 status = ConnectionStatusImagePosition();
    Cursor->SetWorldPosition(CursorOutsideScreenfromPosition_Position(status, 0, 0));
    const Vec3 over = CursorOverPosition_Position(status, 0, 1.1f);
    engine_.tweens.Move(*Cursor, over, CursorToPosition_Time(over))
        .SetEase(Ease::OutSine)
        .OnComplete([this, hideGoodGameBubble] {
            // Seven changes 0.1 s apart, the first 1 s after arrival, ending on the
            // computer's hand.
            for (int i = 0; i < 7; ++i) {
                const std::string picture = i % 2 == 0 ? HandUp : HumanHandUp;
                engine_.tweens.DelayedCall(*Cursor, 1 + 0.1f * float(i),
                                           [this, picture] { Cursor->sprite->picture = picture; });
            }
            engine_.tweens.DelayedCall(*Cursor, 1.6f + 1.5f, [this, hideGoodGameBubble] {
                engine_.tweens
                    .Move(*Cursor, CursorOutsideScreen_Position(0, 0), CursorOutsideScreen_Time())
                    .SetEase(Ease::InOutSine);
                if (hideGoodGameBubble) HideGoodGameByeMessageBubble(0.5f);
            });
        });
}

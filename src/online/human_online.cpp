/*
 * Plays the other device's moves on this table as a visible hand that fetches, carries and drops
 * each card. Moves and actions enter two queues, and polling routines take the next one once the
 * hand is free, the opponent is not being waited for and the table is dealt. MoveCardTo then runs
 * a chain of tweens ending in the card's normal drop, and a move that drop did not lay is handed
 * to the dealer to be laid anyway. HumanHandIsBusy and HoldingCard keep moves from overlapping,
 * while the two move counters keep actions in order with the moves around them.
 */
#include "online/human_online.h"

#include <algorithm>

#include "platform/engine.h"
#include "playscreen/play_context.h"
#include "settings/sound_manager.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/game_manager.h"
#include "table/room.h"

using platform::Ease;
using platform::Vec3;

namespace {

constexpr float kLook = 0.25f;  // how often a queue loop looks for a free hand
constexpr float kLiftPause = 0.333f;
constexpr float kDropPause = 0.333f;
constexpr float kShortestCarry = 0.5f;
constexpr float kDip = -3.33f;
constexpr float kThrowBackDelay = 0.7f;
constexpr float kForceAfter = 0.125f;
constexpr float kCursorZ = -46;
constexpr Vec3 kCursorSize{1.2f, 1.68f, 0};
// Held card's place relative to the hand. Its z is not used, because Update keeps the card's own
// depth.
constexpr Vec3 kHeldOffset{0.2f, -0.45f, 0};

// Null gives false in both slot tests, so a card that lies in no slot needs no separate check.
bool IsEnemyMeld(const CardSlot* s) {
    return s &&
           (s->SlotType == CardSlotType::EnemyMeld1 || s->SlotType == CardSlotType::EnemyMeld2 ||
            s->SlotType == CardSlotType::EnemyMeld3);
}
bool IsPlayerMeldSlot(const CardSlot* s) {
    return s &&
           (s->SlotType == CardSlotType::PlayerMeld1 || s->SlotType == CardSlotType::PlayerMeld2 ||
            s->SlotType == CardSlotType::PlayerMeld3);
}

const char* MeldName(MeldBy by) {
    return by == MeldBy::Suit ? "Suit" : by == MeldBy::Rank ? "Rank" : "NA";
}

}  // namespace

HumanOnline::HumanOnline(PlayContext& game)
    : game_(game),
      engine_(game.engine()),
      owner_(game.engine().root(), "HumanOnline"),
      node_(*owner_) {
    Cursor = &node_.AddChild("HumanOnlineCursor");
    Cursor->sprite = platform::Sprite{.picture = HandUp, .size = kCursorSize};
    Cursor->localEuler = {0, 0, 180};
    Cursor->localPosition = {0, AboveScreen(), kCursorZ};
    Pivot = &node_.AddChild("HumanOnlinePivot");
    for (platform::Node** dummy : {&UnMeldDummy, &rejectCardDummy}) {
        *dummy = &node_.AddChild(dummy == &UnMeldDummy ? "UnMeldDummy" : "rejectCardDummy");
        (*dummy)->sprite = platform::Sprite{
            .picture = dummy == &UnMeldDummy ? "PlayScreen/PopUpUndo" : "PlayScreen/PopUpReject",
            .size = {0.9f, 0.9f, 0},
            .visible = false};
        (*dummy)->localPosition = {0, AboveScreen(), kCursorZ + 1};
    }
    engine_.OnFrame(node_, [this](float) { Update(); });
    // The drop in MoveCardTo clears lastLaid_ just before and reads it just after, which is how it
    // learns whether the table accepted the move. Local moves are filtered out so that they cannot
    // pass for that answer.
    watch_.Add(game.events().Subscribe<MoveApplied>([this](const MoveApplied& e) {
        if (e.origin == MoveOrigin::Remote) lastLaid_ = e;
    }));
}

HumanOnline::~HumanOnline() = default;

// The parking height must stay above Height(), because MoveCardTo recognises a parked hand by that
// test: with a height of 10 the hand parks at 11.5.
float HumanOnline::AboveScreen() const {
    return game_.room().Height() + 1.5f;
}

// Constant speed, so time follows distance: 5 units at a CursorSpeedFactor of 10 take 0.5 s. The
// factor must not be zero.
float HumanOnline::TimeTo(Vec3 point) const {
    return platform::Distance(Cursor->WorldPosition(), point) / CursorSpeedFactor;
}

void HumanOnline::Update() {
    const Vec3 c = Cursor->WorldPosition();
    if (HoldingCard) {
        const Vec3 card = HoldingCard->node().WorldPosition();
        HoldingCard->node().SetWorldPosition({c.x + kHeldOffset.x, c.y + kHeldOffset.y, card.z});
    }
    // The pivot trails one unit above the hand only while both share a parent; once it is attached
    // elsewhere it is left alone.
    if (Pivot->parent() == Cursor->parent()) Pivot->SetWorldPosition({c.x, c.y + 1, c.z});
}

// --- the queue ---

void HumanOnline::QueueCardMove(Card* card, CardSlot* slot) {
    if (!card || !slot) return;
    // A card already in that slot has nothing to play, so it is logged and neither the queue nor
    // the counter changes.
    if (card->parentSlot == slot) {
        engine_.log.Line("TARABEL515: +++++++++++++++++++++++++++++ ECHO " + card->node().name());
        return;
    }
    CardQueue.emplace_back(card, slot);
    ++movesQueued_;
    engine_.log.Line("TARABEL515: +++++++++++++++++++++++++++++ CARD ADDED TO QUEUE " +
                     card->node().name());
    // Each queued entry starts its own loop, so several may poll at once. They cannot start two
    // moves together, since MoveCardTo sets HumanHandIsBusy before the loop gives up control.
    engine_.routines.Start(node_, QueueLoop());
}

void HumanOnline::QueueAction(std::function<void()> action, std::function<bool()> ready) {
    if (Idle() && !Waiting && TableDealt() && (!ready || ready())) {
        action();
        return;
    }
    // The stamp is the number of moves queued so far. With 3 queued and 1 started, the action is
    // stamped 3 and waits until movesStarted_ reaches 3, while a move queued later stays behind
    // it.
    actions_.push_back({movesQueued_, std::move(ready), std::move(action)});
    engine_.routines.Start(node_, QueueLoop());
}

platform::Routine HumanOnline::QueueLoop() {
    for (;;) {
        co_await platform::Seconds{kLook};
        if (HumanHandIsBusy || HoldingCard || Waiting || !TableDealt()) continue;
        // An action waits for the moves that came before it.
        if (!actions_.empty() && actions_.front().afterMoves <= movesStarted_) {
            // An action whose turn has come but which is not ready also holds back the moves
            // behind it, so the order is kept.
            if (actions_.front().ready && !actions_.front().ready()) continue;
            // Taken off the queue before it runs, so it is no longer at the front if it queues
            // more work itself.
            Action next = std::move(actions_.front());
            actions_.pop_front();
            next.action();
            continue;
        }
        // Leaving here strands no action: with no moves left, movesStarted_ equals movesQueued_,
        // so a remaining action would have been handled above.
        if (CardQueue.empty()) co_return;
        auto [card, slot] = CardQueue.front();
        CardQueue.pop_front();
        // Counts starts, not landings. An action stamped with this move still waits for it to
        // finish, because the busy check comes first.
        ++movesStarted_;
        engine_.log.Line("TARABEL515: -------------------------------- CARD REMOVED FROM QUEUE " +
                         card->node().name());
        MoveCardTo(card, slot, true);
    }
}

// A move of the other device's new game may come before this table is dealt (that device
// started sooner, this one was away, or its play scene has not opened yet): it waits for the
// deal.
bool HumanOnline::TableDealt() const {
    switch (game_.gameManager().gameState()) {
        case GameState::Idle:
        case GameState::GameRematch:
        case GameState::ShuffleCards:
        case GameState::Dealing:
            return false;
        // A state not listed above counts as dealt, so a new state that precedes the deal has to
        // be added to the list.
        default:
            return true;
    }
}

void HumanOnline::ResetForNewGame() {
    // Abort comes first to kill the running tweens and return a held card. Those tweens would have
    // freed the hand, so the busy flag is cleared by hand below. The counters are reset together
    // with the queues, as old stamps mean nothing against new counts.
    Abort();
    engine_.routines.Stop(node_);
    CardQueue.clear();
    actions_.clear();
    movesQueued_ = movesStarted_ = 0;
    HumanHandIsBusy = false;
}

// --- one move ---

float HumanOnline::MoveCardTo(Card* card, CardSlot* slot, bool idle_when_done) {
    HumanHandIsBusy = true;
    // Remembered now, because the drop changes the card's parentSlot while later steps still need
    // the origin.
    CardSlot* from = card->parentSlot;
    const bool throwBack = IsEnemyMeld(from) && IsPlayerMeldSlot(slot);
    float startDelay = 0;
    if (throwBack) {
        engine_.log.Line(std::string("TARABEL515: REJECT SOUND = ") + Name(from->SlotType) +
                         " --> " + Name(slot->SlotType));
        game_.sound().PlayAudioWithDelay(Audio::Reflect, 0);
        HintRejectCard(from->node().WorldPosition());
        startDelay = kThrowBackDelay;
    }
    // These moves are not animated: the hand is freed at once and 0 is returned, so the loop can
    // go on to the next entry.
    if ((IsEnemyMeld(from) &&
         (slot->SlotType == CardSlotType::Pile || slot->SlotType == CardSlotType::Center)) ||
        slot->CardExist(*card)) {
        HumanHandIsBusy = false;
        return 0;
    }
    // A parked hand is first shifted sideways to stand over the card, so it comes straight down.
    // This must precede the reach time below, which is measured from the hand's position.
    if (Cursor->WorldPosition().y > game_.room().Height()) {
        Cursor->SetWorldPosition(
            {card->node().WorldPosition().x, AboveScreen(), Cursor->WorldPosition().z});
    }
    const float z = Cursor->WorldPosition().z;
    const Vec3 cardAt = card->node().WorldPosition();
    const Vec3 start{cardAt.x, cardAt.y, z};
    const Vec3 slotAt = slot->node().WorldPosition();
    // The hand stops beside the slot to make up for the held offset. For a slot at (2, 3) it stops
    // at (1.75, 3.55), which puts the card at (1.95, 3.10), almost on the slot.
    const Vec3 end{slotAt.x - 0.25f, slotAt.y + 0.55f, z};
    // Short trips are slowed to stay visible: 3 units at speed 10 would take 0.3 s and are raised
    // to 0.5 s.
    const float carry =
        std::max(platform::Distance(start, end) / CursorSpeedFactor, kShortestCarry);
    const float reach = TimeTo(start);
    const Ease sideways =
        from && from->SlotType == CardSlotType::Pile && slot->SlotType == CardSlotType::Center
            ? Ease::InOutBack
            : Ease::InOutSine;
    // Cards going to an enemy meld from the enemy hand or another enemy meld swing 3.33 below the
    // target height and come back up; others reach that height halfway and hold it.
    const bool dips = (from == game_.dealer().EnemyHand || IsEnemyMeld(from)) && IsEnemyMeld(slot);
    const float dip = dips ? kDip : 0;
    const Ease firstLeg = dips ? Ease::OutCirc : Ease::Linear;
    const Ease secondLeg = dips ? Ease::InCirc : Ease::Linear;

    engine_.tweens.DelayedCall(node_, startDelay, [=, this] {
        engine_.tweens.Move(*Cursor, start, reach).SetEase(Ease::OutQuad).OnComplete([=, this] {
            CursorDown();
            card->OnCardPickup();
            if (card->parentSlot == game_.dealer().EnemyHand &&
                game_.gameManager().gameState() == GameState::EnemysTurn) {
                engine_.tweens.DelayedCall(node_, 0.333f,
                                           [card] { card->Flip(CardFacing::Up, 0, false, 0, 0); });
            }
            card->SetState(CardState::Disabled);
            HoldingCard = card;
            engine_.tweens.DelayedCall(node_, kLiftPause * WaitMultiplier, [=, this] {
                card->CastShadow(true);
                // The two vertical legs end just before the sideways move, whose completion drops
                // the card. A carry of 0.5 s gives legs of 0.245 s, done at 0.49 s, so the height
                // is final at the drop.
                const float leg = (carry - 0.01f) / 2;
                engine_.tweens.MoveY(*Cursor, end.y + dip, leg).SetEase(firstLeg);
                engine_.tweens.MoveY(*Cursor, end.y, leg).SetEase(secondLeg).SetDelay(leg);
                engine_.tweens.MoveX(*Cursor, end.x, carry).SetEase(sideways).OnComplete([=, this] {
                    Update();  // the card is dropped where the hand is now
                    CursorUp();
                    HoldingCard = nullptr;
                    // Cleared so that an earlier report of the same card and slot type cannot be
                    // taken for this drop's result.
                    lastLaid_ = {};
                    card->OnCardDrop(MoveOrigin::Remote);
                    const bool laid = lastLaid_.card == card && lastLaid_.to == slot->SlotType;
                    engine_.tweens.DelayedCall(node_, kForceAfter, [=, this] {
                        // Either sign is enough: the drop reported the move, or the card lies in
                        // the slot by now. The first still holds if the card has moved on during
                        // the short delay.
                        if (laid || card->parentSlot == slot) return;
                        // A thrown-back card is no forcing move: the turn comes back once.
                        if (throwBack) {
                            game_.dealer().TakeThrownBack(*card, *slot);
                        } else {
                            Ahuevo(*card, *slot);
                        }
                    });
                    engine_.tweens.DelayedCall(node_, kDropPause * WaitMultiplier, [=, this] {
                        // Without idle_when_done the hand stays busy and in place, and the caller
                        // has to release it.
                        if (idle_when_done) {
                            HumanHandIsBusy = false;
                            OnIdle();
                        }
                        if (!throwBack) return;
                        engine_.log.Line(std::string("TARABEL515: REJECT CARD DIRECTION = ") +
                                         Name(from->SlotType) + " --> " + Name(slot->SlotType));
                    });
                });
            });
        });
    });
    return kDropPause + slot->AddSpeed + reach + kLiftPause + carry + 0.01f;
}

void HumanOnline::Ahuevo(Card& card, CardSlot& slot) {
    engine_.log.Line("TARABEL515: ************************  A HUEVO!");
    // The other device made this move: it is laid here through the one apply even where this
    // table would have refused it (logged), so both tables stay alike.
    game_.dealer().ForceMove(card, slot, MoveOrigin::Remote);
    engine_.log.Line(std::string("TARABEL515: ************************ ") +
                     MeldName(slot.cardInSlotMeldBy));
    // The second card decides what kind of meld this is. Settling waits for the slot's AddSpeed
    // and counts again, since a card may have left in between.
    if (slot.Count() == 2 && IsEnemyMeld(&slot)) {
        CardSlot* meld = &slot;
        engine_.tweens.DelayedCall(node_, slot.AddSpeed, [this, meld] {
            if (meld->Count() < 2) return;
            meld->SettleMeldKindFromFirstTwo();
            engine_.log.Line(std::string("TARABEL515: ************************ ") +
                             MeldName(meld->cardInSlotMeldBy));
        });
    }
}

// --- the hand and the pop-ups ---

void HumanOnline::OnIdle() {
    HoldingCard = nullptr;
    const Vec3 c = Cursor->WorldPosition();
    const Vec3 above{c.x, AboveScreen(), c.z};
    engine_.tweens.Move(*Cursor, above, TimeTo(above)).SetEase(Ease::InOutSine);
}

void HumanOnline::CursorUp() {
    Cursor->sprite->picture = HandUp;
}

void HumanOnline::CursorDown() {
    Cursor->sprite->picture = HandDown;
}

void HumanOnline::PopUp(platform::Node& dummy, Vec3 position, float legTime) {
    // Stops an earlier run of the same pop-up, whose ending would otherwise hide this one midway.
    engine_.tweens.Kill(dummy);
    dummy.sprite->visible = true;
    dummy.SetWorldPosition({position.x, position.y, dummy.WorldPosition().z});
    // World heights are used as local ones here, which agree only while the parent node stays
    // unshifted and unscaled in y. With a leg of 0.333 s the rise, pause and fall take about 0.77
    // s.
    engine_.tweens.LocalMoveY(dummy, position.y + 0.6f, legTime)
        .SetEase(Ease::OutBack)
        .OnComplete([this, &dummy, position, legTime] {
            engine_.tweens.LocalMoveY(dummy, position.y, legTime)
                .SetEase(Ease::InBack)
                .SetDelay(0.1f)
                .OnComplete([this, &dummy, position] {
                    dummy.sprite->visible = false;
                    dummy.SetWorldPosition({position.x, AboveScreen(), dummy.WorldPosition().z});
                });
        });
}

void HumanOnline::HintRejectCard(Vec3 position) {
    PopUp(*rejectCardDummy, position, 0.333f);
}

void HumanOnline::HintUnMeld(Vec3 position) {
    PopUp(*UnMeldDummy, position, 0.125f);
}

void HumanOnline::Abort() {
    // Delayed calls belong to node_ and the carrying to the cursor, so both are killed, or a
    // pending drop could still fire. The queues and HumanHandIsBusy are left as they are;
    // ResetForNewGame clears those.
    engine_.tweens.Kill(node_);
    engine_.tweens.Kill(*Cursor);
    if (HoldingCard) {
        // A card let go mid-air falls back to its place.
        Card* card = HoldingCard;
        // Let go before the card is added back, so that Update no longer pulls it along with the
        // hand.
        HoldingCard = nullptr;
        if (card->parentSlot) card->parentSlot->AddCard(card);
    }
    // Has to follow the kills above, which would otherwise stop the hand's way out too.
    OnIdle();
}

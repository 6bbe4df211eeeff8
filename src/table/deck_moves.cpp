// Moving the whole deck into a slot (at once or one card after another), the online shared
// stock order, and the three shuffles with their timings.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

#include "platform/engine.h"
#include "settings/sound_manager.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/deck.h"
#include "table/game_manager.h"
#include "table/online_link.h"
#include "table/room.h"
#include "table/table_context.h"
#include "table/table_events.h"

using platform::Ease;
using platform::Vec3;

namespace {

// Half the time of one jump of the jumping shuffle.
constexpr float kHalfJump = 0.075f;

}  // namespace

// Here the lists come fresh from SortCardsInZ, so a card that changes depth as it is added cannot
// disturb the order being walked.
void Deck::AddAll(CardSlot& slot, const std::vector<Card*>& cards) {
    for (Card* card : cards) slot.AddCard(card);
}

// Slot type, card order and online state are read when the move runs, not when it is asked for, so
// a stack still being built at the call is taken as it lies once the delay is over. A delay of
// zero or less runs it inside the call.
void Deck::MoveDeck(CardSlot* slot, float delay) {
    SlotRef ref = slot;
    auto move = [this, ref] {
        CardSlot* target = ref;
        if (!target) return;
        if (target->SlotType == CardSlotType::Ready) {
            game_.sound().PlayAudioWithDelay(Audio::DeckDrop3, target->AddSpeed);
        } else if (target->SlotType == CardSlotType::Pile) {
            game_.sound().PlayAudioWithDelay(Audio::DeckDrop2, target->AddSpeed);
        }
        // Only a Pile slot in an online game takes the shared order; there the order left by the
        // local shuffle is ignored.
        if (!game_.gameManager().IsOnline() || target->SlotType != CardSlotType::Pile) {
            // The farthest card first, so the stack keeps its order.
            AddAll(*target, SortCardsInZ());
        } else {
            MoveOntoPileOnline(ref);
        }
    };
    if (delay <= 0) {
        move();
    } else {
        engine_.tweens.DelayedCall(node_, delay, move);
    }
}

// Accepts only a permutation of 0 to numberOfCards - 1: with 40 cards, 40 values in range and
// without a repeat name each card exactly once. No link, or an order still empty, counts as not
// ready.
bool Deck::SharedOrderReady() const {
    const OnlineLink* link = game_.gameManager().onlineLink;
    if (!link) return false;
    const std::vector<int32_t> order = link->shuffledOnlineCards();
    if (int32_t(order.size()) != numberOfCards) return false;
    std::vector<bool> seen(order.size(), false);
    for (int32_t value : order) {
        // The range tests come first because they keep the look-up in seen within bounds.
        if (value < 0 || value >= numberOfCards || seen[size_t(value)]) return false;
        seen[size_t(value)] = true;
    }
    return true;
}

// Both devices build the stock in the room owner's order, so both deal the same cards. Until
// that order is here the deck stays busy (no deal starts) rather than deal another order.
void Deck::MoveOntoPileOnline(SlotRef pile) {
    if (!SharedOrderReady()) {
        engine_.log.Line(
            "TARABEL515-ONLINE: Deck is waiting for the Shuffled Card order of the Online Room");
        // Set before the routine starts, so that a shuffle ending meanwhile finds it in
        // EndBusyAfterShuffle and leaves the deck busy.
        waitingForSharedOrder_ = true;
        deckIsBusy = true;
        engine_.routines.Start(node_, WaitForSharedOrder(pile));
        return;
    }
    const std::vector<int32_t> order = game_.gameManager().onlineLink->shuffledOnlineCards();
    engine_.log.Line(
        fmt::format("TARABEL515-ONLINE: Deck is using Shuffled Card on Online Room : {}",
                    fmt::join(order, ",")));
    CardSlot* target = pile;
    if (!target) return;
    // The values are card ids less one: value 0 is card 1, value 39 is card 40.
    for (int32_t value : order) target->AddCard(GetCardWithID(value + 1));
}

platform::Routine Deck::WaitForSharedOrder(SlotRef pile) {
    co_await platform::WaitUntil{
        [this] { return SharedOrderReady() || !game_.gameManager().IsOnline(); }};
    waitingForSharedOrder_ = false;
    if (CardSlot* target = pile) {
        // The wait can end for either reason, so the order is tested again; a complete one is used
        // even if the game has just become local.
        if (SharedOrderReady()) {
            MoveOntoPileOnline(pile);
        } else {
            // The game became local while waiting: this device's own order serves.
            AddAll(*target, SortCardsInZ());
        }
    }
    // The later of the shuffle's end and the order's arrival frees the deck. If the shuffle ended
    // first, EndBusyAfterShuffle left it to this line; if it is still running, its end will do it.
    if (shuffleEnded_) deckIsBusy = false;
}

void Deck::EndBusyAfterShuffle() {
    shuffleEnded_ = true;
    if (!waitingForSharedOrder_) deckIsBusy = false;
}

// Leaves the busy state alone: ShuffleJumping and ShufflePro still move cards after this stack is
// built, and end it by their own timers.
void Deck::StackDeck(CardSlot* slot, float delay, bool shuffled) {
    Stack(slot, delay, shuffled, false);
}

// The random order is drawn when the delay is over, not at the call; unshuffled means creation
// order.
void Deck::Stack(SlotRef slot, float delay, bool shuffled, bool endsBusy) {
    auto stack = [this, slot, shuffled, endsBusy] {
        if (!slot) return;
        engine_.routines.Start(
            node_, StackRoutine(slot, shuffled ? ShuffledCardsList() : CardsList, endsBusy));
    };
    if (delay <= 0) {
        stack();
    } else {
        engine_.tweens.DelayedCall(node_, delay, stack);
    }
}

// The first card goes at once and a pause precedes each later one, so 40 cards take 39 x 0.025 =
// 0.975 s to hand over. The list is taken by value because the routine outlives its caller.
platform::Routine Deck::StackRoutine(SlotRef slot, std::vector<Card*> cards, bool endsBusy) {
    for (size_t i = 0; i < cards.size(); ++i) {
        if (i > 0) co_await platform::Seconds{CardStackDelay};
        // Looked up again after each pause; if the slot has gone, the remaining cards stay where
        // they are.
        CardSlot* target = slot;
        if (!target) break;
        target->AddCard(cards[i]);
    }
    if (!endsBusy) co_return;
    // The list lives in this routine's frame, as long as the wait.
    const std::vector<Card*>* stacked = &cards;
    co_await platform::WaitUntil{[this, stacked] {
        return std::none_of(stacked->begin(), stacked->end(),
                            [this](Card* c) { return engine_.tweens.IsTweening(c->node()); });
    }};
    EndBusyAfterShuffle();
}

// Without the show of the other two, but the deck is still busy until the stock is built: the
// phase machine must not deal from it before its last card has landed.
void Deck::ShufflePile(CardSlot* Pile) {
    deckIsBusy = true;
    // A true left from the last shuffle would let WaitForSharedOrder free the deck in the middle
    // of this one.
    shuffleEnded_ = false;
    FaceDown();
    SlotRef pile = Pile;
    engine_.tweens.DelayedCall(node_, 0.5f, [this, pile] { Stack(pile, 0.001f, true, true); });
}

// The card swells and shrinks in 2 x 0.075 = 0.15 s while its move takes 0.5 s; the next jump
// starts when the move completes. With jumps = 2 that makes two moves, about 1 s.
void Deck::JumpCard(Card& card, int jumps) {
    auto& tweens = engine_.tweens;
    auto& random = engine_.random;
    platform::Node& n = card.node();
    const float lift = random.Range(1.25f, 2);
    tweens.Scale(n, Vec3{lift, lift, 1}, kHalfJump).SetEase(Ease::InSine);
    // The delay equals the length of the swelling, so the two scale tweens follow each other
    // instead of overlapping.
    tweens.Scale(n, Vec3{card.RestScale, card.RestScale, 1}, kHalfJump)
        .SetDelay(kHalfJump)
        .SetEase(Ease::OutSine);
    const Vec3 deck = node_.WorldEuler();
    const float turn = random.Range(-180, 180);
    tweens.Rotate(n, Vec3{deck.x, 180, deck.z + turn}, kHalfJump)
        .SetDelay(kHalfJump)
        .SetEase(Ease::OutSine);
    const screen::Room& room = game_.room();
    const float x = random.Range(-room.WorldScreenWidth, room.WorldScreenWidth);
    const float y = random.Range(-room.WorldScreenHeight, room.WorldScreenHeight);
    platform::Tween move = tweens.Move(n, Vec3{x, y, n.WorldPosition().z}, 0.5f);
    move.SetEase(Ease::InOutSine);
    if (jumps > 1) move.OnComplete([this, &card, jumps] { JumpCard(card, jumps - 1); });
}

// Seconds after r: jumps from 0.05 to about 1.05, stacking from 1.3 to 2.275, DeckShuffled at 3.3,
// the move to Pile at 3.63, busy ends at 4.15. Changing one time means checking the others.
void Deck::ShuffleJumping(float delay, CardSlot* ShuffledPile, CardSlot* Pile) {
    deckIsBusy = true;
    shuffleEnded_ = false;
    game_.room().DisableGravity();
    DisableDeck();
    const float r = FaceDownRandom() + delay;
    ShuffledPile->SlotType = CardSlotType::Pile;

    auto& tweens = engine_.tweens;
    tweens.DelayedCall(node_, r + 0.05f, [this] {
        game_.sound().PlayAudioWithDelay(Audio::CardPile, 1.65f);
        for (Card* card : ShuffledCardsList()) JumpCard(*card, 2);
    });
    StackDeck(ShuffledPile, r + 4 * kHalfJump + 1, true);
    tweens.DelayedCall(node_, r + 3.3f, [this] {
        game_.events().Publish(DeckShuffled{});
        // 3.3 + 0.85 falls after the move at 3.63, so a missing online order has already set its
        // waiting flag by then.
        engine_.tweens.DelayedCall(node_, 0.85f, [this] { EndBusyAfterShuffle(); });
    });
    MoveDeck(Pile, r + 4 * kHalfJump + 3.33f);
}

// Seconds after r + delay: stacking from 0 to 0.975, the cut at 1.85, merging from 2.35 to 2.825,
// the move to Pile at 3.6, DeckShuffled at 3.683, busy ends at 4.016.
void Deck::ShufflePro(float delay, CardSlot* Lefthand, CardSlot* RightHand, CardSlot* ShuffledPile,
                      CardSlot* Pile) {
    deckIsBusy = true;
    shuffleEnded_ = false;
    DisableDeck();
    const float r = FaceDownRandom();

    ShuffledPile->SlotType = CardSlotType::Pile;
    // This half turn lasts for the gathering and the cut; the step that starts the merge takes the
    // same 180 back.
    ShuffledPile->node().localEuler.z += 180;
    ShuffledPile->AddSpeed = 0.1f;
    StackDeck(ShuffledPile, r + delay, true);
    game_.sound().PlayAudioWithDelay(Audio::DeckCollection, 1);

    SlotRef left = Lefthand, right = RightHand, gathered = ShuffledPile, pile = Pile;
    auto& tweens = engine_.tweens;
    tweens.DelayedCall(node_, r + delay + 1.85f, [this, left, right, gathered, pile] {
        CutDeckInTwo_Animation(gathered, left, right, 0);
        engine_.tweens.DelayedCall(node_, 0.5f, [this, left, right, gathered, pile] {
            if (CardSlot* shuffled = gathered) {
                shuffled->node().localEuler.z -= 180;
                shuffled->SlotType = CardSlotType::Ready;
                shuffled->AddSpeed = 0.3f;
            }
            engine_.routines.Start(node_, MergeRoutine(left, right, gathered));
            MoveDeck(pile, 1.25f);
            engine_.tweens.DelayedCall(node_, 1.333f, [this] {
                game_.events().Publish(DeckShuffled{});
                engine_.tweens.DelayedCall(node_, 0.333f, [this] { EndBusyAfterShuffle(); });
            });
        });
    });
}

// The gathered deck is cut: its bottom card to the left hand, the next to the right, and so
// on for the whole deck.
void Deck::CutDeckInTwo_Animation(CardSlot* ShuffledPile, CardSlot* Lefthand, CardSlot* RightHand,
                                  float delay) {
    SlotRef gathered = ShuffledPile, left = Lefthand, right = RightHand;
    auto cut = [this, gathered, left, right] {
        CardSlot* from = gathered;
        CardSlot* l = left;
        CardSlot* r = right;
        if (!from || !l || !r) return;
        // Counted before the loop because the slot empties as it runs: 40 cards give 20 pairs, and
        // an odd last card would stay behind.
        const int32_t pairs = from->Count() / 2;
        for (int32_t i = 0; i < pairs; ++i) {
            l->AddCard(from->BottomCard());
            r->AddCard(from->BottomCard());
        }
        game_.sound().PlayAudioWithDelay(Audio::DeckSpread, 0.25f);
    };
    if (delay <= 0) {
        cut();
    } else {
        engine_.tweens.DelayedCall(node_, delay, cut);
    }
}

// The two halves fall back together, one card from each hand at a time.
platform::Routine Deck::MergeRoutine(SlotRef Lefthand, SlotRef RightHand, SlotRef ShuffledPile) {
    // Two cards a round: 40 cards take 20 rounds with 19 pauses, 0.475 s. Each round needs a card
    // in both hands, so the cut must have dealt them equal halves of the deck.
    for (size_t i = 0; i < CardsList.size(); i += 2) {
        if (i > 0) co_await platform::Seconds{CardStackDelay};
        CardSlot* left = Lefthand;
        CardSlot* right = RightHand;
        CardSlot* gathered = ShuffledPile;
        if (!left || !right || !gathered) co_return;
        gathered->AddCard(left->BottomCard());
        gathered->AddCard(right->BottomCard());
    }
}

// Where an added card goes and how it travels there, by slot type, and the layouts of a whole
// hand, meld or revealed stock. Jitters come from the game's random source.
#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "settings/table.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/deck.h"
#include "table/game_manager.h"
#include "table/table_context.h"
#include "table/table_events.h"

using platform::Ease;
using platform::Vec3;

namespace {

// Gap between the two swap cards' centres and the swap slot's centre.
constexpr float kSwapHalfGap = 1.21f;
// Duration of a whole-hand or meld re-layout.
constexpr float kSpreadSeconds = 0.333f;
// Depth above everything that an arc passes through.
constexpr float kArcDepth = -20;
// A thrown card's tilt, at most, in degrees.
constexpr float kTrashTilt = 15;
// Turns degrees into radians for std::cos and std::sin: 15 degrees become about 0.262. Angles
// handed to the nodes stay in degrees.
constexpr float kDegrees = 3.14159265f / 180;

// Start offset and step that centre `count` cards over `width`.
void SpreadSteps(int count, float width, float& start, float& step) {
    // Four cards over a width of 6 get a step of 2 and a start of -3, so they lie at -3, -1, 1 and
    // 3. With one card or none both values are 0, which avoids dividing by zero and leaves a lone
    // card on the slot's centre.
    step = count > 1 ? width / float(count - 1) : 0;
    start = count > 1 ? -step * float(count - 1) / 2 : 0;
}

}  // namespace

// Writes only the card's target node; the card itself moves when PlainMove or ArcMove reads that
// target. The three offset members must therefore be up to date before this is called.
void CardSlot::SetTargetPosition(Card& card) {
    platform::Node& target = card.TargetTransform();
    const Vec3 slot = node_.WorldPosition();
    const Vec3 euler = node_.WorldEuler();
    if (Sloppy) {
        const float a = engine_.random.Range(-0.075f, 0.075f);
        const float b = engine_.random.Range(-0.075f, 0.075f);
        target.SetWorldPosition(slot + Vec3{_cardOffsetX + a, _cardOffsetY + b, _cardOffsetZ});
        target.SetWorldEuler({euler.x, euler.y, euler.z + engine_.random.Range(-2, 2)});
    } else {
        // An x offset that is not a number leaves the target's old position alone, while its
        // rotation and scale are still refreshed below.
        if (!std::isnan(_cardOffsetX)) {
            target.SetWorldPosition(slot + Vec3{_cardOffsetX, _cardOffsetY, _cardOffsetZ});
        }
        target.SetWorldEuler(euler);
    }
    target.localScale = node_.localScale;
}

// Rotation and scale come from the card's target, but the position is the caller's, so the flight
// may end somewhere other than the target, as it does for the centre. The three tweens share
// AddSpeed and end together.
void CardSlot::PlainMove(Card& card, Vec3 position) {
    platform::Node& target = card.TargetTransform();
    auto& tweens = engine_.tweens;
    tweens.Rotate(card.node(), target.WorldEuler(), AddSpeed).SetEase(EaseStack);
    tweens.Scale(card.node(), target.localScale, AddSpeed).SetEase(EaseStack);
    tweens.Move(card.node(), position, AddSpeed).SetEase(EaseStack);
}

// Up over everything to half-way, then down onto the target, growing a little on the way.
void CardSlot::ArcMove(Card& card) {
    platform::Node& target = card.TargetTransform();
    auto& tweens = engine_.tweens;
    const Vec3 from = card.node().WorldPosition();
    const Vec3 to = target.WorldPosition();
    // Each leg takes half of AddSpeed and the second is delayed by the same half, so the legs
    // follow one another without overlapping: with 0.5 seconds, 0.25 out and 0.25 back. The total
    // must stay AddSpeed, because the landing calls in PlaceCard wait exactly that long.
    const float half = AddSpeed / 2;
    // The half-way point averages x and y only. Its depth is the absolute world depth kArcDepth,
    // whatever the depths of the two ends.
    tweens.Move(card.node(), Vec3{(from.x + to.x) / 2, (from.y + to.y) / 2, kArcDepth}, half)
        .SetEase(Ease::InSine);
    tweens.Move(card.node(), to, half).SetDelay(half).SetEase(Ease::OutSine);
    tweens.Rotate(card.node(), target.WorldEuler(), AddSpeed).SetEase(Ease::InOutSine);
    const Vec3 s = target.localScale;
    tweens.Scale(card.node(), Vec3{1.2f * s.x, 1.2f * s.y, s.z}, half).SetEase(Ease::InSine);
    tweens.Scale(card.node(), s, half).SetDelay(half).SetEase(Ease::OutSine);
}

// Expects _cardOffsetZ to be set for this card already, since the stacking cases derive x and y
// from it. The centre and meld cases also count on the card being in CardsList by now.
void CardSlot::PlaceCard(Card& card) {
    auto& tweens = engine_.tweens;
    auto& random = engine_.random;
    Dealer& dealer = game_.dealer();
    const float z = _cardOffsetZ;
    // "When the motion ends": a delayed call on the card as long as its move.
    auto whenLanded = [&](std::function<void()> fn) {
        tweens.DelayedCall(card.node(), AddSpeed, std::move(fn));
    };

    switch (SlotType) {
        case CardSlotType::Init:
        case CardSlotType::PileRevealed:
            // The stack leans in proportion to its depth: at z = -0.6 the card is shifted by 0.03
            // in x and 0.05 in y.
            _cardOffsetX = z / -20;
            _cardOffsetY = z / -12;
            SetTargetPosition(card);
            PlainMove(card, card.TargetTransform().WorldPosition());
            break;
        case CardSlotType::InitLeftHand:
            // The opposite sign in x makes this stack lean the other way from the right-hand one,
            // while y is the same for both.
            _cardOffsetX = z / 20;
            _cardOffsetY = z / -12;
            SetTargetPosition(card);
            PlainMove(card, card.TargetTransform().WorldPosition());
            break;
        case CardSlotType::InitRightHand:
            _cardOffsetX = z / -20;
            _cardOffsetY = z / -12;
            SetTargetPosition(card);
            ArcMove(card);
            break;
        case CardSlotType::Ready:
            // Cards come in pairs: the stack steps on every second card.
            if (Count() % 2 == 0) {
                // When Count() is odd, both offsets keep their values from the previous call, so
                // that card shares the x and y offsets of the one before it.
                _cardOffsetX = z / -11;
                _cardOffsetY = z / -17;
            }
            SetTargetPosition(card);
            PlainMove(card, card.TargetTransform().WorldPosition());
            break;
        case CardSlotType::Pile:
            // The card is disabled as soon as it sets off, not on landing as in the swap and trash
            // cases.
            card.SetState(CardState::Disabled);
            _cardOffsetX = z / 30;
            _cardOffsetY = 0;
            SetTargetPosition(card);
            ArcMove(card);
            if (DuringATurn()) game_.events().Publish(StockChanged{});
            break;
        case CardSlotType::Swap: {
            // Called for the rotation and scale; the position it writes is replaced a few lines
            // down.
            SetTargetPosition(card);
            const Vec3 slot = node_.WorldPosition();
            CardSlot* previous = card.previousParentSlot;
            // A card without a previous slot counts as not coming from the enemy and goes to the
            // right. Enemy cards land 1.21 left of the slot's centre and the others 1.21 right of
            // it, so the two never share a place.
            const bool fromEnemy = previous && previous->SlotType == CardSlotType::EnemyHand;
            const Vec3 position{slot.x + (fromEnemy ? -kSwapHalfGap : kSwapHalfGap),
                                slot.y + _cardOffsetY, slot.z + _cardOffsetZ};
            card.TargetTransform().SetWorldPosition(position);
            PlainMove(card, position);
            // Runs for each card that lands here, so DoCardsSwap is called after the first card as
            // well as after the second. The card is disabled before that call.
            whenLanded([&card, &dealer] {
                card.SetState(CardState::Disabled);
                dealer.DoCardsSwap();
            });
            break;
        }
        case CardSlotType::Center: {
            // The centre keeps one card: the older one goes to the trash.
            if (Count() > 1) {
                Card* older = nullptr;
                // The list runs from the farthest card to the nearest and already holds the new
                // card, which has to be skipped or it could be sent to the trash itself. One card
                // leaves per arrival.
                for (Card* c : SortCardsInZ()) {
                    if (c != &card) {
                        older = c;
                        break;
                    }
                }
                dealer.MoveCardToTrash(older);
            }
            platform::Node& target = card.TargetTransform();
            const Vec3 slot = node_.WorldPosition();
            const Vec3 euler = node_.WorldEuler();
            target.SetWorldPosition(slot + Vec3{_cardOffsetX, _cardOffsetY, _cardOffsetZ});
            target.SetWorldEuler({euler.x, euler.y, euler.z + random.Range(-5, 5)});
            target.localScale = node_.localScale;
            // The flight stops half a unit nearer the viewer than the target, so the drawn card
            // and its target differ in depth here.
            PlainMove(card, target.WorldPosition() - Vec3{0, 0, 0.5f});
            if (_icon) tweens.Scale(*_icon, 1.1f, 0.333f).SetEase(Ease::OutSine);
            whenLanded([&card, &dealer] {
                // EnemyIsAI is read when the card lands, not when it sets off.
                card.SetState(dealer.EnemyIsAI ? CardState::Disabled : CardState::Enable);
            });
            break;
        }
        case CardSlotType::Trash: {
            const bool tablet = game_.table().SCREEN_TYPE == felt::Table::ScreenType::Tablet;
            // The scatter keeps every thrown card, tilted as far as it may be, inside the
            // trash's own area (its frame), so it never reaches a row or a button.
            const float scale = node_.localScale.x;
            const float tilt = kTrashTilt * kDegrees;
            const float cardW = Card::kWidth * scale, cardH = Card::kHeight * scale;
            // Half the width of the upright box around a card tilted by the full angle. A card 2
            // wide and 3 high reaches (2 x 0.966 + 3 x 0.259) / 2, about 1.35, to each side
            // instead of 1. reachY does the same for the height.
            const float reachX = (cardW * std::cos(tilt) + cardH * std::sin(tilt)) / 2;
            const float reachY = (cardH * std::cos(tilt) + cardW * std::sin(tilt)) / 2;
            const Vec3 area = FrameSize() * scale;
            // The scatter is the smaller of a fixed cap and the room left beside the card. With an
            // area 8 wide and a reach of 1.35 the room is 2.65, so the cap of 2.333 applies, or
            // 1.74975 on a tablet. A card wider than the area gives 0, which keeps the random
            // range from being reversed.
            const float j =
                std::max(0.f, std::min(tablet ? 1.74975f : 2.333f, area.x / 2 - reachX));
            const float jy = std::max(0.f, std::min(0.5f, area.y / 2 - reachY));
            platform::Node& target = card.TargetTransform();
            const Vec3 slot = node_.WorldPosition();
            const Vec3 euler = node_.WorldEuler();
            const float a = random.Range(-j, j);
            const float b = random.Range(-jy, jy);
            target.SetWorldPosition(slot + Vec3{_cardOffsetX + a, _cardOffsetY + b, _cardOffsetZ});
            // The tilt must stay within kTrashTilt, because the reach above was worked out for
            // that angle.
            target.SetWorldEuler(
                {euler.x, euler.y, euler.z + random.Range(-kTrashTilt, kTrashTilt)});
            target.localScale = node_.localScale;
            PlainMove(card, target.WorldPosition());
            card.shine().SetAlpha(0);
            // Alpha is forced to 1, so the configured blend can tint a trashed card but not make
            // it transparent.
            const platform::Color blend{TrashColorBlend.r, TrashColorBlend.g, TrashColorBlend.b, 1};
            tweens.ColorTo(card.node(), blend, AddSpeed);
            whenLanded([&card] { card.SetState(CardState::Disabled); });
            break;
        }
        case CardSlotType::PlayerHand:
        case CardSlotType::EnemyHand: {
            _cardOffsetX = 0;
            _cardOffsetY = 0;
            platform::Node& target = card.TargetTransform();
            const Vec3 slot = node_.WorldPosition();
            const Vec3 euler = node_.WorldEuler();
            const float a = random.Range(-0.075f, 0.075f);
            const float b = random.Range(-0.075f, 0.075f);
            // The card first heads for the middle of the hand; SpreadCardsInHand is what gives it
            // a place in the row. The tilt stored in the target here is the one that layout later
            // preserves.
            target.SetWorldPosition(slot + Vec3{a, b, _cardOffsetZ});
            target.SetWorldEuler({euler.x, euler.y, euler.z + random.Range(-8, 8)});
            target.localScale = node_.localScale;
            ArcMove(card);
            const bool enemyHand = SlotType == CardSlotType::EnemyHand;
            whenLanded([&game = game_, &card, &dealer, enemyHand] {
                // The phase is checked on landing, so a card still in the air when dealing ends is
                // enabled, unless it lands in the hand of an AI enemy.
                const bool dealing = game.gameManager().gameState() == GameState::Dealing;
                card.SetState(dealing || (dealer.EnemyIsAI && enemyHand) ? CardState::Disabled
                                                                         : CardState::Enable);
            });
            break;
        }
        case CardSlotType::PlayerMeld1:
        case CardSlotType::PlayerMeld2:
        case CardSlotType::PlayerMeld3:
        case CardSlotType::EnemyMeld1:
        case CardSlotType::EnemyMeld2:
        case CardSlotType::EnemyMeld3: {
            // The position comes from the meld's layout right after.
            SetTargetPosition(card);
            platform::Node& target = card.TargetTransform();
            // Only rotation and scale are started here. SpreadCardsInMeld supplies the movement
            // for the whole meld, since one more card changes the step between all of them.
            tweens.Rotate(card.node(), target.WorldEuler(), AddSpeed).SetEase(EaseStack);
            tweens.Scale(card.node(), target.localScale, AddSpeed).SetEase(EaseStack);
            SpreadCardsInMeld();
            break;
        }
        default:
            SetTargetPosition(card);
            PlainMove(card, card.TargetTransform().WorldPosition());
            break;
    }
}

std::vector<Card*> CardSlot::RankOrder() const {
    std::vector<Card*> cards = CardsList;
    // The lesser key is sorted first, and the stable sort by rank then keeps the id order among
    // equal ranks. Rank 7 id 20, rank 3 id 15 and rank 7 id 5 come out as ids 15, 5, 20. The work
    // is done on a copy, so CardsList keeps its arrival order.
    std::stable_sort(cards.begin(), cards.end(),
                     [](Card* a, Card* b) { return a->CardID < b->CardID; });
    std::stable_sort(cards.begin(), cards.end(),
                     [](Card* a, Card* b) { return a->Rank < b->Rank; });
    return cards;
}

void CardSlot::SpreadCardsInHand(SortBy sort) {
    Dealer& dealer = game_.dealer();
    // The side's slots are adjusted before UsableWidth() and the slot's position are read below,
    // so the row is laid out with the new measures.
    if (SlotType == CardSlotType::PlayerHand) dealer.ResizeAndMovePlayerSlots();
    if (SlotType == CardSlotType::EnemyHand) dealer.ResizeAndMoveEnemySlots();
    // Recorded before the switch, so a sort value without a case is still remembered although no
    // card moves.
    currentlySortBy = sort;

    std::vector<Card*> cards;
    switch (sort) {
        case SortBy::PositionX:
            cards = SortCardsInX();
            break;
        case SortBy::Suit:
            cards = CardsList;
            // This order rests on card ids alone; the Suit field is not read.
            std::stable_sort(cards.begin(), cards.end(),
                             [](Card* a, Card* b) { return a->CardID < b->CardID; });
            break;
        case SortBy::Rank:
            cards = RankOrder();
            break;
        default:
            return;
    }

    float step = 0;
    // _cardOffsetX serves as the running position and ends one step beyond the last card: five
    // cards over a width of 4 start at -2 and leave it at 3. A hand's next PlaceCard sets it back
    // to 0.
    SpreadSteps(Count(), UsableWidth(), _cardOffsetX, step);
    _cardOffsetY = 0;
    const float gap = game_.deck().cardsGap;
    const Vec3 slot = node_.WorldPosition();
    const Vec3 euler = node_.WorldEuler();
    auto& tweens = engine_.tweens;
    for (size_t d = 0; d < cards.size(); ++d) {
        Card& card = *cards[d];
        // Each card to the right lies over its left neighbour.
        _cardOffsetZ = (IsHand(SlotType) ? -gap : gap) * float(d);
        platform::Node& target = card.TargetTransform();
        if (!std::isnan(_cardOffsetX)) {
            target.SetWorldPosition(slot + Vec3{_cardOffsetX, _cardOffsetY, _cardOffsetZ});
        }
        // The card keeps the tilt it received when it was added.
        target.SetWorldEuler({euler.x, euler.y, target.WorldEuler().z});
        target.localScale = node_.localScale;
        // Must come before the new tweens: a flight still running would pull the card towards its
        // old place, and killing later would remove the new motion too.
        tweens.Kill(card.node());
        tweens.Move(card.node(), target.WorldPosition(), kSpreadSeconds).SetEase(EaseStack);
        tweens.Rotate(card.node(), target.WorldEuler(), kSpreadSeconds).SetEase(EaseStack);
        tweens.Scale(card.node(), target.localScale, kSpreadSeconds).SetEase(EaseStack);
        _cardOffsetX += step;
    }
}

// Moves the card nodes only. Their targets and the slot's offset members stay as they were, and so
// do the rotation and scale tweens PlaceCard has just started, which is why nothing is killed
// here.
void CardSlot::SpreadCardsInMeld() {
    const std::vector<Card*> cards = RankOrder();
    float x = 0, step = 0;
    SpreadSteps(Count(), UsableWidth(), x, step);
    const float gap = game_.deck().cardsGap;
    const Vec3 slot = node_.WorldPosition();
    for (size_t c = 0; c < cards.size(); ++c) {
        // The lowest card in rank order lies farthest left and deepest; each later one is a gap
        // nearer the viewer and covers its neighbour.
        const Vec3 position = slot + Vec3{x, 0, -gap * float(c)};
        engine_.tweens.Move(cards[c]->node(), position, kSpreadSeconds).SetEase(EaseStack);
        x += step;
    }
}

void CardSlot::SpreadCardsInPileRevealed() {
    const int count = Count();
    // The step is capped so that a few cards stay close together instead of stretching to the
    // edges. At x-scale 1 and a usable width of 12, four cards take 2.4 rather than 4, while
    // eleven take 1.2 and fill the width.
    const float step =
        count > 1 ? std::min(2.4f * node_.localScale.x, UsableWidth() / float(count - 1)) : 0;
    // Centred from the capped step, which SpreadSteps would not know: four cards 2.4 apart start
    // at -3.6.
    float x = count > 1 ? -step * float(count - 1) / 2 : 0;
    const float gap = game_.deck().cardsGap;
    const Vec3 slot = node_.WorldPosition();
    for (int c = 0; c < count; ++c) {
        const Vec3 position = slot + Vec3{x, 0, -gap * float(c)};
        // Cards are taken in arrival order, not by rank, and travel for AddSpeed rather than the
        // fixed time of the other layouts.
        engine_.tweens.Move(CardsList[c]->node(), position, AddSpeed).SetEase(EaseStack);
        x += step;
    }
}

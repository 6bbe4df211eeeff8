// Each side's row: the hand on the left and up to three melds to its right, laid out again
// whenever the row changes. A second meld shows only once the first is complete, and a side
// whose cards are all melded is drawn compactly. Phones and tablets use their own constants.
#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "settings/table.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/game_manager.h"
#include "table/room.h"
#include "table/table_context.h"

namespace {

constexpr float kCardWidth = 1.95f;   // a card in play
constexpr float kFrameScale = 0.75f;  // the scale of the row's places
constexpr float kFrameHeight = 4;
// Room kept between a row's last card and the right edge of the screen.
constexpr float kEdgeClearance = 0;
// How far a hand's tilted last card may reach beyond the hand's frame.
constexpr float kHandTiltReach = 0.3f;
// The middle row: half the height the trash may fill (short of the rows' tilted hand cards),
// how far the centre's card reaches to its right, the room the exit button needs at the right
// edge, and the gap kept between two places.
constexpr float kMiddleHalfHeight = 1.7f;
constexpr float kCentreHalfReach = 1.55f;
constexpr float kExitClearance = 2.25f;
constexpr float kPlaceGap = 0.1f;

struct RowConstants {
    float L, R, A, E, B, G, F, m, u;
};

RowConstants ConstantsFor(bool tablet, float S, bool eightCards) {
    if (!tablet) {
        if (S > 18)
            return {
                1.4f, 3.2f, 1, 0, 0, 0, 0.45f, eightCards ? 0.9f : 0.8f, eightCards ? 0.64f : 0.5f};
        return {
            0.9f, 2.7f, 1, 0, 0, 0, 0.45f, eightCards ? 0.8f : 0.75f, eightCards ? 0.5f : 0.26f};
    }
    if (S > 13.5f) {
        return {1.4f,
                3.2f,
                1.25f,
                1,
                0.75f,
                0.5f,
                0.5f,
                eightCards ? 0.7f : 0.6f,
                eightCards ? 0.55f : 0.5f};
    }
    return {0.4f,
            2.7f,
            1,
            0.125f,
            0.5f,
            0.25f,
            0.5f,
            eightCards ? 0.6f : 0.55f,
            eightCards ? 0.5f : 0.17f};
}

void PlaceX(CardSlot& slot, float x) {
    slot.node().localPosition.x = x;
}

}  // namespace

void Dealer::ResizeAndMovePlayerSlots() {
    if (game_.table().SCREEN_TYPE == felt::Table::ScreenType::Tablet) {
        ResizeAndMoveSlotsTablet(*PlayerHand, *PlayerMeld1, *PlayerMeld2, *PlayerMeld3);
    } else {
        ResizeAndMoveSlotsMobile(*PlayerHand, *PlayerMeld1, *PlayerMeld2, *PlayerMeld3);
    }
}

void Dealer::ResizeAndMoveEnemySlots() {
    if (game_.table().SCREEN_TYPE == felt::Table::ScreenType::Tablet) {
        ResizeAndMoveSlotsTablet(*EnemyHand, *EnemyMeld1, *EnemyMeld2, *EnemyMeld3);
    } else {
        ResizeAndMoveSlotsMobile(*EnemyHand, *EnemyMeld1, *EnemyMeld2, *EnemyMeld3);
    }
}

void Dealer::ResizeAndMoveSlotsMobile(CardSlot& HAND, CardSlot& MELD_1, CardSlot& MELD_2,
                                      CardSlot& MELD_3) {
    ResizeAndMoveSlots(false, HAND, MELD_1, MELD_2, MELD_3);
}

void Dealer::ResizeAndMoveSlotsTablet(CardSlot& HAND, CardSlot& MELD_1, CardSlot& MELD_2,
                                      CardSlot& MELD_3) {
    ResizeAndMoveSlots(true, HAND, MELD_1, MELD_2, MELD_3);
}

void Dealer::ResizeAndMoveSlots(bool tablet, CardSlot& HAND, CardSlot& MELD_1, CardSlot& MELD_2,
                                CardSlot& MELD_3) {
    const GameState state = game_.gameManager().gameState();
    const float W = game_.room().WorldScreenWidth;
    const float S = 2 * W;
    const float C = kCardWidth;
    const int Max = HAND.MaxNumberOfCards;
    const int n = HAND.Count();
    const int c1 = MELD_1.Count(), c2 = MELD_2.Count(), c3 = MELD_3.Count();
    const float handWidthBefore = HAND.FrameSize().x;
    const float handXBefore = HAND.node().localPosition.x;

    RowConstants k = ConstantsFor(tablet, S, Max == 8);
    if (tablet && S > 15.5f && c1 <= 1) {
        k.B = 1.25f;
        k.A = n < Max ? 1.15f : 1.25f;
    }

    const float step = (S - k.L - C - k.R) / float(std::max(Max - 1, 1));
    const bool fullHand = state == GameState::Dealing || state == GameState::Swapping;
    const float h =
        fullHand ? k.A * step * float(Max - 1) + C : k.A * std::max(C, step * float(n - 1) + C);
    HAND.SetFrameSize({h / kFrameScale, kFrameHeight, 0});
    float handX = k.L - W + h / 2 - k.E;
    if (!tablet && Max > 0) handX -= 0.4875f * float(n / Max);
    PlaceX(HAND, handX);

    float w1 = std::max(C, k.m * float(c1) * C);
    float w2 = std::max(C, k.m * float(c2) * C);
    const float w3 = std::max(C, k.m * float(c3) * C);
    // A finished side, all its cards in the hand and the first melds, is drawn compactly.
    if (n + c1 == Max + 1 && c1 >= 3) w1 = k.F * float(c1) * C;
    if (c2 >= 3 && n + c1 + c2 == Max + 1) {
        const float unit = (w1 + k.F * float(c2) * C) / float(c1 + c2);
        w1 = unit * float(c1);
        w2 = unit * float(c2);
    }

    // A shift to the left may close the gap between two places but never make them overlap:
    // a drop on a meld's edge must reach the meld, not its neighbour.
    // The hand's cards are tilted: its last one reaches a little beyond the hand's frame.
    const float B = k.B > 0 ? std::min(k.B, k.u - kHandTiltReach) : k.B;
    const float G = std::min(k.G, k.u);

    // A later meld is in play once the one before it is complete; one that holds cards is
    // always in play, so cards moved into it (a split) stay on the table.
    const bool show2 = c2 > 0 || c1 > 2;
    const bool show3 = c3 > 0 || c2 > 2;
    float w[3] = {w1, w2, w3};
    const bool shown[3] = {true, show2, show3};
    const int counts[3] = {c1, c2, c3};

    // The row, left to right: the hand (if it holds cards), then each meld in play after the
    // place before it.
    float x[3] = {0, 0, 0};
    float hand = h;
    // Returns the row's right end.
    auto placeRow = [&] {
        float right;
        if (n > 0) {
            right = handX + hand / 2 + k.u - B;
        } else {
            // No hand left: the melds holding cards are centred.
            float total = 0;
            for (int i = 0; i < 3; ++i) {
                if (shown[i] && counts[i] > 0) total += (i == 0 ? 0 : k.u) + w[i];
            }
            right = -total / 2;
        }
        for (int i = 0; i < 3; ++i) {
            if (!shown[i]) continue;
            if (i > 0) right += k.u - G;
            x[i] = right + w[i] / 2;
            right += w[i];
        }
        return right;
    };
    // A row reaching beyond the right edge draws its cards closer together, hand and melds
    // alike, until every card is on the screen.
    const float limit = W - kEdgeClearance;
    float right = placeRow();
    if (right > limit) {
        float spread = n > 0 ? hand - C : 0;
        for (int i = 0; i < 3; ++i) {
            if (shown[i] && counts[i] > 0) spread += w[i] - C;
        }
        const float excess = n > 0 ? right - limit : 2 * (right - limit);
        const float keep = spread > 0 ? std::max(0.f, 1 - excess / spread) : 1;
        if (n > 0) {
            const float left = handX - hand / 2;
            hand = C + (hand - C) * keep;
            handX = left + hand / 2;
        }
        for (int i = 0; i < 3; ++i) {
            if (shown[i] && counts[i] > 0) w[i] = C + (w[i] - C) * keep;
        }
        placeRow();
    }
    if (hand != h) {
        HAND.SetFrameSize({hand / kFrameScale, kFrameHeight, 0});
        PlaceX(HAND, handX);
    }

    CardSlot* melds[] = {&MELD_1, &MELD_2, &MELD_3};
    for (int i = 0; i < 3; ++i) {
        CardSlot& meld = *melds[i];
        meld.SetFrameSize({w[i] / kFrameScale, kFrameHeight, 0});
        // A meld out of play waits beside the screen; an empty one that starts beyond the
        // edge has no room.
        const bool inPlay = shown[i] && (counts[i] > 0 || x[i] < W);
        PlaceX(meld, inPlay ? x[i] : 20.f + 2.f * float(i));
        meld.SpreadCardsInMeld();
        if (i == 0) continue;
        if (inPlay) {
            meld.OnLine();
        } else {
            meld.OffLine();
        }
    }
    if (fullHand) {
        for (CardSlot* meld : melds) meld->ShowIcon(false);
    }
    // Nor while a new game gathers the old one's cards: a meld emptied by the gather would
    // come back on line as an empty box.
    if (state == GameState::GameFinished || state == GameState::Idle ||
        state == GameState::GameRematch || state == GameState::ShuffleCards) {
        for (CardSlot* meld : melds) meld->OffLine();
    }
    for (CardSlot* meld : melds) {
        const float x = meld->node().localPosition.x;
        if (meld->Count() <= 1 && x > W - 0.975f && x < W) {
            PlaceX(*meld, W - 0.975f);
            engine_.log.Line("TARABEL515: Push Meld Inside Screen");
            // Its card, if any, follows it inside.
            meld->SpreadCardsInMeld();
        }
    }
    // A hand whose row changed under it (a card of it melded, a meld grown) spreads its cards
    // over its new place; the spread lays the row out again and finds it unchanged.
    const bool handMoved = std::abs(HAND.FrameSize().x - handWidthBefore) > 1e-4f ||
                           std::abs(HAND.node().localPosition.x - handXBefore) > 1e-4f;
    if (handMoved && n > 0 && IsDuringATurn(state)) HAND.SpreadCardsInHand(SortBy::PositionX);
}

void Dealer::AdjustSlots() {
    if (game_.table().SCREEN_TYPE != felt::Table::ScreenType::Tablet) return;
    ShuffleProLeftHand->node().localScale = {1, 1, 1};
    ShuffleProRightHand->node().localScale = {1, 1, 1};
    PlaceX(*ShuffleProLeftHand, 4.5f);
    PlaceX(*ShuffleProRightHand, -4.5f);
    const bool eightWide = std::abs(game_.room().WorldScreenWidth - 8) < 1e-4f;
    PlaceX(*Pile, eightWide ? -5.25f : -4.25f);
    PlaceX(*Trash, eightWide ? 5.25f : 4.25f);
    // The centre keeps clear of the stock and of the card turned up beside it (0.8 to its right).
    PlaceX(*Center, Pile->node().localPosition.x + 3.4f);
    Trash->SetFrameSize({5.5f * kFrameScale / Trash->node().localScale.x, 4, 0});
    if (Trash->_icon) Trash->_icon->localPosition.x += 0.75f / Trash->node().localScale.x;
    PileRevealed->SetFrameSize({16, 4, 0});
    PlaceTrashAndRevealedStock();
}

void Dealer::PlaceTrashAndRevealedStock() {
    const float W = game_.room().WorldScreenWidth;
    const float scale = Trash->node().localScale.x;
    // The trash's area: from beside the centre's card (tilted a little) to short of the exit
    // button, which stands 1.5 in from the edge once armed.
    const float left = Center->node().localPosition.x + kCentreHalfReach;
    const float right = W - kExitClearance;
    const float wanted = Trash->FrameSize().x * scale;
    const float width = std::max(Card::kWidth * scale, std::min(wanted, right - left));
    const float x = std::min(Trash->node().localPosition.x, right - width / 2);
    PlaceX(*Trash, x);
    Trash->SetFrameSize({width / scale, 2 * kMiddleHalfHeight / scale, 0});
    // The revealed stock lies between the left edge and the trash.
    const float revealedRight = x - width / 2 - kPlaceGap;
    const float revealedLeft = -W + kPlaceGap;
    const float revealedScale = PileRevealed->node().localScale.x;
    PlaceX(*PileRevealed, (revealedLeft + revealedRight) / 2);
    PileRevealed->SetFrameSize(
        {std::max(Card::kWidth, (revealedRight - revealedLeft) / revealedScale), 4, 0});
}

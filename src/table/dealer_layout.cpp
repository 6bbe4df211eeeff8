// Each side's row: the hand on the left and up to three melds to its right, laid out again
// whenever the row changes. A second meld shows only once the first is complete, and a side
// whose cards are all melded is drawn compactly. Phones and tablets use their own constants.
#include <algorithm>
#include <cmath>

#include "app/game.h"
#include "platform/engine.h"
#include "settings/table.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/game_manager.h"
#include "table/room.h"

namespace {

constexpr float kCardWidth = 1.95f;   // a card in play
constexpr float kFrameScale = 0.75f;  // the scale of the row's places
constexpr float kFrameHeight = 4;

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
    if (game_.table().SCREEN_TYPE == Table::ScreenType::Tablet) {
        ResizeAndMoveSlotsTablet(*PlayerHand, *PlayerMeld1, *PlayerMeld2, *PlayerMeld3);
    } else {
        ResizeAndMoveSlotsMobile(*PlayerHand, *PlayerMeld1, *PlayerMeld2, *PlayerMeld3);
    }
}

void Dealer::ResizeAndMoveEnemySlots() {
    if (game_.table().SCREEN_TYPE == Table::ScreenType::Tablet) {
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

    float x1;
    if (n > 0) {
        x1 = handX + h / 2 + k.u + w1 / 2 - k.B;
    } else {
        // No hand left: the melds are centred.
        const float t1 = c1 > 0 ? w1 : 0;
        const float t2 = c2 > 0 ? k.u + w2 : 0;
        const float t3 = c3 > 0 ? k.u + w3 : 0;
        x1 = w1 / 2 - 0.5f * (t1 + t2 + t3);
    }
    MELD_1.SetFrameSize({w1 / kFrameScale, kFrameHeight, 0});
    PlaceX(MELD_1, x1);
    MELD_1.SpreadCardsInMeld();

    // A later meld follows the one before it, and is in play only once that one is complete
    // and it still starts on the screen.
    auto placeAfter = [&](CardSlot& before, float beforeWidth, int beforeCount, CardSlot& meld,
                          float width) {
        const float x = before.node().localPosition.x + beforeWidth / 2 + k.u + width / 2 - k.G;
        meld.SetFrameSize({width / kFrameScale, kFrameHeight, 0});
        PlaceX(meld, x);
        meld.SpreadCardsInMeld();
        if (x < W && beforeCount > 2) {
            meld.OnLine();
        } else {
            meld.OffLine();
        }
    };
    placeAfter(MELD_1, w1, c1, MELD_2, w2);
    // Read after meld 2's on/off line: a parked meld 2 parks meld 3 beyond it.
    placeAfter(MELD_2, w2, c2, MELD_3, w3);

    CardSlot* melds[] = {&MELD_1, &MELD_2, &MELD_3};
    if (fullHand) {
        for (CardSlot* meld : melds) meld->ShowIcon(false);
    }
    if (state == GameState::GameFinished || state == GameState::Idle) {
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
}

void Dealer::AdjustSlots() {
    if (game_.table().SCREEN_TYPE != Table::ScreenType::Tablet) return;
    ShuffleProLeftHand->node().localScale = {1, 1, 1};
    ShuffleProRightHand->node().localScale = {1, 1, 1};
    PlaceX(*ShuffleProLeftHand, 4.5f);
    PlaceX(*ShuffleProRightHand, -4.5f);
    const bool eightWide = std::abs(game_.room().WorldScreenWidth - 8) < 1e-4f;
    PlaceX(*Pile, eightWide ? -5.25f : -4.25f);
    PlaceX(*Trash, eightWide ? 5.25f : 4.25f);
    // The centre keeps clear of the stock and of the card turned up beside it (0.8 to its right).
    PlaceX(*Center, Pile->node().localPosition.x + 3.4f);
    Trash->SetFrameSize({5.5f, 4, 0});
    if (Trash->_icon) Trash->_icon->localPosition.x += 0.75f / Trash->node().localScale.x;
    PileRevealed->SetFrameSize({16, 4, 0});
}

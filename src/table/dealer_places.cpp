// The sixteen places of the table as a phone lays them out (a tablet adjusts a few at start,
// and each side's row of hand and melds is laid out again as a game goes).
//
// Pictures: frames Table/SlotFrame, Table/SlotFrameHand, Table/SlotFrameMeld; icons
// Table/IconStock, Table/CoinCenter, Table/IconSwap, Table/IconTrash, Table/IconHand,
// Table/IconMeld; the opponent's badge PlayScreen/PixelatedHandSprite or
// PlayScreen/HumanHandSprite.
#include <algorithm>

#include "platform/engine.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/room.h"
#include "table/table_context.h"

using platform::Ease;
using platform::Vec3;

namespace {

// Rows of the table: the opponent's at the top, the player's at the bottom, the stock, the
// centre and the trash between them.
constexpr float kEnemyRowY = 3.45f;
constexpr float kPlayerRowY = -3.45f;
// Cards in the hands and melds are drawn at three quarters of their full size; the stock and
// the centre show them whole, as a card turned up settles at its rest scale.
constexpr float kPlayScale = 0.75f;
constexpr float kOfferScale = 1;
// The opponent's badge, and the room it keeps from the opponent's row.
constexpr float kBadgeSize = 0.9f;
constexpr float kBadgeGap = 0.05f;
// Thrown cards lie a little smaller, so their scatter stays within the middle row.
constexpr float kTrashScale = 0.65f;
// Face down: turned half a turn about y.
constexpr Vec3 kFaceDown{0, 180, 0};

CardSlotConfig Place(CardSlotType type, Vec3 position, float scale) {
    CardSlotConfig c;
    c.SlotType = type;
    c.position = position;
    c.scale = {scale, scale, 1};
    c.acceptDrops = true;
    return c;
}

CardSlotConfig ShufflePlace(CardSlotType type, Vec3 position, float scale) {
    CardSlotConfig c = Place(type, position, scale);
    c.euler = kFaceDown;
    c._inverseStack = true;
    c.acceptDrops = false;
    c.AddSpeed = 0.3f;
    c._showFrame = false;
    c._showIcon = false;
    return c;
}

CardSlotConfig HandPlace(CardSlotType type, float y, Vec3 euler) {
    CardSlotConfig c = Place(type, {0, y, 0}, kPlayScale);
    c.euler = euler;
    c.MaxNumberOfCards = 9;
    c._inverseStack = true;
    c.EaseStack = Ease::InOutSine;
    c.framePicture = "Table/SlotFrameHand";
    c.iconPicture = "Table/IconHand";
    c.frameSize = {18, 4, 0};  // the row layout sizes it to the hand
    return c;
}

// Melds wait parked beside the screen (x 20, 22, 24) until the row's layout brings them in.
CardSlotConfig MeldPlace(CardSlotType type, int index, float y) {
    CardSlotConfig c = Place(type, {20.f + 2.f * float(index), y, 0}, kPlayScale);
    c.AddSpeed = 0.333f;
    c.framePicture = "Table/SlotFrameMeld";
    c.iconPicture = "Table/IconMeld";
    return c;
}

}  // namespace

void Dealer::MakePlaces() {
    using T = CardSlotType;
    ShuffleProLeftHand =
        MakePlace("ShuffleProLeftHand", ShufflePlace(T::InitLeftHand, {5.2f, 0, 0}, 1.15f));
    ShuffleProRightHand =
        MakePlace("ShuffleProRightHand", ShufflePlace(T::InitRightHand, {-5.2f, 0, 0}, 1.15f));
    ShuffleProReadyPile = MakePlace("ShuffleProReadyPile", ShufflePlace(T::Ready, {0, 0, 0}, 1));

    // The stock lies face down and deepens away from the viewer, its top card nearest; its
    // frame sits behind a full stock.
    CardSlotConfig pile = Place(T::Pile, {-6.9f, 0, 0}, kOfferScale);
    pile.euler = kFaceDown;
    pile.acceptDrops = false;
    pile.decorDepth = 20.5f;
    pile.iconPicture = "Table/IconStock";
    Pile = MakePlace("Pile", pile);

    EnemyHand = MakePlace("EnemyHand", HandPlace(T::EnemyHand, kEnemyRowY, {0, 0, 180}));
    EnemyMeld1 = MakePlace("EnemyMeld1", MeldPlace(T::EnemyMeld1, 0, kEnemyRowY));
    EnemyMeld2 = MakePlace("EnemyMeld2", MeldPlace(T::EnemyMeld2, 1, kEnemyRowY));
    EnemyMeld3 = MakePlace("EnemyMeld3", MeldPlace(T::EnemyMeld3, 2, kEnemyRowY));
    PlayerHand = MakePlace("PlayerHand", HandPlace(T::PlayerHand, kPlayerRowY, {0, 0, 0}));
    PlayerMeld1 = MakePlace("PlayerMeld1", MeldPlace(T::PlayerMeld1, 0, kPlayerRowY));
    PlayerMeld2 = MakePlace("PlayerMeld2", MeldPlace(T::PlayerMeld2, 1, kPlayerRowY));
    PlayerMeld3 = MakePlace("PlayerMeld3", MeldPlace(T::PlayerMeld3, 2, kPlayerRowY));
    playerSide_ = std::make_unique<Side>(SideId::Player, *PlayerHand, *PlayerMeld1, *PlayerMeld2,
                                         *PlayerMeld3);
    enemySide_ =
        std::make_unique<Side>(SideId::Enemy, *EnemyHand, *EnemyMeld1, *EnemyMeld2, *EnemyMeld3);

    CardSlotConfig swap = Place(T::Swap, {0, 0, 0}, kPlayScale);
    swap.MaxNumberOfCards = 2;
    swap.iconPicture = "Table/IconSwap";
    swap.frameSize = {6.0f, 4, 0};
    Swap = MakePlace("Swap", swap);

    CardSlotConfig center = Place(T::Center, {-2.6f, 0, 0}, kOfferScale);
    center.AddSpeed = 0.333f;
    center.iconPicture = "Table/CoinCenter";
    Center = MakePlace("Center", center);

    CardSlotConfig trash = Place(T::Trash, {5.2f, 0, 0}, kTrashScale);
    trash._inverseStack = true;
    trash.frameSize = {7 * kPlayScale / kTrashScale, 4, 0};
    trash.iconPicture = "Table/IconTrash";
    trash._showFrame = false;
    Trash = MakePlace("Trash", trash);

    CardSlotConfig revealed = Place(T::PileRevealed, {0, 0, -1}, kPlayScale);
    revealed.acceptDrops = false;
    revealed.AddSpeed = 0.333f;
    revealed.frameSize = {22, 4, 0};
    revealed._showFrame = false;
    revealed._showIcon = false;
    PileRevealed = MakePlace("PileRevealed", revealed);

    PlaceTrashAndRevealedStock();

    EnemyHandIcon = &node_.AddChild("EnemyHandIcon");
    EnemyHandIcon->sprite = platform::Sprite{
        .picture = PixelatedHandSprite, .size = {kBadgeSize, kBadgeSize, 0}, .visible = false};
}

// Under the opponent's row at the left edge, left of the stock: the row's first card reaches
// the corner above. Narrow screens leave less room beside the stock, and the badge shrinks to it.
void Dealer::PlaceBadge() {
    const float W = game_.room().WorldScreenWidth;
    const float stockLeft =
        Pile->node().localPosition.x - Card::kWidth * Pile->node().localScale.x / 2;
    const float size = std::min(kBadgeSize, stockLeft + W - 2 * kBadgeGap);
    EnemyHandIcon->sprite->size = {size, size, 0};
    const float underRow = kEnemyRowY - Card::kHeight * kPlayScale / 2 - kBadgeGap - size / 2;
    EnemyHandIcon->localPosition = {-W + kBadgeGap + size / 2, underRow, -0.5f};
}

#pragma once
// A place on the table: the stock, the centre, the trash, the swap area, each side's hand and
// three melds, the revealed stock, and the places of the deck's own animations. It holds an
// ordered list of cards, accepts or refuses a dropped card (the drop rule and the meld rule),
// lays its cards out, and reports the moves of an online game.
//
// Making a slot in a scene:
//
//   CardSlotConfig config;
//   config.SlotType = CardSlotType::Ready;
//   config.position = {0, 0, 0};
//   config._inverseStack = true;
//   auto ready = std::make_unique<CardSlot>(game, game.engine().sceneRoot(), "Ready", config);
//   game.deck().MoveDeck(ready.get(), 4.5f);
//
// The slot owns its node (made under `parent`, named `name`): destroying the slot destroys
// the node, and a node destroyed with its scene first is simply left alone. Cards holding the
// slot see it vanish safely (SlotRef). Keep the slot object as long as its scene lives.
//
// Node layout: "Frame" (the frame picture, whose drawn size and the slot's scale give the
// drop rectangle and the spreading width), "Icon" (when the config names an icon picture),
// "Label" (a text). Frame and icon lie `decorDepth` behind the slot so the cards cover them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ease.h"
#include "platform/math.h"
#include "platform/owned_node.h"
#include "table/vocabulary.h"

namespace platform {
class Node;
class Engine;
}  // namespace platform
class TableContext;
class Card;

// The values a scene gives a slot.
struct CardSlotConfig {
    CardSlotType SlotType = CardSlotType::None;
    bool Sloppy = false;         // small random jitter on placement
    bool _inverseStack = false;  // stack successive cards towards the viewer
    bool acceptDrops = false;    // dropped cards are offered to this slot
    int32_t MaxNumberOfCards = 40;
    float AddSpeed = 0.5f;       // seconds an added card travels
    float ReturnSpeed = 0.125f;  // factor of a refused card's flight home
    platform::Ease EaseStack = platform::Ease::OutSine;
    bool _showFrame = true;
    bool _showIcon = true;
    bool _showLabel = false;
    platform::Color TrashColorBlend{0.55f, 0.55f, 0.55f, 1};

    platform::Vec3 position{0, 0, 0};
    platform::Vec3 euler{0, 0, 0};
    platform::Vec3 scale{1, 1, 1};
    platform::Vec3 frameSize{2.6f, 4, 0};  // drawn size of the frame at the slot's scale 1
    float decorDepth = 0.3f;               // how far behind the slot frame and icon lie
    std::string framePicture = "Table/SlotFrame";
    std::string iconPicture;  // empty: the slot has no icon
    std::string labelText;
};

class CardSlot {
  public:
    CardSlot(TableContext& game, platform::Node& parent, const std::string& name,
             const CardSlotConfig& config);
    ~CardSlot();
    CardSlot(const CardSlot&) = delete;
    CardSlot& operator=(const CardSlot&) = delete;

    CardSlotType SlotType;
    MeldBy cardInSlotMeldBy = MeldBy::NA;
    bool Sloppy;
    int32_t MaxNumberOfCards;
    std::vector<Card*> CardsList;  // arrival order
    bool _inverseStack;
    bool acceptDrops;
    float AddSpeed;
    float SavedAddSpeed;
    float ReturnSpeed;
    platform::Ease EaseStack;
    bool _showFrame;
    platform::Node* _icon = nullptr;
    bool _showIcon;
    platform::Color TrashColorBlend;
    float _cardOffsetX = 0, _cardOffsetY = 0, _cardOffsetZ = 0;
    SortBy currentlySortBy = SortBy::Rank;
    SortBy SwapSortBy = SortBy::PositionX;
    platform::Node* _label = nullptr;
    bool _showLabel;

    // --- the list ---
    // Moves a card here and animates it to its place; false only without a card.
    bool AddCard(Card* card, float CustomSpeed = 0);
    void RemoveCard(Card& card);
    Card* TopCard() const;     // nearest the viewer, or null
    Card* BottomCard() const;  // farthest, or null
    int32_t Count() const { return static_cast<int32_t>(CardsList.size()); }
    bool CardExist(const Card& card) const;
    std::vector<Card*> SortCardsInZ() const;  // farthest first
    std::vector<Card*> SortCardsInX() const;  // left first
    // The order a meld reads and lays its cards out in: by rank, then by card id. The rules
    // read this, never where the cards are drawn, which lags behind while they fly.
    std::vector<Card*> RankOrder() const;

    // --- rules ---
    // The meld rule of a meld slot; records the card's suit as the dealer's last moved suit.
    bool canICameIn(Card& card);
    // A meld of two or more takes the kind its first two cards share (equal ranks or one suit);
    // a meld whose first two share neither keeps the kind it had.
    void SettleMeldKindFromFirstTwo();
    // Makes the cards that can leave a complete meld touchable.
    void UpdateCardsStatInMeld();

    // The drop area in world units.
    platform::Rect GetRectangle() const;
    // Width over which cards are spread: (frame width - a card's width) x the x-scale.
    float UsableWidth() const;

    // --- on and off line ---
    void OnLine();
    void OffLine();
    void ShowFrame(bool show);
    void ShowIcon(bool show);
    void ShowLabel(bool show);
    void SetLabelText(const std::string& text);
    void SetFrameSize(platform::Vec3 size);
    platform::Vec3 FrameSize() const;

    // --- hand order and layouts ---
    void ToogleSortHand();
    void SpreadCardsInHandKeepSortBy();
    void SpreadCardsInHand(SortBy sort);
    void SpreadCardsInMeld();
    void SpreadCardsInPileRevealed();

    platform::Node& node() { return node_; }
    const platform::Node& node() const { return node_; }
    platform::Node& frame() { return *frame_; }
    // Lifetime token: SlotRef watches it.
    std::weak_ptr<void> AliveToken() const { return alive_; }

  private:
    // Placement of an added card by slot type (the offsets, the target, the motion).
    void PlaceCard(Card& card);
    void SetTargetPosition(Card& card);
    void PlainMove(Card& card, platform::Vec3 position);
    void ArcMove(Card& card);
    bool IsMeldSlot() const { return IsMeld(SlotType); }
    bool DuringATurn() const;

    TableContext& game_;
    platform::Engine& engine_;
    platform::OwnedNode owner_;
    platform::Node& node_;
    platform::Node* frame_ = nullptr;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

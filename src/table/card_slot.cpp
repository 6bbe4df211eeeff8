// A slot's list of cards: making the slot, adding and removing cards, the list's queries, the
// drop area, going on and off line, and the hand's sort toggle.
#include "table/card_slot.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "table/card.h"
#include "table/dealer.h"
#include "table/deck.h"
#include "table/game_manager.h"
#include "table/table_context.h"
#include "table/table_events.h"

using platform::Vec3;

// The raw pointer alone could not tell that its slot has been destroyed, so a weak token from the
// slot is stored beside it. Assigning null leaves an empty token.
SlotRef& SlotRef::operator=(CardSlot* slot) {
    slot_ = slot;
    alive_ = slot ? slot->AliveToken() : std::weak_ptr<void>();
    return *this;
}

// `node_` is bound to the node `owner_` holds, so `owner_` has to be constructed first.
// `SavedAddSpeed` keeps the configured speed so that AddCard can restore it after a custom one.
CardSlot::CardSlot(TableContext& game, platform::Node& parent, const std::string& name,
                   const CardSlotConfig& config)
    : SlotType(config.SlotType),
      Sloppy(config.Sloppy),
      MaxNumberOfCards(config.MaxNumberOfCards),
      _inverseStack(config._inverseStack),
      acceptDrops(config.acceptDrops),
      AddSpeed(config.AddSpeed),
      SavedAddSpeed(config.AddSpeed),
      ReturnSpeed(config.ReturnSpeed),
      EaseStack(config.EaseStack),
      _showFrame(config._showFrame),
      _showIcon(config._showIcon),
      TrashColorBlend(config.TrashColorBlend),
      _showLabel(config._showLabel),
      game_(game),
      engine_(game.engine()),
      owner_(parent, name),
      node_(*owner_) {
    node_.localPosition = config.position;
    node_.localEuler = config.euler;
    node_.localScale = config.scale;

    frame_ = &node_.AddChild("Frame");
    frame_->localPosition = {0, 0, config.decorDepth};
    frame_->sprite = platform::Sprite{.picture = config.framePicture, .size = config.frameSize};
    if (!config.iconPicture.empty()) {
        _icon = &node_.AddChild("Icon");
        // Smaller z is nearer the viewer, so the icon is drawn 0.1 in front of the frame.
        _icon->localPosition = {0, 0, config.decorDepth - 0.1f};
        _icon->sprite = platform::Sprite{.picture = config.iconPicture, .size = {1.6f, 1.6f, 0}};
    }
    _label = &node_.AddChild("Label");
    _label->localPosition = {0, -2.4f, -0.2f};
    _label->text = platform::Text{.text = config.labelText, .height = 0.45f};

    ShowFrame(_showFrame);
    ShowIcon(_showIcon);
    ShowLabel(_showLabel);
}

CardSlot::~CardSlot() {
    // Cards still listed here see the slot vanish through their SlotRef.
    owner_.Destroy();
}

bool CardSlot::DuringATurn() const {
    return IsDuringATurn(game_.gameManager().gameState());
}

// Moves a card here from whatever slot holds it. A `CustomSpeed` of zero or less keeps the
// configured speed; a null card changes nothing in the list and returns false.
bool CardSlot::AddCard(Card* card, float CustomSpeed) {
    if (CustomSpeed > 0) AddSpeed = CustomSpeed;
    if (card) {
        Dealer& dealer = game_.dealer();
        engine_.tweens.Kill(card->node());
        // Leaving the old slot comes first because RemoveCard clears `parentSlot` and erases the
        // card from that list. Done after the next two lines, it would wipe the new link, and a
        // card added again to its own slot would drop out of it.
        if (CardSlot* from = card->parentSlot) from->RemoveCard(*card);
        card->parentSlot = this;
        CardsList.push_back(card);

        dealer.setCardPoints();
        if (game_.gameManager().gameState() >= GameState::Swapping) {
            dealer.ResizeAndMoveEnemySlots();
            dealer.ResizeAndMovePlayerSlots();
        }

        if (Count() == 1) {
            _cardOffsetX = 0;
            _cardOffsetY = 0;
        }
        // Depth grows by one gap per card already here: the first card gets 0, the third 2 gaps,
        // or -2 gaps in an inverse stack.
        _cardOffsetZ = game_.deck().cardsGap * float(Count() - 1) * (_inverseStack ? -1.f : 1.f);

        engine_.tweens.Kill(node_);
        engine_.tweens.ColorTo(card->node(), platform::Color::White(), AddSpeed);
        // A card on its way cannot be touched until its state is set again.
        card->SetBoxColliderEnabled(false);
        PlaceCard(*card);

        // Published last, so listeners find the card already listed and linked to this slot.
        game_.events().Publish(CardAdded{card, this});
    }
    // Outside the null check, so a custom speed never outlasts the call it was given for.
    AddSpeed = SavedAddSpeed;
    return card != nullptr;
}

// The card must be one this slot holds, since its `parentSlot` is cleared without comparing. The
// old slot is remembered in `previousParentSlot`, which a flying card reads to see whether it came
// from the enemy's hand.
void CardSlot::RemoveCard(Card& card) {
    card.previousParentSlot = card.parentSlot;
    card.parentSlot = nullptr;
    std::erase(CardsList, &card);

    if (SlotType == CardSlotType::Center && CardsList.empty() && _icon) {
        engine_.tweens.Scale(*_icon, 0.9f, 0.333f).SetEase(platform::Ease::OutSine);
    }
    if (IsHand(SlotType)) SpreadCardsInHand(SortBy::PositionX);
    if (DuringATurn()) game_.events().Publish(StockChanged{});
}

// Nearest to the viewer means the smallest world z, whatever the order in the list. On equal
// depths the earlier listed card wins; an empty slot gives null.
Card* CardSlot::TopCard() const {
    auto it = std::min_element(CardsList.begin(), CardsList.end(), [](Card* a, Card* b) {
        return a->node().WorldPosition().z < b->node().WorldPosition().z;
    });
    return it == CardsList.end() ? nullptr : *it;
}

Card* CardSlot::BottomCard() const {
    auto it = std::max_element(CardsList.begin(), CardsList.end(), [](Card* a, Card* b) {
        return a->node().WorldPosition().z < b->node().WorldPosition().z;
    });
    return it == CardsList.end() ? nullptr : *it;
}

bool CardSlot::CardExist(const Card& card) const {
    return std::find(CardsList.begin(), CardsList.end(), &card) != CardsList.end();
}

// Returns a sorted copy, farthest card first and top card last; cards at equal depth keep their
// list order, and `CardsList` itself is untouched.
std::vector<Card*> CardSlot::SortCardsInZ() const {
    std::vector<Card*> cards = CardsList;
    std::stable_sort(cards.begin(), cards.end(), [](Card* a, Card* b) {
        return a->node().WorldPosition().z > b->node().WorldPosition().z;
    });
    return cards;
}

std::vector<Card*> CardSlot::SortCardsInX() const {
    std::vector<Card*> cards = CardsList;
    std::stable_sort(cards.begin(), cards.end(), [](Card* a, Card* b) {
        return a->node().WorldPosition().x < b->node().WorldPosition().x;
    });
    return cards;
}

platform::Rect CardSlot::GetRectangle() const {
    const Vec3 centre = frame_->WorldPosition();
    const Vec3 scale = node_.LossyScale();
    const Vec3 size = frame_->sprite->size;
    // The absolute value keeps the size positive under a mirrored scale. A 4 x 6 frame at scale
    // 0.5 centred on (1, 2) gives a 2 x 3 rectangle starting at (0, 0.5).
    const float width = size.x * std::abs(scale.x);
    const float height = size.y * std::abs(scale.y);
    return {centre.x - width / 2, centre.y - height / 2, width, height};
}

// The room for card centres: half a card is left free at each end of the frame. A frame 10.6 wide
// gives 8 at scale 1 and 4 at scale 0.5.
float CardSlot::UsableWidth() const {
    return (frame_->sprite->size.x - Card::kWidth) * node_.localScale.x;
}

void CardSlot::OnLine() {
    acceptDrops = true;
    if (SlotType == CardSlotType::Trash) {
        ShowIcon(true);
        return;
    }
    // OffLine hides the frame and icon without altering these two flags, so the configured look
    // can be restored from them.
    ShowFrame(_showFrame);
    ShowIcon(_showIcon);
    if (IsMeldSlot()) {
        ShowIcon(true);
    } else {
        Dealer& dealer = game_.dealer();
        dealer.ResizeAndMoveEnemySlots();
        dealer.ResizeAndMovePlayerSlots();
    }
}

void CardSlot::OffLine() {
    // A meld stays usable during a turn even while parked beside the screen.
    if (!(IsMeldSlot() && DuringATurn())) {
        acceptDrops = false;
        ShowFrame(false);
        ShowIcon(false);
    }
    // Two or more cards fix the kind; forgetting it would make the meld refuse every card.
    if (Count() < 2) cardInSlotMeldBy = MeldBy::NA;
    if (IsMeldSlot()) {
        // Counting from the first meld of its side relies on each side's meld types having
        // consecutive values. Indexes 0, 1 and 2 park at x = 20, 22 and 24.
        const int index = IsPlayerMeld(SlotType) ? int(SlotType) - int(CardSlotType::PlayerMeld1)
                                                 : int(SlotType) - int(CardSlotType::EnemyMeld1);
        node_.localPosition.x = 20.f + 2.f * float(index);
    }
}

void CardSlot::ShowFrame(bool show) {
    frame_->sprite->visible = show;
}

void CardSlot::ShowIcon(bool show) {
    // A slot configured without an icon picture has no icon node.
    if (_icon) _icon->sprite->visible = show;
}

void CardSlot::ShowLabel(bool show) {
    if (_label) _label->text->visible = show;
}

void CardSlot::SetLabelText(const std::string& text) {
    if (_label) _label->text->text = text;
}

void CardSlot::SetFrameSize(Vec3 size) {
    frame_->sprite->size = size;
}

Vec3 CardSlot::FrameSize() const {
    return frame_->sprite->size;
}

void CardSlot::ToogleSortHand() {
    if (!IsHand(SlotType)) return;
    // Any order other than by rank, including the one by x position, switches to rank first.
    const SortBy next = currentlySortBy == SortBy::Rank ? SortBy::Suit : SortBy::Rank;
    SpreadCardsInHand(next);
    // Remembered so that SpreadCardsInHandKeepSortBy can lay the hand out again in the order last
    // chosen here.
    SwapSortBy = next;
}

void CardSlot::SpreadCardsInHandKeepSortBy() {
    SpreadCardsInHand(SwapSortBy);
}

#include "table/card.h"

#include <fmt/format.h>

#include "platform/engine.h"
#include "settings/game_settings.h"
#include "table/card_identity.h"
#include "table/card_slot.h"
#include "table/table_context.h"

using platform::Vec3;

namespace {

// Depths of the card's parts relative to its face (smaller is nearer). The back lies a hair
// behind and is turned about y, so whichever side faces the viewer is drawn on top.
constexpr float kShineDepth = -0.002f;
constexpr float kBackDepth = 0.004f;
constexpr float kMarkerDepth = -0.004f;
constexpr float kPointsDepth = -0.006f;
constexpr float kShadowDepth = 0.02f;

}  // namespace

Card::Card(TableContext& game, platform::Node& parent, int index)
    : game_(game), engine_(game.engine()), node_(parent.AddChild(fmt::format("card{}", index))) {
    const Vec3 size{kWidth, kHeight, 0};
    node_.sprite = platform::Sprite{.picture = "", .size = size};

    // Child 0 is the gloss that the trash hides.
    shine_ = &node_.AddChild("Shine");
    shine_->sprite = platform::Sprite{.picture = "CardSprites/CardParts/Gloss", .size = size};
    shine_->localPosition = {0, 0, kShineDepth};

    back_ = &node_.AddChild("Back");
    back_->sprite = platform::Sprite{.picture = kCardBackPicture, .size = size};
    back_->localPosition = {0, 0, kBackDepth};
    back_->localEuler = {0, 180, 0};

    // A soft picture larger than the card: hidden under it at rest, showing round it when
    // the card is lifted.
    shadow_ = &node_.AddChild("Shadow");
    shadow_->sprite =
        platform::Sprite{.picture = "CardSprites/CardParts/Shadow", .size = {3.6f, 5.4f, 0}};
    shadow_->localPosition = {0.25f, -0.35f, kShadowDepth};

    enabled_ = &node_.AddChild("Enabled");
    enabled_->sprite = platform::Sprite{
        .picture = "CardSprites/CardParts/Enabled", .size = {0.7f, 0.7f, 0}, .visible = false};
    enabled_->localPosition = {-0.85f, 1.45f, kMarkerDepth};

    _pointsTag = &node_.AddChild("PointsTag");
    _pointsTag->localPosition = {0, -1.55f, kPointsDepth};
    _pointsTag->SetActive(false);
    _pointsText = &_pointsTag->AddChild("PointsText");
    _pointsText->text = platform::Text{.text = "0", .height = 0.5f, .color = {0.1f, 0.1f, 0.1f, 1}};

    platform::TouchArea touch;
    touch.shape = platform::TouchArea::Shape::Box;
    touch.halfExtents = {kWidth / 2, kHeight / 2, 0};
    touch.draggable = true;
    touch.onPickup = [this] { OnCardPickup(); };
    touch.onDrag = [this] { OnCardDrag(); };
    touch.onDrop = [this] { OnCardDrop(); };
    node_.touch = touch;
    engine_.physics.AddCircleBody(node_, circleRadius_);

    node_.localScale = {RestScale, RestScale, 1};
    shadow_->localScale = {ShadowRestScale, ShadowRestScale, 1};
    SetState(_state);
    engine_.OnFrame(node_, [this](float) { KeepShadowBehindWhenTurned(); });
}

Card::~Card() = default;

void Card::SetState(CardState state) {
    _state = state;
    switch (state) {
        case CardState::Flying:
            boxCollider_ = false;
            circleCollider_ = true;
            break;
        case CardState::Enable:
            boxCollider_ = true;
            circleCollider_ = false;
            break;
        case CardState::Disabled:
            boxCollider_ = false;
            circleCollider_ = false;
            break;
    }
    if (state == CardState::Disabled) {
        enabled_->sprite->visible = false;
    } else if (_showEnableState) {
        enabled_->sprite->visible = true;
    }
    engine_.physics.SetDynamic(node_, false);
    ApplyColliders();
    if (state != CardState::Flying) return;

    if (CardSlot* slot = parentSlot) slot->RemoveCard(*this);
    auto& tweens = engine_.tweens;
    tweens.Kill(node_);
    node_.sprite->tint = platform::Color::White();
    tweens.Fade(*shine_, 1, 0.5f);
    tweens.Scale(node_, Vec3{RestScale, RestScale, 1}, 1)
        .SetEase(platform::Ease::InOutSine)
        .OnComplete([this] {
            // A card from the opponent's hand lies upside down; it rights itself in flight.
            CardSlot* previous = previousParentSlot;
            if (previous && previous->SlotType == CardSlotType::EnemyHand) {
                engine_.tweens.Rotate(node_, Vec3{0, 0, 0}, 0.5f);
            }
        });
    circleRadius_ = 0.7f + engine_.random.Range(0, 0.333f);
    engine_.physics.SetCircleRadius(node_, circleRadius_);
    ApplyColliders();
    engine_.physics.SetDynamic(node_, true);
    const float fx = engine_.random.Range(-1200, 1200);
    const float fy = engine_.random.Range(-1200, 1200);
    engine_.physics.AddForce(node_, Vec3{fx, fy, 0});
}

void Card::SetBoxColliderEnabled(bool on) {
    boxCollider_ = on;
    ApplyColliders();
}

// The touch layer knows one touch area per node: the box while the card lies on the table,
// the flight circle while it flies (so flying cards can be caught and thrown), none else.
void Card::ApplyColliders() {
    platform::TouchArea& touch = *node_.touch;
    touch.enabled = boxCollider_ || circleCollider_;
    touch.shape =
        boxCollider_ ? platform::TouchArea::Shape::Box : platform::TouchArea::Shape::Circle;
    touch.radius = circleRadius_;
    engine_.physics.SetCircleEnabled(node_, circleCollider_);
}

void Card::SetPoints(float points) {
    _points = points;
    _pointsText->text->text = fmt::format("{}", points);
}

platform::Node& Card::TargetTransform() {
    if (!_targetTransform) {
        platform::Node& parent = node_.parent() ? *node_.parent() : node_;
        _targetTransform = &parent.AddChild(node_.name() + "Target");
        _targetTransform->SetWorldPosition(node_.WorldPosition());
        _targetTransform->SetWorldEuler(node_.WorldEuler());
    }
    return *_targetTransform;
}

void Card::SetCard(const std::string& suit, int32_t rank, int32_t id) {
    Suit = suit;
    Rank = rank;
    CardID = id;
    node_.sprite->picture = CardPicturePath(Name(game_.settings().DeckStyleInForce()), suit, rank);
    UpdateBackPicture();
    Facing = CardFacing::Up;
}

void Card::UpdateBackPicture() {
    back_->sprite->picture = CardBackPicture(Name(game_.settings().TableColorInForce()));
}

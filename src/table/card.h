#pragma once
// One of the 40 cards. It knows who it is (suit, rank, card id), which way it faces, whether
// it can be touched, and the slot holding it. It answers the three touch hooks (pick-up, drag,
// drop) that both a finger and the program's simulated hands use, hands a dropped card to the
// dealer's validation, and runs its own small animations. The deck makes and owns every card.
//
// Node layout (a child of the deck's node): the card's own sprite is the face; child 0
// "Shine" is a gloss hidden while the card lies in the trash; "Back" is turned 180 degrees
// about y a hair behind the face; "Shadow" lies under the card; "Enabled" marks touchable
// cards for diagnosis; "PointsTag" holds the text "PointsText" with the usefulness score.
// Pictures: CardSprites/<style>/<Suit><rank>, CardSprites/CardBackStyle/CardBack,
// CardSprites/CardParts/Gloss, CardSprites/CardParts/Shadow, CardSprites/CardParts/Enabled.
#include <cstdint>
#include <string>

#include "platform/math.h"
#include "platform/routine.h"
#include "platform/tween.h"
#include "table/slot_ref.h"
#include "table/table_events.h"
#include "table/vocabulary.h"

namespace platform {
class Node;
class Engine;
}  // namespace platform
class TableContext;
class CardSlot;

class Card {
  public:
    // Width and height of a card at scale 1, in world units.
    static constexpr float kWidth = 2.6f;
    static constexpr float kHeight = 4.0f;

    // Makes the card's node, named "card<index>", under `parent`, starting `Disabled`.
    Card(TableContext& game, platform::Node& parent, int index);
    ~Card();
    Card(const Card&) = delete;
    Card& operator=(const Card&) = delete;

    float RestScale = 1;
    float LiftScale = 1.25f;
    float FlipDuration = 0.35f;
    float ShadowRestScale = 0.5f;
    float ShadowLiftScale = 0.8f;
    bool _showEnableState = false;

    SlotRef parentSlot;
    SlotRef previousParentSlot;
    std::string Suit;
    int32_t Rank = 0;
    int32_t CardID = 0;
    platform::Node* _pointsTag = nullptr;
    platform::Node* _pointsText = nullptr;
    bool draggingNow = false;
    CardFacing Facing = CardFacing::Up;
    platform::Vec3 SavedPosition;  // world position at pick-up
    platform::Vec3 SavedRotation;  // world Euler degrees at pick-up
    platform::Vec3 SavedScale;     // local scale at pick-up

    // --- state: body, colliders and marker follow it ---
    CardState State() const { return _state; }
    void SetState(CardState state);

    // The usefulness score; setting it writes the number into the points label.
    float Points() const { return _points; }
    void SetPoints(float points);

    // Scratch pose the slots compute targets in: an invisible node "<name>Target" beside
    // the card, made on first use.
    platform::Node& TargetTransform();

    // Stores the identity and loads the face for the style in force; Facing becomes Up
    // without turning the card.
    void SetCard(const std::string& suit, int32_t rank, int32_t id);
    // Shows the back that goes with the stored table colour.
    void UpdateBackPicture();

    // --- the three touch hooks, in this order for one gesture ---
    void OnCardPickup();
    void OnCardDrag();
    // A drop by the program's hands says whose it is; a finger's is a touch.
    void OnCardDrop(MoveOrigin origin = MoveOrigin::Touch);

    // --- animations ---
    void CastShadow(bool cast);
    void Flip(CardFacing end_facing, float delay, bool and_down, float half_way_scale,
              float end_scale);
    // Flies back to the pick-up pose; returns the seconds it takes (0 without a slot).
    float ReturnCardToWhereItWas();
    void Shake();
    // Two pulses when times is 2, three for any other value. A card turning over finishes
    // its turn first and pulses after.
    void Hint(float speed, int times);

    // The box collider is the touch target of a card lying on the table.
    bool BoxColliderEnabled() const { return boxCollider_; }
    void SetBoxColliderEnabled(bool on);
    bool CircleColliderEnabled() const { return circleCollider_; }
    float CircleRadius() const { return circleRadius_; }

    platform::Node& node() { return node_; }
    const platform::Node& node() const { return node_; }
    platform::Node& shadow() { return *shadow_; }
    platform::Node& back() { return *back_; }
    platform::Node& shine() { return *shine_; }
    platform::Node& enabledMarker() { return *enabled_; }

  private:
    void ApplyColliders();
    void KeepShadowBehind();
    // The per-frame check: the shadow is put back only when the card's turn may have changed.
    void KeepShadowBehindWhenTurned();
    bool FacesViewer() const;
    void Pulse(float speed, int pulses, platform::Vec3 scale);
    platform::Routine StopWatch();
    platform::Routine KeepInside();

    TableContext& game_;
    platform::Engine& engine_;
    platform::Node& node_;
    platform::Node* shine_ = nullptr;
    platform::Node* back_ = nullptr;
    platform::Node* shadow_ = nullptr;
    platform::Node* enabled_ = nullptr;
    platform::Node* _targetTransform = nullptr;
    CardState _state = CardState::Disabled;
    float _points = 0;
    bool boxCollider_ = false;
    bool circleCollider_ = false;
    float circleRadius_ = 0.7f;
    // The running flip's turn, and the scale it ends at.
    platform::Tween flip_;
    platform::Vec3 flipEndScale_{1, 1, 1};
    // What decides which side faces the viewer, as it was at the last shadow check.
    struct TurnKey {
        platform::Vec3 euler, scale, parentEuler, parentScale;
        bool operator==(const TurnKey&) const = default;
    };
    TurnKey lastTurn_{{1e9f, 0, 0}, {}, {}, {}};
};

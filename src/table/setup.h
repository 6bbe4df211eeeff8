#pragma once
// The set-up screen: the deck arrives in four moves (onto the pile, over to the left hand,
// stacked onto the right hand with a shuffle sound, and onto the ready place), then the game
// moves on. A returning player's deck goes straight to the ready place; a click, Escape, Space
// or Enter (or a skipped splash) lays it out there at once and moves on.
#include <memory>

#include "settings/scene_manager.h"

namespace platform {
class Node;
}
class TableContext;
class CardSlot;

// What the scene sets on its set-up object.
struct SetupFields {
    float delay = 6;        // seconds before moving on
    bool NO_DELAY = false;  // developer switch: the deck goes straight to the ready place
    GameScene scene = GameScene::_03_Main_Menu_;
};

class Setup {
    // First, so the slots below can be made under it.
    TableContext& game_;
    platform::Node& root_;

  public:
    // Builds the four places of the deck's arrival under the scene root.
    Setup(TableContext& game, const SetupFields& fields);
    ~Setup();

    // Lays the places out for the screen, moves the deck through them and moves on.
    void Start();
    void Skip();

    // How long the set-up shows for a returning player (not the first launch).
    static constexpr float kReturningDelay = 1.2f;

    std::unique_ptr<CardSlot> _initPile;
    std::unique_ptr<CardSlot> _initLeftHand;
    std::unique_ptr<CardSlot> _initRightHand;
    std::unique_ptr<CardSlot> _ready;
    float delay;
    GameScene scene;
    bool NO_DELAY;

  private:
    void LayOutAtOnce();
    bool movedOn_ = false;
};

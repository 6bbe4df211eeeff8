#pragma once
// The set-up screen: the deck arrives in four moves (onto the pile, over to the left hand,
// stacked onto the right hand with a shuffle sound, and onto the ready place), then the game
// moves on.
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

    std::unique_ptr<CardSlot> _initPile;
    std::unique_ptr<CardSlot> _initLeftHand;
    std::unique_ptr<CardSlot> _initRightHand;
    std::unique_ptr<CardSlot> _ready;
    float delay;
    GameScene scene;
    bool NO_DELAY;
};

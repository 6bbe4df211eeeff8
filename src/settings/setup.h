#pragma once
// The set-up screen: the deck arrives in four moves (to the pile, the left hand, stacked onto
// the right hand with a shuffle sound, and to the ready place), then the game moves on.
#include <memory>

#include "settings/scene_manager.h"

struct SetupFields {
    float delay = 6;        // seconds before moving on
    bool NO_DELAY = false;  // developer switch: the deck goes straight to the ready place
    GameScene scene = GameScene::_03_Main_Menu_;
};

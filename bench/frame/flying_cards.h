#pragma once
// The benchmark scene: the main menu's table with the 40 cards turned face up and flying,
// bouncing off the four walls. Built from plain nodes until the game's own scenes exist.
#include "platform/engine.h"

namespace bench {

// Adds the table picture, four walls at the screen's edges and 40 cards (face and back) with
// dynamic circle bodies moving in random directions, and a turning tween on each card.
void BuildFlyingCards(platform::Engine& engine);

// Resident memory of this process in megabytes (0 where it cannot be read).
double ResidentMegabytes();

}  // namespace bench

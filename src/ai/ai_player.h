#pragma once
// The computer playing the local player's side: the same machine, gestures and choices as the
// opponent, bound to the player's places, its cursor parked below the bottom edge. It runs in
// online games too, and it has its own cursor and state; it shares nothing with Ai.
#include "ai/ai.h"

class Ai_Player : public Ai {
  public:
    explicit Ai_Player(TableContext& game);

    // The computer takes over the local player's side: the person's hand turns into the
    // computer's. The goodbye bubble stays.
    void OnTakeOverOnlinePlayer();
};

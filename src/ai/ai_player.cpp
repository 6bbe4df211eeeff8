/*
 * Sets Ai up for the player's side and starts its takeover animation.
 */
#include "ai/ai_player.h"

Ai_Player::Ai_Player(TableContext& game) : Ai(game, AiSide::PLAYER, "Ai_Player") {
    idleWhenOnline_ = false;
    turnsUpFirstStockCard_ = true;
}

void Ai_Player::OnTakeOverOnlinePlayer() {
    TakeOverAnimation(false);
}

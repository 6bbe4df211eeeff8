// A local game on the walk, played by keyboard: the highlight over a card and the places that
// would take it glowing, in the swap and in the player's first turn.
#include <cmath>
#include <cstdio>

#include "journey.h"
#include "menus/buttons_manager_main_menu.h"
#include "menus/menus.h"
#include "table/card.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/deck.h"
#include "table/game_manager.h"

namespace shots {

void Journey::WalkTable() {
    using platform::GameKey;
    Game_Manager& gm = game_.gameManager();
    Tap(&game_.menus().mainMenu().PlayButton_().node(), "play button");
    Run(1.2f);
    Tap(Find("Hostess/PlayLocalButton"), "local game button");
    if (!RunUntil([&] { return gm.gameState() == GameState::Swapping; }, 40)) {
        std::fprintf(stderr, "no swap in the local game\n");
        ++failures_;
        return;
    }
    Run(2);
    Press(GameKey::Right);
    Press(GameKey::Right);
    Run(0.3f);
    Shot("keys-swap");
    Press(GameKey::Enter);  // the highlighted card goes to the swap
    RunUntil([&] { return gm.gameState() == GameState::SwappingDone; }, 10);
    Run(2);
    Press(GameKey::Draw);  // the first stock card
    RunUntil([&] { return gm.gameState() == GameState::PlayersTurn && !game_.deck().deckIsBusy; },
             60);
    Run(1);
    // Over to the card on offer: the places that would take it glow.
    const platform::Node* rim = Find("TableKeys/KeyHighlight");
    const Card* offered = game_.dealer().Pile->TopCard();
    for (int i = 0; i < 14 && rim && offered; ++i) {
        Press(GameKey::Right);
        Run(1 / 60.f);  // the rim follows at the next frame
        const platform::Vec3 a = rim->WorldPosition(), b = offered->node().WorldPosition();
        if (std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f) break;
    }
    Run(0.3f);
    Shot("keys-turn");
    Press(GameKey::Escape);
    Run(0.3f);
    Press(GameKey::Escape);
    Run(3);
}

}  // namespace shots

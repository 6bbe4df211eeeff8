#include "menus/main_menu_flying_deck.h"

#include "app/game.h"
#include "platform/engine.h"
#include "settings/sound_manager.h"
#include "settings/wall.h"
#include "table/deck.h"

MainMenuFlyingDeck::MainMenuFlyingDeck(Game& game)
    : game_(game), root_(game.engine().sceneRoot().AddChild("MainMenu")) {
    BuildWalls(game_, root_.AddChild("Walls"));
}

void MainMenuFlyingDeck::Start() {
    Deck& deck = game_.deck();
    if (deck.DeckState == CardState::Flying) return;
    game_.sound().PlayAudioWithDelay(Audio::PopLevel1, 0);
    deck.FaceUp();
    deck.FlyingDeck();
}

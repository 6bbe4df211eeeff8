/*
 * Builds a walled scene for the flying deck, with one button that starts a local game. The
 * constructor makes the walls and the button; Start, called after it, sets the deck off and may
 * start the game by itself through the play option. Both ways in meet in PlayLocalGame, which lets
 * only the first one through.
 */
#include "menus/main_menu_flying_deck.h"

#include "platform/engine.h"
#include "playscreen/play_context.h"
#include "settings/scene_manager.h"
#include "settings/sound_manager.h"
#include "settings/wall.h"
#include "table/deck.h"
#include "table/game_manager.h"

namespace {

// In front of every flying card, so a tap on it is never taken by a card.
constexpr float kButtonDepth = -30;

}  // namespace

MainMenuFlyingDeck::MainMenuFlyingDeck(PlayContext& game)
    : game_(game), root_(game.engine().sceneRoot().AddChild("MainMenu")) {
    BuildWalls(game_, root_.AddChild("Walls"));

    playButton_ = &root_.AddChild("TemporaryPlayButton");
    playButton_->localPosition = {0, -0.3f, kButtonDepth};
    playButton_->sprite = platform::Sprite{.picture = "Menus/ButtonPlay", .size = {2.6f, 2.6f, 0}};
    // The label sits on a dark capsule so it reads over the cards flying behind it.
    platform::Node& capsule = playButton_->AddChild("LabelCapsule");
    // The picture reaches 1.3 down and the capsule is 0.4 to each side of its middle, so 1.75
    // leaves a gap of 0.05.
    capsule.localPosition = {0, -1.75f, -0.01f};
    capsule.sprite =
        platform::Sprite{.picture = "PlayScreen/PileCounterCapsule", .size = {4.4f, 0.8f, 0}};
    platform::Node& label = capsule.AddChild("Label");
    label.localPosition = {0, 0, -0.01f};
    label.text = platform::Text{.text = "Play (temporary)", .height = 0.45f, .bold = true};
    platform::TouchArea touch;
    touch.shape = platform::TouchArea::Shape::Circle;
    touch.radius = 1.3f;
    touch.onClick = [this] { PlayLocalGame(); };
    playButton_->touch = touch;
}

void MainMenuFlyingDeck::Start() {
    Deck& deck = game_.deck();
    // A deck already in flight is left alone, without a second pop or a fresh launch.
    if (deck.DeckState != CardState::Flying) {
        game_.sound().PlayAudioWithDelay(Audio::PopLevel1, 0);
        deck.FaceUp();
        deck.FlyingDeck();
    }
    if (game_.options().play) PlayLocalGame();
}

void MainMenuFlyingDeck::PlayLocalGame() {
    // The scene changes only after 0.25 s; a further tap in that time, or one after the play
    // option, must not ask for it twice.
    if (starting_) return;
    starting_ = true;
    game_.sound().PlayAudioWithDelay(Audio::ButtonPush, 0);
    game_.gameManager().gameLocation = GameLocation::Local;
    game_.scenes().GoToSceneWithDelay(GameScene::_08_Playing_, 0.25f);
}

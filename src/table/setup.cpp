/*
 * Runs the deck's arrival and then opens the next scene. The constructor builds four places under
 * one root node, and Start fits them to the screen, orders the deck's moves and sets a timer for
 * the scene change. A key or click can reach Skip before that timer fires. Both ways out share
 * movedOn_, so whichever comes first makes the scene change and the other does nothing.
 */
#include "table/setup.h"

#include <algorithm>

#include "platform/engine.h"
#include "settings/game_settings.h"
#include "settings/sound_manager.h"
#include "settings/table.h"
#include "table/card_slot.h"
#include "table/deck.h"
#include "table/table_context.h"

namespace {

// The places as a phone screen has them; a tablet narrows them at start.
constexpr float kHandX = 5.2f;
constexpr float kHandScale = 1.25f;

std::unique_ptr<CardSlot> MakePlace(TableContext& game, platform::Node& parent, const char* name,
                                    CardSlotType type, platform::Vec3 position, float scale) {
    CardSlotConfig config;
    config.SlotType = type;
    config.position = position;
    config.scale = {scale, scale, 1};
    config._inverseStack = true;  // each card lands nearer the viewer than the last
    config._showFrame = false;
    config._showIcon = false;
    return std::make_unique<CardSlot>(game, parent, name, config);
}

}  // namespace

Setup::Setup(TableContext& game, const SetupFields& fields)
    : game_(game),
      root_(game.engine().sceneRoot().AddChild("Setup")),
      _initPile(MakePlace(game, root_, "InitPile", CardSlotType::Init, {0, -0.8f, 0}, 1)),
      _initLeftHand(MakePlace(game, root_, "InitLeftHand", CardSlotType::InitLeftHand,
                              {-kHandX, -0.8f, 0}, kHandScale)),
      _initRightHand(MakePlace(game, root_, "InitRightHand", CardSlotType::InitRightHand,
                               {kHandX, -0.8f, 0}, kHandScale)),
      _ready(MakePlace(game, root_, "Ready", CardSlotType::Ready, {-0.8f, -0.6f, 0}, 1)),
      delay(fields.delay),
      scene(fields.scene),
      NO_DELAY(fields.NO_DELAY) {}

// Defaulted here because the header only forward-declares CardSlot, and the unique_ptr members
// need its full type to delete it.
Setup::~Setup() = default;

void Setup::Start() {
    // Done before any deck move is ordered. Only x changes for the hands, from 5.2 to 4.5 either
    // side of the middle; their height stays at -0.8.
    if (game_.table().SCREEN_TYPE == felt::Table::ScreenType::Tablet) {
        _initPile->node().localScale = {0.75f, 0.75f, 1};
        _ready->node().localScale = {0.75f, 0.75f, 1};
        _initLeftHand->node().localScale = {1, 1, 1};
        _initRightHand->node().localScale = {1, 1, 1};
        _initLeftHand->node().localPosition.x = -4.5f;
        _initRightHand->node().localPosition.x = 4.5f;
    }

    Deck& deck = game_.deck();
    if (NO_DELAY || game_.scenes().introSkipped) {
        delay = 0;
        LayOutAtOnce();
    } else if (!game_.settings().FirstLaunch()) {
        // Only ever shortens the wait: the default 6 becomes 1.2, while a configured 0.5 stays
        // 0.5.
        delay = std::min(delay, kReturningDelay);
        deck.MoveDeck(_ready.get(), 0.1f);
    } else {
        deck.MoveDeck(_initPile.get(), 0.25f);
        deck.MoveDeck(_initLeftHand.get(), 1);
        deck.StackDeck(_initRightHand.get(), 2, false);
        // The sound's delay equals the 2 given to StackDeck above, so change the two together.
        game_.sound().PlayAudioWithDelay(Audio::DeckShuffle1, 2);
        deck.MoveDeck(_ready.get(), 4.5f);
    }

    // The call is tied to root_, which lets Skip cancel it by killing that node's tweens. Even a
    // delay of 0 goes through here.
    game_.engine().tweens.DelayedCall(root_, delay, [this] {
        movedOn_ = true;
        game_.scenes().GoToSceneWithDelay(scene, 0);
    });
    game_.engine().keys.Listen(root_, [this](platform::GameKey key) {
        if (key != platform::GameKey::Escape && key != platform::GameKey::Enter &&
            key != platform::GameKey::Space) {
            return false;
        }
        Skip();
        return true;
    });
    // A click anywhere on the screen, before the cards.
    platform::Node& area = root_.AddChild("SkipArea");
    area.localPosition = {0, 0, -60};
    area.touch = platform::TouchArea{.halfExtents = {game_.engine().camera.HalfWidth() + 0.5f,
                                                     game_.engine().camera.HalfHeight() + 0.5f, 0},
                                     .onClick = [this] { Skip(); }};
}

// The deck's pending moves are called off and it lands on the ready place in one step.
void Setup::LayOutAtOnce() {
    // Tweens and routines are both stopped first, so that no move ordered earlier in Start can
    // carry the deck off again.
    Deck& deck = game_.deck();
    game_.engine().tweens.Kill(deck.node());
    game_.engine().routines.Stop(deck.node());
    _ready->AddSpeed = 0;
    deck.MoveDeck(_ready.get(), 0);
}

// The flag is set before the rest, so a second tap or key press returns at once.
void Setup::Skip() {
    if (movedOn_) return;
    movedOn_ = true;
    game_.engine().tweens.Kill(root_);
    LayOutAtOnce();
    game_.scenes().GoToSceneWithDelay(scene, 0);
}

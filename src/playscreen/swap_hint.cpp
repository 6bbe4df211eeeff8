#include "playscreen/swap_hint.h"

#include "platform/engine.h"
#include "playscreen/play_context.h"
#include "table/card_slot.h"
#include "table/dealer.h"
#include "table/table_events.h"

using platform::Ease;
using platform::Node;
using platform::Vec3;

namespace {

constexpr Vec3 kArrowSize{1.2f, 1.6f, 0};
constexpr float kArrowScale = 0.75f;
constexpr float kOffset = 3.25f;  // where each arrow starts: in the hand it comes from
constexpr float kTravel = 1.5f;
// Each arrow rests in its own side's half of the swap place (the player's card lands on the
// right, the opponent's on the left) and behind the cards there: a card laid first hides
// only its own side's arrow and is never drawn over.
constexpr Vec3 kUpRest{0.75f, 0, 1};
constexpr Vec3 kDownRest{-0.75f, 0, 1};

Node& MakeArrow(Node& parent, const char* place, const char* name, const char* picture, Vec3 rest) {
    Node& holder = parent.AddChild(place);
    holder.localPosition = rest;
    Node& arrow =
        playscreen::PictureNode(holder, name, picture, kArrowSize, {0, 0, 0}, /*visible=*/false);
    arrow.localScale = {kArrowScale, kArrowScale, 1};
    return arrow;
}

}  // namespace

SwapHint::SwapHint(PlayContext& game)
    : game_(game),
      engine_(game.engine()),
      owner_(game.engine().root(), "SwapHint"),
      arrowUp_(MakeArrow(*owner_, "ArrowUpPlace", "ArrowUp", "PlayScreen/SwapArrowUp", kUpRest)),
      arrowDown_(MakeArrow(*owner_, "ArrowDownPlace", "ArrowDown", "PlayScreen/SwapArrowDown",
                           kDownRest)) {
    WatchTable();
}

SwapHint::~SwapHint() = default;

void SwapHint::Show(float delay) {
    Showing = true;
    // Shown again it starts over rather than run two sets of moves.
    engine_.tweens.Kill(arrowUp_);
    engine_.tweens.Kill(arrowDown_);
    const Vec3 swap = game_.dealer().Swap->node().WorldPosition();
    owner_->localPosition = {swap.x, swap.y, 0};
    arrowUp_.localPosition.y = -kOffset;
    arrowDown_.localPosition.y = kOffset;
    // The scale tween is the wait before the arrows appear.
    engine_.tweens.Scale(arrowUp_, kArrowScale, delay).OnComplete([this] {
        for (Node* arrow : {&arrowUp_, &arrowDown_}) {
            arrow->sprite->visible = true;
            engine_.tweens.LocalMoveY(*arrow, 0, kTravel)
                .SetEase(Ease::OutBack)
                .SetLoops(-1, platform::LoopType::Restart);
        }
    });
}

void SwapHint::Hide() {
    Showing = false;
    for (Node* arrow : {&arrowUp_, &arrowDown_}) {
        arrow->sprite->visible = false;
        engine_.tweens.Kill(*arrow);
    }
}

void SwapHint::WatchTable() {
    TableEvents& events = game_.events();
    watch_.Add(events.SubscribePhases({GameState::Idle, GameState::GameRematch},
                                      [this](GameState) { Hide(); }));
    watch_.Add(events.SubscribePhases({GameState::Swapping}, [this](GameState) { Show(1); }));
    // The arrows go when the two swap cards change hands, or at the latest with the first turn.
    watch_.Add(events.Subscribe<SwapBegun>([this](const SwapBegun&) { Hide(); }));
    watch_.Add(events.Subscribe<FirstTurnBegun>([this](const FirstTurnBegun&) { Hide(); }));
}

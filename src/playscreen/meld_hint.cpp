#include "playscreen/meld_hint.h"

#include "platform/engine.h"
#include "playscreen/play_context.h"
#include "settings/sound_manager.h"
#include "table/card_slot.h"

namespace {

constexpr float kMargin = 0.5f;  // the frame stands this much larger than the meld's own
constexpr float kBlink = 0.125f;
constexpr int kFades = 6;      // three times to opaque and back
constexpr float kDepth = -21;  // over the cards lying on the table

}  // namespace

MeldHint::MeldHint(PlayContext& game)
    : game_(game),
      engine_(game.engine()),
      owner_(game.engine().root(), "MeldHint"),
      frame_(*owner_) {
    frame_.localPosition = {0, 0, kDepth};
    frame_.sprite = platform::Sprite{.picture = "Table/MeldFlash", .visible = false};
}

MeldHint::~MeldHint() = default;

void MeldHint::ShowAtSlot(CardSlot& meld) {
    engine_.tweens.Kill(frame_);
    const platform::Rect r = meld.GetRectangle();
    frame_.localPosition.x = r.x + r.width / 2;
    frame_.localPosition.y = r.y + r.height / 2;
    frame_.sprite->size = {r.width + kMargin, r.height + kMargin, 0};
    frame_.SetAlpha(0);
    frame_.sprite->visible = true;
    game_.sound().PlayAudioWithDelay(Audio::PumPumPum, 0);
    engine_.tweens.Fade(frame_, 1, kBlink)
        .SetLoops(kFades, platform::LoopType::Yoyo)
        .OnComplete([this] { frame_.sprite->visible = false; });
}

/*
 * Builds a button from a look and animates it. The outer node takes the touches and is scaled by a
 * pulse, while the face inside it carries the picture and label and rises on hover, so the two
 * animations act on different nodes. A tap runs onClick alone; the sound and pulse come when
 * Push() is called.
 */
#include "ui/button.h"

#include <algorithm>

#include "platform/engine.h"
#include "settings/language_manager.h"
#include "settings/settings_context.h"
#include "settings/sound_manager.h"

namespace ui {

Button::Button(SettingsContext& game, platform::Node& parent, const std::string& name,
               const ButtonLook& look)
    : game_(game), node_(parent, name), face_(node_->AddChild("Face")), labelBox_(look.labelBox) {
    if (!look.labelPlate.empty()) {
        // The plate's round ends are no place for letters.
        const float inside = look.labelPlateSize.x - 0.9f * look.labelPlateSize.y;
        // A plate 3 wide and 1 high leaves 3 - 0.9 = 2.1, so a label box of 2.5 is cut to 2.1 and
        // one of 2 is kept.
        labelBox_.width = std::min(labelBox_.width, inside);
    }
    if (!look.picture.empty()) {
        face_.sprite = platform::Sprite{.picture = look.picture, .size = look.size};
    }
    if (!look.label.empty()) {
        platform::Node* under = &face_;
        if (!look.labelPlate.empty()) {
            under = &face_.AddChild("LabelPlate");
            under->localPosition = look.labelAt;
            under->sprite =
                platform::Sprite{.picture = look.labelPlate, .size = look.labelPlateSize};
        }
        label_ = &under->AddChild("Label");
        // The plate already sits at labelAt, so its label needs only a small step in depth; adding
        // labelAt again would shift it twice.
        label_->localPosition = under == &face_ ? look.labelAt : platform::Vec3{0, 0, -0.01f};
        label_->text = platform::Text{.text = "", .color = look.labelColor, .bold = look.bold};
        SetLabel(look.label);
    }
    platform::TouchArea touch;
    touch.shape = look.round ? platform::TouchArea::Shape::Circle : platform::TouchArea::Shape::Box;
    touch.radius = look.size.x / 2;
    touch.halfExtents = {look.size.x / 2, look.size.y / 2, 0};
    touch.handCursor = true;
    // The handler is looked up at the tap, so it can be set or replaced after construction.
    touch.onClick = [this] {
        if (onClick) onClick();
    };
    touch.onHover = [this](bool over) { Hover(over); };
    node_->touch = touch;
}

void Button::SetTouchable(bool on) {
    node_->touch->enabled = on;
}

bool Button::Touchable() const {
    return node_->touch->enabled && node_->ActiveInHierarchy();
}

void Button::SetShown(bool shown) {
    node_->SetActive(shown);
}

bool Button::Shown() const {
    return node_->active();
}

void Button::Push(std::function<void()> then) {
    game_.sound().PlayAudioWithDelay(Audio::ButtonPush, 0);
    Pulse(std::move(then));
}

void Button::Pulse(std::function<void()> then) {
    platform::Tweens& tweens = game_.engine().tweens;
    pulse_.Kill();
    pulse_ = tweens.Scale(*node_, ScalePush, 0.1f).SetEase(platform::Ease::OutQuad);
    pulse_.OnComplete([this, then = std::move(then)] {
        // The return is kept in the same handle, so a new pulse can stop either half; the callback
        // runs after both, 0.2 seconds in all.
        pulse_ = game_.engine()
                     .tweens.Scale(*node_, ScaleNormal, 0.1f)
                     .SetEase(platform::Ease::OutQuad)
                     .OnComplete([then] {
                         if (then) then();
                     });
    });
}

void Button::SetLabel(const std::string& keyOrText) {
    // A button built with an empty label has no label node, so later text is ignored.
    if (!label_) return;
    SetFittedText(*label_, game_.languageManager().GetWord(keyOrText), labelBox_);
}

void Button::Hover(bool over) {
    lift_.Kill();
    lift_ = game_.engine()
                .tweens.LocalMoveY(face_, over ? kHoverLift : 0, 0.08f)
                .SetEase(platform::Ease::OutQuad);
}

}  // namespace ui

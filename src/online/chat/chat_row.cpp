/*
 * Lays buttons along a strip, slides the strip behind a fixed band and fades what passes the
 * band's ends. Drags, scrolls and arrow taps all change offset_ through MoveBy, and Hold bounds
 * it, places the strip and refreshes fading and arrows. The frame callback polls a held press in
 * Follow, then runs Hold. Presses on the band and on buttons both begin in StartDrag, which clears
 * the dragged_ flag that a button's click later tests.
 */
#include "online/chat/chat_row.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "settings/settings_context.h"

namespace chat {
namespace {

// Recurses because a label or emoji picture hangs below the button's face as a node of its own.
void SetTreeAlpha(platform::Node& node, float alpha) {
    if (node.sprite || node.text) node.SetAlpha(alpha);
    for (const auto& child : node.children()) SetTreeAlpha(*child, alpha);
}

}  // namespace

ChatRow::ChatRow(SettingsContext& game, platform::Node& parent, const std::string& name,
                 float width, float height, float pitch)
    : game_(game),
      band_(parent, name),
      strip_(band_->AddChild("Strip")),
      width_(width),
      height_(height),
      pitch_(pitch) {
    // The band takes presses between the buttons and scrolls over any part of the row.
    platform::TouchArea area;
    area.halfExtents = {width / 2, height / 2, 0};
    area.onDown = [this] { StartDrag(); };
    area.onScroll = [this](float dx, float dy) { MoveBy((dy - dx) * kScrollStep); };
    band_->touch = area;
    strip_.localPosition = {-width / 2, 0, -0.01f};
    for (int side = 0; side < 2; ++side) {
        ui::ButtonLook look;
        look.picture = "PlayScreen/SmoothArrow";
        look.size = {kArrowWidth, kArrowWidth * 0.6f, 0};
        look.round = false;
        auto arrow =
            std::make_unique<ui::Button>(game, *band_, side ? "ArrowRight" : "ArrowLeft", look);
        const float sign = side ? 1.f : -1.f;
        arrow->node().localPosition = {sign * (width / 2 + kArrowGap), 0, -0.03f};
        arrow->face().localScale.x = sign;  // the picture points right
        // Most of a band at a time, so the last phrase seen stays in sight.
        arrow->onClick = [this, sign] { MoveBy(-sign * width_ * 0.8f); };
        // ShowArrows dereferences both entries, so both must be filled before the first Hold.
        arrows_[side] = std::move(arrow);
    }
    game.engine().OnFrame(*band_, [this](float) {
        Follow();
        Hold();
    });
}

ui::Button& ChatRow::AddButton(const std::string& name, const ui::ButtonLook& look,
                               std::function<void(ui::Button&)> onTap) {
    auto button = std::make_unique<ui::Button>(game_, strip_, name, look);
    ui::Button& b = *button;
    // Centres sit half a pitch in: at pitch 3.1 they are 1.55, 4.65 and so on. The count must be
    // read before the push_back below.
    b.node().localPosition = {pitch_ * (float(buttons_.size()) + 0.5f), 0, 0};
    b.node().touch->onDown = [this] { StartDrag(); };
    // Capturing `b` by reference holds while the vector grows, since only the owning pointers
    // move, not the buttons.
    b.onClick = [this, &b, onTap = std::move(onTap)] {
        if (!dragged_ && onTap) onTap(b);
    };
    buttons_.push_back(std::move(button));
    Hold();
    return b;
}

void ChatRow::StartDrag() {
    pressing_ = true;
    dragged_ = false;
    pressX_ = game_.engine().touch.Pointer().x;
    pressOffset_ = offset_;
}

void ChatRow::Follow() {
    const platform::Touch& touch = game_.engine().touch;
    if (!pressing_) return;
    if (!touch.IsDown()) {
        // Leaves dragged_ set, so a click delivered after the release still knows the press was a
        // drag.
        pressing_ = false;
        return;
    }
    const float dx = touch.Pointer().x - pressX_;
    if (std::fabs(dx) > kTapSlop) dragged_ = true;
    // The target is measured from where the press began: pressed at offset -2 and pulled by -0.5,
    // a strip now at -2.2 moves -0.3 to reach -2.5.
    if (dragged_) MoveBy(pressOffset_ + dx - offset_);
}

void ChatRow::MoveBy(float dx) {
    offset_ += dx;
    Hold();
}

void ChatRow::Hold() {
    const float strip = stripWidth();
    if (strip > width_) {
        // Sixteen buttons at pitch 3.1 make 49.6; in a band of 12 the offset stays between -37.6
        // and 0.
        offset_ = std::clamp(offset_, width_ - strip, 0.f);
    } else {
        offset_ = (width_ - strip) / 2;
    }
    strip_.localPosition.x = -width_ / 2 + offset_;
    Fade();
    ShowArrows();
}

void ChatRow::ShowArrows() {
    const float strip = stripWidth();
    // A centred strip has an offset of 0 or more, so neither arrow shows; the 0.01 keeps rounding
    // at an end from showing one.
    const bool more[2] = {offset_<-0.01f, strip> width_ && offset_ > width_ - strip + 0.01f};
    for (int side = 0; side < 2; ++side) {
        ui::Button& arrow = *arrows_[side];
        if (arrow.Shown() != more[side]) arrow.SetShown(more[side]);
        arrow.SetTouchable(more[side]);
    }
}

void ChatRow::Fade() {
    // The renderer draws no clipped pictures: a button fades out as it passes the band's end
    // and is gone before it would stick out past the panel's frame.
    const float half = width_ / 2;
    for (const auto& button : buttons_) {
        const float x = strip_.localPosition.x + button->node().localPosition.x;
        // With a band of 12 and pitch 3.1, a centre at 4.45 gives 0 and full alpha, 4.625 gives
        // half, and 4.8 hides the button.
        const float inside = half - std::fabs(x) - pitch_ / 2;  // >= 0: wholly inside
        const float alpha = std::clamp(1 + inside / kFadeOver, 0.f, 1.f);
        SetTreeAlpha(button->face(), alpha);
        button->node().SetActive(alpha > 0);
        // The small slack keeps a button resting flush with the band's end tappable despite
        // rounding.
        button->SetTouchable(inside >= -0.05f);
    }
}

}  // namespace chat

#pragma once
// One sideways row of the chat panel (the phrases, or the emojis): a band that shows part of
// a longer strip of buttons. The strip is dragged sideways with a finger or the mouse, from a
// button or from the band between them, or moved by a wheel or trackpad scroll. Once a frame
// it is held within bounds: a strip wider than the band keeps its ends at or beyond the
// band's, a narrower one is centred. Buttons fade out as they pass the band's ends, and only
// those wholly inside it can be tapped; a press that dragged the strip is no tap. A strip
// wider than the band shows an arrow at each end with more to see; a tap on it turns the
// strip by most of a band.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/owned_node.h"
#include "ui/button.h"

class SettingsContext;

namespace chat {

class ChatRow {
  public:
    // `width` and `height`: the band's size in world units; `pitch`: the distance between
    // neighbouring buttons' centres.
    ChatRow(SettingsContext& game, platform::Node& parent, const std::string& name, float width,
            float height, float pitch);
    ChatRow(const ChatRow&) = delete;
    ChatRow& operator=(const ChatRow&) = delete;

    // Adds the next button at the strip's right end; `onTap` runs on a tap that was no drag.
    ui::Button& AddButton(const std::string& name, const ui::ButtonLook& look,
                          std::function<void(ui::Button&)> onTap);

    platform::Node& band() const { return *band_; }
    platform::Node& strip() const { return strip_; }
    const std::vector<std::unique_ptr<ui::Button>>& buttons() const { return buttons_; }
    float width() const { return width_; }
    float stripWidth() const { return pitch_ * float(buttons_.size()); }

    // The strip's left end relative to the band's left end (0 or less when it is wider).
    float offset() const { return offset_; }
    // Moves the strip by dx world units (a drag or a scroll), then holds it within bounds.
    void MoveBy(float dx);
    // The bounds and the fading, as every frame does them.
    void Hold();
    // The arrows beside the band's ends (shown while more lies that way).
    ui::Button& leftArrow() const { return *arrows_[0]; }
    ui::Button& rightArrow() const { return *arrows_[1]; }
    // How far an arrow stands out from the band's end, and how wide it is.
    static constexpr float kArrowGap = 0.45f;
    static constexpr float kArrowWidth = 0.7f;
    // How far one wheel step moves the strip.
    static constexpr float kScrollStep = 0.8f;
    // How far past the band's end a button still shows, fading.
    static constexpr float kFadeOver = 0.35f;
    // A press that moves less than this is a tap.
    static constexpr float kTapSlop = 0.15f;

  private:
    void StartDrag();
    void Follow();
    void Fade();
    void ShowArrows();

    SettingsContext& game_;
    platform::OwnedNode band_;
    platform::Node& strip_;
    float width_, height_, pitch_;
    float offset_ = 0;
    std::vector<std::unique_ptr<ui::Button>> buttons_;
    std::unique_ptr<ui::Button> arrows_[2];
    // The press now held on the row: where it began and whether it has dragged the strip.
    bool pressing_ = false;
    bool dragged_ = false;
    float pressX_ = 0, pressOffset_ = 0;
};

}  // namespace chat

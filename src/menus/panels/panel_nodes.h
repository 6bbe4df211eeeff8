#pragma once
// The pieces the panels are made of, on top of the UI base: pictures, text lines fitted to
// their boxes, and buttons that push (sound and pulse) before they act.
#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/node.h"
#include "ui/button.h"
#include "ui/fitted_text.h"

namespace panels {

inline const platform::Color kInk = platform::Color::FromHex(0x2B2420);
inline const platform::Color kCream = platform::Color::FromHex(0xFBF6E9);
inline const platform::Color kGold = platform::Color::FromHex(0xF4C542);

// Panels stand in front of the menu buttons and every flying card.
constexpr float kPanelDepth = -50;

platform::Node& Picture(platform::Node& parent, const std::string& name, const std::string& picture,
                        platform::Vec3 size, platform::Vec3 position);

// A text node at `position`; its words are set with Fit.
platform::Node& Label(platform::Node& parent, const std::string& name, platform::Vec3 position,
                      platform::Color color = kCream, bool bold = false);

// A one-line box `width` wide for text `lineHeight` a line, or one of `lines` wrapped lines.
inline ui::TextBox Line(float width, float lineHeight) {
    return {width, lineHeight, lineHeight, false};
}
inline ui::TextBox Lines(float width, float lineHeight, int lines) {
    return {width, lineHeight * float(lines), lineHeight, true};
}

// The texts a panel fits to their boxes, remembered with their boxes so that each can be
// checked against its own (every word of every language must fit where it is shown).
class FittedTexts {
  public:
    struct Entry {
        platform::Node* node;
        ui::TextBox box;
    };
    // Fits the text to the box and remembers the pair.
    void Set(platform::Node& node, const std::string& text, const ui::TextBox& box);
    // A text fitted elsewhere (a button's label) to a known box.
    void Remember(platform::Node& node, const ui::TextBox& box);
    const std::vector<Entry>& entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
};

// Where a button's label must fit on a face of that size.
inline ui::TextBox LabelBox(platform::Vec3 size, float labelHeight) {
    return Line(size.x - 0.3f, labelHeight);
}
// A button of a picture (its box is the touch area) with an optional label.
ui::ButtonLook Look(const std::string& picture, platform::Vec3 size, const std::string& label = "",
                    float labelHeight = 0.34f);
// On a click (not while it pulses): the push, then `action`.
void OnPress(ui::Button& button, std::function<void()> action);

}  // namespace panels

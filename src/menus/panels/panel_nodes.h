#pragma once
// The pieces the panels are made of, on top of the UI base: pictures, text lines fitted to
// their boxes, and buttons that push (sound and pulse) before they act.
#include <functional>
#include <string>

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

// A button of a picture (its box is the touch area) with an optional label.
ui::ButtonLook Look(const std::string& picture, platform::Vec3 size, const std::string& label = "",
                    float labelHeight = 0.34f);
// On a click (not while it pulses): the push, then `action`.
void OnPress(ui::Button& button, std::function<void()> action);

}  // namespace panels

#pragma once
// The pieces every panel is made of: pictures, text lines (fitted or wrapped into their box),
// buttons that pulse and sound when pressed, and the layer that swallows touches behind a panel.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/node.h"

class TableContext;
struct PanelHost;

namespace panels {

inline const platform::Color kInk = platform::Color::FromHex(0x2B2420);
inline const platform::Color kCream = platform::Color::FromHex(0xFBF6E9);
inline const platform::Color kGold = platform::Color::FromHex(0xF4C542);

// Panels stand in front of the menu buttons and every flying card.
constexpr float kPanelDepth = -50;

platform::Node& Picture(platform::Node& parent, const std::string& name, const std::string& picture,
                        platform::Vec3 size, platform::Vec3 position);

// A line of text centred at `position`, `height` a line.
platform::Node& Label(platform::Node& parent, const std::string& name, platform::Vec3 position,
                      float height, platform::Color color = kCream, bool bold = false);

// A button: its picture, a touch area of its size, and on a tap the push sound, a short pulse
// and then `action`. A tap while it pulses is ignored.
platform::Node& Button(TableContext& game, platform::Node& parent, const std::string& name,
                       const std::string& picture, platform::Vec3 size, platform::Vec3 position,
                       std::function<void()> action);

// An invisible full-screen touch area just behind a panel: while enabled, a touch that misses
// the panel's own controls reaches nothing else.
platform::Node& Blocker(platform::Node& parent, float halfWidth, float halfHeight, float depth);

// Measures with the host's measure, or estimates (Chinese and Japanese characters a line
// height wide, others about half of one).
float TextWidth(const PanelHost& host, std::string_view text, float height, bool bold);

// Sets the label's text at the largest height up to `height` at which its widest line is no
// wider than `maxWidth`.
void FitText(const PanelHost& host, platform::Node& label, const std::string& text, float height,
             float maxWidth);

// Breaks the text into lines no wider than `maxWidth` (at spaces, or anywhere between Chinese
// and Japanese characters); breaks already in the text stay.
std::string Wrap(const PanelHost& host, const std::string& text, float height, float maxWidth,
                 bool bold = false);

// Sets a wrapped text, made smaller while it has more than `maxLines` lines.
void WrapText(const PanelHost& host, platform::Node& label, const std::string& text, float height,
              float maxWidth, int maxLines);

}  // namespace panels

#pragma once
// A panel: a framed picture with texts on it, each fitted to its own box, and a close
// button. How the panel comes and goes is its owner's (a settings panel scales in, the about
// pages fall in); the frame only holds what is drawn.
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/owned_node.h"
#include "ui/button.h"
#include "ui/fitted_text.h"

class SettingsContext;

namespace ui {

class PanelFrame {
  public:
    PanelFrame(SettingsContext& game, platform::Node& parent, const std::string& name,
               const std::string& picture, platform::Vec3 size, float z);

    platform::Node& node() const { return *root_; }
    platform::Vec3 size() const { return size_; }

    // A text on the panel at `at` (relative to its centre), fitted to `box`.
    platform::Node& AddText(const std::string& name, platform::Vec3 at, const TextBox& box,
                            platform::Color color = platform::Color::FromHex(0x2B2420),
                            bool bold = false);
    // Looks the key up and fits the word to the text's box.
    void SetText(platform::Node& text, const std::string& keyOrText);

    // The round close button, at the panel's top-right corner unless moved.
    Button& AddCloseButton();
    Button* closeButton() const { return close_.get(); }

  private:
    struct Label {
        platform::Node* node;
        TextBox box;
    };
    SettingsContext& game_;
    platform::OwnedNode root_;
    platform::Vec3 size_;
    std::vector<Label> labels_;
    std::unique_ptr<Button> close_;
};

}  // namespace ui

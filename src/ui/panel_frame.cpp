/*
 * Builds a panel's picture node and hangs texts and an optional close button on it. AddText
 * remembers each text's box in labels_, and SetText finds the node there to fit new words to that
 * same box.
 */
#include "ui/panel_frame.h"

#include "platform/engine.h"
#include "settings/language_manager.h"
#include "settings/settings_context.h"

namespace ui {

PanelFrame::PanelFrame(SettingsContext& game, platform::Node& parent, const std::string& name,
                       const std::string& picture, platform::Vec3 size, float z)
    : game_(game), root_(parent, name), size_(size) {
    root_->localPosition = {0, 0, z};
    root_->sprite = platform::Sprite{.picture = picture, .size = size};
}

platform::Node& PanelFrame::AddText(const std::string& name, platform::Vec3 at, const TextBox& box,
                                    platform::Color color, bool bold) {
    platform::Node& text = root_->AddChild(name);
    // A z of 0 would leave the text level with the picture, so it becomes -0.01, just in front.
    text.localPosition = {at.x, at.y, at.z == 0 ? -0.01f : at.z};
    text.text = platform::Text{.text = "", .color = color, .bold = bold};
    labels_.push_back({&text, box});
    return text;
}

// A node that AddText did not make is left unchanged.
void PanelFrame::SetText(platform::Node& text, const std::string& keyOrText) {
    for (const Label& label : labels_) {
        if (label.node == &text) {
            SetFittedText(text, game_.languageManager().GetWord(keyOrText), label.box);
            return;
        }
    }
}

// Made on the first call; later calls return the same button. A 9 by 5.6 panel puts it at (4.15,
// 2.45).
Button& PanelFrame::AddCloseButton() {
    if (!close_) {
        ButtonLook look;
        look.picture = "Menus/ButtonClose";
        look.size = {1.2f, 1.2f, 0};
        close_ = std::make_unique<Button>(game_, *root_, "ButtonClose", look);
        close_->node().localPosition = {size_.x / 2 - 0.35f, size_.y / 2 - 0.35f, -0.05f};
    }
    return *close_;
}

}  // namespace ui

/*
 * Builds the picture nodes, text nodes and button looks that the panels are put together from,
 * keeps one box for each fitted text, and wraps a button's action in its push.
 */
#include "menus/panels/panel_nodes.h"

using platform::Node;

namespace panels {

Node& Picture(Node& parent, const std::string& name, const std::string& picture,
              platform::Vec3 size, platform::Vec3 position) {
    Node& node = parent.AddChild(name);
    node.localPosition = position;
    node.sprite = platform::Sprite{.picture = picture, .size = size};
    return node;
}

Node& Label(Node& parent, const std::string& name, platform::Vec3 position, platform::Color color,
            bool bold) {
    Node& node = parent.AddChild(name);
    node.localPosition = position;
    node.text = platform::Text{.text = "", .color = color, .bold = bold};
    return node;
}

ui::ButtonLook Look(const std::string& picture, platform::Vec3 size, const std::string& label,
                    float labelHeight) {
    ui::ButtonLook look;
    look.picture = picture;
    look.size = size;
    look.round = false;
    look.label = label;
    // A face 1.5 wide leaves its label a box 1.2 wide.
    look.labelBox = LabelBox(size, labelHeight);
    look.labelColor = kCream;
    return look;
}

void FittedTexts::Set(Node& node, const std::string& text, const ui::TextBox& box) {
    ui::SetFittedText(node, text, box);
    Remember(node, box);
}

// A node has one entry: fitting it again, as after a language change, replaces its box, so
// repeated relabelling does not grow the list.
void FittedTexts::Remember(Node& node, const ui::TextBox& box) {
    for (Entry& e : entries_) {
        if (e.node == &node) {
            e.box = box;
            return;
        }
    }
    entries_.push_back({&node, box});
}

void OnPress(ui::Button& button, std::function<void()> action) {
    // The lambda holds the button by reference, so the button must not move or die while it can be
    // clicked.
    button.onClick = [&button, action = std::move(action)] {
        if (!button.Pulsing()) button.Push(action);
    };
}

}  // namespace panels

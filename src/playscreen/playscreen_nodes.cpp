/*
 * Builds widget nodes by adding a child to the given parent and returning a reference to it; the
 * round button is a picture node with a touch area added on top.
 */
#include "playscreen/playscreen_nodes.h"

#include "platform/node.h"

namespace playscreen {

platform::Node& PictureNode(platform::Node& parent, const std::string& name,
                            const std::string& picture, platform::Vec3 size,
                            platform::Vec3 position, bool visible) {
    platform::Node& node = parent.AddChild(name);
    node.localPosition = position;
    node.sprite = platform::Sprite{.picture = picture, .size = size, .visible = visible};
    return node;
}

platform::Node& RoundButton(platform::Node& parent, const std::string& name,
                            const std::string& picture, float diameter, platform::Vec3 position) {
    platform::Node& node = PictureNode(parent, name, picture, {diameter, diameter, 0}, position);
    platform::TouchArea touch;
    touch.shape = platform::TouchArea::Shape::Circle;
    // A diameter of 1.2 gives a radius of 0.6, so the touch circle ends at the picture's edge.
    touch.radius = diameter / 2;
    node.touch = touch;
    return node;
}

}  // namespace playscreen
